#!/usr/bin/env bash
# Builds the libraries the games link for WebAssembly with Debian's emscripten, from Debian's
# source packages into WEB_DIR/prefix, all with -pthread (the games' threads need shared
# memory in every object). Each library is built once; a stamp skips it after.
# Usage: deps.sh WEB_DIR
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
source "$ROOT/scripts/ports/common.sh"
port_place "$1"
mkdir -p "$PREFIX/lib/pkgconfig" "$PREFIX/include"
export NODE_PATH=/usr/share/nodejs # emscripten's tools look for acorn there
export EM_PKG_CONFIG_PATH="$PREFIX/lib/pkgconfig"
flags="-O2 -pthread"
PORT_CMAKE="emcmake cmake"
# The emulator emcmake names is refused by node 20.
PORT_CMAKE_ARGS=(-DCMAKE_CROSSCOMPILING_EMULATOR= -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags"
  -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX"
  -DZLIB_LIBRARY="$PREFIX/lib/libz.a" -DZLIB_INCLUDE_DIR="$PREFIX/include")
# check_type_size cannot read a size out of an emscripten build, so the sizes the libraries
# ask for are given (NAME=size, or NAME= for a type wasm32 lacks).
sizes() {
  for kv in "$@"; do
    local k=${kv%%=*} v=${kv#*=}
    if [ -n "$v" ]; then printf '%s ' "-D$k=$v" "-DHAVE_$k=TRUE"; else printf '%s ' "-D$k=" "-DHAVE_$k="; fi
  done
}
read -ra PORT_OGG_ARGS <<<"$(sizes INT16_SIZE=2 UINT16_SIZE=2 U_INT16_SIZE=2 INT32_SIZE=4 \
  UINT32_SIZE=4 U_INT32_SIZE=4 INT64_SIZE=8 SHORT_SIZE=2 INT_SIZE=4 LONG_SIZE=4 LONG_LONG_SIZE=8)"
read -ra PORT_JPEG_ARGS <<<"$(sizes SIZE_T=4 UNSIGNED_LONG=4)"
read -ra PORT_ZIP_ARGS <<<"$(sizes __INT8_LIBZIP= INT8_T_LIBZIP=1 UINT8_T_LIBZIP=1 __INT16_LIBZIP= \
  INT16_T_LIBZIP=2 UINT16_T_LIBZIP=2 __INT32_LIBZIP= INT32_T_LIBZIP=4 UINT32_T_LIBZIP=4 \
  __INT64_LIBZIP= INT64_T_LIBZIP=8 UINT64_T_LIBZIP=8 SHORT_LIBZIP=2 INT_LIBZIP=4 LONG_LIBZIP=4 \
  LONG_LONG_LIBZIP=8 SIZEOF_OFF_T=8 SIZEOF_SIZE_T=4)"
# Old config.sub files do not know wasm32-unknown-emscripten; the i686 name gives the same.
PORT_CONFIGURE_HOST=i686-pc-linux-gnu
PORT_CONFIGURE_ENV=(CC=emcc CXX=em++ AR=emar RANLIB=emranlib CFLAGS="$flags" CXXFLAGS="$flags"
  CPPFLAGS="-I$PREFIX/include" LDFLAGS="-L$PREFIX/lib -pthread")
PORT_SDL_ARGS=(-DSDL_THREADS=ON -DSDL_PTHREADS=ON)

zlib_web() {
  # zlib's CMake fails under emscripten; its own configure works, in a copy of the source.
  port_done zlib && return 0
  echo "ports: zlib"
  local b="$PORT_DIR/work/zlib"
  rm -rf "$b"
  cp -a "$(port_src zlib)" "$b"
  (cd "$b" && CC=emcc AR=emar RANLIB=emranlib CFLAGS="$flags" ./configure --static \
    --prefix="$PREFIX" && make -j "$PORT_JOBS" libz.a && make install) >"$b.log" 2>&1 ||
    port_fail "$b.log"
  port_mark zlib
}

port_fetch zlib libsdl2 libpng1.6 libogg libvorbis libjpeg-turbo freetype fontconfig expat \
  libzip mpg123 libopenmpt nlohmann-json3
zlib_web
source "$ROOT/scripts/ports/libraries.sh"
echo "ports: the WebAssembly libraries are in $PREFIX"
