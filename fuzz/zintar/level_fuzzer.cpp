// Feeds arbitrary bytes to the level reader.
#include <cstddef>
#include <cstdint>
#include <string>

#include "uLevel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TLevelData level;
    std::string error;
    if (ReadLevel(data, size, level, &error) &&
        size < CreaturesOffset + CreatureRecordBytes * level.Creatures.size())
        __builtin_trap();
    return 0;
}
