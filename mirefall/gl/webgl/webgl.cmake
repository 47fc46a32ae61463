# The page's GL layer (browser build only): every mirefall source sees gl_web.h first, which
# sends the GL 1.1 calls through gl_web.cpp.
add_library(mirefall_webgl STATIC ${CMAKE_CURRENT_LIST_DIR}/gl_web.cpp)
target_include_directories(mirefall_webgl PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(mirefall_webgl PUBLIC OpenGL::GL OpenGL::GLU PRIVATE quintet_warnings)
target_compile_options(mirefall_webgl INTERFACE
                       "$<$<COMPILE_LANGUAGE:CXX>:-include${CMAKE_CURRENT_LIST_DIR}/gl_web.h>")
target_link_libraries(mirefall_gl PUBLIC mirefall_webgl)
