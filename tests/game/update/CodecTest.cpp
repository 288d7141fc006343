/*
 * Checks the helpers that turn strings into other strings or small values, with no fixture or
 * server. They report bad input differently: Gunzip throws std::runtime_error with a reason,
 * WhyUnsafeName returns the reason and an empty string for an acceptable name, and ReadVersionMap
 * skips what it cannot use. FormatVersionList and ReadVersionMap must undo each other.
 */
#include "game/update/Gzip.h"
#include "game/update/Md5.h"
#include "game/update/SafeName.h"
#include "game/update/VersionList.h"
#include "tests/game/update/UpdateFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using updatetest::Gzip;

TEST(Gunzip, UnpacksOneOrMoreMembers) {
    const std::string text(100000, 'a');
    // The second argument caps the unpacked size, not the packed one: 100000 bytes fit under 1 <<
    // 20.
    EXPECT_EQ(game::Gunzip(Gzip(text), 1 << 20), text);
    EXPECT_EQ(game::Gunzip(Gzip("abcdefghij", 3), 100), "abcdefghij");
    EXPECT_EQ(game::Gunzip(Gzip(""), 100), "");
}

TEST(Gunzip, BadDataIsRefusedWithTheReason) {
    const std::string packed = Gzip(std::string(5000, 'x') + "tail");
    std::string corrupt = packed;
    // The fixed gzip header is 10 bytes long, so this leaves it intact; the data is still
    // recognised as gzip and fails later, as corrupt.
    corrupt[12] = static_cast<char>(corrupt[12] ^ 0x55);
    struct Case {
        const char* what;
        std::string data;
        std::size_t limit;
        const char* error;
    };
    // The gzip trailer is 8 bytes, so cutting 4 leaves the compressed data whole and must still
    // count as truncated. The limit case unpacks to 5004 bytes against 1000.
    const Case cases[] = {
        {"truncated", packed.substr(0, packed.size() / 2), 1 << 20, "truncated"},
        {"cut before the trailer", packed.substr(0, packed.size() - 4), 1 << 20, "truncated"},
        {"corrupt", corrupt, 1 << 20, "corrupt"},
        {"trailing bytes", packed + "junk", 1 << 20, "after the data"},
        {"over the limit", packed, 1000, "more than 1000 bytes"},
        {"not gzip", "plain text", 1 << 20, "not gzip"},
        {"empty", "", 1 << 20, "not gzip"},
    };
    for (const auto& c : cases) {
        try {
            game::Gunzip(c.data, c.limit);
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.error)) << c.what;
        }
    }
}

TEST(SafeName, NamesThatCouldLeaveTheDataFolderAreRefused) {
    // Two dots are refused only as a whole path part, so "..hidden" and "dir/..x/y" pass.
    for (const char* ok : {"HeroConfig_txtpkg.bytes", "ResBundle/a_uipkg.assetBundle", "a.b.c",
                           "..hidden", "dir/..x/y"})
        EXPECT_EQ(game::WhyUnsafeName(ok), "") << ok;
    // The name with a zero byte needs its explicit length 3, or the string would end after "a".
    // 1025 characters is one over the limit.
    const std::pair<std::string, const char*> refused[] = {
        {"", "empty name"},
        {"/etc/passwd", "absolute path"},
        {"../evil.bytes", "\"..\" in path"},
        {"ResTxt/../../evil", "\"..\" in path"},
        {"a/..", "\"..\" in path"},
        {"a\\..\\b", "backslash"},
        {std::string("a\x01.bytes"), "control character"},
        {std::string("a\nb"), "control character"},
        {std::string("a\0b", 3), "control character"},
        {"a//b", "empty or \".\" path part"},
        {"./a", "empty or \".\" path part"},
        {"a/", "empty or \".\" path part"},
        {std::string(1025, 'a'), "longer than 1024"},
    };
    for (const auto& [name, why] : refused)
        EXPECT_THAT(game::WhyUnsafeName(name), HasSubstr(why)) << game::PrintableName(name);
    // The backslash is escaped too, so a printed "\x01" cannot be confused with those four
    // characters in a name.
    EXPECT_EQ(game::PrintableName(std::string("a\x01\\b\xff", 5)), "a\\x01\\x5cb\\xff");
}

TEST(VersionList, ReadsAndWritesTheHashSeparatedForm) {
    // Entries come out sorted by name, even though b is given first.
    EXPECT_EQ(game::FormatVersionList({{"b.bytes", "2"}, {"a.bytes", "1"}}), "a.bytes:1#b.bytes:2");
    EXPECT_EQ(game::FormatVersionList({}), "");
    // Empty records vanish and surrounding blanks and line ends are trimmed, while extra fields
    // such as "x" are kept.
    EXPECT_THAT(game::SplitVersionList("a:1#b:2:x#c##d\r\n#\n e:5 \n"),
                ElementsAre(ElementsAre("a", "1"), ElementsAre("b", "2", "x"), ElementsAre("c"),
                            ElementsAre("d"), ElementsAre("e", "5")));
    // A later "a" replaces the earlier one, the third field of "b" is ignored, and "c" is left out
    // for having no version.
    const game::VersionMap map = game::ReadVersionMap("a:1#b:2:x#c#a:3");
    EXPECT_EQ(map, (game::VersionMap{{"a", "3"}, {"b", "2"}}));
    EXPECT_EQ(game::ReadVersionMap(game::FormatVersionList(map)), map);
}

TEST(Md5, KnownDigestsAndFormat) {
    EXPECT_EQ(game::Md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(game::Md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
    // Upper case digits are accepted although Md5Hex writes lower case; 31 digits or a "g" are
    // not.
    EXPECT_TRUE(game::IsMd5Text("900150983CD24FB0D6963F7D28E17F72"));
    for (const char* bad :
         {"", "12121211", "900150983cd24fb0d6963f7d28e17f7", "g00150983cd24fb0d6963f7d28e17f72"})
        EXPECT_FALSE(game::IsMd5Text(bad)) << bad;
}

}  // namespace
