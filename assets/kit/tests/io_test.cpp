// File output: folders are made, unchanged files keep their time, byte builders are exact.
#include "kit/io.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "scenario.h"

using namespace kit;
namespace fs = std::filesystem;

TEST(WriteFile, MakesFoldersAndLeavesIdenticalFilesAlone) {
    const fs::path dir = scenario::temp_dir("kit_io_test") / "out";
    const std::string path = (dir / "a" / "b" / "c.bin").string();
    write_file(path, {1, 2, 3});
    EXPECT_EQ(read_file(path), (Bytes{1, 2, 3}));
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(24);
    fs::last_write_time(path, old);
    write_file(path, {1, 2, 3});
    EXPECT_EQ(fs::last_write_time(path), old);  // same bytes: untouched, so builds stay incremental
    write_file(path, {1, 2, 4});
    EXPECT_NE(fs::last_write_time(path), old);
    EXPECT_EQ(read_file(path), (Bytes{1, 2, 4}));
    EXPECT_THROW(read_file((dir / "missing").string()), Error);
    fs::remove_all(dir);
}

TEST(ByteWriter, EndiannessFixedFieldsAndPatches) {
    ByteWriter w;
    w.u16le(0x1234);
    w.u32be(0xA1B2C3D4);
    w.fixed("abc", 5, '.');
    w.i16le(-2);
    w.f32le(1.0f);
    w.patch_u16le(0, 0xBEEF);
    const Bytes b = w.take();
    EXPECT_EQ(b, (Bytes{0xEF, 0xBE, 0xA1, 0xB2, 0xC3, 0xD4, 'a', 'b', 'c', '.', '.', 0xFE, 0xFF,
                        0x00, 0x00, 0x80, 0x3F}));
    ByteWriter small;
    small.u8(1);
    EXPECT_THROW(small.patch_u32le(0, 5), Error);
}
