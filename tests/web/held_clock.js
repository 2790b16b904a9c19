// The page's clock, held for the browser tests: installed by browser.py before any of the
// page's own scripts run (DevTools' Page.addScriptToEvaluateOnNewDocument), never shipped.
// A timer the page sets for later (the splash's 3 s, the advertisement's 5 s) waits until
// the test moves the clock on with advance(); a timer due at once still runs at once, so
// the page starts as it always does. Time stands still however slowly the machine runs.
(() => {
  const realSetTimeout = window.setTimeout.bind(window);
  const timers = new Map(); // id -> {due, callback, args, every (null for a one-off)}
  let now = 0;
  let lastId = 0;
  let runScheduled = false;

  function later(callback, delay, args, repeats) {
    const wait = Math.max(0, Number(delay) || 0);
    lastId += 1;
    // A repeating timer of no interval would run without end: it waits a tick of the clock.
    timers.set(lastId, { due: now + wait, callback, args, every: repeats ? Math.max(wait, 1) : null });
    if (wait === 0 && !repeats) runDueSoon();
    return lastId;
  }

  function runDueSoon() {
    if (runScheduled) return;
    runScheduled = true;
    realSetTimeout(() => {
      runScheduled = false;
      runUntil(now);
    }, 0);
  }

  // The earliest timer due by `until`, first set first among equals; null for none.
  function nextDue(until) {
    let found = null;
    for (const [id, timer] of timers) {
      if (timer.due <= until && (found === null || timer.due < found[1].due)) found = [id, timer];
    }
    return found;
  }

  function runUntil(until) {
    for (let next = nextDue(until); next !== null; next = nextDue(until)) {
      const [id, timer] = next;
      now = Math.max(now, timer.due);
      if (timer.every === null) timers.delete(id);
      else timer.due += timer.every;
      try {
        timer.callback(...timer.args);
      } catch (error) {
        // Reported as the browser reports an error in a timer, without stopping the clock.
        realSetTimeout(() => { throw error; }, 0);
      }
    }
    now = Math.max(now, until);
  }

  const clear = id => { timers.delete(id); };
  window.setTimeout = (callback, delay, ...args) => later(callback, delay, args, false);
  window.setInterval = (callback, delay, ...args) => later(callback, delay, args, true);
  window.clearTimeout = clear;
  window.clearInterval = clear;

  Object.defineProperty(window, 'brolventTestClock', {
    value: Object.freeze({
      // Moves the clock on by `ms`, running every timer that falls due on the way, in order.
      advance(ms) {
        runUntil(now + ms);
        return now;
      },
      now: () => now,
    }),
  });
})();
