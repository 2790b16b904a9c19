// The page in Firefox (ESR, headless, over WebDriver BiDi through puppeteer-core), each test with a
// fresh profile and no console error, no uncaught error and no failed request on the way:
//
// - The typical uses of tests/cases/typical-use.json by mouse, as test_page.Typical runs them in
//   Chromium. Each use copies its order, by Ctrl+C and by "Copy order", and the clipboard is read
//   back as text (test_order.Copy does it in Chromium); Ctrl+C before the range press copies nothing.
// - Each typical use by keys alone, as test_page.KeysAlone does: the access keys, the Tab order,
//   the lists by arrow keys or typing, the range by Enter or Space.
// - The window's places at full size, and the touch layout's in a 360-px viewport, against
//   build-web/web/layout.json, as test_page.LayoutCheck does, each state measured in one call
//   (probes.js, which the Chromium tests run too).
// - Offline: loaded with the server stopped after a first visit, as test_page.Offline does.
// - An update: builds A and B made by builds.py, as test_update.Update makes and deploys them, and
//   each user ends up on B whole, also offline.
//
// Run as CTest does, from this folder, once `npm ci` has installed puppeteer-core:
//   BROLVENT_SITE=../../build-web/site BROLVENT_CASES=../cases/typical-use.json BROLVENT_VERSION=2.0 \
//   BROLVENT_LAYOUT=../../build-web/web/layout.json BROLVENT_WEB_PYTHON=/usr/bin/python3 BROLVENT_CMAKE=cmake \
//   BROLVENT_SW_TEMPLATE=../../build-web/web/sw.js BROLVENT_SW_WRITER=../../web/service-worker.cmake \
//   BROLVENT_NODE_MODULES=<npm folder>/node_modules node firefox.mjs
import { execFileSync } from 'node:child_process';
import { copyFileSync, existsSync, mkdtempSync, readFileSync, rmSync, utimesSync } from 'node:fs';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import test from 'node:test';
import assert from 'node:assert/strict';
import { fileURLToPath } from 'node:url';

import { serveSite } from './site-server.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
// puppeteer-core is installed by `npm ci` into the build folder, named by BROLVENT_NODE_MODULES.
const require = createRequire(path.join(setting('BROLVENT_NODE_MODULES'), 'noop.js'));
const puppeteer = require('puppeteer-core');

const FIREFOX = '/usr/bin/firefox-esr';
const READY_MARK = 'brolvent-ready';
// The longest a step waits for a state the page reaches by itself; a state reached sooner ends the wait at once.
const STATE_MS = 60_000;
const POLL_MS = 50;
const SELECTORS = { T: 'lblTOffice', H: 'lblHO' };
// What the clipboard holds before each copy, so that a copy shows as a change.
const SENTINEL = 'clipboard as it was before';

function setting(name) {
  const value = process.env[name];
  if (!value) throw new Error(`${name} is not set: CTest sets it (tests/web/CMakeLists.txt)`);
  return value;
}

const pause = ms => new Promise(resolve => setTimeout(resolve, ms));

// Waits until `condition` (run in the page) is true and returns its value; fails naming `what`.
// Polled from here, not from the page, whose timers the held clock stops.
async function waitFor(page, condition, what, ...args) {
  const deadline = Date.now() + STATE_MS;
  for (;;) {
    const value = await page.evaluate(condition, ...args);
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`waited ${STATE_MS / 1000} s for ${what}`);
    await pause(POLL_MS);
  }
}

const shown = id => {
  const element = document.getElementById(id);
  return element !== null && element.getClientRects().length > 0 && getComputedStyle(element).visibility !== 'hidden';
};

async function isShown(page, id) {
  return page.evaluate(shown, id);
}

// Opens the page afresh, waits until it is ready behind its splash and dismisses the splash with a key.
async function start(page, url) {
  await page.goto(url);
  await waitFor(page, mark => performance.getEntriesByName(mark).length > 0, `the "${READY_MARK}" mark`, READY_MARK);
  await dismissSplash(page);
}

