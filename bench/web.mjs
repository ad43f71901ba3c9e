// Page benchmark: prints each figure with its goal, and exits 1 on a missed
// size goal. The times are printed with theirs but decide nothing: they are
// a browser's, under emulated throttling, on whatever machine runs this,
// and vary from run to run by more than the goals' margins.
//   - the page's size: at most 64 KiB, at most 24 KiB gzipped (zlib at
//     level 9, as a server or a packer would send it);
//   - from a keystroke to the new report in the document, in Chromium with
//     the CPU slowed 4x (DevTools' throttling), over 200 codes: the 95th
//     percentile within one frame, 16 ms (the median is printed too);
//   - opening ?code=05062 to its first report in the document, same
//     throttling, median of 21: within 100 ms of the document being parsed
//     (domInteractive).
//
//   node bench/web.mjs PAGE NODE_MODULES_DIR CHROMIUM
// (bench/web.sh finds the three in a build tree.)
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { createRequire } from 'node:module';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { gzipSync } from 'node:zlib';

const [pagePath, modulesDir, chromium] = process.argv.slice(2);
if (!chromium) {
  console.error('usage: node bench/web.mjs PAGE NODE_MODULES_DIR CHROMIUM');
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
figure('page size gzipped', zipped, '<= 24576', 'bytes', zipped <= 24576);

// The browser's home is a folder of its own in the temporary folder.
const home = mkdtempSync(join(tmpdir(), 'hdstamp-bench-home-'));
process.on('exit', () => rmSync(home, { recursive: true, force: true }));
const browser = await puppeteer.launch({
  executablePath: chromium,
  headless: true,
  env: { ...process.env, HOME: home, XDG_CONFIG_HOME: join(home, '.config'), XDG_CACHE_HOME: join(home, '.cache') },
  args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--disable-quic', '--disable-extensions'],
});
try {
  const tab = await browser.newPage();
  const cdp = await tab.createCDPSession();
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  // Times, in the page's clock, from each keydown to the answer it asked
  // for being in the document (aria-busy cleared; the browser paints it at
  // its next frame), and from the document being parsed to the first
  // answer.
  await tab.evaluateOnNewDocument(() => {
    window.hdstampBench = { keyAt: 0, inputAt: 0, latencies: [], ownWork: [], firstReport: null };
    const bench = window.hdstampBench;
    document.addEventListener('keydown', (e) => { bench.keyAt = e.timeStamp; }, true);
    document.addEventListener('input', () => { bench.inputAt = performance.now(); }, true);
    new MutationObserver(() => {
      const answer = document.getElementById('answer');
      if (!answer || answer.getAttribute('aria-busy') !== 'false') return;
      const now = performance.now();
      if (bench.firstReport === null) {
        bench.firstReport = now - performance.getEntriesByType('navigation')[0].domInteractive;
      } else if (bench.keyAt !== 0) {
        bench.latencies.push(now - bench.keyAt);
        bench.ownWork.push(now - bench.inputAt);
        bench.keyAt = 0;
      }
    }).observe(document, { subtree: true, attributes: true, attributeFilter: ['aria-busy'] });
  });

  // Opening a link, 21 times: the median, and the slowest.
  const openings = [];
  for (let i = 0; i < 21; ++i) {
    await tab.goto(`${page}?code=05062`);
    await tab.waitForFunction(() => window.hdstampBench.firstReport !== null, { timeout: 0 });
    openings.push(await tab.evaluate(() => window.hdstampBench.firstReport));
  }
  openings.sort((a, b) => a - b);
  const opening = openings[10];
  console.log(`opening ?code=05062 to its report, 4x slower CPU: slowest ${openings[20].toFixed(1)} ms`);
  figure('opening ?code=05062 to its report, 4x slower CPU, median of 21', opening.toFixed(1), '<= 100', 'ms', opening <= 100, false);

  // 200 codes of every year, week and day; each is typed but its last
  // character, which is then timed.
  await tab.goto(page);
  await tab.waitForFunction(() => document.documentElement.dataset.ready !== undefined, { timeout: 0 });
  const codes = Array.from({ length: 200 }, (_, i) =>
    `${String((i * 37) % 100).padStart(2, '0')}${String((i * 11) % 53).padStart(2, '0')}${i % 7}`);
  // Waits poll every 50 ms with a timer, not at every frame, so that the
  // waiting costs the throttled page next to nothing.
  const poll = (condition, arg) => tab.waitForFunction(condition, { timeout: 0, polling: 50 }, arg);
  const waitAnswered = () => poll(() => document.getElementById('answer').getAttribute('aria-busy') === 'false');
  for (const code of codes) {
    await tab.$eval('#code', (box, value) => {
      box.value = value;
      box.dispatchEvent(new Event('input', { bubbles: true }));
    }, code.slice(0, -1));
    await waitAnswered();
    await tab.focus('#code');
    const before = await tab.evaluate(() => window.hdstampBench.latencies.length);
    await tab.keyboard.press(code.at(-1));
    await poll((n) => window.hdstampBench.latencies.length > n, before);
  }
  const sorted = (name) => tab.evaluate((n) => window.hdstampBench[n], name).then((a) => a.sort((x, y) => x - y));
  const quantile = (a, q) => a[Math.min(a.length - 1, Math.ceil(q * a.length) - 1)];
  const latencies = await sorted('latencies');
  const ownWork = await sorted('ownWork');
  console.log(`keystroke to report, 4x slower CPU, ${latencies.length} codes: median ${quantile(latencies, 0.5).toFixed(1)} ms`);
  figure('keystroke to report, 4x slower CPU, 95th percentile', quantile(latencies, 0.95).toFixed(1), '<= 16', 'ms',
    quantile(latencies, 0.95) <= 16, false);
  // The page's own share: from the input event (the browser has taken the
  // key and changed the box) to the answer.
  console.log(`of which the page's own work (input event to report): median ${quantile(ownWork, 0.5).toFixed(1)} ms, `
    + `95th percentile ${quantile(ownWork, 0.95).toFixed(1)} ms`);
} finally {
  await browser.close();
}
process.exit(missed ? 1 : 0);
