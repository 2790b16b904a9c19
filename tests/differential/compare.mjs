// Runs the native calculator_driver and its WebAssembly build (under Node's WASI) on
// the same action streams and requires byte-identical output:
//   node compare.mjs --native <driver> --wasm <driver.wasm> --runner <wasi-run.mjs>
//     --cases <folder of *.actions> --corpus <fuzz corpus folder>
//     --random <seed,seed,...>:<count> --work <folder for the outputs>
// Prints each stream's action count; on a mismatch, the first differing action of
// each side, and keeps both outputs in the work folder.
import { spawnSync } from 'node:child_process';
import {
  accessSync, closeSync, constants, mkdirSync, openSync, readFileSync, readdirSync, rmSync, statSync,
} from 'node:fs';
import path from 'node:path';
import process from 'node:process';

function fail(message) {
  process.stderr.write(`compare.mjs: ${message}\n`);
  process.exit(1);
}

const options = {};
const argv = process.argv.slice(2);
for (let i = 0; i < argv.length; i += 2) {
  if (!argv[i].startsWith('--') || i + 1 >= argv.length) fail(`expected --name value pairs, got "${argv[i]}"`);
  options[argv[i].slice(2)] = argv[i + 1];
}
for (const name of ['native', 'wasm', 'runner', 'cases', 'corpus', 'random', 'work']) {
  if (!options[name]) fail(`missing --${name}`);
}

// Inputs first, each with what to do about it.
try {
  accessSync(options.native, constants.X_OK);
} catch {
  fail(`no native driver at ${options.native}: build the default preset first ` +
    '(cmake --workflow --preset default), or point BROLVENT_NATIVE_DRIVER at one');
}
for (const name of ['wasm', 'runner']) {
  try {
    statSync(options[name]);
  } catch {
    fail(`no file at ${options[name]} (--${name})`);
  }
}
const filesIn = (folder, keep) => {
  let names;
  try {
    names = readdirSync(folder).filter(keep).sort();
  } catch {
    fail(`cannot read the folder ${folder}`);
  }
  if (names.length === 0) fail(`no inputs in ${folder}`);
  return names;
};
const caseFiles = filesIn(options.cases, (name) => name.endsWith('.actions'));
const corpusFiles = filesIn(options.corpus, (name) => statSync(path.join(options.corpus, name)).isFile());
const randomMatch = /^(\d+(?:,\d+)*):(\d+)$/.exec(options.random);
if (!randomMatch) fail(`--random takes seeds and a count as 1,2,3:30000, not "${options.random}"`);

// Each stream: a name, the driver's arguments and the folder it runs in (WASI sees
// only its working folder, so files are named relative to it).
const streams = [
  ...caseFiles.map((name) => ({ name, args: ['actions', name], cwd: options.cases })),
  { name: 'fuzz corpus', args: ['corpus', ...corpusFiles], cwd: options.corpus },
  ...randomMatch[1].split(',').map((seed) => ({
    name: `random seed ${seed}`, args: ['random', seed, randomMatch[2]], cwd: options.cases,
  })),
];

// Output goes to a file, not a pipe: the WASI module writes its standard output
// straight to the descriptor, and a full non-blocking pipe would lose a buffer of it.
function run(label, command, args, cwd, outputPath) {
  const output = openSync(outputPath, 'w');
  const result = spawnSync(command, args, { cwd, stdio: ['ignore', output, 'pipe'], maxBuffer: 1 << 24 });
  closeSync(output);
  if (result.error) fail(`${label} did not start: ${result.error.message}`);
  if (result.status !== 0) {
    fail(`${label} ended with ${result.status ?? result.signal}: ${result.stderr.toString().trim()}`);
  }
  const count = /calculator_driver: (\d+) actions/.exec(result.stderr.toString());
  return { output: readFileSync(outputPath), actions: count ? Number(count[1]) : 0 };
}

// The action line and the state lines around the first difference.
function around(output, offset) {
  const text = output.toString('latin1');
  const action = text.lastIndexOf('\n> ', offset);
  const start = action < 0 ? 0 : action + 1;
  let end = start;
  for (let lines = 0; lines < 8 && end >= 0 && end < text.length; ++lines) end = text.indexOf('\n', end + 1);
  return text.slice(start, end < 0 ? text.length : end);
}

const started = process.hrtime.bigint();
mkdirSync(options.work, { recursive: true });
let total = 0;
// States that show an order, whose text, table and slip are compared with the rest: a run
// where no stream reaches one compares no order at all, and fails.
let withOrder = 0;
const orderMark = Buffer.from('"order":{"text":');
const countOrders = (output) => {
  let count = 0;
  for (let at = output.indexOf(orderMark); at >= 0; at = output.indexOf(orderMark, at + 1)) ++count;
  return count;
};
for (const stream of streams) {
  const file = path.join(options.work, stream.name.replace(/[^A-Za-z0-9.-]+/g, '-'));
  const native = run(`native driver (${stream.name})`, options.native, stream.args, stream.cwd, `${file}.native.txt`);
  const wasm = run(`WebAssembly driver (${stream.name})`, process.execPath,
    ['--no-warnings', options.runner, options.wasm, ...stream.args], stream.cwd, `${file}.wasm.txt`);
  if (!native.output.equals(wasm.output)) {
    let offset = 0;
    while (offset < native.output.length && native.output[offset] === wasm.output[offset]) ++offset;
    const line = native.output.subarray(0, offset).toString('latin1').split('\n').length;
    fail(`${stream.name}: native and WebAssembly differ at line ${line}\n` +
      `--- native:\n${around(native.output, offset)}\n--- WebAssembly:\n${around(wasm.output, offset)}\n` +
      `both outputs: ${file}.native.txt and .wasm.txt`);
  }
  rmSync(`${file}.native.txt`);
  rmSync(`${file}.wasm.txt`);
  if (native.actions === 0 || native.actions !== wasm.actions) {
    fail(`${stream.name}: ${native.actions} native actions against ${wasm.actions} WebAssembly ones`);
  }
  total += native.actions;
  const orders = countOrders(native.output);
  withOrder += orders;
  process.stdout.write(
    `${stream.name}: ${native.actions} actions (${orders} showing an order), ${native.output.length} bytes, identical\n`);
}
if (withOrder === 0) fail('no action left an order on show: the orders were never compared');
const seconds = Number(process.hrtime.bigint() - started) / 1e9;
process.stdout.write(`differential: ${total} actions compared, native and WebAssembly identical (${seconds.toFixed(1)} s)\n`);
