# The WebAssembly module behind bindings/js: the shared libraries' own
# sources and cores, linked as one standalone .wasm with no JavaScript
# runtime, no filesystem and no stdio. It exports the libraries' functions
# and malloc/free for the wrapper's buffers (plus memory and the reactor's
# _initialize); its memory grows up to the 4 GiB that 32-bit pointers reach.
#
# Same bits as every other build: contraction and fast-math are already off
# project-wide, and the code is scalar, so that neither SIMD nor relaxed
# SIMD (whose results the engine may choose) can appear.

# Both libraries in one module: voronoi() and the graph library's functions.
set(VORONOI_WASM_FUNCTIONS voronoi voronoi_edges voronoi_cells voronoi_neighbours
  voronoi_diagram_create voronoi_diagram_free voronoi_diagram_vertices voronoi_diagram_edges
  voronoi_diagram_cells voronoi_diagram_triangles voronoi_diagram_hull voronoi_diagram_find
  voronoi_diagram_centroids voronoi_relax
  malloc free)
set(VORONOI_WASM_EXPORTS memory _initialize ${VORONOI_WASM_FUNCTIONS})

# The shared libraries' own sources (their exported functions), compiled
# again for the module, over their cores.
set(wasm_sources "")
foreach(library IN ITEMS voronoi voronoi_graph)
  get_target_property(library_dir ${library} SOURCE_DIR)
  get_target_property(library_sources ${library} SOURCES)
  foreach(source IN LISTS library_sources)
    if(NOT IS_ABSOLUTE "${source}")
      set(source "${library_dir}/${source}")
    endif()
    list(APPEND wasm_sources "${source}")
  endforeach()
endforeach()
list(TRANSFORM VORONOI_WASM_FUNCTIONS PREPEND _ OUTPUT_VARIABLE exported_symbols)
list(JOIN exported_symbols "," exported_symbols)

add_executable(voronoi_wasm ${wasm_sources})
target_link_libraries(voronoi_wasm PRIVATE voronoi_core voronoi_graph_core)
target_compile_definitions(voronoi_wasm PRIVATE VORONOI_BUILDING_LIBRARY)
set_target_properties(voronoi_wasm PROPERTIES OUTPUT_NAME voronoi-linked SUFFIX .wasm)
target_link_options(voronoi_wasm PRIVATE
  --no-entry
  -sSTANDALONE_WASM=1
  -sEXPORTED_FUNCTIONS=${exported_symbols}
  -sALLOW_MEMORY_GROWTH=1
  -sMAXIMUM_MEMORY=4GB
  # A failed allocation returns null, as the library expects of malloc.
  -sABORTING_MALLOC=0
  -sFILESYSTEM=0
  -sSUPPORT_ERRNO=0)

# emcc always adds its stack helpers to the exports; the wrapper needs
# none of them, so they are dropped, and binaryen then removes the code that
# only they reached (no other pass runs: the code stays as emcc made it).
find_program(VORONOI_NODE NAMES node nodejs REQUIRED)
find_program(VORONOI_WASM_OPT wasm-opt REQUIRED)
set(module ${CMAKE_CURRENT_BINARY_DIR}/voronoi.wasm)
set(keep_exports ${PROJECT_SOURCE_DIR}/cmake/wasm/keep-exports.mjs)
add_custom_command(OUTPUT ${module}
  COMMAND ${VORONOI_NODE} ${keep_exports} $<TARGET_FILE:voronoi_wasm> ${module}.exports
          ${VORONOI_WASM_EXPORTS}
  COMMAND ${VORONOI_WASM_OPT} --enable-mutable-globals --enable-bulk-memory
          --enable-sign-ext --enable-nontrapping-float-to-int
          --remove-unused-module-elements ${module}.exports -o ${module}
  COMMAND ${CMAKE_COMMAND} -E copy ${module} ${PROJECT_SOURCE_DIR}/bindings/js/voronoi.wasm
  # The package ships the project's licence, as the Python wheel does.
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/bindings/js/LICENSE
  DEPENDS voronoi_wasm ${keep_exports} ${PROJECT_SOURCE_DIR}/LICENSE
  COMMENT "voronoi.wasm: keeping the exports ${VORONOI_WASM_EXPORTS}"
  VERBATIM)
add_custom_target(voronoi_wasm_module ALL DEPENDS ${module})

# The package's copy of the headers' output bounds, for its buffers and its
# site limit; written again whenever a header changes.
include(${PROJECT_SOURCE_DIR}/cmake/header_bounds.cmake)
configure_file(${PROJECT_SOURCE_DIR}/cmake/wasm/bounds.js.in
               ${PROJECT_SOURCE_DIR}/bindings/js/lib/bounds.js @ONLY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/include/voronoi.h ${PROJECT_SOURCE_DIR}/include/voronoi_graph.h)

enable_testing()
add_test(NAME wasm.module_exports_and_instructions
  COMMAND ${CMAKE_COMMAND} -DMODULE=${module}
          "-DEXPORTS=${VORONOI_WASM_EXPORTS}"
          -P ${PROJECT_SOURCE_DIR}/cmake/wasm/check_module.cmake)

# The check itself: a module like ours but vectorised must be refused.
add_executable(wasm_simd_probe ${PROJECT_SOURCE_DIR}/cmake/wasm/simd_probe.c)
target_compile_options(wasm_simd_probe PRIVATE -msimd128)
set_target_properties(wasm_simd_probe PROPERTIES SUFFIX .wasm EXCLUDE_FROM_ALL OFF)
get_target_property(module_link_options voronoi_wasm LINK_OPTIONS)
target_link_options(wasm_simd_probe PRIVATE ${module_link_options})
set(probe ${CMAKE_CURRENT_BINARY_DIR}/simd_probe.wasm)
add_custom_command(OUTPUT ${probe}
  COMMAND ${VORONOI_NODE} ${keep_exports} $<TARGET_FILE:wasm_simd_probe> ${probe}
          ${VORONOI_WASM_EXPORTS}
  DEPENDS wasm_simd_probe ${keep_exports}
  VERBATIM)
add_custom_target(wasm_simd_probe_module ALL DEPENDS ${probe})
add_test(NAME wasm.module_check_refuses_simd
  COMMAND ${CMAKE_COMMAND} -DMODULE=${probe}
          "-DEXPORTS=${VORONOI_WASM_EXPORTS}"
          -P ${PROJECT_SOURCE_DIR}/cmake/wasm/expect_refusal.cmake)
add_test(NAME wasm.golden_cases
  COMMAND ${VORONOI_NODE} ${PROJECT_SOURCE_DIR}/tests/golden/check_wasm.mjs
          --wasm ${module} ${PROJECT_SOURCE_DIR}/tests/golden/cases.txt
          ${PROJECT_SOURCE_DIR}/tests/golden/graph_cases.txt)
# The package's own tests, as `npm test` runs them.
find_program(VORONOI_NPM npm)
if(VORONOI_NPM)
  set(package_tests ${VORONOI_NPM} test)
else()
  set(package_tests ${VORONOI_NODE} --test)
endif()
add_test(NAME wasm.js_package COMMAND ${package_tests}
  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}/bindings/js)
