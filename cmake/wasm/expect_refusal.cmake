# Runs check_module.cmake on MODULE (a vectorised module) and passes only if
# the check fails and names a SIMD instruction on one of its own lines: a
# check that stopped for any other reason (a missing tool, a bad path) is
# not a refusal.
execute_process(
  COMMAND ${CMAKE_COMMAND} -DMODULE=${MODULE} "-DEXPORTS=${EXPORTS}"
          -P ${CMAKE_CURRENT_LIST_DIR}/check_module.cmake
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
if(status EQUAL 0)
  message(FATAL_ERROR "the check accepted the vectorised module:\n${out}${err}")
endif()
if(NOT out MATCHES "(^|\n)-- forbidden instruction: [^\n]*(v128|f32x4)")
  message(FATAL_ERROR "the check failed without naming a SIMD instruction:\n${out}${err}")
endif()
string(REGEX MATCHALL "-- forbidden instruction: [^\n]*" found "${out}")
list(LENGTH found found_count)
message(STATUS "refused, naming ${found_count} SIMD or fused instructions")
