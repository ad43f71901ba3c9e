// One file that a WASI program may open by its name, as if it stood alone
// in a preopened folder "/" (where wasi-libc takes relative names from):
// the four preview-1 calls that its open() makes of a folder, in place of
// the host's for that folder. @bjorn3/browser_wasi_shim 0.4.2 has a whole
// file system for this (PreopenDirectory), which made the page's script
// 1.2 KB larger gzipped than these calls do; the program only ever opens
// the one file.
//
//   fileCalls(name, open, fds, host, memory)
//     name:   the file's name, a string
//     open:   a function that returns a new open file (the host's Fd) for it
//     fds:    the host's table of descriptors; the folder takes the next
//             one, and an opened file the one after
//     host:   the host's own calls, for every other descriptor
//     memory: a function that returns the instance's WebAssembly.Memory
//   returns { fd_prestat_get, fd_prestat_dir_name, fd_fdstat_get,
//   path_open } to put into the wasi_snapshot_preview1 imports.

const success = 0;
const fault = 21; // EFAULT: a pointer outside the program's memory
const noEntry = 44; // ENOENT
const directory = 3; // WASI's filetype of a folder

const fits = (view, offset, length) =>
  Number.isSafeInteger(offset) && offset >= 0 && offset + length <= view.byteLength;

// The calls that describe the folder: its prestat (a folder named "/")
// and its fdstat (a folder with every right).
function folderCalls(folder, host, memory) {
  return {
    fd_prestat_get(fd, out) {
      if (fd !== folder) return host.fd_prestat_get(fd, out);
      const view = new DataView(memory().buffer);
      if (!fits(view, out, 8)) return fault;
      view.setUint8(out, 0); // a folder's prestat
      view.setUint32(out + 4, 1, true); // the length of its name, "/"
      return success;
    },
    fd_prestat_dir_name(fd, path, length) {
      if (fd !== folder) return host.fd_prestat_dir_name(fd, path, length);
      const view = new DataView(memory().buffer);
      if (length < 1 || !fits(view, path, 1)) return fault;
      view.setUint8(path, 0x2f); // "/"
      return success;
    },
    fd_fdstat_get(fd, out) {
      if (fd !== folder) return host.fd_fdstat_get(fd, out);
      const view = new DataView(memory().buffer);
      if (!fits(view, out, 24)) return fault;
      view.setUint8(out, directory);
      view.setUint16(out + 2, 0, true);
      view.setBigUint64(out + 8, 0xffffffffffffffffn, true);
      view.setBigUint64(out + 16, 0xffffffffffffffffn, true);
      return success;
    },
  };
}

export function fileCalls(name, open, fds, host, memory) {
  const folder = fds.length;
  fds.push(undefined); // the host knows no such descriptor; these calls do
  const wanted = new TextEncoder().encode(name);
  const named = (bytes) => bytes.length === wanted.length && bytes.every((b, i) => b === wanted[i]);
  return {
    ...folderCalls(folder, host, memory),
    path_open(fd, lookup, path, length, ...rest) {
      if (fd !== folder) return host.path_open(fd, lookup, path, length, ...rest);
      const opened = rest.at(-1);
      const view = new DataView(memory().buffer);
      if (!fits(view, path, length) || !fits(view, opened, 4)) return fault;
      let bytes = new Uint8Array(view.buffer, path, length);
      // "./NAME" is NAME.
      if (bytes.length > 2 && bytes[0] === 0x2e && bytes[1] === 0x2f) bytes = bytes.subarray(2);
      if (!named(bytes)) return noEntry;
      fds.push(open());
      view.setUint32(opened, fds.length - 1, true);
      return success;
    },
  };
}
