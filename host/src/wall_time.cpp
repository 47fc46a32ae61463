// Local time without the shared buffer of std::localtime.
#include "host/wall_time.h"

namespace host {

std::tm local_time(std::time_t t) {
    std::tm tm{};
#ifdef _WIN32
    localtime_s(&tm, &t);  // the arguments the other way round there
#else
    localtime_r(&t, &tm);
#endif
    return tm;
}

std::string local_time_text(const char* format) {
    const std::tm tm = local_time(std::time(nullptr));
    char buf[256];
    const size_t n = std::strftime(buf, sizeof buf, format, &tm);
    return std::string(buf, n);
}

}  // namespace host
