# Link needs of the audio tests: the data kit (its Ogg Vorbis writer makes their fixtures) and
# the MP3 encoder for the gapless fixture with an Info tag.
if(TARGET host_tests)
  find_library(MP3LAME_LIB mp3lame REQUIRED)
  target_link_libraries(host_tests PRIVATE kit PkgConfig::VORBISFILE ${MP3LAME_LIB})
endif()
