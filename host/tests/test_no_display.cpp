// A window asked for with no display at all fails with a reason instead of running unseen.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "host/window.h"

TEST(NoDisplay, WindowCreationFailsWithAReason) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // A fresh SDL in the child, with nothing to show a window on.
        SDL_Quit();
        unsetenv("SDL_VIDEODRIVER");
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("QUINTET_HEADLESS");
        host::WindowDesc desc;
        desc.title = "no display";
        std::string error;
        auto w = host::Window::create(desc, &error);
        _exit(!w && error.find("no display") != std::string::npos ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(NoDisplay, HeadlessNeedsNoDisplay) {
    host::WindowDesc desc;
    desc.headless = true;
    std::string error;
    EXPECT_NE(host::Window::create(desc, &error), nullptr) << error;
}
