#!/usr/bin/env bash
# Cross-builds the libraries the games link, as static i686 Windows libraries, from Debian's
# source packages into WIN_DIR/prefix. Each library is built once; a stamp skips it after.
# Usage: deps.sh WIN_DIR
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
source "$ROOT/scripts/ports/common.sh"
port_place "$1"
HOSTT=i686-w64-mingw32
mkdir -p "$PREFIX/lib/pkgconfig" "$PREFIX/include"
PORT_CMAKE=cmake
PORT_CMAKE_ARGS=(-DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/toolchains/windows-i686.cmake"
  -DQUINTET_WIN_PREFIX="$PREFIX" -DZLIB_LIBRARY="$PREFIX/lib/libz.a" -DZLIB_INCLUDE_DIR="$PREFIX/include")
PORT_CONFIGURE_HOST=$HOSTT
PORT_CONFIGURE_ENV=(CC=$HOSTT-gcc-posix CXX=$HOSTT-g++-posix CPPFLAGS="-I$PREFIX/include"
  LDFLAGS="-L$PREFIX/lib -static-libgcc -static-libstdc++")

zlib_from_mingw() {
  # Debian's libz-mingw-w64-dev carries the static zlib; copied so the prefix is whole.
  port_done zlib && return 0
  cp /usr/$HOSTT/lib/libz.a "$PREFIX/lib/"
  cp /usr/$HOSTT/include/zlib.h /usr/$HOSTT/include/zconf.h "$PREFIX/include/"
  cat >"$PREFIX/lib/pkgconfig/zlib.pc" <<PC
prefix=$PREFIX
libdir=\${prefix}/lib
includedir=\${prefix}/include
Name: zlib
Description: zlib compression library
Version: 1.2.13
Libs: -L\${libdir} -lz
Cflags: -I\${includedir}
PC
  port_mark zlib
}

port_fetch libsdl2 libpng1.6 libogg libvorbis libjpeg-turbo freetype fontconfig expat libzip \
  mpg123 libopenmpt googletest nlohmann-json3
zlib_from_mingw
source "$ROOT/scripts/ports/libraries.sh"
port_cmake gtest "$(port_src googletest)" -Dgtest_disable_pthreads=OFF
echo "ports: the Windows libraries are in $PREFIX"
