// The page: every answer it shows is what hdstamp.wasm, the command-line
// program built for WASI, writes for what was typed or opened: whether a
// text is a code, its exact date, its note and why it is refused are the
// program's own words (its --table line). What the page adds is how it
// shows them, each in one place below ("Presentation"): the names of
// weekdays and months, the date of calculators that count from 1, and
// whether the report's date line differs from the exact date.
import { ListWorker, serveAsWorker } from './list_worker.mjs';
import { runText } from './program.mjs';
import { TableIndex } from './table_index.mjs';

/* global HDSTAMP_VERSION */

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

// The program's words into an element, each date in them ([+-]YYYY-MM-DD)
// kept on one line: a browser would break it at its hyphens.
const dateInText = /[+-]?\d{4,}-\d{2}-\d{2}/g;
function putWords(into, text) {
  const parts = [];
  let at = 0;
  for (const m of text.matchAll(dateInText)) {
    if (m.index > at) parts.push(text.slice(at, m.index));
    const date = element('span', m[0]);
    date.className = 'date-text';
    parts.push(date);
    at = m.index + m[0].length;
  }
  if (at < text.length) parts.push(text.slice(at));
  into.replaceChildren(...parts);
  return into;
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
  putWords($('to-come'), row.note);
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
  putWords($('not-code-reason'), dated ? '' : row.note);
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
    const report = runText(program, [typed]);
    const row = tableRow(runText(program, ['--table'], `${typed}\n`).out.replace(/\n$/, ''));
    showReport(typed, report, showGlance(row, report));
  }
  busy('answer', false);
  followInAddress(typed);
}

// A list: what the list box holds, a pile pasted into it or an opened
// file: { id, name, file, data, pile } (data a File or a string). Each new
// list and each new reading of one takes a number: an answer is shown
// only while no later one has been asked for, so the last file chosen is
// the one answered, under its own name.
let listNumber = 0;
let listId = 0;
const newList = (name, file, data, pile = false) => ({
  id: ++listId, name, file, data, pile,
});
// The answer shown: { list, table, column, lostZeros, said, refusals },
// or null. Every run over a list is the worker's (list_worker.mjs).
let listed = null;
let lists = null;
// Numbers as the page writes them, 1,000,000 (toLocaleString makes a
// formatter of its own at each call: a millisecond, at each report of how
// far a long list has been read).
const numberFormat = new Intl.NumberFormat('en');
const written = (n) => numberFormat.format(n);
const plural = (n, one, many) => `${written(n)} ${n === 1 ? one : many}`;

// How far the program has read a list: on the screen a tenth of a second
// after the question, so that a short list does not flicker.
function progressOf(number) {
  const bar = $('list-progress-bar');
  const current = () => number === listNumber;
  bar.removeAttribute('value'); // under way, how far not known yet
  $('list-progress-text').textContent = 'Reading…';
  const shown = setTimeout(() => { $('list-progress').hidden = false; }, 100);
  return {
    read(read, total) {
      if (!current()) return;
      bar.value = read / total;
      $('list-progress-text').textContent = `${plural(read, 'byte', 'bytes')} of ${written(total)} read`;
    },
    done() {
      clearTimeout(shown);
      if (current()) $('list-progress').hidden = true;
    },
  };
}

// The words of the program's warning line that ends with end, after
// "warning: ", or null.
function warningWords(err, end) {
  const line = err.split('\n').find((l) => l.endsWith(end));
  return (line && /^hdstamp: .*?: warning: (\d.*)$/.exec(line)?.[1]) ?? null;
}
// The program's count of codes that may have lost their leading zeros,
// and, read with --lost-zeros, what it says of those that are labels as
// they stand too.
const lostZerosEnd = '; --lost-zeros reads them with their zeros';
const lostZerosSaid = (err) => warningWords(err, lostZerosEnd)?.slice(0, -lostZerosEnd.length) ?? null;
const bothDatesSaid = (err) => warningWords(err, "; a table's notes name both dates");

// The choice between the codes as they stand and read with their zeros:
// the program's count names them; the table, its downloads and its copy
// follow the choice; while they are read with their zeros, the program's
// words on those that are labels as they stand too.
function showLostZeros(said, bothDates, chosen) {
  $('lost-zeros').hidden = said === null;
  $('lost-zeros-said').textContent = said === null ? '' : `${said}.`;
  $('lost-zeros-choice').textContent = chosen ? 'Read them as they stand' : 'Read them with their zeros';
  $('lost-zeros-choice').setAttribute('aria-pressed', chosen ? 'true' : 'false');
  $('lost-zeros-shown').textContent = chosen
    ? 'Shown: each code read with its zeros (hdstamp --table --lost-zeros).'
    : 'Shown: each code as it stands (hdstamp --table).';
  const both = chosen ? bothDates : null;
  $('lost-zeros-chosen').hidden = both === null;
  putWords($('lost-zeros-chosen'), both === null ? '' : `${both}.`);
}

