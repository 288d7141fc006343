/*
 * Writes pictures to a scratch folder and reads them back, then feeds both directions bad input.
 * The two directions report failure differently: ReadPng throws ImageDecodeError, while WritePng
 * returns false and logs an error. The failure test therefore catches exceptions for the one and
 * captures the log for the other.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/backends/sdl/Png.h"
#include "engine/core/Log.h"
#include "tests/engine/backends/TestMedia.h"

namespace eng {
namespace {

using test::ScratchDir;

TEST(Png, WriteThenReadGivesTheSamePixelsAlphaIncluded) {
    Image image(7, 5);
    // No channel wraps: the largest values are 216, 240 and 168, and alpha falls from 255 to 75.
    // Each channel follows its own formula, so swapped channels or axes would show.
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            image.Set(x, y,
                      Rgba8{static_cast<std::uint8_t>(x * 36), static_cast<std::uint8_t>(y * 60),
                            static_cast<std::uint8_t>(x * y * 7),
                            static_cast<std::uint8_t>(255 - x * 30)});
    ScratchDir dir;
    ASSERT_TRUE(WritePng(image, dir.File("a.png")));
    const Image back = ReadPng(dir.File("a.png"));
    ASSERT_EQ(back.Width(), 7);
    ASSERT_EQ(back.Height(), 5);
    EXPECT_EQ(back.Bytes(), image.Bytes());
}

TEST(Png, BadFilesAreErrorsNamingTheFile) {
    ScratchDir dir;
    const auto garbage = dir.File("garbage.png");
    std::ofstream(garbage) << "not a picture";
    try {
        ReadPng(garbage);
        // Without this, a read that throws nothing would pass unnoticed.
        ADD_FAILURE() << "no error";
    } catch (const ImageDecodeError& e) {
        EXPECT_NE(std::string(e.what()).find(garbage.string() + ": cannot decode picture"),
                  std::string::npos)
            << e.what();
    }
    EXPECT_THROW(ReadPng(dir.File("missing.png")), ImageDecodeError);

    // Starts after the reads, so the exact count below concerns the two failed writes.
    LogCapture log;
    EXPECT_FALSE(WritePng(Image(), dir.File("empty.png")));
    EXPECT_FALSE(WritePng(Image(2, 2), dir.File("no/such/folder/x.png")));
    const auto errors = log.Texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0],
              "Cannot write " + dir.File("empty.png").string() + ": the picture is empty");
    // Searching back from position 0 can match only at the very start, so the wording after the
    // path stays open.
    EXPECT_EQ(errors[1].rfind("Cannot write " + dir.File("no/such/folder/x.png").string(), 0), 0u);
}

}  // namespace
}  // namespace eng
