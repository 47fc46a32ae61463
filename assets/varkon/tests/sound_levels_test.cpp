// The generated effects and songs as the game decodes them: no effect reaches full scale, and the
// effects sit among the songs so neither drowns the other.
#include <gtest/gtest.h>
#include <kit/kit.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;

constexpr double kPeakLimitDb = -1.0;
constexpr double kMixRangeDb = 3.0;

fs::path RunDir() {
    const char* dir = std::getenv("QUINTET_RUN_DIR");
    return dir ? fs::path(dir) : fs::path();
}

uint32_t BigEndian32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}

// Sun audio (µ-law or 8-bit linear), which the kit's decoders leave to the game.
kit::Loudness MeasureAu(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    const std::vector<uint8_t> b{std::istreambuf_iterator<char>(in), {}};
    if (b.size() < 24 || BigEndian32(b, 0) != 0x2e736e64) ADD_FAILURE() << p << ": not .au";
    if (b.size() < 24) return {};
    const size_t offset = BigEndian32(b, 4);
    const uint32_t encoding = BigEndian32(b, 12), rate = BigEndian32(b, 16),
                   channels = BigEndian32(b, 20);
    std::vector<int16_t> pcm;
    for (size_t i = offset; i < b.size(); ++i)
        pcm.push_back(encoding == 1 ? kit::mulaw_to_linear(b[i]) : int16_t(int8_t(b[i]) * 256));
    return kit::measure(pcm.data(), pcm.size(), int(channels), int(rate));
}

kit::Loudness Measure(const fs::path& p) {
    return p.extension() == ".au" ? MeasureAu(p) : kit::measure_file(p.string());
}

std::vector<fs::path> FilesIn(const fs::path& dir) {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.is_regular_file()) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

TEST(VarkonSounds, EffectsStayBelowFullScaleAndSitAmongTheSongs) {
    const fs::path run = RunDir();
    ASSERT_TRUE(fs::is_directory(run / "sounds")) << run;
    double songSum = 0;
    int songs = 0;
    for (const fs::path& f : FilesIn(run / "music")) {
        const kit::Loudness l = Measure(f);
        songSum += l.rms_db, ++songs;
    }
    ASSERT_EQ(songs, 5);
    const double songRms = songSum / songs;
    int effects = 0;
    for (const fs::path& f : FilesIn(run / "sounds")) {
        // The game leaves decoded copies beside the files it read.
        if (f.filename().string().starts_with("cached_")) continue;
        SCOPED_TRACE(f.filename().string());
        const kit::Loudness l = Measure(f);
        ++effects;
        EXPECT_LE(l.peak_db, kPeakLimitDb);
        EXPECT_NEAR(l.rms_db, songRms, kMixRangeDb) << "songs at " << songRms << " dB RMS";
    }
    EXPECT_GE(effects, 14);  // every effect the game names, and any the menus add
}

}  // namespace
