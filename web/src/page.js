// The page: every answer it shows is what hdstamp.wasm, the command-line
// program built for WASI, writes for what was typed.
import { ConsoleStdout, File, OpenFile, WASI } from '@bjorn3/browser_wasi_shim';
import { argumentCalls } from './wasi_args.mjs';

/* global HDSTAMP_VERSION */

const encoder = new TextEncoder();

// The program, gzipped, in base64 in a data block of the page's head (it
// compresses better there than inside the script). A stream made here, not
// a Blob's, which would go through the browser's blob store and back.
async function compileProgram() {
  const text = atob(document.getElementById('program').textContent);
  const zipped = new Uint8Array(text.length);
  for (let i = 0; i < text.length; ++i) zipped[i] = text.charCodeAt(i);
  const stream = new ReadableStream({
    start(controller) {
      controller.enqueue(zipped);
      controller.close();
    },
  }).pipeThrough(new DecompressionStream('gzip'));
  return WebAssembly.compile(await new Response(stream).arrayBuffer());
}

function joined(chunks) {
  const all = new Uint8Array(chunks.reduce((sum, c) => sum + c.length, 0));
  let at = 0;
  for (const c of chunks) {
    all.set(c, at);
    at += c.length;
  }
  return all;
}

// One run of the program, as `hdstamp ARGS... < input` runs in a terminal:
// its standard output, standard error and exit status. Arguments are
// strings, passed as their UTF-8 bytes, as a UTF-8 terminal passes them.
// A run is synchronous, a fresh instance of the compiled program each time,
// so that an answer is on the page in the same task as the keystroke.
function hdstamp(program, args, input = '') {
  const out = [];
  const err = [];
  const fds = [
    new OpenFile(new File(encoder.encode(input), { readonly: true })),
    new ConsoleStdout((bytes) => out.push(bytes.slice())),
    new ConsoleStdout((bytes) => err.push(bytes.slice())),
  ];
  const wasi = new WASI([], [], fds, { debug: false });
  let instance;
  const argv = ['hdstamp', ...args].map((a) => encoder.encode(a));
  const imports = {
    wasi_snapshot_preview1: {
      ...wasi.wasiImport,
      ...argumentCalls(argv, () => instance.exports.memory),
    },
  };
  instance = new WebAssembly.Instance(program, imports);
  const status = wasi.start(instance);
  const text = (chunks) => new TextDecoder().decode(joined(chunks));
  return { out: text(out), err: text(err), status };
}

// --list's exact date: [+-]YYYY-MM-DD, the year with at least 4 digits.
function parseIsoDate(text) {
  const m = /^([+-]?\d{4,})-(\d{2})-(\d{2})$/.exec(text);
  return m && { yearText: m[1], year: Number(m[1]), month: Number(m[2]), day: Number(m[3]) };
}

const months = ['January', 'February', 'March', 'April', 'May', 'June', 'July', 'August',
  'September', 'October', 'November', 'December'];
const weekdays = ['Sunday', 'Monday', 'Tuesday', 'Wednesday', 'Thursday', 'Friday', 'Saturday'];

// The browser's own proleptic Gregorian calendar, for the weekday and the
// month's layout; it reaches 273,790 years either side of 1970.
function utcDate(year, month, day) {
  const d = new Date(0);
  d.setUTCFullYear(year, month - 1, day);
  return Number.isNaN(d.getTime()) ? null : d;
}

const $ = (id) => document.getElementById(id);

function showMonth(date) {
  const first = utcDate(date.year, date.month, 1);
  const last = utcDate(date.year, date.month + 1, 0);
  const rows = $('month-days');
  rows.replaceChildren();
  if (!first || !last) {
    $('month').hidden = true;
    return;
  }
  $('month').hidden = false;
  $('month-name').textContent = `${months[date.month - 1]} ${date.yearText}`;
  let row = document.createElement('tr');
  for (let i = 0; i < first.getUTCDay(); ++i) row.append(document.createElement('td'));
  for (let day = 1; day <= last.getUTCDate(); ++day) {
    if (row.children.length === 7) {
      rows.append(row);
      row = document.createElement('tr');
    }
    const cell = document.createElement('td');
    cell.textContent = String(day);
    if (day === date.day) {
      cell.className = 'marked';
      cell.setAttribute('aria-current', 'date');
    }
    row.append(cell);
  }
  rows.append(row);
}

// The report's own date line, "The manufacture date of the drive is M/D/Y".
function reportDate(report) {
  const m = /The manufacture date of the drive is (\d+)\/(\d+)\/(-?\d+)/.exec(report);
  return m && { month: Number(m[1]), day: Number(m[2]), year: Number(m[3]), text: `${m[1]}/${m[2]}/${m[3]}` };
}

