// A list's runs of the program, in a worker made from the page's own
// script, so that the page answers the code box however long the program
// reads. The worker holds the list's bytes, read once (from the file or
// the text itself, which the page never encodes), for every run over it:
// its header, its table, the table with --lost-zeros, the refused lines.
// The table goes to the page as the program writes it, 256 KiB of whole
// lines at a time, each buffer handed over without a copy, so that
// the page reads one (table_index.mjs) while the program writes the next.
//
// The page's side: new ListWorker(program, script), then
//   ask(message, list, { onRead, onChunk })
//     a run over list ({ id, name, file, data, pile }: data a File or a
//     string); its answer, or null where a later list dropped it
// The worker's side: serveAsWorker().
import { encoder, runOver, textOf } from './program.mjs';

// Lines in bytes: a last line without its line end counts.
function countLines(bytes) {
  let count = 0;
  for (let at = bytes.indexOf(10); at >= 0; at = bytes.indexOf(10, at + 1)) ++count;
  return bytes.length > 0 && bytes[bytes.length - 1] !== 10 ? count + 1 : count;
}

// Text as UTF-8. Measured in a worker over a pasted list of codes,
// Chromium's TextEncoder took two to three times as long as this loop,
// which copies ASCII byte for byte; from the first character above ASCII
// on, the text is TextEncoder's.
function utf8Of(text) {
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; ++i) {
    const c = text.charCodeAt(i);
    if (c > 0x7f) {
      const rest = encoder.encode(text.slice(i));
      const all = new Uint8Array(i + rest.length);
      all.set(bytes.subarray(0, i));
      all.set(rest, i);
      return all;
    }
    bytes[i] = c;
  }
  return bytes;
}

// The list as the worker holds it: { id, name, file, pile, bytes }.
async function hold(list) {
  const bytes = typeof list.data === 'string' ? utf8Of(list.data)
    : new Uint8Array(await list.data.arrayBuffer());
  return {
    id: list.id, name: list.name, file: list.file, pile: list.pile, bytes,
  };
}

// The cells of the list's first row that is not blank, as the program
// reads a sheet's (--header), or the message it gives instead.
function headerOf(program, list) {
  if (list.header === undefined) {
    const answer = runOver(program, ['--header'], list);
    const refusedHeader = answer.status !== 0 && answer.outBytes.length === 0;
    const lines = textOf(answer.outBytes).split('\n').slice(0, -1);
    list.header = {
      cells: lines.map((line) => line.slice(line.indexOf('\t') + 1)),
      message: refusedHeader ? textOf(answer.errBytes) : null,
    };
  }
  return list.header;
}

// The options of a list's mode for a choice of reading.
export function modeOptions(mode, lostZeros, column) {
  return [mode, ...(lostZeros ? ['--lost-zeros'] : []), ...(column === undefined ? [] : ['--column', column])];
}

// A list's answer: its header, the column read (undefined for a list of
// codes, null where a sheet waits for one) and, unless it waits, the end
// of the program's table (its chunks went before), standard error and
// status; for a pile of a sheet, how many lines it has (a list's are its
// table's).
function listAnswer(program, list, { lostZeros, chosen }, how) {
  const { cells, message } = headerOf(program, list);
  const sheet = message === null && cells.length > 1;
  const column = sheet ? new Map(chosen).get(cells.join('\t')) ?? null : undefined;
  const answer = {
    header: cells, headerMessage: message, column, table: null, lines: list.pile && sheet ? (list.lines ??= countLines(list.bytes)) : null,
  };
  if (column === null) return answer;
  const table = runOver(program, modeOptions('--table', lostZeros, column), list, how);
  answer.table = { bytes: table.outBytes, err: textOf(table.errBytes), status: table.status };
  return answer;
}

// The refused lines and warnings of a list, as --list writes them.
function refusalsAnswer(program, list, { lostZeros, column }, { onRead }) {
  // Its standard output, the dates, goes nowhere.
  const dropped = () => {};
  return { bytes: runOver(program, modeOptions('--list', lostZeros, column), list, { onRead, onChunk: dropped }).errBytes };
}

