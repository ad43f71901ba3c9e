// A WASI program's input and output as bytes held by the host, each byte
// copied once, straight between them and the program's memory: the
// preview-1 calls that read, write and describe them, in place of the
// host's own for descriptors that are an Input or an Output, for any WASI
// host.
// @bjorn3/browser_wasi_shim 0.4.2 copies each read and each write a second
// time (a slice of the file, a slice of the program's memory), and its
// File copies the whole input when it is made: for a list of 4,000,000
// lines, 24 MB in and 100 MB out, those copies were the most of the
// host's time.
//
//   new Input(bytes, onRead)  a file to read, of bytes (a Uint8Array);
//                             onRead(bytes read so far) after each read
//   new Output(onChunk)       a pipe whose bytes are kept: output.bytes();
//                             with onChunk, handed on as they come
//   streamCalls(fds, host, memory)
//     fds:    the host's table of descriptors, where these stand
//     host:   the host's own calls, for every other descriptor
//     memory: a function that returns the instance's WebAssembly.Memory
//   returns { fd_read, fd_write, fd_fdstat_get, fd_filestat_get } to put
//   into the wasi_snapshot_preview1 imports. What an Input or an Output
//   is, the last two say: the shim's own classes for them would bring all
//   of its definitions into the page.
import { Fd, Inode } from '@bjorn3/browser_wasi_shim';

const success = 0;
const fault = 21; // EFAULT: a pointer outside the program's memory

const fits = (view, offset, length) =>
  Number.isSafeInteger(offset) && offset >= 0 && offset + length <= view.byteLength;

const regularFile = 4; // WASI's file types
const unknown = 0;
const writeRight = 1n << 6n; // fd_write

// A regular file that may only be read, as wasi-libc sees one.
export class Input extends Fd {
  constructor(bytes, onRead = () => {}) {
    super();
    this.bytes = bytes;
    this.at = 0;
    this.onRead = onRead;
    this.ino = Inode.issue_ino();
  }

  // Up to length bytes into memory at offset; how many.
  readInto(memory, offset, length) {
    const taken = Math.min(length, this.bytes.length - this.at);
    memory.set(this.bytes.subarray(this.at, this.at + taken), offset);
    this.at += taken;
    return taken;
  }

  fd_tell() {
    return { ret: success, offset: BigInt(this.at) };
  }
}

// A pipe, as the program sees it: of no known file type, so that stdio
// writes it a buffer at a time, not a line (a terminal's way). Its bytes
// gather in a buffer that doubles as it fills; or, given onChunk, each
// time 256 KiB have gathered, their whole lines go to onChunk(bytes) (a
// view of a buffer of their own, which may be handed on as it is: a
// transfer) and a new buffer gathers the rest.
const chunkSize = 1 << 18;
export class Output extends Fd {
  constructor(onChunk = null) {
    super();
    this.buffer = new Uint8Array(onChunk ? chunkSize : 4096);
    this.size = 0;
    this.onChunk = onChunk;
    this.ino = Inode.issue_ino();
  }

  append(bytes) {
    if (this.size + bytes.length > this.buffer.length) {
      let room = this.buffer.length * 2;
      while (room < this.size + bytes.length) room *= 2;
      this.moveTo(new Uint8Array(room), 0);
    }
    this.buffer.set(bytes, this.size);
    this.size += bytes.length;
    if (this.onChunk && this.size >= chunkSize) this.handOn();
  }

  // The buffer's bytes from start on into buffer, which takes its place.
  moveTo(buffer, start) {
    buffer.set(this.buffer.subarray(start, this.size));
    this.size -= start;
    this.buffer = buffer;
  }

  // The whole lines gathered, to onChunk.
  handOn() {
    const end = this.buffer.lastIndexOf(10, this.size - 1) + 1;
    if (end === 0) return; // a line longer than a chunk: it gathers on
    const full = this.buffer.subarray(0, end);
    this.moveTo(new Uint8Array(Math.max(chunkSize, 2 * (this.size - end))), end);
    this.onChunk(full);
  }

  // What was written and not handed on: a view of the buffer, whose
  // ArrayBuffer can be handed on as it is, its unused end and all.
  bytes() {
    return this.buffer.subarray(0, this.size);
  }
}

// Whether the count iovecs at iovs, and each buffer they name, lie in the
// program's memory.
function iovecsFit(view, iovs, count) {
  if (!fits(view, iovs, 8 * count)) return false;
  for (let i = 0; i < count; ++i) {
    if (!fits(view, view.getUint32(iovs + 8 * i, true), view.getUint32(iovs + 8 * i + 4, true))) return false;
  }
  return true;
}

// What fd_fdstat_get and fd_filestat_get say of an Input or an Output:
// { type, rights, size, ino }.
function statOf(fd) {
  if (fd instanceof Input) {
    return {
      type: regularFile, rights: 0n, size: BigInt(fd.bytes.length), ino: fd.ino,
    };
  }
  return fd instanceof Output ? {
    type: unknown, rights: writeRight, size: 0n, ino: fd.ino,
  } : null;
}

function statCalls(fds, host, memory) {
  return {
    fd_fdstat_get(fd, out) {
      const stat = statOf(fds[fd]);
      if (stat === null) return host.fd_fdstat_get(fd, out);
      const view = new DataView(memory().buffer);
      if (!fits(view, out, 24)) return fault;
      view.setUint8(out, stat.type);
      view.setUint16(out + 2, 0, true); // flags
      view.setBigUint64(out + 8, stat.rights, true);
      view.setBigUint64(out + 16, 0n, true); // rights inherited
      return success;
    },
    fd_filestat_get(fd, out) {
      const stat = statOf(fds[fd]);
      if (stat === null) return host.fd_filestat_get(fd, out);
      const view = new DataView(memory().buffer);
      if (!fits(view, out, 64)) return fault;
      for (let at = 0; at < 64; at += 8) view.setBigUint64(out + at, 0n, true);
      view.setBigUint64(out + 8, stat.ino, true);
      view.setUint8(out + 16, stat.type);
      view.setBigUint64(out + 32, stat.size, true);
      return success;
    },
  };
}

export function streamCalls(fds, host, memory) {
  return {
    ...statCalls(fds, host, memory),
    fd_read(fd, iovs, count, readOut) {
      const input = fds[fd];
      if (!(input instanceof Input)) return host.fd_read(fd, iovs, count, readOut);
      const view = new DataView(memory().buffer);
      if (!iovecsFit(view, iovs, count) || !fits(view, readOut, 4)) return fault;
      const bytes = new Uint8Array(view.buffer);
      let read = 0;
      for (let i = 0; i < count; ++i) {
        const length = view.getUint32(iovs + 8 * i + 4, true);
        const taken = input.readInto(bytes, view.getUint32(iovs + 8 * i, true), length);
        read += taken;
        if (taken < length) break;
      }
      view.setUint32(readOut, read, true);
      input.onRead(input.at);
      return success;
    },
    fd_write(fd, iovs, count, writtenOut) {
      const output = fds[fd];
      if (!(output instanceof Output)) return host.fd_write(fd, iovs, count, writtenOut);
      const view = new DataView(memory().buffer);
      if (!iovecsFit(view, iovs, count) || !fits(view, writtenOut, 4)) return fault;
      let written = 0;
      for (let i = 0; i < count; ++i) {
        const length = view.getUint32(iovs + 8 * i + 4, true);
        output.append(new Uint8Array(view.buffer, view.getUint32(iovs + 8 * i, true), length));
        written += length;
      }
      view.setUint32(writtenOut, written, true);
      return success;
    },
  };
}
