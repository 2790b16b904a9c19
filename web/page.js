// The page: the desktop program's two windows, every number and rule from the C++
// calculator in brolvent.wasm. This file only shows its state and hands it the user's actions.

const SPLASH_MS = 3000;
const AD_INTERVAL_MS = 5000;
const RANGE_DESCRIPTION = 'Shows the shift and both readings for this range';

// The WASI functions the module imports (the C library's stdio, reached only on its
// error paths): the page has no files, so each answers "bad file descriptor".
const EBADF = 8;
const wasi = { fd_close: () => EBADF, fd_seek: () => EBADF, fd_write: () => EBADF };

// Resolves once the splash has been painted (or, in a tab never shown, soon anyway).
function afterFirstPaint() {
  return new Promise(resolve => {
    requestAnimationFrame(() => setTimeout(resolve, 0));
    setTimeout(resolve, 200);
  });
}

async function instantiate() {
  const imports = { wasi_snapshot_preview1: wasi };
  // Downloaded alongside the splash; compiled once the splash is on the screen, so that
  // the compile does not hold back its first paint.
  const response = fetch('brolvent.wasm');
  await afterFirstPaint();
  let result;
  try {
    result = await WebAssembly.instantiateStreaming(response, imports);
  } catch {
    // A server that does not send application/wasm: compile from the bytes instead.
    const bytes = await (await fetch('brolvent.wasm')).arrayBuffer();
    result = await WebAssembly.instantiate(bytes, imports);
  }
  const exports = result.instance.exports;
  exports._initialize();
  // The calculator is ready behind the splash: bench/web-startup and the browser tests wait for this.
  performance.mark('brolvent-ready');
  return exports;
}

// Fetched and compiled while the splash shows.
const ready = instantiate();

const $ = id => document.getElementById(id);
const splash = $('frmSplash');
const main = $('frmMain');
const stage = $('stage');
const scaler = $('scaler');
const selectors = [$('lblTOffice'), $('lblHO')];
const banners = [$('imgt'), $('imgho')];
const ranges = [0, 1, 2, 3, 4, 5].map(i => $(`Command1_${i}`));
const lists = [$('cboRSph'), $('cboLSph'), $('cboAdd')].map(element => ({
  element,
  input: element.querySelector('input'),
  drop: element.querySelector('.drop'),
  popup: element.querySelector('ul'),
  items: [],
  active: -1,
}));
const results = { shift: $('lblShift'), readingR: $('lblReadingR'), readingL: $('lblReadingL') };
const prompt = $('Picture1');
const adPanel = $('picAD');
const adImage = $('Image1');
const announcer = $('announce');
const clearButton = $('cmdClear');
const exitButton = $('cmdExit');
// What shows with the calculator, as on the desktop (its frame, box1, shows from the start).
const calculatorControls = [$('boxCalc'), $('Label2_0'), $('Label2_1'), $('Label2_2'), $('Label2_3'),
  ...lists.map(list => list.element), ...ranges, $('frameResults')];

const encoder = new TextEncoder();
const decoder = new TextDecoder();

let model = null;
let knownFills = -1;
let splashTimer = 0;
let adTimer = 0;
let keysLive = true;

// ---- The model's state, shown

function state() {
  const pointer = model.brolvent_state(knownFills >>> 0);
  const length = model.brolvent_state_length();
  return JSON.parse(decoder.decode(new Uint8Array(model.memory.buffer, pointer, length)));
}

function setText(element, text) {
  if (element.textContent !== text) element.textContent = text;
}

// The calculator's controls that Tab reaches, in order: DOM order is the desktop's tab order.
function focusChain() {
  return [...main.querySelectorAll('button:not([tabindex="-1"]), input, [tabindex="0"]')]
    .filter(control => !control.disabled && control.offsetParent !== null);
}

