// krobo's data generator: the picture and font archive, sounds, particle presets and the
// levels compiled from their text sources, into the run folder.
#include <zip.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "Art.h"
#include "Levels.h"
#include "kit/font.h"
#include "kit/image_writers.h"
#include "kit/io.h"
#include "kit/synth.h"
#include "pack/ParticlePreset.h"

namespace {

using kit::Bytes;

struct Entry {
    std::string name;
    Bytes data;
};

// A ZIP with fixed times and order: the same input gives the same archive.
Bytes Zip(const std::vector<Entry>& entries, const std::string& tmp) {
    std::filesystem::create_directories(std::filesystem::path(tmp).parent_path());
    std::filesystem::remove(tmp);
    int err = 0;
    zip_t* z = zip_open(tmp.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!z) throw kit::Error("cannot create " + tmp);
    for (const Entry& e : entries) {
        zip_source_t* src = zip_source_buffer(z, e.data.data(), e.data.size(), 0);
        const zip_int64_t idx = src ? zip_file_add(z, e.name.c_str(), src, ZIP_FL_OVERWRITE) : -1;
        if (idx < 0) throw kit::Error("cannot add " + e.name);
        zip_file_set_mtime(z, zip_uint64_t(idx), 315532800 + 86400, 0);
        zip_set_file_compression(z, zip_uint64_t(idx), ZIP_CM_DEFLATE, 9);
    }
    if (zip_close(z) != 0) throw kit::Error("cannot write " + tmp);
    Bytes out = kit::read_file(tmp);
    std::filesystem::remove(tmp);
    return out;
}

Entry FontMetrics(const std::string& name, const kit::FontImage& f) {
    std::ostringstream m;
    // The line height is the face's own line spacing (the cells are padded beyond it).
    m << f.line_height << ' ' << f.ascent << '\n';
    for (const kit::GlyphMetrics& g : f.glyphs)
        m << int(g.code) << ' ' << g.x << ' ' << g.y << ' ' << g.width << ' ' << g.height << ' '
          << g.advance << ' ' << g.bearing_x << ' ' << g.bearing_y << '\n';
    const std::string s = m.str();
    return {"fonts/" + name + ".txt", Bytes(s.begin(), s.end())};
}

// The pick-up chime: two bell notes a fifth apart, every partial a sine well below 11 kHz, so
// the mixer's rate conversion finds nothing near the top of the band to mirror.
kit::Sound PickupChime() {
    constexpr int kRate = 44100;
    constexpr float kTwoPi = 6.2831853f;
    kit::Sound s(kRate, 1, size_t(kRate * 0.32));
    struct Note {
        float start, hz, decay;
    };
    const Note notes[] = {{0.0f, 1318.5f, 0.05f}, {0.065f, 1975.5f, 0.09f}};
    const float partials[][2] = {{1.0f, 1.0f}, {2.0f, 0.28f}, {3.0f, 0.08f}, {2.76f, 0.12f}};
    for (const Note& n : notes)
        for (size_t i = size_t(n.start * kRate); i < s.frames(); ++i) {
            const float t = float(i) / kRate - n.start;
            const float env = std::min(1.0f, t / 0.003f) * std::exp(-t / n.decay);
            float v = 0;
            for (const auto& p : partials)
                v += p[1] * std::sin(kTwoPi * n.hz * p[0] * t) * std::exp(-t * p[0] * 6);
            s.samples[i] += v * env;
        }
    float peak = 0;
    for (float v : s.samples) peak = std::max(peak, std::fabs(v));
    for (float& v : s.samples) v *= 0.8f / peak;  // -1.9 dBFS
    const size_t fade = kRate / 100;              // no click at the cut
    for (size_t k = 0; k < fade; ++k) s.samples[s.frames() - 1 - k] *= float(k) / float(fade);
    return s;
}

pack::TParticlePreset Preset(const char* name) {
    pack::TParticlePreset p;
    p.Name = name;
    p.Blend = 1;
    p.MaxParticles = 80;
    return p;
}

}  // namespace

