#include "engine/core/AtomicFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/core/TempDir.h"

namespace eng {
namespace {

// The hook is how browser storage learns of a finished write: it must follow every write
// that landed, with the file in place, and no write that failed.
TEST(AtomicWriteHook, FollowsEveryLandedWriteAndNoFailedOne) {
    test::TempDir dir;
    std::vector<std::string> seen;
    SetAfterAtomicWrite([&seen](const std::string& path) {
        std::string text;
        ASSERT_TRUE(ReadWholeFile(path, text)) << "the file is in place when the hook runs";
        seen.push_back(path + "=" + text);
    });
    EXPECT_TRUE(WriteFileAtomically(dir.File("a"), "one"));
    EXPECT_TRUE(WriteFileAtomically(dir.File("a"), "two"));
    EXPECT_FALSE(WriteFileAtomically(dir.File("missing/b"), "three"));
    SetAfterAtomicWrite(nullptr);
    EXPECT_TRUE(WriteFileAtomically(dir.File("c"), "four"));
    EXPECT_EQ(seen, (std::vector<std::string>{dir.File("a") + "=one", dir.File("a") + "=two"}));
}

}  // namespace
}  // namespace eng
