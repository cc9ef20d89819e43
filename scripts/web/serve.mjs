#!/usr/bin/env node
// Serves the web build's folder as static files, gzipped when the browser
// takes gzip, with the headers the page wants. Prints its address and keeps
// serving until stopped.
//   node scripts/web/serve.mjs [--dir build-web/web] [--host 127.0.0.1] [--port 8080]
// --host 0.0.0.0 listens on every address (a phone on the same network);
// --port 0 takes any free port.
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { gzipSync } from 'node:zlib';
import { networkInterfaces } from 'node:os';
import { fileURLToPath } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8', '.wasm': 'application/wasm', '.data': 'application/octet-stream',
  '.json': 'application/json', '.webmanifest': 'application/manifest+json', '.png': 'image/png', '.svg': 'image/svg+xml',
};

// Starts serving `dir`; resolves to the server once it listens.
export function serve({ dir, host = '127.0.0.1', port = 8080, threads = false }) {
  const root = resolve(dir);
  const zipped = new Map();  // path -> {mtime, body}
  const server = createServer(async (req, res) => {
    try {
      let path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
      if (path.endsWith('/')) path += 'index.html';
      const file = normalize(join(root, path));
      if (file !== root && !file.startsWith(root + sep)) throw Object.assign(new Error('outside'), { code: 'ENOENT' });
      const info = await stat(file);
      if (!info.isFile()) throw Object.assign(new Error('not a file'), { code: 'ENOENT' });
      const headers = {
        'Content-Type': TYPES[extname(file)] || 'application/octet-stream',
        // Always asked again (the service worker keeps the offline copy).
        'Cache-Control': 'no-cache',
        'X-Content-Type-Options': 'nosniff',
      };
      // A threaded build needs SharedArrayBuffer, which needs cross-origin isolation.
      if (threads) Object.assign(headers, { 'Cross-Origin-Opener-Policy': 'same-origin', 'Cross-Origin-Embedder-Policy': 'require-corp' });
      let body;
      if (/\bgzip\b/.test(req.headers['accept-encoding'] || '') && extname(file) !== '.png') {
        let z = zipped.get(file);
        if (!z || z.mtime !== info.mtimeMs) zipped.set(file, (z = { mtime: info.mtimeMs, body: gzipSync(await readFile(file), { level: 9 }) }));
        body = z.body;
        headers['Content-Encoding'] = 'gzip';
        headers['Vary'] = 'Accept-Encoding';
      } else {
        body = await readFile(file);
      }
      headers['Content-Length'] = body.length;
      res.writeHead(200, headers);
      res.end(req.method === 'HEAD' ? undefined : body);
    } catch (error) {
      res.writeHead(error.code === 'ENOENT' || error.code === 'ENOTDIR' ? 404 : 500, { 'Content-Type': 'text/plain' });
      res.end(error.code === 'ENOENT' || error.code === 'ENOTDIR' ? 'not found\n' : 'server error\n');
    }
  });
  return new Promise((done, fail) => {
    server.once('error', fail);
    server.listen(port, host, () => done(server));
  });
}

function option(args, name, fallback) {
  const i = args.indexOf(name);
  return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const args = process.argv.slice(2);
  const here = fileURLToPath(new URL('.', import.meta.url));
  const dir = option(args, '--dir', join(here, '..', '..', 'build-web', 'web'));
  const host = option(args, '--host', '127.0.0.1');
  const port = Number(option(args, '--port', '8080'));
  serve({ dir, host, port, threads: args.includes('--threads') }).then((server) => {
    const at = server.address().port;
    console.log(`http://127.0.0.1:${at}/`);
    if (host === '0.0.0.0' || host === '::') {
      for (const list of Object.values(networkInterfaces()))
        for (const a of list || []) if (a.family === 'IPv4' && !a.internal) console.log(`http://${a.address}:${at}/  (this machine on its network)`);
    }
  }, (error) => {
    console.error(`serve: cannot listen on ${host}:${port}: ${error.message}`);
    process.exit(1);
  });
}