int main(int argc, char** argv) try {
    if (argc < 3) {
        std::fprintf(stderr, "usage: krobo_gen RUN_DIR SOURCE_DIR\n");
        return 2;
    }
    const std::string run = argv[1], src = argv[2];
    std::vector<Entry> entries;
    std::string index = "# name file pattern_width pattern_height patterns\n";
    for (const kgen::Sheet& s : kgen::MakeSheets()) {
        entries.push_back({"images/" + s.name + ".png", kit::encode_png(s.image)});
        index += s.name + " images/" + s.name + ".png " + std::to_string(s.patternWidth) + " " +
                 std::to_string(s.patternHeight) + " " + std::to_string(s.patternCount) + "\n";
    }
    entries.push_back({"images.txt", Bytes(index.begin(), index.end())});
    struct FontSpec {
        const char* name;
        const char* family;
        int size;
        bool bold;
    };
    const FontSpec fonts[] = {{"FranklinGothicMedium", "Franklin Gothic Medium", 20, true},
                              {"Tahoma", "Tahoma", 11, false},
                              {"TrebuchetMs", "Trebuchet MS", 16, true}};
    std::string findex = "# name atlas metrics\n";
    for (const FontSpec& fs : fonts) {
        kit::FontStyle st;
        st.family = fs.family;
        st.pixel_size = fs.size;
        st.bold = fs.bold;
        st.charset = kit::Charset::Cp1251;
        st.layout = kit::FontLayout::Atlas;
        st.atlas_width = 512;
        const kit::FontImage f = kit::render_font(st);
        entries.push_back({std::string("fonts/") + fs.name + ".png", kit::encode_png(f.fill)});
        entries.push_back(FontMetrics(fs.name, f));
        findex += std::string(fs.name) + " fonts/" + fs.name + ".png fonts/" + fs.name + ".txt\n";
    }
    entries.push_back({"fonts.txt", Bytes(findex.begin(), findex.end())});
    kit::write_file(run + "/data/resources.asdb", Zip(entries, run + "/data/.resources.tmp"));

    kit::write_file(run + "/data/sounds/pickup.wav", kit::encode_wav(PickupChime()));
    kit::EffectOptions po;
    po.rate = 44100;
    po.volume = 0.8f;  // peaks under -1 dBFS
    po.seed = 4;
    kit::write_file(run + "/data/sounds/ow.wav",
                    kit::encode_wav(kit::make_effect(kit::Effect::Ow, po)));

    // The score bonus is seen only through its sparkle: a bright golden fountain of stars.
    pack::TParticlePreset bonus = Preset("bonus");
    bonus.EmitRate = 0.8f;
    bonus.LifeMin = 25, bonus.LifeMax = 45;
    bonus.SpeedMin = 0.3f, bonus.SpeedMax = 1.0f;
    bonus.Direction = 1.5708f, bonus.Spread = 1.6f;
    bonus.GravityY = 0.02f;
    bonus.SizeStart = 0.6f, bonus.SizeEnd = 0.1f;
    bonus.ColorStart = 0xFF10D0FF, bonus.ColorEnd = 0x000060FF;
    bonus.Pattern = 1;
    bonus.Blend = 0;  // drawn over the sky, not added to it: it must read as a pick-up
    bonus.EmitRadius = 6;
    bonus.Spin = 0.1f;
    pack::TParticlePreset death = Preset("Death");
    death.EmitRate = 2.0f;
    death.LifeMin = 20, death.LifeMax = 40;
    death.SpeedMin = 0.5f, death.SpeedMax = 2.0f;
    death.Direction = 1.5708f, death.Spread = 6.2831853f;
    death.SizeStart = 0.7f, death.SizeEnd = 0.2f;
    death.ColorStart = 0xFF3030FF, death.ColorEnd = 0x00202020;
    death.Pattern = 0;
    death.EmitRadius = 8;
    death.Drag = 0.03f;
    pack::TParticlePreset health = Preset("health");
    health.EmitRate = 0.3f;
    health.LifeMin = 30, health.LifeMax = 50;
    health.SpeedMin = 0.2f, health.SpeedMax = 0.6f;
    health.Direction = 1.5708f, health.Spread = 0.8f;
    health.SizeStart = 0.35f, health.SizeEnd = 0.1f;
    health.ColorStart = 0xC08080FF, health.ColorEnd = 0x000000FF;
    health.Pattern = 3;
    health.EmitRadius = 10;
    for (const auto& [file, p] :
         {std::pair{"bonus.pss", bonus}, {"Death.pss", death}, {"health.pss", health}}) {
        const pack::TPresetBytes b = pack::EncodePreset(p);
        kit::write_file(run + "/data/particles/" + file, Bytes(b.begin(), b.end()));
    }

    const kgen::ActorSizes sizes;
    for (const auto& e : std::filesystem::directory_iterator(src + "/levels")) {
        if (e.path().extension() != ".txt") continue;
        try {
            kit::write_file(run + "/data/maps/" + e.path().stem().string() + ".map",
                            kgen::CompileLevel(kit::read_text(e.path().string()), sizes));
        } catch (const kit::Error& err) {
            throw kit::Error(e.path().filename().string() + ": " + err.what());
        }
    }
    return 0;
} catch (const std::exception& e) {
    std::fprintf(stderr, "krobo_gen: %s\n", e.what());
    return 1;
}