// Dismisses the splash of a page that is ready with a key, and waits for the calculator.
async function dismissSplash(page) {
  await waitFor(page, shown, 'the splash', 'frmSplash');
  await page.keyboard.press('x');
  await waitFor(
    page,
    (calculator, splash) =>
      document.getElementById(calculator).getClientRects().length > 0 &&
      document.getElementById(splash).getClientRects().length === 0,
    'the calculator in place of the splash',
    'frmMain',
    'frmSplash',
  );
}

async function listText(page, id) {
  return page.$eval(`#${id} input`, input => input.value);
}

// Picks `value` from the list's popup, as a mouse does.
async function pick(page, id, value) {
  await page.click(`#${id} button`);
  await waitFor(
    page,
    holder => {
      const list = document.getElementById(holder).querySelector('[role=listbox]');
      return list !== null && list.getClientRects().length > 0;
    },
    `the popup list of ${id}`,
    id,
  );
  const index = await page.evaluate(
    (holder, text) =>
      Array.from(document.getElementById(holder).querySelectorAll('[role=option]')).findIndex(
        option => option.textContent.trim() === text,
      ),
    id,
    value,
  );
  assert.ok(index >= 0, `${id} offers no item ${value}`);
  await page.click(`#${id} [role=option]:nth-child(${index + 1})`);
  await waitFor(
    page,
    (holder, text) => document.querySelector(`#${holder} input`).value === text,
    `${id} showing ${value}`,
    id,
    value,
  );
  assert.equal(await listText(page, id), value);
}

async function results(page) {
  return page.evaluate(() =>
    ['lblShift', 'lblReadingR', 'lblReadingL'].map(id => document.getElementById(id).textContent.trim()),
  );
}

async function enabledRanges(page) {
  return page.evaluate(() =>
    [0, 1, 2, 3, 4, 5]
      .map(i => document.getElementById(`Command1_${i}`))
      .map(button => (button.disabled || button.getAttribute('aria-disabled') === 'true' ? '0' : '1'))
      .join(''),
  );
}

// The order as a lab reads it, from a typical use of the case file (as test_order.py's
// order_items reads it for Chromium).
function orderText(use) {
  return use.order.map(line => `${line.replace('{version}', setting('BROLVENT_VERSION'))}\n`).join('');
}

// The clipboard's text, read by the page (the launch's prefs let it read without a paste prompt).
async function clipboardText(page) {
  return page.evaluate(() => navigator.clipboard.readText());
}

async function putSentinel(page) {
  await page.evaluate(text => navigator.clipboard.writeText(text), SENTINEL);
  assert.equal(await clipboardText(page), SENTINEL, 'the sentinel did not reach the clipboard');
}

async function ctrlC(page) {
  await page.keyboard.down('Control');
  await page.keyboard.press('c');
  await page.keyboard.up('Control');
}

// Returns once the page has handled every event sent to it so far: its event loop has come round to a
// second animation frame since (as browser.py's Page.settle).
async function settle(page) {
  await page.evaluate(() => new Promise(done => requestAnimationFrame(() => requestAnimationFrame(done))));
}

// Copies the order `how` and returns the clipboard's text once it is no longer the sentinel.
async function copied(page, how) {
  await putSentinel(page);
  if (how === 'Ctrl+C') await ctrlC(page);
  else await page.click('#copyOrder');
  return waitFor(
    page,
    async sentinel => {
      const text = await navigator.clipboard.readText();
      return text !== sentinel && text;
    },
    `the order on the clipboard after ${how}`,
    SENTINEL,
  );
}

const cases = JSON.parse(readFileSync(setting('BROLVENT_CASES'), 'utf8')).typical_use;
const heldClock = readFileSync(path.join(here, 'held_clock.js'), 'utf8');
const probeSource = readFileSync(path.join(here, 'probes.js'), 'utf8');

// Runs the probe `name` of probes.js in the page with `args` (JSON values) and returns what it resolves to.
async function probe(page, name, ...args) {
  return page.evaluate(
    `(() => {\n${probeSource}\nreturn probes[${JSON.stringify(name)}](...${JSON.stringify(args)});\n})()`,
  );
}

