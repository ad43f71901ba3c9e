// The page: every answer it shows is what hdstamp.wasm, the command-line
// program built for WASI, writes for what was typed or opened.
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

// Standard output and error as the program sees a pipe. The shim's console
// is a terminal to it, so it wrote a line at a time, a call into the page
// for each: a million lines took seconds. To a pipe it writes whole
// buffers, as it does in a shell.
class Pipe extends ConsoleStdout {
  fd_fdstat_get() {
    const stat = super.fd_fdstat_get();
    stat.fdstat.fs_filetype = 0; // WASI's "unknown": no character device
    return stat;
  }
}

function joined(chunks) {
  if (chunks.length === 1) return chunks[0];
  const all = new Uint8Array(chunks.reduce((sum, c) => sum + c.length, 0));
  let at = 0;
  for (const c of chunks) {
    all.set(c, at);
    at += c.length;
  }
  return all;
}

// One run of the program, as `hdstamp ARGS... < input` runs in a terminal:
// its standard output and standard error, as bytes and as text, and its
// exit status. Arguments are strings, passed as their UTF-8 bytes, as a
// UTF-8 terminal passes them; input is a string (sent as UTF-8) or bytes.
// A run is synchronous, a fresh instance of the compiled program each time,
// so that an answer is on the page in the same task as the keystroke.
function hdstamp(program, args, input = '') {
  const out = [];
  const err = [];
  const bytes = typeof input === 'string' ? encoder.encode(input) : input;
  const fds = [
    new OpenFile(new File(bytes, { readonly: true })),
    new Pipe((chunk) => out.push(chunk.slice())),
    new Pipe((chunk) => err.push(chunk.slice())),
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
  const outBytes = joined(out);
  const errBytes = joined(err);
  const decoder = new TextDecoder();
  return {
    outBytes, errBytes, status, out: decoder.decode(outBytes), err: decoder.decode(errBytes),
  };
}

function run(program, args, input) {
  try {
    return hdstamp(program, args, input);
  } catch (e) {
    // The program trapped: say so, rather than leave the last answer up.
    const err = `hdstamp stopped: ${e.message}\n`;
    return { outBytes: new Uint8Array(0), errBytes: encoder.encode(err), out: '', err, status: -1 };
  }
}

// --list's exact date: [+-]YYYY-MM-DD, the year with at least 4 digits.
function parseIsoDate(text) {
  const m = /^([+-]?\d{4,})-(\d{2})-(\d{2})$/.exec(text);
  return m && { yearText: m[1], year: Number(m[1]), month: Number(m[2]), day: Number(m[3]) };
}

const months = ['January', 'February', 'March', 'April', 'May', 'June', 'July', 'August',
  'September', 'October', 'November', 'December'];
const weekdays = ['Sunday', 'Monday', 'Tuesday', 'Wednesday', 'Thursday', 'Friday', 'Saturday'];

// The browser's own proleptic Gregorian calendar, for weekdays, the month's
// layout and counting days; it reaches 273,790 years either side of 1970.
function utcDate(year, month, day) {
  const d = new Date(0);
  d.setUTCFullYear(year, month - 1, day);
  return Number.isNaN(d.getTime()) ? null : d;
}

// "Sunday, 8 August 2004"; without the weekday beyond the browser's reach.
function writtenOut(date) {
  const day = `${date.day} ${months[date.month - 1]} ${date.yearText}`;
  const d = utcDate(date.year, date.month, date.day);
  return d ? `${weekdays[d.getUTCDay()]}, ${day}` : day;
}

const $ = (id) => document.getElementById(id);

function element(name, text) {
  const e = document.createElement(name);
  if (text !== undefined) e.textContent = text;
  return e;
}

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
  let row = element('tr');
  for (let i = 0; i < first.getUTCDay(); ++i) row.append(element('td'));
  for (let day = 1; day <= last.getUTCDate(); ++day) {
    if (row.children.length === 7) {
      rows.append(row);
      row = element('tr');
    }
    const cell = element('td', String(day));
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

// The date at a glance: the exact date --list gives, or, for what --list
// refuses, its reason and no date.
function showGlance(listed, report) {
  const date = listed.status === 0 ? parseIsoDate(listed.out.slice(listed.out.lastIndexOf('\t') + 1).trimEnd()) : null;
  $('glance').hidden = date === null;
  const refused = listed.status !== 0 && listed.err !== '';
  $('not-code').hidden = !refused;
  // "hdstamp: standard input:1: " names a list's line; here there is one.
  $('not-code-reason').textContent = refused ? listed.err.trimEnd().replace(/^hdstamp: standard input:1: /, '') : '';
  if (!date) return;
  $('exact').textContent = writtenOut(date);
  // Calculators that count the week and the day from 1 give 7 + 1 days
  // less: the date the program gives for one week and one day fewer.
  const exact = utcDate(date.year, date.month, date.day);
  const earlier = exact && utcDate(date.year, date.month, date.day - 8);
  $('from-one').hidden = !earlier;
  $('from-one-date').textContent = earlier
    ? writtenOut({ year: earlier.getUTCFullYear(), yearText: String(earlier.getUTCFullYear()), month: earlier.getUTCMonth() + 1, day: earlier.getUTCDate() })
    : '';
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

// What the program takes as an option rather than a code: "--" or "-" and
// a letter, once the white space around it is dropped.
function optionTyped(typed) {
  const trimmed = typed.replace(/^[ \t\n\v\f\r]+|[ \t\n\v\f\r]+$/g, '');
  return /^(--|-[A-Za-z])/.test(trimmed) ? trimmed : null;
}

function decode(program, typed) {
  busy('answer', true);
  const hide = (...ids) => ids.forEach((id) => { $(id).hidden = true; });
  if (typed === '') {
    $('empty').hidden = false;
    hide('glance', 'not-code', 'refusal', 'warning', 'option', 'report-box');
  } else {
    const report = run(program, [typed]);
    $('empty').hidden = true;
    // Quoted as a shell would need it, so the line can be copied.
    $('report-argument').textContent = `'${typed.replaceAll("'", "'\\''")}'`;
    $('report').textContent = report.out;
    $('report-box').hidden = report.out === '';
    // A refusal fails the run; a warning comes with a report.
    const refused = report.status !== 0;
    $('refusal').textContent = refused ? report.err : '';
    $('refusal').hidden = !refused || report.err === '';
    $('warning').textContent = refused ? '' : report.err;
    $('warning').hidden = refused || report.err === '';
    const option = optionTyped(typed);
    $('option').hidden = option === null;
    $('option-name').textContent = option ?? '';
    if (option === null && report.status === 0) {
      showGlance(run(program, ['--list'], `${typed}\n`), report.out);
    } else {
      hide('glance', 'not-code');
    }
  }
  busy('answer', false);
  followInAddress(typed);
}

// A long list's answer: a summary, the refused lines, the first rows, and
// the whole as files. The document holds at most this many rows and
// refused lines, whatever the list's length.
const shownRows = 1000;

// The first count lines of text (without their line ends) and how many
// lines it has in all.
function firstLines(text, count) {
  const lines = [];
  let start = 0;
  let total = 0;
  while (start < text.length) {
    let end = text.indexOf('\n', start);
    if (end < 0) end = text.length;
    if (lines.length < count) lines.push(text.slice(start, end));
    ++total;
    start = end + 1;
  }
  return { lines, total };
}

// Lines in bytes: a last line without its line end counts.
function countLines(bytes) {
  let count = 0;
  for (let i = 0; i < bytes.length; ++i) if (bytes[i] === 10) ++count;
  return bytes.length > 0 && bytes[bytes.length - 1] !== 10 ? count + 1 : count;
}

let listed = null; // the last list's run, for the download and copy buttons
const plural = (n, one, many) => `${n.toLocaleString('en')} ${n === 1 ? one : many}`;

function showList(program, input, name) {
  busy('list-answer', true);
  const bytes = typeof input === 'string' ? encoder.encode(input) : input;
  listed = bytes.length === 0 ? null : run(program, ['--list'], bytes);
  $('list-result').hidden = listed === null;
  if (listed !== null) {
    const rows = firstLines(listed.out, shownRows);
    const refusals = firstLines(listed.err, shownRows);
    const lines = countLines(bytes);
    $('list-summary').textContent = `${name}: ${plural(lines, 'line', 'lines')}, `
      + `${plural(rows.total, 'date', 'dates')}, ${plural(refusals.total, 'refused line', 'refused lines')}`
      + `${lines > rows.total + refusals.total ? `, ${plural(lines - rows.total - refusals.total, 'blank line', 'blank lines')} skipped` : ''}.`;
    const refused = $('list-refusals');
    refused.replaceChildren(...refusals.lines.map((l) => element('li', l)));
    $('list-refusals-box').hidden = refusals.total === 0;
    $('list-refusals-more').textContent = refusals.total > shownRows
      ? `and ${plural(refusals.total - shownRows, 'more refused line', 'more refused lines')}, in the refusals' file.` : '';
    const table = $('list-rows');
    table.replaceChildren(...rows.lines.map((line) => {
      const tab = line.lastIndexOf('\t');
      const row = element('tr');
      row.append(element('td', line.slice(0, tab)), element('td', line.slice(tab + 1)));
      return row;
    }));
    $('list-table').hidden = rows.total === 0;
    $('list-more').textContent = rows.total > shownRows
      ? `The first ${plural(shownRows, 'date', 'dates')} of ${rows.total.toLocaleString('en')}; all are in the download.` : '';
    $('download-dates').disabled = rows.total === 0;
    $('copy-dates').disabled = rows.total === 0;
    $('download-refusals').disabled = refusals.total === 0;
    $('copy-status').textContent = '';
  }
  busy('list-answer', false);
}

// Saves bytes as a file of the given name, without leaving the page.
function download(bytes, name, type) {
  const url = URL.createObjectURL(new Blob([bytes], { type }));
  const link = element('a');
  link.href = url;
  link.download = name;
  link.hidden = true;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 60000);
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
    const cell = element('th', name.slice(0, 2));
    cell.scope = 'col';
    cell.abbr = name;
    return cell;
  }));
  const box = $('code');
  const list = $('list');
  box.addEventListener('input', () => decode(program, box.value));

  // The list box is decoded once typing pauses, or at once for a paste or
  // a drop: never the whole list at every keystroke.
  let listTimer = 0;
  const decodeBox = () => {
    clearTimeout(listTimer);
    showList(program, list.value, 'The list');
  };
  list.addEventListener('input', (e) => {
    clearTimeout(listTimer);
    busy('list-answer', true);
    if (e.inputType === 'insertFromPaste' || e.inputType === 'insertFromDrop') decodeBox();
    else listTimer = setTimeout(decodeBox, 300);
  });

  // A file of codes is read here and never leaves the page; it does not
  // pass through the box.
  const openFile = async (file) => {
    busy('list-answer', true);
    clearTimeout(listTimer);
    showList(program, new Uint8Array(await file.arrayBuffer()), file.name);
  };
  $('file').addEventListener('change', () => {
    const file = $('file').files[0];
    if (file) openFile(file);
  });
  document.addEventListener('dragover', (e) => {
    if (e.dataTransfer?.types.includes('Files')) e.preventDefault();
  });
  document.addEventListener('drop', (e) => {
    const file = e.dataTransfer?.files[0];
    if (!file) return;
    e.preventDefault();
    openFile(file);
  });

  $('download-dates').addEventListener('click', () => {
    if (listed) download(listed.outBytes, 'hdstamp-list.tsv', 'text/tab-separated-values');
  });
  $('download-refusals').addEventListener('click', () => {
    if (listed) download(listed.errBytes, 'hdstamp-refused.txt', 'text/plain');
  });
  $('copy-dates').addEventListener('click', async () => {
    if (!listed) return;
    try {
      await navigator.clipboard.writeText(listed.out);
      $('copy-status').textContent = `Copied ${plural(countLines(listed.outBytes), 'line', 'lines')}.`;
    } catch (e) {
      $('copy-status').textContent = `Could not copy: ${e.message}. Download the dates instead.`;
    }
  });

  const linked = new URL(window.location.href).searchParams.get('code');
  if (linked !== null) box.value = linked;
  decode(program, box.value);
  showList(program, list.value, 'The list');
  document.documentElement.dataset.ready = HDSTAMP_VERSION;
}

main();
