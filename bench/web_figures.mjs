#!/usr/bin/env node
// The browser build's figures: the size of each file of the site, raw and compressed as a
// server sends it (gzip -9, and brotli at its best); the size of each resource the program
// embeds (its .res), raw and compressed; the time from the start of the navigation to the first
// frame the program presents (zorvat.firstFrameAt), in fresh page loads, each in a new browser
// context with nothing cached, against the target of one second, and again with the processor
// slowed four times (as a cheap phone would load it) against 600 ms; as many loads again of one
// context from the service worker's cache, once it has settled; and the bytes a first visit
// transfers from a server that compresses as a static host does.
//
//   node bench/web_figures.mjs [--loads N] [--site DIR] [--res FILE]
//
// Needs the site built (scripts/build-web) and the browser suite's packages (npm ci in
// tests/web); the browser is Debian's chromium, or ZORVAT_CHROMIUM.
import { createHash } from 'node:crypto';
import { existsSync, readdirSync, readFileSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';
import { launch, newContext } from '../tests/web/lib/browser.mjs';
import { serve, SITE } from '../tests/web/lib/server.mjs';

const TARGET_MS = 1000;
// With the processor slowed this many times, the first frame's target.
const THROTTLE = 4;
const THROTTLED_TARGET_MS = 600;
const RES = fileURLToPath(new URL('../build-web/wasm/resources/zorvat.res', import.meta.url));

const gzip = (bytes, level = 9) => gzipSync(bytes, { level });
const brotli = (bytes) => brotliCompressSync(bytes, { params: {
  [constants.BROTLI_PARAM_QUALITY]: constants.BROTLI_MAX_QUALITY,
  [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length,
} });

// What a static host applies: gzip at zlib's default level, as servers compress on the fly;
// brotli at its best, as hosts serve precompressed files, when the browser accepts it.
const HOSTS = [
  { what: 'gzip -6', encodings: { gzip: (b) => gzip(b, 6) } },
  { what: 'brotli 11, else gzip -6', encodings: { br: brotli, gzip: (b) => gzip(b, 6) } },
];

function options() {
  const out = { loads: 11, site: SITE, res: RES };
  const args = process.argv.slice(2);
  for (let i = 0; i < args.length; ++i) {
    if (args[i] === '--loads') out.loads = Number(args[++i]);
    else if (args[i] === '--site') out.site = args[++i];
    else if (args[i] === '--res') out.res = args[++i];
    else {
      console.error('usage: node bench/web_figures.mjs [--loads N] [--site DIR] [--res FILE]');
      process.exit(2);
    }
  }
  if (!Number.isInteger(out.loads) || out.loads < 1) {
    console.error('web_figures: --loads takes a whole number of at least 1');
    process.exit(2);
  }
  return out;
}

const sized = (name, bytes) => ({ name, raw: bytes.length, gzip: gzip(bytes).length, brotli: brotli(bytes).length });

function sizes(site) {
  const files = readdirSync(site).filter((name) => statSync(join(site, name)).isFile()).sort();
  return files.map((name) => sized(name, readFileSync(join(site, name))));
}

// The resources of a .res file: its entries, each a header (data size, header size, type and
// name as a number after 0xFFFF or a UTF-16 string, then fixed fields) and the data, both
// aligned to 4 bytes. The first entry is the empty one that marks the format.
const TYPES = { 1: 'CURSOR', 2: 'BITMAP', 3: 'ICON', 4: 'MENU', 5: 'DIALOG', 6: 'STRING',
  10: 'RCDATA', 12: 'GROUP_CURSOR', 14: 'GROUP_ICON', 16: 'VERSION' };

function resources(bytes) {
  const out = [];
  const idOrName = (at) => {
    if (bytes.readUInt16LE(at) === 0xFFFF) return { value: bytes.readUInt16LE(at + 2), next: at + 4 };
    let end = at;
    while (bytes.readUInt16LE(end) !== 0) end += 2;
    return { value: bytes.toString('utf16le', at, end), next: end + 2 };
  };
  for (let at = 0; at + 8 <= bytes.length;) {
    const dataSize = bytes.readUInt32LE(at), headerSize = bytes.readUInt32LE(at + 4);
    const type = idOrName(at + 8), name = idOrName(type.next);
    const data = bytes.subarray(at + headerSize, at + headerSize + dataSize);
    if (dataSize > 0) {
      const kind = typeof type.value === 'number' ? (TYPES[type.value] ?? type.value) : type.value;
      out.push({ ...sized(`${kind} ${name.value}`, data),
        hash: createHash('sha256').update(data).digest('hex') });
    }
    at += (headerSize + dataSize + 3) & ~3;
  }
  return out;
}

const median = (values) => {
  const v = [...values].sort((a, b) => a - b);
  return v.length % 2 ? v[(v.length - 1) / 2] : (v[v.length / 2 - 1] + v[v.length / 2]) / 2;
};

// Fresh loads of the page, each in a new context: the first frame of each, on the page's clock,
// with the processor slowed `throttle` times.
async function firstFrames(browser, url, loads, throttle = 1) {
  const times = [];
  for (let i = 0; i < loads; ++i) {
    const context = await newContext(browser);
    const page = await context.newPage();
    if (throttle !== 1) {
      const devtools = await context.newCDPSession(page);
      await devtools.send('Emulation.setCPUThrottlingRate', { rate: throttle });
    }
    await page.goto(url);
    const at = await page.waitForFunction(() => globalThis.zorvat?.firstFrameAt, null, { timeout: 30000 });
    times.push(await at.jsonValue());
    await context.close();
  }
  return times;
}

// Loads of one context from the service worker's cache: the first frame of each.
async function cachedFrames(browser, url, loads) {
  const context = await newContext(browser);
  const page = await context.newPage();
  const firstFrame = async () => {
    await page.goto(url);
    const at = await page.waitForFunction(() => globalThis.zorvat?.firstFrameAt, null, { timeout: 30000 });
    return at.jsonValue();
  };
  const times = [];
  try {
    await firstFrame();
    // For a few seconds after a worker installs, the browser takes seconds over the page's look
    // for a newer one (the page waits two at most): later visits do not see that.
    await page.evaluate(() => navigator.serviceWorker.ready.then(() => new Promise((done) => setTimeout(done, 5000))));
    for (let i = 0; i < loads; ++i) times.push(await firstFrame());
  } finally {
    await context.close();
  }
  return times;
}

// A first visit, up to the first frame and the network falling quiet: each response's bytes
// (headers and body as sent) and its encoding.
async function firstVisit(browser, url) {
  const context = await newContext(browser);
  const page = await context.newPage();
  const finished = [];
  page.on('requestfinished', (request) => finished.push(request));
  await page.goto(url, { waitUntil: 'networkidle' });
  await page.waitForFunction(() => globalThis.zorvat?.firstFrameAt, null, { timeout: 15000 });
  const out = [];
  for (const request of finished) {
    const sizes = await request.sizes();
    const response = await request.response();
    out.push({ name: new URL(request.url()).pathname.slice(1) || 'index.html',
      bytes: sizes.responseHeadersSize + sizes.responseBodySize,
      encoding: (await response?.headerValue('content-encoding')) ?? 'none' });
  }
  await context.close();
  return out;
}

const kb = (n) => (n / 1024).toFixed(1);
const table = (header, rows) => {
  console.log(`| ${header.join(' | ')} |`);
  console.log(`|---|${header.slice(1).map(() => '---:').join('|')}|`);
  for (const row of rows) console.log(`| ${row.join(' | ')} |`);
};
const sum = (list) => list.reduce((t, f) => ({ raw: t.raw + f.raw, gzip: t.gzip + f.gzip, brotli: t.brotli + f.brotli }),
  { raw: 0, gzip: 0, brotli: 0 });
const spread = (times) => `median ${median(times).toFixed(0)} ms (fastest ${Math.min(...times).toFixed(0)}, ` +
  `slowest ${Math.max(...times).toFixed(0)})`;

const { loads, site, res } = options();
const files = sizes(site);
table(['File', 'Raw (KiB)', 'gzip -9 (KiB)', 'brotli 11 (KiB)'],
  [...files, { name: '**all**', ...sum(files) }].map((f) => [f.name, kb(f.raw), kb(f.gzip), kb(f.brotli)]));

if (existsSync(res)) {
  const resBytes = readFileSync(res);
  const list = resources(resBytes).sort((a, b) => b.raw - a.raw);
  const wasm = files.find((f) => f.name.endsWith('.wasm'));
  const seen = new Map();
  for (const r of list) seen.set(r.hash, (seen.get(r.hash) ?? 0) + 1);
  const share = (part, whole) => wasm ? `${(100 * part / whole).toFixed(0)} %` : '-';
  console.log('');
  console.log(`Resources of ${res}, embedded in the wasm's data: ${kb(resBytes.length)} KiB, ` +
    `${share(resBytes.length, wasm?.raw)} of the wasm raw, ${share(gzip(resBytes).length, wasm?.gzip)} of it ` +
    `gzipped. Largest first, each compressed alone:`);
  table(['Resource', 'Raw (KiB)', 'gzip -9 (KiB)', 'brotli 11 (KiB)', 'stored'],
    [...list.map((r) => [r.name, kb(r.raw), kb(r.gzip), kb(r.brotli), seen.get(r.hash) > 1 ? 'twice or more' : 'once']),
      ['**all**', ...Object.values(sum(list)).map(kb), ''],
      ['**the .res whole**', kb(resBytes.length), kb(gzip(resBytes).length), kb(brotli(resBytes).length), '']]);
} else {
  console.log(`\n(no ${res}: the resources are not listed)`);
}

const server = await serve(site);
const browser = await launch();
try {
  const times = await firstFrames(browser, server.url, loads);
  const slowed = await firstFrames(browser, server.url, loads, THROTTLE);
  const cached = await cachedFrames(browser, server.url, loads);
  const m = median(times), ms = median(slowed), mc = median(cached);
  console.log('');
  console.log(`First frame after the start of the navigation, ${loads} fresh loads: ${spread(times)}; ` +
    `target ${TARGET_MS} ms: ${m <= TARGET_MS ? 'met' : 'missed'}`);
  console.log(`Each load in ms: ${times.map((t) => t.toFixed(0)).join(' ')}`);
  console.log(`The same with the processor slowed ${THROTTLE} times: ${spread(slowed)}; ` +
    `target ${THROTTLED_TARGET_MS} ms: ${ms <= THROTTLED_TARGET_MS ? 'met' : 'missed'}`);
  console.log(`Each load in ms: ${slowed.map((t) => t.toFixed(0)).join(' ')}`);
  console.log(`${loads} loads from the service worker's cache: ${spread(cached)}; ` +
    `target ${TARGET_MS} ms: ${mc <= TARGET_MS ? 'met' : 'missed'}`);
  console.log(`Each load in ms: ${cached.map((t) => t.toFixed(0)).join(' ')}`);
} finally {
  await server.close();
}

try {
  for (const host of HOSTS) {
    const compressing = await serve(site, 0, { encodings: host.encodings });
    try {
      const visit = await firstVisit(browser, compressing.url);
      const total = visit.reduce((t, r) => t + r.bytes, 0);
      console.log('');
      console.log(`A first visit from a server that compresses with ${host.what}: ${kb(total)} KiB ` +
        `(${total} bytes, response headers included): ` +
        visit.map((r) => `${r.name} ${kb(r.bytes)} KiB (${r.encoding})`).join(', '));
    } finally {
      await compressing.close();
    }
  }
} finally {
  await browser.close();
}
