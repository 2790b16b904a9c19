// bench/web-startup's loads in Firefox ESR (headless, over WebDriver BiDi through puppeteer-core, as
// tests/web/firefox.mjs drives it), each in a fresh browser with a fresh profile. Run by
// bench/web-startup, which serves the pages:
//   BROLVENT_NODE_MODULES=<npm folder>/node_modules node web-firefox.mjs <runs> <name>=<url> <name>=<url>...
// Prints one JSON line a load: {"name", "run", "entries": {moment: ms since navigation start},
// "paintTypes": [the paint entries' names it had]}. The pages are loaded in turn, the order
// reversed every other run, as in Chromium; the one named "page" is waited for until its ready mark.
import { createRequire } from 'node:module';
import path from 'node:path';

const FIREFOX = '/usr/bin/firefox-esr';
const READY_MARK = 'brolvent-ready';
// The longest a load may take to reach its moments: a busy machine is slow, a broken page never gets there.
const LOAD_MS = 60_000;
// Once the page is loaded, how long a paint entry may still take to come.
const PAINT_MS = 3_000;

const modules = process.env.BROLVENT_NODE_MODULES;
if (!modules) throw new Error('BROLVENT_NODE_MODULES is not set: bench/web-startup sets it');
const puppeteer = createRequire(path.join(modules, 'noop.js'))('puppeteer-core');

const pause = ms => new Promise(resolve => setTimeout(resolve, ms));

// What the page has: its paint entries, its ready mark where it sets one, and the navigation's own
// moments, which every engine has.
function moments(readyMark) {
  const got = {};
  for (const entry of performance.getEntriesByType('paint')) got[entry.name] = entry.startTime;
  const ready = performance.getEntriesByName(readyMark);
  if (ready.length) got[readyMark] = ready[0].startTime;
  const [navigation] = performance.getEntriesByType('navigation');
  if (navigation && navigation.domContentLoadedEventEnd > 0) {
    got.domContentLoaded = navigation.domContentLoadedEventEnd;
  }
  if (navigation && navigation.loadEventEnd > 0) got.load = navigation.loadEventEnd;
  return got;
}

async function load(url, wantReady) {
  const browser = await puppeteer.launch({ browser: 'firefox', executablePath: FIREFOX, headless: true });
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 1024, height: 768 });
    await page.goto(url);
    const deadline = Date.now() + LOAD_MS;
    let paintDeadline = 0;
    for (;;) {
      const got = await page.evaluate(moments, READY_MARK);
      const painted = 'first-contentful-paint' in got;
      const ready = !wantReady || READY_MARK in got;
      if (ready && got.load !== undefined && !paintDeadline) paintDeadline = Date.now() + PAINT_MS;
      if ((ready && painted && got.load !== undefined) || (paintDeadline && Date.now() > paintDeadline)) {
        return got;
      }
      if (Date.now() > deadline) throw new Error(`${url}: waited ${LOAD_MS / 1000} s for its moments`);
      await pause(20);
    }
  } finally {
    await browser.close();
  }
}

const [runsText, ...pages] = process.argv.slice(2);
const runs = Number(runsText);
if (!Number.isInteger(runs) || runs < 1 || !pages.length) {
  throw new Error('usage: node web-firefox.mjs <runs> <name>=<url>...');
}
const named = pages.map(page => {
  const at = page.indexOf('=');
  return { name: page.slice(0, at), url: page.slice(at + 1) };
});
// One unrecorded load each first: the browser's own files come from the disk cache after it.
for (const { name, url } of named) await load(url, name === 'page');
for (let run = 0; run < runs; run++) {
  const order = run % 2 === 0 ? named : [...named].reverse();
  for (const { name, url } of order) {
    const entries = await load(url, name === 'page');
    const paintTypes = Object.keys(entries).filter(key => key.includes('paint'));
    console.log(JSON.stringify({ name, run, entries, paintTypes }));
  }
}
