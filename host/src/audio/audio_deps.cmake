# Link needs of the audio tests: the Ogg Vorbis and MP3 encoders that make their fixtures.
if(TARGET host_tests)
  pkg_check_modules(VORBISENC REQUIRED IMPORTED_TARGET vorbisenc vorbis ogg)
  find_library(MP3LAME_LIB mp3lame REQUIRED)
  target_link_libraries(host_tests PRIVATE PkgConfig::VORBISENC PkgConfig::VORBISFILE ${MP3LAME_LIB})
endif()
