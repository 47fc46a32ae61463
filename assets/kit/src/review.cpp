// Art review: pictures read back from a game's data folder, the review sheet, and screenshots of
// the game's screens from headless runs of the real program.
#include "kit/review.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "host/automation.h"
#include "host/jpeg.h"
#include "host/png.h"
#include "kit/draw.h"
#include "kit/io.h"

extern char** environ;

namespace kit {
namespace {

namespace fs = std::filesystem;

using Buf = std::vector<uint8_t>;

uint32_t le16(const Buf& b, size_t p) {
    return p + 1 < b.size() ? uint32_t(b[p] | b[p + 1] << 8) : 0;
}
uint32_t le32(const Buf& b, size_t p) {
    return le16(b, p) | le16(b, p + 2) << 16;
}

constexpr int kMaxSide = 8192;

std::optional<Image> read_tga(const Buf& b) {
    if (b.size() < 18 || b[1] != 0) return std::nullopt;
    const int type = b[2], bits = b[16], desc = b[17];
    const int w = int(le16(b, 12)), h = int(le16(b, 14)), bpp = bits / 8;
    if ((type != 2 && type != 3 && type != 10 && type != 11) || w <= 0 || h <= 0 || w > kMaxSide ||
        h > kMaxSide)
        return std::nullopt;
    if (bpp != 1 && bpp != 3 && bpp != 4) return std::nullopt;
    Image img(w, h);
    size_t p = 18 + b[0];
    const size_t n = size_t(w) * size_t(h);
    auto pixel = [&](size_t at) -> Rgba {
        if (bpp == 1) return {b[at], b[at], b[at], 255};
        return {b[at + 2], b[at + 1], b[at], bpp == 4 ? b[at + 3] : uint8_t(255)};
    };
    auto put = [&](size_t i, Rgba c) {
        const int x = int(i % size_t(w)), row = int(i / size_t(w));
        img.at(x, (desc & 0x20) ? row : h - 1 - row) = c;
    };
    const bool rle = type >= 9;
    for (size_t i = 0; i < n;) {
        if (!rle) {
            if (p + size_t(bpp) > b.size()) return std::nullopt;
            put(i++, pixel(p));
            p += size_t(bpp);
            continue;
        }
        if (p >= b.size()) return std::nullopt;
        const uint8_t head = b[p++];
        const size_t count = size_t(head & 0x7F) + 1;
        for (size_t k = 0; k < count && i < n; ++k) {
            if (p + size_t(bpp) > b.size()) return std::nullopt;
            put(i++, pixel(p));
            if (!(head & 0x80)) p += size_t(bpp);
        }
        if (head & 0x80) p += size_t(bpp);
    }
    return img;
}

std::optional<Image> read_bmp(const Buf& b) {
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return std::nullopt;
    const int bits = int(le16(b, 28));
    const uint32_t compression = le32(b, 30);
    const int w = int(int32_t(le32(b, 18))), raw_h = int(int32_t(le32(b, 22)));
    const int h = std::abs(raw_h);
    if ((bits != 24 && bits != 32) || (compression != 0 && compression != 3) || w <= 0 || h <= 0 ||
        w > kMaxSide || h > kMaxSide)
        return std::nullopt;
    const size_t stride = (size_t(w) * size_t(bits / 8) + 3) & ~size_t(3), off = le32(b, 10);
    if (off + stride * size_t(h) > b.size()) return std::nullopt;
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t p =
                off + size_t(raw_h > 0 ? h - 1 - y : y) * stride + size_t(x) * size_t(bits / 8);
            img.at(x, y) = {b[p + 2], b[p + 1], b[p], bits == 32 ? b[p + 3] : uint8_t(255)};
        }
    return img;
}

std::optional<Image> read_gif(const Buf& b) {
    if (b.size() < 13 || std::memcmp(b.data(), "GIF8", 4) != 0) return std::nullopt;
    const int w = int(le16(b, 6)), h = int(le16(b, 8));
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) return std::nullopt;
    std::vector<Rgba> palette;
    size_t p = 13;
    auto read_palette = [&](uint8_t flags) {
        palette.clear();
        const int n = 1 << ((flags & 7) + 1);
        for (int i = 0; i < n && p + 2 < b.size(); ++i, p += 3)
            palette.push_back({b[p], b[p + 1], b[p + 2], 255});
    };
    if (b[10] & 0x80) read_palette(b[10]);
    int transparent = -1;
    for (;;) {
        if (p >= b.size()) return std::nullopt;
        const uint8_t tag = b[p++];
        if (tag == 0x21) {
            if (p + 5 < b.size() && b[p] == 0xF9 && (b[p + 2] & 1)) transparent = b[p + 5];
            ++p;
            while (p < b.size() && b[p]) p += size_t(b[p]) + 1;
            ++p;
            continue;
        }
        if (tag != 0x2C || p + 9 > b.size()) return std::nullopt;
        break;
    }
    const int ix = int(le16(b, p)), iy = int(le16(b, p + 2)), iw = int(le16(b, p + 4)),
              ih = int(le16(b, p + 6));
    const uint8_t flags = b[p + 8];
    p += 9;
    if (flags & 0x40) return std::nullopt;  // interlaced: not used by our data
    if (flags & 0x80) read_palette(flags);
    if (p >= b.size()) return std::nullopt;
    const int min_size = b[p++];
    if (min_size < 2 || min_size > 8) return std::nullopt;
    Buf data;
    while (p < b.size() && b[p]) {
        const size_t n = b[p++];
        if (p + n > b.size()) return std::nullopt;
        data.insert(data.end(), b.begin() + long(p), b.begin() + long(p + n));
        p += n;
    }
    const int clear = 1 << min_size, eoi = clear + 1;
    std::vector<std::pair<int, uint8_t>> dict;  // prefix code, last byte
    auto reset = [&] {
        dict.clear();
        for (int i = 0; i < clear + 2; ++i) dict.push_back({-1, uint8_t(i)});
    };
    reset();
    std::vector<uint8_t> out;
    const size_t want = size_t(iw) * size_t(ih);
    int size = min_size + 1, prev = -1;
    size_t bit = 0;
    std::vector<uint8_t> entry;
    auto expand = [&](int code) {
        entry.clear();
        for (int c = code; c >= 0 && entry.size() <= 4096; c = dict[size_t(c)].first)
            entry.push_back(dict[size_t(c)].second);
        std::reverse(entry.begin(), entry.end());
    };
    while (out.size() < want && bit + size_t(size) <= data.size() * 8) {
        int code = 0;
        for (int i = 0; i < size; ++i, ++bit) code |= ((data[bit / 8] >> (bit % 8)) & 1) << i;
        if (code == clear) {
            reset();
            size = min_size + 1;
            prev = -1;
            continue;
        }
        if (code == eoi) break;
        if (code < int(dict.size())) {
            expand(code);
            if (prev >= 0 && dict.size() < 4096) dict.push_back({prev, entry[0]});
        } else if (code == int(dict.size()) && prev >= 0) {
            expand(prev);
            entry.push_back(entry[0]);
            if (dict.size() < 4096) dict.push_back({prev, entry[0]});
        } else {
            return std::nullopt;
        }
        out.insert(out.end(), entry.begin(), entry.end());
        if (int(dict.size()) == (1 << size) && size < 12) ++size;
        prev = code;
    }
    Image img(w, h);
    for (size_t i = 0; i < std::min(out.size(), want); ++i) {
        const int x = ix + int(i % size_t(iw)), y = iy + int(i / size_t(iw));
        if (x >= w || y >= h) continue;
        const uint8_t k = out[i];
        img.at(x, y) = k == transparent || k >= palette.size() ? kTransparent : palette[k];
    }
    return img;
}