// A fresh Firefox (its own profile) with one page of `width` x `height`, its clock held from each
// document's first script on, closed when test `t` ends; `errors` gathers the page's errors.
async function openFirefox(t, { width = 1024, height = 768 } = {}) {
  const browser = await puppeteer.launch({
    browser: 'firefox',
    executablePath: FIREFOX,
    headless: true,
    // The asynchronous clipboard's read as tests use it: no paste prompt (which nobody would answer)
    // even for a text the page did not write itself.
    extraPrefsFirefox: { 'dom.events.testing.asyncClipboard': true },
  });
  t.after(() => browser.close());
  const page = await browser.newPage();
  await page.setViewport({ width, height });
  const errors = [];
  page.on('console', message => {
    if (message.type() === 'error') errors.push(`console: ${message.text()}`);
  });
  page.on('pageerror', error => errors.push(`uncaught: ${error.message}`));
  // The page's clock waits for the test, as in Chromium: the splash stays until a key dismisses it.
  await page.evaluateOnNewDocument(heldClock);
  return { browser, page, errors };
}

async function serve(t, folder, options) {
  const site = await serveSite(folder, options);
  t.after(() => site.close());
  return site;
}

// The typical use by mouse: the lens type, the ADD and both spheres from their popups, the range.
async function useByMouse(page, use) {
  await page.click(`#${SELECTORS[use.lens_type]}`);
  await waitFor(page, shown, 'the calculator after the lens-type choice', 'cboAdd');
  await pick(page, 'cboAdd', use.add);
  await pick(page, 'cboRSph', use.right_sphere);
  await pick(page, 'cboLSph', use.left_sphere);
}

// Waits until the page shows the results `expected` (shift, right reading, left reading).
async function waitResults(page, expected, what = '') {
  await waitFor(
    page,
    wanted =>
      JSON.stringify(
        ['lblShift', 'lblReadingR', 'lblReadingL'].map(id => document.getElementById(id).textContent.trim()),
      ) === wanted,
    `the results ${JSON.stringify(expected)} ${what}`,
    JSON.stringify(expected),
  ).catch(async error => {
    throw new Error(`${error.message}; shown: ${JSON.stringify(await results(page))}`);
  });
}

const expectedResults = use => [use.shift, use.right_reading, use.left_reading];

function assertClean(errors, site) {
  assert.deepEqual(errors, []);
  assert.deepEqual(
    site.requests.filter(request => request.status >= 400),
    [],
  );
}

test('Firefox: the typical uses by mouse, each order copied, with no error', async t => {
  const site = await serve(t, setting('BROLVENT_SITE'));
  const { page, errors } = await openFirefox(t);

  for (const use of cases) {
    await t.test(use.name, async () => {
      await start(page, site.url);
      // The clock is held from the page's first script on: the splash waited for the key.
      assert.equal(await page.evaluate(() => window.brolventTestClock.now()), 0);
      await useByMouse(page, use);
      // No order yet: Ctrl+C is the browser's, which has nothing selected to copy.
      await putSentinel(page);
      await ctrlC(page);
      await settle(page);
      assert.equal(await clipboardText(page), SENTINEL, 'Ctrl+C before a press changed the clipboard');
      await page.click(`#Command1_${use.range}`);
      const expected = expectedResults(use);
      await waitResults(page, expected);
      assert.deepEqual(await results(page), expected);
      assert.equal(await enabledRanges(page), use.enabled_ranges);
      for (const how of ['Ctrl+C', 'click']) {
        assert.equal(await copied(page, how), orderText(use), `the order copied by ${how}`);
      }
    });
  }

  await t.test('no console error, uncaught error or failed request', () => assertClean(errors, site));
});

// ---- By keys alone (test_page.KeysAlone)

// The focused control's layout name: the data-name of the focused element or its nearest holder.
async function focused(page) {
  return page.evaluate(() => {
    const e = document.activeElement;
    const named = e && e.closest('[data-name]');
    return named ? named.dataset.name : e ? e.tagName : null;
  });
}

