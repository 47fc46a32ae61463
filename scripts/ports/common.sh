# Shared by the Windows and browser library builds (sourced): fetching Debian's source
# packages with a private apt configuration, and building a library once into a prefix.
# The caller sets PORT_DIR (holds apt/, tarballs/, src/, work/) and PREFIX, and for the
# builds PORT_CMAKE (the cmake command, e.g. "cmake" or "emcmake cmake"), PORT_CMAKE_ARGS
# (an array) and PORT_CONFIGURE_ENV / PORT_CONFIGURE_HOST for autotools.

# Debian source package -> the folder its upstream tarball unpacks to.
declare -A PORT_SRCDIR=(
  [libsdl2]=SDL2-2.26.5 [libpng1.6]=libpng-1.6.39 [libogg]=libogg-1.3.5
  [libvorbis]=libvorbis-1.3.7 [libjpeg-turbo]=libjpeg-turbo-2.1.5 [freetype]=freetype-2.12.1
  [fontconfig]=fontconfig-2.14.1 [expat]=libexpat-R_2_5_0 [libzip]=libzip-1.7.3
  [mpg123]=mpg123-1.31.2 [libopenmpt]=libopenmpt-0.6.9+release.autotools
  [googletest]=googletest-release-1.12.1 [nlohmann-json3]=json-3.11.2 [zlib]=zlib-1.2.13.dfsg
)
PORT_JOBS=${JOBS:-$(nproc)}
PORT_SDL_ARGS=() PORT_OGG_ARGS=() PORT_JPEG_ARGS=() PORT_ZIP_ARGS=()

port_src() { echo "$PORT_DIR/src/${PORT_SRCDIR[$1]}"; }

# port_place DIR: sets PORT_DIR and PREFIX for a port whose folder is DIR. The libraries'
# own build systems refuse folders with spaces (autotools' "unsafe srcdir"), so a DIR with a
# space keeps only a link named DIR/prefix, to a space-free folder under the user's cache.
port_place() {
  local dir
  dir=$(realpath -m "$1")
  if [[ "$dir" != *" "* ]]; then
    PORT_DIR=$dir
  else
    local cache=${XDG_CACHE_HOME:-$HOME/.cache}
    [[ "$cache" == /* && "$cache" != *" "* ]] || cache=/tmp/arcade-quintet-$(id -u)
    PORT_DIR="$cache/arcade-quintet/ports/$(printf '%s' "$dir" | sha1sum | cut -c1-16)"
    mkdir -p "$PORT_DIR/prefix" "$dir"
    if [ ! -L "$dir/prefix" ]; then
      rm -rf "$dir/prefix"
      ln -s "$PORT_DIR/prefix" "$dir/prefix"
    fi
  fi
  PREFIX="$PORT_DIR/prefix"
}

port_fetch() { # package...
  mkdir -p "$PORT_DIR/apt/lists/partial" "$PORT_DIR/tarballs" "$PORT_DIR/src" "$PORT_DIR/work"
  local want=()
  for pkg in "$@"; do
    [ -d "$(port_src "$pkg")" ] || want+=("$pkg")
  done
  [ ${#want[@]} -eq 0 ] && return 0
  echo "ports: fetching Debian sources: ${want[*]}"
  # /etc/apt stays untouched: the deb-src line lives in the port folder.
  echo "deb-src http://deb.debian.org/debian bookworm main" >"$PORT_DIR/apt/sources.list"
  local aptopt=(-o Dir::Etc::SourceList="$PORT_DIR/apt/sources.list" -o Dir::Etc::SourceParts=/dev/null
    -o Dir::State::Lists="$PORT_DIR/apt/lists" -o APT::Sandbox::User=root)
  apt-get "${aptopt[@]}" update -qq
  # Some signature side files are missing on the mirror while the tarballs arrive, so what
  # counts is whether each source unpacks, not apt's exit status.
  (cd "$PORT_DIR/tarballs" && apt-get "${aptopt[@]}" source --download-only -qq "${want[@]}" || true)
  for pkg in "${want[@]}"; do
    for t in "$PORT_DIR/tarballs/${pkg}"_*.orig.tar.*; do
      case "$t" in *.asc | *-ft2demos* | *-ft2docs*) continue ;; esac
      [ -f "$t" ] && tar -C "$PORT_DIR/src" -xf "$t"
    done
    if [ ! -d "$(port_src "$pkg")" ]; then
      echo "ports: the source of $pkg did not arrive" >&2
      exit 1
    fi
  done
}

port_done() { [ -f "$PORT_DIR/work/$1.done" ]; }
port_mark() { touch "$PORT_DIR/work/$1.done"; }
port_fail() { tail -40 "$1" >&2; echo "ports: failed, the whole log is $1" >&2; exit 1; }

port_cmake() { # name srcdir [cmake options...]
  local name=$1 src=$2
  shift 2
  port_done "$name" && return 0
  echo "ports: $name"
  local b="$PORT_DIR/work/$name"
  rm -rf "$b"
  $PORT_CMAKE -S "$src" -B "$b" -G Ninja -DCMAKE_INSTALL_PREFIX="$PREFIX" \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF "${PORT_CMAKE_ARGS[@]}" "$@" \
    >"$b.log" 2>&1 || port_fail "$b.log"
  cmake --build "$b" -j "$PORT_JOBS" >>"$b.log" 2>&1 || port_fail "$b.log"
  cmake --install "$b" >>"$b.log" 2>&1 || port_fail "$b.log"
  port_mark "$name"
}

port_autotools() { # name srcdir [configure options...]
  local name=$1 src=$2
  shift 2
  port_done "$name" && return 0
  echo "ports: $name"
  local b="$PORT_DIR/work/$name"
  rm -rf "$b"
  mkdir -p "$b"
  (cd "$b" && env PKG_CONFIG_LIBDIR="$PREFIX/lib/pkgconfig" PKG_CONFIG_PATH="" \
    "${PORT_CONFIGURE_ENV[@]}" "$src/configure" --host="$PORT_CONFIGURE_HOST" --prefix="$PREFIX" \
    --enable-static --disable-shared "$@") >"$b.log" 2>&1 || port_fail "$b.log"
  make -C "$b" -j "$PORT_JOBS" >>"$b.log" 2>&1 || port_fail "$b.log"
  make -C "$b" install >>"$b.log" 2>&1 || port_fail "$b.log"
  port_mark "$name"
}

# port_fonts DEST CONF: the faces host's substitutes name (regular, bold, italic; not the
# condensed or light cuts), the same the Linux build draws with, and the port's fonts.conf.
port_fonts() {
  mkdir -p "$1"
  cp "$2" "$1/fonts.conf"
  for f in /usr/share/fonts/truetype/dejavu/DejaVu{Sans,SansMono,Serif}{,-Bold}.ttf \
           /usr/share/fonts/truetype/liberation2/Liberation{Sans,Mono,Serif}-*.ttf; do
    [ -f "$f" ] && cp "$f" "$1/"
  done
  return 0
}
