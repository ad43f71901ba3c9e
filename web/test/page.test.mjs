// The page in a browser, against the native program of the same build:
// what the page shows for a code is what `hdstamp CODE` writes, byte for
// byte, and its answers are the program's --table lines; what it offers to
// copy or download is the program's bytes.
//   HDSTAMP_PAGE          the page, hdstamp-<version>.html
//   HDSTAMP_NATIVE        the native program
//   HDSTAMP_NODE_MODULES  the folder holding node_modules (puppeteer-core, axe-core)
//   HDSTAMP_BROWSER       chrome (Chromium, over the DevTools protocol) or
//                         firefox (over WebDriver BiDi)
//   HDSTAMP_BROWSER_PATH  the browser's program
//   HDSTAMP_SCREENSHOTS   where the screenshots go
//   HDSTAMP_FIXTURES      the command-line tests' fixtures
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { after, before, describe, test } from 'node:test';
import { paste, trustedPaste } from './paste.mjs';

function need(name) {
  const value = process.env[name];
  if (!value) throw new Error(`${name} is not set`);
  return value;
}
const page = pathToFileURL(need('HDSTAMP_PAGE')).href;
const native = need('HDSTAMP_NATIVE');
const modules = createRequire(join(need('HDSTAMP_NODE_MODULES'), 'package.json'));
const puppeteer = modules('puppeteer-core');
const axeSource = readFileSync(modules.resolve('axe-core/axe.min.js'), 'utf8');
const screenshots = need('HDSTAMP_SCREENSHOTS');

// The native program's answer; its output must be UTF-8 for the page's text
// to stand for its bytes.
const strict = new TextDecoder('utf-8', { fatal: true });
// The native program's bytes: input a string (sent as UTF-8) or a Buffer,
// run in the folder cwd where given.
function nativeRun(args, input, cwd = undefined) {
  const run = spawnSync(native, args, { input: Buffer.from(input), maxBuffer: 1 << 28, cwd });
  if (run.error) throw run.error;
  return run;
}
function hdstamp(args, input = '') {
  const run = nativeRun(args, input);
  return { out: strict.decode(run.stdout), err: strict.decode(run.stderr), status: run.status };
}

let browser;
let tab;
const requests = [];
const dialogs = [];
// What the page said of itself since it was last loaded, for a failure's
// message.
const said = [];

const kind = need('HDSTAMP_BROWSER');
const browserArgs = {
  // No sandbox where the test runs as root; no connection of Chromium's
  // own, which a closed network refuses.
  chrome: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--disable-quic',
    '--disable-default-apps', '--disable-extensions'],
  firefox: [],
}[kind];

before(async () => {
  // The browser's profile is puppeteer's, in the temporary folder; its home
  // is one of its own there too, so that nothing reaches the user's.
  const home = mkdtempSync(join(tmpdir(), 'hdstamp-browser-home-'));
  after(() => rmSync(home, { recursive: true, force: true }));
  browser = await puppeteer.launch({
    browser: kind,
    executablePath: need('HDSTAMP_BROWSER_PATH'),
    headless: true,
    args: browserArgs,
    env: { ...process.env, HOME: home, XDG_CONFIG_HOME: join(home, '.config'), XDG_CACHE_HOME: join(home, '.cache') },
  });
  tab = await browser.newPage();
  tab.on('request', (r) => requests.push(r.url()));
  tab.on('console', (m) => said.push(`console ${m.type()}: ${m.text()}`));
  tab.on('pageerror', (e) => said.push(`error: ${e.message}`));
  tab.on('dialog', async (d) => {
    dialogs.push(d.message());
    await d.dismiss();
  });
  await tab.evaluateOnNewDocument(() => {
    document.addEventListener('securitypolicyviolation', (e) => {
      window.hdstampViolations = [...(window.hdstampViolations ?? []), e.violatedDirective];
    });
    // Timers held for the test to fire, in a page opened with #held-timers:
    // what the page waits for happens when the test says, however slowly
    // the keys went in.
    if (window.location.hash === '#held-timers') {
      const held = new Map();
      let next = 1;
      window.setTimeout = (callback, delay, ...args) => {
        held.set(next, { callback, delay, args });
        return next++;
      };
      window.clearTimeout = (id) => held.delete(id);
      window.hdstampFireTimers = (delay) => {
        for (const [id, t] of [...held]) {
          if (t.delay === delay) {
            held.delete(id);
            t.callback(...t.args);
          }
        }
      };
    }
    // What the page offers as downloads, kept for the test to read back.
    const make = URL.createObjectURL.bind(URL);
    window.hdstampBlobs = [];
    URL.createObjectURL = (blob) => {
      window.hdstampBlobs.push(blob);
      return make(blob);
    };
    // What the page copies, kept in place of the clipboard (which asks
    // the user, or the browser's settings, for leave).
    window.hdstampCopied = [];
    if (navigator.clipboard) {
      navigator.clipboard.writeText = async (text) => {
        window.hdstampCopied.push(text);
      };
    }
    // In a page opened with #held-worker, the worker's messages reach the
    // page until it shows how far the program has read, then wait for the
    // test to let them go (once): until then the list is still being
    // read, however fast the machine.
    if (window.location.hash === '#held-worker') {
      const Worker = window.Worker;
      const held = [];
      let holding = false;
      let letGo = false;
      window.Worker = class extends Worker {
        set onmessage(handle) {
          super.onmessage = (e) => {
            if (holding) {
              held.push(() => handle(e));
              return;
            }
            handle(e);
            holding = !letGo && Number(document.getElementById('list-progress-bar').value) > 0;
          };
        }
      };
      window.hdstampHolding = () => holding;
      window.hdstampLetGo = () => {
        holding = false;
        letGo = true;
        for (const deliver of held.splice(0)) deliver();
      };
    }
  });
});

after(async () => {
  await browser?.close();
});

// Every wait is bounded, and a wait that runs out says what it waited for
// and what the page said meanwhile: a page that cannot start fails here in
// seconds, not at CTest's timeout. The bounds are far above what a page
// that works takes.
const startBound = 15000;
const answerBound = 30000;
async function waitFor(what, bound, condition, ...args) {
  try {
    return await tab.waitForFunction(condition, { timeout: bound }, ...args);
  } catch (e) {
    // A frozen page would hold this question up too: it gets a second.
    let timer;
    const violated = await Promise.race([
      tab.evaluate(() => window.hdstampViolations ?? []).catch(() => []),
      new Promise((none) => { timer = setTimeout(() => none(['(the page did not answer)']), 1000); }),
    ]).finally(() => clearTimeout(timer));
    throw new Error(`waited ${bound / 1000} s for ${what}, in vain (${e.message}); `
      + `the page's policy refused: ${violated.join(', ') || 'nothing'}; `
      + `the page said: ${said.join(' | ') || 'nothing'}`, { cause: e });
  }
}