function render() {
  const focused = document.activeElement;
  const now = state();
  const shown = now.type >= 0;
  if (shown) main.dataset.type = String(now.type);
  else delete main.dataset.type;
  for (const control of calculatorControls) control.hidden = !shown;
  prompt.hidden = shown;
  selectors.forEach((selector, i) => selector.setAttribute('aria-pressed', String(now.type === i)));
  banners.forEach((banner, i) => { banner.hidden = now.type !== i; });

  now.lists.forEach((shownList, i) => {
    const list = lists[i];
    if (shownList.items) fillList(list, shownList.items);
    if (list.input.value !== shownList.text) list.input.value = shownList.text;
    list.current = shownList.current;
    list.popup.querySelectorAll('[aria-selected=true]').forEach(item => item.setAttribute('aria-selected', 'false'));
    const current = list.popup.children[shownList.current];
    if (current) current.setAttribute('aria-selected', 'true');
  });
  knownFills = now.fills;

  ranges.forEach((button, i) => { button.disabled = !now.enabled[i]; });
  setText(results.shift, now.shift);
  setText(results.readingR, now.readingR);
  setText(results.readingL, now.readingL);

  const [picture, left, top, width, height] = now.ad;
  const source = `ad${picture}.svg`;
  if (adImage.getAttribute('src') !== source) adImage.setAttribute('src', source);
  Object.assign(adImage.style, { left: `${left}px`, top: `${top}px`, width: `${width}px`, height: `${height}px` });

  // A control that loses the focus by being hidden or disabled hands it on to the next, as
  // on the desktop (the prompt to the right sphere once a lens type is chosen).
  if (!main.hidden && main.contains(focused) && (focused.disabled || focused.offsetParent === null)) {
    const chain = focusChain();
    const next = chain.find(control => focused.compareDocumentPosition(control) & Node.DOCUMENT_POSITION_FOLLOWING);
    (next || chain[0])?.focus();
  }
  return now;
}

function fillList(list, items) {
  closePopup(list);
  list.items = items;
  list.popup.replaceChildren(...items.map((text, k) => {
    const item = document.createElement('li');
    item.id = `${list.popup.id}-${k}`;
    item.setAttribute('role', 'option');
    item.setAttribute('aria-selected', 'false');
    item.textContent = text;
    return item;
  }));
}

// ---- The user's actions, each one call into the model

function act(name, ...args) {
  model[name](...args);
  return render();
}

function typeText(index, text) {
  // Written into the module's buffer as UTF-8; a long text gets a bigger buffer.
  const bytes = encoder.encode(text);
  const pointer = model.brolvent_text(bytes.length + 1);
  new Uint8Array(model.memory.buffer, pointer, bytes.length).set(bytes);
  act('brolvent_type', index, bytes.length);
}

function pressRange(index) {
  const now = act('brolvent_press', index);
  if (now.pressed !== index) return;
  const phrase = (what, value) => (value ? `${what} ${value}` : `no ${what}`);
  const summary = [phrase('shift', now.shift), phrase('right eye reading', now.readingR),
    phrase('left eye reading', now.readingL)].join(', ');
  ranges.forEach((button, i) => button.setAttribute('aria-description', i === index ? summary : RANGE_DESCRIPTION));
  // Emptied first, so that the same numbers again are heard again.
  announcer.textContent = '';
  requestAnimationFrame(() => { announcer.textContent = summary; });
}

function clearResults() {
  act('brolvent_clear');
  ranges.forEach(button => button.setAttribute('aria-description', RANGE_DESCRIPTION));
}

function openSoftwarePage() {
  window.open(adPanel.dataset.href, '_blank', 'noopener');
}

// ---- The editable lists: a text field that takes any text, and a popup of the items

function openPopup(list) {
  if (!list.items.length || !list.popup.hidden) return;
  list.popup.hidden = false;
  list.element.classList.add('open');
  list.input.setAttribute('aria-expanded', 'true');
  list.drop.setAttribute('aria-expanded', 'true');
  highlight(list, list.current >= 0 ? list.current : 0);
}

