// The target of a shell link (.lnk), as the shell follows it: the local path of the link's
// information block, and the working folder of its strings.
import { readFileSync } from 'node:fs';

const HAS_ID_LIST = 0x1, HAS_LINK_INFO = 0x2, HAS_NAME = 0x4, HAS_RELATIVE_PATH = 0x8,
  HAS_WORKING_DIR = 0x10, IS_UNICODE = 0x80;

export function readShortcut(path) {
  const b = readFileSync(path);
  if (b.readUInt32LE(0) !== 0x4c) throw new Error(`${path} is not a shell link`);
  const flags = b.readUInt32LE(0x14);
  let at = 0x4c;
  if (flags & HAS_ID_LIST) at += 2 + b.readUInt16LE(at);
  let target = null;
  if (flags & HAS_LINK_INFO) {
    const info = at, size = b.readUInt32LE(info);
    const cstring = (o) => b.toString('latin1', o, b.indexOf(0, o));
    const local = b.readUInt32LE(info + 16), suffix = b.readUInt32LE(info + 24);
    if (b.readUInt32LE(info + 8) & 1) target = cstring(info + local) + cstring(info + suffix);
    at += size;
  }
  const unicode = flags & IS_UNICODE;
  const string = () => {
    const n = b.readUInt16LE(at);
    const s = unicode ? b.toString('utf16le', at + 2, at + 2 + n * 2) : b.toString('latin1', at + 2, at + 2 + n);
    at += 2 + n * (unicode ? 2 : 1);
    // The count leaves out the terminating null; some writers count it in.
    return s.replace(/\0+$/, '');
  };
  const out = { target };
  if (flags & HAS_NAME) out.description = string();
  if (flags & HAS_RELATIVE_PATH) out.relativePath = string();
  if (flags & HAS_WORKING_DIR) out.workingDir = string();
  return out;
}
