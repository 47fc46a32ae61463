// The launcher's picture: a tile per game (screenshot, name, one line) and the key help.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "Catalogue.h"

namespace host {
class FontFace;
}

namespace launcher {

constexpr int kScreenW = 800, kScreenH = 600;
constexpr int kColumns = 3;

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

class Screen {
  public:
    explicit Screen(std::vector<Game> games);
    ~Screen();
    const std::vector<Game>& games() const { return games_; }
    // Draws every tile with the chosen one lit; the pixels stay valid until the next draw.
    const std::vector<uint32_t>& draw(int chosen, const char* status);

  private:
    void text(int x, int y, const host::FontFace& f, const std::string& utf8, uint32_t rgb,
              int max_w);
    void fill(int x, int y, int w, int h, uint32_t argb);
    std::vector<Game> games_;
    std::vector<std::vector<uint32_t>> shots_;  // each screenshot scaled to its tile
    std::vector<uint32_t> px_;
    std::unique_ptr<host::FontFace> title_, body_;
};

}  // namespace launcher
