# The project's version is written once, in include/voronoi.h; read before
# project() so that CMake's version, the SONAME, voronoi.pc and the CMake
# package's version file all follow from it.
file(STRINGS "${CMAKE_CURRENT_LIST_DIR}/../include/voronoi.h" VORONOI_VERSION_LINES
     REGEX "^#define VORONOI_VERSION_(MAJOR|MINOR|PATCH) +[0-9]+ *$")
foreach(part MAJOR MINOR PATCH)
  if(NOT VORONOI_VERSION_LINES MATCHES "#define VORONOI_VERSION_${part} +([0-9]+)")
    message(FATAL_ERROR "include/voronoi.h defines no VORONOI_VERSION_${part}")
  endif()
  set(VORONOI_HEADER_VERSION_${part} ${CMAKE_MATCH_1})
endforeach()
set(VORONOI_HEADER_VERSION
    "${VORONOI_HEADER_VERSION_MAJOR}.${VORONOI_HEADER_VERSION_MINOR}.${VORONOI_HEADER_VERSION_PATCH}")
