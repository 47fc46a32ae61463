// Peak and sounding RMS of effects and songs, decoded the way the games decode them.
#include "kit/loudness.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "host/audio.h"
#include "kit/io.h"

namespace kit {
namespace {

double to_db(double v) {
    return v > 1e-6 ? 20.0 * std::log10(v) : -120.0;
}

template <class Sample>
Loudness measure_samples(const Sample* s, size_t count, int channels, int rate, double full_scale) {
    Loudness l;
    if (channels <= 0 || rate <= 0) return l;
    const size_t frames = count / size_t(channels);
    l.seconds = double(frames) / rate;
    const size_t window = std::max<size_t>(1, size_t(rate) / 20) * size_t(channels);
    std::vector<double> sums;
    double peak = 0;
    for (size_t start = 0; start < count; start += window) {
        const size_t end = std::min(count, start + window);
        double sum = 0;
        for (size_t i = start; i < end; ++i) {
            const double v = double(s[i]) / full_scale;
            sum += v * v;
            peak = std::max(peak, std::fabs(v));
        }
        sums.push_back(sum / double(end - start));
    }
    l.peak_db = to_db(peak);
    double loudest = 0;
    for (double m : sums) loudest = std::max(loudest, m);
    const double floor =
        std::max(loudest * std::pow(10.0, -kSoundingRangeDb / 10.0), std::pow(10.0, -7.0));
    double total = 0;
    size_t n = 0;
    for (double m : sums)
        if (m >= floor) total += m, ++n;
    l.sounding_seconds = std::min(l.seconds, double(n) * double(window / size_t(channels)) / rate);
    l.rms_db = n ? to_db(std::sqrt(total / double(n))) : -120.0;
    return l;
}

bool ends_with(const std::string& s, const char* suffix) {
    const size_t n = std::char_traits<char>::length(suffix);
    if (s.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - n + i])) != suffix[i])
            return false;
    return true;
}

}  // namespace

Loudness measure(const int16_t* samples, size_t count, int channels, int rate) {
    return measure_samples(samples, count, channels, rate, 32768.0);
}

Loudness measure(const Sound& s) {
    return measure_samples(s.samples.data(), s.samples.size(), s.channels, s.rate, 1.0);
}

Loudness measure_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw Error("cannot read " + path);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    std::string error;
    std::unique_ptr<host::Stream> s;
    if (ends_with(path, ".wav"))
        s = host::open_wav_stream(std::move(bytes), &error);
    else if (ends_with(path, ".ogg"))
        s = host::open_vorbis(std::move(bytes), &error);
    else if (ends_with(path, ".mp3"))
        s = host::open_mp3(std::move(bytes), &error);
    else
        s = host::open_module(std::move(bytes), 0, &error);  // once through, never looping
    if (!s) throw Error(path + ": " + error);
    host::Pcm pcm;
    if (!host::decode_all(*s, pcm)) throw Error(path + ": cannot decode");
    return measure(pcm.samples.data(), pcm.samples.size(), pcm.channels, pcm.rate);
}

void set_loudness(Sound& s, double rms_db, double peak_db) {
    const Loudness now = measure(s);
    if (now.rms_db <= -120) return;
    double g = std::pow(10.0, (rms_db - now.rms_db) / 20.0);
    const double peak_limit = std::pow(10.0, (peak_db - now.peak_db) / 20.0);
    g = std::min(g, peak_limit);
    for (float& v : s.samples) v = float(double(v) * g);
}

MixReport check_mix(const std::string& songs_dir, const std::string& effects_dir) {
    namespace fs = std::filesystem;
    MixReport r;
    for (const auto& [dir, song] : {std::pair{songs_dir, true}, std::pair{effects_dir, false}}) {
        std::vector<fs::path> files;
        for (const auto& e : fs::directory_iterator(dir))
            if (e.is_regular_file()) files.push_back(e.path());
        std::sort(files.begin(), files.end());
        for (const fs::path& f : files)
            r.entries.push_back({f.filename().string(), song, measure_file(f.string())});
    }
    double quietest = 0;
    bool any = false;
    for (const MixEntry& e : r.entries)
        if (e.song && (!any || e.loudness.rms_db < quietest))
            quietest = e.loudness.rms_db, any = true;
    r.quietest_song_db = any ? quietest : -120;
    for (const MixEntry& e : r.entries)
        if (!e.song && any && e.loudness.rms_db > quietest + kEffectHeadroomDb)
            r.too_loud.push_back(e.name);
    return r;
}

std::string MixReport::table() const {
    std::string out = "file                 kind    peak dB   RMS dB   sounding s\n";
    char line[160];
    for (const MixEntry& e : entries) {
        std::snprintf(line, sizeof line, "%-20s %-6s %8.1f %8.1f %8.1f / %.1f\n", e.name.c_str(),
                      e.song ? "song" : "effect", e.loudness.peak_db, e.loudness.rms_db,
                      e.loudness.sounding_seconds, e.loudness.seconds);
        out += line;
    }
    std::snprintf(line, sizeof line, "quietest song %.1f dB RMS; effects may reach %.1f dB\n",
                  quietest_song_db, quietest_song_db + kEffectHeadroomDb);
    out += line;
    return out;
}

}  // namespace kit