std::optional<Image> read_jpeg(const Buf& b) {
    std::vector<uint32_t> argb;
    int w = 0, h = 0;
    if (!host::decode_jpeg(b.data(), b.size(), argb, w, h, nullptr, kMaxSide)) return std::nullopt;
    return Image::from_argb(w, h, argb.data());
}

std::string lower_ext(const fs::path& p) {
    std::string e = p.extension().string();
    for (char& c : e) c = char(std::tolower(static_cast<unsigned char>(c)));
    return e;
}

bool picture_name(const fs::path& p) {
    const std::string e = lower_ext(p);
    return e == ".png" || e == ".jpg" || e == ".jpeg" || e == ".tga" || e == ".bmp" || e == ".gif";
}

std::optional<Image> read_png(const Buf& b) {
    std::vector<uint32_t> argb;
    int w = 0, h = 0;
    if (!host::decode_png(b.data(), b.size(), argb, w, h, nullptr, 16384) || w == 0 || h == 0)
        return std::nullopt;
    return Image::from_argb(w, h, argb.data());
}

bool zip_signature(const fs::path& p) {
    char sig[4] = {};
    std::ifstream in(p, std::ios::binary);
    return in.read(sig, 4) && std::memcmp(sig, "PK\x03\x04", 4) == 0;
}