function showGlance(exact, report) {
  const date = parseIsoDate(exact);
  $('glance').hidden = date === null;
  if (!date) return;
  const d = utcDate(date.year, date.month, date.day);
  const day = `${date.day} ${months[date.month - 1]} ${date.yearText}`;
  $('exact').textContent = d ? `${weekdays[d.getUTCDay()]}, ${day}` : day;
  showMonth(date);
  const printed = reportDate(report);
  const differs = printed !== null &&
    (printed.year !== date.year || printed.month !== date.month || printed.day !== date.day);
  $('differs').hidden = !differs;
  $('differs').textContent = differs
    ? `The report below counts every fiscal year as 365 days and prints ${printed.text}.`
    : '';
}

// aria-busy says the answer is being made; a reader (or a test) that waits
// for it to clear sees the answer to what the box holds.
function busy(region, on) {
  $(region).setAttribute('aria-busy', on ? 'true' : 'false');
}

// The address follows the box once typing pauses: a link to the answer,
// without a history entry per keystroke (browsers throttle those calls).
let addressTimer = 0;
function followInAddress(typed) {
  clearTimeout(addressTimer);
  addressTimer = setTimeout(() => {
    const url = new URL(window.location.href);
    if (typed === '') url.searchParams.delete('code');
    else url.searchParams.set('code', typed);
    if (url.href !== window.location.href) window.history.replaceState(null, '', url);
  }, 150);
}

function run(program, args, input) {
  try {
    return hdstamp(program, args, input);
  } catch (e) {
    // The program trapped: say so, rather than leave the last answer up.
    return { out: '', err: `hdstamp stopped: ${e.message}\n`, status: -1 };
  }
}

function decode(program, typed) {
  busy('answer', true);
  if (typed === '') {
    $('empty').hidden = false;
    $('glance').hidden = true;
    $('refusal').hidden = true;
    $('report-box').hidden = true;
  } else {
    const report = run(program, [typed]);
    $('empty').hidden = true;
    // Quoted as a shell would need it, so the line can be copied.
    $('report-argument').textContent = `'${typed.replaceAll("'", "'\\''")}'`;
    $('report').textContent = report.out;
    $('report-box').hidden = report.out === '';
    $('refusal').textContent = report.err;
    $('refusal').hidden = report.err === '';
    const listed = report.status === 0 ? run(program, ['--list'], `${typed}\n`) : null;
    const line = listed && listed.status === 0 ? listed.out.replace(/\n$/, '') : '';
    showGlance(line.slice(line.lastIndexOf('\t') + 1), report.out);
  }
  busy('answer', false);
  followInAddress(typed);
}

function decodeList(program, text) {
  busy('list-answer', true);
  const listed = text === '' ? { out: '', err: '' } : run(program, ['--list'], text);
  const rows = $('list-rows');
  rows.replaceChildren();
  for (const line of listed.out.split('\n').filter((l) => l !== '')) {
    const tab = line.lastIndexOf('\t');
    const row = document.createElement('tr');
    for (const cellText of [line.slice(0, tab), line.slice(tab + 1)]) {
      const cell = document.createElement('td');
      cell.textContent = cellText;
      row.append(cell);
    }
    rows.append(row);
  }
  $('list-table').hidden = rows.children.length === 0;
  const refusals = $('list-refusals');
  refusals.replaceChildren(...listed.err.split('\n').filter((l) => l !== '').map((l) => {
    const item = document.createElement('li');
    item.textContent = l;
    return item;
  }));
  refusals.hidden = refusals.children.length === 0;
  busy('list-answer', false);
}

// Compiling starts as the page's head is read; the answers wait for its body.
const compiling = compileProgram();

// Said in the page, for the reader and for a test that waits for it: a
// page that cannot start must not look like one that is still starting.
function cannotStart(error) {
  const said = $('failed');
  said.textContent = `hdstamp could not start: ${error?.message ?? error}`;
  said.hidden = false;
  $('starting').hidden = true;
  document.documentElement.dataset.failed = said.textContent;
}

async function main() {
  if (document.readyState === 'loading') {
    await new Promise((ready) => document.addEventListener('DOMContentLoaded', ready, { once: true }));
  }
  let program;
  try {
    program = await compiling;
    // Instantiated once here, so that a program that cannot be linked says
    // so now rather than at the first code.
    const trial = hdstamp(program, ['--version']);
    if (trial.status !== 0) throw new Error(trial.err.trim() || `--version gave status ${trial.status}`);
  } catch (e) {
    cannotStart(e);
    return;
  }
  $('starting').hidden = true;
  // The month's head, Su to Sa as in the report, each with its full name.
  $('weekdays').replaceChildren(...weekdays.map((name) => {
    const cell = document.createElement('th');
    cell.scope = 'col';
    cell.abbr = name;
    cell.textContent = name.slice(0, 2);
    return cell;
  }));
  const box = $('code');
  const list = $('list');
  box.addEventListener('input', () => decode(program, box.value));
  list.addEventListener('input', () => decodeList(program, list.value));
  const linked = new URL(window.location.href).searchParams.get('code');
  if (linked !== null) box.value = linked;
  decode(program, box.value);
  decodeList(program, list.value);
  document.documentElement.dataset.ready = HDSTAMP_VERSION;
}

main();
