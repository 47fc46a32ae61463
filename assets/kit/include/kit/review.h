// Art review: reading back the pictures a game's data holds, packing them into one sheet, and
// screenshots of a game's screens taken by running the real program headless.
#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kit/image.h"

namespace kit {

// PNG, JPEG, TGA (true colour, grey, RLE), BMP (24/32-bit) and GIF (first image) by content;
// nullopt for anything else or a damaged file.
std::optional<Image> read_picture(const std::string& path);
std::optional<Image> read_picture_bytes(const std::vector<uint8_t>& bytes);

// Every picture under a folder (recursively, sorted by path), captioned by its path there,
// and those inside ZIP archives there, captioned "<archive path>/<entry>". `skipped` gets
// the picture-looking files and entries that could not be read.
std::vector<std::pair<std::string, Image>> pictures_in(const std::string& folder,
                                                       std::vector<std::string>* skipped = nullptr);

// Pictures packed in rows `width` wide: small ones enlarged (whole factors up to 4) so pixel
// art can be judged, wide ones shrunk to fit, each on a checkerboard with its caption.
Image review_sheet(const std::vector<std::pair<std::string, Image>>& items, int width = 1600);

// One screen to photograph: the input script and the tick of the shot.
struct Screen {
    std::string name;
    uint64_t tick = 1;
    std::string script;
};
// Parses a screens file: "[name] TICK" starts a screen, the lines after it (up to the next
// one) are its input script; '#' lines are notes. Throws kit::Error with the line number.
std::vector<Screen> parse_screens(const std::string& text);

// Runs RUN_DIR/PROGRAM headless (virtual clock, seed 1) once per screen and returns its shot;
// a run that fails gives nullopt and its reason in *error.
std::optional<Image> shoot_screen(const std::string& run_dir, const std::string& program,
                                  const Screen& screen, std::string* error);

}  // namespace kit
