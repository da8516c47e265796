# Compiler flags of every target in this project, by compiler. Directory
# scope: a project that adds this one as a subdirectory keeps its own flags.
#
# Results must be the same bits everywhere: no fused multiply-add, no
# value-changing optimisations.
if(CMAKE_CXX_COMPILER_ID MATCHES "^(GNU|Clang|AppleClang)$")
  add_compile_options(-ffp-contract=off -fno-fast-math -Wall -Wextra -Wpedantic)
  if(VORONOI_WERROR)
    add_compile_options(-Werror)
  endif()
  if(VORONOI_SANITIZERS)
    add_compile_options(-fsanitize=${VORONOI_SANITIZERS} -fno-sanitize-recover=all
                        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${VORONOI_SANITIZERS})
  endif()
elseif(MSVC)
  # MSVC's own names: precise floating point contracts nothing.
  add_compile_options(/fp:precise /W4)
  if(VORONOI_WERROR)
    add_compile_options(/WX)
  endif()
  if(VORONOI_SANITIZERS)
    message(FATAL_ERROR "VORONOI_SANITIZERS needs GCC or clang")
  endif()
else()
  message(WARNING "Unknown compiler ${CMAKE_CXX_COMPILER_ID}: nothing keeps it from "
                  "contracting floating-point operations, so results may differ in the last bits")
endif()
