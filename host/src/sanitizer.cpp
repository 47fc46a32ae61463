// Leak-report suppressions for system libraries that keep allocations until exit.
#include "sanitizer.h"

#if defined(__SANITIZE_ADDRESS__)
#define HOST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HOST_ASAN 1
#endif
#endif

#ifdef HOST_ASAN
#include <dlfcn.h>
#endif

namespace host {

#ifdef HOST_ASAN
void sanitizer_prepare_video() {
    static bool done = false;
    if (done) return;
    done = true;
    // Libraries the GL and EGL drivers load and unload again; unloaded code leaves frames that
    // no suppression can name.
    const char* libs[] = {"libEGL_mesa.so.0", "libGLX_mesa.so.0",
                          "libgbm.so.1",      "libglapi.so.0",
                          "libLLVM-15.so.1",  "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"};
    for (const char* l : libs) (void)dlopen(l, RTLD_LAZY | RTLD_NODELETE | RTLD_GLOBAL);
}

}  // namespace host

// Read by LeakSanitizer at start-up: caches the system libraries keep for the process's life.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n"
           "leak:libEGL_mesa.so\n"
           "leak:libGLX_mesa.so\n"
           "leak:swrast_dri.so\n"
           "leak:libLLVM-15.so\n"
           "leak:libglapi.so\n"
           "leak:libgbm.so\n"
           "leak:libX11.so\n"
           "leak:libdbus-1.so\n";
}

#else

void sanitizer_prepare_video() {}

}  // namespace host

#endif
