// The package, loaded: `import { segments } from 'voronoi/ready'` waits
// for the module (top-level await) so that every function can be called
// at once.
import { init } from './index.js';

export * from './index.js';

await init();
