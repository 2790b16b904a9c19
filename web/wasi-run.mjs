// Runs a WASI command module under Node.js: `node wasi-run.mjs <module.wasm> [arguments...]`.
// Standard input, output and error are the process's own; the working folder is
// open to the module as ".", so it can read the files its arguments name.
import { openSync } from 'node:fs';
import { readFile } from 'node:fs/promises';
import process from 'node:process';
import { WASI } from 'node:wasi';

const [modulePath, ...args] = process.argv.slice(2);
if (!modulePath) {
  process.stderr.write('usage: wasi-run.mjs <module.wasm> [arguments...]\n');
  process.exit(2);
}

const wasi = new WASI({
  version: 'preview1',
  args: [modulePath, ...args],
  env: {},
  preopens: { '.': process.cwd() },
  // Node leaves a piped standard output non-blocking, and WASI writes that meet a
  // full pipe would be dropped; a descriptor of its own blocks instead. Opened to
  // append, so that standard output redirected to a file is never truncated.
  stdout: openSync('/dev/stdout', 'a'),
  returnOnExit: true,
});
const module = await WebAssembly.compile(await readFile(modulePath));
const instance = await WebAssembly.instantiate(module, wasi.getImportObject());
process.exitCode = wasi.start(instance);
