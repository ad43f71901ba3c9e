// The page's runs of the program (web/src/program.mjs), in node: one run
// after another in one process, in either order, after runs their host
// stopped midway, and inside another run, each prints what the native
// program of this build prints for the same arguments and input, byte for
// byte, with its status. The program is the page's own, taken from the
// page, whose binary is read for any state a run could leave behind. Small
// modules of the test's own make what the program never does: grow its
// memory, need an import the page does not offer.
//   HDSTAMP_PAGE          the page
//   HDSTAMP_NATIVE        the native program
//   HDSTAMP_NODE_MODULES  the folder holding node_modules (esbuild)
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import {
  mkdtempSync, readFileSync, rmSync, writeFileSync,
} from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { gunzipSync } from 'node:zlib';

function need(name) {
  const value = process.env[name];
  if (!value) throw new Error(`${name} is not set`);
  return value;
}
const page = readFileSync(need('HDSTAMP_PAGE'), 'utf8');
const inPage = /<script type="application\/octet-stream" id="program">([^<]*)<\/script>/.exec(page);
if (!inPage) throw new Error('the page holds no program');
const wasm = gunzipSync(Buffer.from(inPage[1], 'base64'));
const native = need('HDSTAMP_NATIVE');
const modules = need('HDSTAMP_NODE_MODULES');
const here = dirname(fileURLToPath(import.meta.url));

const work = mkdtempSync(join(tmpdir(), 'hdstamp-program-'));
after(() => rmSync(work, { recursive: true, force: true }));

let run;
let runOver;
let program;
before(async () => {
  // program.mjs reaches its WASI shim through the npm packages in the
  // build tree, as the page's build bundles it.
  const esbuild = createRequire(join(modules, 'package.json'))('esbuild');
  const bundle = join(work, 'program.bundle.mjs');
  await esbuild.build({
    entryPoints: [join(here, '..', 'src', 'program.mjs')],
    bundle: true,
    format: 'esm',
    platform: 'node',
    outfile: bundle,
    nodePaths: [join(modules, 'node_modules')],
    logLevel: 'warning',
  });
  ({ run, runOver } = await import(pathToFileURL(bundle).href));
  program = await WebAssembly.compile(wasm);
});

const decoder = new TextDecoder();

// What of a WebAssembly module's state a run may change, beside its
// memory: its globals (mutable or not, exported as what), its memory's
// origin, whether it has a start function, and how its data segments are
// laid down (active at instantiation, or passive, by code that may drop
// them). A minimal reader of the binary format's sections.
function stateOf(bytes) {
  let at = 8; // magic and version
  const u = () => {
    let value = 0;
    for (let shift = 0; ; shift += 7) {
      const byte = bytes[at++];
      value += (byte & 0x7f) * 2 ** shift;
      if (byte < 0x80) return value;
    }
  };
  const name = () => {
    const length = u();
    at += length;
    return decoder.decode(bytes.subarray(at - length, at));
  };
  const limits = () => {
    const flags = u();
    u();
    if (flags & 1) u();
  };
  const constant = () => {
    for (let op = bytes[at++]; op !== 0x0b; op = bytes[at++]) u(); // i32.const, global.get: one immediate
  };
  const state = {
    globals: [], memoryImported: false, start: false, dataSegments: [], exports: [],
  };
  while (at < bytes.length) {
    const id = bytes[at++];
    const size = u();
    const end = at + size;
    if (id === 2) {
      for (let n = u(); n > 0; --n) {
        name();
        name();
        const kind = bytes[at++];
        if (kind === 0) u();
        else if (kind === 1) { at += 1; limits(); } else if (kind === 2) { state.memoryImported = true; limits(); } else {
          state.globals.push({ imported: true, mutable: bytes[at + 1] === 1 });
          at += 2;
        }
      }
    } else if (id === 6) {
      for (let n = u(); n > 0; --n) {
        state.globals.push({ imported: false, mutable: bytes[at + 1] === 1 });
        at += 2;
        constant();
      }
    } else if (id === 7) {
      for (let n = u(); n > 0; --n) state.exports.push({ name: name(), kind: bytes[at++], index: u() });
    } else if (id === 8) {
      state.start = true;
    } else if (id === 11) {
      for (let n = u(); n > 0; --n) {
        const flags = u();
        if (flags === 2) u();
        if (flags !== 1) constant();
        state.dataSegments.push(flags === 1 ? 'passive' : 'active');
        at += u();
      }
    }
    at = end;
  }
  return state;
}

test('the program holds no state but its memory and its stack pointer, which it exports', () => {
  const state = stateOf(wasm);
  assert.deepEqual(state.globals, [{ imported: false, mutable: true }]);
  assert.deepEqual(state.exports.filter((e) => e.kind === 3), [{ name: '__stack_pointer', kind: 3, index: 0 }]);
  assert.equal(state.memoryImported, false);
  assert.equal(state.start, false);
  assert.ok(state.dataSegments.length > 0 && state.dataSegments.every((kind) => kind === 'active'), state.dataSegments.join(', '));
});
const sheet = 'Serial,Model,Date Code,Note\r\n"5QM1","ST3500418AS",05062,"ok, tested"\r\n'
  + '"5QM2","ST3500418AS",n/a,"a note\non two lines"\r\n"5QM3","ST3500418AS",9853,\r\n';