async function chord(page, modifier, key) {
  await page.keyboard.down(modifier);
  await page.keyboard.press(key);
  await page.keyboard.up(modifier);
}

async function listItems(page, id) {
  return page.evaluate(
    holder => Array.from(document.getElementById(holder).querySelectorAll('[role=option]'), o => o.textContent.trim()),
    id,
  );
}

async function tabTo(page, name, backwards = false) {
  const passed = [await focused(page)];
  for (let i = 0; i < 16; i += 1) {
    if ((await focused(page)) === name) return;
    if (backwards) await chord(page, 'Shift', 'Tab');
    else await page.keyboard.press('Tab');
    passed.push(await focused(page));
  }
  assert.fail(`${name} never took the focus; Tab went ${passed.join(' > ')}`);
}

// Enters `value` into the focused list `id`: by the arrow keys (Down from no current item, the ADD's,
// lands on the first; each press moves one item), or typed over its text.
async function enter(page, id, value, arrows) {
  if (arrows) {
    const [items, text] = [await listItems(page, id), await listText(page, id)];
    const steps = items.indexOf(value) - (items.includes(text) ? items.indexOf(text) : -1);
    for (let i = 0; i < Math.abs(steps); i += 1) await page.keyboard.press(steps > 0 ? 'ArrowDown' : 'ArrowUp');
  } else {
    await chord(page, 'Control', 'a');
    await page.keyboard.type(value);
  }
  assert.equal(await listText(page, id), value);
}

// The two ways take turns over the typical uses, as in Chromium: typed values and Space, arrows and Enter.
const WAYS = [
  ['typed, Space presses', false, ' '],
  ['arrow keys, Enter presses', true, 'Enter'],
];

test('Firefox: each typical use by keys alone, with no error', async t => {
  const site = await serve(t, setting('BROLVENT_SITE'));
  const { page, errors } = await openFirefox(t);

  for (const [index, use] of cases.entries()) {
    const [way, arrows, press] = WAYS[index % WAYS.length];
    await t.test(`${use.name}, ${way}`, async () => {
      const letter = use.lens_type.toLowerCase();
      await start(page, site.url);
      assert.equal(await focused(page), 'cmdExit');
      await chord(page, 'Alt', letter);
      await waitFor(page, shown, `the calculator after Alt+${letter}`, 'cboAdd');
      assert.equal(await page.$eval(`#${SELECTORS[use.lens_type]}`, e => e.getAttribute('aria-checked')), 'true');
      assert.equal(await focused(page), 'cmdExit');

      // No range is on before an ADD: Tab passes the advertisement panel, then reaches the ADD.
      await page.keyboard.press('Tab');
      assert.equal(await focused(page), 'picAD');
      await page.keyboard.press('Tab');
      assert.equal(await focused(page), 'cboAdd');
      await enter(page, 'cboAdd', use.add, arrows);
      assert.equal(await enabledRanges(page), use.enabled_ranges);
      await page.keyboard.press('Tab');
      assert.equal(await focused(page), 'cboRSph');
      await enter(page, 'cboRSph', use.right_sphere, arrows);
      await page.keyboard.press('Tab');
      assert.equal(await focused(page), 'cboLSph');
      await enter(page, 'cboLSph', use.left_sphere, arrows);

      const button = `Command1(${use.range})`;
      await tabTo(page, button, true);
      await page.keyboard.press(press);
      await waitResults(page, expectedResults(use));
      assert.equal(await focused(page), button);

      await chord(page, 'Alt', 'c');
      await waitResults(page, ['', '', ''], 'after Alt+C');
      assert.equal(await focused(page), button);

      await chord(page, 'Alt', 'x');
      await waitFor(page, shown, 'the splash after Alt+X', 'frmSplash');
    });
  }

  await t.test('no console error, uncaught error or failed request', () => assertClean(errors, site));
});

// ---- The layout at full size and the touch layout (test_page.LayoutCheck)

const elementId = name => name.replace('(', '_').replace(')', '');

