# Configures, builds and runs tests/consumer in a scratch folder, then checks
# from its compile commands that -ffp-contract=off reached the library's
# sources and not the consumer's.
# usage: cmake -DSOURCE_DIR=... -DWORK_DIR=... -DGENERATOR=... -P check_consumer.cmake
file(REMOVE_RECURSE "${WORK_DIR}")
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR}/tests/consumer -B ${WORK_DIR} -G ${GENERATOR}
          -DVORONOI_SOURCE_DIR=${SOURCE_DIR} -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "configuring the consumer failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK_DIR} --parallel 4 RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "building the consumer failed")
endif()
execute_process(COMMAND ${WORK_DIR}/consumer RESULT_VARIABLE status OUTPUT_VARIABLE out)
if(NOT status EQUAL 0 OR NOT out MATCHES "^3 segments")
  message(FATAL_ERROR "the consumer printed '${out}', status ${status}")
endif()

file(READ ${WORK_DIR}/compile_commands.json commands)
string(JSON count LENGTH "${commands}")
math(EXPR last "${count} - 1")
set(library_files 0)
foreach(i RANGE ${last})
  string(JSON command GET "${commands}" ${i} command)
  string(JSON file GET "${commands}" ${i} file)
  if(file MATCHES "/tests/consumer/main\\.c$")
    if(command MATCHES "-ffp-contract|-Werror|-Wpedantic")
      message(FATAL_ERROR "the consumer's own file got the library's flags: ${command}")
    endif()
  elseif(NOT command MATCHES "-ffp-contract=off")
    message(FATAL_ERROR "${file} was compiled without -ffp-contract=off: ${command}")
  else()
    math(EXPR library_files "${library_files} + 1")
  endif()
endforeach()
if(library_files EQUAL 0)
  message(FATAL_ERROR "no library source in the consumer's build")
endif()
