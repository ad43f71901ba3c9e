// The program's own run in a browser, the floor of the page's paste: a
// page of the benchmark's (bench/web.mjs) holds hdstamp.wasm in base64 and
// this script, which compiles it and offers
//   window.hdstampProgram(text)  the milliseconds of `hdstamp --table` over
//                                text (its UTF-8 bytes), run as the page
//                                runs it (web/src/program.mjs)
import { encoder, run } from '../web/src/program.mjs';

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
});
