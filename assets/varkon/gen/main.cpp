// Generates varkon's pictures, font, sounds, songs and resource manifest into its run folder.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "Gen.h"

namespace varkon_gen {

void Output::Picture(const std::string& group, const std::string& id, const std::string& file,
                     const kit::Image& img, Format format, int cols) {
    const std::string stem = run_ + "/images/" + file;
    switch (format) {
        case Format::Png:
            kit::write_file(stem + ".png", kit::encode_png(img));
            break;
        case Format::Tga:
            kit::write_file(stem + ".tga", kit::encode_tga(img));
            break;
        case Format::Gif:
            kit::write_file(stem + ".gif", kit::encode_gif(img));
            break;
        case Format::Jpeg:
            kit::write_file(stem + ".jpg", kit::encode_jpeg(img, 92));
            break;
        case Format::JpegWithAlpha: {
            // Colour in a JPEG, coverage in a grey companion picture beside it ("_" + name).
            kit::Image colour = img, mask(img.width, img.height);
            for (size_t i = 0; i < img.pixels.size(); ++i) {
                const uint8_t a = img.pixels[i].a;
                mask.pixels[i] = kit::Rgba(a, a, a, 255);
                if (a == 0)
                    colour.pixels[i] = kit::kBlack;
                else
                    colour.pixels[i].a = 255;
            }
            kit::write_file(stem + ".jpg", kit::encode_jpeg(colour, 92));
            kit::write_file(run_ + "/images/_" + file + ".png",
                            kit::encode_png(mask, {.alpha = false}));
            break;
        }
    }
    pictures.emplace_back(id, img);
    std::string line = "<Image id=\"" + id + "\" path=\"images/" + file + "\"";
    if (cols > 1) line += " cols=\"" + std::to_string(cols) + "\"";
    // Photographic pictures keep their 32-bit pixels.
    if (format == Format::Jpeg || format == Format::JpegWithAlpha) line += " nopal=\"1\"";
    line += "/>";
    if (std::find(groups_.begin(), groups_.end(), group) == groups_.end()) groups_.push_back(group);
    entries_.push_back({group, line});
}

void Output::Effect(const std::string& group, const std::string& id, const std::string& file,
                    const kit::Sound& s) {
    kit::save_sound(run_ + "/sounds/" + file, s);
    const std::string stem = file.substr(0, file.rfind('.'));
    if (std::find(groups_.begin(), groups_.end(), group) == groups_.end()) groups_.push_back(group);
    entries_.push_back({group, "<Sound id=\"" + id + "\" path=\"sounds/" + stem + "\"/>"});
}

void Output::FontEntry(const std::string& group, const std::string& id, const std::string& path) {
    if (std::find(groups_.begin(), groups_.end(), group) == groups_.end()) groups_.push_back(group);
    entries_.push_back({group, "<Font id=\"" + id + "\" path=\"" + path + "\"/>"});
}

void Output::Raw(const std::string& relPath, const kit::Bytes& bytes) {
    kit::write_file(run_ + "/" + relPath, bytes);
}

int Output::Count(const std::string& group) const {
    return int(std::count_if(entries_.begin(), entries_.end(),
                             [&](const Entry& e) { return e.group == group; }));
}

void Output::WriteManifest() const {
    std::string text = "<?xml version=\"1.0\"?>\n<ResourceManifest>\n";
    for (const auto& group : groups_) {
        text += "  <Resources id=\"" + group + "\">\n";
        for (const auto& e : entries_)
            if (e.group == group) text += "    " + e.line + "\n";
        text += "  </Resources>\n";
    }
    text += "</ResourceManifest>\n";
    kit::write_text(run_ + "/properties/resources.xml", text);
}

}  // namespace varkon_gen

int main(int argc, char** argv) try {
    if (argc < 2) {
        std::fprintf(stderr, "usage: varkon_gen RUN_DIR [ASSETS_DIR]\n");
        return 2;
    }
    varkon_gen::Output out(argv[1]);
    varkon_gen::WriteFont(out);
    varkon_gen::WriteCharacters(out);
    varkon_gen::WriteMachines(out);
    varkon_gen::WriteScenery(out);
    varkon_gen::WriteAudio(out);
    const int expected[] = {12, 64, 17, 31};
    const char* groups[] = {"General", "Level1", "Level2", "Level3"};
    for (int i = 0; i < 4; ++i)
        if (out.Count(groups[i]) != expected[i])
            throw kit::Error(std::string("group ") + groups[i] + " has " +
                             std::to_string(out.Count(groups[i])) + " resources, expected " +
                             std::to_string(expected[i]));
    out.WriteManifest();
    if (const char* preview = std::getenv("VARKON_GEN_PREVIEW")) {
        // Sheets of 20 pictures each: <prefix>0.png, <prefix>1.png, ...
        for (size_t i = 0, n = 0; i < out.pictures.size(); i += 20, ++n) {
            std::vector<std::pair<std::string, kit::Image>> part;
            for (size_t j = i; j < out.pictures.size() && j < i + 20; ++j) {
                auto item = out.pictures[j];
                if (item.second.width == 18 * 110) {  // the hero's sheets: every cel on its own
                    int k = 0;
                    for (auto& cel : kit::split_sheet(item.second, 110, 130))
                        part.emplace_back(item.first + std::to_string(k++),
                                          kit::scale_nearest(cel, 220, 260));
                    continue;
                }
                if (item.second.width > 400)
                    item.second = kit::scale_smooth(item.second, item.second.width / 4,
                                                    item.second.height / 4);
                else if (item.second.width < 200)  // the characters, big enough to judge
                    item.second = kit::scale_nearest(item.second, item.second.width * 2,
                                                     item.second.height * 2);
                part.push_back(item);
            }
            kit::write_file(std::string(preview) + std::to_string(n) + ".png",
                            kit::encode_png(kit::contact_sheet(part, 5, 1)));
        }
    }
    return 0;
} catch (const std::exception& e) {
    std::fprintf(stderr, "varkon_gen: %s\n", e.what());
    return 1;
}