// Waits until the page has started, and fails at once with its own words
// where it says it cannot.
async function started() {
  await waitFor('the page to start (data-ready or data-failed on <html>)', startBound,
    () => document.documentElement.dataset.ready !== undefined
      || document.documentElement.dataset.failed !== undefined);
  const failed = await tab.evaluate(() => document.documentElement.dataset.failed);
  if (failed !== undefined) throw new Error(failed);
}

// A page loaded (or, with no url, loaded again), bounded as the waits
// above are.
async function load(url = null) {
  said.length = 0;
  try {
    if (url === null) await tab.reload({ timeout: startBound });
    else await tab.goto(url, { timeout: startBound });
  } catch (e) {
    throw new Error(`${url ?? 'the page'} did not load (${e.message}; the bound is ${startBound / 1000} s); `
      + `the page said: ${said.join(' | ') || 'nothing'}`, { cause: e });
  }
}

async function open(query = '') {
  await load(page + query);
  await started();
}

// Waits until the page shows its answer to what the boxes now hold.
async function settled() {
  await waitFor('the answers (aria-busy="false" on #answer and #list-answer)', answerBound,
    () => document.getElementById('answer').getAttribute('aria-busy') === 'false'
      && document.getElementById('list-answer').getAttribute('aria-busy') === 'false');
}

// Waits until the page shows its answer to what the code box now holds,
// whatever the list's.
async function answered() {
  await waitFor('the code\'s answer (aria-busy="false" on #answer)', answerBound,
    () => document.getElementById('answer').getAttribute('aria-busy') === 'false');
}

// The box emptied by a real Backspace over its text, selected by the
// script: a triple click took 130 to 300 ms in Firefox, for each of the
// many codes typed.
async function typeCode(text, wait = settled) {
  await tab.$eval('#code', (box) => {
    box.focus();
    box.select();
  });
  await tab.keyboard.press('Backspace');
  if (text.length <= 64) {
    await tab.type('#code', text);
  } else {
    await paste(tab, '#code', text);
  }
  assert.equal(await tab.$eval('#code', (box) => box.value), text);
  await wait();
}

async function shown() {
  return tab.evaluate(() => {
    const $ = (id) => document.getElementById(id);
    const box = !$('report-box').hidden;
    return {
      out: box && !$('report').hidden ? $('report').textContent : '',
      // A refusal instead of the report, or a warning beside it.
      err: box && !$('refusal').hidden ? $('refusal').textContent
        : box && !$('warning').hidden ? $('warning').textContent : '',
      refused: box && !$('refusal').hidden,
      // The report folded away, a click from view.
      folded: box && !$('report-box').open,
      notCode: $('not-code').hidden ? null : $('not-code-reason').textContent,
      fromOne: $('glance').hidden || $('from-one').hidden ? null : $('from-one-date').textContent,
      intro: $('glance').hidden ? null : $('glance-intro').textContent,
      exact: $('glance').hidden ? null : $('exact').textContent,
      toCome: $('glance').hidden || $('to-come').hidden ? null : $('to-come').textContent,
      differs: $('differs').hidden ? null : $('differs').textContent,
      marked: [...document.querySelectorAll('#month-days [aria-current="date"]')].map((c) => c.textContent),
      monthName: $('month').hidden ? null : $('month-name').textContent,
      empty: !$('empty').hidden,
    };
  });
}

const months = ['January', 'February', 'March', 'April', 'May', 'June', 'July', 'August',
  'September', 'October', 'November', 'December'];

// The native program's table line for what was typed, as one line:
// { code, date, note }.
function tableLine(code) {
  const [, date, note] = hdstamp(['--table'], `${code}\n`).out.replace(/\n$/, '').split('\t');
  return { date, note };
}

