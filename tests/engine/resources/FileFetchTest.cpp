/*
 * Starts file fetches on worker threads and polls them from the test thread, as their users do, to
 * check bytes, errors, progress, disposal, custom URL schemes and opening the result as a bundle.
 * Files come from a temporary folder per test. A failed fetch also counts as done, so each test
 * waits for the end first and then looks at the error or the bytes. The last test calls the
 * chunked reader directly, without a worker.
 */
#include "engine/resources/FileFetch.h"
#include "engine/resources/FileRead.h"

#include "engine/core/Log.h"
#include "tests/engine/resources/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using testing_support::TempFolder;

// Polls like the frame thread does, with a generous bound.
void WaitDone(const eng::FileFetch& fetch) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!fetch.IsDone() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // A fatal assertion leaves only this helper, so the calling test continues after a timeout,
    // though it is marked as failed.
    ASSERT_TRUE(fetch.IsDone());
}

TEST(FileFetch, ReadsALocalFileThroughAFileUrl) {
    TempFolder folder;
    const std::string path = folder.Write("ResTxt/HeroConfig_txtpkg.bytes", "table bytes");
    // Built the way the loader builds it: "file:///" followed by an absolute path.
    for (const std::string& url : {"file:///" + path, "file://" + path, path}) {
        auto fetch = eng::FileFetch::Start(url);
        WaitDone(*fetch);
        EXPECT_EQ(fetch->Error(), "") << url;
        EXPECT_FLOAT_EQ(fetch->Progress(), 1.0f);
        EXPECT_EQ(std::string(fetch->Bytes().begin(), fetch->Bytes().end()), "table bytes");
    }
}

TEST(FileFetch, FailuresEndWithATextAndNoBytes) {
    TempFolder folder;
    std::filesystem::create_directories(folder.Path() / "dir");
    struct Case {
        std::string url;
        std::string error;
    };
    // Upper-case "HTTPS" must be recognised like lower case. Only a part of each message is
    // compared, as the full text may also hold the temporary path.
    const Case cases[] = {
        {"file:///" + (folder / "missing.bytes"), "missing.bytes: file not found"},
        {folder / "dir", "dir: not a regular file"},
        {"http://example.invalid/version.txt", "http and https are not supported yet"},
        {"HTTPS://example.invalid/a", "http and https are not supported yet"},
        {"ftp://host/a", "unsupported URL scheme \"ftp\""},
    };
    for (const auto& c : cases) {
        auto fetch = eng::FileFetch::Start(c.url);
        WaitDone(*fetch);
        EXPECT_NE(fetch->Error().find(c.error), std::string::npos)
            << c.url << ": " << fetch->Error();
        EXPECT_TRUE(fetch->Bytes().empty());
        EXPECT_FALSE(fetch->Bundle());
    }
}

TEST(FileFetch, FileUrlsMapToLocalPaths) {
    // The rules behind the pairs: a doubled leading slash shrinks to one, the host "localhost" is
    // dropped, the scheme ignores case, text without a scheme passes unchanged, and percent
    // escapes are not decoded, so "%20" stays as it is.
    const std::pair<const char*, const char*> cases[] = {
        {"file:///a/b", "/a/b"},
        {"file:////home/x/android/f", "/home/x/android/f"},
        {"file://localhost/a", "/a"},
        {"FILE:///a", "/a"},
        {"relative/path", "relative/path"},
        {"/abs/path", "/abs/path"},
        {"file:///a%20b", "/a%20b"},
    };
    for (const auto& [url, path] : cases)
        EXPECT_EQ(eng::LocalPathOfFileUrl(url), path) << url;
}

TEST(FileFetch, DisposedWhileInFlightStopsCleanly) {
    TempFolder folder;
    // 8 MiB makes it likely that the read is still going on when the fetch is disposed or dropped.
    const std::string path = folder.Write("big.bytes", std::string(8 << 20, 'x'));
    for (int i = 0; i < 20; ++i) {
        auto fetch = eng::FileFetch::Start(path);
        // Even rounds dispose before dropping the fetch; odd rounds drop it without disposing.
        if (i % 2 == 0)
            fetch->Dispose();
        // Bytes may be visible only once the fetch is done; a partly filled buffer must not show.
        EXPECT_TRUE(fetch->Bytes().empty() || fetch->IsDone());
        // Dropping the last holder while the worker may still run must wait for it.
    }
    auto fetch = eng::FileFetch::Start(path);
    fetch->Dispose();
    // A second Dispose must do no harm. The checks below follow without waiting, so a disposed
    // fetch has to report done and empty at once.
    fetch->Dispose();
    EXPECT_TRUE(fetch->IsDisposed());
    EXPECT_TRUE(fetch->IsDone());
    EXPECT_TRUE(fetch->Bytes().empty());
}

