/*
 * Reads a URL or local path through a reader chosen by its scheme. Start looks the reader up in a
 * shared, mutex-guarded table and hands Run to the worker; Run stores the bytes or an error and
 * raises done_ last. Until then the accessors give empty values, so the owner polls instead of
 * touching fields the worker is writing. Dispose asks the reader to stop and waits for it before
 * releasing anything, and the destructor relies on that.
 */
#include "engine/resources/FileFetch.h"

#include "engine/core/Log.h"
#include "engine/resources/FileRead.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>
#include <stdexcept>
#include <utility>

namespace eng {
namespace {

struct SchemeTable {
    std::mutex mutex;
    std::map<std::string, FetchReader> readers;
};

Bytes ReadLocalFile(const std::string& url, FetchControl& control) {
    return ReadFileChunked(
        LocalPathOfFileUrl(url),
        [&control](std::size_t done, std::size_t total) {
            // An empty file counts as complete, which also avoids dividing by zero.
            control.SetProgress(total == 0 ? 1.0f
                                           : static_cast<float>(static_cast<double>(done) /
                                                                static_cast<double>(total)));
        },
        &control.StopRequested());
}

SchemeTable& Schemes() {
    static SchemeTable table;
    static std::once_flag builtIn;
    // Adds the local readers before any caller can see the table. The key "" is what UrlScheme
    // gives for a plain path.
    std::call_once(builtIn, [] {
        table.readers[""] = ReadLocalFile;
        table.readers["file"] = ReadLocalFile;
    });
    return table;
}

const Bytes kNoBytes;
const std::string kNoError;

}  // namespace

std::string UrlScheme(std::string_view url) {
    const auto sep = url.find("://");
    if (sep == std::string_view::npos || sep == 0)
        return "";
    std::string scheme(url.substr(0, sep));
    const bool plain = std::all_of(scheme.begin(), scheme.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '+' || c == '-' || c == '.';
    });
    if (!plain)
        return "";
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return scheme;
}

std::string LocalPathOfFileUrl(std::string_view url) {
    if (UrlScheme(url) != "file")
        return std::string(url);
    std::string_view rest = url.substr(url.find("://") + 3);
    if (rest.starts_with("localhost/"))
        rest.remove_prefix(9);
    if (!rest.starts_with('/'))
        return std::string(rest);
    while (rest.size() > 1 && rest[1] == '/')
        rest.remove_prefix(1);
    return std::string(rest);
}

void FileFetch::RegisterScheme(std::string scheme, FetchReader reader) {
    auto& table = Schemes();
    std::lock_guard lock(table.mutex);
    // Start looks up UrlScheme's lower-case result, so a scheme registered with capitals is not
    // found.
    table.readers[std::move(scheme)] = std::move(reader);
}

void FileFetch::UnregisterScheme(const std::string& scheme) {
    auto& table = Schemes();
    std::lock_guard lock(table.mutex);
    table.readers.erase(scheme);
}

FileFetch::FileFetch(std::string url) : url_(std::move(url)) {}

std::shared_ptr<FileFetch> FileFetch::Start(std::string url) {
    std::shared_ptr<FileFetch> fetch(new FileFetch(std::move(url)));
    const std::string scheme = UrlScheme(fetch->url_);
    FetchReader reader;
    {
        auto& table = Schemes();
        std::lock_guard lock(table.mutex);
        // Copied under the lock, so the fetch keeps its reader if the scheme is unregistered
        // meanwhile.
        if (auto it = table.readers.find(scheme); it != table.readers.end())
            reader = it->second;
    }
    if (!reader) {
        fetch->error_ =
            (scheme == "http" || scheme == "https")
                ? "FileFetch: http and https are not supported yet: " + fetch->url_
                : "FileFetch: unsupported URL scheme \"" + scheme + "\": " + fetch->url_;
        fetch->progress_.store(1.0f, std::memory_order_release);
        fetch->done_.store(true, std::memory_order_release);
        return fetch;
    }
    // raw stays valid because the destructor joins the worker; a shared_ptr here could make the
    // worker destroy the fetch and join itself.
    fetch->worker_.Start(
        [raw = fetch.get(), reader = std::move(reader)]() mutable { raw->Run(std::move(reader)); });
    return fetch;
}

void FileFetch::Run(FetchReader reader) {
    AtomicFetchControl control(progress_, stop_);
    try {
        bytes_ = reader(url_, control);
    } catch (const std::exception& e) {
        bytes_.clear();
        error_ = e.what();
    } catch (...) {
        bytes_.clear();
        error_ = "FileFetch: unknown failure reading " + url_;
    }
    // A reader may finish normally after a stop request; its bytes are dropped, but an error it
    // already raised is kept.
    if (error_.empty() && stop_.load(std::memory_order_relaxed)) {
        bytes_.clear();
        error_ = "FileFetch: disposed while reading " + url_;
    }
    progress_.store(1.0f, std::memory_order_release);
    // Last, with release order: whoever sees done_ set through an acquire load also sees bytes_
    // and error_ complete.
    done_.store(true, std::memory_order_release);
}

FileFetch::~FileFetch() {
    Dispose();
}

const std::string& FileFetch::Error() const {
    return IsDone() ? error_ : kNoError;
}

const Bytes& FileFetch::Bytes() const {
    return IsDone() && !disposed_ ? bytes_ : kNoBytes;
}

std::shared_ptr<ResourceBundle> FileFetch::Bundle() {
    if (bundle_ || bundleTried_ || disposed_ || !IsDone() || !error_.empty())
        return bundle_;
    // Set before parsing, so a failed parse is logged once and later calls return null without
    // repeating it.
    bundleTried_ = true;
    try {
        bundle_ = ResourceBundle::Parse(bytes_, url_);
    } catch (const std::exception& e) {
        Log::Error(std::string("FileFetch: ") + e.what());
    }
    return bundle_;
}

void FileFetch::Dispose() {
    stop_.store(true, std::memory_order_relaxed);
    // Must precede the clearing below, since Run may write bytes_ until it ends.
    worker_.Join();
    disposed_ = true;
    bytes_.clear();
    bytes_.shrink_to_fit();
    bundle_.reset();
}

}  // namespace eng