function closePopup(list) {
  if (list.popup.hidden) return;
  list.popup.hidden = true;
  list.element.classList.remove('open');
  list.input.setAttribute('aria-expanded', 'false');
  list.drop.setAttribute('aria-expanded', 'false');
  list.input.removeAttribute('aria-activedescendant');
  highlight(list, -1);
}

function highlight(list, index) {
  const items = list.popup.children;
  if (items[list.active]) items[list.active].classList.remove('active');
  list.active = index;
  const item = items[index];
  if (!item) return;
  item.classList.add('active');
  list.input.setAttribute('aria-activedescendant', item.id);
  item.scrollIntoView({ block: 'nearest' });
}

function pickFromPopup(list, index) {
  closePopup(list);
  act('brolvent_pick', Number(list.element.dataset.list), index);
  list.input.focus();
}

lists.forEach(list => {
  const index = Number(list.element.dataset.list);
  list.input.addEventListener('input', () => typeText(index, list.input.value));
  list.input.addEventListener('keydown', event => {
    const open = !list.popup.hidden;
    const plain = !event.altKey && !event.ctrlKey && !event.metaKey;
    if ((event.key === 'ArrowDown' && event.altKey) || (event.key === 'F4' && plain && !open)) {
      openPopup(list);
    } else if (open && plain && (event.key === 'ArrowDown' || event.key === 'ArrowUp')) {
      highlight(list, Math.min(Math.max(list.active + (event.key === 'ArrowDown' ? 1 : -1), 0), list.items.length - 1));
    } else if (open && (event.key === 'Enter' || (event.key === 'ArrowUp' && event.altKey) || event.key === 'F4')) {
      pickFromPopup(list, list.active);
    } else if (open && event.key === 'Escape') {
      closePopup(list);
    } else if (!open && plain && (event.key === 'ArrowDown' || event.key === 'ArrowUp')) {
      // As on the desktop: the arrow keys step through the items and pick each one.
      act('brolvent_step', index, event.key === 'ArrowDown' ? 1 : -1);
    } else {
      if (open && event.key === 'Tab') closePopup(list);
      return;
    }
    event.preventDefault();
  });
  list.input.addEventListener('blur', () => closePopup(list));
  // The field keeps the focus, as a desktop list's does.
  list.drop.addEventListener('mousedown', event => event.preventDefault());
  list.drop.addEventListener('click', () => {
    list.input.focus();
    if (list.popup.hidden) openPopup(list);
    else closePopup(list);
  });
  list.popup.addEventListener('mousedown', event => event.preventDefault());
  list.popup.addEventListener('click', event => {
    const item = event.target.closest('li');
    if (item) pickFromPopup(list, Array.prototype.indexOf.call(list.popup.children, item));
  });
});

// ---- The rest of the calculator window

selectors.forEach((selector, i) => selector.addEventListener('click', () => act('brolvent_choose', i)));
ranges.forEach((button, i) => button.addEventListener('click', () => pressRange(i)));
clearButton.addEventListener('click', clearResults);
exitButton.addEventListener('click', restart);
adPanel.addEventListener('click', openSoftwarePage);
adPanel.addEventListener('keydown', event => {
  if ((event.key === 'Enter' || event.key === ' ') && !event.altKey && !event.ctrlKey && !event.metaKey && !event.shiftKey) {
    event.preventDefault();
    // A held key opens the page once.
    if (!event.repeat) openSoftwarePage();
  }
});

// The window's keys, wherever the focus is: the lens types, Clear and Exit.
const windowKeys = { t: () => act('brolvent_choose', 0), h: () => act('brolvent_choose', 1), c: clearResults, x: restart };

document.addEventListener('keydown', event => {
  if (main.hidden || !event.altKey || event.ctrlKey || event.metaKey) return;
  // The physical key, so that Alt with another layout's letter or an Option character still counts.
  const letter = event.code.startsWith('Key') ? event.code.slice(3).toLowerCase() : event.key.toLowerCase();
  const action = windowKeys[letter];
  if (!action) return;
  event.preventDefault();
  if (!event.repeat) action();
});