describe('one code', () => {
  before(() => open());

  test('an empty box explains, and refuses nothing', async () => {
    // The licences' comment after the doctype keeps the page in standards mode.
    assert.equal(await tab.evaluate(() => document.compatMode), 'CSS1Compat');
    const now = await shown();
    assert.equal(now.empty, true);
    assert.equal(now.err, '');
    assert.equal(now.out, '');
  });

  const fixtures = need('HDSTAMP_FIXTURES');
  const listed = readFileSync(join(fixtures, 'list-mixed.txt'), 'latin1').split(/\r?\n/);
  const cases = [
    // The command-line fixtures' codes.
    '05062', '9853', '050612', 'abcde', '0506-99999', '%n%s', ' 9853', '\t05062 ',
    // Refusals, and options typed into the box.
    '12', '-1', '--verison', '--help', '-h', '--version', '--list', '--table', '--', '05069999999999',
    // Dates still to come, with and without what the code with its 0 gives;
    // before the maker's first year; what no label carries; a label that
    // may be a number that lost its 0, which stands as made.
    '6162', '61062', '7253', '99999', '1451',
    // As spreadsheets write a cell: no-break spaces around it, quotes.
    ' 05434 ', '"05062"', '　"9853"',
    // What a list refuses as no code, but the argument reads with a warning.
    'ST3500418AS', 'Date Code', '05 062', '05062,9853', '05062a', '-5062', '05\t062',
    '\u{1F4BE}\u{1F4BE}', 'ü'.repeat(50),
    // The day field's ends: dates millions of years away, beyond the
    // browser's own calendar.
    '05062147483647', '0506-2147483648',
    // Bytes above ASCII, short and long (the shim once miscounted these).
    'é05062', '05062 日本', '\u{1F4BE}0506', 'ü'.repeat(3000),
    // A code near the longest Linux passes: 128 KiB.
    `0506${'0'.repeat(128 * 1024 - 6)}2`,
    // Markup is text.
    '<img src=x onerror=alert(1)>', '</pre><script>alert(1)</script>',
    // The list fixture's lines, as if each were typed.
    ...listed.filter((line) => line.trim() !== '' && !line.includes('\0')),
  ];
  for (const code of cases) {
    const name = code.length > 40 ? `${code.slice(0, 12)}... (${code.length} characters)` : JSON.stringify(code);
    test(`${name} shows what the program writes`, async () => {
      await typeCode(code);
      const expected = hdstamp([code]);
      const now = await shown();
      assert.equal(now.out, expected.out);
      assert.equal(now.err, expected.err);
      // A refusal stands instead of the report, a warning beside it.
      assert.equal(now.refused, expected.status !== 0 && expected.err !== '');
      // The glance is the table's line: its reason where it has no date,
      // a date still to come with its note, or the date it was made on.
      const row = tableLine(code);
      assert.equal(now.notCode, row.date === '' ? row.note : null);
      // No date of manufacture on the screen for what has none (the
      // argument drew a warning): the report is folded away.
      const made = row.date !== '' && expected.err === '';
      assert.equal(now.folded, !made);
      if (row.date === '') {
        assert.equal(now.exact, null);
        return;
      }
      const [, year, month, day] = /^([+-]?\d+)-(\d+)-(\d+)$/.exec(row.date);
      const exact = { year, month: Number(month), day: Number(day) };
      assert.equal(now.intro, made ? 'Made on' : 'Not a date of manufacture:');
      assert.equal(now.toCome, row.note === '' ? null : row.note);
      const date = new Date(0);
      date.setUTCFullYear(Number(exact.year), exact.month - 1, exact.day);
      const written = `${exact.day} ${months[exact.month - 1]} ${exact.year}`;
      if (Number.isNaN(date.getTime())) {
        // Beyond JavaScript's dates: the date alone, without its weekday
        // or month.
        assert.equal(now.exact, written);
        assert.equal(now.monthName, null);
        return;
      }
      const weekday = date.toLocaleDateString('en-GB', { weekday: 'long', timeZone: 'UTC' });
      assert.equal(now.exact, `${weekday}, ${written}`);
      if (!made) {
        assert.equal(now.monthName, null);
        return;
      }
      // Counting the week and the day from 1: seven days and one earlier.
      const early = new Date(date.getTime() - 8 * 86400000);
      if (!Number.isNaN(early.getTime())) {
        const earlyWeekday = early.toLocaleDateString('en-GB', { weekday: 'long', timeZone: 'UTC' });
        assert.equal(now.fromOne, `${earlyWeekday}, ${early.getUTCDate()} `
          + `${months[early.getUTCMonth()]} ${early.getUTCFullYear()}`);
      }
      assert.deepEqual(now.marked, [String(exact.day)]);
      assert.equal(now.monthName, `${months[exact.month - 1]} ${exact.year}`);
    });
  }

  test('a report that prints another day says so', async () => {
    await typeCode('01261'); // 365-day years: 01/01/2001 for 2000-12-31
    const now = await shown();
    assert.equal(now.exact, 'Sunday, 31 December 2000');
    assert.match(now.differs, /prints 01\/01\/2001\./);
    await typeCode('05062');
    assert.equal((await shown()).differs, null);
    assert.equal((await shown()).fromOne, 'Sunday, 8 August 2004');
  });

  test('markup typed into the box adds no element and opens no dialog', async () => {
    const count = () => tab.evaluate(() => document.querySelectorAll('*').length);
    await typeCode('05062');
    const before = await count();
    for (const code of ['<img src=x onerror=alert(1)>', '</pre><script>alert(1)</script>']) {
      await typeCode(code);
      await typeCode('05062');
      assert.equal(await count(), before);
    }
    assert.deepEqual(dialogs, []);
  });
});

describe('the file', () => {
  test('carries the licences of what it holds', () => {
    const text = readFileSync(need('HDSTAMP_PAGE'), 'utf8');
    const shim = readFileSync(modules.resolve('@bjorn3/browser_wasi_shim').replace(/dist\/index\.js$/, 'LICENSE-MIT'), 'utf8');
    const notices = /^<!--\n([^]*?)-->$/m.exec(text)?.[1] ?? '';
    assert.ok(notices.includes(shim), 'the shim\'s MIT licence');
    assert.match(notices, /^hdstamp \S+: Copyright \(c\) \d{4} the hdstamp developers\. MIT licence/);
    // At the top of the file, as the page's footer says: right after the
    // doctype (a comment before it would put browsers in quirks mode),
    // before the program and the script.
    assert.ok(text.startsWith('<!doctype html>\n<!--\n'), 'the licences right after the doctype');
  });
});

describe('from a web server', () => {
  test('the page served over http answers as from a file, and asks for nothing more', async () => {
    const body = readFileSync(need('HDSTAMP_PAGE'));
    const served = [];
    const server = createServer((request, response) => {
      served.push(request.url);
      response.writeHead(200, { 'content-type': 'text/html; charset=utf-8' });
      response.end(body);
    });
    await new Promise((listening) => server.listen(0, '127.0.0.1', listening));
    try {
      await load(`http://127.0.0.1:${server.address().port}/hdstamp.html?code=05062`);
      await started();
      await settled();
      assert.equal((await shown()).out, hdstamp(['05062']).out);
      // Nothing but the page reaches the server, whatever is typed or pasted.
      await typeCode('9853');
      await paste(tab, '#list', '05062\n12');
      await settled();
      assert.deepEqual(served, ['/hdstamp.html?code=05062']);
    } finally {
      server.close();
    }
  });
});

describe('a link', () => {
  test('?code= opens with its answer, and typing keeps the address in step', async () => {
    await open('?code=05062');
    const start = await tab.evaluate(() => window.history.length);
    assert.equal((await shown()).out, hdstamp(['05062']).out);
    // The address follows once typing pauses.
    const addressHolds = (code) => waitFor(`the address to hold ?code=${code}`, answerBound,
      (c) => new URL(window.location.href).searchParams.get('code') === c, code);
    await typeCode('9853');
    await addressHolds('9853');
    await typeCode('é 05 062');
    await addressHolds('é 05 062');
    assert.equal(await tab.evaluate(() => window.history.length), start);
    await load();
    await started();
    await settled();
    assert.equal((await shown()).out, hdstamp(['é 05 062']).out);
  });
});

