# The library's users' side, beyond the default preset's ctest (which runs
# voronoi-cli's tests): the Python binding's tests under every python3 at
# hand, with NumPy and without it (scipy.spatial as an oracle), its type
# hints, the package installed by pip, installing and consuming the
# library, the README's examples, and the test stages' own step library.
source "$(dirname "${BASH_SOURCE[0]}")/../lib/steps.bash"

build() {
  cmake --preset default >/dev/null
  cmake --build --preset default
}

export VORONOI_LIBRARY=$PWD/build/default/src/libvoronoi.so
export MPLBACKEND=Agg

python_tests() {
  local py=$1
  echo "python binding tests with $py ($("$py" --version 2>&1))"
  if "$py" -c 'import pytest' 2>/dev/null; then
    PYTHONPATH=bindings/python/src "$py" -m pytest -q -p no:cacheprovider bindings/python/tests
  else
    PYTHONPATH=bindings/python/src "$py" -m unittest discover -s bindings/python/tests
  fi
}

# The same tests as a Python without NumPy runs them: the list form.
python_tests_without_numpy() {
  local py=$1
  PYTHONPATH=bindings/python/src "$py" -c 'import sys; sys.modules["numpy"] = None
import unittest; unittest.main(module=None, argv=["unittest", "discover", "-s", "bindings/python/tests"])'
}

# pip builds the library with CMake and puts it in the package: no
# VORONOI_LIBRARY needed, at build time or after.
pip_install() {
  local venv=build/venv-pip-test
  rm -rf "$venv"
  /usr/bin/python3 -m venv "$venv"
  env -u VORONOI_LIBRARY "$venv/bin/pip" install --quiet ./bindings/python
  (cd /tmp && env -u VORONOI_LIBRARY "$OLDPWD/$venv/bin/python" -c '
import os, voronoi
here = os.path.dirname(voronoi.__file__)
assert os.path.exists(os.path.join(here, "libvoronoi.so.1")), os.listdir(here)
assert os.path.exists(os.path.join(here, "libvoronoi_graph.so.1")), os.listdir(here)
got = voronoi.segments([0, 2], [0, 0], (-1, -1, 1, 1))
assert got == [(1.0, -1.0, 1.0, 1.0)] * 2, got
print("installed package works: version", voronoi.__version__)')
}

step packages scripts/ensure-packages python3 python3-venv python3-pytest python3-numpy python3-scipy \
  python3-dask python3-distributed \
  python3-matplotlib mypy pkg-config binutils
step "default build" build

pythons=()
for py in "$(command -v python3)" /usr/bin/python3; do
  real=$(readlink -f "$py" 2>/dev/null || true)
  [ -n "$real" ] && [ -x "$real" ] || continue
  case " ${pythons[*]-} " in *" $py "*) continue ;; esac
  pythons+=("$py")
done
for py in "${pythons[@]}"; do
  step "python tests ($py)" python_tests "$py"
  if "$py" -c 'import numpy' 2>/dev/null; then
    step "python tests ($py, NumPy hidden)" python_tests_without_numpy "$py"
  fi
done

# The package's type hints hold together.
step mypy mypy --cache-dir build/mypy-cache bindings/python/src/voronoi
step "pip install of the binding" pip_install
step "install and consume the library" scripts/check-install build/default
step "README examples" scripts/check-readme
step "the test stages' step library" scripts/tests/steps_test.sh
finish
