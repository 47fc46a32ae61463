// Preloaded into a program by the start-up benchmark: notes when its first picture goes to the
// X server (a software GL driver hands every frame over as an image), on the monotonic clock,
// in the file QUINTET_BENCH_FRAME_FILE names. A driver that presents another way is not seen.
#include <dlfcn.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace {

std::atomic<bool> g_seen{false};

void NoteFirstFrame() {
    if (g_seen.exchange(true)) return;
    const char* path = std::getenv("QUINTET_BENCH_FRAME_FILE");
    if (!path || !*path) return;
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    char text[32];
    const int n =
        std::snprintf(text, sizeof text, "%lld\n", (long long)t.tv_sec * 1000000000LL + t.tv_nsec);
    const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return;
    if (write(fd, text, size_t(n)) != n)
        std::fprintf(stderr, "frame probe: cannot write %s\n", path);
    close(fd);
}

template <class F>
F Next(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

// The X library's own signatures, its handle types spelled as what they are.
extern "C" int XShmPutImage(void* display, unsigned long drawable, void* gc, void* image, int src_x,
                            int src_y, int dst_x, int dst_y, unsigned width, unsigned height,
                            int send_event) {
    using F =
        int (*)(void*, unsigned long, void*, void*, int, int, int, int, unsigned, unsigned, int);
    static const F real = Next<F>("XShmPutImage");
    const int r = real ? real(display, drawable, gc, image, src_x, src_y, dst_x, dst_y, width,
                              height, send_event)
                       : 0;
    NoteFirstFrame();
    return r;
}

extern "C" int XPutImage(void* display, unsigned long drawable, void* gc, void* image, int src_x,
                         int src_y, int dst_x, int dst_y, unsigned width, unsigned height) {
    using F = int (*)(void*, unsigned long, void*, void*, int, int, int, int, unsigned, unsigned);
    static const F real = Next<F>("XPutImage");
    const int r =
        real ? real(display, drawable, gc, image, src_x, src_y, dst_x, dst_y, width, height) : 0;
    NoteFirstFrame();
    return r;
}