describe('many codes', () => {
  before(() => open());

  // What the page shows: its rows as "LINE\tCODE\tDATE\tNOTE", its refused
  // lines as "line N: CODE REASON".
  // The page lays out a table's first rows (at least this many), more as
  // it is scrolled, and the refused lines' first ones as their box shows
  // them, a frame after the answer.
  const firstRows = 40;
  const rowsShown = () => tab.$$eval('#list-rows tr', (trs) => trs.map((tr) => [...tr.cells].map((c) => c.textContent).join('\t')));
  async function refusalsShown() {
    await waitFor('the refused lines laid out', answerBound, () => document.getElementById('list-refusals-box').hidden
      || document.getElementById('list-refusals').children.length > 0);
    return tab.$$eval('#list-refusals li', (lis) => lis.map((li) => li.textContent));
  }
  // The same from the native program's table: its first rows, as many as
  // shown, which must be all of them or at least the first firstRows.
  const tableOf = (bytes) => strict.decode(nativeRun(['--table'], bytes).stdout);
  const linesOf = (table) => table.split('\n').slice(0, -1);
  function prefixOf(expected, shown) {
    assert.ok(shown.length >= Math.min(expected.length, firstRows), `${shown.length} shown of ${expected.length}`);
    return expected.slice(0, shown.length);
  }
  async function assertRows(table) {
    const shown = await rowsShown();
    assert.deepEqual(shown, prefixOf(linesOf(table).map((line, i) => `${i + 1}\t${line}`), shown));
  }
  async function assertRefusals(table, unit = 'line') {
    const shown = await refusalsShown();
    assert.deepEqual(shown, prefixOf(linesOf(table).map((line, i) => [i + 1, ...line.split('\t')])
      .filter(([, code, date, note]) => date === '' && (code !== '' || note !== '') && note !== "the column's header")
      .map(([n, code, , note]) => `${unit} ${n}: ${code} ${note}`), shown));
  }
  // The bytes of the file the button offers: the Blob the page made,
  // brought over as base64 text (an array of its bytes would cross the
  // browser's protocol as a value for each byte: half a minute in Firefox
  // for a table of 100,000 lines).
  async function downloaded(button) {
    const before = await tab.evaluate(() => window.hdstampBlobs.length);
    await tab.click(button);
    await waitFor(`a file from ${button}`, answerBound, (n) => window.hdstampBlobs.length > n, before);
    const url = await tab.evaluate(() => new Promise((resolve, reject) => {
      const reader = new FileReader();
      reader.onload = () => resolve(reader.result);
      reader.onerror = () => reject(reader.error);
      reader.readAsDataURL(window.hdstampBlobs.at(-1));
    }));
    return Buffer.from(url.slice(url.indexOf(',') + 1), 'base64');
  }
  // The text the button copies.
  async function copied(button) {
    const before = await tab.evaluate(() => window.hdstampCopied.length);
    await tab.click(button);
    await waitFor(`a copy from ${button}`, answerBound, (n) => window.hdstampCopied.length > n, before);
    return tab.evaluate(() => window.hdstampCopied.at(-1));
  }

  // CRLF lines, refused lines of every kind, bytes above ASCII, a
  // byte-order mark at the start, a date still to come.
  const mixed = '\ufeff05062\r\n9853\r\n12\r\n\r\n  0506-300\r\n--help\r\nST3500418AS\r\n'
    + 'é05062\r\n05 062\r\n\\506\r\n68011';

  // The text is made UTF-8 in two parts where it begins in ASCII: without
  // its byte-order mark, its first character above ASCII is its 53rd.
  for (const [name, text] of [['', mixed], [', ASCII before its 53rd character', mixed.slice(1)]]) {
    test(`a pasted list gives what --table gives, and its files are its bytes${name}`, async () => {
      await paste(tab, '#list', text);
      await settled();
      const bytes = Buffer.from(text, 'utf8');
      const table = tableOf(bytes);
      await assertRows(table);
      await assertRefusals(table);
      const list = nativeRun(['--list'], bytes);
      assert.deepEqual(await downloaded('#download-table'), Buffer.from(table));
      assert.deepEqual(await downloaded('#download-refusals'), list.stderr);
      assert.equal(await tab.$eval('#list-summary', (p) => p.textContent),
        'The list: 11 lines, 3 dates, 7 refused lines, 1 blank line.');
    });
  }

  test('an opened file is read under its own name, UTF-16 too', async () => {
    const folder = mkdtempSync(join(tmpdir(), 'hdstamp-page-file-'));
    try {
      for (const [name, bytes] of [['codes.csv', Buffer.from(mixed, 'utf8')],
        ['unicode.txt', Buffer.concat([Buffer.from([0xff, 0xfe]), Buffer.from(mixed.slice(1), 'utf16le')])]]) {
        writeFileSync(join(folder, name), bytes);
        await paste(tab, '#list', '');
        await settled();
        const input = await tab.$('#file');
        await input.uploadFile(join(folder, name));
        await waitFor(`the opened file's summary (${name})`, answerBound,
          (n) => document.getElementById('list-summary').textContent.startsWith(`${n}:`), name);
        await settled();
        // As `hdstamp --list NAME` in the file's folder: its refusals say
        // NAME:LINE.
        const list = nativeRun(['--list', name], '', folder);
        assert.deepEqual(await downloaded('#download-refusals'), list.stderr);
        assert.ok(strict.decode(list.stderr).startsWith(`hdstamp: ${name}:3: `));
        assert.deepEqual(await downloaded('#download-table'), nativeRun(['--table', name], '', folder).stdout);
        assert.equal(await tab.$eval('#list', (box) => box.value), '');
      }
    } finally {
      rmSync(folder, { recursive: true, force: true });
    }
  });

  // The program's words after "warning: " on the line that ends with end,
  // or null.
  const warningWords = (err, end) => err.split('\n').filter((line) => line.endsWith(end))
    .map((line) => /^hdstamp: .*?: warning: (.*)$/.exec(line)[1])[0] ?? null;
  const lostZerosEnd = '; --lost-zeros reads them with their zeros';
  const bothDatesEnd = "; a table's notes name both dates";
  const shownOrNull = (id) => tab.$eval(id, (p) => (p.hidden || p.closest('[hidden]') ? null : p.textContent));

  // Columns a spreadsheet kept as numbers: codes that plainly lost their
  // zeros with four-digit ones that may have; four-digit ones alone, each
  // also a label as it stands (a batch of fiscal 01, 08 and 09); a column
  // typed as text, its zeros kept.
  const keptColumns = ['7253\n1451\n224\n05062\n', '8474\n9504\n1485\n2104\n1451\n', '05062\n01451\n9853\n'];
  for (const column of keptColumns) {
    test(`a column kept as numbers is counted, and read with its zeros on request: ${JSON.stringify(column)}`, async () => {
      await paste(tab, '#list', column);
      await settled();
      const plain = hdstamp(['--table'], column);
      const said = warningWords(plain.err, lostZerosEnd);
      assert.equal(await shownOrNull('#lost-zeros-said'), said && `${said.slice(0, -lostZerosEnd.length)}.`);
      assert.deepEqual(await downloaded('#download-table'), Buffer.from(plain.out));
      if (said === null) return;
      for (const withZeros of [true, false]) {
        await tab.click('#lost-zeros-choice');
        await settled();
        const options = withZeros ? ['--lost-zeros'] : [];
        const table = hdstamp(['--table', ...options], column);
        assert.deepEqual(await downloaded('#download-table'), Buffer.from(table.out));
        assert.deepEqual(await downloaded('#download-refusals'), nativeRun(['--list', ...options], column).stderr);
        await assertRows(table.out);
        assert.equal(await tab.$eval('#lost-zeros-choice', (b) => b.getAttribute('aria-pressed')), String(withZeros));
        // The count stays, so that the choice can be taken back; with the
        // zeros, what the program says of codes that are labels as they
        // stand too.
        assert.equal(await shownOrNull('#lost-zeros-said'), `${said.slice(0, -lostZerosEnd.length)}.`);
        const both = warningWords(table.err, bothDatesEnd);
        assert.equal(await shownOrNull('#lost-zeros-chosen'), withZeros && both !== null ? `${both}.` : null);
      }
    });
  }

  test('a column typed as text offers no reading with zeros', async () => {
    await paste(tab, '#list', '05062\n');
    await settled();
    assert.equal(await tab.$eval('#lost-zeros', (d) => d.hidden), true);
  });

  test('a copied range and a sheet ask for the codes\' column and answer it, one row per row', async () => {
    const range = Array.from({ length: 40 }, (_, i) => `5QM${String(i).padStart(5, '0')}\tST3500418AS\t`
      + `${['05062', '1203', '9853', '12'][i % 4]}\t${i % 3 === 0 ? '' : 'ok'}`).join('\n');
    const pasted = `Serial\tModel\tDate Code\tNote\n${range}\n`;
    await paste(tab, '#list', pasted);
    await settled();
    const choices = () => tab.$$eval('#column-choices button', (bs) => bs.map((b) => b.textContent));
    assert.deepEqual(await choices(), ['1: Serial', '2: Model', '3: Date Code', '4: Note']);
    assert.equal(await tab.$eval('#list-result', (d) => d.hidden), true);
    const [, , dateCode] = await tab.$$('#column-choices button');
    await dateCode.click();
    await settled();
    const table = nativeRun(['--table', '--column', 'Date Code'], pasted).stdout;
    await assertRows(strict.decode(table));
    await assertRefusals(strict.decode(table), 'row');
    assert.equal(await tab.$eval('#list-unit', (th) => th.textContent), 'Row');
    // What is offered to paste beside the sheet lines up with it: the
    // table, copied or downloaded, a line for each of its 41 rows (the
    // header's with them), the program's bytes; nothing else is offered
    // to copy, and the one other download is the refused rows' report.
    assert.equal(table.toString().split('\n').length - 1, 41);
    assert.match(await tab.$eval('#list-summary', (p) => p.textContent), /^The list: 41 rows, /);
    assert.deepEqual(await downloaded('#download-table'), table);
    assert.equal(await copied('#copy-table'), strict.decode(table));
    const offered = await tab.$$eval('#list-result button, #list-result a',
      (all) => all.filter((b) => !b.closest('[hidden]')).map((b) => b.textContent));
    assert.deepEqual(offered.filter((text) => /copy|download/i.test(text)), [
      'Copy the table: a line for each row', 'Download the table: a line for each row (hdstamp-table.tsv)',
      'Download the refused lines and warnings (hdstamp-refused.txt)']);
    // The same header again, as a spreadsheet's CSV opened from a file:
    // the column chosen stays.
    const sheet = readFileSync(join(need('HDSTAMP_FIXTURES'), 'sheets', 'inventory-comma.csv'));
    const folder = mkdtempSync(join(tmpdir(), 'hdstamp-page-sheet-'));
    try {
      writeFileSync(join(folder, 'inventory.csv'), sheet);
      await (await tab.$('#file')).uploadFile(join(folder, 'inventory.csv'));
      await waitFor('the sheet\'s summary', answerBound,
        () => document.getElementById('list-summary').textContent.startsWith('inventory.csv:'));
      await settled();
      const inventory = nativeRun(['--table', '--column', 'Date Code', 'inventory.csv'], '', folder).stdout;
      assert.deepEqual(await downloaded('#download-table'), inventory);
      assert.equal(await copied('#copy-table'), strict.decode(inventory));
      const messages = nativeRun(['--list', '--column', 'Date Code', 'inventory.csv'], '', folder).stderr;
      assert.deepEqual(await downloaded('#download-refusals'), messages);
      // Its notes hold line breaks, so its rows are not its lines: the
      // program's message for a row, the page's table and its refused
      // rows name the same row.
      const rows = strict.decode(inventory).split('\n').slice(0, -1);
      await assertRows(strict.decode(inventory));
      await assertRefusals(strict.decode(inventory), 'row');
      const numbered = new Set([...strict.decode(messages).matchAll(/^hdstamp: inventory\.csv:(\d+): /gm)]
        .map((m) => Number(m[1])));
      rows.forEach((line, i) => {
        const [, date, note] = line.split('\t');
        if (date === '' && note !== '' && note !== "the column's header") {
          assert.ok(numbered.has(i + 1), `row ${i + 1}, refused in the table, has the program's message`);
        }
      });
      for (const n of numbered) assert.notEqual(rows[n - 1]?.split('\t')[2] ?? '', '', `row ${n}, named by a message, has a note or reason`);
    } finally {
      rmSync(folder, { recursive: true, force: true });
    }
    // One column: no question.
    await paste(tab, '#list', '05062\n9853\n');
    await settled();
    assert.equal(await tab.$eval('#columns', (f) => f.hidden), true);
  });

  test('of two files dropped at once, the later is answered, under its name', async () => {
    await paste(tab, '#list', '');
    await settled();
    // The first is large, so that its reading ends last.
    const first = `${'05062\n'.repeat(400000)}`;
    const second = '9853\n12\n';
    await tab.evaluate((one, two) => {
      const drop = (file) => {
        const data = new DataTransfer();
        data.items.add(file);
        document.dispatchEvent(new DragEvent('drop', { dataTransfer: data, bubbles: true, cancelable: true }));
      };
      window.hdstampFirst = new File([one], 'first.txt');
      drop(window.hdstampFirst);
      drop(new File([two], 'second.txt'));
    }, first, second);
    await waitFor('the second file\'s summary', answerBound,
      () => document.getElementById('list-summary').textContent.startsWith('second.txt:'));
    // The first file's bytes have been read by now (a later read of the
    // same file has ended), and its answer is not shown.
    await tab.evaluate(async () => {
      await window.hdstampFirst.arrayBuffer();
      await new Promise((done) => { setTimeout(done, 0); });
    });
    await settled();
    assert.ok((await tab.$eval('#list-summary', (p) => p.textContent)).startsWith('second.txt: 2 lines'));
    await assertRows(tableOf(Buffer.from(second)));
    assert.equal(await tab.$eval('#pile-name', (p) => p.textContent), 'second.txt, opened');
  });

  test('a real paste of 100,000 codes is held, not laid out, and answered', async () => {
    const lines = Array.from({ length: 100000 }, (_, i) => (i % 100 === 99 ? 'n/a' :
      `${String((69 + (i % 57)) % 100).padStart(2, '0')}${String(i % 53).padStart(2, '0')}${i % 7}`));
    const text = `${lines.join('\r\n')}\r\n`;
    await tab.click('#code', { count: 3 });
    await trustedPaste(tab, '#list', text);
    await waitFor('the pasted pile\'s summary', answerBound,
      () => document.getElementById('list-summary').textContent.startsWith('The pasted lines:'));
    await settled();
    const counts = await tab.evaluate(() => ({
      rows: document.querySelectorAll('#list-rows tr').length,
      refusals: document.querySelectorAll('#list-refusals li').length,
      summary: document.getElementById('list-summary').textContent,
      pile: document.getElementById('pile').hidden ? null : document.getElementById('pile-name').textContent,
      box: document.getElementById('list').value.length,
    }));
    // What the screen shows, not the 100,000.
    assert.ok(counts.rows >= firstRows && counts.rows <= 5 * firstRows, `${counts.rows} rows in the document`);
    assert.ok(counts.refusals <= 5 * firstRows, `${counts.refusals} refused lines in the document`);
    assert.equal(counts.box, 0, 'the box holds none of the pile');
    assert.equal(counts.pile, '100,000 pasted lines');
    const table = tableOf(Buffer.from(text));
    const refused = table.split('\n').filter((l) => /^[^\t]*\t\t./.test(l)).length;
    assert.equal(counts.summary, `The pasted lines: 100,000 lines, ${(100000 - refused).toLocaleString('en')} dates, `
      + `${refused.toLocaleString('en')} refused lines.`);
    assert.deepEqual(await downloaded('#download-table'), Buffer.from(table));
    await assertRows(table);
    // The code box answers as it does with an empty list.
    await typeCode('9853');
    assert.equal((await shown()).out, hdstamp(['9853']).out);
    // Typing into the box starts a new list in place of the pile.
    await tab.focus('#list');
    await tab.keyboard.type('9853');
    await settled();
    await waitFor('the typed list\'s summary', answerBound,
      () => document.getElementById('list-summary').textContent.startsWith('The list:'));
    assert.equal(await tab.$eval('#pile', (p) => p.hidden), true);
    assert.deepEqual(await rowsShown(), ['1\t9853\t1997-08-12\t']);
    await paste(tab, '#list', '');
    await settled();
  });

  test('a long table lays out its first rows, and more as it is scrolled', async () => {
    const text = Array.from({ length: 2400 }, (_, i) => (i % 400 === 7 ? 'ST3500418AS'
      : `${String(i % 100).padStart(2, '0')}${String(i % 53).padStart(2, '0')}${i % 7}`)).join('\n');
    await paste(tab, '#list', text);
    await settled();
    const table = tableOf(Buffer.from(text));
    await assertRows(table);
    assert.equal(await tab.$eval('#list-table', (t) => t.getAttribute('aria-rowcount')), '2401');
    for (const more of [2 * firstRows, 3 * firstRows]) {
      await tab.$eval('#list-table-box', (box) => { box.scrollTop = box.scrollHeight; });
      await waitFor(`${more} rows, the table scrolled to its end`, answerBound,
        (n) => document.querySelectorAll('#list-rows tr').length >= n, more);
      await assertRows(table);
    }
  });

  // The answer to a file opened (or dropped) under its name in folder.
  async function openFile(folder, name, how) {
    if (how === 'opened') {
      await (await tab.$('#file')).uploadFile(join(folder, name));
    } else {
      await tab.evaluate((bytes, file) => {
        const data = new DataTransfer();
        data.items.add(new File([Uint8Array.from(atob(bytes), (c) => c.charCodeAt(0))], file));
        document.dispatchEvent(new DragEvent('drop', { dataTransfer: data, bubbles: true, cancelable: true }));
      }, readFileSync(join(folder, name)).toString('base64'), name);
    }
    await waitFor(`the answer to ${name}`, answerBound, (pile) => document.getElementById('pile-name').textContent === pile
      && document.getElementById('list-answer').getAttribute('aria-busy') === 'false', `${name}, opened`);
  }

  // An empty file: the program reads nothing and answers with no line, and
  // the page has no share read to show.
  test('an empty file opened is answered, with no error on the page', async () => {
    const folder = mkdtempSync(join(tmpdir(), 'hdstamp-page-empty-'));
    try {
      writeFileSync(join(folder, 'empty.txt'), '');
      await paste(tab, '#list', '');
      await settled();
      const before = said.length;
      await openFile(folder, 'empty.txt', 'opened');
      assert.deepEqual(said.slice(before).filter((line) => line.startsWith('error: ')), []);
      assert.equal(await shownOrNull('#list-summary'), 'empty.txt: 0 lines, 0 dates, 0 refused lines.');
    } finally {
      rmSync(folder, { recursive: true, force: true });
    }
  });

  // A spreadsheet program's own file gets the program's message, and no
  // question of its columns, whether opened or dropped.
  for (const [name, how] of [['one-row.xlsx', 'opened'], ['one-row.ods', 'opened'], ['one-row.xls', 'opened'],
    ['one-row.xlsx', 'dropped']]) {
    test(`a spreadsheet program's own file, ${how}, is named, not read: ${name}`, async () => {
      const folder = mkdtempSync(join(tmpdir(), 'hdstamp-page-own-file-'));
      try {
        writeFileSync(join(folder, name), readFileSync(join(need('HDSTAMP_FIXTURES'), 'sheets', name)));
        await paste(tab, '#list', '');
        await settled();
        await openFile(folder, name, how);
        const header = nativeRun(['--header', name], '', folder);
        assert.equal(header.status, 1, 'the program refuses the file');
        assert.equal(header.stdout.length, 0);
        assert.equal(await shownOrNull('#list-message'), strict.decode(header.stderr));
        assert.equal(await tab.$eval('#columns', (f) => f.hidden), true);
        assert.equal(await tab.$eval('#list-result', (d) => d.hidden), true);
      } finally {
        rmSync(folder, { recursive: true, force: true });
      }
    });
  }

  test('a sheet whose header row cannot be read says why, in place of the question', async () => {
    const pasted = 'Serial,"Model,Date Code\n5QM1,ST3500418AS,05062\n';
    await paste(tab, '#list', pasted);
    await settled();
    const header = hdstamp(['--header'], pasted);
    assert.equal(header.status, 1, 'the program refuses the header row');
    assert.equal(header.out, '');
    assert.equal(await shownOrNull('#list-message'), header.err);
    assert.equal(await tab.$eval('#columns', (f) => f.hidden), true);
    // Its lines are answered as a list's.
    await assertRows(tableOf(pasted));
  });

  test('typing into the list box answers once typing pauses, not at each key', async () => {
    await open('#held-timers');
    await settled();
    const answers = await tab.evaluate(() => {
      window.hdstampAnswers = 0;
      new MutationObserver(() => { window.hdstampAnswers += 1; })
        .observe(document.getElementById('list-result'), { childList: true, subtree: true, characterData: true });
      return window.hdstampAnswers;
    });
    await tab.focus('#list');
    await tab.keyboard.type('05062\n12\n');
    // However long the keys took, the page has not answered: its pause
    // has not come.
    assert.equal(await tab.evaluate(() => window.hdstampAnswers), answers);
    await tab.evaluate(() => window.hdstampFireTimers(300));
    await settled();
    await assertRows(tableOf('05062\n12\n'));
    await open();
  });
});

