// Reading and writing demo files.
#include "app/DemoFile.h"

#include "app/DemoBuffer.h"

namespace Vexa {

namespace {

const char* const kInvalid = "Invalid demo file.";

struct Reader {
    const uint8_t* p;
    size_t size;
    size_t pos = 0;
    bool Has(size_t n) const { return size - pos >= n; }
    uint32_t U32() {
        const uint32_t v = uint32_t(p[pos]) | uint32_t(p[pos + 1]) << 8 |
                           uint32_t(p[pos + 2]) << 16 | uint32_t(p[pos + 3]) << 24;
        pos += 4;
        return v;
    }
    uint16_t U16() {
        const uint16_t v = uint16_t(p[pos] | p[pos + 1] << 8);
        pos += 2;
        return v;
    }
};

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

}  // namespace

bool ParseDemoFile(const uint8_t* bytes, size_t size, const std::string& productVersion,
                   DemoFileData& out, std::string& error) {
    out = DemoFileData();
    Reader r{bytes, size};
    if (!r.Has(4) || r.U32() != kDemoMagic) {
        error = kInvalid;
        return false;
    }
    // The original read on past a short file; here a file that ends early is refused.
    if (!r.Has(10)) {
        error = kInvalid;
        return false;
    }
    out.version = r.U32();
    out.seed = r.U32();
    const size_t n = r.U16();
    if (!r.Has(n)) {
        error = kInvalid;
        return false;
    }
    // Only the first 255 bytes of the version text take part.
    out.productVersion.assign(reinterpret_cast<const char*>(bytes + r.pos), n > 255 ? 255 : n);
    r.pos += n;
    if (out.productVersion != productVersion) {
        error = "This demo file appears to be for '" + out.productVersion + "'";
        return false;
    }
    if (out.version > 1) {
        if (!r.Has(4)) {
            error = kInvalid;
            return false;
        }
        const uint32_t m = r.U32();
        if (uint64_t(m) >= uint64_t(size - r.pos)) {
            error = kInvalid;
            return false;
        }
        DemoBuffer markers(bytes + r.pos, m);
        r.pos += m;
        const uint32_t count = markers.ReadLong();
        for (uint32_t i = 0; i < count && !markers.AtEnd(); ++i) {
            std::string name = markers.ReadString();
            const int tick = int32_t(markers.ReadLong());
            if (markers.ReadPastEnd()) break;
            out.markers.emplace_back(std::move(name), tick);
        }
        if (markers.ReadPastEnd() || out.markers.size() != count) {
            error = kInvalid;
            return false;
        }
    }
    if (!r.Has(4)) {
        error = kInvalid;
        return false;
    }
    out.totalTicks = int32_t(r.U32());
    out.stream.assign(bytes + r.pos, bytes + size);
    return true;
}

std::vector<uint8_t> FormatDemoFile(const DemoFileData& demo) {
    std::vector<uint8_t> out;
    PutU32(out, kDemoMagic);
    PutU32(out, demo.version);
    PutU32(out, demo.seed);
    const size_t n = demo.productVersion.size() > 0xFFFF ? 0xFFFF : demo.productVersion.size();
    out.push_back(uint8_t(n));
    out.push_back(uint8_t(n >> 8));
    out.insert(out.end(), demo.productVersion.begin(),
               demo.productVersion.begin() + std::ptrdiff_t(n));
    if (demo.version > 1) {
        DemoBuffer markers;
        markers.WriteLong(uint32_t(demo.markers.size()));
        for (const auto& [name, tick] : demo.markers) {
            markers.WriteString(name);
            markers.WriteLong(uint32_t(tick));
        }
        const std::vector<uint8_t> m = markers.Bytes();
        PutU32(out, uint32_t(m.size()));
        out.insert(out.end(), m.begin(), m.end());
    }
    PutU32(out, uint32_t(demo.totalTicks));
    out.insert(out.end(), demo.stream.begin(), demo.stream.end());
    return out;
}

}  // namespace Vexa
