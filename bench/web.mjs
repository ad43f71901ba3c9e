// Page benchmark: prints each figure with its goal, and exits 1 on a missed
// size goal. The times are printed with theirs but decide nothing: they are
// a browser's, some under emulated throttling, on whatever machine runs
// this, and vary from run to run by more than the goals' margins.
//   - the page's size: at most 64 KiB, at most 26 KiB gzipped (zlib at
//     level 9, as a server or a packer would send it);
//   - from a keystroke to the new report in the document, in Chromium with
//     the CPU slowed 4x (DevTools' throttling), over 200 codes: the 95th
//     percentile within one frame, 16 ms (the median is printed too);
//   - opening ?code=05062 to its first report in the document, same
//     throttling, median of 21: within 100 ms of the document being parsed
//     (domInteractive);
//   - pasting 100,000 codes (CRLF lines, 1% refused) to the summary and
//     first rows in the document: within 300 ms, and 1 s at 4x; the page's
//     JavaScript heap grows by at most 64 MiB;
//   - with those codes in the list box, a keystroke in the code box, the
//     page's own share (input event to answer) at 4x: 95th percentile
//     within 16 ms;
//   - opening a file of 1,000,000 codes to its summary and its download
//     ready: within 3 s.
//
//   node bench/web.mjs PAGE NODE_MODULES_DIR CHROMIUM NATIVE_HDSTAMP
// (bench/web.sh finds the four in a build tree.)
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { createRequire } from 'node:module';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { gzipSync } from 'node:zlib';
import { paste } from '../web/test/paste.mjs';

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
figure('page size', bytes.length, '<= 65536', 'bytes', bytes.length <= 65536);
figure('page size gzipped', zipped, '<= 26624', 'bytes', zipped <= 26624);

// The codes of the lists: every year, week and day, with one line in a
// hundred that is no code.
const codes = (count) => Array.from({ length: count }, (_, i) => (i % 100 === 99 ? 'n/a'
  : `${String((i * 37) % 100).padStart(2, '0')}${String((i * 11) % 53).padStart(2, '0')}${i % 7}`));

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
  // Times, in the page's clock, from each keydown to the answer it asked
  // for being in the document (aria-busy cleared; the browser paints it at
  // its next frame), from the document being parsed to the first answer,
  // and from a list's input or file to its answer.
  await tab.evaluateOnNewDocument(() => {
    window.hdstampBench = {
      keyAt: 0, inputAt: 0, latencies: [], ownWork: [], firstReport: null, listAt: 0, listTimes: [],
    };
    const bench = window.hdstampBench;
    document.addEventListener('keydown', (e) => { bench.keyAt = e.timeStamp; }, true);
    document.addEventListener('input', (e) => {
      if (e.target.id === 'list') bench.listAt = performance.now();
      else bench.inputAt = performance.now();
    }, true);
    document.addEventListener('change', (e) => {
      if (e.target.id === 'file') bench.listAt = performance.now();
    }, true);
    new MutationObserver((changes) => {
      const now = performance.now();
      for (const change of changes) {
        if (change.target.getAttribute('aria-busy') !== 'false') continue;
        if (change.target.id === 'list-answer' && bench.listAt !== 0) {
          bench.listTimes.push(now - bench.listAt);
          bench.listAt = 0;
        } else if (change.target.id === 'answer') {
          if (bench.firstReport === null) {
            bench.firstReport = now - performance.getEntriesByType('navigation')[0].domInteractive;
          } else if (bench.keyAt !== 0) {
            bench.latencies.push(now - bench.keyAt);
            bench.ownWork.push(now - bench.inputAt);
            bench.keyAt = 0;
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
    await tab.evaluate(() => { window.hdstampBench.latencies = []; window.hdstampBench.ownWork = []; });
    for (const code of list) {
      await paste(tab, '#code', code.slice(0, -1));
      await poll('the answer', () => document.getElementById('answer').getAttribute('aria-busy') === 'false');
      await tab.focus('#code');
      const before = await tab.evaluate(() => window.hdstampBench.latencies.length);
      await tab.keyboard.press(code.at(-1));
      await poll('the keystroke\'s answer', (n) => window.hdstampBench.latencies.length > n, before);
    }
    return { latencies: await sorted('latencies'), ownWork: await sorted('ownWork') };
  }

  await tab.goto(page);
  await ready();
  const typed = codes(200).filter((c) => c !== 'n/a');
  const alone = await keystrokes(typed);
  console.log(`keystroke to report, 4x slower CPU, ${alone.latencies.length} codes: median ${quantile(alone.latencies, 0.5).toFixed(1)} ms`);
  figure('keystroke to report, 4x slower CPU, 95th percentile', quantile(alone.latencies, 0.95).toFixed(1), '<= 16', 'ms',
    quantile(alone.latencies, 0.95) <= 16, false);
  // The page's own share: from the input event (the browser has taken the
  // key and changed the box) to the answer.
  console.log(`of which the page's own work (input event to report): median ${quantile(alone.ownWork, 0.5).toFixed(1)} ms, `
    + `95th percentile ${quantile(alone.ownWork, 0.95).toFixed(1)} ms`);

  // 100,000 codes pasted, unthrottled and at 4x, each into a fresh page.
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
    await paste(tab, '#list', list);
    await poll('the list\'s answer', () => window.hdstampBench.listTimes.length > 0);
    const time = await tab.evaluate(() => window.hdstampBench.listTimes[0]);
    const goal = rate === 1 ? 300 : 1000;
    figure(`pasting 100,000 codes to summary and first rows, ${rate === 1 ? 'unthrottled' : '4x slower CPU'}`,
      time.toFixed(0), `<= ${goal}`, 'ms', time <= goal, false);
    if (rate === 1) {
      const grown = (await heap() - before) / 1048576;
      figure('JavaScript heap grown by 100,000 codes', grown.toFixed(1), '<= 64', 'MiB', grown <= 64, false);
    } else {
      const busy = await keystrokes(typed.slice(0, 50));
      figure('keystroke with 100,000 codes in the list, 4x slower CPU, page\'s own work, 95th percentile',
        quantile(busy.ownWork, 0.95).toFixed(1), '<= 16', 'ms', quantile(busy.ownWork, 0.95) <= 16, false);
    }
  }

  // A file of a million codes, opened: its summary, and its download's
  // bytes those of the native program.
  await throttle(1);
  const file = join(work, 'codes.txt');
  writeFileSync(file, `${codes(1000000).join('\n')}\n`);
  await tab.goto(page);
  await ready();
  await (await tab.$('#file')).uploadFile(file);
  await poll('the file\'s answer', () => window.hdstampBench.listTimes.length > 0);
  const opened = await tab.evaluate(() => window.hdstampBench.listTimes[0]);
  figure('opening a file of 1,000,000 codes to its summary and download', opened.toFixed(0), '<= 3000', 'ms', opened <= 3000, false);
  console.log(`  ${await tab.$eval('#list-summary', (p) => p.textContent)}`);
  const expected = spawnSync(native, ['--list', file], { maxBuffer: 1 << 28 }).stdout.length;
  console.log(`  (the native program writes ${expected} bytes for it)`);
} finally {
  await browser.close();
}
process.exit(missed ? 1 : 0);
