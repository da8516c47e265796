# Checks the WebAssembly module MODULE with wabt's wasm-objdump: its exports
# are exactly EXPORTS, its one import is emscripten's memory-growth notice,
# and its code has no SIMD at all (so no relaxed SIMD, whose results the
# engine chooses) and no fused multiply-add.
find_program(WASM_OBJDUMP wasm-objdump REQUIRED)
execute_process(COMMAND ${WASM_OBJDUMP} -x ${MODULE}
  OUTPUT_VARIABLE details RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "wasm-objdump -x failed on ${MODULE}")
endif()

string(REGEX MATCHALL "-> \"[^\"]*\"" export_lines "${details}")
set(exports "")
foreach(line IN LISTS export_lines)
  string(REGEX REPLACE "-> \"([^\"]*)\"" "\\1" name "${line}")
  list(APPEND exports "${name}")
endforeach()
list(SORT exports)
set(expected ${EXPORTS})
list(SORT expected)
if(NOT exports STREQUAL expected)
  message(FATAL_ERROR "exports of ${MODULE}: ${exports}; expected ${expected}")
endif()

string(REGEX MATCHALL "<- [^ \n]+" imports "${details}")
if(NOT imports STREQUAL "<- env.emscripten_notify_memory_growth")
  message(FATAL_ERROR "imports of ${MODULE}: ${imports}")
endif()

execute_process(COMMAND ${WASM_OBJDUMP} -d ${MODULE}
  OUTPUT_VARIABLE code RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "wasm-objdump -d failed on ${MODULE} (an instruction it cannot decode?)")
endif()
set(forbidden "\\| *(v128|[if](8|16|32|64)x[0-9]+)[^\n]*|\\| *[a-z0-9]+\\.(relaxed_[a-z_0-9]+|q?fm[as])[^\n]*")
string(REGEX MATCHALL "${forbidden}" hits "${code}")
if(hits)
  # One unwrapped line per instruction, each with a fixed prefix, so that a
  # reader (or a test) finds them whatever the module's path and however
  # CMake wraps the closing error.
  foreach(hit IN LISTS hits)
    string(REGEX REPLACE "^\\| *" "" hit "${hit}")
    message(STATUS "forbidden instruction: ${hit}")
  endforeach()
  list(LENGTH hits hit_count)
  message(FATAL_ERROR "${hit_count} SIMD or fused instructions (listed above) in\n  ${MODULE}")
endif()
string(REGEX MATCHALL "\n [0-9a-f]+: [^\n]*\\|" instructions "${code}")
list(LENGTH instructions count)
if(count LESS 1000)
  message(FATAL_ERROR "no disassembly of ${MODULE} to check")
endif()
string(REGEX MATCHALL "\\| *f(32|64)\\.(add|sub|mul|div|sqrt)" float_ops "${code}")
list(LENGTH float_ops float_count)
message(STATUS "exports ${exports}; ${count} instructions, ${float_count} float arithmetic, no SIMD or fused operations")
