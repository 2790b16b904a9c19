// The page: the desktop program's two windows, every number, rule and text from the C++ core.
// The markup is written from design/ at build time and the state comes from the module as JSON:
// this file only shows that state and hands the module the user's actions.

// The module and the sheet of pictures of this page's build. The site names each after its contents
// (web/hash-names.py writes those names here and in the page), so that a page can load only its own
// build's files: one whose files are not all there yet cannot start, and says so.
const MODULE = 'brolvent.wasm';
const SHEET = 'pictures.svg';

// The WASI functions the module imports (the C library's stdio, reached only on its
// error paths): the page has no files, so each answers "bad file descriptor".
const EBADF = 8;
const wasi = { fd_close: () => EBADF, fd_seek: () => EBADF, fd_write: () => EBADF };

// Resolves once the splash has been painted: after the frame that paints it, once that frame's
// work is done. A hidden page paints nothing and runs no frames until it shows, so there is
// nothing to wait for; a page hidden while it waits stops waiting then.
function afterFirstPaint() {
  return new Promise(resolve => {
    if (document.hidden) {
      resolve();
      return;
    }
    requestAnimationFrame(() => setTimeout(resolve, 0));
    document.addEventListener('visibilitychange', resolve, { once: true });
  });
}

async function instantiate() {
  const imports = { wasi_snapshot_preview1: wasi };
  // Downloaded alongside the splash; compiled once the splash is on the screen, so that
  // the compile does not hold back its first paint.
  const response = fetch(MODULE);
  await afterFirstPaint();
  let result;
  try {
    result = await WebAssembly.instantiateStreaming(response, imports);
  } catch {
    // A server that does not send application/wasm: compile from the bytes instead. A module
    // that is missing fails here too.
    const again = await fetch(MODULE);
    if (!again.ok) throw new Error(`${MODULE}: ${again.status} ${again.statusText}`);
    result = await WebAssembly.instantiate(await again.arrayBuffer(), imports);
  }
  const exports = result.instance.exports;
  exports._initialize();
  return exports;
}

// Resolves once the sheet of pictures has loaded, as the splash's logo shows it (lazily, after the
// splash's first paint); fails when it cannot.
function sheetLoaded() {
  const logo = document.getElementById('imgLogo');
  return new Promise((resolve, reject) => {
    const fail = () => reject(new Error(`${SHEET} did not load`));
    // Settled before this script ran: a picture that failed has no size.
    if (logo.complete) {
      if (logo.naturalWidth > 0) resolve();
      else fail();
      return;
    }
    logo.addEventListener('load', resolve, { once: true });
    logo.addEventListener('error', fail, { once: true });
  });
}

const $ = id => document.getElementById(id);
const root = document.documentElement;

// ---- The page's languages. The page is written in English; another language's texts file holds
// what that language changes in it, element by element (web/page-texts.py), and the catalogue the
// module composes its texts with (the results in words, the order, the slip).

const chooser = $('language');
// The language chosen on this device, kept in the page's own storage; never sent anywhere.
const LANGUAGE_KEY = 'brolvent-language';
const pageLanguage = root.lang;
const pageTitle = document.title;
// Each language's texts, once fetched (by the file's own name, with no query).
const textsOf = new Map();
// What a texts file changed, as the page was written: "id name" -> the attribute (null: none), or
// for "#" the element's nodes.
const written = new Map();
let shownLanguage = pageLanguage;

const offeredFile = code => [...chooser.options].find(option => option.value === code)?.dataset.texts;

