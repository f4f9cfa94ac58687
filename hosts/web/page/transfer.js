// Download and upload of the save. What makes a save (its files, their
// records, an interrupted save's remains) is the game's to say: the page
// hands the files to the module and gets the save back, or the reason why
// there is none, in the language the page told the module. The zip library
// is loaded only here.
import { callGame } from './host.js';
import { readStored } from './storage.js';
import { say } from './words.js';

const DOWNLOAD_FOLDER = '/download';
const UPLOAD_FOLDER = '/upload';

let module = null;
let zipLibrary = null;
const zip = () => (zipLibrary = zipLibrary || import('./fflate.js'));

export function startTransfer(m) {
  module = m;
}

// The files of a folder of the module's file system, by name.
export function folderFiles(folder) {
  const files = new Map();
  for (const name of module.FS.readdir(folder)) {
    const path = folder + '/' + name;
    if (name !== '.' && name !== '..' && module.FS.isFile(module.FS.stat(path).mode)) files.set(name, module.FS.readFile(path));
  }
  return files;
}

// One file of the folder's, by name.
export function fileOf(folder, name) {
  return module.FS.readFile(folder + '/' + name);
}

function freshFolder(folder) {
  if (module.FS.analyzePath(folder).exists) {
    for (const name of module.FS.readdir(folder)) if (name !== '.' && name !== '..') module.FS.unlink(folder + '/' + name);
  } else {
    module.FS.mkdir(folder);
  }
}

// The stored save as the game would read it at a start, or the reason why
// there is none.
export async function storedSave() {
  const stored = await readStored();
  freshFolder(DOWNLOAD_FOLDER);
  for (const [name, bytes] of stored || []) module.FS.writeFile(DOWNLOAD_FOLDER + '/' + name, bytes);
  const refusal = callGame('korven_whole_save', [DOWNLOAD_FOLDER], true);
  return refusal ? { error: refusal } : { files: folderFiles(DOWNLOAD_FOLDER) };
}

export async function download() {
  const save = await storedSave();
  if (save.error) return save;
  const { zipSync } = await zip();
  const entries = {};
  for (const [name, bytes] of save.files) entries[name] = bytes;
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([zipSync(entries, { level: 0 })], { type: 'application/zip' }));
  link.download = 'korven-spielstand.zip';
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 60000);
  return {};
}

// A zip's directory: each entry's name, packing (0 stored, 8 deflated),
// sizes packed and unpacked, CRC-32 and where its bytes begin; null when
// it is none. Read before anything is unpacked, so that an entry the save
// cannot hold is refused at once, whatever it would unpack to.
function zipDirectory(bytes) {
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  let end = bytes.length - 22;
  while (end >= 0 && view.getUint32(end, true) !== 0x06054b50) --end;
  if (end < 0) return null;
  const entries = [];
  let at = view.getUint32(end + 16, true);
  for (let i = view.getUint16(end + 10, true); i > 0; --i) {
    if (at + 46 > bytes.length || view.getUint32(at, true) !== 0x02014b50) return null;
    const nameLength = view.getUint16(at + 28, true);
    const local = view.getUint32(at + 42, true);
    if (local + 30 > bytes.length || view.getUint32(local, true) !== 0x04034b50) return null;
    entries.push({
      name: new TextDecoder().decode(bytes.subarray(at + 46, at + 46 + nameLength)),
      method: view.getUint16(at + 10, true),
      crc: view.getUint32(at + 16, true),
      packed: view.getUint32(at + 20, true),
      size: view.getUint32(at + 24, true),
      start: local + 30 + view.getUint16(local + 26, true) + view.getUint16(local + 28, true),
    });
    at += 46 + nameLength + view.getUint16(at + 30, true) + view.getUint16(at + 32, true);
  }
  return entries;
}

const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

// Folders and what other systems add to a zip are no part of it.
function extra(path) {
  const base = path.split('/').pop();
  return path.endsWith('/') || path.startsWith('__MACOSX/') || base === '' || base === '.DS_Store';
}

// Why the game cannot take a file of this name and size; "" if it may.
const entryRefusal = (name, size) => callGame('korven_upload_entry', [name, size], true);

// An entry's bytes, unpacked a little at a time, so that one whose
// directory understates it is stopped as soon as it outgrows what the
// game writes: { bytes }, { error } or { damaged }.
function unpackEntry(bytes, entry, base, Inflate) {
  const packed = bytes.subarray(entry.start, entry.start + entry.packed);
  if (entry.start + entry.packed > bytes.length) return { damaged: true };
  if (entry.method === 0) return { bytes: packed };
  if (entry.method !== 8) return { damaged: true };
  const chunks = [];
  let total = 0;
  let ended = false;
  const inflater = new Inflate((chunk, final) => {
    total += chunk.length;
    chunks.push(chunk);
    ended = final;
  });
  const step = 4096;
  let at = 0;
  do {
    inflater.push(packed.subarray(at, at + step), at + step >= packed.length);
    at += step;
    const refusal = entryRefusal(base, total);
    if (refusal) return { error: refusal };
  } while (at < packed.length);
  if (!ended) return { damaged: true };
  const out = new Uint8Array(total);
  let to = 0;
  for (const c of chunks) {
    out.set(c, to);
    to += c.length;
  }
  return { bytes: out };
}

function addToUpload(name, bytes) {
  const at = module._malloc(Math.max(1, bytes.length));
  module.HEAPU8.set(bytes, at);
  callGame('korven_upload_add', [name, at, bytes.length]);
  module._free(at);
}

// The files of an upload (zips unpacked) checked by the game: the save's
// files by name, or the reason why it is none. A file's name and size are
// judged before its bytes are read, a zip's entries before any is
// unpacked.
export async function readUpload(list) {
  callGame('korven_upload_clear', []);
  for (const file of list) {
    const head = new Uint8Array(await file.slice(0, 2).arrayBuffer());
    if (!/\.zip$/i.test(file.name) && !(head[0] === 0x50 && head[1] === 0x4b)) {
      const refusal = entryRefusal(file.name, file.size);
      if (refusal) return { error: refusal };
      addToUpload(file.name, new Uint8Array(await file.arrayBuffer()));
      continue;
    }
    const damaged = { error: say('damagedZip', file.name) };
    const bytes = new Uint8Array(await file.arrayBuffer());
    const entries = zipDirectory(bytes);
    if (!entries) return damaged;
    const wanted = entries.filter((e) => !extra(e.name));
    for (const e of wanted) {
      const refusal = entryRefusal(e.name.split('/').pop(), Math.max(e.size, e.method === 0 ? e.packed : 0));
      if (refusal) return { error: refusal };
    }
    const { Inflate } = await zip();
    for (const e of wanted) {
      const base = e.name.split('/').pop();
      let got;
      try {
        got = unpackEntry(bytes, e, base, Inflate);
      } catch (error) {
        return damaged;
      }
      if (got.error) return { error: got.error };
      if (got.damaged || crc32(got.bytes) !== e.crc) return damaged;
      addToUpload(base, got.bytes);
    }
  }
  freshFolder(UPLOAD_FOLDER);
  const refusal = callGame('korven_upload_check', [UPLOAD_FOLDER], true);
  return refusal ? { error: refusal } : { files: folderFiles(UPLOAD_FOLDER) };
}

// Whether the browser holds a game that a load would replace.
export async function gameStored() {
  const stored = await readStored();
  return !!stored && stored.size > 0;
}