// The window's table on a screen with room for it; the touch layout's on one narrower than the window.
const layouts = [
  ['at full size', data => data.frmMain, { width: 1280, height: 1024 }],
  ['in the touch layout', data => data.touch.frmMain, { width: 360, height: 400 }],
];

for (const [layout, table, viewport] of layouts) {
  test(`Firefox: every box ${layout} where layout.json puts it, within half a pixel`, async t => {
    const data = JSON.parse(readFileSync(setting('BROLVENT_LAYOUT'), 'utf8'));
    const { width, height, controls: places } = table(data);
    // The advertisement pictures the desktop window keeps beyond its right edge.
    const stored = new Set(
      Object.entries(data.frmMain.controls)
        .filter(([, control]) => control.kind === 'stored_picture')
        .map(([name]) => name),
    );
    const site = await serve(t, setting('BROLVENT_SITE'));
    const { page, errors } = await openFirefox(t, viewport);
    await start(page, site.url);
    const box = await page.evaluate(() => {
      const r = document.getElementById('frmMain').getBoundingClientRect();
      return [r.width, r.height];
    });
    assert.deepEqual(box, [width, height], `the window ${layout}`);

    const seen = new Set();
    // The states in which every control is seen at least once.
    for (const [state, selector] of [
      ['at start', null],
      ['Tarnwick Office', 'lblTOffice'],
      ['Halvex Office', 'lblHO'],
    ]) {
      await t.test(state, async () => {
        if (selector) {
          await page.click(`#${selector}`);
          await waitFor(page, shown, 'the calculator after the lens-type choice', 'cboAdd');
        }
        const names = Object.keys(places);
        const measured = await probe(page, 'measure', names.map(elementId));
        names.forEach((name, i) => {
          const got = measured[i];
          const p = places[name];
          const want = [p.left, p.top, p.width, p.height];
          // The stored pictures lie beyond the window's right edge on the desktop: the page keeps
          // them as files and shows them in Image1 alone.
          if (stored.has(name)) {
            assert.ok(got === null || got.hidden, `${name} is shown`);
            return;
          }
          assert.ok(got !== null, `no element for ${name}`);
          if (got.hidden) return;
          assert.ok(got.holder !== null, `${name} is not placed within its container`);
          seen.add(name);
          const offsets = [got.left, got.top, got.width, got.height];
          for (const [what, values, tolerance] of [
            ['offsets', offsets, 1],
            ['box', got.box, 0.5],
          ]) {
            assert.ok(
              values.every((v, k) => Math.abs(v - want[k]) <= tolerance),
              `${name} ${what} ${JSON.stringify(values)} in ${got.holder}, table ${JSON.stringify(want)} (within ${tolerance})`,
            );
          }
        });
      });
    }
    const unseen = Object.keys(places).filter(name => !seen.has(name) && !stored.has(name));
    assert.deepEqual(unseen, [], 'never shown, so never measured');
    assertClean(errors, site);
  });
}

// ---- Offline (test_page.Offline)

test('Firefox: after a first visit, the page loads and computes with the server stopped', async t => {
  const site = await serve(t, setting('BROLVENT_SITE'));
  const { page, errors } = await openFirefox(t);
  await page.goto(site.url);
  // Everything the worker keeps is fetched once it is installed, and it then takes the page.
  await waitForProbe(page, 'controlled', 'an activated service worker controlling the page');
  await site.close();
  const served = site.requests.length;
  // The server is really gone: a fresh request fails.
  assert.equal(await probe(page, 'serverAnswers'), false);

  await start(page, site.url);
  const use = cases.find(c => c.name === 'H 1.00 at 4.00 m');
  await useByMouse(page, use);
  await page.click(`#Command1_${use.range}`);
  await waitResults(page, expectedResults(use), 'offline');
  assert.equal(site.requests.length, served, 'requests reached the stopped server');
  assertClean(errors, site);
});

// Waits until `check` (run here) answers true.
async function waitUntil(check, what) {
  const deadline = Date.now() + STATE_MS;
  while (!(await check())) {
    if (Date.now() > deadline) throw new Error(`waited ${STATE_MS / 1000} s for ${what}`);
    await pause(POLL_MS);
  }
}

