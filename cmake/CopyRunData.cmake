# cmake -DSRC=<native run folder> -DDST=<cross run folder> -DGAME=<game> -P CopyRunData.cmake
# Copies a game's generated data, leaving behind the native program and what runs wrote there.
file(MAKE_DIRECTORY ${DST})
file(COPY ${SRC}/ DESTINATION ${DST}
     PATTERN "Log.txt" EXCLUDE
     PATTERN "*.log" EXCLUDE
     PATTERN "*.dmo" EXCLUDE)
file(REMOVE ${DST}/${GAME})
