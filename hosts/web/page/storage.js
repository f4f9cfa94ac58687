// The save in the browser's IndexedDB: one record per file of the game's
// folder, every write one transaction, so the stored folder changes whole
// or not at all. (The IDBFS of this Emscripten loses the error of a refused
// write and never calls back, so a full quota would hang the game; hence
// the page's own.) Also the browser's promise to keep it, and the rule of
// one tab at a time.

let database = null;

export function openDatabase() {
  return new Promise((resolve) => {
    let request;
    try {
      request = indexedDB.open('korven', 1);
    } catch (e) {
      resolve(null);
      return;
    }
    request.onupgradeneeded = () => request.result.createObjectStore('files');
    request.onsuccess = () => {
      database = request.result;
      resolve(database);
    };
    request.onerror = (e) => {
      e.preventDefault();
      resolve(null);
    };
  });
}

// The stored files by name, or null when the browser stores nothing.
export function readStored() {
  return new Promise((resolve) => {
    if (!database) {
      resolve(null);
      return;
    }
    try {
      const store = database.transaction('files', 'readonly').objectStore('files');
      const keys = store.getAllKeys();
      const values = store.getAll();
      values.onsuccess = () => {
        const files = new Map();
        keys.result.forEach((name, i) => files.set(name, new Uint8Array(values.result[i])));
        resolve(files);
      };
      values.onerror = (e) => {
        e.preventDefault();
        resolve(null);
      };
    } catch (e) {
      resolve(null);
    }
  });
}

// One durable transaction on the stored files, which change(store) fills;
// true once the browser has it, false when it refused.
function storeDurably(change) {
  return new Promise((resolve) => {
    if (!database) {
      resolve(false);
      return;
    }
    let transaction;
    try {
      try {
        transaction = database.transaction('files', 'readwrite', { durability: 'strict' });
      } catch (e) {
        transaction = database.transaction('files', 'readwrite');
      }
      change(transaction.objectStore('files'));
    } catch (e) {
      resolve(false);
      return;
    }
    transaction.oncomplete = () => resolve(true);
    transaction.onerror = (e) => {
      e.preventDefault();
      resolve(false);
    };
    transaction.onabort = () => resolve(false);
  });
}

// Replaces the stored files with these; false when the browser refused.
export function writeStored(files) {
  return storeDurably((store) => {
    store.clear();
    for (const [name, bytes] of files) store.put(bytes, name);
  });
}

// Stores one file beside the others (the journal of keys, at every key);
// false when the browser refused.
export function writeStoredFile(name, bytes) {
  return storeDurably((store) => store.put(bytes, name));
}

// Asks the browser to keep the save when it runs short of room. True when
// the storage is only for this window (a private window): the save goes
// when the window closes. A browser that merely declines to promise keeps
// the save as long as it has room, which counts as lasting.
export async function storageIsTemporary() {
  const storage = navigator.storage;
  if (!storage) return false;
  try {
    if (storage.persist && (await storage.persist())) return false;
    // Private windows give the page room in memory only, bounded by the
    // memory of a page (Chromium), or no service workers at all (Firefox).
    const { quota } = storage.estimate ? await storage.estimate() : { quota: Infinity };
    const memory = (performance.memory && performance.memory.jsHeapSizeLimit) || 1024 * 1024 * 1024;
    return quota < 2 * memory || !('serviceWorker' in navigator);
  } catch (e) {
    return false;
  }
}

// One page of the game at a time: two tabs would save over each other.
// `waiting` is called when another tab holds the game, `ready` once this
// one may play.
export function oneTab(waiting) {
  if (!navigator.locks) return Promise.resolve();
  return new Promise((resolve) => {
    let told = false;
    const other = setTimeout(() => {
      told = true;
      waiting(true);
    }, 1500);
    navigator.locks.request('korven-spiel', () => {
      clearTimeout(other);
      if (told) waiting(false);
      resolve();
      return new Promise(() => {});  // held as long as the page lives
    });
  });
}
