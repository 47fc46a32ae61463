// Sound buffer creation with the device's limits, and the 16-bit copy for the mixer.
#include "sound/SoundBuffer.h"

#include "host/audio.h"

namespace Vexa {

std::unique_ptr<SoundBuffer> SoundBuffer::Create(const SoundFormat& format, size_t byteSize) {
    if (format.channels < 1 || format.channels > 2 || (format.bits != 8 && format.bits != 16) ||
        format.rate < kMinFrequency || format.rate > kMaxFrequency)
        return nullptr;
    if (byteSize < kMinBufferBytes || byteSize > kMaxBufferBytes) return nullptr;
    auto buffer = std::make_unique<SoundBuffer>();
    buffer->format = format;
    buffer->bytes.assign(byteSize, 0);
    return buffer;
}

std::shared_ptr<const host::Pcm> SoundBuffer::Pcm() {
    if (pcm) return pcm;
    auto out = std::make_shared<host::Pcm>();
    out->rate = format.rate;
    out->channels = format.channels;
    // A trailing partial frame is never played, as the device plays whole blocks only.
    const size_t block = static_cast<size_t>(format.BlockAlign());
    const size_t frames = bytes.size() / block;
    out->samples.resize(frames * static_cast<size_t>(format.channels));
    if (format.bits == 8) {
        for (size_t i = 0; i < out->samples.size(); ++i)
            out->samples[i] = static_cast<int16_t>((int(bytes[i]) - 128) * 256);
    } else {
        for (size_t i = 0; i < out->samples.size(); ++i)
            out->samples[i] = static_cast<int16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    }
    pcm = std::move(out);
    return pcm;
}

}  // namespace Vexa
