// Map file reading and writing, record by record.
#include "MapFile.h"

namespace {

uint16_t U16(const uint8_t* p) {
    return uint16_t(p[0] | p[1] << 8);
}
int32_t I32(const uint8_t* p) {
    return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 |
                   uint32_t(p[3]) << 24);
}
void Put16(std::vector<uint8_t>& o, uint32_t v) {
    o.push_back(uint8_t(v));
    o.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& o, int32_t v) {
    for (int i = 0; i < 4; ++i) o.push_back(uint8_t(uint32_t(v) >> (8 * i)));
}

}  // namespace

bool ParseMapFile(const uint8_t* data, size_t size, TMapFile& out, std::string* error) {
    out = {};
    if (size < 13) {
        if (error) *error = "the file ends inside its header";
        return false;
    }
    out.Width = U16(data);
    out.Height = U16(data + 2);
    out.Surface = U16(data + 4);
    out.TimeOfDay = data[6];
    const uint16_t counts[3] = {U16(data + 7), U16(data + 9), U16(data + 11)};
    std::vector<TMapRecord>* lists[3] = {&out.Cells, &out.Tiles, &out.Objects};
    static const char* names[3] = {"cell", "tile", "object"};
    size_t pos = 13;
    for (int l = 0; l < 3; ++l) {
        lists[l]->reserve(counts[l]);
        for (uint16_t i = 0; i < counts[l]; ++i) {
            if (size - pos < 9) {
                if (error)
                    *error = std::string("the file ends inside ") + names[l] + " record " +
                             std::to_string(i + 1) + " of " + std::to_string(counts[l]);
                return false;
            }
            lists[l]->push_back({I32(data + pos), I32(data + pos + 4), data[pos + 8]});
            pos += 9;
        }
    }
    return true;
}

std::vector<uint8_t> WriteMapFile(const TMapFile& m) {
    std::vector<uint8_t> o;
    o.reserve(13 + 9 * (m.Cells.size() + m.Tiles.size() + m.Objects.size()));
    Put16(o, m.Width);
    Put16(o, m.Height);
    Put16(o, m.Surface);
    o.push_back(m.TimeOfDay);
    Put16(o, uint32_t(m.Cells.size()));
    Put16(o, uint32_t(m.Tiles.size()));
    Put16(o, uint32_t(m.Objects.size()));
    for (const auto* l : {&m.Cells, &m.Tiles, &m.Objects})
        for (const TMapRecord& r : *l) {
            Put32(o, r.X);
            Put32(o, r.Y);
            o.push_back(r.Value);
        }
    return o;
}
