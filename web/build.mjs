// Makes the page: hdstamp.wasm and the script that runs it, inlined into one
// HTML file that needs nothing else, from a folder or from any host.
//   node web/build.mjs --wasm <hdstamp.wasm> --modules <folder with node_modules>
//                      --version <version> --zopfli <zopfli> --out <hdstamp-VERSION.html>
// The same inputs give the same bytes: nothing here reads the clock, the
// machine or the folders it runs in.
import { spawnSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { readFileSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { parseArgs } from 'node:util';

const here = dirname(fileURLToPath(import.meta.url));
const { values: options } = parseArgs({
  options: {
    wasm: { type: 'string' },
    modules: { type: 'string' },
    version: { type: 'string' },
    out: { type: 'string' },
    zopfli: { type: 'string' },
  },
});
for (const name of ['wasm', 'modules', 'version', 'out', 'zopfli']) {
  if (options[name] === undefined) {
    console.error(`build.mjs: --${name} is missing`);
    process.exit(2);
  }
}
const require = createRequire(resolve(options.modules, 'package.json'));
const esbuild = require('esbuild');

// Gzipped, the program is less than half its size; the browser's own
// DecompressionStream undoes it. Zopfli's gzip is smaller than zlib's at
// its best, and, like it, writes no name or time in the header.
const zipped = spawnSync(options.zopfli, ['--gzip', '-c', options.wasm], { maxBuffer: 1 << 26 });
if (zipped.error || zipped.status !== 0) {
  console.error(`build.mjs: ${options.zopfli} failed: ${zipped.error ?? zipped.stderr}`);
  process.exit(1);
}
const program = zipped.stdout.toString('base64');

const script = await esbuild.build({
  entryPoints: [join(here, 'src', 'page.js')],
  bundle: true,
  minify: true,
  format: 'iife',
  target: ['chrome100', 'firefox115', 'safari16'],
  charset: 'utf8',
  legalComments: 'none',
  write: false,
  nodePaths: [resolve(options.modules, 'node_modules')],
  define: { HDSTAMP_VERSION: JSON.stringify(options.version) },
  logLevel: 'warning',
});
const style = await esbuild.transform(readFileSync(join(here, 'src', 'page.css'), 'utf8'), {
  loader: 'css',
  minify: true,
  target: ['chrome100', 'firefox115', 'safari16'],
});
const scriptText = script.outputFiles[0].text.trimEnd();
const styleText = style.code.trimEnd();
// Inline text ends at the first closing tag of its element, whatever the
// script meant by it, and "<!--" in a script changes how that tag is found.
if (/<\/script|<!--/i.test(scriptText) || /<\/style/i.test(styleText)) {
  console.error('build.mjs: the script or the style would close its own element');
  process.exit(1);
}

// The policy allows this script and this style, by their hashes, and
// WebAssembly; nothing else, and no request at all.
const hash = (text) => `'sha256-${createHash('sha256').update(text, 'utf8').digest('base64')}'`;
const policy = [
  "default-src 'none'",
  `script-src ${hash(scriptText)} 'wasm-unsafe-eval'`,
  // The page's own script, as a blob, runs long work in a worker.
  'worker-src blob:',
  `style-src ${hash(styleText)}`,
  "base-uri 'none'",
  "form-action 'none'",
].join('; ');

// The page carries code of others: their licences travel with it. The
// shim is under MIT or Apache-2.0; the page takes it under MIT.
const shimDir = resolve(options.modules, 'node_modules', '@bjorn3', 'browser_wasi_shim');
const shim = JSON.parse(readFileSync(join(shimDir, 'package.json'), 'utf8'));
const copyright = readFileSync(join(here, '..', 'LICENSE'), 'utf8').split('\n')
  .find((line) => line.startsWith('Copyright'));
const notices = `hdstamp ${options.version}: ${copyright}. MIT licence (the text below).
It carries ${shim.name} ${shim.version}, under the MIT licence:

${readFileSync(join(shimDir, 'LICENSE-MIT'), 'utf8')}`;
if (notices.includes('--')) {
  console.error('build.mjs: a licence would end the comment that holds it');
  process.exit(1);
}

// The template's placeholders, @NAME@, and what fills them: every one the
// template holds must be here, and every one here in the template.
const filled = {
  NOTICES: notices,
  POLICY: policy,
  PROGRAM: program,
  VERSION: options.version,
  STYLE: styleText,
  SCRIPT: scriptText,
};
const template = readFileSync(join(here, 'src', 'page.html'), 'utf8');
const named = new Set(template.match(/@[A-Z_]+@/g)?.map((p) => p.slice(1, -1)));
const unfilled = [...named].filter((name) => !(name in filled));
const unused = Object.keys(filled).filter((name) => !named.has(name));
if (unfilled.length > 0 || unused.length > 0) {
  console.error(`build.mjs: the template's placeholders and build.mjs differ: `
    + `unfilled ${unfilled.join(', ') || 'none'}; not in the template ${unused.join(', ') || 'none'}`);
  process.exit(1);
}
// One pass, so that nothing filled in is read as a placeholder again.
const page = template.replace(/@([A-Z_]+)@/g, (_, name) => filled[name]);
writeFileSync(options.out, page);
