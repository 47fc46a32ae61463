#!/usr/bin/env bash
# Cross-builds the libraries the games link, as static i686 Windows libraries, from Debian's
# source packages into $WIN/prefix. Each library is built once; a stamp file skips it after.
# Usage: deps.sh WIN_DIR   (WIN_DIR holds apt/, src/, work/, prefix/)
set -euo pipefail
WIN=$(realpath -m "$1")
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
TC="$ROOT/cmake/toolchains/windows-i686.cmake"
P="$WIN/prefix"
HOSTT=i686-w64-mingw32
JOBS=${JOBS:-$(nproc)}
mkdir -p "$WIN/apt/lists/partial" "$WIN/tarballs" "$WIN/src" "$WIN/work" "$P/lib/pkgconfig" "$P/include"

# Debian source package -> the folder its upstream tarball unpacks to.
declare -A SRCDIR=(
  [libsdl2]=SDL2-2.26.5 [libpng1.6]=libpng-1.6.39 [libogg]=libogg-1.3.5
  [libvorbis]=libvorbis-1.3.7 [libjpeg-turbo]=libjpeg-turbo-2.1.5 [freetype]=freetype-2.12.1
  [fontconfig]=fontconfig-2.14.1 [expat]=libexpat-R_2_5_0 [libzip]=libzip-1.7.3
  [mpg123]=mpg123-1.31.2 [libopenmpt]=libopenmpt-0.6.9+release.autotools
  [googletest]=googletest-release-1.12.1 [nlohmann-json3]=json-3.11.2
)

