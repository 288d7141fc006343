/*
 * Checks the bundle format by round trip: bytes made by ResourceBundle::Write go back through
 * Parse, and LoadAsset then decodes entries on demand with the default loaders. Further tests
 * release a bundle with Unload, damage a good file in memory to reach the reader's separate
 * errors, and check which names the writer refuses.
 */
#include "engine/resources/ResourceBundle.h"

#include "engine/core/Log.h"
#include "tests/engine/resources/TempFolder.h"

#include <gtest/gtest.h>

namespace {

// A string literal passed here ends at its first zero byte, because string_view measures it as a C
// string.
eng::Bytes Of(std::string_view text) {
    return eng::Bytes(text.begin(), text.end());
}

TEST(ResourceBundle, WrittenBundleReadsBackAndServesAssetsByName) {
    const eng::Bytes file = eng::ResourceBundle::Write({
        {"jinbi_soundpkg.bytes", Of("raw sound")},
        {"MainUI_iconpkg.png", Of(testing_support::PngHeader(3, 4))},
        {"MainUI_iconpkg.bytes", Of("loses to the png")},
        {"empty_txtpkg.bytes", {}},
    });
    auto bundle = eng::ResourceBundle::Parse(file, "ResBundle/x.assetBundle");
    EXPECT_EQ(bundle->EntryNames(),
              (std::vector<std::string>{"jinbi_soundpkg.bytes", "MainUI_iconpkg.png",
                                        "MainUI_iconpkg.bytes", "empty_txtpkg.bytes"}));

    auto loaders = eng::DefaultLoaders();
    auto sound = eng::AssetCast<eng::BytesAsset>(bundle->LoadAsset("jinbi_soundpkg", loaders));
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->Text(), "raw sound");
    EXPECT_EQ(sound->SourcePath(), "ResBundle/x.assetBundle!jinbi_soundpkg.bytes");
    // Extensions are tried in the loaders' order, so the picture wins over the bytes.
    auto icon = eng::AssetCast<eng::TextureAsset>(bundle->LoadAsset("MainUI_iconpkg", loaders));
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->Height(), 4);
    // The exact entry name reaches the other one.
    EXPECT_TRUE(
        eng::AssetCast<eng::BytesAsset>(bundle->LoadAsset("MainUI_iconpkg.bytes", loaders)));
    // Decoded once and kept.
    EXPECT_EQ(bundle->LoadAsset("jinbi_soundpkg", loaders), sound);
    EXPECT_FALSE(bundle->LoadAsset("absent", loaders));
    // An entry without data is valid and gives an asset with no bytes, while a name that is not in
    // the bundle gives null.
    auto empty = eng::AssetCast<eng::BytesAsset>(bundle->LoadAsset("empty_txtpkg", loaders));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->Data().empty());
}

TEST(ResourceBundle, UnloadDropsDataAndOptionallyTheDecodedAssets) {
    const eng::Bytes file = eng::ResourceBundle::Write({{"a.bytes", Of("1")}});
    auto loaders = eng::DefaultLoaders();
    auto bundle = eng::ResourceBundle::Parse(file, "b");
    // A weak pointer does not keep the asset alive, so here the bundle's own reference does.
    // Unload(true) has to release it, or `decoded` would not expire.
    std::weak_ptr<eng::Asset> decoded = bundle->LoadAsset("a", loaders);
    EXPECT_TRUE(decoded.expired() == false);
    bundle->Unload(true);
    EXPECT_TRUE(decoded.expired());
    EXPECT_TRUE(bundle->IsUnloaded());
    EXPECT_FALSE(bundle->LoadAsset("a", loaders));

    auto kept = eng::ResourceBundle::Parse(file, "b");
    auto held = kept->LoadAsset("a", loaders);
    kept->Unload(false);
    EXPECT_TRUE(held);
    EXPECT_TRUE(kept->EntryNames().empty());
}

TEST(ResourceBundle, BrokenBundleNamesTheFault) {
    const eng::Bytes good = eng::ResourceBundle::Write({{"a.bytes", Of("xyz")}});
    // cut(6) leaves the signature and two of the count's four bytes; cut(good.size() - 1) loses
    // just the last data byte, the z.
    auto cut = [&](std::size_t n) { return eng::Bytes(good.begin(), good.begin() + n); };
    eng::Bytes extra = good;
    extra.push_back(0);
    eng::Bytes hugeCount = good;
    // Byte 7 is the top byte of the little-endian entry count that follows the four signature
    // bytes, so the count goes from 1 to 0x7f000001.
    hugeCount[7] = 0x7f;
    eng::Bytes zeroName = good;
    // Byte 8 is the low byte of the first name's size. The name is 7 bytes long, so clearing this
    // byte makes the size 0.
    zeroName[8] = 0;
    const eng::Bytes twice = [] {
        eng::Bytes b = eng::ResourceBundle::Write({{"a.bytes", Of("1")}, {"b.bytes", Of("2")}});
        // Rename the second entry to the first one's name.
        for (std::size_t i = b.size() - 1; i-- > 0;) {
            // The scan runs backwards from the last byte but one, so b[i + 1] stays in range and
            // the second entry's name is met first.
            if (b[i] == 'b' && b[i + 1] == '.') {
                b[i] = 'a';
                break;
            }
        }
        return b;
    }();
    struct Case {
        const char* what;
        eng::Bytes bytes;
        const char* message;
    };
    const Case cases[] = {
        {"no signature", Of("PK\x03\x04 zip"), "missing the \"TCB1\" signature"},
        {"empty", {}, "missing the \"TCB1\" signature"},
        {"count cut", cut(6), "entry count is cut off"},
        {"data cut", cut(good.size() - 1), "entry 0 (\"a.bytes\") data is cut off"},
        {"trailing", extra, "1 bytes after the last entry"},
        {"huge count", hugeCount, "larger than the file"},
        {"zero name", zeroName, "entry 0 has a name size of 0"},
        {"duplicate", twice, "entry 1 repeats the name \"a.bytes\""},
    };
    for (const auto& c : cases) {
        try {
            eng::ResourceBundle::Parse(c.bytes, "ResBundle/bad.assetBundle");
            ADD_FAILURE() << c.what << " was accepted";
        } catch (const eng::BundleFormatError& e) {
            const std::string text = e.what();
            EXPECT_TRUE(text.starts_with("ResBundle/bad.assetBundle: bad bundle: ")) << text;
            EXPECT_NE(text.find(c.message), std::string::npos) << c.what << ": " << text;
        }
    }
}

TEST(ResourceBundle, WriterRefusesNamesTheReaderWouldReject) {
    EXPECT_THROW(eng::ResourceBundle::Write({{"", Of("x")}}), eng::BundleFormatError);
    EXPECT_THROW(eng::ResourceBundle::Write({{"a", {}}, {"a", {}}}), eng::BundleFormatError);
}

TEST(ResourceBundle, EntryThatFailsToDecodeLogsItsName) {
    // Writing and parsing accept the bad picture, because an entry's content is not decoded until
    // LoadAsset, which then returns null and logs.
    auto bundle = eng::ResourceBundle::Parse(
        eng::ResourceBundle::Write({{"pic.png", Of("not png")}}), "ResBundle/p.assetBundle");
    eng::LogCapture log;
    EXPECT_FALSE(bundle->LoadAsset("pic", eng::DefaultLoaders()));
    EXPECT_TRUE(log.ContainsSubstring(eng::LogLevel::Error, "ResBundle/p.assetBundle!pic.png"));
}

}  // namespace