// Tab goes round the window's controls, as on the desktop: from the last to Exit, the first.
document.addEventListener('keydown', event => {
  if (main.hidden || event.key !== 'Tab' || event.altKey || event.ctrlKey || event.metaKey) return;
  const chain = focusChain();
  const at = chain.indexOf(document.activeElement);
  const wrapTo = event.shiftKey ? (at <= 0 ? chain.length - 1 : -1) : (at === chain.length - 1 || at < 0 ? 0 : -1);
  if (wrapTo < 0 || !chain.length) return;
  event.preventDefault();
  chain[wrapTo].focus();
});

// The calculator takes keys only from the first fresh press after it opens: the key
// that dismissed the splash may still be held, and its repeats would press Exit.
window.addEventListener('keydown', event => {
  if (keysLive) return;
  if (event.repeat) {
    event.preventDefault();
    event.stopImmediatePropagation();
    return;
  }
  keysLive = true;
}, true);

// ---- The splash, and starting afresh

function isCharacterKey(event) {
  // A key that produces a character (Enter, Escape and Backspace included); arrows, function
  // keys and modifiers alone do not. The browser's own Ctrl and Command keys stay the browser's.
  if (event.ctrlKey || event.metaKey) return false;
  return event.key.length === 1 || ['Enter', 'Escape', 'Backspace', 'Delete'].includes(event.key);
}

function onSplashKey(event) {
  if (splash.hidden) return;
  // Tab keeps the focus on the splash, the window's only control, as on the desktop.
  if (event.key === 'Tab') event.preventDefault();
  // A repeat is a key held from before the splash showed (Alt+X held on Exit).
  if (event.repeat || !isCharacterKey(event)) return;
  event.preventDefault();
  event.stopImmediatePropagation();
  dismissSplash(true);
}

function showSplash() {
  splash.hidden = false;
  main.hidden = true;
  fit();
  splash.focus();
  clearTimeout(splashTimer);
  splashTimer = setTimeout(() => dismissSplash(false), SPLASH_MS);
}

async function dismissSplash(byKey) {
  if (splash.hidden) return;
  clearTimeout(splashTimer);
  splash.hidden = true;
  model = await ready;
  keysLive = !byKey;
  render();
  main.hidden = false;
  fit();
  exitButton.focus();
  adTimer = setInterval(() => act('brolvent_ad_tick'), AD_INTERVAL_MS);
}

// A page cannot close itself: Exit starts the program afresh, splash first.
function restart() {
  clearInterval(adTimer);
  lists.forEach(closePopup);
  model.brolvent_reset();
  knownFills = -1;
  clearResults();
  render();
  showSplash();
}

// The frame, the notice, the company and the logo start the program; the version and
// the copyright take their own clicks, and the margin around the frame is not the frame.
const splashTargets = ['Frame1', 'lblWarning', 'lblCompany', 'imgLogo'];
splash.addEventListener('click', event => {
  const target = event.target.closest('[data-name]');
  if (target && splashTargets.includes(target.dataset.name)) dismissSplash(false);
});
window.addEventListener('keydown', onSplashKey, true);

// ---- Fitting the window to the screen: scaled as a whole, never laid out again

function fit() {
  const window_ = main.hidden ? splash : main;
  const width = window_.offsetWidth;
  const height = window_.offsetHeight;
  const scale = Math.min(1, window.innerWidth / width, window.innerHeight / height);
  scaler.style.transform = scale === 1 ? '' : `scale(${scale})`;
  stage.style.width = `${width * scale}px`;
  stage.style.height = `${height * scale}px`;
}

window.addEventListener('resize', fit);

if ('serviceWorker' in navigator) {
  window.addEventListener('load', () => { navigator.serviceWorker.register('sw.js').catch(() => {}); });
}

showSplash();
