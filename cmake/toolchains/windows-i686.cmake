# Cross build for 32-bit Windows with mingw-w64 (posix threads), libraries from QUINTET_WIN_PREFIX
# (scripts/windows/deps.sh builds them there).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(QUINTET_MINGW i686-w64-mingw32)
set(CMAKE_C_COMPILER ${QUINTET_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QUINTET_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${QUINTET_MINGW}-windres)
if(NOT QUINTET_WIN_PREFIX)
  set(QUINTET_WIN_PREFIX "$ENV{QUINTET_WIN_PREFIX}")
endif()
# try_compile reads this file again in projects of its own: hand the prefix down.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES QUINTET_WIN_PREFIX)
set(CMAKE_FIND_ROOT_PATH ${QUINTET_WIN_PREFIX} /usr/${QUINTET_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# SSE2 arithmetic, as on x86-64: the x87 unit's wider intermediates would round the games'
# floating-point rules differently from the Linux build.
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
# Static libraries only: the programs need no DLL but the system's.
set(CMAKE_FIND_LIBRARY_SUFFIXES .a)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
if(QUINTET_WIN_PREFIX)
  # mingw's own folder also holds an import library of a zlib DLL: take the static one.
  set(ZLIB_LIBRARY ${QUINTET_WIN_PREFIX}/lib/libz.a CACHE FILEPATH "")
  set(ZLIB_INCLUDE_DIR ${QUINTET_WIN_PREFIX}/include CACHE PATH "")
  # pkg-config must see only the cross prefix and give static link lines.
  set(ENV{PKG_CONFIG_LIBDIR} "${QUINTET_WIN_PREFIX}/lib/pkgconfig:${QUINTET_WIN_PREFIX}/share/pkgconfig")
  set(ENV{PKG_CONFIG_PATH} "")
  set(PKG_CONFIG_ARGN --static)
endif()
