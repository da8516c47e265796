# The WebAssembly build and the JavaScript side: the module's exports and
# instructions, the golden cases under node against the .wasm, the npm
# package's tests (npm test) and the demo page in headless Chromium.
source "$(dirname "${BASH_SOURCE[0]}")/../lib/steps.bash"

packages() {
  scripts/ensure-packages cmake ninja-build emscripten binaryen wabt chromium
  # node and npm may come from elsewhere than Debian (e.g. NodeSource), whose
  # nodejs conflicts with Debian's npm: install them only when missing.
  command -v node >/dev/null || scripts/ensure-packages nodejs
  command -v npm >/dev/null || scripts/ensure-packages npm
  node -e 'process.exit(Number(process.versions.node.split(".")[0]) >= 18 ? 0 : 1)' ||
    { echo "node 18 or later is needed, found $(node --version)" >&2; return 1; }
}

# The package has no runtime dependencies; npm ci checks its lock file.
npm_ci() { (cd bindings/js && npm ci --ignore-scripts --no-audit --no-fund); }

wasm() {
  cmake --workflow --preset wasm
  echo "voronoi.wasm: $(wc -c <build/wasm/voronoi.wasm) bytes"
}

demo_in_browser() {
  scripts/build-demo
  local chromium
  chromium=$(command -v chromium || command -v chromium-browser)
  timeout 300 node tests/web/demo_browser.mjs --chromium "$chromium" --web build/web --out build/web-test
}

step packages packages
step "npm ci" npm_ci
step "wasm preset" wasm
step "demo in headless Chromium" demo_in_browser
finish
