// The checks every sound stream target makes: a stream opens or says why, and reads frames of
// its own format, never more than asked, until its end or a cap.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "host/audio.h"

inline void check_stream(std::unique_ptr<host::Stream> s, const std::string& error) {
    if (!s) {
        if (error.empty()) std::abort();
        return;
    }
    if (s->channels() < 1 || s->channels() > 2 || s->rate() <= 0) std::abort();
    // Two seconds of sound at most: a module's song may run long.
    const size_t cap = size_t(s->rate()) * 2;
    std::vector<int16_t> buf(1024 * size_t(s->channels()));
    size_t total = 0;
    while (total < cap) {
        const size_t n = s->read(buf.data(), 1024);
        if (n > 1024) std::abort();
        if (n == 0) break;
        total += n;
    }
    // Back to the start, and the first frames again.
    if (s->rewind() && s->read(buf.data(), 256) > 256) std::abort();
}
