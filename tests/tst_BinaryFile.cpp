// Reading files by offset: every mix of small and large reads gives the file's bytes, reads past
// the end come back short, and files that cannot be read say why.
#include "platform/BinaryFile.h"
#include "platform/Errors.h"

#include "support/Files.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <vector>

namespace tarnwick {
namespace {

using testing::TTempDir;
using testing::WriteAll;

std::vector<std::uint8_t> Pattern(std::size_t size) {
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t k = 0; k < size; ++k)
        bytes[k] = static_cast<std::uint8_t>((k * 7 + k / 251) & 0xFF);
    return bytes;
}

TEST(DiskReadFileTest, EveryReadGivesTheFilesBytesInAnyOrder) {
    TTempDir dir;
    const std::vector<std::uint8_t> bytes = Pattern(10000);
    WriteAll(dir.Path() / "f.bin", bytes);
    TDiskReadFile file(dir.Path() / "f.bin");
    ASSERT_EQ(file.Size(), 10000u);
    struct TRead {
        std::uint64_t offset;
        std::size_t count, expected;
    };
    // In this order: header and table, an entry's header and its first bytes, reads that
    // start inside what was read before and go beyond it, going back, and the end of the file.
    const TRead reads[] = {
        {0, 8, 8},        {4, 2, 2},          {8, 2000, 2000},    {4090, 4, 4},
        {4094, 100, 100}, {4100, 5000, 5000}, {3000, 4000, 4000}, {0, 10000, 10000},
        {9990, 4, 4},     {9996, 8, 4},       {9000, 4096, 1000}, {10000, 4, 0},
        {123456, 4, 0},   {5, 0, 0},          {8191, 2, 2},       {1, 9999, 9999},
    };
    for (const TRead& r : reads) {
        std::vector<std::uint8_t> got(r.count + 1, 0xEE);
        ASSERT_EQ(file.ReadAt(r.offset, got.data(), r.count), r.expected)
            << r.offset << "+" << r.count;
        for (std::size_t k = 0; k < r.expected; ++k)
            ASSERT_EQ(got[k], bytes[r.offset + k]) << r.offset << "+" << r.count << " at " << k;
        EXPECT_EQ(got[r.expected], 0xEE) << "nothing written past what was read";
    }
    EXPECT_EQ(file.ReadU32(4096), GetU32(&bytes[4096]));
    EXPECT_THROW(file.ReadU32(9998), ETarnwickError);
}

TEST(DiskReadFileTest, FilesThatCannotBeReadSayWhy) {
    TTempDir dir;
    auto message = [](const std::filesystem::path& path) {
        try {
            TDiskReadFile file(path);
        } catch (const ETarnwickError& error) {
            return std::string(error.what());
        }
        return std::string("opened");
    };
    EXPECT_EQ(message(dir.Path() / "missing"), "Cannot open file \"" +
                                                   (dir.Path() / "missing").string() +
                                                   "\": No such file or directory");
    EXPECT_EQ(message(dir.Path()),
              "Cannot open file \"" + dir.Path().string() + "\": Is a directory");
    WriteAll(dir.Path() / "empty", {});
    TDiskReadFile empty(dir.Path() / "empty");
    std::uint8_t b = 0;
    EXPECT_EQ(empty.ReadAt(0, &b, 1), 0u);
}

} // namespace
} // namespace tarnwick
