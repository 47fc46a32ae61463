// File output for generators: whole-file writes, little-endian byte builders, errors.
#pragma once
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

using Bytes = std::vector<uint8_t>;

// Every kit failure (bad argument, encoder error, unwritable file) throws this.
struct Error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Writes the whole file, creating its parent folders; leaves an identical file untouched
// (so timestamps only move when the content changed).
void write_file(const std::string& path, const Bytes& data);
void write_text(const std::string& path, std::string_view text);
Bytes read_file(const std::string& path);
std::string read_text(const std::string& path);

// Builds binary files field by field.
class ByteWriter {
  public:
    void u8(uint32_t v) { out_.push_back(uint8_t(v)); }
    void u16le(uint32_t v);
    void u32le(uint32_t v);
    void u16be(uint32_t v);
    void u32be(uint32_t v);
    void i16le(int32_t v) { u16le(uint32_t(v)); }
    void i32le(int32_t v) { u32le(uint32_t(v)); }
    void f32le(float v);
    void f64le(double v);
    void bytes(const void* data, size_t n);
    void bytes(const Bytes& b) { bytes(b.data(), b.size()); }
    // Raw characters, no terminator.
    void text(std::string_view s);
    // Exactly n bytes: s cut or padded with fill.
    void fixed(std::string_view s, size_t n, uint8_t fill = 0);
    void zeros(size_t n) { out_.insert(out_.end(), n, 0); }
    // Overwrites 4/2 bytes at pos (for sizes known only later).
    void patch_u32le(size_t pos, uint32_t v);
    void patch_u16le(size_t pos, uint32_t v);
    size_t size() const { return out_.size(); }
    Bytes& data() { return out_; }
    Bytes take() { return std::move(out_); }

  private:
    Bytes out_;
};

}  // namespace kit
