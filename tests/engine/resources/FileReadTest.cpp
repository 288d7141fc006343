#include "engine/resources/FileRead.h"

#include "tests/engine/resources/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testing_support::TempFolder;

// Sizes around the chunk: a read asked for a chunk or for one byte past the end must still get
// every byte exactly once, and the last progress report is the whole file.
TEST(FileRead, ReadsEveryByteWhateverTheSizeAgainstTheChunk) {
    constexpr std::size_t kChunk = 8;
    TempFolder folder;
    for (const std::size_t size : {0u, 1u, 7u, 8u, 9u, 16u, 17u, 100u}) {
        std::string content;
        for (std::size_t i = 0; i < size; ++i)
            content += static_cast<char>('a' + i % 26);
        const std::string path = folder.Write("f" + std::to_string(size), content);
        std::size_t lastDone = 0;
        std::size_t lastTotal = 0;
        const eng::Bytes bytes = eng::ReadFileChunked(
            path,
            [&](std::size_t done, std::size_t total) {
                lastDone = done;
                lastTotal = total;
            },
            nullptr, kChunk);
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), content) << size << " bytes";
        EXPECT_EQ(lastDone, size) << size << " bytes";
        EXPECT_EQ(lastTotal, size) << size << " bytes";
    }
}

}  // namespace
