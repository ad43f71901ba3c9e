// Makes the page: hdstamp.wasm and the script that runs it, inlined into one
// HTML file that needs nothing else, from a folder or from any host.
//   node web/build.mjs --wasm <hdstamp.wasm> --modules <folder with node_modules>
//                      --version <version> --out <hdstamp-VERSION.html>
// The same inputs give the same bytes: nothing here reads the clock, the
// machine or the folders it runs in.
import { createHash } from 'node:crypto';
import { readFileSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { parseArgs } from 'node:util';
import { gzipSync } from 'node:zlib';

const here = dirname(fileURLToPath(import.meta.url));
const { values: options } = parseArgs({
  options: {
    wasm: { type: 'string' },
    modules: { type: 'string' },
    version: { type: 'string' },
    out: { type: 'string' },
  },
});
for (const name of ['wasm', 'modules', 'version', 'out']) {
  if (options[name] === undefined) {
    console.error(`build.mjs: --${name} is missing`);
    process.exit(2);
  }
}
const require = createRequire(resolve(options.modules, 'package.json'));
const esbuild = require('esbuild');

// Gzipped, the program is 15 KB instead of 32; the browser's own
// DecompressionStream undoes it. Node writes no name or time in the header.
const program = gzipSync(readFileSync(options.wasm), { level: 9 }).toString('base64');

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
// script meant by it.
if (/<\/script/i.test(scriptText) || /<\/style/i.test(styleText)) {
  console.error('build.mjs: the script or the style would close its own element');
  process.exit(1);
}

// The policy allows this script and this style, by their hashes, and
// WebAssembly; nothing else, and no request at all.
const hash = (text) => `'sha256-${createHash('sha256').update(text, 'utf8').digest('base64')}'`;
const policy = [
  "default-src 'none'",
  `script-src ${hash(scriptText)} 'wasm-unsafe-eval'`,
  `style-src ${hash(styleText)}`,
  "base-uri 'none'",
  "form-action 'none'",
].join('; ');

const filled = {
  POLICY: policy,
  PROGRAM: program,
  VERSION: options.version,
  STYLE: styleText,
  SCRIPT: scriptText,
};
const template = readFileSync(join(here, 'src', 'page.html'), 'utf8');
const page = template.replace(/@(POLICY|VERSION|STYLE|PROGRAM|SCRIPT)@/g, (_, name) => filled[name]);
writeFileSync(options.out, page);
