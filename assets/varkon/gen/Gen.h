// Shared pieces of varkon's data generator: the output sink that also builds the manifest.
#pragma once
#include <kit/kit.h>

#include <string>
#include <vector>

namespace varkon_gen {

// The outline colour of the machines and the scenery.
inline const kit::Rgba kInk = kit::Rgba::hex(0x101418);

enum class Format { Png, Tga, Gif, JpegWithAlpha, Jpeg };

// Writes files into the run folder and remembers the manifest lines of each group.
class Output {
  public:
    explicit Output(std::string run) : run_(std::move(run)) {}
    // Writes "images/<file>" in the format and declares it as `id` in the group.
    void Picture(const std::string& group, const std::string& id, const std::string& file,
                 const kit::Image& img, Format format, int cols = 1);
    // Writes "sounds/<file>" (the extension chooses the encoder) and declares it.
    void Effect(const std::string& group, const std::string& id, const std::string& file,
                const kit::Sound& s);
    // Declares a font whose descriptor was written to path (relative to the run folder).
    void FontEntry(const std::string& group, const std::string& id, const std::string& path);
    void Raw(const std::string& relPath, const kit::Bytes& bytes);
    void WriteManifest() const;
    const std::string& Run() const { return run_; }
    int Count(const std::string& group) const;
    // Every picture written, for a contact sheet to look at the art
    // (VARKON_GEN_PREVIEW=<file.png>).
    std::vector<std::pair<std::string, kit::Image>> pictures;

  private:
    struct Entry {
        std::string group, line;
    };
    std::string run_;
    std::vector<Entry> entries_;
    std::vector<std::string> groups_;
};

// One picture per id, right-facing; the "_l" form is its mirror.
struct Cel {
    std::string name;
    kit::Image img;
};

void WriteCharacters(Output& out);  // hero, soldier, attacker, flyer, boss
void WriteMachines(Output& out);    // launcher, rockets, shots, sparks, special weapon
void WriteScenery(Output& out);     // backgrounds, floor, walls, vehicles, boxes
void WriteFont(Output& out);
void WriteAudio(Output& out);

}  // namespace varkon_gen
