// The package with its module already loaded (top-level await).
export * from './index.js';
