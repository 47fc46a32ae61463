// The demo stream's bit buffer.
#include "app/DemoBuffer.h"

namespace Vexa {

void DemoBuffer::Clear() {
    data.clear();
    writeBitPos = readBitPos = dataBitSize = 0;
    readPastEnd = false;
}

void DemoBuffer::SetData(const uint8_t* bytes, size_t size) {
    data.assign(bytes, bytes + size);
    writeBitPos = dataBitSize = uint64_t(size) * 8;
    readBitPos = 0;
    readPastEnd = false;
}

std::vector<uint8_t> DemoBuffer::Bytes() const {
    std::vector<uint8_t> out(data.begin(), data.begin() + std::ptrdiff_t((dataBitSize + 7) / 8));
    return out;
}

void DemoBuffer::WriteNumBits(uint32_t value, int bits) {
    for (int i = 0; i < bits && i < 32; ++i) {
        const uint64_t byte = writeBitPos / 8;
        if (byte >= data.size()) data.resize(size_t(byte) + 1, 0);
        const uint8_t mask = uint8_t(1u << (writeBitPos % 8));
        if ((value >> i) & 1u)
            data[size_t(byte)] |= mask;
        else
            data[size_t(byte)] &= uint8_t(~mask);
        ++writeBitPos;
    }
    if (writeBitPos > dataBitSize) dataBitSize = writeBitPos;
}

uint32_t DemoBuffer::ReadNumBits(int bits, bool signExtend) {
    uint32_t value = 0;
    bool last = false;
    for (int i = 0; i < bits && i < 32; ++i) {
        bool bit = false;
        if (readBitPos < dataBitSize) {
            bit = (data[size_t(readBitPos / 8)] >> (readBitPos % 8)) & 1u;
            ++readBitPos;
        } else {
            readPastEnd = true;
        }
        if (bit) value |= 1u << i;
        last = bit;
    }
    if (signExtend && last && bits > 0 && bits < 32) value |= ~0u << bits;
    return value;
}

void DemoBuffer::WriteLong(uint32_t value) {
    for (int i = 0; i < 4; ++i) WriteByte(uint8_t(value >> (8 * i)));
}

uint32_t DemoBuffer::ReadLong() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(ReadByte()) << (8 * i);
    return v;
}

void DemoBuffer::WriteString(const std::string& s) {
    const size_t n = s.size() > 0xFFFF ? 0xFFFF : s.size();
    WriteByte(uint8_t(n));
    WriteByte(uint8_t(n >> 8));
    WriteBytes(reinterpret_cast<const uint8_t*>(s.data()), n);
}

std::string DemoBuffer::ReadString() {
    size_t n = ReadByte();
    n |= size_t(ReadByte()) << 8;
    if (uint64_t(n) * 8 > BitsLeft()) {
        readPastEnd = true;
        readBitPos = dataBitSize;
        return {};
    }
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i) s[i] = char(ReadByte());
    return s;
}

void DemoBuffer::WriteBytes(const uint8_t* bytes, size_t size) {
    for (size_t i = 0; i < size; ++i) WriteByte(bytes[i]);
}

bool DemoBuffer::ReadBytes(uint8_t* out, size_t size) {
    if (uint64_t(size) * 8 > BitsLeft()) {
        if (size > 0) readPastEnd = true;
        return size == 0;
    }
    for (size_t i = 0; i < size; ++i) out[i] = ReadByte();
    return true;
}

}  // namespace Vexa
