// Page benchmark: prints each figure beside its goal, "MISSED" where it is
// missed, and exits 1 on a missed size ceiling. The times are printed with
// their goals but decide nothing: they are a browser's, some under emulated
// throttling, on whatever machine runs this, and vary from run to run by
// more than the goals' margins.
//
// Each time is what the user waits: from a trusted action (a real key
// press, the browser's own paste of text on the clipboard, a file chosen in
// the file input, a click) to the end of the page's work on the frame that
// lays out and paints the answer (a task posted from that frame's
// requestAnimationFrame callback, which runs before the layout); the page's
// own share (from the event it handles to the answer) is printed beside it.
// Opening a link is timed to its report in the document. Times against
// another run are medians of runs alternating with it.
//   - the page's size: a ceiling of 96 KiB, and of 40 KiB gzipped (zlib at
//     level 9, as a server or a packer would send it), that it must keep
//     to;
//   - the WebAssembly program run by node on a file of 1,000,000 codes
//     with --table: within 2.5x the native program (medians of 9);
//   - a key typed into the code box to its report on the screen, with the
//     CPU slowed 4x (DevTools' throttling), over 200 codes (each code but
//     its last character put in at once and its answer painted, then that
//     character's key): the 95th percentile within 50 ms, the page's own
//     share within 16 ms;
//   - opening ?code=05062 to its first report in the document, same
//     throttling, median of 21: within 100 ms of the document being parsed
//     (domInteractive);
//   - pasting 100,000 codes (CRLF lines, 1% refused, past dates) with
//     Ctrl+V to the summary on the screen: within 500 ms, and 1.5 s at 4x;
//     the page's JavaScript heap grows by at most 64 MiB; then a key typed
//     into the code box: 95th percentile within 50 ms unthrottled, the
//     page's own share within 16 ms at 4x;
//   - the same paste against its floor: a bare page whose paste handler
//     only counts the lines, plus the same program's own run over the same
//     text in the same browser: within 1.5x their sum (medians of 5);
//   - a file of 1,000,000 codes chosen, a list of 4,000,000 lines (a column
//     kept as numbers) chosen, then read with its zeros from the click on
//     "Read them with their zeros", and a sheet of 1,000,000 rows from the
//     click on its column: each to its summary on the screen within 1.25x
//     the same program run by node on the same file with the same options
//     (medians of 5; of 3 for the 4,000,000 lines, both readings, whose
//     runs are the longest by far), and beside that time, with no goal,
//     the same program's run alone in Chromium, in a page of its own on
//     the same file, its table kept in its chunks as the page keeps them;
//     its progress on the screen within 250 ms of the action; with a key
//     typed into the code box every 100 ms from the action until a second
//     after the answer is painted, no task longer than 50 ms on the page's
//     main thread (the Long Tasks API) and the slowest key answered within
//     100 ms; the 1,000,000 codes' table download, the native program's
//     bytes.
//
//   node bench/web.mjs PAGE NODE_MODULES_DIR CHROMIUM NATIVE_HDSTAMP HDSTAMP_WASM
// (bench/web.sh finds the five in a build tree.)
import { spawnSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { createRequire } from 'node:module';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { gzipSync } from 'node:zlib';
import { trustedPaste } from '../web/test/paste.mjs';

const [pagePath, modulesDir, chromium, native, wasm] = process.argv.slice(2);
if (!wasm) {
  console.error('usage: node bench/web.mjs PAGE NODE_MODULES_DIR CHROMIUM NATIVE_HDSTAMP HDSTAMP_WASM');
  process.exit(2);
}
const here = dirname(fileURLToPath(import.meta.url));
const modules = createRequire(resolve(modulesDir, 'package.json'));
const puppeteer = modules('puppeteer-core');
const page = pathToFileURL(resolve(pagePath)).href;
const runner = join(here, '..', 'cmake', 'emulators', 'wasi.mjs');

let missed = false;
// A figure beside its goal; decides: a miss fails the benchmark.
function figure(text, value, goal, unit, met, { own = null, decides = false } = {}) {
  if (decides) missed ||= !met;
  const share = own === null ? '' : ` (the page's own share ${own})`;
  console.log(`${text}: ${value} ${unit}${share} (goal: ${goal} ${unit}) ${met ? 'ok' : 'MISSED'}`);
}
const ms = (x) => x.toFixed(1);
// A ratio beside its goal, judged as it is printed (to two decimals), so
// that a figure never reads as its goal and missed.
function ratioFigure(text, ratio, goal, options) {
  const shown = ratio.toFixed(2);
  figure(text, shown, `<= ${goal}`, 'x', Number(shown) <= goal, options);
}
const median = (a) => [...a].sort((x, y) => x - y)[Math.floor((a.length - 1) / 2)];

const bytes = readFileSync(pagePath);
const zipped = gzipSync(bytes, { level: 9 }).length;
figure('page size', bytes.length, '<= 98304', 'bytes', bytes.length <= 98304, { decides: true });
figure('page size gzipped', zipped, '<= 40960', 'bytes', zipped <= 40960, { decides: true });

// The codes of the lists: dates that have been (fiscal years 69 to 99 and
// 00 to 25), every week and day, with one line in a hundred that is no
// code.
const codes = (count) => Array.from({ length: count }, (_, i) => (i % 100 === 99 ? 'n/a'
  : `${String((69 + ((i * 37) % 57)) % 100).padStart(2, '0')}${String((i * 11) % 53).padStart(2, '0')}${i % 7}`));

// The browser's home and the files are in a folder of its own in the
// temporary folder.
const work = mkdtempSync(join(tmpdir(), 'hdstamp-bench-'));
process.on('exit', () => rmSync(work, { recursive: true, force: true }));
const file = join(work, 'codes.txt');
writeFileSync(file, `${codes(1000000).join('\n')}\n`);
// A column a spreadsheet kept as numbers: its leading zeros dropped.
const kept = join(work, 'kept.txt');
writeFileSync(kept, `${codes(4000000).map((c) => c.replace(/^0+(?=\d)/, '')).join('\n')}\n`);
const sheet = join(work, 'inventory.csv');
writeFileSync(sheet, `Serial,Model,Date Code,Note\n${codes(1000000)
  .map((c, i) => `"5QM${i}","ST3500418AS",${c},"ok, tested"`).join('\n')}\n`);

// A run's wall time, in milliseconds, in an empty environment, as the
// other benchmarks run programs: what a machine's environment asks of node
// as it starts (NODE_EXTRA_CA_CERTS makes it read a file of certificates,
// a seventh of a second here) is no part of the program's time.
function timed(command, args) {
  const start = performance.now();
  const run = spawnSync(command, args, {
    stdio: ['ignore', 'ignore', 'pipe'], maxBuffer: 1 << 26, env: {},
  });
  if (run.error || run.status > 1) throw new Error(`${command} ${args.join(' ')}: ${run.error ?? run.stderr}`);
  return performance.now() - start;
}
const nodeRun = (args) => timed(process.execPath, ['--no-warnings', runner, wasm, ...args]);

// The WebAssembly program against the native one, nine runs each, in
// turn: a run takes half a second, and a shared machine's speed moves
// from one to the next.
{
  const nativeTimes = [];
  const nodeTimes = [];
  for (let i = 0; i < 9; ++i) {
    nativeTimes.push(timed(native, ['--table', file]));
    nodeTimes.push(nodeRun(['--table', file]));
  }
  ratioFigure(`the WebAssembly program run by node, --table on 1,000,000 codes, against the native program (medians `
    + `${median(nodeTimes).toFixed(0)} and ${median(nativeTimes).toFixed(0)} ms)`, median(nodeTimes) / median(nativeTimes), 2.5);
}

const browser = await puppeteer.launch({
  executablePath: chromium,
  headless: true,
  env: { ...process.env, HOME: work, XDG_CONFIG_HOME: join(work, '.config'), XDG_CACHE_HOME: join(work, '.cache') },
  args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--disable-quic', '--disable-extensions'],
});
try {
  const tab = await browser.newPage();
  const cdp = await tab.createCDPSession();
  const throttle = (rate) => step(`the CPU slowed ${rate}x`, () => cdp.send('Emulation.setCPUThrottlingRate', { rate }));
  // Times, in the page's clock: from each key's event time stamp (the
  // moment the browser took the key) to the end of the frame that lays out
  // and paints its answer (aria-busy cleared), and the page's own share,
  // from the event it handles (input, paste, change, click) to the answer;
  // for a key, where its wait went: to the page's input event, the page's
  // own share, from the answer to its frame's animation callbacks, and
  // that frame; from the document being parsed to the first answer in it;
  // the progress painted; the main thread's long tasks.
  await tab.evaluateOnNewDocument(() => {
    window.hdstampBench = {
      keyAt: 0, handledAt: 0, waits: [], ownWork: [], keyParts: [], firstReport: null, listFrom: 0, listHandled: 0, lists: [],
      progressShown: false, progressAt: null, longTasks: [],
    };
    const bench = window.hdstampBench;
    new PerformanceObserver((list) => {
      for (const t of list.getEntries()) bench.longTasks.push({ start: t.startTime, duration: t.duration });
    }).observe({ type: 'longtask', buffered: true });
    const listAction = (e) => {
      bench.listFrom = e.timeStamp;
      bench.listHandled = performance.now();
      bench.progressShown = false;
      bench.progressAt = null;
    };
    document.addEventListener('keydown', (e) => {
      if (e.key !== 'Control' && e.key !== 'c') bench.keyAt = e.timeStamp;
    }, true);
    document.addEventListener('input', (e) => {
      if (e.target.id === 'list') bench.listHandled = performance.now();
      else bench.handledAt = performance.now();
    }, true);
    document.addEventListener('paste', (e) => {
      if (e.target.id !== 'list') return;
      listAction(e);
      bench.listFrom = bench.keyAt;
    }, true);
    document.addEventListener('click', (e) => {
      if (e.target.closest?.('#column-choices, #lost-zeros-choice')) listAction(e);
    }, true);
    document.addEventListener('change', (e) => {
      if (e.target.id === 'file') listAction(e);
    }, true);
    // The end of the frame: a task posted from its animation callbacks,
    // which run before it is laid out, at the priority of input, ahead of
    // the worker's messages that may be waiting.
    const painted = (record) => {
      const answered = performance.now();
      requestAnimationFrame(() => {
        const frame = performance.now();
        scheduler.postTask(() => record(performance.now(), answered, frame), { priority: 'user-blocking' });
      });
    };
    new MutationObserver((changes) => {
      for (const change of changes) {
        if (change.target.id === 'list-progress' && !change.target.hidden && !bench.progressShown) {
          // Before the answer, and so painted before it.
          bench.progressShown = true;
          painted((now) => { bench.progressAt = now; });
        }
        if (change.attributeName !== 'aria-busy' || change.target.getAttribute('aria-busy') !== 'false') continue;
        if (change.target.id === 'list-answer' && bench.listFrom !== 0) {
          const { listFrom, listHandled } = bench;
          bench.listFrom = 0;
          painted((now, answered) => bench.lists.push({
            wait: now - listFrom, own: answered - listHandled, from: listFrom, at: now,
            progress: bench.progressAt === null ? null : bench.progressAt - listFrom,
          }));
        } else if (change.target.id === 'answer') {
          if (bench.firstReport === null) {
            bench.firstReport = performance.now() - performance.getEntriesByType('navigation')[0].domInteractive;
          } else if (bench.keyAt !== 0) {
            const { keyAt, handledAt } = bench;
            bench.keyAt = 0;
            painted((now, answered, frame) => {
              bench.waits.push(now - keyAt);
              bench.ownWork.push(answered - handledAt);
              bench.keyParts.push([handledAt - keyAt, answered - handledAt, frame - answered, now - frame]);
            });
          }
        }
      }
    }).observe(document, { subtree: true, attributes: true, attributeFilter: ['aria-busy', 'hidden'] });
  });
  // Every wait is bounded and says what it waited for: the page's state,
  // polled, and each call of the driver's into the browser (a page loaded,
  // a file chosen, a key or a click delivered, a script run in the page),
  // which a frozen page holds up.
  const poll = async (what, condition, arg) => {
    try {
      await tab.waitForFunction(condition, { timeout: 120000, polling: 20 }, arg);
    } catch (e) {
      throw new Error(`waited 120 s for ${what}`, { cause: e });
    }
  };
  const step = async (what, action) => {
    let timer;
    const late = new Promise((_, fail) => {
      timer = setTimeout(() => fail(new Error(`waited 120 s for ${what}`)), 120000);
    });
    try {
      return await Promise.race([action(), late]);
    } finally {
      clearTimeout(timer);
    }
  };
  const inPage = (what, fn, ...args) => step(what, () => tab.evaluate(fn, ...args));
  const load = (url) => step(`${url} to load`, () => tab.goto(url, { timeout: 0 }));
  const press = (key) => step(`the key ${key} to reach the page`, () => tab.keyboard.press(key));
  const click = (what, selector) => step(`a click on ${what}`, () => tab.click(selector));
  const ready = () => poll('the page to start', () => document.documentElement.dataset.ready !== undefined);
  const openPage = async () => {
    await load(page);
    await ready();
  };

  await throttle(4);
  // Opening a link, 21 times: the median, and the slowest.
  const openings = [];
  for (let i = 0; i < 21; ++i) {
    await load(`${page}?code=05062`);
    await poll('the first report', () => window.hdstampBench.firstReport !== null);
    openings.push(await inPage('the first report\'s time', () => window.hdstampBench.firstReport));
  }
  console.log(`opening ?code=05062 to its report, 4x slower CPU: slowest ${ms(Math.max(...openings))} ms`);
  figure('opening ?code=05062 to its report, 4x slower CPU, median of 21', ms(median(openings)), '<= 100', 'ms',
    median(openings) <= 100);

  const quantile = (a, q) => a[Math.min(a.length - 1, Math.ceil(q * a.length) - 1)];
  const sorted = (name) => inPage(`the keys' ${name}`, (n) => window.hdstampBench[n], name).then((a) => a.sort((x, y) => x - y));
  // Each code is typed but its last character, which is then timed.
  async function keystrokes(list) {
    // The paste's Ctrl+V, or a key before, is no key of these.
    await inPage('the keys\' times cleared', () => Object.assign(window.hdstampBench, {
      keyAt: 0, waits: [], ownWork: [], keyParts: [],
    }));
    for (const code of list) {
      // The code but its last character in the box, its answer painted
      // (two frames), the box focused: in one call, so that the timed key,
      // which the driver presses tens of milliseconds later, sooner than
      // people type, does not wait for that answer's layout too.
      const before = await inPage('the code but its last character in the box', async (text) => {
        const box = document.getElementById('code');
        box.value = text;
        box.dispatchEvent(new InputEvent('input', { bubbles: true, inputType: 'insertFromPaste' }));
        box.focus();
        await new Promise((painted, late) => {
          const bound = setTimeout(() => late(new Error('waited 10 s for the code but its last character painted')), 10000);
          requestAnimationFrame(() => requestAnimationFrame(() => {
            clearTimeout(bound);
            painted();
          }));
        });
        return window.hdstampBench.waits.length;
      }, code.slice(0, -1));
      await press(code.at(-1));
      await poll('the keystroke\'s answer on the screen', (n) => window.hdstampBench.waits.length > n, before);
    }
    const parts = await inPage('the keys\' times', () => window.hdstampBench.keyParts);
    return { waits: await sorted('waits'), ownWork: await sorted('ownWork'), parts };
  }
  function keyFigures(label, timed, goal, ownGoal) {
    const p95 = quantile(timed.waits, 0.95);
    const own = quantile(timed.ownWork, 0.95);
    console.log(`${label}, ${timed.waits.length} keys: median ${ms(quantile(timed.waits, 0.5))} ms, `
      + `the page's own share median ${ms(quantile(timed.ownWork, 0.5))} ms`);
    if (goal !== null) figure(`${label}, 95th percentile`, ms(p95), `<= ${goal}`, 'ms', p95 <= goal, { own: `${ms(own)} ms` });
    if (ownGoal !== null) figure(`${label}, the page's own share, 95th percentile`, ms(own), `<= ${ownGoal}`, 'ms', own <= ownGoal);
    // Where the wait went, each part over the keys on its own.
    const part = (i) => timed.parts.map((p) => p[i]).sort((x, y) => x - y);
    const said = ['the key to the page\'s input event', 'the page\'s own share (its input event to the answer)',
      'the answer to its frame\'s animation callbacks', 'that frame, to its end']
      .map((what, i) => `${what} ${ms(quantile(part(i), 0.5))} and ${ms(quantile(part(i), 0.95))}`);
    console.log(`  its parts, median and 95th percentile in ms: ${said.join('; ')}`);
  }

  await openPage();
  const typed = codes(200).filter((c) => c !== 'n/a');
  keyFigures('a key in the code box to its report on the screen, 4x slower CPU', await keystrokes(typed), 50, 16);

  // 100,000 codes pasted with Ctrl+V, unthrottled and at 4x, each into a
  // fresh page.
  const list = `${codes(100000).join('\r\n')}\r\n`;
  const heap = async () => {
    await step('the page\'s garbage collected', () => cdp.send('HeapProfiler.collectGarbage'));
    return (await step('the page\'s heap measured', () => tab.metrics())).JSHeapUsedSize;
  };
  const listAnswered = async (what) => {
    await poll(what, () => window.hdstampBench.lists.length > 0);
    return inPage('the list\'s times', () => window.hdstampBench.lists[0]);
  };
  for (const rate of [1, 4]) {
    await throttle(rate);
    await openPage();
    const before = await heap();
    await step('the list pasted', () => trustedPaste(tab, '#list', list));
    const { wait, own } = await listAnswered('the pasted list\'s answer on the screen');
    const goal = rate === 1 ? 500 : 1500;
    figure(`pasting 100,000 codes (Ctrl+V) to the summary on the screen, ${rate === 1 ? 'unthrottled' : '4x slower CPU'}`,
      wait.toFixed(0), `<= ${goal}`, 'ms', wait <= goal, { own: `${own.toFixed(0)} ms` });
    console.log(`  ${await inPage('the list\'s summary', () => document.getElementById('list-summary').textContent)}`);
    if (rate === 1) {
      const grown = (await heap() - before) / 1048576;
      figure('JavaScript heap grown by 100,000 codes', grown.toFixed(1), '<= 64', 'MiB', grown <= 64);
      keyFigures('a key in the code box with 100,000 codes pasted, unthrottled', await keystrokes(typed.slice(0, 100)), 50, null);
    } else {
      keyFigures('a key in the code box with 100,000 codes pasted, 4x slower CPU', await keystrokes(typed.slice(0, 50)), null, 16);
    }
  }
  await throttle(1);

  // The same paste into the page, into a bare page whose paste handler
  // only counts the lines, and the same program's own run over the same
  // text in the same browser (a page of its own that runs it, timed from
  // the text to its table): five times each, in turn.
  const bare = join(work, 'bare.html');
  writeFileSync(bare, '<!doctype html><html><body><textarea id="list"></textarea>'
    + '<p id="list-answer" aria-busy="true"></p><script>'
    + 'document.getElementById("list").addEventListener("paste", (e) => {'
    + 'e.preventDefault(); const t = e.clipboardData.getData("text/plain"); let n = 0;'
    + 'for (let i = t.indexOf("\\n"); i >= 0; i = t.indexOf("\\n", i + 1)) ++n;'
    + 'const a = document.getElementById("list-answer"); a.setAttribute("aria-busy", "true");'
    + 'a.textContent = `${n} lines`; a.setAttribute("aria-busy", "false"); });'
    + '</script></body></html>');
  const esbuild = modules('esbuild');
  const runnerScript = await esbuild.build({
    entryPoints: [join(here, 'web_program.mjs')],
    bundle: true,
    format: 'iife',
    write: false,
    nodePaths: [resolve(modulesDir, 'node_modules')],
    logLevel: 'warning',
  });
  const programPage = join(work, 'program.html');
  writeFileSync(programPage, `<!doctype html><html><body><input type="file" id="file">`
    + `<script type="application/octet-stream" id="program">${
    readFileSync(wasm).toString('base64')}</script><script>${runnerScript.outputFiles[0].text}</script></body></html>`);
  const pasteInto = async (url) => {
    await load(url);
    if (url === page) await ready();
    await step('the list pasted', () => trustedPaste(tab, '#list', list));
    return (await listAnswered('a pasted list\'s answer on the screen')).wait;
  };
  const programRun = async () => {
    await load(pathToFileURL(programPage).href);
    await poll('the program compiled', () => window.hdstampProgram !== undefined);
    return inPage('the program\'s own run over the list\'s text', (text) => window.hdstampProgram(text), list);
  };
  const pageWaits = [];
  const bareWaits = [];
  const programTimes = [];
  for (let i = 0; i < 5; ++i) {
    pageWaits.push(await pasteInto(page));
    bareWaits.push(await pasteInto(pathToFileURL(bare).href));
    programTimes.push(await programRun());
  }
  const floor = median(bareWaits) + median(programTimes);
  ratioFigure(`pasting 100,000 codes, the page against its floor: a bare page that counts them and the program's own run `
    + `(medians ${median(pageWaits).toFixed(0)}, ${median(bareWaits).toFixed(0)} and ${median(programTimes).toFixed(0)} ms)`,
  median(pageWaits) / floor, 1.5);

  // A long operation on the page: its action done by act (which returns
  // once it is done); then, with keys, a key pressed in the code box every
  // 100 ms until a second after the answer is painted, or else that second
  // waited. Returns the answer's times (wait, own, progress), the long
  // tasks of that while and the keys' waits. Its time to the answer is
  // taken from runs without keys: on two cores, the keys' runs of the
  // program and the driver that presses them would be timed with it.
  const keySequence = ['0', '5', '0', '6', '2', 'Backspace', 'Backspace', 'Backspace', 'Backspace', 'Backspace'];
  async function longOperation(what, act, keys) {
    await inPage('the times cleared', () => Object.assign(window.hdstampBench, { lists: [], waits: [], longTasks: [], keyAt: 0 }));
    await act();
    if (!keys) {
      await poll(`the answer to ${what}`, () => window.hdstampBench.lists.length > 0);
      await new Promise((wake) => { setTimeout(wake, 1000); });
    }
    // A click takes the focus: the keys go to the code box.
    await step('the code box focused', () => tab.focus('#code'));
    let done = keys ? null : 0;
    for (let k = 0; done === null || performance.now() < done + 1000; ++k) {
      const next = performance.now() + 100;
      const before = await inPage('the keys answered so far', () => window.hdstampBench.waits.length);
      await press(keySequence[k % keySequence.length]);
      await poll(`a key's answer while ${what}`, (n) => window.hdstampBench.waits.length > n, before);
      if (done === null && await inPage(`whether ${what} is answered`, () => window.hdstampBench.lists.length > 0)) {
        done = performance.now();
      }
      await new Promise((wake) => { setTimeout(wake, Math.max(0, next - performance.now())); });
      if (k > 3000) throw new Error(`waited 300 s for ${what}`);
    }
    return inPage(`the times of ${what}`, () => {
      const { lists: [answer], longTasks, waits } = window.hdstampBench;
      const meanwhile = longTasks.filter((t) => t.start + t.duration >= answer.from && t.start <= answer.at + 1000);
      return { ...answer, longTasks: meanwhile.map((t) => t.duration), waits };
    });
  }

  // The long operations, each against node's run of the same program on
  // the same file with the same options, in turn, each with keys in the
  // code box. Each session opens a fresh page and does its operations in
  // turn: the 4,000,000 lines are chosen, then read with their zeros.
  const choose = (path) => () => step(`${path} chosen in the page`, async () => (await tab.$('#file')).uploadFile(path));
  // The sheet chosen and its header read: its column is then clicked.
  const chooseSheet = async () => {
    await choose(sheet)();
    await poll('the question of the sheet\'s column', () => document.querySelectorAll('#column-choices button').length === 4
      && document.getElementById('list-answer').getAttribute('aria-busy') === 'false');
    await poll('the sheet\'s header read, on the screen', () => window.hdstampBench.lists.length > 0);
  };
  const clickColumn = async () => {
    await click('the sheet\'s Date Code column', '#column-choices button:nth-child(3)');
  };
  const sessions = [
    { runs: 5, before: null, operations: [{ what: 'a file of 1,000,000 codes chosen', options: ['--table', file], act: choose(file) }] },
    {
      runs: 3,
      before: null,
      operations: [
        { what: 'a list of 4,000,000 lines (a column kept as numbers) chosen', options: ['--table', kept], act: choose(kept) },
        {
          what: 'the 4,000,000 lines read with their zeros, from the click on "Read them with their zeros"',
          options: ['--table', '--lost-zeros', kept],
          act: async () => {
            await poll('the offer to read them with their zeros', () => !document.getElementById('lost-zeros').hidden);
            await click('"Read them with their zeros"', '#lost-zeros-choice');
          },
        },
      ],
    },
    {
      runs: 5,
      before: chooseSheet,
      operations: [{
        what: 'a sheet of 1,000,000 rows and four quoted columns, from the click on its column',
        options: ['--table', '--column', 'Date Code', sheet],
        act: clickColumn,
      }],
    },
  ];
  const downloadMatches = async () => {
    // Its table's download: the bytes of the native program's --table,
    // compared by their SHA-256 and length (25 MB do not cross from the
    // browser quickly).
    await inPage('the download caught', () => {
      const make = URL.createObjectURL.bind(URL);
      URL.createObjectURL = (blob) => {
        window.hdstampDownload = blob;
        return make(blob);
      };
    });
    await click('the table\'s download', '#download-table');
    await poll('the table\'s download', () => window.hdstampDownload !== undefined);
    const pageDigest = await inPage('the download\'s digest in the page', async () => {
      const table = await window.hdstampDownload.arrayBuffer();
      const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', table));
      return { size: table.byteLength, hex: [...digest].map((b) => b.toString(16).padStart(2, '0')).join('') };
    });
    const nativeBytes = spawnSync(native, ['--table', file], { maxBuffer: 1 << 28 }).stdout;
    return pageDigest.hex === createHash('sha256').update(nativeBytes).digest('hex') && pageDigest.size === nativeBytes.length;
  };
  // The same program in a page of its own on the same file with the same
  // options, its table kept in its chunks as the page keeps them: what the
  // program alone takes in the page's engine, set beside node's run, whose
  // table goes nowhere.
  const runAlone = async (operations) => {
    await load(pathToFileURL(programPage).href);
    await poll('the program compiled', () => window.hdstampProgramOnFile !== undefined);
    const path = operations[0].options.at(-1);
    await step(`${path} chosen in the program's own page`, async () => (await tab.$('#file')).uploadFile(path));
    const times = [];
    for (const op of operations) {
      times.push(await inPage(`the program's own run, ${op.options.slice(0, -1).join(' ')}`,
        (options) => window.hdstampProgramOnFile(options), op.options.slice(0, -1)));
    }
    return times;
  };
  for (const session of sessions) {
    const measured = session.operations.map(() => ({
      page: [], node: [], alone: [], keyed: [],
    }));
    let summaries = [];
    // The timed runs, page and node in turn, then one more with keys.
    for (let i = 0; i <= session.runs; ++i) {
      const keys = i === session.runs;
      await openPage();
      if (session.before) await session.before();
      summaries = [];
      for (const [n, op] of session.operations.entries()) {
        const run = await longOperation(op.what, op.act, keys);
        summaries.push(await inPage('the list\'s summary', () => document.getElementById('list-summary').textContent));
        if (keys) {
          measured[n].keyed.push(run);
        } else {
          measured[n].page.push(run);
          measured[n].node.push(nodeRun(op.options));
        }
      }
      if (!keys) {
        for (const [n, took] of (await runAlone(session.operations)).entries()) measured[n].alone.push(took);
      }
    }
    for (const [n, op] of session.operations.entries()) {
      const {
        page: timedRuns, node: engine, alone, keyed,
      } = measured[n];
      const runs = [...timedRuns, ...keyed];
      const wait = median(timedRuns.map((r) => r.wait));
      const how = `medians of ${session.runs}`;
      console.log(`${op.what}:`);
      console.log(`  ${summaries[n]}`);
      ratioFigure(`  to its summary on the screen, against node's run of the program (hdstamp ${op.options.slice(0, -1).join(' ')}; `
        + `${how}: ${wait.toFixed(0)} and ${median(engine).toFixed(0)} ms)`, wait / median(engine), 1.25,
      { own: `${median(timedRuns.map((r) => r.own)).toFixed(0)} ms` });
      console.log(`  the same program alone in Chromium, in a page of its own, its table kept in its chunks as the page keeps `
        + `them (${how}): ${median(alone).toFixed(0)} ms`);
      // Progress, or the answer itself where it came first.
      const progress = Math.max(...runs.map((r) => r.progress ?? r.wait));
      figure('  its progress on the screen after the action, the latest of its runs', progress.toFixed(0), '<= 250', 'ms',
        progress <= 250);
      const longTasks = runs.flatMap((r) => r.longTasks);
      figure(`  tasks longer than 50 ms on the main thread until a second after its answer, in its ${runs.length} runs`
        + `${longTasks.length > 0 ? ` (the longest ${Math.max(...longTasks).toFixed(0)} ms)` : ''}`, longTasks.length, '0', '',
      longTasks.length === 0);
      const keys = keyed.flatMap((r) => r.waits);
      const slowest = Math.max(...keys);
      figure(`  the slowest of ${keys.length} keys in the code box, one every 100 ms meanwhile`, ms(slowest), '<= 100', 'ms',
        slowest <= 100);
    }
    if (session.operations[0].options.at(-1) === file) {
      const same = await downloadMatches();
      figure('  its table\'s download, byte for byte the native program\'s --table', same ? 'same' : 'different', 'same', '', same,
        { decides: true });
    }
  }
} finally {
  await browser.close();
}
process.exit(missed ? 1 : 0);