// A language's texts: null for the page's own; a failure for a language the page does not offer, a
// file that does not load (offline, before the language was ever shown) or is not a texts file.
function loadTexts(code) {
  if (code === pageLanguage) return Promise.resolve(null);
  if (!textsOf.has(code)) {
    const file = offeredFile(code);
    const loading = (async () => {
      if (!file) throw new Error(`the page offers no language ${code}`);
      const response = await fetch(file);
      if (!response.ok) throw new Error(`${file}: ${response.status} ${response.statusText}`);
      const texts = await response.json();
      const { catalogue, elements } = texts;
      const strings = Array.isArray(catalogue) && catalogue.every(text => typeof text === 'string');
      if (texts.lang !== code || !strings || catalogue.length % 2 || typeof elements !== 'object' || !elements) {
        throw new Error(`${file} is not the texts of ${code}`);
      }
      return texts;
    })();
    // Asked again later, it is fetched again: the network may be back.
    loading.catch(() => textsOf.delete(code));
    textsOf.set(code, loading);
  }
  return textsOf.get(code);
}

// A content as a texts file has it: a text, or runs whose odd ones are the access key's letter.
const contentNodes = content =>
  typeof content === 'string'
    ? [content]
    : content.map((run, i) => {
        if (i % 2 === 0) return run;
        const key = document.createElement('u');
        key.textContent = run;
        return key;
      });

function writeText(key, value) {
  const [id, name] = key.split(' ');
  const element = $(id);
  if (element === null) return;
  if (!written.has(key)) {
    written.set(key, name === '#' ? [...element.childNodes] : element.getAttribute(name));
  }
  if (name === '#') element.replaceChildren(...contentNodes(value));
  else if (value === null) element.removeAttribute(name);
  else element.setAttribute(name, value);
}

function restoreText(key) {
  const [id, name] = key.split(' ');
  const element = $(id);
  const value = written.get(key);
  written.delete(key);
  if (name === '#') element.replaceChildren(...value);
  else if (value === null) element.removeAttribute(name);
  else element.setAttribute(name, value);
}

// The page's texts in a language: what its texts file changes, and the rest as the page was written.
function showTexts(texts) {
  const wanted = new Map();
  for (const [id, values] of Object.entries(texts?.elements ?? {})) {
    for (const [name, value] of Object.entries(values)) wanted.set(`${id} ${name}`, value);
  }
  for (const key of [...written.keys()]) if (!wanted.has(key)) restoreText(key);
  for (const [key, value] of wanted) writeText(key, value);
  root.lang = texts?.lang ?? pageLanguage;
  document.title = texts?.title ?? pageTitle;
}

// The module's texts in a language: its code and its catalogue, each text ending in a zero byte.
// False when the module refuses them.
function speak(exports, code, texts) {
  const bytes = encoder.encode([code, ...(texts?.catalogue ?? [])].map(text => `${text}\0`).join(''));
  const pointer = exports.brolvent_text(bytes.length + 1);
  new Uint8Array(exports.memory.buffer, pointer, bytes.length).set(bytes);
  return exports.brolvent_language(bytes.length) === 1;
}

// The language start.js picked, its texts shown as soon as they are here (the page is not shown
// until then); the page's own where they cannot load.
const startLanguage = offeredFile(root.dataset.language) ? root.dataset.language : pageLanguage;
const startTexts = loadTexts(startLanguage).then(
  texts => [startLanguage, texts],
  () => [pageLanguage, null],
);
startTexts.then(([code, texts]) => {
  showTexts(texts);
  shownLanguage = code;
  chooser.value = code;
  delete root.dataset.translating;
  // The splash could not take the focus while it was not shown.
  if (!splash.hidden && document.activeElement === document.body) splash.focus();
});

// The module, fetched and compiled while the splash shows, the pictures and the language's texts. A
// page whose module or pictures cannot load or run says so in plain words below the splash, which
// stays (start.js says the same when this script cannot run).
async function start() {
  const [exports, [code, texts]] = await Promise.all([instantiate(), startTexts, sheetLoaded()]);
  if (!speak(exports, code, texts)) {
    // Texts the module does not take: the page's own language, whole.
    speak(exports, pageLanguage, null);
    showTexts(null);
    shownLanguage = pageLanguage;
    chooser.value = pageLanguage;
  }
  // The calculator is ready behind the splash: bench/web-startup and the browser tests wait for this.
  performance.mark('brolvent-ready');
  return exports;
}

