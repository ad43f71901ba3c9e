// The program's own run in a browser, the floor of the page's paste and
// the program's own run beside each operation on a file: a page of the
// benchmark's (bench/web.mjs) holds hdstamp.wasm in base64, a file input
// and this script, which compiles it and offers
//   window.hdstampProgram(text)  the milliseconds of `hdstamp --table` over
//                                text (its UTF-8 bytes), run as the page
//                                runs it (web/src/program.mjs)
//   window.hdstampProgramOnFile(options)
//                                the milliseconds of `hdstamp OPTIONS...`
//                                on the file chosen in the input, opened
//                                by its name as the page opens it, its
//                                table kept in the chunks it comes in, as
//                                the page keeps them; the file is read
//                                before the time starts
import {
  encoder, run, runOver, textOf,
} from '../web/src/program.mjs';

const text = atob(document.getElementById('program').textContent);
const bytes = Uint8Array.from(text, (c) => c.charCodeAt(0));

WebAssembly.compile(bytes).then((program) => {
  window.hdstampProgram = (input) => {
    const start = performance.now();
    const answer = run(program, ['--table'], encoder.encode(input));
    const took = performance.now() - start;
    if (answer.outBytes.length === 0) throw new Error(`hdstamp --table wrote nothing (status ${answer.status})`);
    return took;
  };
  window.hdstampProgramOnFile = async (options) => {
    const file = document.getElementById('file').files[0];
    const list = { file: true, name: file.name, bytes: new Uint8Array(await file.arrayBuffer()) };
    const chunks = [];
    const start = performance.now();
    const answer = runOver(program, options, list, { onChunk: (chunk) => chunks.push(chunk) });
    const took = performance.now() - start;
    // Status 1 says that some lines were refused, as some of every file
    // here are; a table must have come all the same.
    if (answer.status < 0 || answer.status > 1 || (chunks.length === 0 && answer.outBytes.length === 0)) {
      throw new Error(`hdstamp ${options.join(' ')} -- ${file.name} wrote no table (status ${answer.status}): ${
        textOf(answer.errBytes)}`);
    }
    return took;
  };
});
