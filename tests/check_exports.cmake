# Fails unless the library's dynamic symbol table defines exactly the
# EXPECTED names (comma-separated, sorted; default: voronoi alone).
if(NOT DEFINED EXPECTED)
  set(EXPECTED voronoi)
endif()
string(REPLACE "," ";" EXPECTED "${EXPECTED}")
execute_process(COMMAND ${NM} -D --defined-only ${LIBRARY}
  OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIBRARY}")
endif()
string(REGEX REPLACE "[0-9a-fA-F]+ [A-Za-z] " "" names "${symbols}")
string(STRIP "${names}" names)
string(REPLACE "\n" ";" names "${names}")
list(SORT names)
if(NOT names STREQUAL EXPECTED)
  message(FATAL_ERROR "exported symbols are not exactly [${EXPECTED}]:\n${symbols}")
endif()
message(STATUS "exports: ${names}")