const ready = start();
ready.catch(cannotStart);

const splash = $('frmSplash');
const main = $('frmMain');
// In lens-type, range and list order: each is marked with its index in the model.
const byIndex = (elements, key) => [...elements].sort((a, b) => Number(a.dataset[key]) - Number(b.dataset[key]));
const selectors = byIndex(main.querySelectorAll('[role=radio][data-type]'), 'type');
const banners = byIndex(main.querySelectorAll('img[data-type]'), 'type');
const ranges = byIndex(main.querySelectorAll('[data-range]'), 'range');
const rangeDescriptions = ranges.map(button => $(button.getAttribute('aria-describedby')));
const lists = byIndex(main.querySelectorAll('[data-list]'), 'list').map(element => ({
  element,
  index: Number(element.dataset.list),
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
const loadError = $('loadError');
// Handing the order on, outside the window: its two actions, what a copy says, the paper slip.
const orderActions = $('orderActions');
const copyButton = $('copyOrder');
const printButton = $('printSlip');
const orderMessage = $('orderMessage');
const slipView = $('slip');
// What shows with the calculator, as on the desktop (its frame, box1, shows from the start).
const calculatorControls = [...main.querySelectorAll('[data-calculator]')];
// The timings, and the kinds of key that close the splash (design/keys.h), as the page was written with them.
const splashMs = Number(splash.dataset.timeoutMs);
const closingKeys = new Set(splash.dataset.closingKeys.split(' '));
const adIntervalMs = Number(adPanel.dataset.intervalMs);

const encoder = new TextEncoder();
const decoder = new TextDecoder();

let model = null;
let knownFills = -1;
let shownPresses = 0;
let splashTimer = 0;
let adTimer = 0;
let keysLive = true;
// The order on show (the state's), and the slip last laid out, by its text.
let order = null;
let shownSlip = '';
// What the order's message says while it shows: 'copied' or 'refused' (its words are in its data).
let orderWords = '';

// ---- The model's state, shown

function state() {
  // The slip is dated by the page's clock, as it reads today.
  const today = new Date();
  model.brolvent_date(today.getFullYear(), today.getMonth() + 1, today.getDate());
  const pointer = model.brolvent_state(knownFills >>> 0);
  const length = model.brolvent_state_length();
  return JSON.parse(decoder.decode(new Uint8Array(model.memory.buffer, pointer, length)));
}

function setText(element, text) {
  if (element.textContent !== text) element.textContent = text;
}

// The controls that Tab reaches, in order: the calculator window's (DOM order is the desktop's tab
// order), then those below the window (the order's actions), in DOM order. Hidden and disabled
// ones are passed over.
const focusable = 'button:not([tabindex="-1"]), input, select, [tabindex="0"]';
const belowWindow = element => main.compareDocumentPosition(element) === Node.DOCUMENT_POSITION_FOLLOWING;
function focusChain() {
  const below = [...document.querySelectorAll(focusable)].filter(belowWindow);
  return [...main.querySelectorAll(focusable), ...below].filter(
    control => !control.disabled && control.offsetParent !== null,
  );
}

function render() {
  const focused = document.activeElement;
  const now = state();
  const shown = now.type >= 0;
  if (shown) main.dataset.type = String(now.type);
  else delete main.dataset.type;
  for (const control of calculatorControls) control.hidden = !shown;
  prompt.hidden = shown;
  selectors.forEach((selector, i) => selector.setAttribute('aria-checked', String(now.type === i)));
  banners.forEach((banner, i) => {
    banner.hidden = now.type !== i;
  });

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

  ranges.forEach((button, i) => {
    button.disabled = !now.enabled[i];
    setText(rangeDescriptions[i], now.descriptions[i]);
  });
  setText(results.shift, now.shift);
  setText(results.readingR, now.readingR);
  setText(results.readingL, now.readingL);
  if (now.presses !== shownPresses) {
    shownPresses = now.presses;
    announce(now.summary);
  }
  showOrder(now.order);

  const [picture, left, top, width, height] = now.ad;
  const source = `${SHEET}#ad${picture}`;
  if (adImage.getAttribute('src') !== source) adImage.setAttribute('src', source);
  Object.assign(adImage.style, { left: `${left}px`, top: `${top}px`, width: `${width}px`, height: `${height}px` });

  // A control that loses the focus by being hidden or disabled hands it on to the next, as
  // on the desktop (the prompt to the right sphere once a lens type is chosen; the order's
  // actions, once there is no order, to Exit).
  const inChain = focused !== null && (main.contains(focused) || belowWindow(focused));
  if (!main.hidden && inChain && (focused.disabled || focused.offsetParent === null)) {
    const chain = focusChain();
    const next = chain.find(control => focused.compareDocumentPosition(control) & Node.DOCUMENT_POSITION_FOLLOWING);
    (next || chain[0])?.focus();
  }
}

// Every press is heard, the same numbers again too: emptied first, then written.
function announce(summary) {
  announcer.textContent = '';
  if (summary) {
    requestAnimationFrame(() => {
      announcer.textContent = summary;
    });
  }
}

// The order's actions are on while there is an order; its slip is laid out for paper.
function showOrder(shown) {
  if (order?.text !== shown?.text) showOrderMessage('');
  order = shown;
  copyButton.disabled = !order;
  printButton.disabled = !order;
  const slip = order?.slip;
  const key = slip ? `${slip.band} ${slip.text}` : '';
  if (key === shownSlip) return;
  shownSlip = key;
  if (!slip) {
    slipView.replaceChildren();
    delete slipView.dataset.order;
    return;
  }
  const element = (tag, text) => {
    const made = document.createElement(tag);
    if (text !== undefined) made.textContent = text;
    return made;
  };
  const table = items => {
    const made = element('table');
    for (const [label, value] of items) {
      const row = element('tr');
      const header = element('th', label);
      header.scope = 'row';
      row.append(header, element('td', value));
      made.append(row);
    }
    return made;
  };
  const band = element('div');
  band.className = 'band';
  band.style.color = slip.band;
  slipView.replaceChildren(
    band,
    element('h1', slip.heading),
    table(slip.items),
    element('h2', slip.rulesHeading),
    table(slip.rules),
  );
  slipView.dataset.order = '';
}

function fillList(list, items) {
  closePopup(list);
  list.items = items;
  list.popup.replaceChildren(
    ...items.map((text, k) => {
      const item = document.createElement('li');
      item.id = `${list.popup.id}-${k}`;
      item.setAttribute('role', 'option');
      item.setAttribute('aria-selected', 'false');
      item.textContent = text;
      return item;
    }),
  );
}

// ---- The user's actions, each one call into the model

function act(name, ...args) {
  model[name](...args);
  render();
}

function typeText(list, text) {
  // Written into the module's buffer as UTF-8; a long text gets a bigger buffer.
  const bytes = encoder.encode(text);
  const pointer = model.brolvent_text(bytes.length + 1);
  new Uint8Array(model.memory.buffer, pointer, bytes.length).set(bytes);
  act('brolvent_type', list.index, bytes.length);
}

// Both flavours where the browser takes them, the plain text alone where it has only writeText
// (or refuses the HTML). True when the clipboard took the order.
async function writeOrder({ text, html }) {
  if (window.ClipboardItem && navigator.clipboard?.write) {
    try {
      await navigator.clipboard.write([
        new ClipboardItem({
          'text/plain': new Blob([text], { type: 'text/plain' }),
          'text/html': new Blob([html], { type: 'text/html' }),
        }),
      ]);
      return true;
    } catch {
      // The plain text may still go through.
    }
  }
  try {
    await navigator.clipboard.writeText(text);
    return true;
  } catch {
    return false;
  }
}

async function copyOrder() {
  if (!order) return;
  const copied = await writeOrder(order);
  // Said and shown: done, or refused with the way round it.
  showOrderMessage(copied ? 'copied' : 'refused');
  announce(orderMessage.textContent);
}

// The order's message, in the words of the language shown; '' hides it.
function showOrderMessage(words) {
  orderWords = words;
  orderMessage.hidden = !words;
  if (words) orderMessage.textContent = orderMessage.dataset[words];
}

// The browser's own print, which prints the slip in place of the window (page.css), dated today.
function printSlip() {
  if (!order) return;
  render();
  window.print();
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

// By touch, a list is picked from without its text field: the focus rests on its arrow, so that
// no on-screen keyboard comes up. A tap on the field opens the list; a second tap, with the list
// open, is for typing, and puts the focus in the field.
let pointerKind = '';
window.addEventListener('pointerdown', event => (pointerKind = event.pointerType), true);
const byTouch = () => pointerKind === 'touch';

function pickFromPopup(list, index) {
  closePopup(list);
  act('brolvent_pick', list.index, index);
  (byTouch() ? list.drop : list.input).focus();
}

function toggleByPointer(list) {
  (byTouch() ? list.drop : list.input).focus();
  if (list.popup.hidden) openPopup(list);
  else closePopup(list);
}

lists.forEach(list => {
  list.input.addEventListener('input', () => typeText(list, list.input.value));
  list.input.addEventListener('blur', () => closePopup(list));
  list.drop.addEventListener('blur', () => closePopup(list));
  list.input.addEventListener('mousedown', event => {
    if (byTouch() && list.popup.hidden && document.activeElement !== list.input) event.preventDefault();
  });
  list.input.addEventListener('click', () => {
    if (!byTouch() || document.activeElement === list.input) return;
    toggleByPointer(list);
  });
  // The field keeps the focus, as a desktop list's does.
  list.drop.addEventListener('mousedown', event => event.preventDefault());
  list.drop.addEventListener('click', () => toggleByPointer(list));
  list.popup.addEventListener('mousedown', event => event.preventDefault());
  list.popup.addEventListener('click', event => {
    const item = event.target.closest('li');
    if (item) pickFromPopup(list, Array.prototype.indexOf.call(list.popup.children, item));
  });
});

// ---- Choosing the language: at once, only the texts change

// Whether a service worker served this page from its start: it then saw every file the page used.
const servedByWorker = 'serviceWorker' in navigator && navigator.serviceWorker.controller !== null;

// Keeps the files of the language shown (its texts, and the banners and manifest they name) and the
// fonts this device needed, in the service worker's cache, so that the page shows it offline too.
// A worker that served the page keeps them as it serves them; only one that came after the page
// started (a first visit) is told. Never the build that a newer, installed one is about to replace:
// a message then wakes the worker stepping down, and Chrome leaves the new build waiting for good.
async function keepUsedFiles() {
  if (!('serviceWorker' in navigator) || servedByWorker) return;
  const registration = await navigator.serviceWorker.ready;
  if (registration.installing || registration.waiting) return;
  const worker = registration.active;
  const used = performance.getEntriesByType('resource').map(entry => entry.name);
  const texts = offeredFile(shownLanguage);
  if (texts) used.push(new URL(texts, document.baseURI).href);
  worker?.postMessage({ keep: used });
}

// The chosen language is kept in the page's storage and written into the address (?lang=), which
// wins over the storage when the page is loaded again, as a link to the page in that language.
function rememberLanguage(code) {
  try {
    localStorage.setItem(LANGUAGE_KEY, code);
  } catch {
    // A browser that keeps nothing for the page: the address still says it.
  }
  const address = new URL(window.location.href);
  address.searchParams.set('lang', code);
  history.replaceState(history.state, '', address);
}

// The latest choice: an earlier one whose texts come later is not shown.
let choice = 0;

async function chooseLanguage(code) {
  const mine = ++choice;
  let texts;
  try {
    texts = await loadTexts(code);
  } catch {
    texts = undefined;
  }
  if (mine !== choice) return;
  // Texts that cannot be had, or that the module refuses: the language shown stays.
  if (texts === undefined || !speak(model, code, texts)) {
    chooser.value = shownLanguage;
    return;
  }
  showTexts(texts);
  shownLanguage = code;
  chooser.value = code;
  // The same order in other words: its message stays, in them.
  const words = orderWords;
  render();
  showOrderMessage(words);
  rememberLanguage(code);
  keepUsedFiles();
}

chooser.addEventListener('change', () => chooseLanguage(chooser.value));

// ---- The rest of the calculator window

selectors.forEach((selector, i) => selector.addEventListener('click', () => act('brolvent_choose', i)));
ranges.forEach((button, i) => button.addEventListener('click', () => act('brolvent_press', i)));
$('cmdClear').addEventListener('click', () => act('brolvent_clear'));
$('cmdExit').addEventListener('click', restart);
copyButton.addEventListener('click', copyOrder);
printButton.addEventListener('click', printSlip);
adPanel.addEventListener('click', openSoftwarePage);

// ---- Keys: one listener, each kind of key in turn

const plain = event => !event.altKey && !event.ctrlKey && !event.metaKey;

// The splash takes every key while it shows. True when the key was the splash's.
function splashKey(event) {
  if (splash.hidden) return false;
  // Tab keeps the focus on the splash, the window's only control, as on the desktop.
  if (event.key === 'Tab') event.preventDefault();
  // A repeat is a key held from before the splash showed (held on Exit, which brought it back).
  if (!event.repeat && closingKeys.has(keyKind(event))) {
    event.preventDefault();
    dismissSplash();
  }
  return true;
}

// The modifiers and lock keys, and the other keys a kind of design/keys.h names, by their names.
const modifierKeys = new Set([
  ...['Shift', 'Control', 'Alt', 'AltGraph', 'Meta', 'OS', 'Super', 'Hyper', 'Fn', 'FnLock'],
  ...['CapsLock', 'NumLock', 'ScrollLock', 'SymbolLock'],
]);
const namedKinds = new Map([
  ['Enter', 'enter'],
  ['Escape', 'escape'],
  ['Backspace', 'backspace'],
  ['Delete', 'delete'],
  ['Tab', 'tab'],
  ...['ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown', 'Home', 'End', 'PageUp', 'PageDown'].map(key => [
    key,
    'navigation',
  ]),
]);

// The kind of key pressed, named as design/keys.h names its kinds, tried in that order.
function keyKind(event) {
  const { key } = event;
  if (modifierKeys.has(key)) return 'modifier';
  // Browsers on Windows report AltGr with Ctrl and Alt: what it types is a character.
  if ((event.ctrlKey || event.altKey || event.metaKey) && !event.getModifierState('AltGraph')) return 'combination';
  if (namedKinds.has(key)) return namedKinds.get(key);
  if (/^F\d+$/.test(key)) return 'function';
  // One printable character; the other keys are named ("Insert", "Dead", "Unidentified").
  return [...key].length === 1 && !/\p{Cc}/u.test(key) ? 'character' : 'other';
}

// The calculator takes keys only from the first fresh press after it opens: a key pressed on the
// splash (the one that closed it, or one held past its time) may still be held, and its repeats
// would press Exit. True when the key is held back.
function heldKey(event) {
  if (keysLive) return false;
  if (event.repeat) {
    event.preventDefault();
    return true;
  }
  keysLive = true;
  return false;
}

// The control within `scope` that declares the key `shortcut` ("Alt+X", "Control+C") in its
// aria-keyshortcuts, as the page's markup gives each its key; undefined for none.
function declaring(scope, shortcut) {
  return [...scope.querySelectorAll('[aria-keyshortcuts]')].find(
    candidate => candidate.getAttribute('aria-keyshortcuts') === shortcut,
  );
}

// The window's access keys, wherever the focus is: each control names its own in
// aria-keyshortcuts (the lens types, Clear and Exit). True when the key was one.
function accessKey(event) {
  if (!event.altKey || event.ctrlKey || event.metaKey) return false;
  // The physical key, so that Alt with another layout's letter or an Option character still counts.
  const letter = event.code.startsWith('Key') ? event.code.slice(3) : event.key.toUpperCase();
  const control = declaring(main, `Alt+${letter}`);
  if (!control) return false;
  event.preventDefault();
  if (!event.repeat) control.click();
  return true;
}

// The order's actions' keys (Ctrl+C copies the order, Ctrl+P prints its slip), wherever the
// focus is: each action declares its own in aria-keyshortcuts. Selected text, in a list's field
// or on the page, is the browser's to copy; with no order the copy key stays the browser's, and
// the print key does nothing. True when the key was one of them.
function orderKey(event) {
  if (!event.ctrlKey || event.altKey || event.metaKey || event.shiftKey) return false;
  // The letter as typed; the physical key where the layout's letter is not a Latin one.
  const letter = /^[a-z]$/i.test(event.key) ? event.key.toUpperCase() : event.code.replace(/^Key/, '');
  const action = declaring(orderActions, `Control+${letter}`);
  if (!action) return false;
  if (action === copyButton && (!order || textSelected())) return false;
  event.preventDefault();
  if (!event.repeat) (action === copyButton ? copyOrder : printSlip)();
  return true;
}

function textSelected() {
  const field = document.activeElement;
  if (field instanceof HTMLInputElement && field.selectionStart !== field.selectionEnd) return true;
  const selection = document.getSelection();
  return selection !== null && !selection.isCollapsed && selection.toString() !== '';
}

// Tab goes round the window's controls, as on the desktop, and on through those below the window:
// from the last of them to Exit, the window's first, and Shift+Tab from Exit to the last. True when
// it went round.
function tabWrap(event) {
  if (event.key !== 'Tab' || !plain(event)) return false;
  const chain = focusChain();
  const at = chain.indexOf(document.activeElement);
  let wrapTo = -1;
  if (event.shiftKey && at <= 0) wrapTo = chain.length - 1;
  else if (!event.shiftKey && (at < 0 || at === chain.length - 1)) wrapTo = 0;
  if (wrapTo < 0 || !chain.length) return false;
  event.preventDefault();
  chain[wrapTo].focus();
  return true;
}

// The keys of a list's text field: its popup, and the arrows that step through its items.
function listKey(event) {
  const list = lists.find(candidate => candidate.input === event.target);
  if (!list) return false;
  const open = !list.popup.hidden;
  if ((event.key === 'ArrowDown' && event.altKey) || (event.key === 'F4' && plain(event) && !open)) {
    openPopup(list);
  } else if (open && plain(event) && (event.key === 'ArrowDown' || event.key === 'ArrowUp')) {
    const by = event.key === 'ArrowDown' ? 1 : -1;
    highlight(list, Math.min(Math.max(list.active + by, 0), list.items.length - 1));
  } else if (open && (event.key === 'Enter' || (event.key === 'ArrowUp' && event.altKey) || event.key === 'F4')) {
    pickFromPopup(list, list.active);
  } else if (open && event.key === 'Escape') {
    closePopup(list);
  } else if (!open && plain(event) && (event.key === 'ArrowDown' || event.key === 'ArrowUp')) {
    // As on the desktop: the arrow keys step through the items and pick each one.
    act('brolvent_step', list.index, event.key === 'ArrowDown' ? 1 : -1);
  } else {
    if (open && event.key === 'Tab') closePopup(list);
    return false;
  }
  event.preventDefault();
  return true;
}

// Enter or Space on the focused advertisement panel opens the maker's page, once for a held key.
function advertKey(event) {
  if (event.target !== adPanel || (event.key !== 'Enter' && event.key !== ' ') || !plain(event) || event.shiftKey) {
    return false;
  }
  event.preventDefault();
  if (!event.repeat) openSoftwarePage();
  return true;
}

// The calculator's keys wait while the splash has gone and the calculator is not yet shown.
const calculatorHidden = () => main.hidden;

// Every key goes through these in turn, ahead of every control, until one takes it.
const keyHandlers = [splashKey, calculatorHidden, heldKey, accessKey, orderKey, tabWrap, listKey, advertKey];
window.addEventListener('keydown', event => keyHandlers.some(handler => handler(event)), true);

// ---- The splash, and starting afresh

function showSplash() {
  splash.hidden = false;
  main.hidden = true;
  orderActions.hidden = true;
  splash.focus();
  clearTimeout(splashTimer);
  splashTimer = setTimeout(dismissSplash, splashMs);
}

// The splash stays until the calculator is ready to show, and for good when it cannot start.
let leaving = false;

async function dismissSplash() {
  if (splash.hidden || leaving) return;
  leaving = true;
  clearTimeout(splashTimer);
  try {
    model = await ready;
  } catch {
    return;
  }
  leaving = false;
  splash.hidden = true;
  // However the splash went, a key held on it may still be down.
  keysLive = false;
  render();
  main.hidden = false;
  orderActions.hidden = false;
  // The focus starts on the first control of the window's tab order (the markup's order), as on
  // the desktop; the page stays at its top, where a user starts.
  focusChain()[0]?.focus({ preventScroll: true });
  adTimer = setInterval(() => act('brolvent_ad_tick'), adIntervalMs);
}

// A page cannot close itself: Exit starts the program afresh, splash first.
function restart() {
  clearInterval(adTimer);
  lists.forEach(closePopup);
  model.brolvent_reset();
  knownFills = -1;
  shownPresses = 0;
  render();
  showSplash();
}

// The controls whose click starts the program are marked; the version and the copyright
// take their own clicks, and the margin around the frame is not the frame.
splash.addEventListener('click', event => {
  const target = event.target.closest('[data-name]');
  if (target && target.hasAttribute('data-starts')) dismissSplash();
});

function cannotStart() {
  setText(loadError, loadError.dataset.text);
}

// Printed from the browser's menu too, the slip is dated today.
window.addEventListener('beforeprint', () => {
  if (model && !main.hidden) render();
});

// The service worker's address is a script's: under Trusted Types it goes through the page's
// one policy, which lets that one file through and nothing else.
function workerAddress() {
  if (!window.trustedTypes) return 'sw.js';
  const policy = trustedTypes.createPolicy('brolvent', {
    createScriptURL: address => {
      if (address !== 'sw.js') throw new TypeError(`not the page's service worker: ${address}`);
      return address;
    },
  });
  return policy.createScriptURL('sw.js');
}

// Registered once the page has loaded and the calculator is ready (or cannot start): the worker's
// install fetches and checks every file of the site, work that should not vie with the splash's
// first paint or the module's compile.
const loaded = new Promise(resolve => window.addEventListener('load', resolve, { once: true }));
if ('serviceWorker' in navigator) {
  Promise.allSettled([ready, loaded]).then(() =>
    // The worker's own file past the HTTP cache: it names the build, so a new build is found at once.
    navigator.serviceWorker
      .register(workerAddress(), { updateViaCache: 'none' })
      .then(keepUsedFiles)
      .catch(() => {}),
  );
}

showSplash();
