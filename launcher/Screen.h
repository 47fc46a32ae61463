// The launcher's picture: the collection's logo, a tile per game (its screenshot or a title
// card, name, one line) with the chosen one lit, and the key help.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Catalogue.h"

namespace host {
class FontFace;
struct ProgramIcon;
}  // namespace host

namespace launcher {

constexpr int kScreenW = 800, kScreenH = 600;
constexpr int kColumns = 3;
// Pictures larger than this a side are refused from their header, before any decoding:
// screenshots and icons are far smaller, and a 16384-pixel square would cost a gigabyte.
constexpr int kMaxPictureSide = 4096;

// Where tile i lies on the screen.
struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    bool contains(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
};
Rect tile_rect(int i);
// The tile under a point, or -1.
int tile_at(int x, int y, int count);

// Moving the choice with the arrow keys over the grid (vk 37..40); other keys keep it.
int move_choice(int current, int vk, int count);

// Reads a PNG as 0xAARRGGBB pixels when its header says it is at most kMaxPictureSide a
// side; false with *error naming the file and the reason otherwise.
bool load_picture(const fs::path& png, std::vector<uint32_t>& argb, int& w, int& h,
                  std::string* error);

class Screen {
  public:
    // logo: the collection's icon drawn beside the name (may be nullptr).
    explicit Screen(std::vector<Game> games, const host::ProgramIcon* logo = nullptr);
    ~Screen();
    const std::vector<Game>& games() const { return games_; }
    // What tile i shows: its screenshot, or a card drawn from its icon and name.
    bool shows_screenshot(size_t i) const { return from_shot_[i]; }
    // Pictures that were there but refused, one line each (for stderr).
    const std::vector<std::string>& notes() const { return notes_; }
    // Draws every tile with the chosen one lit; the pixels stay valid until the next draw.
    const std::vector<uint32_t>& draw(int chosen, const char* status);

    struct Canvas;

  private:
    std::vector<Game> games_;
    std::vector<bool> from_shot_;
    std::vector<std::string> notes_;
    std::unique_ptr<Canvas> backdrop_, screen_;
    std::vector<Canvas> pictures_;  // each tile's picture at its size
    std::unique_ptr<host::FontFace> logo_font_, name_, body_, badge_, card_, head_;
};

}  // namespace launcher
