// Mutation testing: each operator, constant and statement of the given
// sources changed in turn, the build's unit and command-line tests run on
// each mutant, and every mutant that no test notices (a survivor) printed,
// to be killed by a test or shown to be an equivalent of the code. Slow
// (a build and the tests for each mutant), so it is no part of CI.
//
//   node checks/mutate/mutate.mjs BUILD_DIR FILE...
//   node checks/mutate/mutate.mjs --list FILE...   (the mutants alone)
//
// BUILD_DIR is a configured build with its tests: a Debug build, or the
// asan preset's, whose sanitizers also kill a mutant that writes past a
// buffer. Every file is restored as it was, also when the run is stopped.
// Exit status: 0, or 1 where a mutant survived.
import { spawnSync } from 'node:child_process';
import { readFileSync, writeFileSync } from 'node:fs';

const [build, ...files] = process.argv.slice(2);
if (!build || files.length === 0) {
  console.error('usage: node checks/mutate/mutate.mjs BUILD_DIR FILE...');
  process.exit(2);
}

// Replacements within a line, outside its strings, characters and
// comments: [pattern, replacement], each applied at one place at a time.
const operators = [
  [/==/g, '!='], [/!=/g, '=='], [/<=/g, '<'], [/>=/g, '>'],
  [/ < /g, ' <= '], [/ > /g, ' >= '], [/&&/g, '||'], [/\|\|/g, '&&'],
  [/ \+ /g, ' - '], [/ - /g, ' + '], [/\+\+/g, '--'], [/--/g, '++'],
  [/\btrue\b/g, 'false'], [/\bfalse\b/g, 'true'],
];
// A statement that can go: a call, an assignment, a return or a loop
// control, alone on its line.
const statement = /^\s*(return\b[^;]*|break|continue|[A-Za-z_][\w:.>-]*\s*(\(.*\)|[-+*/|&]?=.*|\+\+|--))\s*;\s*$/;

// The line with its strings, characters and comment blanked out, so that
// nothing in them is mutated; positions are kept.
function code(line) {
  return line
    .replace(/"(\\.|[^"\\])*"/g, (m) => ' '.repeat(m.length))
    .replace(/'(\\.|[^'\\])*'/g, (m) => ' '.repeat(m.length))
    .replace(/\/\/.*$/, (m) => ' '.repeat(m.length));
}

function* mutants(lines) {
  for (let i = 0; i < lines.length; ++i) {
    const line = lines[i];
    const bare = code(line);
    if (/^\s*(#|\/\/|\*)/.test(line) || bare.trim() === '') continue;
    for (const [pattern, replacement] of operators) {
      for (const m of bare.matchAll(pattern)) {
        yield { at: i, text: line.slice(0, m.index) + replacement + line.slice(m.index + m[0].length) };
      }
    }
    for (const m of bare.matchAll(/\b\d+\b/g)) {
      const value = Number(m[0]);
      yield { at: i, text: line.slice(0, m.index) + String(value === 0 ? 1 : value + 1) + line.slice(m.index + m[0].length) };
    }
    if (statement.test(bare)) yield { at: i, text: line.replace(/\S.*$/, ';') };
  }
}

function run(command, args, seconds) {
  return spawnSync(command, args, { stdio: 'ignore', timeout: seconds * 1000 }).status;
}

const originals = new Map(files.map((f) => [f, readFileSync(f, 'utf8')]));
if (build === '--list') {
  for (const [file, text] of originals) {
    for (const mutant of mutants(text.split('\n'))) console.log(`${file}:${mutant.at + 1}: ${mutant.text.trim()}`);
  }
  process.exit(0);
}
const restore = () => originals.forEach((text, f) => writeFileSync(f, text));
process.on('SIGINT', () => {
  restore();
  process.exit(130);
});

const counts = { killed: 0, survived: 0, unbuilt: 0 };
for (const [file, text] of originals) {
  const lines = text.split('\n');
  for (const mutant of mutants(lines)) {
    const changed = [...lines];
    changed[mutant.at] = mutant.text;
    writeFileSync(file, changed.join('\n'));
    let outcome;
    if (run('cmake', ['--build', build, '--target', 'hdstamp', 'decoder_test', 'cli_test'], 600) !== 0) {
      outcome = 'unbuilt';
    } else {
      // A bound on each test: a mutant that loops for ever is killed.
      const status = run('ctest', ['--test-dir', build, '-L', '^(unit|cli)$', '--stop-on-failure',
        '--timeout', '120', '-j', '2'], 1800);
      outcome = status === 0 ? 'survived' : 'killed';
    }
    ++counts[outcome];
    if (outcome === 'survived') {
      console.log(`${file}:${mutant.at + 1}: survived: ${lines[mutant.at].trim()}  ->  ${mutant.text.trim()}`);
    }
  }
  writeFileSync(file, text);
}
restore();
// The build is left as the sources are.
run('cmake', ['--build', build, '--target', 'hdstamp', 'decoder_test', 'cli_test'], 600);
console.log(`mutants: ${counts.killed} killed, ${counts.survived} survived, ${counts.unbuilt} did not build`);
process.exit(counts.survived === 0 ? 0 : 1);