// Rows of a long answer come into the document as they come into view of
// their scroll box, a batch at a time: the first rows of a table of
// 4,000,000 lines are laid out, not the rest. later: none at once, the
// first batch too waits until its box shows it (a frame later, where it
// is open).
const batch = 40;
class Unrolled {
  constructor(box, list, end) {
    Object.assign(this, {
      list, end, count: 0, shown: 0, make: null,
    });
    this.watch = new IntersectionObserver((seen) => {
      if (seen.some((e) => e.isIntersecting)) this.more();
    }, { root: box, rootMargin: '100% 0px' });
  }

  show(count, make, later = false) {
    Object.assign(this, { count, make, shown: 0 });
    this.list.replaceChildren();
    if (later) this.watch.observe(this.end);
    else this.more();
  }

  more() {
    const upto = Math.min(this.count, this.shown + batch);
    const items = [];
    for (let i = this.shown; i < upto; ++i) items.push(this.make(i));
    this.list.append(...items);
    this.shown = upto;
    // Watched anew: a box that still shows the end asks for more at once.
    this.watch.unobserve(this.end);
    if (this.shown < this.count) this.watch.observe(this.end);
  }
}
let tableRows = null;
let refusalRows = null;

// Each row with its roles said outright: a narrow screen lays the table
// out as a grid, which some browsers take as no table.
function rowElement(table, i) {
  const row = tableRow(table.line(i));
  const tr = element('tr');
  tr.setAttribute('role', 'row');
  tr.setAttribute('aria-rowindex', String(i + 2));
  if (row.date === '' && row.note !== '') tr.className = 'refused';
  tr.append(element('td', String(i + 1)), element('td', row.code), element('td', row.date),
    putWords(element('td'), row.note));
  for (const cell of tr.children) cell.setAttribute('role', 'cell');
  return tr;
}

function refusalElement(table, i, unit) {
  const { number, text } = table.refusal(i);
  const row = tableRow(text);
  const li = element('li');
  li.append(element('span', `${unit} ${number}: `), element('code', row.code), ' ',
    putWords(element('span'), row.note));
  li.firstChild.className = 'line';
  return li;
}

// The refused lines, folded under their count on a narrow screen, where
// the table comes first.
const narrow = typeof window === 'undefined' ? null : window.matchMedia('(max-width: 36rem)');
function showRefusals(table, unit) {
  const count = table.refusals;
  $('list-refusals-box').hidden = count === 0;
  $('list-refusals-box').open = count > 0 && !narrow.matches;
  $('list-refusals-count').textContent = plural(count, `refused ${unit[0]}`, `refused ${unit[1]}`);
  refusalRows.show(count, (i) => refusalElement(table, i, unit[0]), true);
}

// What the table is, and that its copy and download line up with the list:
// a line for each line (each row of a sheet), in order.
function sayWhatLinesUp(sheet) {
  const [unit, units, whole] = sheet ? ['row', 'rows', 'sheet'] : ['line', 'lines', 'list'];
  $('list-unit').textContent = sheet ? 'Row' : 'Line';
  $('list-caption').textContent = `The table, ${unit} by ${unit}`;
  $('copy-table').textContent = `Copy the table: a line for each ${unit}`;
  $('download-table').textContent = `Download the table: a line for each ${unit} (hdstamp-table.tsv)`;
  $('table-hint').textContent = `The table lines up with the ${whole}: one line for each of its ${units}, `
    + `in their order, each date with its note, or why that ${unit} has none, to paste beside it.`;
  return [unit, units];
}

