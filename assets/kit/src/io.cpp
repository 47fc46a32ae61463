// Whole-file reads and writes for generators, and the little/big-endian byte builder.
#include "kit/io.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace kit {

Bytes read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw Error("cannot open " + path);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string read_text(const std::string& path) {
    const Bytes b = read_file(path);
    return std::string(b.begin(), b.end());
}

void write_file(const std::string& path, const Bytes& data) {
    namespace fs = std::filesystem;
    const fs::path p(path);
    std::error_code ec;
    if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
    if (fs::exists(p, ec) && fs::file_size(p, ec) == data.size()) {
        std::ifstream in(path, std::ios::binary);
        Bytes old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (old == data) return;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw Error("cannot write " + path);
    out.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
    if (!out) throw Error("write failed: " + path);
}

void write_text(const std::string& path, std::string_view text) {
    write_file(path, Bytes(text.begin(), text.end()));
}

void ByteWriter::u16le(uint32_t v) {
    u8(v);
    u8(v >> 8);
}
void ByteWriter::u32le(uint32_t v) {
    u16le(v);
    u16le(v >> 16);
}
void ByteWriter::u16be(uint32_t v) {
    u8(v >> 8);
    u8(v);
}
void ByteWriter::u32be(uint32_t v) {
    u16be(v >> 16);
    u16be(v);
}
void ByteWriter::f32le(float v) {
    uint32_t u;
    std::memcpy(&u, &v, 4);
    u32le(u);
}
void ByteWriter::f64le(double v) {
    uint64_t u;
    std::memcpy(&u, &v, 8);
    u32le(uint32_t(u));
    u32le(uint32_t(u >> 32));
}
void ByteWriter::bytes(const void* data, size_t n) {
    const auto* p = static_cast<const uint8_t*>(data);
    out_.insert(out_.end(), p, p + n);
}
void ByteWriter::text(std::string_view s) {
    bytes(s.data(), s.size());
}
void ByteWriter::fixed(std::string_view s, size_t n, uint8_t fill) {
    for (size_t i = 0; i < n; ++i) u8(i < s.size() ? uint8_t(s[i]) : fill);
}
void ByteWriter::patch_u32le(size_t pos, uint32_t v) {
    if (pos + 4 > out_.size()) throw Error("patch outside buffer");
    for (int i = 0; i < 4; ++i) out_[pos + size_t(i)] = uint8_t(v >> (8 * i));
}
void ByteWriter::patch_u16le(size_t pos, uint32_t v) {
    if (pos + 2 > out_.size()) throw Error("patch outside buffer");
    out_[pos] = uint8_t(v);
    out_[pos + 1] = uint8_t(v >> 8);
}

}  // namespace kit
