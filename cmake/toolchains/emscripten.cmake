# WebAssembly with emscripten (Debian's package, or an SDK named by
# $EMSCRIPTEN): its own platform file sets up the compilers and node.
find_program(VORONOI_EMCC emcc)
set(roots "$ENV{EMSCRIPTEN}")
if(VORONOI_EMCC)
  file(REAL_PATH "${VORONOI_EMCC}" emcc_path)
  get_filename_component(emcc_dir "${emcc_path}" DIRECTORY)
  list(APPEND roots "${emcc_dir}")
endif()
list(APPEND roots /usr/share/emscripten /usr/lib/emscripten)
find_file(VORONOI_EMSCRIPTEN_PLATFORM cmake/Modules/Platform/Emscripten.cmake
  PATHS ${roots} NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT VORONOI_EMSCRIPTEN_PLATFORM)
  message(FATAL_ERROR "emscripten not found (install Debian's emscripten, or set EMSCRIPTEN)")
endif()
include("${VORONOI_EMSCRIPTEN_PLATFORM}")
