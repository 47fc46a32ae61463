// The floor under a GL game's windowed start-up: host's OpenGL window of mirefall's size, one
// clear and one triangle, a swap, an orderly close. Whatever a game adds is its own start-up.
#include <GL/gl.h>

#include <cstdio>
#include <string>

#include "host/window.h"

int main() {
    host::WindowDesc desc;
    desc.title = "start-up floor";
    desc.logical_w = desc.client_w = 1024;
    desc.logical_h = desc.client_h = 768;
    desc.backend = host::Backend::OpenGL;
    desc.vsync = false;
    desc.centered = false;
    std::string error;
    auto window = host::Window::create(desc, &error);
    if (!window || !window->gl_make_current()) {
        std::fprintf(stderr, "gl_floor: %s\n", error.c_str());
        return 1;
    }
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glBegin(GL_TRIANGLES);
    glColor3f(1, 0, 0);
    glVertex2f(-1, -1);
    glVertex2f(1, -1);
    glVertex2f(0, 1);
    glEnd();
    window->gl_swap();
    window.reset();
    return 0;
}
