// Common main of every test program: dummy SDL drivers and the build's folders in the
// environment, so a test behaves the same started by ctest or by hand.
#include <gtest/gtest.h>

#include <cstdlib>

#ifndef QUINTET_TEST_SOURCE_DIR
#define QUINTET_TEST_SOURCE_DIR ""
#endif
#ifndef QUINTET_TEST_BINARY_DIR
#define QUINTET_TEST_BINARY_DIR ""
#endif
#ifndef QUINTET_TEST_RUN_DIR
#define QUINTET_TEST_RUN_DIR ""
#endif

namespace {
void set_default(const char* name, const char* value) {
    if (value[0] != '\0') setenv(name, value, 0);
}
}  // namespace

int main(int argc, char** argv) {
    set_default("SDL_VIDEODRIVER", "offscreen");
    set_default("SDL_AUDIODRIVER", "dummy");
    set_default("QUINTET_SOURCE_DIR", QUINTET_TEST_SOURCE_DIR);
    set_default("QUINTET_BINARY_DIR", QUINTET_TEST_BINARY_DIR);
    set_default("QUINTET_RUN_DIR", QUINTET_TEST_RUN_DIR);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