describe('a file of 4,000,000 lines', () => {
  test('is read while the code box answers, and its table is the program\'s', async () => {
    const folder = mkdtempSync(join(tmpdir(), 'hdstamp-page-large-'));
    try {
      // Dates of every fiscal year from 69 to 25, one line in a hundred
      // no code.
      const name = 'codes.txt';
      const text = `${Array.from({ length: 4000000 }, (_, i) => (i % 100 === 99 ? 'n/a'
        : `${String((69 + ((i * 37) % 57)) % 100).padStart(2, '0')}${String((i * 11) % 53).padStart(2, '0')}${i % 7}`))
        .join('\n')}\n`;
      writeFileSync(join(folder, name), text);
      const table = nativeRun(['--table', name], '', folder).stdout;
      // A page of its own (a new document, not the same one at another
      // #fragment), so that the worker's messages can be held.
      await open('?held#held-worker');
      await (await tab.$('#file')).uploadFile(join(folder, name));
      // The program has said how far it has read, and its answer is held:
      // the file is still being read while keys go into the code box.
      await waitFor('the program to say how far it has read', answerBound, () => window.hdstampHolding());
      for (const code of ['05062', '9853', '7253']) {
        await typeCode(code, answered);
        assert.equal((await shown()).out, hdstamp([code]).out);
      }
      assert.equal(await tab.$eval('#list-answer', (d) => d.getAttribute('aria-busy')), 'true');
      // And while its answer is laid out.
      await tab.evaluate(() => window.hdstampLetGo());
      await typeCode('1451', answered);
      assert.equal((await shown()).out, hdstamp(['1451']).out);
      await waitFor('the file\'s summary', 10 * answerBound,
        (n) => document.getElementById('list-summary').textContent.startsWith(`${n}:`), name);
      await settled();
      const lines = strict.decode(table).split('\n').slice(0, -1);
      const refused = lines.filter((line) => /^[^\t]*\t\t./.test(line)).length;
      assert.equal(await tab.$eval('#list-summary', (p) => p.textContent), `${name}: 4,000,000 lines, `
        + `${(4000000 - refused).toLocaleString('en')} dates, ${refused.toLocaleString('en')} refused lines.`);
      const rows = await tab.$$eval('#list-rows tr', (trs) => trs.map((tr) => [...tr.cells].map((c) => c.textContent).join('\t')));
      assert.ok(rows.length >= 40 && rows.length <= 200, `${rows.length} rows in the document`);
      assert.deepEqual(rows, lines.slice(0, rows.length).map((line, i) => `${i + 1}\t${line}`));
      // Its download is the program's table, compared by its SHA-256: 100 MB
      // do not cross from the browser quickly.
      const before = await tab.evaluate(() => window.hdstampBlobs.length);
      await tab.click('#download-table');
      await waitFor('the table\'s download', answerBound, (n) => window.hdstampBlobs.length > n, before);
      const digest = await tab.evaluate(async () => {
        const bytes = await window.hdstampBlobs.at(-1).arrayBuffer();
        return [...new Uint8Array(await crypto.subtle.digest('SHA-256', bytes))]
          .map((b) => b.toString(16).padStart(2, '0')).join('');
      });
      assert.equal(digest, createHash('sha256').update(table).digest('hex'));
    } finally {
      rmSync(folder, { recursive: true, force: true });
    }
    await open();
  });
});

