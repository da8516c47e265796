# The library's users' side, beyond the default preset's ctest (which runs
# voronoi-cli's tests): the Python binding's tests under every python3 at
# hand, installing and consuming the library, and the README's examples.
set -euo pipefail
scripts/ensure-packages python3 python3-venv python3-pytest python3-numpy pkg-config binutils
cmake --preset default >/dev/null
cmake --build --preset default >/dev/null

export VORONOI_LIBRARY=$PWD/build/default/src/libvoronoi.so
pythons=()
for py in "$(command -v python3)" /usr/bin/python3; do
  real=$(readlink -f "$py" 2>/dev/null || true)
  [ -n "$real" ] && [ -x "$real" ] || continue
  case " ${pythons[*]-} " in *" $py "*) continue ;; esac
  pythons+=("$py")
done
for py in "${pythons[@]}"; do
  echo "python binding tests with $py ($("$py" --version 2>&1))"
  if "$py" -c 'import pytest' 2>/dev/null; then
    PYTHONPATH=bindings/python/src "$py" -m pytest -q -p no:cacheprovider bindings/python/tests
  else
    PYTHONPATH=bindings/python/src "$py" -m unittest discover -s bindings/python/tests
  fi
done

scripts/check-install build/default
scripts/check-readme >/dev/null
echo "README examples ran"
