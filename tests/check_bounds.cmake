# The Python package states the headers' output bounds.
# usage: cmake -DPYTHON_BOUNDS_FILE=... -P check_bounds.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/header_bounds.cmake)
foreach(name SEGMENTS NEIGHBOURS CELL_VERTICES)
  set(expected "${name} = (${VORONOI_BOUND_${name}_FEWEST}, ${VORONOI_BOUND_${name}_PER_SITE}, ${VORONOI_BOUND_${name}_LESS})")
  file(STRINGS "${PYTHON_BOUNDS_FILE}" line REGEX "^${name} = ")
  if(NOT line STREQUAL expected)
    message(FATAL_ERROR "${PYTHON_BOUNDS_FILE} says '${line}', the headers say '${expected}'")
  endif()
endforeach()