describe('a page that cannot start', () => {
  test('says so, in the page', async () => {
    const folder = mkdtempSync(join(tmpdir(), 'hdstamp-page-broken-'));
    try {
      // The program's bytes damaged: it does not compile.
      const text = readFileSync(need('HDSTAMP_PAGE'), 'utf8')
        .replace(/(<script type="application\/octet-stream" id="program">)[^<]{64}/, '$1' + 'A'.repeat(64));
      const broken = join(folder, 'broken.html');
      writeFileSync(broken, text);
      await load(pathToFileURL(broken).href);
      await waitFor('the page to say it cannot start', startBound,
        () => document.documentElement.dataset.failed !== undefined);
      const said = await tab.$eval('#failed', (p) => (p.hidden ? '' : p.textContent));
      assert.match(said, /^hdstamp could not start: /);
      assert.equal(await tab.$eval('#starting', (p) => p.hidden), true);
    } finally {
      rmSync(folder, { recursive: true, force: true });
    }
  });
});

describe('the page keeps to itself', () => {
  test('it requests nothing but itself, and its policy holds', async () => {
    requests.length = 0;
    await open('?code=05062');
    await typeCode('9853');
    // Chromium reports the page's own load, and its worker's script, the
    // page's own made into a blob: URL; Firefox reports no load of a file.
    // The server above counts what a served page asks for.
    assert.deepEqual(requests.map((u) => u.split('?')[0]).filter((u) => u !== page && !u.startsWith('blob:')), []);
    const csp = await tab.$eval('meta[http-equiv="Content-Security-Policy"]', (m) => m.content);
    assert.match(csp, /default-src 'none'/);
    // A script the page did not carry does not run.
    const ran = await tab.evaluate(() => {
      const s = document.createElement('script');
      s.textContent = 'window.hdstampInjected = true;';
      document.body.append(s);
      return window.hdstampInjected === true;
    });
    assert.equal(ran, false);
    // The browser reports the refusal in a task of its own, after the
    // script that was refused.
    await waitFor('the policy\'s report of the script it refused (securitypolicyviolation)', answerBound,
      () => window.hdstampViolations !== undefined);
    assert.deepEqual(await tab.evaluate(() => window.hdstampViolations), ['script-src-elem']);
  });
});

