// The program's table of a list (its --table output), read by the page as
// it comes from the worker, a chunk of whole lines at a time, while the
// program goes on writing the next: how many lines of each kind, where
// each refused line stands, and its lines one after another for the rows
// on the screen; without an object per line, and without a copy of the
// worker's chunks, which stay as they came (a download is a Blob of them).
//
//   const table = new TableIndex();
//   table.add(bytes)     the next chunk (a Uint8Array of whole lines; one
//                        that does not begin at a multiple of four in its
//                        buffer is copied), read a few milliseconds at a
//                        time, in tasks of their own
//   await table.finished()  once every chunk added is read
//   table.counts         { lines, dates, notes, blank, header, refused }
//                        (dates counts those with a note too)
//   table.refusals       how many lines were refused
//   table.line(i)        line i (from 0) as text, its line end left out;
//                        quickest one after another
//   table.refusal(i)     the refused line i (from 0): { number, text },
//                        number counted from 1
//   table.chunks         the chunks, in order

// What a line of the program's table is: a code with its date
// ("CODE\tDATE\tNOTE": a date follows the first tab), with a note too,
// a blank line (two tabs alone), a sheet's header row as the table names
// it, or a refused line (two tabs and a reason).
const kinds = ['dates', 'notes', 'blank', 'header', 'refused'];
const [dates, notes, blank, header, refused] = kinds.keys();
const headerNote = new TextEncoder().encode("\t\tthe column's header");
const decoder = new TextDecoder();

function lineEnd(bytes, start) {
  const end = bytes.indexOf(10, start);
  return end < 0 ? bytes.length : end;
}

// Where the line from start ends, as lineEnd says, found four bytes at a
// time, words being bytes as 32-bit words (bytes beginning at a multiple
// of four in its buffer). Measured in Chromium over the notes and reasons
// of the page benchmark's table, it took about two thirds of the time of
// the search above. The scan of a table ends its notes and reasons so; the
// rows on the screen are left to the search above.
const lineEnds = 0x0a0a0a0a;
function lineEndIn(bytes, words, start) {
  let at = start;
  for (; (at & 3) !== 0; ++at) {
    if (at >= bytes.length || bytes[at] === 10) return at;
  }
  let w = at >> 2;
  for (; w < words.length; ++w) {
    // A byte of x is 0 where one of the word is a line end; the
    // expression is not 0 where a byte of x is.
    const x = words[w] ^ lineEnds;
    if (((x - 0x01010101) & ~x & 0x80808080) !== 0) break;
  }
  for (at = w << 2; at < bytes.length; ++at) if (bytes[at] === 10) return at;
  return bytes.length;
}

// From at, where the first tab or line end is (or the end of bytes).
function fieldEnd(bytes, at) {
  while (at < bytes.length && bytes[at] !== 9 && bytes[at] !== 10) ++at;
  return at;
}

// The line that begins at start: where it ends (its line end, or the end
// of bytes) and its kind, as 8 x end + kind (no object for each line). The
// bytes of a note or a reason, most of a table's bytes, are searched for
// the line end a word at a time (lineEndIn).
const ended = (end, kind) => 8 * end + kind;
function lineAt(bytes, words, start) {
  const first = fieldEnd(bytes, start);
  if (bytes[first] !== 9 || first + 1 >= bytes.length || bytes[first + 1] === 10) {
    return ended(first < bytes.length && bytes[first] === 9 ? first + 1 : first, refused);
  }
  if (bytes[first + 1] !== 9) return datedLineAt(bytes, words, first + 1);
  const end = lineEndIn(bytes, words, first + 2);
  if (first === start && end === first + 2) return ended(end, blank);
  return ended(end, isHeader(bytes, first, end) ? header : refused);
}

// The same for a line with a date, which begins at date.
function datedLineAt(bytes, words, date) {
  const second = fieldEnd(bytes, date);
  if (bytes[second] !== 9) return ended(second, notes);
  return bytes[second + 1] === 10 || second + 1 === bytes.length
    ? ended(second + 1, dates) : ended(lineEndIn(bytes, words, second + 1), notes);
}

