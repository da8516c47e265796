// Loading the WebAssembly module and calling its exports. The module is
// standalone: it imports only a notice that its memory grew, which needs no
// action here because every call takes fresh views of the memory after its
// last allocation.

let instance = null;

const imports = { env: { emscripten_notify_memory_growth() {} } };

function isNode() {
  return typeof process === 'object' && process !== null && typeof process.versions?.node === 'string';
}

async function readFile(pathOrUrl) {
  const fs = await import('node:fs/promises');
  return fs.readFile(pathOrUrl);
}

// source: nothing (the voronoi.wasm next to this package), a URL or path
// string, a Response or a promise of one, bytes, or a compiled Module.
async function instantiate(source) {
  if (source === undefined) source = new URL('../voronoi.wasm', import.meta.url);
  if (typeof source === 'string') {
    // A path unless it starts with a URL scheme (C:\ is a drive, not one).
    if (isNode() && !/^[a-z][a-z0-9+.-]+:/i.test(source)) source = await readFile(source);
    else source = new URL(source, globalThis.location?.href);
  }
  if (source instanceof WebAssembly.Module) return WebAssembly.instantiate(source, imports);
  if (source instanceof URL) {
    if (source.protocol === 'file:' && isNode()) {
      source = await readFile(source);
    } else {
      source = fetch(source);
    }
  }
  source = await source;
  if (typeof Response !== 'undefined' && source instanceof Response) {
    if (!source.ok) throw new Error(`cannot load voronoi.wasm: HTTP ${source.status} for ${source.url}`);
    if (typeof WebAssembly.instantiateStreaming === 'function' &&
        (source.headers.get('Content-Type') ?? '').startsWith('application/wasm')) {
      return (await WebAssembly.instantiateStreaming(source, imports)).instance;
    }
    source = await source.arrayBuffer();
  }
  return (await WebAssembly.instantiate(source, imports)).instance;
}

let loading = null;

// Loads the module once: concurrent and later calls share the first load
// (their source is ignored); a failed load may be retried.
export function load(source) {
  if (loading === null) {
    loading = instantiate(source).then(
      (created) => {
        created.exports._initialize();
        instance = created;
        return created;
      },
      (error) => {
        loading = null;
        throw error;
      });
  }
  return loading;
}

export function loaded() {
  if (instance === null) {
    throw new Error('the voronoi module is not loaded yet: await init() first');
  }
  return instance.exports;
}

// Runs use(pointer) on a block of byteCount bytes of the module's memory
// and frees the block afterwards, whatever use does.
export function withBlock(exports, byteCount, use) {
  const pointer = exports.malloc(byteCount) >>> 0;
  if (pointer === 0) throw new RangeError(`out of memory: ${byteCount} bytes for the voronoi module`);
  try {
    return use(pointer);
  } finally {
    exports.free(pointer);
  }
}

export function floatsAt(exports, pointer, count) {
  return new Float32Array(exports.memory.buffer, pointer, count);
}
