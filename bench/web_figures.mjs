#!/usr/bin/env node
// The browser build's figures: the size of each file of the site, raw and compressed as a
// server sends it (gzip -9, and brotli at its best), and the time from the start of the
// navigation to the first frame the program presents (zorvat.firstFrameAt), in fresh page
// loads, each in a new browser context with nothing cached, against the target of one second;
// and as many loads again of one context from the service worker's cache, once it has settled.
//
//   node bench/web_figures.mjs [--loads N] [--site DIR]
//
// Needs the site built (scripts/build-web) and the browser suite's packages (npm ci in
// tests/web); the browser is Debian's chromium, or ZORVAT_CHROMIUM.
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';
import { launch, newContext } from '../tests/web/lib/browser.mjs';
import { serve, SITE } from '../tests/web/lib/server.mjs';

const TARGET_MS = 1000;

function options() {
  const out = { loads: 11, site: SITE };
  const args = process.argv.slice(2);
  for (let i = 0; i < args.length; ++i) {
    if (args[i] === '--loads') out.loads = Number(args[++i]);
    else if (args[i] === '--site') out.site = args[++i];
    else {
      console.error('usage: node bench/web_figures.mjs [--loads N] [--site DIR]');
      process.exit(2);
    }
  }
  if (!Number.isInteger(out.loads) || out.loads < 1) {
    console.error('web_figures: --loads takes a whole number of at least 1');
    process.exit(2);
  }
  return out;
}

function sizes(site) {
  const files = readdirSync(site).filter((name) => statSync(join(site, name)).isFile()).sort();
  return files.map((name) => {
    const bytes = readFileSync(join(site, name));
    return {
      name,
      raw: bytes.length,
      gzip: gzipSync(bytes, { level: 9 }).length,
      brotli: brotliCompressSync(bytes, { params: {
        [constants.BROTLI_PARAM_QUALITY]: constants.BROTLI_MAX_QUALITY,
        [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length,
      } }).length,
    };
  });
}

const median = (values) => {
  const v = [...values].sort((a, b) => a - b);
  return v.length % 2 ? v[(v.length - 1) / 2] : (v[v.length / 2 - 1] + v[v.length / 2]) / 2;
};

async function firstFrames(site, loads) {
  const server = await serve(site);
  const browser = await launch();
  const times = { fresh: [], cached: [] };
  const firstFrame = async (page) => {
    await page.goto(server.url);
    const at = await page.waitForFunction(() => globalThis.zorvat?.firstFrameAt, null, { timeout: 15000 });
    return at.jsonValue();
  };
  try {
    for (let i = 0; i < loads; ++i) {
      const context = await newContext(browser);
      times.fresh.push(await firstFrame(await context.newPage()));
      await context.close();
    }
    // For a few seconds after a worker installs, the browser takes seconds over the page's look
    // for a newer one (the page waits two at most): later visits do not see that.
    const context = await newContext(browser);
    const page = await context.newPage();
    await firstFrame(page);
    await page.evaluate(() => navigator.serviceWorker.ready.then(() => new Promise((done) => setTimeout(done, 5000))));
    for (let i = 0; i < loads; ++i) times.cached.push(await firstFrame(page));
    await context.close();
  } finally {
    await browser.close();
    await server.close();
  }
  return times;
}

const kb = (n) => (n / 1024).toFixed(1);

const { loads, site } = options();
const files = sizes(site);
const total = files.reduce((t, f) => ({ raw: t.raw + f.raw, gzip: t.gzip + f.gzip, brotli: t.brotli + f.brotli }),
  { raw: 0, gzip: 0, brotli: 0 });
console.log('| File | Raw (KiB) | gzip -9 (KiB) | brotli 11 (KiB) |');
console.log('|---|---:|---:|---:|');
for (const f of [...files, { name: '**all**', ...total }])
  console.log(`| ${f.name} | ${kb(f.raw)} | ${kb(f.gzip)} | ${kb(f.brotli)} |`);

const all = await firstFrames(site, loads);
for (const [kind, times] of [['fresh loads', all.fresh], ['loads from the worker\'s cache', all.cached]]) {
  const m = median(times);
  console.log('');
  console.log(`First frame after the start of the navigation, ${loads} ${kind}: ` +
    `median ${m.toFixed(0)} ms (fastest ${Math.min(...times).toFixed(0)}, slowest ${Math.max(...times).toFixed(0)}); ` +
    `target ${TARGET_MS} ms: ${m <= TARGET_MS ? 'met' : 'missed'}`);
  console.log(`Each load in ms: ${times.map((t) => t.toFixed(0)).join(' ')}`);
}
