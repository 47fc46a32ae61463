// The demo stream: a growable byte array written and read bit by bit, low bit first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Vexa {

class DemoBuffer {
  public:
    DemoBuffer() = default;
    DemoBuffer(const uint8_t* bytes, size_t size) { SetData(bytes, size); }

    void Clear();
    void SetData(const uint8_t* bytes, size_t size);
    const std::vector<uint8_t>& Data() const { return data; }
    // Bytes holding every bit written (the last one partly filled).
    std::vector<uint8_t> Bytes() const;

    // The low `bits` bits of value, low bit first (bits 0...32).
    void WriteNumBits(uint32_t value, int bits);
    // bits 0...32; with signExtend the last bit read is the sign. Past the end the missing
    // bits read as 0 and ReadPastEnd() turns true.
    uint32_t ReadNumBits(int bits, bool signExtend);
    void WriteByte(uint8_t value) { WriteNumBits(value, 8); }
    uint8_t ReadByte() { return uint8_t(ReadNumBits(8, false)); }
    void WriteBoolean(bool value) { WriteByte(value ? 1 : 0); }
    bool ReadBoolean() { return ReadByte() != 0; }
    void WriteLong(uint32_t value);
    uint32_t ReadLong();
    // A 2-byte length (low byte first) and the bytes.
    void WriteString(const std::string& s);
    std::string ReadString();
    void WriteBytes(const uint8_t* bytes, size_t size);
    // Reads size bytes; false when fewer remain (nothing is read then).
    bool ReadBytes(uint8_t* out, size_t size);

    bool AtEnd() const { return readBitPos >= dataBitSize; }
    bool ReadPastEnd() const { return readPastEnd; }
    uint64_t BitsLeft() const { return AtEnd() ? 0 : dataBitSize - readBitPos; }

    uint64_t writeBitPos = 0;
    uint64_t readBitPos = 0;
    uint64_t dataBitSize = 0;

  private:
    std::vector<uint8_t> data;
    bool readPastEnd = false;
};

}  // namespace Vexa
