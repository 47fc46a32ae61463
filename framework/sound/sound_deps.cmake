# Link needs of the sound half: vorbisfile for ".ogg" effects; the sound tests also encode
# their Ogg fixtures (vorbisenc) and build songs and sounds with the data kit.
pkg_check_modules(VEXA_VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile)
target_link_libraries(vexa PRIVATE PkgConfig::VEXA_VORBISFILE)

# The test target is made after this file is read, so its links wait for the folder's end.
function(vexa_sound_test_links)
  if(TARGET framework_sound_tests)
    pkg_check_modules(VEXA_VORBISENC REQUIRED IMPORTED_TARGET vorbisenc vorbis ogg)
    target_link_libraries(framework_sound_tests PRIVATE kit PkgConfig::VEXA_VORBISENC)
  endif()
endfunction()
cmake_language(DEFER CALL vexa_sound_test_links)
