// Regular-file check and size-limited whole-file read over the POSIX file calls.
#include "resources/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace Vexa {

namespace {

#ifdef _WIN32
// Bytes as they are (no text mode); no FIFO blocks an open there.
constexpr int kOpenFlags = O_RDONLY | O_BINARY;
#else
// Non-blocking, so that opening a FIFO with no writer returns at once.
constexpr int kOpenFlags = O_RDONLY | O_NONBLOCK | O_CLOEXEC;
#endif

template <typename Buffer>
bool ReadInto(const std::string& path, uint64_t maxBytes, Buffer& out, std::string* error) {
    out.clear();
    auto fail = [&](const std::string& why) {
        out.clear();
        if (error) *error = why;
        return false;
    };
    const int fd = ::open(path.c_str(), kOpenFlags);
    if (fd < 0) return fail(std::strerror(errno));
    struct FdCloser {
        int fd;
        ~FdCloser() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) return fail(std::strerror(errno));
    if (S_ISDIR(st.st_mode)) return fail("a folder, not a file");
    if (!S_ISREG(st.st_mode)) return fail("not a regular file");
    if (st.st_size < 0 || uint64_t(st.st_size) > maxBytes)
        return fail("file too large (" + std::to_string(st.st_size) + " bytes, at most " +
                    std::to_string(maxBytes) + ")");
    out.resize(size_t(st.st_size));
    size_t done = 0;
    while (done < out.size()) {
        const ssize_t n = ::read(fd, reinterpret_cast<char*>(out.data()) + done, out.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(std::strerror(errno));
        }
        if (n == 0) break;  // shrank while being read: keep what is there
        done += size_t(n);
    }
    out.resize(done);
    return true;
}

}  // namespace

bool ReadRegularFile(const std::string& path, uint64_t maxBytes, std::vector<uint8_t>& out,
                     std::string* error) {
    return ReadInto(path, maxBytes, out, error);
}

bool ReadRegularFile(const std::string& path, uint64_t maxBytes, std::string& out,
                     std::string* error) {
    return ReadInto(path, maxBytes, out, error);
}

}  // namespace Vexa
