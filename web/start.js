// Says so in plain words when the calculator cannot start: the page's script (brolvent.js) that
// never arrives or arrives as another kind of file, a browser without modules or WebAssembly, or
// one that cannot run the script it got. A classic script, run before the module (both are
// deferred, in order) and in browsers that run no module, so that it can tell. The words are the
// page's own (design/texts.h, in the alert's data-text); the splash stays above them.
(() => {
  const message = document.getElementById('loadError');
  const cannotStart = () => {
    if (!message.textContent) message.textContent = message.dataset.text;
  };
  const started = () => performance.getEntriesByName('brolvent-ready').length > 0;

  if (typeof WebAssembly !== 'object' || !('noModule' in HTMLScriptElement.prototype)) {
    cannotStart();
    return;
  }
  window.addEventListener(
    'error',
    event => {
      // The module's file: missing, or refused for its type (an error at its element, which does
      // not bubble); or its code, which this browser cannot run, before it started.
      const target = event.target;
      if (target instanceof HTMLScriptElement && target.type === 'module') cannotStart();
      else if (!started() && /\/brolvent\.js$/.test(event.filename || '')) cannotStart();
    },
    true,
  );
})();