// Arguments, and standard input or a file opened by its name.
const cases = [
  { args: ['05062'] },
  { args: ['9853'] },
  { args: [''] },
  { args: ['é 05 062'] },
  { args: ['--help'] },
  { args: ['--bogus'] },
  { args: ['--table'], input: '05062\r\n9853\nn/a\n\n6111\n' },
  { args: ['--table', '--lost-zeros'], input: '5062\n853\n' },
  { args: ['--list'], input: '05062\nnot a code\n' },
  { args: ['--table', '--column', 'Date Code'], file: { name: 'sheet.csv', text: sheet } },
  { args: ['--table', '--column', 'No Such'], file: { name: 'sheet.csv', text: sheet } },
];

function nativeRun({ args, input = '', file }) {
  const argv = file ? [...args, '--', file.name] : args;
  if (file) writeFileSync(join(work, file.name), file.text);
  const answer = spawnSync(native, argv, { input, cwd: work });
  return { out: answer.stdout.toString(), err: answer.stderr.toString(), status: answer.status };
}

function pageRun({ args, input = '', file }) {
  const answer = file
    ? runOver(program, args, { file: true, name: file.name, bytes: new TextEncoder().encode(file.text) })
    : run(program, args, input);
  return { out: decoder.decode(answer.outBytes), err: decoder.decode(answer.errBytes), status: answer.status };
}

const named = (c) => `hdstamp ${c.args.map((a) => `'${a}'`).join(' ')}${c.file ? ` -- ${c.file.name}` : ''}`;

test('runs one after another print what the native program prints', () => {
  for (const c of [...cases, ...[...cases].reverse(), ...cases]) {
    assert.deepEqual(pageRun(c), nativeRun(c), named(c));
  }
});

test('runs stopped by their host midway leave the next runs as they would be', () => {
  // A table of more than one chunk: the host throws at its first, deep in
  // the program's stack, again and again: a stack pointer left lowered
  // each time would run into the program's data.
  const long = '05062\n'.repeat(40000);
  for (let i = 0; i < 50; ++i) {
    const stopped = run(program, ['--table'], long, {
      onChunk() { throw new Error('the host stops here'); },
    });
    assert.equal(stopped.status, -1);
    assert.match(decoder.decode(stopped.errBytes), /the host stops here/);
  }
  for (const c of cases) assert.deepEqual(pageRun(c), nativeRun(c), named(c));
  const whole = run(program, ['--table'], long);
  assert.equal(decoder.decode(whole.outBytes), nativeRun({ args: ['--table'], input: long }).out);
});

test('a run inside a run has an instance of its own', () => {
  const long = '05062\n'.repeat(40000);
  let inner = null;
  const chunks = [];
  const outer = run(program, ['--table'], long, {
    onChunk(chunk) {
      chunks.push(decoder.decode(chunk));
      inner ??= pageRun(cases[0]);
    },
  });
  assert.equal(chunks.join('') + decoder.decode(outer.outBytes), nativeRun({ args: ['--table'], input: long }).out);
  assert.deepEqual(inner, nativeRun(cases[0]));
  assert.deepEqual(pageRun(cases[1]), nativeRun(cases[1]));
});

// Small modules that export a memory of one page and a mutable stack
// pointer as the program does, with the sections given between.
const text = (t) => [t.length, ...new TextEncoder().encode(t)];
function moduleOf(importsSection, functions = [], code = [], exported = []) {
  const exports = [2 + exported.length / 2, ...text('memory'), 2, 0, ...text('__stack_pointer'), 3, 0];
  for (let i = 0; i < exported.length; i += 2) exports.push(...text(exported[i]), 0, exported[i + 1]);
  return new WebAssembly.Module(new Uint8Array([
    0, 0x61, 0x73, 0x6d, 1, 0, 0, 0,
    1, 4, 1, 0x60, 0, 0, // a type: () -> ()
    ...importsSection, ...functions,
    5, 3, 1, 0, 1, // a memory of one page
    6, 6, 1, 0x7f, 1, 0x41, 0, 0x0b, // a mutable i32, 0
    7, exports.length, ...exports,
    ...code,
  ]));
}
// One that imports a function.
function importing(module, name) {
  const entry = [1, ...text(module), ...text(name), 0, 0];
  return moduleOf([2, entry.length, ...entry]);
}
// One whose start traps where its memory is not of one page, then grows
// it by a page.
function growing() {
  const body = [0x00, // no locals
    0x3f, 0x00, 0x41, 0x01, 0x47, 0x04, 0x40, 0x00, 0x0b, // memory.size != 1: unreachable
    0x41, 0x01, 0x40, 0x00, 0x1a, 0x0b]; // memory.grow 1, dropped; end
  return moduleOf([], [3, 2, 1, 0], [10, body.length + 2, 1, body.length, ...body], ['_start', 0]);
}

test('a run that grew the memory leaves the next one a memory as it began', () => {
  const grows = growing();
  for (let i = 0; i < 3; ++i) {
    const answer = run(grows, [], '');
    assert.equal(decoder.decode(answer.errBytes), '');
    assert.equal(answer.status, 0);
  }
});

test('a program that needs what the page does not offer fails to link, as in a new instance', () => {
  for (const [module, name] of [['env', 'foo'], ['wasi_snapshot_preview1', 'no_such_call']]) {
    const needy = importing(module, name);
    let linked;
    try {
      new WebAssembly.Instance(needy, { wasi_snapshot_preview1: {} });
      linked = 'linked';
    } catch (e) {
      linked = `hdstamp stopped: ${e.message}\n`;
    }
    for (let i = 0; i < 2; ++i) {
      const answer = run(needy, ['05062'], '');
      assert.equal(answer.status, -1);
      assert.equal(decoder.decode(answer.errBytes), linked);
    }
  }
});
