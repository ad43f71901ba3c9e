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

// One run of the program: its standard output and standard error as bytes
// (outBytes, errBytes) and its exit status. Arguments are strings, passed
// as their UTF-8 bytes, as a UTF-8 terminal passes them; input is a string
// (sent as UTF-8) or bytes. Where given: file, a file the program may
// open by its name, { name, bytes }, in the folder "/" that relative names
// are taken from; onRead(bytes read so far), which follows its reading;
// onChunk(bytes), which takes its standard output 256 KiB of whole lines
// at a time as it comes (outBytes is then what came after the last).
// A run is synchronous, a fresh instance of the compiled program each time.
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
  const imports = {
    wasi_snapshot_preview1: { ...host, ...argumentCalls(argv, memory), ...streamCalls(fds, host, memory) },
  };
  instance = new WebAssembly.Instance(program, imports);
  const status = wasi.start(instance);
  return { outBytes: out.bytes(), errBytes: err.bytes(), status };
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