TEST(FileFetch, ProgressGrowsWhileABigFileIsRead) {
    TempFolder folder;
    const std::string path = folder.Write("big.bytes", std::string(4 << 20, 'y'));
    auto fetch = eng::FileFetch::Start(path);
    float last = 0.0f;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!fetch->IsDone() && std::chrono::steady_clock::now() < deadline) {
        const float now = fetch->Progress();
        // Progress may stand still between two polls but must not go back or pass 1.
        EXPECT_GE(now, last);
        EXPECT_LE(now, 1.0f);
        last = now;
    }
    WaitDone(*fetch);
    EXPECT_EQ(fetch->Bytes().size(), 4u << 20);
}

TEST(FileFetch, RegisteredSchemeReaderRunsOnTheWorker) {
    // Registration is shared by all fetches, not tied to one, which is why the test removes its
    // scheme again. What the reader returns becomes the bytes, and the text of what it throws
    // becomes the error.
    eng::FileFetch::RegisterScheme("test", [](const std::string& url, eng::FetchControl& control) {
        control.SetProgress(0.5f);
        if (url.ends_with("fail"))
            throw std::runtime_error("server said no");
        return eng::Bytes{'o', 'k'};
    });
    auto ok = eng::FileFetch::Start("test://host/a");
    auto failed = eng::FileFetch::Start("test://host/fail");
    // Both fetches finish before the scheme is removed, so the removal cannot affect them.
    WaitDone(*ok);
    WaitDone(*failed);
    eng::FileFetch::UnregisterScheme("test");
    EXPECT_EQ(ok->Bytes(), (eng::Bytes{'o', 'k'}));
    EXPECT_EQ(failed->Error(), "server said no");
    auto gone = eng::FileFetch::Start("test://host/a");
    WaitDone(*gone);
    EXPECT_NE(gone->Error().find("unsupported URL scheme"), std::string::npos);
}

TEST(FileFetch, OpensItsBytesAsABundleOnce) {
    TempFolder folder;
    const std::string bundlePath = folder.Write(
        "ResBundle/a_uipkg.assetBundle", eng::ResourceBundle::Write({{"a_uipkg.bytes", {'z'}}}));
    const std::string plainPath = folder.Write("ResBundle/b_uipkg.assetBundle", "plain text");

    auto fetch = eng::FileFetch::Start(bundlePath);
    WaitDone(*fetch);
    // Asking for the opened bundle does not open it; the Bundle() call below does, and later calls
    // give the same object.
    EXPECT_FALSE(fetch->OpenedBundle());
    auto bundle = fetch->Bundle();
    ASSERT_TRUE(bundle);
    EXPECT_EQ(fetch->Bundle(), bundle);
    EXPECT_EQ(fetch->OpenedBundle(), bundle);
    EXPECT_EQ(bundle->EntryNames(), std::vector<std::string>{"a_uipkg.bytes"});

    auto plain = eng::FileFetch::Start(plainPath);
    WaitDone(*plain);
    eng::LogCapture log;
    EXPECT_FALSE(plain->Bundle());
    EXPECT_FALSE(plain->Bundle());
    // Two failed calls but one log entry: the failure is remembered and the bytes are not parsed
    // again.
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 1);
    EXPECT_TRUE(log.ContainsSubstring(eng::LogLevel::Error, "b_uipkg.assetBundle: bad bundle"));
    // The bytes stay readable for callers that want them raw.
    EXPECT_EQ(plain->Bytes().size(), 10u);
}

}  // namespace

namespace {

// Every asset file stays in memory while its asset lives: the buffer must be the file's size,
// not a read chunk's, whatever the file's size against the chunk.
TEST(ReadFileChunked, KeepsBuffersTheSizeOfTheirFiles) {
    TempFolder folder;
    constexpr std::size_t kChunk = 1 << 12;
    // The sizes cover empty, far below, one below, exactly, one above and several chunks with a
    // rest: 4095, 4096, 4097 and 12305 bytes at the upper end.
    for (std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{100}, kChunk - 1, kChunk,
                             kChunk + 1, 3 * kChunk + 17}) {
        std::string text(size, 'x');
        // The repeating alphabet reveals swapped or repeated chunks: 4096 % 26 is 14, so the
        // second chunk starts with 'o' and not 'a'.
        for (std::size_t i = 0; i < size; ++i)
            text[i] = static_cast<char>('a' + i % 26);
        const std::string path = folder.Write("f" + std::to_string(size) + ".bytes", text);
        const eng::Bytes bytes = eng::ReadFileChunked(path, {}, nullptr, kChunk);
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), text) << size;
        // Spare capacity would be memory held for as long as the bytes live.
        EXPECT_EQ(bytes.capacity(), bytes.size()) << size;
    }
}

}  // namespace
