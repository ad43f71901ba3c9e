// Runs of hdstamp.wasm, the command-line program built for WASI, as
// `hdstamp ARGS... < input` runs in a shell: on the page for a code, in
// its worker for a list (list_worker.mjs).
import { WASI } from '@bjorn3/browser_wasi_shim';
import { argumentCalls } from './wasi_args.mjs';
import { fileCalls } from './wasi_file.mjs';
import { Input, Output, streamCalls } from './wasi_streams.mjs';

export const encoder = new TextEncoder();
const decoder = new TextDecoder();
export const textOf = (bytes) => decoder.decode(bytes);

// A compiled program's instance, kept from one run to the next: a key runs
// the program twice, and a new instance for each run was about half of the
// page's own share of a key (bench/web.sh prints it). A run leaves nothing of
// itself behind once the memory the instance began with is put back, and the
// program's only global, its stack pointer, which a run stopped midway leaves
// lowered (web/test/program.test.mjs checks that the program holds no other
// state). Its imports call those of the run under way; an import that the
// first run's calls lack is left out, so that the program fails to link as a
// new instance would. Where the program does not export its stack pointer,
// and for a run inside a run, a run has an instance of its own; a run that
// grew the memory leaves the next one a new instance.
const kept = new WeakMap();

function keptInstance(program, calls) {
  if (!kept.has(program)) {
    const held = { calls: null, pristine: true };
    const imports = {};
    for (const { module, name } of WebAssembly.Module.imports(program)) {
      if (!(module in calls)) continue;
      imports[module] ??= {};
      if (typeof calls[module][name] === 'function') imports[module][name] = (...args) => held.calls[module][name](...args);
    }
    held.instance = new WebAssembly.Instance(program, imports);
    const { memory, __stack_pointer: stackPointer } = held.instance.exports;
    try {
      held.stackTop = stackPointer.value;
      stackPointer.value = held.stackTop; // throws where it is not mutable
      held.image = new Uint8Array(memory.buffer).slice();
      kept.set(program, held);
    } catch {
      kept.set(program, null);
    }
  }
  const held = kept.get(program);
  if (held === null || held.calls !== null) return null;
  if (!held.pristine) {
    new Uint8Array(held.instance.exports.memory.buffer).set(held.image);
    held.instance.exports.__stack_pointer.value = held.stackTop;
  }
  held.pristine = false;
  held.calls = calls;
  return held;
}

// The instance for a run with these calls, and what frees it once the run
// is over: the kept one, free for the next run, or forgotten where this
// run grew its memory; or a new one.
function instanceFor(program, calls) {
  const held = keptInstance(program, calls);
  if (held === null) return { instance: new WebAssembly.Instance(program, calls), done() {} };
  return {
    instance: held.instance,
    done() {
      held.calls = null;
      if (held.instance.exports.memory.buffer.byteLength !== held.image.length) kept.delete(program);
    },
  };
}

// One run of the program: its standard output and standard error as bytes
// (outBytes, errBytes) and its exit status. Arguments are strings, passed
// as their UTF-8 bytes, as a UTF-8 terminal passes them; input is a string
// (sent as UTF-8) or bytes. Where given: file, a file the program may
// open by its name, { name, bytes }, in the folder "/" that relative names
// are taken from; onRead(bytes read so far), which follows its reading;
// onChunk(bytes), which takes its standard output 256 KiB of whole lines
// at a time as it comes (outBytes is then what came after the last).
// A run is synchronous.
function hdstamp(program, args, input = '', { file = null, onRead = () => {}, onChunk = null } = {}) {
  const bytes = typeof input === 'string' ? encoder.encode(input) : input;
  const out = new Output(onChunk);
  const err = new Output();
  const fds = [new Input(bytes, onRead), out, err];
  const wasi = new WASI([], [], fds, { debug: false });
  let instance;
  const memory = () => instance.exports.memory;
  const host = {
    ...wasi.wasiImport,
    ...(file && fileCalls(file.name, () => new Input(file.bytes, onRead), fds, wasi.wasiImport, memory)),
  };
  const argv = ['hdstamp', ...args].map((a) => encoder.encode(a));
  const calls = {
    wasi_snapshot_preview1: { ...host, ...argumentCalls(argv, memory), ...streamCalls(fds, host, memory) },
  };
  const use = instanceFor(program, calls);
  ({ instance } = use);
  try {
    return { status: wasi.start(instance), outBytes: out.bytes(), errBytes: err.bytes() };
  } finally {
    use.done();
  }
}

// The same, where a trap of the program is said as its standard error.
export function run(program, args, input, how) {
  try {
    return hdstamp(program, args, input, how);
  } catch (e) {
    return { outBytes: new Uint8Array(0), errBytes: encoder.encode(`hdstamp stopped: ${e.message}\n`), status: -1 };
  }
}

// The same with its output as text too: for a code typed.
export function runText(program, args, input) {
  const result = run(program, args, input);
  return { ...result, out: textOf(result.outBytes), err: textOf(result.errBytes) };
}

// The program's run over a list: its bytes as standard input, or an opened
// file read under its own name, as `hdstamp OPTION... -- NAME` reads it.
// list: { name, file, bytes }; how: { onRead, onChunk }, as for run.
export function runOver(program, options, list, how = {}) {
  if (list.file) {
    // "-" would be standard input; "./-" is the file.
    const name = list.name === '-' ? './-' : list.name;
    return run(program, [...options, '--', name], '', { ...how, file: { name: list.name, bytes: list.bytes } });
  }
  return run(program, options, list.bytes, how);
}
