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

// A zip's own checksums (CRC-32 from its central directory) by entry name,
// to find damage that still unpacks: the zip library does not check them.
function zipChecksums(bytes) {
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  let end = bytes.length - 22;
  while (end >= 0 && view.getUint32(end, true) !== 0x06054b50) --end;
  if (end < 0) return null;
  const sums = new Map();
  let at = view.getUint32(end + 16, true);
  for (let i = view.getUint16(end + 10, true); i > 0; --i) {
    if (at + 46 > bytes.length || view.getUint32(at, true) !== 0x02014b50) return null;
    const nameLength = view.getUint16(at + 28, true);
    const name = new TextDecoder().decode(bytes.subarray(at + 46, at + 46 + nameLength));
    sums.set(name, view.getUint32(at + 16, true));
    at += 46 + nameLength + view.getUint16(at + 30, true) + view.getUint16(at + 32, true);
  }
  return sums;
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

function addToUpload(name, bytes) {
  const at = module._malloc(Math.max(1, bytes.length));
  module.HEAPU8.set(bytes, at);
  callGame('korven_upload_add', [name, at, bytes.length]);
  module._free(at);
}

// The files of an upload (zips unpacked) checked by the game: the save's
// files by name, or the reason why it is none.
export async function readUpload(list) {
  callGame('korven_upload_clear', []);
  for (const file of list) {
    const bytes = new Uint8Array(await file.arrayBuffer());
    if (!/\.zip$/i.test(file.name) && !(bytes[0] === 0x50 && bytes[1] === 0x4b)) {
      addToUpload(file.name, bytes);
      continue;
    }
    const damaged = { error: say('damagedZip', file.name) };
    const { unzipSync } = await zip();
    let entries;
    const sums = zipChecksums(bytes);
    try {
      entries = unzipSync(bytes);
    } catch (e) {
      return damaged;
    }
    if (!sums) return damaged;
    for (const [path, content] of Object.entries(entries)) {
      if (sums.get(path) !== crc32(content)) return damaged;
      // Folders and what other systems add to a zip are no part of it.
      const base = path.split('/').pop();
      if (path.endsWith('/') || path.startsWith('__MACOSX/') || base === '' || base === '.DS_Store') continue;
      addToUpload(base, content);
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