// Waits until the probe `name` answers true.
async function waitForProbe(page, name, what) {
  await waitUntil(() => probe(page, name), what);
}

// ---- An update (test_update.Update)

const DAY_MS = 24 * 3600 * 1000;

// Copies the build's files named into the served folder, each dated `ageDays` ago (builds.deploy).
function deploy(build, served, names, ageDays) {
  const stamp = new Date(Date.now() - ageDays * DAY_MS);
  for (const name of names) {
    const target = path.join(served, name);
    copyFileSync(path.join(build, name), target);
    utimesSync(target, stamp, stamp);
  }
}

// Builds A and B as test_update makes them (builds.py, run by the Python that has Selenium), with B's
// upload order and the moments of that upload a first visit could meet: the builds' {folder, cache,
// files, named} as A and B, `order`, `half_uploads`.
function makeBuilds(t) {
  const scratch = mkdtempSync(path.join(os.tmpdir(), 'brolvent-firefox-update-'));
  t.after(() => rmSync(scratch, { recursive: true, force: true }));
  const builds = JSON.parse(
    execFileSync(
      setting('BROLVENT_WEB_PYTHON'),
      [path.join(here, 'builds.py'), setting('BROLVENT_SITE'), path.join(scratch, 'builds')],
      { cwd: here, encoding: 'utf8', env: { ...process.env, PYTHONDONTWRITEBYTECODE: '1' } },
    ),
  );
  return { scratch, ...builds };
}

// The requests that failed on the way, each { step, url, why }: told by the browser (a request that
// failed, or an answer of 400 or more; not one abandoned by leaving its page) and by the servers, and
// said in the message of a failure within run().
class FailedRequests {
  constructor() {
    this.step = 'the start';
    this.list = [];
    this.checked = 0;
    this.sites = [];
  }

  // Notes a failed request of the step under way, by its address without its fragment.
  note(url, why) {
    const address = new URL(url);
    address.hash = '';
    this.list.push({ step: this.step, url: address.href, why });
  }

  // Whether `url` is of a site served for these steps: a page left from an earlier step may still
  // fetch from its own server after that server stopped, which is none of these steps' doing.
  ours(url) {
    const { origin } = new URL(url);
    return this.sites.some(site => new URL(site.url).origin === origin);
  }

  // Notes the page's failed requests to the sites served from now on; returns what stops it.
  watch(page) {
    const failedRequest = request => {
      const why = request.failure()?.errorText ?? 'failed';
      if (why !== 'NS_BINDING_ABORTED' && this.ours(request.url())) this.note(request.url(), why);
    };
    const answered = response => {
      if (response.status() >= 400 && this.ours(response.url())) this.note(response.url(), `HTTP ${response.status()}`);
    };
    page.on('requestfailed', failedRequest);
    page.on('response', answered);
    return () => {
      page.off('requestfailed', failedRequest);
      page.off('response', answered);
    };
  }

  serve(site) {
    site.logged = 0;
    this.sites.push(site);
  }

  // Takes in the servers' answers so far as of the step ending, and starts `next`. With `check` (the
  // server up), a request of the step may fail only for a file the server did not hold (B's before they
  // are uploaded), which it answered with 404.
  gather(next, check = true) {
    for (const site of this.sites) {
      for (const { path: asked, status } of site.requests.slice(site.logged)) {
        if (status >= 400) this.note(new URL(asked, site.url).href, `HTTP ${status}`);
      }
      site.logged = site.requests.length;
    }
    const fresh = this.list.slice(this.checked);
    this.checked = this.list.length;
    this.step = next;
    if (!check) return;
    const missing = new Set(this.list.filter(({ why }) => why === 'HTTP 404').map(({ url }) => url));
    assert.deepEqual(
      fresh.filter(({ url }) => !missing.has(url)),
      [],
      'requests that failed other than for a file the server did not hold',
    );
  }

