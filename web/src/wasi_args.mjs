// A WASI program's arguments as exact bytes, for any WASI host: the two
// preview-1 calls that hand them over, args_sizes_get and args_get, in
// place of the host's own. Node takes arguments as strings and re-encodes
// them, so bytes that are not UTF-8 would reach the program changed; and
// @bjorn3/browser_wasi_shim 0.4.2 counts UTF-16 units in args_sizes_get
// but writes UTF-8 in args_get, so a long argument above ASCII overran the
// buffer the program had made for it.
//
//   argumentCalls(args, memory)
//     args:   the arguments, program name first, each a Uint8Array
//     memory: a function that returns the instance's WebAssembly.Memory
//             (it exists only once the instance does)
//   returns { args_sizes_get, args_get } to put into the
//   wasi_snapshot_preview1 imports.

const success = 0;
const fault = 21; // EFAULT: a pointer outside the program's memory

export function argumentCalls(args, memory) {
  const total = args.reduce((sum, arg) => sum + arg.length + 1, 0);
  const fits = (view, offset, length) =>
    Number.isSafeInteger(offset) && offset >= 0 && offset + length <= view.byteLength;
  return {
    args_sizes_get(countOut, sizeOut) {
      const view = new DataView(memory().buffer);
      if (!fits(view, countOut, 4) || !fits(view, sizeOut, 4)) return fault;
      view.setUint32(countOut, args.length, true);
      view.setUint32(sizeOut, total, true);
      return success;
    },
    args_get(pointersOut, bufferOut) {
      const view = new DataView(memory().buffer);
      if (!fits(view, pointersOut, 4 * args.length) || !fits(view, bufferOut, total)) {
        return fault;
      }
      const bytes = new Uint8Array(view.buffer);
      let at = bufferOut;
      args.forEach((arg, i) => {
        view.setUint32(pointersOut + 4 * i, at, true);
        bytes.set(arg, at);
        bytes[at + arg.length] = 0;
        at += arg.length + 1;
      });
      return success;
    },
  };
}