// The pictures inside a ZIP archive (krobo keeps its own in one), captioned
// "<archive>/<entry>"; an entry larger than any picture of the games is skipped.
void pictures_in_zip(const fs::path& archive, const std::string& label,
                     std::vector<std::pair<std::string, Image>>& out,
                     std::vector<std::string>* skipped) {
    constexpr zip_uint64_t kMaxEntry = 64u << 20;
    int err = 0;
    zip_t* z = zip_open(archive.string().c_str(), ZIP_RDONLY, &err);
    if (!z) {
        if (skipped) skipped->push_back(label);
        return;
    }
    std::vector<std::pair<std::string, zip_uint64_t>> entries;
    for (zip_int64_t i = 0, n = zip_get_num_entries(z, 0); i < n; ++i) {
        const char* name = zip_get_name(z, zip_uint64_t(i), 0);
        if (name && picture_name(name)) entries.emplace_back(name, zip_uint64_t(i));
    }
    std::sort(entries.begin(), entries.end());
    for (const auto& [name, index] : entries) {
        const std::string caption = label + "/" + name;
        zip_stat_t st;
        zip_file_t* f = nullptr;
        Buf b;
        if (zip_stat_index(z, index, 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE) &&
            st.size <= kMaxEntry && (f = zip_fopen_index(z, index, 0))) {
            b.resize(size_t(st.size));
            if (zip_fread(f, b.data(), st.size) != zip_int64_t(st.size)) b.clear();
            zip_fclose(f);
        }
        if (auto img = b.empty() ? std::nullopt : read_picture_bytes(b))
            out.emplace_back(caption, std::move(*img));
        else if (skipped)
            skipped->push_back(caption);
    }
    zip_close(z);
}

}  // namespace

std::optional<Image> read_picture(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    const Buf b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return read_picture_bytes(b);
}

std::optional<Image> read_picture_bytes(const std::vector<uint8_t>& b) {
    if (b.size() >= 8 && std::memcmp(b.data(), "\x89PNG", 4) == 0) return read_png(b);
    if (b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8) return read_jpeg(b);
    if (b.size() >= 2 && b[0] == 'B' && b[1] == 'M') return read_bmp(b);
    if (b.size() >= 4 && std::memcmp(b.data(), "GIF8", 4) == 0) return read_gif(b);
    return read_tga(b);  // TGA has no signature
}

std::vector<std::pair<std::string, Image>> pictures_in(const std::string& folder,
                                                       std::vector<std::string>* skipped) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file() && (picture_name(it->path()) || zip_signature(it->path())))
            files.push_back(it->path());
    std::sort(files.begin(), files.end());
    std::vector<std::pair<std::string, Image>> out;
    for (const fs::path& f : files) {
        const std::string name = fs::relative(f, folder).generic_string();
        if (!picture_name(f)) {
            pictures_in_zip(f, name, out, skipped);
            continue;
        }
        if (auto img = read_picture(f.string()))
            out.emplace_back(name, std::move(*img));
        else if (skipped)
            skipped->push_back(name);
    }
    return out;
}

Image review_sheet(const std::vector<std::pair<std::string, Image>>& items, int width) {
    const Rgba bg = Rgba::hex(0x202028), caption = Rgba(220, 220, 200);
    constexpr int kPad = 8, kCap = 14;
    struct Cell {
        int x, y, w, h;
        Image pic;
        std::string name;
    };
    std::vector<Cell> cells;
    int x = kPad, y = kPad, row_h = 0;
    for (const auto& [name, img] : items) {
        if (img.width <= 0 || img.height <= 0) continue;
        const int side = std::max(img.width, img.height);
        int scale = std::clamp(96 / std::max(side, 1), 1, 4);
        Image pic = scale > 1 ? scale_nearest(img, img.width * scale, img.height * scale) : img;
        if (pic.width > width - 2 * kPad) {
            const int w = width - 2 * kPad,
                      h = std::max(1, int(int64_t(pic.height) * w / pic.width));
            pic = scale_smooth(pic, w, h);
        }
        const int cw = std::max(pic.width, tiny_text_width(name, 2)), ch = pic.height + kCap;
        if (x + cw > width - kPad && x > kPad) {
            x = kPad;
            y += row_h + kPad;
            row_h = 0;
        }
        cells.push_back({x, y, cw, ch, std::move(pic), name});
        x += cw + kPad;
        row_h = std::max(row_h, ch);
    }
    Image sheet(width, y + row_h + kPad, bg);
    for (const Cell& c : cells) {
        const int ox = c.x + (c.w - c.pic.width) / 2;
        for (int py = 0; py < c.pic.height; ++py)
            for (int px = 0; px < c.pic.width; ++px) {
                const bool dark = ((px / 8) + (py / 8)) & 1;
                sheet.at(ox + px, c.y + py) = dark ? Rgba(58, 58, 68) : Rgba(74, 74, 86);
            }
        blit(sheet, c.pic, ox, c.y);
        draw_tiny_text(sheet, c.x + (c.w - tiny_text_width(c.name, 2)) / 2, c.y + c.pic.height + 2,
                       c.name, caption, 2);
    }
    return sheet;
}

