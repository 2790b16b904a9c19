// What the browser tests read from the page, each in one call so that all it reads comes from one
// state of the page; shared by every engine's tests: browser.py's probe() runs one through Selenium
// (Chromium, WebKit), firefox.mjs through puppeteer-core. Never part of the site.
//
// The file only declares `probes`; the caller appends the call of one, by name, with its arguments
// (JSON values), and takes the value it resolves to.
const probes = {
  // For each element id given, its offsets relative to its container (the window, or Frame1,
  // Picture1, frameResults, picAD), and its box on screen relative to the container's box; null for
  // no such element, {hidden: true} for one not rendered.
  measure(ids) {
    const measure = id => {
      const e = document.getElementById(id);
      if (e === null) return null;
      if (e.getClientRects().length === 0) return { hidden: true };
      const holder = e.parentElement.closest('[data-name], .window');
      let left = 0;
      let top = 0;
      let n = e;
      while (n !== null && n !== holder) {
        left += n.offsetLeft;
        top += n.offsetTop;
        n = n.offsetParent;
      }
      if (n !== holder) return { holder: null };
      const r = e.getBoundingClientRect();
      const h = holder.getBoundingClientRect();
      return {
        holder: holder.dataset.name || holder.id,
        left,
        top,
        width: e.offsetWidth,
        height: e.offsetHeight,
        box: [
          r.left - h.left - (holder.clientLeft * h.width) / holder.offsetWidth,
          r.top - h.top - (holder.clientTop * h.height) / holder.offsetHeight,
          r.width,
          r.height,
        ],
      };
    };
    return ids.map(measure);
  },

  // The build marks of the page shown (test_update's builds): its HTML's (the title), its script's
  // and its module's (the range buttons' descriptions, which the page's HTML holds unmarked until the
  // module has filled them); null where a part carries none.
  marks() {
    const title = /^\[(\w)\]/.exec(document.title);
    const descriptions = Array.from(
      document.querySelectorAll('[data-range]'),
      button => document.getElementById(button.getAttribute('aria-describedby')).textContent,
    ).join(' ');
    const module = /Show([A-Z]) the shift/.exec(descriptions);
    return [title && title[1], document.documentElement.dataset.script || null, module && module[1]];
  },

  // Asks the page's service worker to look for a new build now, as each load of the page does, and
  // answers what became of it: 'installed', 'redundant' (its install failed) or 'none'.
  async look() {
    const registration = await navigator.serviceWorker.getRegistration();
    const channel = new MessageChannel();
    const answer = new Promise(resolve => {
      channel.port1.onmessage = event => resolve(event.data);
    });
    registration.active.postMessage('look for a new build', [channel.port2]);
    return answer;
  },

  // Whether a service worker is activated, none is installing or waiting, and one controls the page.
  async controlled() {
    const registration = await navigator.serviceWorker.getRegistration();
    return (
      registration !== undefined &&
      registration.active !== null &&
      registration.active.state === 'activated' &&
      registration.installing === null &&
      registration.waiting === null &&
      navigator.serviceWorker.controller !== null
    );
  },

  // The names of the caches the site keeps.
  cacheNames() {
    return caches.keys();
  },

  // The text of a file as the page gets it now (through its service worker where one controls it).
  async fetched(name) {
    return (await fetch(name)).text();
  },

  // Whether a request for a file nobody keeps still reaches a server.
  async serverAnswers() {
    try {
      await fetch(`/not-kept-${Math.random()}`);
      return true;
    } catch {
      return false;
    }
  },
};
