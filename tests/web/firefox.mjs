// The page in Firefox (ESR, headless, over WebDriver BiDi through puppeteer-core): the typical uses
// of tests/cases/typical-use.json by mouse, as test_page.Typical runs them in Chromium, with no
// console error, no uncaught error and no failed request on the way. Each use copies its order,
// by Ctrl+C and by "Copy order", and the clipboard is read back as text (test_order.Copy does it
// in Chromium); Ctrl+C before the range press copies nothing.
//
// Run as CTest does, from this folder, once `npm ci` has installed puppeteer-core:
//   BROLVENT_SITE=../../build-web/site BROLVENT_CASES=../cases/typical-use.json BROLVENT_VERSION=2.0 \
//   BROLVENT_NODE_MODULES=<npm folder>/node_modules node firefox.mjs
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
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

// The order as a lab reads it, written out here from a typical use of the case file (as test_order.py's
// order_items does for Chromium).
const LENS_TYPES = { T: 'Tarnwick Office', H: 'Halvex Office' };
const RANGE_CAPTIONS = ['Infinity', '4.00 m', '2.00 m', '1.35 m', '1.00 m', '0.80 m'];

function orderText(use) {
  return [
    ['Lens', LENS_TYPES[use.lens_type]],
    ['ADD', use.add],
    ['Range', RANGE_CAPTIONS[use.range]],
    ['Shift', use.shift],
    ['Right eye (RE)', `sphere ${use.right_sphere}, reading ${use.right_reading}`],
    ['Left eye (LE)', `sphere ${use.left_sphere}, reading ${use.left_reading}`],
    ['Calculated with', `Brolvent ${setting('BROLVENT_VERSION')}`],
  ]
    .map(([label, value]) => `${label}: ${value}\n`)
    .join('');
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

test('Firefox: the typical uses by mouse, each order copied, with no error', async t => {
  const site = await serveSite(setting('BROLVENT_SITE'));
  const browser = await puppeteer.launch({
    browser: 'firefox',
    executablePath: FIREFOX,
    headless: true,
    // The asynchronous clipboard's read as tests use it: no paste prompt (which nobody would answer)
    // even for a text the page did not write itself.
    extraPrefsFirefox: { 'dom.events.testing.asyncClipboard': true },
  });
  t.after(async () => {
    await browser.close();
    await site.close();
  });
  const page = await browser.newPage();
  await page.setViewport({ width: 1024, height: 768 });
  const errors = [];
  page.on('console', message => {
    if (message.type() === 'error') errors.push(`console: ${message.text()}`);
  });
  page.on('pageerror', error => errors.push(`uncaught: ${error.message}`));
  // The page's clock waits for the test, as in Chromium: the splash stays until a key dismisses it.
  await page.evaluateOnNewDocument(heldClock);

  for (const use of cases) {
    await t.test(use.name, async () => {
      await start(page, site.url);
      // The clock is held from the page's first script on: the splash waited for the key.
      assert.equal(await page.evaluate(() => window.brolventTestClock.now()), 0);
      await page.click(`#${SELECTORS[use.lens_type]}`);
      await waitFor(page, shown, 'the calculator after the lens-type choice', 'cboAdd');
      await pick(page, 'cboAdd', use.add);
      await pick(page, 'cboRSph', use.right_sphere);
      await pick(page, 'cboLSph', use.left_sphere);
      // No order yet: Ctrl+C is the browser's, which has nothing selected to copy.
      await putSentinel(page);
      await ctrlC(page);
      await settle(page);
      assert.equal(await clipboardText(page), SENTINEL, 'Ctrl+C before a press changed the clipboard');
      await page.click(`#Command1_${use.range}`);
      const expected = [use.shift, use.right_reading, use.left_reading];
      await waitFor(
        page,
        wanted =>
          JSON.stringify(
            ['lblShift', 'lblReadingR', 'lblReadingL'].map(id => document.getElementById(id).textContent.trim()),
          ) === wanted,
        `the results ${expected}`,
        JSON.stringify(expected),
      ).catch(async error => {
        throw new Error(`${error.message}; shown: ${await results(page)}`);
      });
      assert.deepEqual(await results(page), expected);
      assert.equal(await enabledRanges(page), use.enabled_ranges);
      for (const how of ['Ctrl+C', 'click']) {
        assert.equal(await copied(page, how), orderText(use), `the order copied by ${how}`);
      }
    });
  }

  await t.test('no console error, uncaught error or failed request', () => {
    assert.deepEqual(errors, []);
    assert.deepEqual(
      site.requests.filter(request => request.status >= 400),
      [],
    );
  });
});
