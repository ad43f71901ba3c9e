// Runs a WASI program under node as if it were a native one: its standard
// streams are node's own descriptors 0 to 2, its exit status is node's, and
// its arguments are the exact bytes this process was given.
//   node --no-warnings wasi.mjs PROGRAM.wasm [ARGUMENT...]
// --no-warnings keeps node's ExperimentalWarning for WASI off standard
// error, which belongs to the program.
//
// The program sees the machine's root as its own, so that a full file name
// means what it means here. A relative one is taken from "/": wasi-libc
// has a working folder of its own, and a preopened "." beside "/" would
// make node resolve full names against it instead.
import { readFileSync } from 'node:fs';
import { WASI } from 'node:wasi';
import { argumentCalls } from '../../web/src/wasi_args.mjs';

// process.argv holds node's decoding of the arguments; /proc/self/cmdline
// holds the bytes. Ours are its last entries: PROGRAM and its arguments.
function rawArguments() {
  const wanted = process.argv.length - 2;
  const cmdline = readFileSync('/proc/self/cmdline');
  const entries = [];
  let start = 0;
  for (let i = 0; i < cmdline.length; ++i) {
    if (cmdline[i] === 0) {
      entries.push(new Uint8Array(cmdline.subarray(start, i)));
      start = i + 1;
    }
  }
  if (entries.length < wanted + 2) {
    throw new Error('/proc/self/cmdline does not hold this process\'s arguments');
  }
  return entries.slice(entries.length - wanted);
}

if (process.argv.length < 3) {
  process.stderr.write('usage: node --no-warnings wasi.mjs PROGRAM.wasm [ARGUMENT...]\n');
  process.exit(2);
}
const args = rawArguments();
const wasi = new WASI({
  version: 'preview1',
  args: [],
  env: {},
  preopens: { '/': '/' },
  returnOnExit: true,
});
let instance;
const calls = argumentCalls(args, () => instance.exports.memory);
const module = await WebAssembly.compile(readFileSync(process.argv[2]));
instance = await WebAssembly.instantiate(module, {
  wasi_snapshot_preview1: { ...wasi.wasiImport, ...calls },
});
process.exitCode = wasi.start(instance);
