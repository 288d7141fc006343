/*
 * Runs ResourceStore against real files in a temporary folder. Load takes a path without its
 * extension, tries the registered extensions in order, decodes the file it finds and caches the
 * asset until UnloadUnusedAssets sees no other holder. The tests pin down how this lookup reacts
 * to an overlay folder, missing or broken files, refused paths and a replaced decoder, with
 * LogCapture telling a silent miss from a logged error. The last test works on an encoded asset
 * alone, without a store.
 */
#include "engine/resources/ResourceStore.h"

#include "engine/core/Log.h"
#include "tests/engine/resources/TempFolder.h"

#include <gtest/gtest.h>

namespace {

using testing_support::PngHeader;
using testing_support::TempFolder;

// The folder is declared before the store, so it exists when the constructor sets the root and is
// removed after the store is destroyed. gtest builds a new fixture for each test, so no files or
// cached assets carry over.
class ResourceStoreTest : public ::testing::Test {
  protected:
    ResourceStoreTest() { store.SetRoot(folder.Path()); }
    TempFolder folder;
    eng::ResourceStore store;
};

TEST_F(ResourceStoreTest, FindsTheFileBehindAStorePathByExtensionOrder) {
    folder.Write("ResIcon/hero_iconpkg.bytes", "raw");
    folder.Write("ResIcon/hero_iconpkg.png", PngHeader(64, 32));
    // The length is given because the literal holds zero bytes: 4 for RIFF, 4 zeros and 4 for WAVE
    // make 12.
    folder.Write("ResSound/jinbi_soundpkg.wav", std::string("RIFF\0\0\0\0WAVE", 12));
    folder.Write("ResSound/jinbi_soundpkg.ogg", "OggS....");
    folder.Write("ResTxt/HeroConfig_txtpkg.bytes", std::string("\x01\x02\0", 3));

    auto texture = eng::AssetCast<eng::TextureAsset>(store.Load("ResIcon/hero_iconpkg"));
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->Width(), 64);
    EXPECT_EQ(texture->Height(), 32);
    // The asset keeps the whole file: 8 bytes of signature, 8 of chunk header, 8 of sizes and 5
    // more, 29 in all.
    EXPECT_EQ(texture->EncodedBytes().size(), PngHeader(64, 32).size());

    auto sound = eng::AssetCast<eng::AudioClipAsset>(store.Load("ResSound/jinbi_soundpkg"));
    ASSERT_TRUE(sound);
    // Both sound files exist, and .ogg comes before .wav in the loaders' order.
    EXPECT_EQ(sound->Format(), eng::AudioFormat::Ogg);

    auto table = eng::AssetCast<eng::BytesAsset>(store.Load("ResTxt/HeroConfig_txtpkg"));
    ASSERT_TRUE(table);
    EXPECT_EQ(table->Data(), (eng::Bytes{1, 2, 0}));
    // The checked downcast refuses the wrong type.
    EXPECT_FALSE(eng::AssetCast<eng::BytesAsset>(store.Load("ResIcon/hero_iconpkg")));
}

TEST_F(ResourceStoreTest, OverlayWinsOnlyForItsPrefix) {
    TempFolder updates;
    folder.Write("ResTxt/HeroConfig_txtpkg.bytes", "shipped");
    folder.Write("ResTxt/SceneConfig_txtpkg.bytes", "shipped scenes");
    folder.Write("ResIcon/a_iconpkg.bytes", "shipped icon");
    updates.Write("ResTxt/HeroConfig_txtpkg.bytes", "updated");
    updates.Write("ResIcon/a_iconpkg.bytes", "updated icon");
    store.SetOverlay(updates.Path(), "ResTxt/");

    auto text = [&](const char* path) {
        auto asset = eng::AssetCast<eng::BytesAsset>(store.Load(path));
        return asset ? std::string(asset->Text()) : std::string("<none>");
    };
    EXPECT_EQ(text("ResTxt/HeroConfig_txtpkg"), "updated");
    // A table the update did not bring still comes from the asset folder.
    EXPECT_EQ(text("ResTxt/SceneConfig_txtpkg"), "shipped scenes");
    // Other kinds never come from the overlay.
    EXPECT_EQ(text("ResIcon/a_iconpkg"), "shipped icon");

    store.SetOverlay({}, "");
    // The updated table was cached by the loads above and no UnloadUnusedAssets call comes
    // between, so after the overlay is cleared the cache must not answer with it.
    EXPECT_EQ(text("ResTxt/HeroConfig_txtpkg"), "shipped");
}

TEST_F(ResourceStoreTest, CachesUntilNobodyElseHoldsTheAsset) {
    folder.Write("ResTxt/a_txtpkg.bytes", "one");
    auto held = store.Load("ResTxt/a_txtpkg");
    ASSERT_TRUE(held);
    // A changed file is not read again while the cached asset lives.
    folder.Write("ResTxt/a_txtpkg.bytes", "two");
    EXPECT_EQ(store.Load("ResTxt/a_txtpkg"), held);
    EXPECT_EQ(store.UnloadUnusedAssets(), 0u);
    EXPECT_TRUE(store.IsCached("ResTxt/a_txtpkg"));

    // Letting go of the last outside pointer does not drop the cached asset. The next
    // UnloadUnusedAssets does, and returns how many it dropped.
    held.reset();
    EXPECT_EQ(store.UnloadUnusedAssets(), 1u);
    EXPECT_FALSE(store.IsCached("ResTxt/a_txtpkg"));
    auto reloaded = eng::AssetCast<eng::BytesAsset>(store.Load("ResTxt/a_txtpkg"));
    ASSERT_TRUE(reloaded);
    EXPECT_EQ(reloaded->Text(), "two");
}

