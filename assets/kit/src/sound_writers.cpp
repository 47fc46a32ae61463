// Sound file writers: RIFF WAVE PCM, Sun audio, Ogg Vorbis (libvorbisenc), MP3 (libmp3lame).
#include <lame/lame.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "kit/sound.h"

namespace kit {

namespace {

inline int16_t to_s16(float v) {
    return int16_t(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
}

void check(const Sound& s, const char* who) {
    if (s.channels < 1 || s.channels > 2) throw Error(std::string(who) + ": 1 or 2 channels");
    if (s.rate < 4000 || s.rate > 96000)
        throw Error(std::string(who) + ": rate outside 4000..96000");
    if (s.samples.size() % size_t(s.channels)) throw Error(std::string(who) + ": partial frame");
}

}  // namespace

Bytes encode_wav(const Sound& s, int bits) {
    check(s, "encode_wav");
    if (bits != 8 && bits != 16) throw Error("encode_wav: bits must be 8 or 16");
    const uint32_t block = uint32_t(s.channels * bits / 8);
    const uint32_t data = uint32_t(s.frames()) * block;
    ByteWriter w;
    w.text("RIFF");
    w.u32le(36 + data + (data & 1));
    w.text("WAVE");
    w.text("fmt ");
    w.u32le(16);
    w.u16le(1);
    w.u16le(uint32_t(s.channels));
    w.u32le(uint32_t(s.rate));
    w.u32le(uint32_t(s.rate) * block);
    w.u16le(block);
    w.u16le(uint32_t(bits));
    w.text("data");
    w.u32le(data);
    for (float v : s.samples) {
        if (bits == 16)
            w.i16le(to_s16(v));
        else
            w.u8(uint32_t(std::lround(std::clamp(v, -1.0f, 1.0f) * 127.0f) + 128));
    }
    if (data & 1) w.u8(0);  // chunks are word aligned
    return w.take();
}

uint8_t linear_to_mulaw(int16_t pcm) {
    constexpr int kBias = 0x84, kClip = 32635;
    int v = pcm;
    const int sign = v < 0 ? 0x80 : 0;
    if (v < 0) v = -v;
    v = std::min(v, kClip) + kBias;
    int exponent = 7;
    for (int mask = 0x4000; !(v & mask) && exponent > 0; mask >>= 1) --exponent;
    const int mantissa = (v >> (exponent + 3)) & 0x0F;
    return uint8_t(~(sign | (exponent << 4) | mantissa));
}

int16_t mulaw_to_linear(uint8_t mu) {
    mu = uint8_t(~mu);
    const int sign = mu & 0x80, exponent = (mu >> 4) & 7, mantissa = mu & 0x0F;
    const int v = ((mantissa << 3) + 0x84) << exponent;
    return int16_t(sign ? 0x84 - v : v - 0x84);
}

Bytes encode_au(const Sound& s, AuEncoding enc) {
    check(s, "encode_au");
    ByteWriter w;
    w.text(".snd");
    w.u32be(24);
    w.u32be(uint32_t(s.samples.size()));
    w.u32be(uint32_t(enc));
    w.u32be(uint32_t(s.rate));
    w.u32be(uint32_t(s.channels));
    for (float v : s.samples) {
        if (enc == AuEncoding::MuLaw)
            w.u8(linear_to_mulaw(to_s16(v)));
        else
            w.u8(uint32_t(uint8_t(int8_t(std::lround(std::clamp(v, -1.0f, 1.0f) * 127.0f)))));
    }
    return w.take();
}

Bytes encode_ogg(const Sound& s, float quality) {
    check(s, "encode_ogg");
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, s.channels, s.rate, std::clamp(quality, -0.1f, 1.0f)) != 0) {
        vorbis_info_clear(&vi);
        throw Error("encode_ogg: unsupported rate/channels");
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 0x51A7E5);  // fixed serial: same bytes every build
    Bytes out;
    auto put_page = [&](const ogg_page& og) {
        out.insert(out.end(), og.header, og.header + og.header_len);
        out.insert(out.end(), og.body, og.body + og.body_len);
    };
    ogg_packet hdr, hdr_comm, hdr_code;
    vorbis_analysis_headerout(&vd, &vc, &hdr, &hdr_comm, &hdr_code);
    ogg_stream_packetin(&os, &hdr);
    ogg_stream_packetin(&os, &hdr_comm);
    ogg_stream_packetin(&os, &hdr_code);
    ogg_page og;
    while (ogg_stream_flush(&os, &og)) put_page(og);
    const size_t frames = s.frames();
    size_t pos = 0;
    bool eos = false;
    while (!eos) {
        const size_t n = std::min<size_t>(1024, frames - pos);
        if (n == 0) {
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float** buf = vorbis_analysis_buffer(&vd, int(n));
            for (size_t i = 0; i < n; ++i)
                for (int c = 0; c < s.channels; ++c)
                    buf[c][i] = s.samples[(pos + i) * size_t(s.channels) + size_t(c)];
            vorbis_analysis_wrote(&vd, int(n));
            pos += n;
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &og)) {
                    put_page(og);
                    if (ogg_page_eos(&og)) eos = true;
                }
            }
        }
        if (n == 0 && !eos) {
            while (ogg_stream_flush(&os, &og)) {
                put_page(og);
                if (ogg_page_eos(&og)) eos = true;
            }
            eos = true;
        }
    }
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

Bytes encode_mp3(const Sound& s, int kbps) {
    check(s, "encode_mp3");
    lame_global_flags* gf = lame_init();
    if (!gf) throw Error("encode_mp3: lame_init failed");
    lame_set_num_channels(gf, s.channels);
    lame_set_in_samplerate(gf, s.rate);
    lame_set_out_samplerate(gf, s.rate);
    lame_set_brate(gf, kbps);
    lame_set_mode(gf, s.channels == 1 ? MONO : JOINT_STEREO);
    lame_set_quality(gf, 5);
    lame_set_bWriteVbrTag(gf, 0);
    lame_set_disable_reservoir(gf, 0);
    if (lame_init_params(gf) < 0) {
        lame_close(gf);
        throw Error("encode_mp3: unsupported rate/bitrate");
    }
    std::vector<short> pcm(s.samples.size());
    for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = to_s16(s.samples[i]);
    const int frames = int(s.frames());
    Bytes out(size_t(1.25 * frames + 7200));
    int n =
        s.channels == 2
            ? lame_encode_buffer_interleaved(gf, pcm.data(), frames, out.data(), int(out.size()))
            : lame_encode_buffer(gf, pcm.data(), pcm.data(), frames, out.data(), int(out.size()));
    if (n < 0) {
        lame_close(gf);
        throw Error("encode_mp3: encoder error");
    }
    const int tail = lame_encode_flush(gf, out.data() + n, int(out.size()) - n);
    lame_close(gf);
    if (tail < 0) throw Error("encode_mp3: flush error");
    out.resize(size_t(n + tail));
    return out;
}

void save_sound(const std::string& path, const Sound& s) {
    std::string ext;
    const size_t dot = path.find_last_of('.');
    if (dot != std::string::npos) ext = path.substr(dot);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    if (ext == ".wav") return write_file(path, encode_wav(s));
    if (ext == ".au") return write_file(path, encode_au(s));
    if (ext == ".ogg") return write_file(path, encode_ogg(s));
    if (ext == ".mp3") return write_file(path, encode_mp3(s));
    throw Error("save_sound: unknown sound extension in " + path);
}

}  // namespace kit
