// What a Windows executable holds that its users see: whether its symbols were stripped, its
// resources (type, id, bytes, in the resource directory's order, which is the order the shell
// numbers icons by) and its version resource, read from the file as the PE format lays them out.
import { readFileSync } from 'node:fs';

const RT_GROUP_ICON = 14;
const RT_VERSION = 16;

export function readExecutable(path) {
  const b = readFileSync(path);
  const pe = b.readUInt32LE(0x3c);
  if (b.toString('latin1', pe, pe + 4) !== 'PE\0\0') throw new Error(`${path} is not a PE file`);
  const coff = pe + 4;
  const sections = b.readUInt16LE(coff + 2);
  const symbols = b.readUInt32LE(coff + 12);
  const optional = coff + 20;
  const optionalSize = b.readUInt16LE(coff + 16);
  const plus = b.readUInt16LE(optional) === 0x20b;
  const directories = optional + (plus ? 112 : 96);
  const resourceRva = b.readUInt32LE(directories + 2 * 8);
  const table = [];
  for (let i = 0, s = optional + optionalSize; i < sections; ++i, s += 40)
    table.push({ rva: b.readUInt32LE(s + 12), size: b.readUInt32LE(s + 8), raw: b.readUInt32LE(s + 20) });
  const offset = (rva) => {
    const s = table.find((t) => rva >= t.rva && rva < t.rva + t.size);
    if (!s) throw new Error(`${path}: address ${rva} lies in no section`);
    return rva - s.rva + s.raw;
  };
  const root = offset(resourceRva);
  // The three levels of the resource directory: type, id, language.
  const entries = (dir) => {
    const n = b.readUInt16LE(dir + 12) + b.readUInt16LE(dir + 14);
    return Array.from({ length: n }, (_, i) => {
      const name = b.readUInt32LE(dir + 16 + i * 8), to = b.readUInt32LE(dir + 20 + i * 8);
      return { id: name & 0x80000000 ? null : name, sub: to & 0x80000000 ? root + (to & 0x7fffffff) : null, data: root + to };
    });
  };
  const resources = [];
  for (const type of entries(root))
    for (const res of entries(type.sub))
      for (const lang of entries(res.sub)) {
        const at = offset(b.readUInt32LE(lang.data)), size = b.readUInt32LE(lang.data + 4);
        resources.push({ type: type.id, id: res.id, bytes: b.subarray(at, at + size) });
      }
  return {
    // A stripped program has no COFF symbol table.
    stripped: symbols === 0 && b.readUInt32LE(coff + 8) === 0,
    timestamp: b.readUInt32LE(coff + 4),
    resources,
    iconGroups: resources.filter((r) => r.type === RT_GROUP_ICON).map((r) => r.id),
    version: parseVersion(resources.find((r) => r.type === RT_VERSION)?.bytes),
  };
}

// A version resource: its fixed part's file and product versions ("1.0.0.0") and the strings of
// its first string table ({ CompanyName: ..., ... }).
function parseVersion(bytes) {
  if (!bytes) return null;
  const align = (n) => (n + 3) & ~3;
  const node = (at) => {
    const length = bytes.readUInt16LE(at), valueLength = bytes.readUInt16LE(at + 2), text = bytes.readUInt16LE(at + 4) === 1;
    let end = at + 6;
    while (bytes.readUInt16LE(end) !== 0) end += 2;
    const key = bytes.toString('utf16le', at + 6, end);
    const valueAt = align(end + 2), valueSize = text ? valueLength * 2 : valueLength;
    const value = bytes.subarray(valueAt, valueAt + valueSize);
    const children = [];
    for (let c = align(valueAt + valueSize); c < at + length; c = align(c + bytes.readUInt16LE(c))) {
      if (bytes.readUInt16LE(c) === 0) break;
      children.push(node(c));
    }
    return { key, text, value, children };
  };
  const top = node(0);
  if (top.key !== 'VS_VERSION_INFO' || top.value.readUInt32LE(0) !== 0xfeef04bd) throw new Error('not a version resource');
  const dotted = (ms, ls) => [ms >>> 16, ms & 0xffff, ls >>> 16, ls & 0xffff].join('.');
  const f = top.value;
  const strings = {};
  const table = top.children.find((c) => c.key === 'StringFileInfo')?.children[0];
  for (const s of table?.children ?? []) strings[s.key] = s.value.toString('utf16le').replace(/\0+$/, '');
  return {
    fileVersion: dotted(f.readUInt32LE(8), f.readUInt32LE(12)),
    productVersion: dotted(f.readUInt32LE(16), f.readUInt32LE(20)),
    strings,
  };
}
