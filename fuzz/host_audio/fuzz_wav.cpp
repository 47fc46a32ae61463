// libFuzzer target: the WAV reader must refuse or decode any bytes without reading outside them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "host/audio.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The data is copied so the sanitizer sees the exact end of the input.
    std::vector<uint8_t> bytes(data, data + size);
    host::Pcm pcm;
    std::string error;
    bool ok = host::decode_wav(bytes.data(), bytes.size(), pcm, &error);
    if (ok && (pcm.channels < 1 || pcm.channels > 2 || pcm.samples.size() % pcm.channels))
        std::abort();
    if (!ok && error.empty()) std::abort();

    auto s = host::open_wav_stream(bytes, nullptr);
    if (ok != (s != nullptr)) std::abort();
    if (s) {
        std::vector<int16_t> buf(512 * 2);
        size_t total = 0;
        while (size_t n = s->read(buf.data(), 512)) total += n;
        if (total != pcm.frames()) std::abort();
    }
    return 0;
}
