# Fails unless the library's dynamic symbol table defines voronoi and nothing else.
execute_process(COMMAND ${NM} -D --defined-only ${LIBRARY}
  OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIBRARY}")
endif()
string(REGEX REPLACE "[0-9a-fA-F]+ [A-Za-z] " "" names "${symbols}")
string(STRIP "${names}" names)
if(NOT names STREQUAL "voronoi")
  message(FATAL_ERROR "exported symbols other than voronoi:\n${symbols}")
endif()
message(STATUS "exports: ${names}")
