// Page benchmark: prints each figure with its goal, and exits 1 on a missed
// size goal. The times are printed with theirs but decide nothing: they are
// a browser's, some under emulated throttling, on whatever machine runs
// this, and vary from run to run by more than the goals' margins.
//
// Each time is what the user waits: from a trusted action (a real key
// press, the browser's own paste of text on the clipboard, a file chosen
// in the file input) to a requestAnimationFrame callback after the answer
// is in the document, when the browser paints it; the page's own share
// (from the event it handles to the answer) is printed beside it.
//   - the page's size: at most 72 KiB, and gzipped (zlib at level 9, as a
//     server or a packer would send it) a goal of 32 KiB, which it does not
//     meet yet (shown, deciding nothing), and a ceiling of 38 KiB that it
//     must keep to;
//   - a key typed into the code box to its report on the screen, with the
//     CPU slowed 4x (DevTools' throttling), over 200 codes: the 95th
//     percentile within 50 ms, the page's own share within 16 ms;
//   - opening ?code=05062 to its first report in the document, same
//     throttling, median of 21: within 100 ms of the document being parsed
//     (domInteractive);
//   - the same paste into the page and into a bare page of its own whose
//     paste handler only counts the lines, five times each in turn: the
//     ratio of their medians, at most 2x;
//   - pasting 100,000 codes (CRLF lines, 1% refused, past dates) with
//     Ctrl+V to the summary on the screen: within 500 ms, and 1.5 s at 4x;
//     the page's JavaScript heap grows by at most 64 MiB;
//   - with those codes pasted, a key typed into the code box: 95th
//     percentile within 50 ms unthrottled, the page's own share within
//     16 ms at 4x;
//   - a file of 1,000,000 codes chosen to its summary on the screen, and
//     to its table's download: within 3 s each; the download's bytes are
//     the native program's.
//
//   node bench/web.mjs PAGE NODE_MODULES_DIR CHROMIUM NATIVE_HDSTAMP
// (bench/web.sh finds the four in a build tree.)
import { spawnSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { createRequire } from 'node:module';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { gzipSync } from 'node:zlib';
import { paste, trustedPaste } from '../web/test/paste.mjs';

const [pagePath, modulesDir, chromium, native] = process.argv.slice(2);
if (!native) {
  console.error('usage: node bench/web.mjs PAGE NODE_MODULES_DIR CHROMIUM NATIVE_HDSTAMP');
  process.exit(2);
}
const puppeteer = createRequire(resolve(modulesDir, 'package.json'))('puppeteer-core');
const page = pathToFileURL(resolve(pagePath)).href;
let missed = false;
function figure(text, value, goal, unit, met, decides = true) {
  if (decides) missed ||= !met;
  console.log(`${text}: ${value} ${unit} (goal: ${goal} ${unit}) ${met ? 'ok' : 'MISSED'}`);
}

const bytes = readFileSync(pagePath);
const zipped = gzipSync(bytes, { level: 9 }).length;
figure('page size', bytes.length, '<= 73728', 'bytes', bytes.length <= 73728);
figure('page size gzipped', zipped, '<= 32768', 'bytes', zipped <= 32768, false);
figure('page size gzipped, its ceiling', zipped, '<= 38912', 'bytes', zipped <= 38912);

// The codes of the lists: dates that have been (fiscal years 69 to 99 and
// 00 to 25), every week and day, with one line in a hundred that is no
// code.
const codes = (count) => Array.from({ length: count }, (_, i) => (i % 100 === 99 ? 'n/a'
  : `${String((69 + ((i * 37) % 57)) % 100).padStart(2, '0')}${String((i * 11) % 53).padStart(2, '0')}${i % 7}`));

// The browser's home and the files are in a folder of its own in the
// temporary folder.
const work = mkdtempSync(join(tmpdir(), 'hdstamp-bench-'));
process.on('exit', () => rmSync(work, { recursive: true, force: true }));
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
  const throttle = (rate) => cdp.send('Emulation.setCPUThrottlingRate', { rate });
  // Times, in the page's clock: from each key's event time stamp (the
  // moment the browser took the key) to a frame after its answer was in
  // the document (aria-busy cleared), and the page's own share, from the
  // event it handles (input, paste, change) to the answer; from the
  // document being parsed to the first answer.
  await tab.evaluateOnNewDocument(() => {
    window.hdstampBench = {
      keyAt: 0, handledAt: 0, waits: [], ownWork: [], firstReport: null, listFrom: 0, listHandled: 0, lists: [],
    };
    const bench = window.hdstampBench;
    document.addEventListener('keydown', (e) => {
      if (e.key !== 'Control' && e.key !== 'c') bench.keyAt = e.timeStamp;
    }, true);
    document.addEventListener('input', (e) => {
      if (e.target.id === 'list') bench.listHandled = performance.now();
      else bench.handledAt = performance.now();
    }, true);
    document.addEventListener('paste', (e) => {
      if (e.target.id === 'list') {
        bench.listFrom = bench.keyAt;
        bench.listHandled = performance.now();
      }
    }, true);
    document.addEventListener('click', (e) => {
      if (e.target.closest?.('#column-choices')) {
        bench.listFrom = e.timeStamp;
        bench.listHandled = performance.now();
      }
    }, true);
    document.addEventListener('change', (e) => {
      if (e.target.id === 'file') {
        bench.listFrom = e.timeStamp;
        bench.listHandled = performance.now();
      }
    }, true);
    const painted = (record) => {
      const answered = performance.now();
      requestAnimationFrame(() => record(performance.now(), answered));
    };
    new MutationObserver((changes) => {
      for (const change of changes) {
        if (change.target.getAttribute('aria-busy') !== 'false') continue;
        if (change.target.id === 'list-answer' && bench.listFrom !== 0) {
          const { listFrom, listHandled } = bench;
          bench.listFrom = 0;
          painted((now, answered) => bench.lists.push({ wait: now - listFrom, own: answered - listHandled }));
        } else if (change.target.id === 'answer') {
          if (bench.firstReport === null) {
            bench.firstReport = performance.now() - performance.getEntriesByType('navigation')[0].domInteractive;
          } else if (bench.keyAt !== 0) {
            const { keyAt, handledAt } = bench;
            bench.keyAt = 0;
            painted((now, answered) => {
              bench.waits.push(now - keyAt);
              bench.ownWork.push(answered - handledAt);
            });
          }
        }
      }
    }).observe(document, { subtree: true, attributes: true, attributeFilter: ['aria-busy'] });
  });
  // Every wait is bounded and says what it waited for.
  const poll = async (what, condition, arg) => {
    try {
      await tab.waitForFunction(condition, { timeout: 120000, polling: 50 }, arg);
    } catch (e) {
      throw new Error(`waited 120 s for ${what}`, { cause: e });
    }
  };
  const ready = () => poll('the page to start', () => document.documentElement.dataset.ready !== undefined);

  await throttle(4);
  // Opening a link, 21 times: the median, and the slowest.
  const openings = [];
  for (let i = 0; i < 21; ++i) {
    await tab.goto(`${page}?code=05062`);
    await poll('the first report', () => window.hdstampBench.firstReport !== null);
    openings.push(await tab.evaluate(() => window.hdstampBench.firstReport));
  }
  openings.sort((a, b) => a - b);
  const opening = openings[10];
  console.log(`opening ?code=05062 to its report, 4x slower CPU: slowest ${openings[20].toFixed(1)} ms`);
  figure('opening ?code=05062 to its report, 4x slower CPU, median of 21', opening.toFixed(1), '<= 100', 'ms', opening <= 100, false);

  const quantile = (a, q) => a[Math.min(a.length - 1, Math.ceil(q * a.length) - 1)];
  const sorted = (name) => tab.evaluate((n) => window.hdstampBench[n], name).then((a) => a.sort((x, y) => x - y));
  // Each code is typed but its last character, which is then timed.
  async function keystrokes(list) {
    await tab.evaluate(() => { window.hdstampBench.waits = []; window.hdstampBench.ownWork = []; });
    for (const code of list) {
      await paste(tab, '#code', code.slice(0, -1));
      await poll('the answer', () => document.getElementById('answer').getAttribute('aria-busy') === 'false');
      await tab.focus('#code');
      const before = await tab.evaluate(() => window.hdstampBench.waits.length);
      await tab.keyboard.press(code.at(-1));
      await poll('the keystroke\'s answer on the screen', (n) => window.hdstampBench.waits.length > n, before);
    }
    return { waits: await sorted('waits'), ownWork: await sorted('ownWork') };
  }
  const ms = (x) => x.toFixed(1);
  function keyFigures(label, timed, goal, ownGoal, ownDecides = true) {
    const p95 = quantile(timed.waits, 0.95);
    const own = quantile(timed.ownWork, 0.95);
    console.log(`${label}, ${timed.waits.length} keys: median ${ms(quantile(timed.waits, 0.5))} ms, `
      + `page's own share median ${ms(quantile(timed.ownWork, 0.5))} ms`);
    if (goal !== null) figure(`${label}, 95th percentile`, ms(p95), `<= ${goal}`, 'ms', p95 <= goal, false);
    if (ownDecides) figure(`${label}, page's own share, 95th percentile`, ms(own), `<= ${ownGoal}`, 'ms', own <= ownGoal, false);
    else console.log(`${label}, page's own share, 95th percentile: ${ms(own)} ms`);
  }

  await tab.goto(page);
  await ready();
  const typed = codes(200).filter((c) => c !== 'n/a');
  keyFigures('a key in the code box to its report on the screen, 4x slower CPU', await keystrokes(typed), 50, 16);

  // 100,000 codes pasted with Ctrl+V, unthrottled and at 4x, each into a
  // fresh page.
  const list = `${codes(100000).join('\r\n')}\r\n`;
  const heap = async () => {
    await cdp.send('HeapProfiler.collectGarbage');
    return (await tab.metrics()).JSHeapUsedSize;
  };
  for (const rate of [1, 4]) {
    await throttle(rate);
    await tab.goto(page);
    await ready();
    const before = await heap();
    await trustedPaste(tab, '#list', list);
    await poll('the pasted list\'s answer on the screen', () => window.hdstampBench.lists.length > 0);
    const { wait, own } = await tab.evaluate(() => window.hdstampBench.lists[0]);
    const goal = rate === 1 ? 500 : 1500;
    const how = rate === 1 ? 'unthrottled' : '4x slower CPU';
    figure(`pasting 100,000 codes (Ctrl+V) to the summary on the screen, ${how}`, wait.toFixed(0), `<= ${goal}`, 'ms', wait <= goal, false);
    console.log(`  of which the page's own share (paste event to answer): ${own.toFixed(0)} ms`);
    console.log(`  ${await tab.$eval('#list-summary', (p) => p.textContent)}`);
    if (rate === 1) {
      const grown = (await heap() - before) / 1048576;
      figure('JavaScript heap grown by 100,000 codes', grown.toFixed(1), '<= 64', 'MiB', grown <= 64, false);
      keyFigures('a key in the code box with 100,000 codes pasted, unthrottled', await keystrokes(typed.slice(0, 100)), 50, 16, false);
    } else {
      keyFigures('a key in the code box with 100,000 codes pasted, 4x slower CPU', await keystrokes(typed.slice(0, 50)), null, 16);
    }
  }

  // The page against the browser's own floor: a bare page whose paste
  // handler only counts the pasted lines and shows the count, and the page,
  // each given the same paste of 100,000 codes in turn, five times.
  await throttle(1);
  const bare = join(work, 'bare.html');
  writeFileSync(bare, '<!doctype html><html><body><textarea id="list"></textarea>'
    + '<p id="list-answer" aria-busy="true"></p><script>'
    + 'document.getElementById("list").addEventListener("paste", (e) => {'
    + 'e.preventDefault(); const t = e.clipboardData.getData("text/plain"); let n = 0;'
    + 'for (let i = t.indexOf("\\n"); i >= 0; i = t.indexOf("\\n", i + 1)) ++n;'
    + 'const a = document.getElementById("list-answer"); a.setAttribute("aria-busy", "true");'
    + 'a.textContent = `${n} lines`; a.setAttribute("aria-busy", "false"); });'
    + '</script></body></html>');
  const pasteInto = async (url) => {
    await tab.goto(url);
    if (url === page) await ready();
    await trustedPaste(tab, '#list', list);
    await poll('a pasted list\'s answer on the screen', () => window.hdstampBench.lists.length > 0);
    return (await tab.evaluate(() => window.hdstampBench.lists[0])).wait;
  };
  const pageWaits = [];
  const bareWaits = [];
  for (let i = 0; i < 5; ++i) {
    pageWaits.push(await pasteInto(page));
    bareWaits.push(await pasteInto(pathToFileURL(bare).href));
  }
  const median = (a) => a.sort((x, y) => x - y)[Math.floor(a.length / 2)];
  const floorRatio = median(pageWaits) / median(bareWaits);
  figure(`pasting 100,000 codes, the page against a bare page that counts them (medians ${median(pageWaits).toFixed(0)} `
    + `and ${median(bareWaits).toFixed(0)} ms)`, floorRatio.toFixed(1), '<= 2', 'x', floorRatio <= 2, false);

  // A file of a million codes, chosen: its summary on the screen, and its
  // table's download, whose bytes are the native program's.
  await throttle(1);
  const file = join(work, 'codes.txt');
  writeFileSync(file, `${codes(1000000).join('\n')}\n`);
  await tab.goto(page);
  await ready();
  await tab.evaluate(() => {
    const make = URL.createObjectURL.bind(URL);
    URL.createObjectURL = (blob) => {
      window.hdstampDownload = { blob, at: performance.now() };
      return make(blob);
    };
  });
  await (await tab.$('#file')).uploadFile(file);
  await poll('the file\'s answer on the screen', () => window.hdstampBench.lists.length > 0);
  const opened = await tab.evaluate(() => window.hdstampBench.lists[0]);
  figure('a file of 1,000,000 codes chosen to its summary on the screen', opened.wait.toFixed(0), '<= 3000', 'ms', opened.wait <= 3000, false);
  console.log(`  of which the page's own share (change event to answer): ${opened.own.toFixed(0)} ms`);
  console.log(`  ${await tab.$eval('#list-summary', (p) => p.textContent)}`);
  const chosenAt = await tab.evaluate(() => performance.now() - window.hdstampBench.lists[0].wait);
  await tab.click('#download-table');
  await poll('the table\'s download', () => window.hdstampDownload !== undefined);
  const downloadAt = await tab.evaluate(() => window.hdstampDownload.at);
  figure('a file of 1,000,000 codes chosen to its table\'s download', (downloadAt - chosenAt).toFixed(0), '<= 3000', 'ms',
    downloadAt - chosenAt <= 3000, false);
  // Compared by their SHA-256 and length: 25 MB do not cross from the
  // browser quickly.
  const pageDigest = await tab.evaluate(async () => {
    const bytes = await window.hdstampDownload.blob.arrayBuffer();
    const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
    return { size: bytes.byteLength, hex: [...digest].map((b) => b.toString(16).padStart(2, '0')).join('') };
  });
  const nativeBytes = spawnSync(native, ['--table', file], { maxBuffer: 1 << 28 }).stdout;
  const nativeHex = createHash('sha256').update(nativeBytes).digest('hex');
  const same = pageDigest.hex === nativeHex && pageDigest.size === nativeBytes.length;
  figure('the table\'s download, byte for byte the native program\'s --table', same ? 'same' : 'different', 'same', '', same);
  console.log(`  (${pageDigest.size} bytes from the page, ${nativeBytes.length} from the native program)`);

  // A sheet of a million rows and four columns, its text cells quoted as
  // a spreadsheet saves them, chosen: the click on its column to the
  // summary on the screen, the progress on the screen, and keys in the
  // code box answered while it is read.
  const sheet = join(work, 'inventory.csv');
  writeFileSync(sheet, `Serial,Model,Date Code,Note\n${codes(1000000)
    .map((c, i) => `"5QM${i}","ST3500418AS",${c},"ok, tested"`).join('\n')}\n`);
  await tab.goto(page);
  await ready();
  await tab.evaluate(() => {
    const bench = window.hdstampBench;
    const progress = document.getElementById('list-progress');
    new MutationObserver(() => {
      if (!progress.hidden && bench.progressAt === undefined) bench.progressAt = performance.now();
    }).observe(progress, { attributes: true, attributeFilter: ['hidden'] });
  });
  await (await tab.$('#file')).uploadFile(sheet);
  await poll('the question of the sheet\'s column', () => document.querySelectorAll('#column-choices button').length === 4);
  await poll('the sheet\'s header read', () => document.getElementById('list-answer').getAttribute('aria-busy') === 'false');
  await tab.evaluate(() => { window.hdstampBench.lists = []; window.hdstampBench.waits = []; });
  const [, , dateCode] = await tab.$$('#column-choices button');
  await dateCode.click();
  const clickedAt = await tab.evaluate(() => window.hdstampBench.listFrom);
  // Keys while it is read, each timed as above.
  await tab.focus('#code');
  for (const key of ['0', '5', '0', '6', '2']) {
    const before = await tab.evaluate(() => window.hdstampBench.waits.length);
    await tab.keyboard.press(key);
    await poll('a key\'s answer while the sheet is read', (n) => window.hdstampBench.waits.length > n, before);
  }
  const keysMeanwhile = await tab.evaluate(() => ({
    waits: window.hdstampBench.waits, reading: window.hdstampBench.lists.length === 0,
  }));
  await poll('the sheet\'s answer on the screen', () => window.hdstampBench.lists.length > 0);
  const read = await tab.evaluate(() => window.hdstampBench.lists[0]);
  const progressAt = await tab.evaluate(() => window.hdstampBench.progressAt);
  figure('a sheet of 1,000,000 rows, its column chosen to its summary on the screen', read.wait.toFixed(0), '<= 3000', 'ms',
    read.wait <= 3000, false);
  console.log(`  ${await tab.$eval('#list-summary', (p) => p.textContent)}`);
  const progressIn = progressAt === undefined ? Infinity : progressAt - clickedAt;
  figure('  its progress on the screen after the click', progressIn.toFixed(0), '<= 250', 'ms', progressIn <= 250, false);
  const slowest = Math.max(...keysMeanwhile.waits);
  figure(`  the slowest of ${keysMeanwhile.waits.length} keys in the code box answered meanwhile`
    + `${keysMeanwhile.reading ? '' : ' (the sheet was read before the last)'}`, slowest.toFixed(1), '<= 100', 'ms',
  slowest <= 100, false);
} finally {
  await browser.close();
}
process.exit(missed ? 1 : 0);