TEST_F(ResourceStoreTest, MissingFileGivesNullWithoutLogging) {
    eng::LogCapture log;
    EXPECT_FALSE(store.Load("ResTxt/none_txtpkg"));
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ResourceStoreTest, PathsLeavingTheRootAreRefused) {
    // This file lies one level above the root set next, so following "../secret" would find a real
    // file.
    folder.Write("secret.bytes", "x");
    store.SetRoot(folder.Path() / "assets");
    folder.Write("assets/ok.bytes", "y");
    for (const char* path :
         {"../secret", "/etc/passwd", "a/../../secret", "a\\b", "", "a//b", "./ok"}) {
        // A new capture for each path keeps a message logged for an earlier path from satisfying
        // the check.
        eng::LogCapture log;
        EXPECT_FALSE(store.Load(path)) << path;
        EXPECT_TRUE(log.ContainsSubstring(eng::LogLevel::Error, "rejected store path")) << path;
    }
    EXPECT_TRUE(store.Load("ok"));
}

TEST_F(ResourceStoreTest, BrokenFileIsAnErrorNamingItAndIsRetriedLater) {
    const std::string file = folder.Write("ResIcon/bad_iconpkg.png", "GIF89a not a png");
    eng::LogCapture log;
    EXPECT_FALSE(store.Load("ResIcon/bad_iconpkg"));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error,
                             "ResourceStore: " + file + ": not a PNG picture (bad signature)"));
    // A failed decode leaves nothing in the cache, so the repaired file below loads without an
    // unload in between.
    EXPECT_FALSE(store.IsCached("ResIcon/bad_iconpkg"));

    folder.Write("ResIcon/bad_iconpkg.png", PngHeader(1, 1));
    EXPECT_TRUE(store.Load("ResIcon/bad_iconpkg"));
}

TEST_F(ResourceStoreTest, MediaSignaturesAreChecked) {
    struct Case {
        const char* file;
        std::string content;
        const char* error;
    };
    // a.png stops after the 8-byte signature, b.png has a width of 0, and d.wav is a RIFF file
    // whose type is not WAVE.
    const Case cases[] = {
        {"a.png", std::string("\x89PNG\r\n\x1a\n", 8), "PNG picture without an IHDR header"},
        {"b.png", PngHeader(0, 5), "PNG picture with an invalid size"},
        {"c.ogg", "RIFF", "not an Ogg sound"},
        {"d.wav", std::string("RIFF\0\0\0\0AVI ", 12), "not a WAV sound"},
    };
    for (const auto& c : cases) {
        folder.Write(c.file, c.content);
        eng::LogCapture log;
        const std::string path(c.file);
        // Cuts the 4-character extension to get the store path, so "a.png" becomes "a". A longer
        // extension such as .bytes would need a different cut.
        EXPECT_FALSE(store.Load(path.substr(0, path.size() - 4))) << c.file;
        EXPECT_TRUE(log.ContainsSubstring(eng::LogLevel::Error, c.error)) << c.file;
    }
}

TEST_F(ResourceStoreTest, LaterLayerReplacesADecoderInItsPlace) {
    folder.Write("pic.png", PngHeader(2, 2));
    folder.Write("pic.bytes", "raw");
    int decoded = 0;
    // Registering a known extension swaps its decoder and keeps its place before .bytes, so
    // pic.png is still found first. The size 7 x 7 differs from the file's 2 x 2, which shows that
    // the new decoder ran.
    store.RegisterLoader(".png",
                         [&decoded](eng::AssetSource source) -> std::shared_ptr<eng::Asset> {
                             ++decoded;
                             return std::make_shared<eng::TextureAsset>(
                                 source.origin, std::move(source.bytes), 7, 7);
                         });
    auto texture = eng::AssetCast<eng::TextureAsset>(store.Load("pic"));
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->Width(), 7);
    EXPECT_EQ(decoded, 1);
    EXPECT_EQ(store.Loaders().Extensions(),
              (std::vector<std::string>{".node", ".png", ".ogg", ".wav", ".bytes"}));
    // An extension has to be given with its leading dot.
    EXPECT_THROW(store.RegisterLoader("png", [](eng::AssetSource) { return nullptr; }),
                 std::invalid_argument);
}

TEST_F(ResourceStoreTest, StoreWithoutRootSaysSo) {
    eng::ResourceStore bare;
    eng::LogCapture log;
    EXPECT_FALSE(bare.Load("ResTxt/a_txtpkg"));
    EXPECT_TRUE(log.ContainsSubstring(eng::LogLevel::Error, "no asset folder set"));
}

TEST(EncodedMediaAsset, DecodesOnceAndRetriesAfterAFailure) {
    eng::AudioClipAsset clip("x.ogg", eng::Bytes{'O', 'g', 'g', 'S'}, eng::AudioFormat::Ogg);
    int calls = 0;
    // The exception passes through DecodeOnce and no result is kept, so the clip stays undecoded
    // and a later call can try again.
    auto failing = [&](const eng::Bytes&, const std::string&) -> std::shared_ptr<const int> {
        ++calls;
        throw std::runtime_error("device busy");
    };
    EXPECT_THROW(clip.DecodeOnce<int>(failing), std::runtime_error);
    EXPECT_FALSE(clip.IsDecoded());
    auto decode = [&](const eng::Bytes& bytes, const std::string&) {
        ++calls;
        return std::make_shared<const int>(static_cast<int>(bytes.size()));
    };
    EXPECT_EQ(*clip.DecodeOnce<int>(decode), 4);
    EXPECT_EQ(*clip.DecodeOnce<int>(decode), 4);
    // One failed call and one successful call make 2. The third DecodeOnce returned the kept
    // result, 4 for the four encoded bytes, without calling `decode`.
    EXPECT_EQ(calls, 2);
}

}  // namespace
