# The shipped forms on other platforms: the 32-bit Windows DLL (its export and
# import tables, its calling convention, and the golden cases through a real
# Windows host under Wine) and the aarch64 Linux build under qemu-user, plus
# the native golden cases, so that all three are checked against one file.
source "$(dirname "${BASH_SOURCE[0]}")/../lib/steps.bash"

packages() {
  # Wine's 32-bit half lives in the i386 architecture.
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    note "adding the i386 architecture for Wine"
    $sudo dpkg --add-architecture i386
    $sudo apt-get update -qq -o DPkg::Lock::Timeout=600
  fi
  scripts/ensure-packages g++-mingw-w64-i686 g++-aarch64-linux-gnu qemu-user wine wine32:i386
}

# A throwaway Wine prefix inside the build tree; the test preset points
# WINEPREFIX at the same folder. Its first start is the slow one.
export WINEDEBUG=-all
export WINEPREFIX="$PWD/build/windows-i686/wineprefix"
stop_wine() { wineserver -k 2>/dev/null || true; }
trap stop_wine EXIT

wine_prefix() {
  rm -rf "$WINEPREFIX"
  mkdir -p "$WINEPREFIX"
  timeout 300 wineboot -i
}

native_golden() {
  cmake --preset default >/dev/null
  cmake --build --preset default --target golden_check golden_graph_check
  ctest --preset default -R '^golden\.'
}

step packages packages
step "Wine prefix" wine_prefix
step "windows-i686 preset" cmake --workflow --preset windows-i686
step "aarch64-linux preset" cmake --workflow --preset aarch64-linux
step "native golden cases" native_golden
finish