// The answer to a list: its summary, its table and its refused lines.
function showTable({ table, column }) {
  const { counts } = table.index;
  const unit = sayWhatLinesUp(column !== undefined);
  $('list-summary').textContent = `${listed.list.name}: ${plural(counts.lines, ...unit)}, `
    + `${plural(counts.dates, 'date', 'dates')}, ${plural(counts.refused, `refused ${unit[0]}`, `refused ${unit[1]}`)}`
    + `${counts.blank > 0 ? `, ${plural(counts.blank, `blank ${unit[0]}`, `blank ${unit[1]}`)}` : ''}.`;
  $('list-table').setAttribute('aria-rowcount', String(counts.lines + 1));
  $('list-table-box').hidden = counts.lines === 0;
  tableRows.show(counts.lines, (i) => rowElement(table.index, i));
  $('list-more').textContent = counts.lines > batch
    ? `All ${plural(counts.lines, ...unit)} are in the table: more come into it as it is scrolled.` : '';
  showRefusals(table.index, unit);
  $('download-refusals').disabled = counts.refused + counts.notes === 0;
  $('copy-status').textContent = '';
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

// A sheet's header (more than one cell), its cells each a button that
// reads the sheet by that column; the one chosen, pressed.
function showColumns(list, header, chosen) {
  const sheet = header.length > 1;
  $('columns').hidden = !sheet;
  $('column-choices').replaceChildren(...(!sheet ? [] : header.map((cell, i) => {
    const button = element('button', `${i + 1}: ${cell}`);
    button.type = 'button';
    const argument = columnArgument(header, i);
    button.setAttribute('aria-pressed', String(argument === chosen));
    button.addEventListener('click', () => {
      chosenColumns.set(header.join('\t'), argument);
      showList(list);
    });
    return button;
  })));
}

// What the program said instead of an answer: that it stopped, why it
// could not read the header (a spreadsheet program's own file, a quote
// never closed), or why its table is empty.
function messageOf(answer) {
  if (answer.stopped) return answer.stopped;
  if (answer.headerMessage !== null) return answer.headerMessage;
  const { table } = answer;
  return table && table.index.lines === 0 && table.status !== 0 && table.err !== '' ? table.err : null;
}

// The table of a list's answer to show, or null: none where the program
// wrote nothing and failed (a message says why).
function tableOf({ table = null }) {
  return table !== null && (table.index.lines > 0 || table.status === 0) ? table : null;
}

// A list's answer, as the worker gave it, or none (a list left empty).
const noAnswer = {
  header: [], headerMessage: null, column: undefined, table: null,
};
function showAnswer(list, answer, lostZeros, said) {
  const message = messageOf(answer);
  showColumns(list, answer.stopped || answer.headerMessage !== null ? [] : answer.header, answer.column);
  $('list-message').hidden = message === null;
  $('list-message').textContent = message ?? '';
  const table = tableOf(answer);
  listed = table && {
    list, table, column: answer.column, lostZeros, said: lostZeros ? said : lostZerosSaid(table.err), refusals: null,
  };
  showListed(table);
  // A pile's lines: its table's, or, for a sheet's, as the worker counted
  // them.
  if (list.pile) showPile(plural(answer.lines ?? table?.index.lines ?? 0, 'pasted line', 'pasted lines'));
  busy('list-answer', false);
}

// The answer now listed, or none.
function showListed(table) {
  showLostZeros(listed ? listed.said : null, table && bothDatesSaid(table.err), listed?.lostZeros);
  $('list-result').hidden = !listed;
  if (listed) showTable(listed);
}

// A list read by the program, by the column chosen for its header where it
// is a sheet (or it waits for one), with --lost-zeros where asked; said,
// the count of those that lost their zeros, kept from the reading
// without it.
async function showList(list, lostZeros = false, said = null) {
  const number = ++listNumber;
  busy('list-answer', true);
  if (list.data === '') {
    showAnswer(list, noAnswer, false, null);
    return;
  }
  const progress = progressOf(number);
  // The table, read as it comes.
  const index = new TableIndex();
  const answer = await lists.ask({ kind: 'list', lostZeros, chosen: [...chosenColumns] }, list,
    { onRead: progress.read, onChunk: (chunk) => index.add(chunk) });
  if (answer?.table) {
    index.add(answer.table.bytes);
    await index.finished();
    answer.table.index = index;
  }
  progress.done();
  // A later list has come meanwhile: it is the one answered.
  if (number === listNumber && answer !== null) showAnswer(list, answer, lostZeros, said);
}

// The refused lines and warnings, as --list writes them on standard
// error for the list shown, read once when a button asks for them.
function refusalsOf(answer) {
  answer.refusals ??= lists.ask({ kind: 'refusals', lostZeros: answer.lostZeros, column: answer.column }, answer.list);
  return answer.refusals;
}

// Saves the chunks of bytes as a file of the given name, without leaving
// the page.
function download(chunks, name, type) {
  const url = URL.createObjectURL(new Blob(chunks, { type }));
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
// The script itself, which a worker runs for the lists.
const ownScript = typeof document === 'undefined' ? '' : document.currentScript?.textContent ?? '';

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
  if (text.length * 3 > pileBytes && new TextEncoder().encode(text).length > pileBytes) return true;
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
// and held by the page (its lines counted by the worker); a smaller one
// goes into the box as typed text does.
function listenToPaste(list, stopTimer) {
  list.addEventListener('paste', (e) => {
    const text = e.clipboardData?.getData('text/plain') ?? '';
    if (!isPile(text)) return;
    e.preventDefault();
    stopTimer();
    list.value = '';
    showPile('Pasted lines…');
    showList(newList('The pasted lines', false, text, true));
  });
}

// A file of codes is read in the worker and never leaves the page; it
// does not pass through the box. The program opens it by its own name.
function listenToFiles(list, stopTimer) {
  const openFile = (file) => {
    stopTimer();
    list.value = '';
    showPile(`${file.name}, opened`);
    showList(newList(file.name, true, file));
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
function listenToList() {
  const list = $('list');
  let listTimer = 0;
  const stopTimer = () => clearTimeout(listTimer);
  const decodeBox = () => {
    stopTimer();
    showList(newList('The list', false, list.value));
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
  listenToPaste(list, stopTimer);
  listenToFiles(list, stopTimer);
  $('pile-clear').addEventListener('click', () => {
    showPile(null);
    list.value = '';
    decodeBox();
    list.focus();
  });
  decodeBox();
}

// Copies the table, saying so or why not. Chunks hold whole lines, and
// so whole characters.
const decoder = new TextDecoder();
async function copy(answer) {
  try {
    const { index } = answer.table;
    await navigator.clipboard.writeText(index.chunks.map((chunk) => decoder.decode(chunk)).join(''));
    $('copy-status').textContent = `Copied ${plural(index.lines, 'line', 'lines')}.`;
  } catch (e) {
    $('copy-status').textContent = `Could not copy: ${e.message}. Download the table instead.`;
  }
}

function listenToButtons() {
  $('lost-zeros-choice').addEventListener('click', () => {
    if (listed) showList(listed.list, !listed.lostZeros, listed.said);
  });
  $('download-table').addEventListener('click', () => {
    if (listed) download(listed.table.index.chunks, 'hdstamp-table.tsv', 'text/tab-separated-values');
  });
  $('copy-table').addEventListener('click', () => {
    if (listed) copy(listed);
  });
  // The program reads the list again for them: said while it does.
  $('download-refusals').addEventListener('click', async () => {
    const answer = listed;
    if (!answer) return;
    $('copy-status').textContent = 'Reading the refused lines and warnings…';
    const refusals = await refusalsOf(answer);
    if (listed === answer) $('copy-status').textContent = '';
    if (refusals?.bytes) download([refusals.bytes], 'hdstamp-refused.txt', 'text/plain');
  });
}

async function start() {
  if (document.readyState === 'loading') {
    await new Promise((ready) => document.addEventListener('DOMContentLoaded', ready, { once: true }));
  }
  const program = await compiling;
  // Instantiated once here, so that a program that cannot be linked says
  // so now rather than at the first code.
  const trial = runText(program, ['--version']);
  if (trial.status !== 0) throw new Error(trial.err.trim() || `--version gave status ${trial.status}`);
  // The engine compiles each of the program's functions when it is first
  // called: a code and what is no code run once now, so that the first key
  // in the code box, which may come while a long list is read, does not
  // wait for that.
  for (const typed of ['05062', '0']) runText(program, [typed]);
  lists = new ListWorker(program, ownScript);
  tableRows = new Unrolled($('list-table-box'), $('list-rows'), $('list-rows-end'));
  refusalRows = new Unrolled($('list-refusals-scroll'), $('list-refusals'), $('list-refusals-end'));
  return program;
}

// The engine compiles a function for its quickest tier only once it has
// run a while. The page reads a list's table (table_index.mjs) while the
// worker's program writes it, on the cores the program needs; so, once it
// has started, the page reads the program's table of five lines (two codes
// with a date alone, one with a note too, a blank line, a refused line)
// repeated 2000 times, and by the first list the engine will most likely
// have compiled that reading.
function warmTableIndex(program) {
  const sample = runText(program, ['--table'], '05062\n9853\n\nn/a\n69000\n').outBytes;
  const table = new Uint8Array(2000 * sample.length);
  for (let at = 0; at < table.length; at += sample.length) table.set(sample, at);
  new TableIndex().add(table);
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
  listenToList();
  listenToButtons();
  const linked = new URL(window.location.href).searchParams.get('code');
  if (linked !== null) box.value = linked;
  decode(program, box.value);
  document.documentElement.dataset.ready = HDSTAMP_VERSION;
  // After the frame with the first answer is drawn, which does not wait
  // for this.
  requestAnimationFrame(() => setTimeout(() => warmTableIndex(program)));
}

if (typeof document === 'undefined') serveAsWorker();
else main();
