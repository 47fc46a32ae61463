// quintet-kit: command-line front of the data kit (contact sheet, font strip, songs, effects).
#include <cstdio>
#include <exception>
#include <string>

#include "kit/kit.h"
#include "samples.h"

namespace {

int usage() {
    std::fprintf(
        stderr,
        "usage: quintet-kit contact-sheet OUT.png\n"
        "       quintet-kit font-strip FAMILY SIZE OUT.png\n"
        "       quintet-kit song SEED STYLE OUT.xm|OUT.mod\n"
        "       quintet-kit sfx NAME OUT.wav|.ogg|.au|.mp3   (sfx list: the names)\n"
        "       quintet-kit mix-check SONGS_DIR EFFECTS_DIR  (fails when an effect is too loud)\n"
        "       quintet-kit picture-sheet RUN_DIR OUT.png    (every picture of a game's data)\n"
        "       quintet-kit screens RUN_DIR PROGRAM SCREENS.txt OUT.png  (a shot of each "
        "screen)\n");
    return 2;
}

bool ends_with(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() &&
           s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

int run(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::string cmd = argv[1];
    if (cmd == "contact-sheet" && argc == 3) {
        kit::write_file(argv[2],
                        kit::encode_png(kit::contact_sheet(kit_tool::sample_sprites(), 4, 3)));
        return 0;
    }
    if (cmd == "font-strip" && argc == 5) {
        kit::write_file(argv[4], kit::encode_png(kit_tool::font_sheet(
                                     argv[2], kit::parse_int(argv[3], "size"))));
        return 0;
    }
    if (cmd == "song" && argc == 5) {
        kit::Style st = kit::style_by_name(argv[3]);
        const std::string out = argv[4];
        st.format = ends_with(out, ".mod") ? kit::ModuleFormat::Mod : kit::ModuleFormat::Xm;
        const kit::Song song = kit::compose(uint32_t(kit::parse_int(argv[2], "seed")), st);
        kit::write_file(out, kit::encode_song(song, st.format));
        std::printf("%s: intro %.1f s, loop %.1f s\n", out.c_str(), song.intro_seconds,
                    song.loop_seconds);
        return 0;
    }
    if (cmd == "sfx" && argc == 3 && std::string(argv[2]) == "list") {
        for (const std::string& n : kit::effect_names()) std::printf("%s\n", n.c_str());
        return 0;
    }
    if (cmd == "sfx" && argc == 4) {
        kit::save_sound(argv[3], kit::make_effect(kit::effect_from_name(argv[2])));
        return 0;
    }
    if (cmd == "mix-check" && argc == 4) {
        const kit::MixReport r = kit::check_mix(argv[2], argv[3]);
        std::printf("%s", r.table().c_str());
        for (const std::string& n : r.too_loud)
            std::fprintf(stderr, "quintet-kit: %s is more than %.0f dB above the quietest song\n",
                         n.c_str(), kit::kEffectHeadroomDb);
        return r.too_loud.empty() ? 0 : 1;
    }
    if (cmd == "picture-sheet" && argc == 4) {
        std::vector<std::string> skipped;
        const auto pictures = kit::pictures_in(argv[2], &skipped);
        for (const std::string& n : skipped)
            std::fprintf(stderr, "quintet-kit: cannot read %s\n", n.c_str());
        kit::write_file(argv[3], kit::encode_png(kit::review_sheet(pictures)));
        return 0;
    }
    if (cmd == "screens" && argc == 6) {
        // Shots are for looking at: a run that fails is reported and left out, never an error.
        const std::string out = argv[5];
        const std::string stem = ends_with(out, ".png") ? out.substr(0, out.size() - 4) : out;
        std::vector<std::pair<std::string, kit::Image>> shots;
        for (const kit::Screen& s : kit::parse_screens(kit::read_text(argv[4]))) {
            std::string error;
            auto img = kit::shoot_screen(argv[2], argv[3], s, &error);
            if (!img) {
                std::fprintf(stderr, "quintet-kit: %s: no shot (%s)\n", argv[3], error.c_str());
                continue;
            }
            kit::write_file(stem + "_" + s.name + ".png", kit::encode_png(*img));
            shots.emplace_back(s.name, kit::scale_smooth(*img, img->width / 2, img->height / 2));
        }
        kit::write_file(out, kit::encode_png(kit::review_sheet(shots)));
        return 0;
    }
    return usage();
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quintet-kit: %s\n", e.what());
        return 1;
    }
}