// A first run over a list in this worker, on two codes, as it starts: the
// script's calls that run the program are compiled here, and the program's
// code for a list, and utf8Of's loop, over texts long enough for the
// engine to optimize it, Latin-1 and not (V8 keeps such strings apart, at
// one byte a character and two), so that the first list's answer does not
// wait for them.
function warmUp(program) {
  const codes = '05062\r\n'.repeat(4000);
  utf8Of(codes);
  utf8Of(`${codes}\u20ac`);
  const list = { bytes: encoder.encode('05062\n9853\n') };
  headerOf(program, list);
  runOver(program, ['--table'], list, { onRead() {}, onChunk() {} });
}

const buffersOf = (answer) => [answer?.bytes, answer?.table?.bytes].filter((b) => b !== undefined).map((b) => b.buffer);

// In the worker: each message a run over the list it holds (or the new
// one the message brings), one after another, each answered by its job's
// number, with reports of how far it has read meanwhile.
export function serveAsWorker() {
  let program = null;
  let list = null;
  let queue = Promise.resolve();
  const answer = async (message) => {
    if (message.list) list = await hold(message.list);
    // How far it has read: at its first read, then five times a second at
    // most (an empty list has no share read to show). The page lays out
    // and paints each report it shows, on the cores the program's run
    // needs: a report at each hundredth of a long list cost more of them
    // than the progress is worth.
    let reportedAt = -Infinity;
    const onRead = (read) => {
      const now = performance.now();
      if (list.bytes.length === 0 || now - reportedAt < 200) return;
      reportedAt = now;
      self.postMessage({ job: message.job, read, total: list.bytes.length });
    };
    const onChunk = (chunk) => self.postMessage({ job: message.job, chunk }, [chunk.buffer]);
    return message.kind === 'refusals' ? refusalsAnswer(program, list, message, { onRead })
      : listAnswer(program, list, message, { onRead, onChunk });
  };
  self.onmessage = ({ data }) => {
    if (data.program) {
      program = data.program;
      warmUp(program);
      return;
    }
    queue = queue.then(() => answer(data)).then(
      (result) => self.postMessage({ job: data.job, answer: result }, buffersOf(result)),
      (e) => self.postMessage({ job: data.job, answer: { stopped: `hdstamp stopped: ${e.message}\n` } }),
    );
  };
}

// The page's side: one worker at a time, which holds one list. A run over
// another list while it works on one ends it (its answer would not be
// shown) and starts another; runs over the list it holds wait their turn.
export class ListWorker {
  constructor(program, script) {
    this.program = program;
    this.url = URL.createObjectURL(new Blob([script], { type: 'text/javascript' }));
    this.pending = new Map();
    this.job = 0;
    this.start();
  }

  start() {
    this.worker = new Worker(this.url);
    this.holds = null;
    this.worker.postMessage({ program: this.program });
    this.worker.onmessage = ({ data }) => {
      const waiting = this.pending.get(data.job);
      if (!waiting) return;
      if (data.chunk) waiting.onChunk(data.chunk);
      else if (data.answer === undefined) waiting.onRead(data.read, data.total);
      else this.settle(data.job, data.answer);
    };
    this.worker.onerror = (e) => {
      e.preventDefault();
      this.restart({ stopped: `hdstamp stopped: ${e.message}\n` });
    };
  }

  settle(job, answer) {
    if (answer?.stopped) this.holds = null; // it may hold no list now
    this.pending.get(job).done(answer);
    this.pending.delete(job);
  }

  // Ends the worker, answering what waits on it with answer.
  restart(answer) {
    this.worker.terminate();
    for (const job of [...this.pending.keys()]) this.settle(job, answer);
    this.start();
  }

  ask(message, list, { onRead = () => {}, onChunk = () => {} } = {}) {
    if (this.holds !== list.id && this.pending.size > 0) this.restart(null);
    const job = ++this.job;
    const sent = { ...message, job };
    if (this.holds !== list.id) {
      sent.list = {
        id: list.id, name: list.name, file: list.file, data: list.data, pile: list.pile,
      };
      this.holds = list.id;
    }
    return new Promise((done) => {
      this.pending.set(job, { done, onRead, onChunk });
      this.worker.postMessage(sent);
    });
  }
}
