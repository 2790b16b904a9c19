// The page's errors, gathered for a browser whose WebDriver gives a test no console log
// (WebKit's): put ahead of the page's scripts by browser.py's SiteServer, never shipped.
// It keeps what the browser would log as an error: an uncaught error or rejection, a file
// that failed to load, a Content-Security-Policy refusal, and console.error itself.
(() => {
  const errors = [];
  const note = text => errors.push(String(text));
  window.addEventListener(
    'error',
    event => {
      const element = event.target;
      if (element && element !== window && element.tagName) {
        note(`${element.tagName.toLowerCase()} failed to load: ${element.src || element.href || ''}`);
      } else {
        note(`uncaught: ${event.message} (${event.filename}:${event.lineno})`);
      }
    },
    true,
  );
  window.addEventListener('unhandledrejection', event => note(`unhandled rejection: ${event.reason}`));
  document.addEventListener('securitypolicyviolation', event =>
    note(`refused by the Content-Security-Policy (${event.violatedDirective}): ${event.blockedURI}`),
  );
  const consoleError = console.error.bind(console);
  console.error = (...args) => {
    note(args.join(' '));
    consoleError(...args);
  };
  Object.defineProperty(window, 'brolventTestErrors', { value: () => errors.slice() });
})();
