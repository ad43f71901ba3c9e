// The page: every answer it shows is what hdstamp.wasm, the command-line
// program built for WASI, writes for what was typed or opened: whether a
// text is a code, its exact date, its note and why it is refused are the
// program's own words (its --table line). What the page adds is how it
// shows them, each in one place below ("Presentation"): the names of
// weekdays and months, the date of calculators that count from 1, and
// whether the report's date line differs from the exact date.
import { ConsoleStdout, File, OpenFile, WASI } from '@bjorn3/browser_wasi_shim';
import { argumentCalls } from './wasi_args.mjs';
import { fileCalls } from './wasi_file.mjs';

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
// files, where given, is a file the program may open by its name: { name,
// bytes }, in the folder "/" that relative names are taken from.
// A run is synchronous, a fresh instance of the compiled program each time,
// so that an answer is on the page in the same task as the keystroke.
// An input that says, as it is read, how far: onRead(bytes read so far).
class CountedFile extends OpenFile {
  constructor(bytes, onRead) {
    super(new File(bytes, { readonly: true }));
    this.onRead = onRead;
  }

  fd_read(size) {
    const read = super.fd_read(size);
    this.onRead(Number(this.file_pos));
    return read;
  }
}

function hdstamp(program, args, input = '', files = null, onRead = () => {}) {
  const out = [];
  const err = [];
  const bytes = typeof input === 'string' ? encoder.encode(input) : input;
  const fds = [
    new CountedFile(bytes, onRead),
    new Pipe((chunk) => out.push(chunk.slice())),
    new Pipe((chunk) => err.push(chunk.slice())),
  ];
  const wasi = new WASI([], [], fds, { debug: false });
  let instance;
  const memory = () => instance.exports.memory;
  const argv = ['hdstamp', ...args].map((a) => encoder.encode(a));
  const imports = {
    wasi_snapshot_preview1: {
      ...wasi.wasiImport,
      ...argumentCalls(argv, memory),
      ...(files && fileCalls(files.name, () => new CountedFile(files.bytes, onRead),
        fds, wasi.wasiImport, memory)),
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

function run(program, args, input, files, onRead) {
  try {
    return hdstamp(program, args, input, files, onRead);
  } catch (e) {
    // The program trapped: say so, rather than leave the last answer up.
    const err = `hdstamp stopped: ${e.message}\n`;
    return { outBytes: new Uint8Array(0), errBytes: encoder.encode(err), out: '', err, status: -1 };
  }
}

// A line of the program's --table: the code, its exact date ([+-]YYYY-MM-DD,
// the year with at least 4 digits) or nothing, and its note or why it was
// refused. No field holds a tab.
function tableRow(line) {
  const [code = '', date = '', note = ''] = line.split('\t');
  const m = /^([+-]?\d{4,})-(\d{2})-(\d{2})$/.exec(date);
  const exact = m && { yearText: m[1], year: Number(m[1]), month: Number(m[2]), day: Number(m[3]) };
  return { code, date, note, exact };
}

// Presentation: what the page adds to the program's answers, and only here.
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

// The date that calculators counting the week and the day from 1 give:
// 7 + 1 days before the exact date; null beyond the browser's calendar.
function countedFromOne(date) {
  const exact = utcDate(date.year, date.month, date.day);
  const earlier = exact && utcDate(date.year, date.month, date.day - 8);
  return earlier && writtenOut({
    year: earlier.getUTCFullYear(), yearText: String(earlier.getUTCFullYear()),
    month: earlier.getUTCMonth() + 1, day: earlier.getUTCDate(),
  });
}

// The report's own date line, "The manufacture date of the drive is M/D/Y",
// where it names another day than the exact date; else null.
function reportDiffers(report, date) {
  const m = /The manufacture date of the drive is (\d+)\/(\d+)\/(-?\d+)/.exec(report);
  if (!m) return null;
  const same = Number(m[1]) === date.month && Number(m[2]) === date.day && Number(m[3]) === date.year;
  return same ? null : `${m[1]}/${m[2]}/${m[3]}`;
}

const $ = (id) => document.getElementById(id);

function element(name, text) {
  const e = document.createElement(name);
  if (text !== undefined) e.textContent = text;
  return e;
}

function showMonth(date) {
  const first = date && utcDate(date.year, date.month, 1);
  const last = date && utcDate(date.year, date.month + 1, 0);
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

// A date that stands at a glance: the date a code was made on, with its
// month and what calculators counting from 1 give, or a date that is no
// date of manufacture (still to come, before the maker's first drive, of a
// code no label carries) with the program's note. made: the program's
// argument drew no warning; a note may still stand beside such a date
// (what the code gives if a spreadsheet took its leading 0).
function showDate(row, report, made) {
  $('glance-intro').textContent = made ? 'Made on' : 'Not a date of manufacture:';
  $('exact').textContent = writtenOut(row.exact);
  $('to-come').hidden = row.note === '';
  $('to-come').textContent = row.note;
  const fromOne = made ? countedFromOne(row.exact) : null;
  $('from-one').hidden = fromOne === null;
  $('from-one-date').textContent = fromOne ?? '';
  showMonth(made ? row.exact : null);
  const printed = made ? reportDiffers(report.out, row.exact) : null;
  $('differs').hidden = printed === null;
  $('differs').textContent = printed === null ? ''
    : `The report below counts every fiscal year as 365 days and prints ${printed}.`;
}

// The date at a glance, from the program's table line for what was typed:
// the exact date it gives, or that this date is no date of manufacture,
// or, for what the table refuses, its reason and no date. Returns whether
// a date of manufacture stands there.
function showGlance(row, report) {
  const dated = row.exact !== null;
  const made = dated && report.err === '';
  $('glance').hidden = !dated;
  $('not-code').hidden = dated;
  $('not-code-reason').textContent = dated ? '' : row.note;
  if (dated) showDate(row, report, made);
  return made;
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

// What `hdstamp '<typed>'` prints: the report, or the refusal instead of
// it, or a warning beside it; folded away where no date of manufacture
// stands at a glance.
function showReport(typed, report, open) {
  // Quoted as a shell would need it, so the line can be copied.
  $('report-argument').textContent = `'${typed.replaceAll("'", "'\\''")}'`;
  $('report').textContent = report.out;
  $('report').hidden = report.out === '';
  // A refusal fails the run; a warning comes with a report.
  const refused = report.status !== 0;
  $('refusal').textContent = refused ? report.err : '';
  $('refusal').hidden = !refused || report.err === '';
  $('warning').textContent = refused ? '' : report.err;
  $('warning').hidden = refused || report.err === '';
  $('report-box').hidden = false;
  $('report-box').open = open;
}

function decode(program, typed) {
  busy('answer', true);
  const empty = typed === '';
  $('empty').hidden = !empty;
  if (empty) {
    for (const id of ['glance', 'not-code', 'report-box']) $(id).hidden = true;
  } else {
    const report = run(program, [typed]);
    const row = tableRow(run(program, ['--table'], `${typed}\n`).out.replace(/\n$/, ''));
    showReport(typed, report, showGlance(row, report));
  }
  busy('answer', false);
  followInAddress(typed);
}

// A long list's answer: a summary, the refused lines, the first rows, and
// the whole as files. The document holds at most this many rows and
// refused lines, whatever the list's length.
const shownRows = 1000;

// Lines in bytes: a last line without its line end counts.
function countLines(bytes) {
  let count = 0;
  for (let i = 0; i < bytes.length; ++i) if (bytes[i] === 10) ++count;
  return bytes.length > 0 && bytes[bytes.length - 1] !== 10 ? count + 1 : count;
}

// What a line of the program's table, text from start to end, is: a code
// with its date ("CODE\tDATE\tNOTE": a date follows the first tab), with
// a note too, a blank line (two tabs alone), or a refused one (two tabs
// and a reason).
// A sheet's header row, as the table names it, is no refusal.
const headerNote = "\t\tthe column's header";
function kindOf(text, start, end) {
  const tab = text.indexOf('\t', start);
  if (text.charCodeAt(tab + 1) !== 9) return text.indexOf('\t', tab + 1) + 1 === end ? 'dates' : 'notes';
  if (tab === start && end === tab + 2) return 'blank';
  return text.startsWith(headerNote, tab) && tab + headerNote.length === end ? 'header' : 'refused';
}

// The program's table of a list, read once: how many lines gave a date
// (notes: with a note), were refused or were blank, and the first rows of
// all and of the refused, each with its line number from 1.
function readTable(text) {
  const counts = {
    lines: 0, dates: 0, notes: 0, refused: 0, blank: 0, header: 0,
  };
  const rows = [];
  const refusals = [];
  for (let start = 0; start < text.length;) {
    const newline = text.indexOf('\n', start);
    const end = newline < 0 ? text.length : newline;
    const kind = kindOf(text, start, end);
    ++counts.lines;
    ++counts[kind];
    const refused = kind === 'refused';
    if (rows.length < shownRows || (refused && refusals.length < shownRows)) {
      const row = { number: counts.lines, ...tableRow(text.slice(start, end)) };
      if (rows.length < shownRows) rows.push(row);
      if (refused && refusals.length < shownRows) refusals.push(row);
    }
    start = end + 1;
  }
  counts.dates += counts.notes;
  return { counts, rows, refusals };
}

// What the list box or an opened file holds, and the program's table of it.
let listed = null;
// Each new list (typed, pasted, opened) and each new reading of one takes
// a number: an answer is shown only while no later one has been asked
// for, so the last file chosen is the one answered, under its own name.
let listNumber = 0;
const plural = (n, one, many) => `${n.toLocaleString('en')} ${n === 1 ? one : many}`;

// The program's run over a list: its bytes as standard input, or an opened
// file read under its own name, as `hdstamp OPTION... -- NAME` reads it.
// options: the mode (--table, --list) and its options (--lost-zeros).
function runOver(program, options, source, onRead) {
  if (source.file) {
    // "-" would be standard input; "./-" is the file.
    const name = source.name === '-' ? './-' : source.name;
    return run(program, [...options, '--', name], '', { name: source.name, bytes: source.bytes }, onRead);
  }
  return run(program, options, source.bytes, null, onRead);
}

// A list of more bytes than this is read in a worker made from this very
// script: the page keeps answering meanwhile, and shows how far it is.
const workerFrom = 1 << 20;
const ownScript = typeof document === 'undefined' ? '' : document.currentScript?.textContent ?? '';
let worker = null;
let workerJob = 0;

function stopWorker() {
  worker?.terminate();
  worker = null;
}

// runOver in the worker, a new one in place of one still at work; each
// report of how far it has read goes to onRead.
function runInWorker(program, options, source, onRead) {
  stopWorker();
  worker = new Worker(URL.createObjectURL(new Blob([ownScript], { type: 'text/javascript' })));
  const job = ++workerJob;
  const own = worker;
  return new Promise((done) => {
    own.onmessage = ({ data }) => {
      if (data.job !== job) return;
      if (data.result) {
        done(data.result);
        if (worker === own) worker = null;
        own.terminate();
      } else {
        onRead(data.read);
      }
    };
    own.onerror = (e) => {
      const err = `hdstamp stopped: ${e.message}\n`;
      done({ outBytes: new Uint8Array(0), errBytes: encoder.encode(err), out: '', err, status: -1 });
    };
    own.postMessage({ job, program, options, source: { name: source.name, bytes: source.bytes, file: source.file } });
  });
}

// In the worker: a run asked of it, with a report at each tenth of its
// input or so.
function serveAsWorker() {
  self.onmessage = ({ data: { job, program, options, source } }) => {
    const step = Math.max(65536, Math.floor(source.bytes.length / 100));
    let reported = 0;
    const onRead = (read) => {
      if (read - reported < step) return;
      reported = read;
      self.postMessage({ job, read });
    };
    const result = runOver(program, options, source, onRead);
    self.postMessage({ job, result }, [result.outBytes.buffer, result.errBytes.buffer]);
  };
}

// How far a list in the worker has been read: shown once it takes longer
// than an eighth of a second (a quarter after the click, with the page's
// own share before it).
function progressOf(total) {
  const shown = setTimeout(() => { $('list-progress').hidden = false; }, 120);
  $('list-progress-bar').value = 0;
  $('list-progress-text').textContent = `Reading ${plural(total, 'byte', 'bytes')}…`;
  return {
    read(read) {
      $('list-progress-bar').value = read / total;
      $('list-progress-text').textContent = `${plural(read, 'byte', 'bytes')} of ${total.toLocaleString('en')} read`;
    },
    done() {
      clearTimeout(shown);
      $('list-progress').hidden = true;
    },
  };
}

// runOver, in the worker for a long list (see above), else at once.
async function runList(program, options, source) {
  if (source.bytes.length <= workerFrom) {
    stopWorker();
    return runOver(program, options, source);
  }
  const progress = progressOf(source.bytes.length);
  try {
    return await runInWorker(program, options, source, progress.read);
  } finally {
    progress.done();
  }
}

// The program's count of codes that lost their leading zeros, from its
// standard error: the words between "warning: " and "; --lost-zeros".
function lostZerosSaid(err) {
  const m = /^hdstamp: .*?: warning: (\d.*); --lost-zeros reads them with their zeros$/m.exec(err);
  return m ? m[1] : null;
}

// Each row with its roles said outright: a narrow screen lays the table
// out as a grid, which some browsers take as no table.
function showRows(rows) {
  $('list-rows').replaceChildren(...rows.map((row) => {
    const tr = element('tr');
    tr.setAttribute('role', 'row');
    if (row.date === '' && row.note !== '') tr.className = 'refused';
    tr.append(element('td', String(row.number)), element('td', row.code),
      element('td', row.date), element('td', row.note));
    for (const cell of tr.children) cell.setAttribute('role', 'cell');
    return tr;
  }));
}

function showRefusals(refusals, count, unit) {
  $('list-refusals').replaceChildren(...refusals.map((row) => {
    const li = element('li');
    li.append(element('span', `${unit} ${row.number}: `), element('code', row.code), ` ${row.note}`);
    li.firstChild.className = 'line';
    return li;
  }));
  $('list-refusals-box').hidden = count === 0;
  $('list-refusals-more').textContent = count > shownRows
    ? `and ${plural(count - shownRows, 'more refused line', 'more refused lines')}, in the table and in the refused lines' file.` : '';
}

// The answer to a list: its summary, refused lines, first rows and files.
// A sheet's are counted in rows, each numbered by its place.
function showTable({
  source, counts, rows, refusals, column,
}) {
  const unit = column === undefined ? ['line', 'lines'] : ['row', 'rows'];
  $('list-unit').textContent = column === undefined ? 'Line' : 'Row';
  $('list-summary').textContent = `${source.name}: ${plural(counts.lines, ...unit)}, `
    + `${plural(counts.dates, 'date', 'dates')}, ${plural(counts.refused, `refused ${unit[0]}`, `refused ${unit[1]}`)}`
    + `${counts.blank > 0 ? `, ${plural(counts.blank, `blank ${unit[0]}`, `blank ${unit[1]}`)}` : ''}.`;
  showRefusals(refusals, counts.refused, unit[0]);
  showRows(rows);
  $('list-table').hidden = counts.lines === 0;
  $('list-more').textContent = counts.lines > shownRows
    ? `The first ${plural(shownRows, 'line', 'lines')} of ${counts.lines.toLocaleString('en')}; all are in the table's download.` : '';
  $('download-dates').disabled = counts.dates === 0;
  $('copy-dates').disabled = counts.dates === 0;
  $('download-refusals').disabled = counts.refused + counts.notes === 0;
  $('copy-status').textContent = '';
}

// The choice between the codes as they stand and read with their zeros:
// the program's count names them; the table, its downloads and its copy
// follow the choice.
function showLostZeros(said, chosen) {
  $('lost-zeros').hidden = said === null;
  $('lost-zeros-said').textContent = said === null ? '' : `${said}.`;
  $('lost-zeros-choice').textContent = chosen ? 'Read them as they stand' : 'Read them with their zeros';
  $('lost-zeros-choice').setAttribute('aria-pressed', chosen ? 'true' : 'false');
  $('lost-zeros-shown').textContent = chosen
    ? 'Shown: each code read with its zeros (hdstamp --table --lost-zeros).'
    : 'Shown: each code as it stands (hdstamp --table).';
}

// The cells of a list's first row that is not blank, as the program reads
// a sheet's (--header): more than one, and the list is a sheet.
function headerOf(program, source) {
  if (source.header === undefined) {
    const lines = runOver(program, ['--header'], source).out.split('\n').slice(0, -1);
    source.header = lines.map((line) => line.slice(line.indexOf('\t') + 1));
  }
  return source.header;
}

// The column chosen for each header, by its cells: the next list with the
// same header is read the same way.
const chosenColumns = new Map();

// What --column is given for the cell at index: its name where no other
// cell of the header has it (white space and case aside, as the program
// matches it), else its number.
function columnArgument(header, index) {
  const key = (name) => name.trim().toLowerCase();
  const name = header[index];
  const unique = header.filter((cell) => key(cell) === key(name)).length === 1;
  return unique && name.trim() !== '' && !name.includes('\\') && !/^\d+$/.test(name.trim())
    ? name : String(index + 1);
}

// The header's cells, each a button that reads the sheet by that column;
// the one chosen, pressed.
function showColumns(program, source, header, chosen) {
  $('columns').hidden = header.length < 2;
  $('column-choices').replaceChildren(...(header.length < 2 ? [] : header.map((cell, i) => {
    const button = element('button', `${i + 1}: ${cell}`);
    button.type = 'button';
    const argument = columnArgument(header, i);
    button.setAttribute('aria-pressed', String(argument === chosen));
    button.addEventListener('click', () => {
      chosenColumns.set(header.join('\t'), argument);
      showList(program, source);
    });
    return button;
  })));
}

// source: { bytes, name, file } (file: an opened file, read by its name).
// lostZeros: read with --lost-zeros, the count of those that lost their
// zeros kept from the run without it. A sheet (a header of more than one
// cell) is read by the column chosen for its header, or waits for one.
// The options of a list's mode for a choice of reading.
function modeOptions(mode, lostZeros, column) {
  return [mode, ...(lostZeros ? ['--lost-zeros'] : []), ...(column === undefined ? [] : ['--column', column])];
}

// The column chosen for a sheet's header; null where a sheet waits for
// one; undefined for a list of codes.
function columnOf(program, source) {
  const header = source.bytes.length === 0 ? [] : headerOf(program, source);
  const column = header.length > 1 ? chosenColumns.get(header.join('\t')) ?? null : undefined;
  showColumns(program, source, header, column);
  return column;
}

async function showList(program, source, lostZeros = false, said = null) {
  const number = ++listNumber;
  busy('list-answer', true);
  const column = columnOf(program, source);
  const table = source.bytes.length === 0 || column === null ? null
    : await runList(program, modeOptions('--table', lostZeros, column), source);
  // A later list has come meanwhile: it is the one answered.
  if (number !== listNumber) return;
  listed = table && {
    source, table, list: null, lostZeros, column, said: lostZeros ? said : lostZerosSaid(table.err), ...readTable(table.out),
  };
  showListed(lostZeros);
}

// The answer to the list now listed, or none.
function showListed(lostZeros) {
  showLostZeros(listed?.said ?? null, lostZeros);
  $('list-result').hidden = listed === null;
  if (listed !== null) showTable(listed);
  busy('list-answer', false);
}

// --list's run over the same list, made when a button asks for it.
async function listRun(program) {
  const answer = listed;
  const options = modeOptions('--list', answer.lostZeros, answer.column);
  if (answer.list === null) answer.list = await runList(program, options, answer.source);
  return answer.list;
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
const compiling = typeof document === 'undefined' ? null : compileProgram();

// Said in the page, for the reader and for a test that waits for it: a
// page that cannot start must not look like one that is still starting.
function cannotStart(error) {
  const said = $('failed');
  said.textContent = `hdstamp could not start: ${error?.message ?? error}`;
  said.hidden = false;
  $('starting').hidden = true;
  document.documentElement.dataset.failed = said.textContent;
}

// Pastes of more than this many lines or bytes are held by the page, not
// laid out in the box: a browser takes seconds to lay out 100,000 lines of
// a <textarea>, and every keystroke elsewhere pays for them after.
const pileLines = 1000;
const pileBytes = 65536;

function isPile(text) {
  // A character is one to three bytes of UTF-8: count them only where
  // the characters alone do not decide.
  if (text.length > pileBytes) return true;
  if (text.length * 3 > pileBytes && encoder.encode(text).length > pileBytes) return true;
  let lines = text.length > 0 && !text.endsWith('\n') ? 1 : 0; // a last line without its end
  for (let at = text.indexOf('\n'); at >= 0; at = text.indexOf('\n', at + 1)) {
    if (++lines > pileLines) return true;
  }
  return lines > pileLines;
}

// What the list's answer is of, beside the box: a pile pasted into it or
// an opened file, named, or nothing (null).
function showPile(name) {
  $('pile').hidden = name === null;
  $('pile-name').textContent = name ?? '';
}

// A paste of a pile into the list box is taken from the paste event itself
// and held by the page; a smaller one goes into the box as typed text does.
function listenToPaste(list, showText, stopTimer) {
  list.addEventListener('paste', (e) => {
    const text = e.clipboardData?.getData('text/plain') ?? '';
    if (!isPile(text)) return;
    e.preventDefault();
    stopTimer();
    list.value = '';
    showPile(plural(countLines(encoder.encode(text)), 'pasted line', 'pasted lines'));
    showText('The pasted lines', text);
  });
}


// A file of codes is read here and never leaves the page; it does not
// pass through the box. The program opens it by its own name.
function listenToFiles(program, list, stopTimer) {
  const openFile = async (file) => {
    const number = ++listNumber;
    busy('list-answer', true);
    stopTimer();
    list.value = '';
    showPile(`${file.name}, opened`);
    const bytes = new Uint8Array(await file.arrayBuffer());
    if (number !== listNumber) return;
    showList(program, { name: file.name, bytes, file: true });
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
}

// The list box, a pile pasted into it and opened files: what the list's
// answer is of, and how each comes in.
function listenToList(program) {
  const list = $('list');
  let listTimer = 0;
  const stopTimer = () => clearTimeout(listTimer);
  const showText = (name, text) => showList(program, { name, bytes: encoder.encode(text), file: false });
  const decodeBox = () => {
    stopTimer();
    showText('The list', list.value);
  };
  // The list box is decoded once typing pauses, or at once for a paste or
  // a drop: never the whole list at every keystroke. Typing into it starts
  // a new list in place of a pile.
  list.addEventListener('input', (e) => {
    ++listNumber; // a file still being read is no longer the list
    stopTimer();
    showPile(null);
    busy('list-answer', true);
    if (e.inputType === 'insertFromPaste' || e.inputType === 'insertFromDrop') decodeBox();
    else listTimer = setTimeout(decodeBox, 300);
  });
  listenToPaste(list, showText, stopTimer);
  listenToFiles(program, list, stopTimer);
  $('pile-clear').addEventListener('click', () => {
    showPile(null);
    list.value = '';
    decodeBox();
    list.focus();
  });
  decodeBox();
}

// Copies text, saying so or why not.
async function copy(text, what) {
  try {
    await navigator.clipboard.writeText(text);
    $('copy-status').textContent = `Copied ${plural(countLines(encoder.encode(text)), 'line', 'lines')}.`;
  } catch (e) {
    $('copy-status').textContent = `Could not copy: ${e.message}. Download ${what} instead.`;
  }
}

function listenToButtons(program) {
  const tsv = 'text/tab-separated-values';
  $('lost-zeros-choice').addEventListener('click', () => {
    if (listed) showList(program, listed.source, !listed.lostZeros, listed.said);
  });
  $('download-table').addEventListener('click', () => {
    if (listed) download(listed.table.outBytes, 'hdstamp-table.tsv', tsv);
  });
  $('copy-table').addEventListener('click', () => {
    if (listed) copy(listed.table.out, 'the table');
  });
  $('download-dates').addEventListener('click', async () => {
    if (listed) download((await listRun(program)).outBytes, 'hdstamp-list.tsv', tsv);
  });
  $('download-refusals').addEventListener('click', async () => {
    if (listed) download((await listRun(program)).errBytes, 'hdstamp-refused.txt', 'text/plain');
  });
  $('copy-dates').addEventListener('click', async () => {
    if (listed) copy((await listRun(program)).out, 'the dates');
  });
}

async function start() {
  if (document.readyState === 'loading') {
    await new Promise((ready) => document.addEventListener('DOMContentLoaded', ready, { once: true }));
  }
  const program = await compiling;
  // Instantiated once here, so that a program that cannot be linked says
  // so now rather than at the first code.
  const trial = hdstamp(program, ['--version']);
  if (trial.status !== 0) throw new Error(trial.err.trim() || `--version gave status ${trial.status}`);
  return program;
}

async function main() {
  let program;
  try {
    program = await start();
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
  box.addEventListener('input', () => decode(program, box.value));
  listenToList(program);
  listenToButtons(program);
  const linked = new URL(window.location.href).searchParams.get('code');
  if (linked !== null) box.value = linked;
  decode(program, box.value);
  document.documentElement.dataset.ready = HDSTAMP_VERSION;
}

if (typeof document === 'undefined') serveAsWorker();
else main();
