// Opening a web address: only http(s) and mailto, printed instead when headless.
#include <cctype>
#include <cstdio>
#include <cstring>

#include "host/env.h"
#include "host/system.h"
#include "open_url_platform.h"

namespace host {

namespace {

bool url_allowed(const std::string& url) {
    auto starts = [&](const char* p) {
        size_t n = std::strlen(p);
        if (url.size() <= n) return false;
        for (size_t i = 0; i < n; ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != p[i]) return false;
        return true;
    };
    if (!starts("http://") && !starts("https://") && !starts("mailto:")) return false;
    for (char c : url)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    return true;
}

}  // namespace

bool open_url(const std::string& url) {
    if (!url_allowed(url)) return false;
    if (headless_env()) {
        std::fprintf(stderr, "open url: %s\n", url.c_str());
        return true;
    }
    return open_url_with_system(url);
}

}  // namespace host
