# 32-bit Windows with MinGW-w64 (Debian: g++-mingw-w64-i686). Tests run
# their executables under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(VORONOI_MINGW_PREFIX i686-w64-mingw32)
set(CMAKE_C_COMPILER ${VORONOI_MINGW_PREFIX}-gcc)
set(CMAKE_CXX_COMPILER ${VORONOI_MINGW_PREFIX}-g++)
set(CMAKE_RC_COMPILER ${VORONOI_MINGW_PREFIX}-windres)
set(CMAKE_OBJDUMP ${VORONOI_MINGW_PREFIX}-objdump CACHE FILEPATH "objdump for the target")

set(CMAKE_FIND_ROOT_PATH /usr/${VORONOI_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# SSE2 for all float and double arithmetic: the x87 unit's extended precision
# would round differently from every other platform. No math errno either:
# sqrt then stays the one SSE2 instruction instead of calling whatever
# msvcrt.dll the host has for negative or NaN arguments.
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse -fno-math-errno")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse -fno-math-errno")

# The runtime is linked in, so that executables and the DLL import Windows
# system DLLs only.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

find_program(VORONOI_WINE wine)
if(VORONOI_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${VORONOI_WINE})
endif()
