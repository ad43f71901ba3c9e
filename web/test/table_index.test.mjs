// The page's index of the program's table (web/src/table_index.mjs), in
// node: the same table, cut into chunks in many ways and placed at each
// offset in a buffer, gives the same counts, refused lines and lines as
// the lines the table was made of, whose kinds the test knows from how it
// made them.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { TableIndex } from '../src/table_index.mjs';

const note = 'still to come; with its leading 0 lost, 06111 gives 2005-09-18';
// Lines as the program writes them, each with its kind.
const kinds = [
  ['05062\t2004-07-31\t', 'dates'],
  ['9853\t1998-01-31\t', 'dates'],
  [`6111\t2060-07-11\t${note}`, 'notes'],
  ['61062\t2060-07-11\tstill to come', 'notes'],
  ['69000\t1968-07-06\tbefore 1979, when no drive of this maker had been made', 'notes'],
  ['\t\t', 'blank'],
  ['Date Code\t\tthe column\'s header', 'header'],
  ['n/a\t\ta date code has at least four characters, YYWD', 'refused'],
  ['é05062\t\tnot a date code: é is no digit', 'refused'],
  ['12\t\ta', 'refused'],
  ['\u{1F4BE}\t\tnot a date code', 'refused'],
];

// The lines of a table of count lines, with their kinds: the kinds in
// turn at a stride that mixes them.
function tableOf(count) {
  return Array.from({ length: count }, (_, i) => kinds[(i * 7) % kinds.length]);
}

const encoder = new TextEncoder();

// The chunks of bytes, cut after the lines whose numbers cuts holds, each
// placed at offset in a buffer of its own, with bytes around it.
function chunksOf(lines, cuts, offset) {
  const chunks = [];
  let from = 0;
  for (const cut of [...cuts, lines.length]) {
    if (cut <= from) continue;
    const bytes = encoder.encode(lines.slice(from, cut).map(([line]) => `${line}\n`).join(''));
    const buffer = new Uint8Array(offset + bytes.length + 3).fill(10);
    buffer.set(bytes, offset);
    chunks.push(buffer.subarray(offset, offset + bytes.length));
    from = cut;
  }
  return chunks;
}

async function indexOf(chunks) {
  const index = new TableIndex();
  for (const chunk of chunks) index.add(chunk);
  await index.finished();
  return index;
}

function expect(index, lines) {
  const count = (kind) => lines.filter(([, k]) => k === kind).length;
  assert.deepEqual(index.counts, {
    lines: lines.length,
    dates: count('dates') + count('notes'),
    notes: count('notes'),
    blank: count('blank'),
    header: count('header'),
    refused: count('refused'),
  });
  const refusals = lines.map(([line, kind], i) => [i + 1, line, kind]).filter(([, , kind]) => kind === 'refused');
  assert.equal(index.refusals, refusals.length);
  refusals.forEach(([number, text], i) => assert.deepEqual(index.refusal(i), { number, text }));
  lines.forEach(([line], i) => assert.equal(index.line(i), line, `line ${i}`));
}

test('every kind of line, cut into chunks at every line and offset', async () => {
  const lines = tableOf(40);
  for (let offset = 0; offset < 4; ++offset) {
    for (let cut = 0; cut <= lines.length; ++cut) {
      const chunks = chunksOf(lines, [cut], offset);
      expect(await indexOf(chunks), lines);
    }
  }
});

test('a long table, read in slices and tasks, in chunks of a few lines to the whole', async () => {
  const lines = tableOf(20000);
  for (const every of [3, 1000, 20000]) {
    const cuts = Array.from({ length: Math.ceil(lines.length / every) }, (_, i) => (i + 1) * every);
    expect(await indexOf(chunksOf(lines, cuts, every % 4)), lines);
  }
});

test('a line that is longer than a chunk\'s slice of reading', async () => {
  const lines = [[`1\t\t${'x'.repeat(70000)}`, 'refused'], ['05062\t2004-07-31\t', 'dates'],
    [`6111\t2060-07-11\t${'y'.repeat(40001)}`, 'notes']];
  for (let offset = 0; offset < 4; ++offset) expect(await indexOf(chunksOf(lines, [1, 2], offset)), lines);
});

// A chunk's last line may lack its line end (the end of the chunk ends
// it), and a chunk may be shorter than a word: each such line, beginning
// at each place in a word, after a line of 1 to 4 bytes or none.
test('a chunk that ends without a line end, at each place in a word', async () => {
  const last = [['\t\t', 'blank'], ['12\t\ta', 'refused'], ['x', 'refused'], ['12\t', 'refused'],
    ['x\t2004-07-31\ty', 'notes'], ['05062\t2004-07-31\t', 'dates']];
  for (const [line, kind] of last) {
    for (const before of ['', '\t\t', '1\t\t', '12\t\t', 'n/a\t\t']) {
      const lines = [...(before === '' ? [] : [[before, before === '\t\t' ? 'blank' : 'refused']]), [line, kind]];
      const bytes = encoder.encode(lines.map(([text]) => text).join('\n'));
      expect(await indexOf([bytes]), lines);
      expect(await indexOf([bytes, encoder.encode('9853\t1998-01-31\t\n')]), [...lines, ['9853\t1998-01-31\t', 'dates']]);
    }
  }
});
