// A plain static file server for the page in build-web/site, on this
// machine only: node hosts/web/serve.mjs [--port N] [FOLDER]. Any other static
// server does as well; the page needs no special headers. Every answer
// carries its file's ETag and time, so a reload that finds nothing new gets
// 304s instead of the files again.
import { createServer, maxHeaderSize, STATUS_CODES } from 'node:http';
import { readFile, realpath, stat } from 'node:fs/promises';
import { brotliCompressSync, gzipSync } from 'node:zlib';
import { extname, join, normalize, resolve, dirname, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.psf': 'application/octet-stream',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};

// Files that shrink when compressed, sent brotli or gzip compressed where the
// browser takes it; each compressed once per version of the file.
const compressible = new Set(['.html', '.js', '.css', '.wasm', '.psf', '.webmanifest']);
const compressed = new Map();
function encoded(file, tag, body, accepted) {
  const encoding = /\bbr\b/.test(accepted) ? 'br' : /\bgzip\b/.test(accepted) ? 'gzip' : null;
  if (!encoding || !compressible.has(extname(file))) return { body };
  const key = `${file} ${tag} ${encoding}`;
  if (!compressed.has(key)) compressed.set(key, encoding === 'br' ? brotliCompressSync(body) : gzipSync(body));
  return { body: compressed.get(key), encoding };
}

// A request whose line or headers are more than the server reads: 414 when
// its first line alone is too long, else 431. The data read so far begins
// with the request unless the client sent it in small pieces.
function oversizedStatus(received) {
  const start = received ? received.subarray(0, maxHeaderSize + 1).toString('latin1') : '';
  const lineEnd = start.indexOf('\n');
  return (lineEnd === -1 ? /^[A-Z]+ /.test(start) : lineEnd >= maxHeaderSize) ? 414 : 431;
}

// Answers a request the server cannot read and ends its connection. What
// the client still sends is read and dropped for a moment: closing with
// unread data would reset the connection before the client has the answer.
function refuseUnreadable(error, socket) {
  if (!socket.writable) {
    socket.destroy();
    return;
  }
  const status = error.code === 'HPE_HEADER_OVERFLOW' ? oversizedStatus(error.rawPacket) : 400;
  socket.end(`HTTP/1.1 ${status} ${STATUS_CODES[status]}\r\nConnection: close\r\nContent-Length: 0\r\n\r\n`);
  socket.on('data', () => {});
  socket.on('error', () => {});
  socket.resume();
  setTimeout(() => socket.destroy(), 2000).unref();
}

// Serves `root` on 127.0.0.1; port 0 takes a free one. Resolves to the
// server and its address.
export function serve(root, port = 0) {
  const base = resolve(root);
  const server = createServer(async (request, response) => {
    // The site is only read.
    if (request.method !== 'GET' && request.method !== 'HEAD') {
      response.writeHead(405, { Allow: 'GET, HEAD' }).end();
      return;
    }
    let path;
    try {
      path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    } catch {
      response.writeHead(400).end();
      return;
    }
    const file = normalize(join(base, path.endsWith('/') ? path + 'index.html' : path));
    // Only files inside the site's folder: a decoded "../" may not reach a
    // folder beside it whose name begins the same.
    if (!file.startsWith(base + sep)) {
      response.writeHead(403).end();
      return;
    }
    try {
      // Nor through a symbolic link that leads out of it.
      const real = await realpath(file);
      if (!real.startsWith((await realpath(base)) + sep)) {
        response.writeHead(403).end();
        return;
      }
      const info = await stat(real);
      if (!info.isFile()) throw new Error('not a file');
      const tag = `"${info.size.toString(16)}-${Math.floor(info.mtimeMs).toString(16)}"`;
      const headers = {
        'Content-Type': types[extname(file)] || 'application/octet-stream',
        'Cache-Control': 'no-cache',
        ETag: tag,
        'Last-Modified': info.mtime.toUTCString(),
      };
      const since = Date.parse(request.headers['if-modified-since'] || '');
      const fresh = request.headers['if-none-match'] !== undefined
        ? request.headers['if-none-match'].split(/\s*,\s*/).includes(tag)
        : since >= Math.floor(info.mtimeMs / 1000) * 1000;
      if (fresh) {
        response.writeHead(304, headers).end();
        return;
      }
      const { body, encoding } = encoded(file, tag, await readFile(real), request.headers['accept-encoding'] || '');
      if (encoding) headers['Content-Encoding'] = encoding;
      headers.Vary = 'Accept-Encoding';
      response.writeHead(200, headers);
      response.end(request.method === 'HEAD' ? undefined : body);
    } catch {
      response.writeHead(404, { 'Content-Type': 'text/plain; charset=utf-8' }).end('Nicht gefunden');
    }
  });
  server.on('clientError', refuseUnreadable);
  return new Promise((resolveServer, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolveServer({ server, url: `http://127.0.0.1:${server.address().port}/` }));
  });
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const args = process.argv.slice(2);
  let port = 8080;
  let root = join(dirname(fileURLToPath(import.meta.url)), '..', '..', 'build-web', 'site');
  for (let i = 0; i < args.length; ++i) {
    if (args[i] === '--port') port = Number(args[++i]);
    else root = args[i];
  }
  serve(root, port).then(
    ({ url }) => console.log(`Das Spiel läuft unter ${url} (Ende mit Strg+C).`),
    (e) => {
      if (e.code === 'EADDRINUSE')
        console.error(`Der Port ${port} ist schon belegt. Mit --port N läuft der Server auf einem anderen, z. B. --port ${port + 1}.`);
      else console.error(`Der Server konnte nicht starten: ${e.message}`);
      process.exit(1);
    },
  );
}
