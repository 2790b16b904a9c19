// Says so in plain words when the calculator cannot start: the page's script that never arrives
// (a page of a build whose files are not all there yet) or arrives as another kind of file, a
// browser without modules or WebAssembly, or one that cannot run the script it got. Written into
// the page itself (web/inline-style.py), ahead of the module, so that it is there whenever the page is,
// and runs in browsers that run no module. The words are the page's own (design/texts.h, in the
// alert's data-text); the splash stays above them. It runs in the page's <head>: the elements are
// looked up when needed.
(() => {
  const cannotStart = () => {
    const message = document.getElementById('loadError');
    if (!message.textContent) message.textContent = message.dataset.text;
  };
  const started = () => performance.getEntriesByName('brolvent-ready').length > 0;

  if (typeof WebAssembly !== 'object' || !('noModule' in HTMLScriptElement.prototype)) {
    document.addEventListener('DOMContentLoaded', cannotStart);
    return;
  }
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
