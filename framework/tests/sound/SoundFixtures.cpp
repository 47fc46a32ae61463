// The sound tests' helpers: scratch folders, WAV and Sun-audio bytes, Ogg Vorbis encoding.
#include "sound/SoundFixtures.h"

#include <unistd.h>
#include <vorbis/vorbisenc.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "scenario.h"

namespace Vexa::Test {

namespace fs = std::filesystem;

ScratchDir::ScratchDir() : dir(scenario::temp_dir("vexa_sound")) {}

ScratchDir::~ScratchDir() {
    std::error_code ignored;
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(dir, ignored);
}

void WriteBytes(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

Bytes ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Put16(Bytes& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(Bytes& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}
void PutBe32(Bytes& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}
void PutText(Bytes& out, const std::string& text) {
    out.insert(out.end(), text.begin(), text.end());
}

Bytes MakeWav(const Bytes& data, int channels, int rate, int bits, int formatTag) {
    Bytes out;
    PutText(out, "RIFF");
    Put32(out, static_cast<uint32_t>(36 + data.size()));
    PutText(out, "WAVE");
    PutText(out, "fmt ");
    Put32(out, 16);
    Put16(out, static_cast<uint32_t>(formatTag));
    Put16(out, static_cast<uint32_t>(channels));
    Put32(out, static_cast<uint32_t>(rate));
    Put32(out, static_cast<uint32_t>(rate * channels * bits / 8));
    Put16(out, static_cast<uint32_t>(channels * bits / 8));
    Put16(out, static_cast<uint32_t>(bits));
    PutText(out, "data");
    Put32(out, static_cast<uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

Bytes MakeSunAudio(const Bytes& data, uint32_t encoding, int rate, int channels,
                   uint32_t declaredSize) {
    Bytes out;
    PutText(out, ".snd");
    PutBe32(out, 24);
    PutBe32(out, declaredSize == UINT32_MAX ? static_cast<uint32_t>(data.size()) : declaredSize);
    PutBe32(out, encoding);
    PutBe32(out, static_cast<uint32_t>(rate));
    PutBe32(out, static_cast<uint32_t>(channels));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

Bytes RampSamples(int frames, int channels) {
    Bytes out;
    for (int i = 0; i < frames * channels; ++i)
        Put16(out, static_cast<uint32_t>(static_cast<uint16_t>(i * 37 - 3000)));
    return out;
}

Bytes EncodeOgg(int frames, int channels, int rate, int serial) {
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, channels, rate, 0.3f) != 0)
        throw std::runtime_error("vorbis_encode_init_vbr");
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, serial);
    Bytes out;
    auto emit = [&](const ogg_page& page) {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    };
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    ogg_page page;
    while (ogg_stream_flush(&os, &page) != 0) emit(page);
    auto drain = [&] {
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet) == 1) {
                ogg_stream_packetin(&os, &packet);
                while (ogg_stream_pageout(&os, &page) != 0) emit(page);
            }
        }
    };
    for (int done = 0; done < frames;) {
        const int n = std::min(1024, frames - done);
        float** buffer = vorbis_analysis_buffer(&vd, n);
        for (int i = 0; i < n; ++i)
            for (int c = 0; c < channels; ++c)
                buffer[c][i] = 0.5f * static_cast<float>(std::sin((done + i) * 0.05 * (c + 1)));
        vorbis_analysis_wrote(&vd, n);
        done += n;
        drain();
    }
    vorbis_analysis_wrote(&vd, 0);
    drain();
    while (ogg_stream_flush(&os, &page) != 0) emit(page);
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

void SetFileTime(const std::string& path, int64_t seconds, int64_t nanoseconds) {
    using namespace std::chrono;
    const auto sys = sys_time<std::chrono::nanoseconds>(std::chrono::seconds(seconds) +
                                                        std::chrono::nanoseconds(nanoseconds));
    fs::last_write_time(path, file_clock::from_sys(sys));
}

}  // namespace Vexa::Test
