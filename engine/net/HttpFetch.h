#pragma once

#include "engine/net/HttpTransfer.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace eng {

// An asynchronous HTTP GET or form POST. A worker thread runs the request (in a browser, the
// browser's fetch does, between frames); the frame thread polls Progress() and IsDone() and, once
// done, reads Error(), Bytes() and Text(). Disposing (or destroying) it while in flight cancels the
// request and waits for the worker.
class HttpFetch {
  public:
    static std::shared_ptr<HttpFetch> Get(std::string url,
                                          HttpLimits limits = HttpLimits::Defaults());
    static std::shared_ptr<HttpFetch> Post(std::string url, HttpForm form,
                                           HttpLimits limits = HttpLimits::Defaults());
    // A POST when `form` is set, else a GET.
    static std::shared_ptr<HttpFetch> Start(std::string url, std::optional<HttpForm> form,
                                            HttpLimits limits = HttpLimits::Defaults());

    // Whether a request can finish while the caller loops without returning to its host: true
    // with a worker thread, false in a browser, whose fetch answers only between frames.
    static bool FinishesInsideALoop();

    ~HttpFetch();
    HttpFetch(const HttpFetch&) = delete;
    HttpFetch& operator=(const HttpFetch&) = delete;

    const std::string& Url() const { return request_.url; }
    bool IsPost() const { return request_.form.has_value(); }
    float Progress() const { return progress_.load(std::memory_order_acquire); }
    bool IsDone() const { return done_.load(std::memory_order_acquire); }
    // Empty while running and after success.
    const std::string& Error() const;
    // The HTTP status of a failed reply ("HTTP 404"); 0 otherwise.
    long ErrorStatus() const;
    // Whether it failed because the server could not be reached at all (offline, no such host,
    // nothing listening).
    bool Unreachable() const;
    // The reply body; empty while running, after a failure and after Dispose.
    const eng::Bytes& Bytes() const;
    std::string Text() const;

    // Cancels a running request, waits for the worker and frees the body. Safe to repeat.
    void Dispose();
    bool IsDisposed() const { return disposed_; }

  private:
    friend struct HttpFetchBrowserAccess;

    explicit HttpFetch(HttpRequest request);
    void Run();
    // The browser's form: its callbacks deliver progress and the end of the request.
    void ReportProgress(std::uint64_t done, std::uint64_t total);
    void Settle(unsigned short status, const char* data, std::uint64_t size,
                const std::string& failure);

    HttpRequest request_;
    std::atomic<float> progress_{0.0f};
    std::atomic<bool> done_{false};
    std::atomic<bool> stop_{false};
    std::string error_;
    long errorStatus_ = 0;
    bool unreachable_ = false;
    eng::Bytes bytes_;
    bool disposed_ = false;
    std::thread worker_;
    // The browser's request in flight, if any.
    void* pending_ = nullptr;
};

}  // namespace eng
