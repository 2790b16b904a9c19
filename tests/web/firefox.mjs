// The page in Firefox (ESR, headless, over WebDriver BiDi through puppeteer-core): the typical uses
// of tests/cases/typical-use.json by mouse, as test_page.Typical runs them in Chromium, with no
// console error, no uncaught error and no failed request on the way.
//
// Run as CTest does, from this folder, once `npm ci` has installed puppeteer-core beside package.json:
//   BROLVENT_SITE=../../build-web/site BROLVENT_CASES=../cases/typical-use.json \
//   NODE_PATH=<node_modules> node firefox.mjs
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

const cases = JSON.parse(readFileSync(setting('BROLVENT_CASES'), 'utf8')).typical_use;
const heldClock = readFileSync(path.join(here, 'held_clock.js'), 'utf8');

test('Firefox: the typical uses by mouse, with no error', async t => {
  const site = await serveSite(setting('BROLVENT_SITE'));
  const browser = await puppeteer.launch({
    browser: 'firefox',
    executablePath: FIREFOX,
    headless: true,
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