function isHeader(bytes, tab, end) {
  if (end - tab !== headerNote.length) return false;
  for (let i = 0; i < headerNote.length; ++i) if (bytes[tab + i] !== headerNote[i]) return false;
  return true;
}

// A slice of work at a time: no task of the page's runs long.
const slice = 16384;
const budget = 8; // milliseconds
// The slices of each budget a task of their own, so that what waits (a
// key, a frame) can come in between: a message's, on a channel closed
// once it has come (an open one would keep node, which runs this file's
// test, from ending).
const nextTask = (work) => {
  const channel = new MessageChannel();
  channel.port1.onmessage = () => {
    channel.port1.close();
    work();
  };
  channel.port2.postMessage(null);
};

export class TableIndex {
  constructor() {
    this.chunks = [];
    this.counted = [0, 0, 0, 0, 0];
    this.lines = 0;
    // Each refused line's number, chunk and place in it: three numbers.
    this.refused = new Uint32Array(3 * 1024);
    this.refusals = 0;
    this.cursor = { line: 0, chunk: 0, at: 0 };
    // Where the reading stands: the chunk, and the line in it.
    this.read = { chunk: 0, at: 0 };
    this.reading = false;
    this.waiting = null;
  }

  add(bytes) {
    if (bytes.length === 0) return;
    // Read as 32-bit words too, a chunk begins at a multiple of four in its
    // buffer: the worker's each begin theirs.
    this.chunks.push(bytes.byteOffset % 4 === 0 ? bytes : bytes.slice());
    if (!this.reading) {
      this.reading = true;
      nextTask(() => this.readOn());
    }
  }

  // Resolves once every chunk added is read.
  finished() {
    return this.read.chunk === this.chunks.length ? Promise.resolve()
      : new Promise((done) => { this.waiting = done; });
  }

  // Reads the chunks added, a few milliseconds at a time.
  readOn() {
    const until = performance.now() + budget;
    const r = this.read;
    while (r.chunk < this.chunks.length && performance.now() < until) {
      const bytes = this.chunks[r.chunk];
      this.scan(bytes, Math.min(bytes.length, r.at + slice));
      if (r.at >= bytes.length) Object.assign(r, { chunk: r.chunk + 1, at: 0 });
    }
    if (r.chunk < this.chunks.length) {
      nextTask(() => this.readOn());
    } else {
      this.reading = false;
      this.waiting?.();
    }
  }

  // The lines of the chunk being read that begin before until.
  scan(bytes, until) {
    const words = new Int32Array(bytes.buffer, bytes.byteOffset, bytes.length >> 2);
    let start = this.read.at;
    while (start < until) {
      const line = lineAt(bytes, words, start);
      const kind = line % 8;
      ++this.counted[kind];
      if (kind === refused) this.keepRefusal(this.read.chunk, start);
      ++this.lines;
      start = (line - kind) / 8 + 1;
    }
    this.read.at = start;
  }

  keepRefusal(chunk, at) {
    if (3 * this.refusals === this.refused.length) {
      const more = new Uint32Array(2 * this.refused.length);
      more.set(this.refused);
      this.refused = more;
    }
    const i = 3 * this.refusals++;
    this.refused[i] = this.lines;
    this.refused[i + 1] = chunk;
    this.refused[i + 2] = at;
  }

  get counts() {
    const counts = Object.fromEntries(kinds.map((kind, i) => [kind, this.counted[i]]));
    return { ...counts, lines: this.lines, dates: counts.dates + counts.notes };
  }

  textAt(chunk, at) {
    const bytes = this.chunks[chunk];
    return decoder.decode(bytes.subarray(at, lineEnd(bytes, at)));
  }

  line(i) {
    if (i < this.cursor.line) this.cursor = { line: 0, chunk: 0, at: 0 };
    const c = this.cursor;
    for (; c.line < i; ++c.line) {
      c.at = lineEnd(this.chunks[c.chunk], c.at) + 1;
      if (c.at >= this.chunks[c.chunk].length) {
        ++c.chunk;
        c.at = 0;
      }
    }
    return this.textAt(c.chunk, c.at);
  }

  refusal(i) {
    const [line, chunk, at] = this.refused.subarray(3 * i, 3 * i + 3);
    return { number: line + 1, text: this.textAt(chunk, at) };
  }
}
