/*
 * Runs the blocking transfer on a worker thread that shares only atomics with the frame thread
 * until it is done. Dispose raises the stop flag and joins before it touches the body.
 */
#include "engine/net/HttpFetch.h"

#include <algorithm>
#include <utility>

namespace eng {
bool HttpFetch::FinishesInsideALoop() {
    return true;
}

std::shared_ptr<HttpFetch> HttpFetch::Start(std::string url, std::optional<HttpForm> form,
                                            HttpLimits limits) {
    std::shared_ptr<HttpFetch> fetch(
        new HttpFetch(HttpRequest{std::move(url), std::move(form), std::move(limits)}));
    // Captures a plain pointer, so the worker does not keep the fetch alive.
    fetch->worker_ = std::thread([raw = fetch.get()] { raw->Run(); });
    return fetch;
}

void HttpFetch::Run() {
    AtomicFetchControl control(progress_, stop_);
    try {
        bytes_ = PerformHttp(request_, control);
    } catch (const HttpError& e) {
        bytes_.clear();
        error_ = e.what();
        errorStatus_ = e.Status();
        unreachable_ = e.Unreachable();
    } catch (const std::exception& e) {
        bytes_.clear();
        error_ = e.what();
    }
    progress_.store(1.0f, std::memory_order_release);
    // Stored last with release order: a reader that sees true through IsDone also sees the body
    // and error written before.
    done_.store(true, std::memory_order_release);
}

void HttpFetch::Dispose() {
    stop_.store(true, std::memory_order_relaxed);
    if (worker_.joinable())
        worker_.join();
    disposed_ = true;
    bytes_.clear();
    bytes_.shrink_to_fit();
}

}  // namespace eng