  async run(body) {
    try {
      await body();
    } catch (error) {
      this.gather(this.step, false);
      const told = this.list.map(({ step, url, why }) => `\n  ${step}: ${url}: ${why}`).join('') || ' none';
      error.message += `\nfailed requests:${told}`;
      throw error;
    }
  }
}

test('Firefox: every user ends up on the new build whole', async t => {
  const { scratch, A, B, order } = makeBuilds(t);
  const use = cases[0];

  // Each row deploys with other file times, as copies with kept times or fresh uploads give them.
  for (const [what, aAge, bAge] of [
    ['A 10 days old, B uploaded fresh', 10, 0],
    ['A fresh, B copied with older times than A', 0, 20],
  ]) {
    await t.test(what, async row => {
      const failed = new FailedRequests();
      await failed.run(async () => {
        const served = mkdtempSync(path.join(scratch, 'served-'));
        deploy(A.folder, served, A.files, aAge);
        const site = await serve(row, served);
        failed.serve(site);
        const marks = async page => {
          await start(page, site.url);
          return probe(page, 'marks');
        };

        // A returning user: visits build A, and the worker keeps it.
        failed.step = 'build A';
        const returning = await openFirefox(row);
        const page = returning.page;
        failed.watch(page);
        assert.deepEqual(await marks(page), ['A', 'A', 'A'], 'the first visit');
        await waitForProbe(page, 'controlled', 'the service worker in charge of the page');
        assert.deepEqual(await marks(page), ['A', 'A', 'A'], 'a visit with build A kept');
        failed.gather('half an upload');

        // Half an upload: B's worker with A's files. Its install fails, A stays whole.
        deploy(B.folder, served, ['sw.js'], bAge);
        assert.equal(await probe(page, 'look'), 'redundant');
        assert.deepEqual(await marks(page), ['A', 'A', 'A'], "a visit with B's worker and A's files served");
        assert.ok(!(await probe(page, 'cacheNames')).includes(B.cache), 'B kept from half an upload');
        failed.gather('build B');

        // The rest of B. Its worker takes over; the page open now still gets A's files, from the worker
        // once A's are taken off the server.
        deploy(
          B.folder,
          served,
          order.filter(name => name !== 'sw.js'),
          bAge,
        );
        assert.equal(await probe(page, 'look'), 'installed');
        await waitForProbe(page, 'controlled', 'the service worker in charge of the page');
        assert.ok((await probe(page, 'cacheNames')).includes(B.cache), 'B kept');
        const bNames = Object.values(B.named);
        for (const name of Object.values(A.named).filter(name => !bNames.includes(name))) {
          rmSync(path.join(served, name));
        }
        assert.match(
          await probe(page, 'fetched', A.named['pictures.svg']),
          /<!-- build A -->/,
          'a picture the open page of build A loads later',
        );

        // The next load is B, whole.
        assert.deepEqual(await marks(page), ['B', 'B', 'B'], 'the first visit after B took over');
        assert.deepEqual(await marks(page), ['B', 'B', 'B'], 'the visit after');

        // A new user, after B was deployed.
        const fresh = await openFirefox(row);
        failed.watch(fresh.page);
        assert.deepEqual(await marks(fresh.page), ['B', 'B', 'B'], "a new user's first visit");
        await waitForProbe(fresh.page, 'controlled', "the service worker in charge of the new user's page");
        assert.deepEqual(await marks(fresh.page), ['B', 'B', 'B'], "a new user's second visit");
        failed.gather('offline');

        // Without the server, both still run B, and it computes.
        await site.close();
        for (const user of [page, fresh.page]) {
          assert.deepEqual(await marks(user), ['B', 'B', 'B'], 'a visit without the server');
          await useByMouse(user, use);
          await user.click(`#Command1_${use.range}`);
          await waitResults(user, expectedResults(use), 'offline');
        }
        assert.deepEqual([...returning.errors, ...fresh.errors], []);
      });
    });
  }
});

// A file named after its contents, as web/hash-names.py names them.
const NAMED = /[\w-]+\.[0-9a-f]{16}\.\w+/g;