fetch_sources() {
  local want=()
  for pkg in "${!SRCDIR[@]}"; do
    [ -d "$WIN/src/${SRCDIR[$pkg]}" ] || want+=("$pkg")
  done
  [ ${#want[@]} -eq 0 ] && return 0
  echo "deps: fetching Debian sources: ${want[*]}"
  # A private apt configuration: /etc/apt stays untouched.
  echo "deb-src http://deb.debian.org/debian bookworm main" > "$WIN/apt/sources.list"
  local aptopt=(-o Dir::Etc::SourceList="$WIN/apt/sources.list" -o Dir::Etc::SourceParts=/dev/null
                -o Dir::State::Lists="$WIN/apt/lists" -o APT::Sandbox::User=root)
  apt-get "${aptopt[@]}" update -qq
  # Some side files (signatures) are missing on the mirror; the tarballs arrive, so the
  # result is checked by unpacking below rather than by apt's exit status.
  (cd "$WIN/tarballs" && apt-get "${aptopt[@]}" source --download-only -qq "${want[@]}" || true)
  for pkg in "${want[@]}"; do
    local found=0
    for t in "$WIN/tarballs/${pkg}"_*.orig.tar.*; do
      case "$t" in *.asc | *-ft2demos* | *-ft2docs*) continue ;; esac
      [ -f "$t" ] || continue
      tar -C "$WIN/src" -xf "$t"
      found=1
    done
    if [ "$found" = 0 ] || [ ! -d "$WIN/src/${SRCDIR[$pkg]}" ]; then
      echo "deps: the source of $pkg did not arrive" >&2
      exit 1
    fi
  done
}

done_stamp() { [ -f "$WIN/work/$1.done" ]; }
mark_done() { touch "$WIN/work/$1.done"; }

cmake_lib() { # name srcdir [cmake options...]
  local name=$1 src=$2
  shift 2
  done_stamp "$name" && return 0
  echo "deps: $name"
  local b="$WIN/work/$name"
  rm -rf "$b"
  cmake -S "$src" -B "$b" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$TC" -DQUINTET_WIN_PREFIX="$P" \
    -DCMAKE_INSTALL_PREFIX="$P" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_POSITION_INDEPENDENT_CODE=OFF -DZLIB_LIBRARY="$P/lib/libz.a" \
    -DZLIB_INCLUDE_DIR="$P/include" "$@" >"$b.log" 2>&1 || { tail -30 "$b.log"; exit 1; }
  cmake --build "$b" -j "$JOBS" >>"$b.log" 2>&1 || { tail -30 "$b.log"; exit 1; }
  cmake --install "$b" >>"$b.log" 2>&1 || { tail -30 "$b.log"; exit 1; }
  mark_done "$name"
}

autotools_lib() { # name srcdir [configure options...]
  local name=$1 src=$2
  shift 2
  done_stamp "$name" && return 0
  echo "deps: $name"
  local b="$WIN/work/$name"
  rm -rf "$b"
  mkdir -p "$b"
  (cd "$b" && PKG_CONFIG_LIBDIR="$P/lib/pkgconfig" PKG_CONFIG_PATH="" \
    CPPFLAGS="-I$P/include" LDFLAGS="-L$P/lib -static-libgcc -static-libstdc++" \
    CC=$HOSTT-gcc-posix CXX=$HOSTT-g++-posix \
    "$src/configure" --host=$HOSTT --prefix="$P" --enable-static --disable-shared "$@") \
    >"$b.log" 2>&1 || { tail -30 "$b.log"; exit 1; }
  make -C "$b" -j "$JOBS" >>"$b.log" 2>&1 || { tail -30 "$b.log"; exit 1; }
  make -C "$b" install >>"$b.log" 2>&1 || { tail -30 "$b.log"; exit 1; }
  mark_done "$name"
}

zlib_from_mingw() {
  # Debian's libz-mingw-w64-dev has the static zlib; it is copied so the prefix is complete.
  done_stamp zlib && return 0
  cp /usr/$HOSTT/lib/libz.a "$P/lib/"
  cp /usr/$HOSTT/include/zlib.h /usr/$HOSTT/include/zconf.h "$P/include/"
  cat >"$P/lib/pkgconfig/zlib.pc" <<EOF
prefix=$P
libdir=\${prefix}/lib
includedir=\${prefix}/include
Name: zlib
Description: zlib compression library
Version: 1.2.13
Libs: -L\${libdir} -lz
Cflags: -I\${includedir}
EOF
  mark_done zlib
}

json_headers() {
  done_stamp json && return 0
  cmake_lib json-build "$WIN/src/${SRCDIR[nlohmann-json3]}" -DJSON_BuildTests=OFF -DJSON_Install=ON
  mark_done json
}

fetch_sources
S="$WIN/src"
zlib_from_mingw
cmake_lib sdl2 "$S/${SRCDIR[libsdl2]}" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
cmake_lib png "$S/${SRCDIR[libpng1.6]}" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
  -DPNG_EXECUTABLES=OFF
cmake_lib ogg "$S/${SRCDIR[libogg]}" -DINSTALL_DOCS=OFF
cmake_lib vorbis "$S/${SRCDIR[libvorbis]}"
cmake_lib jpeg "$S/${SRCDIR[libjpeg-turbo]}" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON \
  -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF
cmake_lib expat "$S/${SRCDIR[expat]}/expat" -DEXPAT_BUILD_TOOLS=OFF -DEXPAT_BUILD_EXAMPLES=OFF \
  -DEXPAT_BUILD_TESTS=OFF -DEXPAT_BUILD_DOCS=OFF -DEXPAT_SHARED_LIBS=OFF
cmake_lib freetype "$S/${SRCDIR[freetype]}" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON \
  -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON
cmake_lib zip "$S/${SRCDIR[libzip]}" -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF \
  -DENABLE_GNUTLS=OFF -DENABLE_OPENSSL=OFF -DENABLE_MBEDTLS=OFF -DENABLE_COMMONCRYPTO=OFF \
  -DENABLE_WINDOWS_CRYPTO=ON -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF \
  -DBUILD_DOC=OFF
cmake_lib gtest "$S/${SRCDIR[googletest]}" -Dgtest_disable_pthreads=OFF
json_headers
autotools_lib mpg123 "$S/${SRCDIR[mpg123]}" --with-cpu=generic_fpu --disable-components \
  --enable-libmpg123 --with-audio=dummy --disable-modules
autotools_lib openmpt "$S/${SRCDIR[libopenmpt]}" --without-mpg123 --with-vorbis --with-vorbisfile \
  --with-ogg --with-zlib --without-portaudio --without-portaudiocpp --without-pulseaudio \
  --without-sndfile --without-flac --disable-openmpt123 --disable-examples --disable-tests \
  --disable-doxygen-doc
autotools_lib fontconfig "$S/${SRCDIR[fontconfig]}" --disable-docs --disable-nls \
  --disable-cache-build --with-default-fonts=fonts --with-baseconfigdir=fonts \
  --with-configdir=fonts/conf.d --with-templatedir=fonts/conf.avail
echo "deps: all in $P"
