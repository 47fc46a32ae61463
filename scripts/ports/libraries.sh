# The libraries every port builds, in dependency order (sourced after common.sh; zlib first).
port_cmake sdl2 "$(port_src libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
  "${PORT_SDL_ARGS[@]}"
port_cmake png "$(port_src libpng1.6)" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
  -DPNG_EXECUTABLES=OFF
port_cmake ogg "$(port_src libogg)" -DINSTALL_DOCS=OFF "${PORT_OGG_ARGS[@]}"
port_cmake vorbis "$(port_src libvorbis)"
port_cmake jpeg "$(port_src libjpeg-turbo)" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON \
  -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF "${PORT_JPEG_ARGS[@]}"
port_cmake expat "$(port_src expat)/expat" -DEXPAT_BUILD_TOOLS=OFF -DEXPAT_BUILD_EXAMPLES=OFF \
  -DEXPAT_BUILD_TESTS=OFF -DEXPAT_BUILD_DOCS=OFF -DEXPAT_SHARED_LIBS=OFF
port_cmake freetype "$(port_src freetype)" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON \
  -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON
port_cmake zip "$(port_src libzip)" -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF \
  -DENABLE_GNUTLS=OFF -DENABLE_OPENSSL=OFF -DENABLE_MBEDTLS=OFF -DENABLE_COMMONCRYPTO=OFF \
  -DENABLE_WINDOWS_CRYPTO=OFF -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF \
  -DBUILD_DOC=OFF "${PORT_ZIP_ARGS[@]}"
port_cmake json "$(port_src nlohmann-json3)" -DJSON_BuildTests=OFF -DJSON_Install=ON
port_autotools mpg123 "$(port_src mpg123)" --with-cpu=generic_fpu --disable-components \
  --enable-libmpg123 --with-audio=dummy --disable-modules
port_autotools openmpt "$(port_src libopenmpt)" --without-mpg123 --with-vorbis --with-vorbisfile \
  --with-ogg --with-zlib --without-portaudio --without-portaudiocpp --without-pulseaudio \
  --without-sndfile --without-flac --disable-openmpt123 --disable-examples --disable-tests \
  --disable-doxygen-doc
port_autotools fontconfig "$(port_src fontconfig)" --disable-docs --disable-nls \
  --disable-cache-build --with-default-fonts=fonts --with-baseconfigdir=fonts \
  --with-configdir=fonts/conf.d --with-templatedir=fonts/conf.avail