// What a page that has loaded shows, once it is ready or says that it cannot start; null before.
const outcome = mark => {
  const ready = performance.getEntriesByName(mark).length > 0;
  const message = document.getElementById('loadError').textContent;
  const calculator = document.getElementById('frmMain').getClientRects().length > 0;
  return ready || message ? { ready, message, calculator } : null;
};

// Loads the page and answers what it shows: the build whose marks it shows whole, or 'cannot start'
// (test_update.Update.first_visit). Fails on marks of two builds.
async function firstVisit(page, url) {
  await page.goto(url);
  const first = await waitFor(page, outcome, 'the page ready, or saying it cannot start', READY_MARK);
  assert.ok(!(first.ready && first.message), `ready, and saying it cannot start: ${JSON.stringify(first)}`);
  if (first.ready) {
    await dismissSplash(page);
    const marks = await probe(page, 'marks');
    assert.equal(new Set(marks).size, 1, `a page that started with parts of two builds or none: ${marks}`);
    return marks[0];
  }
  const marks = await probe(page, 'marks');
  assert.ok(new Set(marks.filter(mark => mark !== null)).size <= 1, `the marks of two builds: ${marks}`);
  // It never runs: a key and its splash's time do not start it either. Its logo settled, it asks for
  // nothing more.
  await page.keyboard.press('x');
  await page.evaluate(() =>
    window.brolventTestClock.advance(Number(document.getElementById('frmSplash').dataset.timeoutMs)),
  );
  await waitFor(page, () => document.getElementById('imgLogo').complete, 'the logo loaded or failed');
  await settle(page);
  assert.deepEqual(await page.evaluate(outcome, READY_MARK), first);
  return 'cannot start';
}

test('Firefox: a first visit during an upload gets one build whole', async t => {
  const { scratch, A, B, order, half_uploads: moments } = makeBuilds(t);
  // One user, who meets each moment of an upload at an origin of its own (a server of its own): no
  // worker and nothing cached there yet, a first visit.
  const { page, errors } = await openFirefox(t);
  for (const moment of moments) {
    await t.test(moment.what, async row => {
      const failed = new FailedRequests();
      row.after(failed.watch(page));
      await failed.run(async () => {
        const served = mkdtempSync(path.join(scratch, 'half-'));
        // A day old: B's page, uploaded fresh, is newer by its Last-Modified too.
        deploy(A.folder, served, A.files, 1);
        for (const name of moment.remove) rmSync(path.join(served, name));
        deploy(B.folder, served, moment.upload, 0);
        // Served as docs/web.md asks: a browser asks again for a page it has before using it.
        const site = await serve(row, served, { cacheControl: 'no-cache' });
        failed.serve(site);
        failed.step = 'the first visit';
        const seen = errors.length;
        assert.equal(await firstVisit(page, site.url), moment.gets, 'the first visit');
        if (moment.kept) await waitForProbe(page, 'controlled', 'the service worker in charge of the page');
        failed.gather('after the upload');
        // Errors only of files the server does not hold (a script refused as the type of its 404).
        const missing = error => (error.match(NAMED) ?? []).some(name => !existsSync(path.join(served, name)));
        assert.deepEqual(
          errors.splice(seen).filter(error => !missing(error)),
          [],
          'errors of the first visit',
        );

        // The upload completes: the next load shows B whole, or the build this user's worker kept,
        // which that load finds B for, as for any returning user.
        deploy(B.folder, served, order, 0);
        const marks = async () => {
          await start(page, site.url);
          return probe(page, 'marks');
        };
        if (moment.kept) {
          assert.deepEqual(await marks(), Array(3).fill(moment.gets), 'the first load after the upload');
          await waitUntil(
            async () => (await probe(page, 'cacheNames')).includes(B.cache) && probe(page, 'controlled'),
            'B kept by the worker',
          );
        }
        assert.deepEqual(await marks(), ['B', 'B', 'B'], 'a load after the upload');
        failed.gather('(done)');
        assert.deepEqual(errors.splice(seen), [], 'errors after the upload');
      });
    });
  }
});