std::vector<Screen> parse_screens(const std::string& text) {
    std::vector<Screen> out;
    size_t pos = 0;
    int line_no = 0;
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        ++line_no;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') {
            if (end == text.size()) break;
            continue;
        }
        line = line.substr(first);
        if (line[0] == '[') {
            const size_t close = line.find(']');
            Screen s;
            if (close == std::string::npos || close < 2)
                throw Error("screens line " + std::to_string(line_no) + ": [name] expected");
            s.name = line.substr(1, close - 1);
            for (char c : s.name)
                if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-')
                    throw Error("screens line " + std::to_string(line_no) +
                                ": names are letters, digits, _ and -");
            const std::string rest = line.substr(close + 1);
            char* stop = nullptr;
            const unsigned long long tick = std::strtoull(rest.c_str(), &stop, 10);
            if (tick == 0 || stop == rest.c_str())
                throw Error("screens line " + std::to_string(line_no) +
                            ": a tick above 0 expected");
            s.tick = tick;
            out.push_back(std::move(s));
        } else {
            if (out.empty())
                throw Error("screens line " + std::to_string(line_no) +
                            ": script line before any [screen]");
            out.back().script += line + "\n";
        }
        if (end == text.size()) break;
    }
    return out;
}

std::optional<Image> shoot_screen(const std::string& run_dir, const std::string& program,
                                  const Screen& screen, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<Image> {
        if (error) *error = screen.name + ": " + why;
        return std::nullopt;
    };
    const fs::path work =
        fs::temp_directory_path() / ("quintet-kit-screens-" + std::to_string(::getpid()));
    fs::create_directories(work);
    const fs::path script = work / (screen.name + ".txt"), shot = work / (screen.name + ".png");
    fs::remove(shot);
    std::ofstream(script) << screen.script;
    // The caller's automation settings must not leak into the run.
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "QUINTET_", 8) != 0 && std::strncmp(*e, "SDL_VIDEODRIVER=", 16) != 0 &&
            std::strncmp(*e, "SDL_AUDIODRIVER=", 16) != 0)
            env.emplace_back(*e);
    env.push_back("QUINTET_HEADLESS=1");
    env.push_back("QUINTET_FAST=1");
    env.push_back("QUINTET_SEED=1");
    env.push_back("QUINTET_TICKS=" + std::to_string(screen.tick + 1));
    env.push_back("QUINTET_SHOT=" + std::to_string(screen.tick) + ":" + shot.string());
    if (!screen.script.empty()) env.push_back("QUINTET_INPUT=" + script.string());
    env.push_back("SDL_VIDEODRIVER=offscreen");
    env.push_back("SDL_AUDIODRIVER=dummy");
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    // Absolute: the child changes into the run folder before it starts the program.
    const std::string exe = (fs::absolute(run_dir) / program).string();
    std::string arg0 = exe;
    char* argv[] = {arg0.data(), nullptr};
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addchdir_np(&fa, run_dir.c_str());
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, (work / (screen.name + ".err")).c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, exe.c_str(), &fa, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) return fail("cannot start " + exe + ": " + std::strerror(rc));
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (;;) {
        const pid_t w = waitpid(pid, &status, WNOHANG);
        if (w == pid) break;
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return fail("timed out");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return fail("the program ended with status " + std::to_string(status));
    auto img = read_picture(shot.string());
    fs::remove(shot);
    fs::remove(script);
    if (!img) return fail("no screenshot written");
    return img;
}

}  // namespace kit
