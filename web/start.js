// Says so in plain words when the calculator cannot start: the page's script that never arrives
// (a page of a build whose files are not all there yet) or arrives as another kind of file, a
// browser without modules or WebAssembly, or one that cannot run the script it got. Written into
// the page itself (web/inline-style.py), ahead of the module, so that it is there whenever the page is,
// and runs in browsers that run no module. The words are the page's own (design/texts.h, in the
// alert's data-text); the splash stays above them. It runs in the page's <head>: the elements are
// looked up when needed.
//
// It also picks the language the page shows, before the first paint, by the rule of design/language.h
// over the languages the page offers (<html data-languages>): the address's ?lang= first, then the
// one chosen on this device before (the page's own storage, a code it offers or nothing), then the
// browser's languages, else the page's own, English. page.js reads it from <html data-language> and
// shows its texts; until then the page is not shown (data-translating, page.css), so that the
// splash does not flash up in English. A ?lang= the page does not offer is taken out of the address.
(() => {
  const root = document.documentElement;
  const cannotStart = () => {
    const message = document.getElementById('loadError');
    if (!message.textContent) message.textContent = message.dataset.text;
    // Whatever the language, the words are shown.
    delete root.dataset.translating;
  };
  const started = () => performance.getEntriesByName('brolvent-ready').length > 0;

  if (typeof WebAssembly !== 'object' || !('noModule' in HTMLScriptElement.prototype)) {
    document.addEventListener('DOMContentLoaded', cannotStart);
    return;
  }
  const offered = root.dataset.languages.split(' ');
  // "de", "de-AT", "DE" and "de_AT.UTF-8" are German; anything else offered by none.
  const offeredAs = tag => {
    const primary = String(tag)
      .split(/[-_.@]/)[0]
      .toLowerCase();
    return offered.includes(primary) ? primary : null;
  };
  const address = new URL(window.location.href);
  const asked = address.searchParams.get('lang');
  if (asked !== null && offeredAs(asked) === null) {
    address.searchParams.delete('lang');
    window.history.replaceState(window.history.state, '', address);
  }
  let stored = null;
  try {
    stored = window.localStorage.getItem('brolvent-language');
  } catch {
    // Storage refused (a private window's settings): as if nothing was chosen.
  }
  const language =
    (asked !== null && offeredAs(asked)) ||
    (offered.includes(stored) ? stored : null) ||
    (navigator.languages || [navigator.language]).map(offeredAs).find(Boolean) ||
    root.lang;
  root.dataset.language = language;
  if (language !== root.lang) root.dataset.translating = '';
  window.addEventListener(
    'error',
    event => {
      // The module's file: missing, or refused for its type (an error at its element, which does
      // not bubble); or its code, which this browser cannot run, before it started.
      const target = event.target;
      const module = document.querySelector('script[type=module]');
      if (target instanceof HTMLScriptElement && target.type === 'module') cannotStart();
      else if (!started() && module !== null && event.filename === module.src) cannotStart();
    },
    true,
  );
})();