describe('anyone can use it', () => {
  async function axe() {
    await tab.evaluate(axeSource);
    return tab.evaluate(async () => {
      const result = await window.axe.run(document, { resultTypes: ['violations'] });
      return result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target).join(', ')}`);
    });
  }

  // The dates on the screen broken across lines (a date in the table, in
  // a note or in a reason; the one code's note): each should stand on one.
  const brokenDates = () => tab.evaluate(() => [...document.querySelectorAll('.date-text, #list-rows td:nth-child(3)')]
    .filter((e) => e.getClientRects().length > 0).filter((e) => {
      const range = document.createRange();
      range.selectNodeContents(e);
      return new Set([...range.getClientRects()].map((r) => Math.round(r.bottom))).size > 1;
    }).map((e) => e.textContent));
  // Under the page's 36rem breakpoint (576 px) the table comes first, the
  // refused lines after it, folded under their count.
  const narrowScreen = (width) => width < 576;

  for (const width of [1024, 375, 320]) {
    test(`at ${width} px: no accessibility violation, nothing wider than the window, no date broken`, async () => {
      await tab.setViewport({ width, height: 900 });
      await open('?code=05062');
      await paste(tab, '#list', '05062\n12\n9853\n7253\n1451\nST3500418AS\n61062');
      await settled();
      assert.deepEqual(await axe(), []);
      const wide = await tab.evaluate(() => document.documentElement.scrollWidth);
      assert.ok(wide <= width, `${wide} px wide`);
      assert.deepEqual(await brokenDates(), []);
      const order = await tab.evaluate(() => {
        const table = document.getElementById('list-table-box').getBoundingClientRect();
        const refusals = document.getElementById('list-refusals-box').getBoundingClientRect();
        return { tableFirst: table.bottom <= refusals.top, open: document.getElementById('list-refusals-box').open };
      });
      assert.deepEqual(order, { tableFirst: true, open: !narrowScreen(width) });
      if (narrowScreen(width)) {
        await tab.click('#list-refusals-count');
        assert.equal(await tab.$eval('#list-refusals-box', (d) => d.open), true);
        assert.deepEqual(await axe(), []);
      }
      for (const code of ['7253', '61062', '1451']) {
        await typeCode(code);
        assert.deepEqual(await brokenDates(), [], `dates in the answer to ${code}`);
      }
      await typeCode('12');
      assert.deepEqual(await axe(), []);
      // Not a code: the list's reason, and the report with its warning.
      await typeCode('abcde');
      assert.deepEqual(await axe(), []);
      // Nothing typed makes the page wider than the window.
      for (const code of [`0506${'0'.repeat(128 * 1024 - 6)}2`, 'ü'.repeat(50), '\u{1F4BE}'.repeat(40)]) {
        await typeCode(code);
        const widest = await tab.evaluate(() => document.documentElement.scrollWidth);
        assert.ok(widest <= width, `${widest} px wide for a code of ${code.length} characters`);
      }
      await typeCode('05062');
      if (width !== 320) {
        mkdirSync(screenshots, { recursive: true });
        await tab.screenshot({ path: join(screenshots, `${kind}-${width}.png`), fullPage: true });
      }
      if (width === 1024) {
        // A long list's answer: its summary, its refused lines, its first rows.
        const codes = Array.from({ length: 2400 }, (_, i) => (i % 400 === 7 ? 'ST3500418AS'
          : `${String(i % 100).padStart(2, '0')}${String(i % 53).padStart(2, '0')}${i % 7}`));
        await paste(tab, '#list', codes.join('\n'));
        await settled();
        assert.deepEqual(await axe(), []);
        const section = await tab.$('#many-heading');
        await section.evaluate((h) => h.scrollIntoView());
        await tab.screenshot({ path: join(screenshots, `${kind}-${width}-list.png`) });
      }
    });
  }

  test('the keyboard reaches the box, the report and the list in turn', async () => {
    await open('?code=05062');
    const order = [];
    for (let i = 0; i < 4; ++i) {
      await tab.keyboard.press('Tab');
      order.push(await tab.evaluate(() => document.activeElement.id));
    }
    assert.deepEqual(order, ['code', 'report-heading', 'report', 'list']);
    // The list box takes typed lines too.
    await tab.keyboard.type('05062\n12\n');
    await settled();
    const rows = await tab.$$eval('#list-rows tr', (trs) => trs.map((tr) => [...tr.cells].map((c) => c.textContent).join('\t')));
    assert.deepEqual(rows, hdstamp(['--table'], '05062\n12\n').out.split('\n').slice(0, -1).map((l, i) => `${i + 1}\t${l}`));
  });
});
