// ESLint's recommended rules for the project's JavaScript: the page, its
// build and tests, the WASI runner and the benchmarks' scripts. The npm
// packages are in the build tree, not beside this file:
//   HDSTAMP_NODE_MODULES=<folder holding node_modules> \
//     node <it>/node_modules/eslint/bin/eslint.js --config web/eslint.config.mjs \
//       web bench cmake/emulators checks
import { createRequire } from 'node:module';
import { resolve } from 'node:path';

const folder = process.env.HDSTAMP_NODE_MODULES;
if (!folder) throw new Error('HDSTAMP_NODE_MODULES is not set');
const require = createRequire(resolve(folder, 'package.json'));
const js = require('@eslint/js');
const globals = require('globals');

export default [
  js.configs.recommended,
  // The page's script runs in a browser; esbuild defines its version. Its
  // functions stay short and plain enough to read at a glance.
  {
    files: ['web/src/**/*.js', 'web/src/**/*.mjs'],
    languageOptions: { sourceType: 'module', globals: { ...globals.browser } },
    rules: {
      complexity: ['error', 10],
      'max-lines-per-function': ['error', { max: 40, skipBlankLines: true, skipComments: true }],
    },
  },
  // Node's scripts; the tests and benchmarks also hand functions to the
  // browser, which run there.
  {
    files: ['web/*.mjs', 'web/test/**/*.mjs', 'bench/**/*.mjs', 'cmake/emulators/*.mjs', 'checks/**/*.mjs'],
    languageOptions: { sourceType: 'module', globals: { ...globals.node, ...globals.browser } },
  },
];
