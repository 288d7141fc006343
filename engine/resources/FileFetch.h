#pragma once

#include "engine/resources/Asset.h"
#include "engine/resources/FetchWorker.h"
#include "engine/resources/ResourceBundle.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace eng {

// What a scheme reader sees of its fetch while it runs on the worker thread.
class FetchControl {
  public:
    virtual ~FetchControl() = default;
    // Fraction 0..1 read so far.
    virtual void SetProgress(float progress) = 0;
    // Set when the fetch is disposed of; a reader should return soon after.
    virtual const std::atomic<bool>& StopRequested() const = 0;
};

// The FetchControl of a fetch that keeps its progress and stop flag in atomics.
class AtomicFetchControl final : public FetchControl {
  public:
    AtomicFetchControl(std::atomic<float>& progress, const std::atomic<bool>& stop)
        : progress_(progress), stop_(stop) {}
    void SetProgress(float progress) override {
        progress_.store(std::clamp(progress, 0.0f, 1.0f), std::memory_order_release);
    }
    const std::atomic<bool>& StopRequested() const override { return stop_; }

  private:
    std::atomic<float>& progress_;
    const std::atomic<bool>& stop_;
};

// Reads `url` on the worker thread and returns its bytes, or throws std::runtime_error whose
// text becomes the fetch's error.
using FetchReader = std::function<Bytes(const std::string& url, FetchControl& control)>;

// An asynchronous fetch of a local file ("file://" URL or plain path). A FetchWorker reads;
// the frame thread polls Progress() and IsDone() and, once done, reads Error(), Bytes() and
// Bundle(). Other schemes go to readers registered with RegisterScheme; "http" and "https"
// have none yet and end with a "not supported" error.
class FileFetch {
  public:
    static std::shared_ptr<FileFetch> Start(std::string url);

    // Adds or replaces the reader of a scheme ("http"); "file" is built in.
    static void RegisterScheme(std::string scheme, FetchReader reader);
    static void UnregisterScheme(const std::string& scheme);

    // Stops the worker (waiting for it) before anything is freed.
    ~FileFetch();
    FileFetch(const FileFetch&) = delete;
    FileFetch& operator=(const FileFetch&) = delete;

    const std::string& Url() const { return url_; }
    float Progress() const { return progress_.load(std::memory_order_acquire); }
    bool IsDone() const { return done_.load(std::memory_order_acquire); }
    // Empty while running and after success.
    const std::string& Error() const;
    // The bytes read; empty while running, after a failure and after Dispose.
    const eng::Bytes& Bytes() const;
    // The bytes opened as a resource bundle, on first call; null while running, after a
    // failure, after Dispose, or when the bytes are not a bundle (an error is logged once).
    std::shared_ptr<ResourceBundle> Bundle();
    // The bundle when one has been opened, without opening one.
    std::shared_ptr<ResourceBundle> OpenedBundle() const { return bundle_; }

    // Stops the worker, waits for it and frees the bytes and the bundle. Safe to repeat.
    void Dispose();
    bool IsDisposed() const { return disposed_; }

  private:
    explicit FileFetch(std::string url);
    void Run(FetchReader reader);

    std::string url_;
    std::atomic<float> progress_{0.0f};
    std::atomic<bool> done_{false};
    std::atomic<bool> stop_{false};
    std::string error_;
    eng::Bytes bytes_;
    std::shared_ptr<ResourceBundle> bundle_;
    bool bundleTried_ = false;
    bool disposed_ = false;
    FetchWorker worker_;
};

// The local path a "file://" URL or plain path names: "file:///a/b" and "file://localhost/a/b"
// give "/a/b"; repeated leading slashes collapse into one. No percent-decoding: the game
// builds its URLs by joining paths.
std::string LocalPathOfFileUrl(std::string_view url);

// The scheme of "scheme://rest" in lower case, or "" for a plain path.
std::string UrlScheme(std::string_view url);

}  // namespace eng
