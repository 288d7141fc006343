// HttpFetch over the browser's fetch: the request runs in the page's event loop and its
// callbacks arrive between frames on the one thread there is, so no worker is needed.
#include "engine/net/HttpFetch.h"

#include <emscripten/fetch.h>

#include <cstring>
#include <functional>
#include <utility>

namespace eng {
namespace {

// The fetch in flight for an HttpFetch; it outlives a disposed HttpFetch until the browser
// reports the request closed.
struct BrowserRequest {
    // Null once the HttpFetch is disposed; the callbacks then leave it alone.
    HttpFetch* owner = nullptr;
    // Kept here rather than in Run because the browser may still read the form after Run has
    // returned.
    std::string body;
    std::string contentType = "application/x-www-form-urlencoded";
    // Name and value pairs ended by a null. Run fills the second slot for a POST, so the third is
    // the terminator.
    const char* headers[3] = {"Content-Type", nullptr, nullptr};
};

}  // namespace

// The browser's callbacks; a friend of HttpFetch.
struct HttpFetchBrowserAccess {
    static void Succeeded(emscripten_fetch_t* fetch);
    static void Failed(emscripten_fetch_t* fetch);
    static void Progressed(emscripten_fetch_t* fetch);
};

// The callbacks need the page's event loop, so a caller that spins on IsDone would wait forever.
bool HttpFetch::FinishesInsideALoop() {
    return false;
}

std::shared_ptr<HttpFetch> HttpFetch::Start(std::string url, std::optional<HttpForm> form,
                                            HttpLimits limits) {
    std::shared_ptr<HttpFetch> fetch(
        new HttpFetch(HttpRequest{std::move(url), std::move(form), std::move(limits)}));
    fetch->Run();
    return fetch;
}

// Only starts the request and returns; Settle finishes it later from a callback. The
// BrowserRequest is freed by Finish, or here when the request cannot be started.
void HttpFetch::Run() {
    auto* browser = new BrowserRequest;
    browser->owner = this;
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, request_.form ? "POST" : "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(request_.limits.totalTimeout.count());
    attr.userData = browser;
    attr.onsuccess = HttpFetchBrowserAccess::Succeeded;
    attr.onerror = HttpFetchBrowserAccess::Failed;
    attr.onprogress = HttpFetchBrowserAccess::Progressed;
    if (request_.form) {
        browser->body = EncodeForm(*request_.form);
        // Points into the request's own string, which lives as long as the request does.
        browser->headers[1] = browser->contentType.c_str();
        attr.requestHeaders = browser->headers;
        attr.requestData = browser->body.data();
        attr.requestDataSize = browser->body.size();
    }
    // Set before the call, so that Settle could clear it even if a callback came during the call.
    pending_ = browser;
    // No fetch means no callback will come, so the request is freed and the error published here;
    // otherwise a poller would never see the end.
    if (!emscripten_fetch(&attr, request_.url.c_str())) {
        pending_ = nullptr;
        delete browser;
        error_ = "the browser refused the request for " + request_.url;
        progress_.store(1.0f, std::memory_order_release);
        done_.store(true, std::memory_order_release);
    }
}

namespace {

// The common end of a request, whether it succeeded or failed. The owner is served first, because
// the reply data belongs to the fetch and Settle copies it before the close releases it. With no
// owner left, only the cleanup runs.
void Finish(emscripten_fetch_t* fetch, const std::function<void(HttpFetch&)>& apply) {
    auto* browser = static_cast<BrowserRequest*>(fetch->userData);
    if (browser->owner)
        apply(*browser->owner);
    delete browser;
    emscripten_fetch_close(fetch);
}

}  // namespace

void HttpFetchBrowserAccess::Succeeded(emscripten_fetch_t* fetch) {
    Finish(fetch, [fetch](HttpFetch& owner) {
        owner.Settle(fetch->status, fetch->data, fetch->numBytes, {});
    });
}

// Status 0 means no HTTP reply came, so a failure text is passed and Settle marks the server
// unreachable. With a real status the text stays empty, and Settle makes its own, such as "HTTP
// 404".
void HttpFetchBrowserAccess::Failed(emscripten_fetch_t* fetch) {
    Finish(fetch, [fetch](HttpFetch& owner) {
        owner.Settle(
            fetch->status, nullptr, 0,
            fetch->status == 0 ? "the browser could not reach " + owner.Url() : std::string());
    });
}

void HttpFetchBrowserAccess::Progressed(emscripten_fetch_t* fetch) {
    auto* browser = static_cast<BrowserRequest*>(fetch->userData);
    // A total of 0 means the size is unknown; returning here also keeps ReportProgress from
    // dividing by zero.
    if (!browser->owner || fetch->totalBytes == 0)
        return;
    // The bytes before this chunk count too: offset 3000 plus 1000 bytes out of 8000 reports 0.5.
    browser->owner->ReportProgress(fetch->dataOffset + fetch->numBytes, fetch->totalBytes);
}

void HttpFetch::ReportProgress(std::uint64_t done, std::uint64_t total) {
    progress_.store(static_cast<float>(static_cast<double>(done) / static_cast<double>(total)),
                    std::memory_order_release);
}

// The first matching case wins: no reply, then a status outside 200 to 299, then a body over the
// limit. A body of exactly the limit is accepted. The body is stored only when none of these
// apply, so an error always leaves it empty.
void HttpFetch::Settle(unsigned short status, const char* data, std::uint64_t size,
                       const std::string& failure) {
    // Finish deletes the request right after this, so a later Dispose must not find the pointer.
    pending_ = nullptr;
    if (!failure.empty()) {
        error_ = failure;
        unreachable_ = status == 0;
    } else if (status < 200 || status > 299) {
        error_ = "HTTP " + std::to_string(status);
        errorStatus_ = status;
    } else if (size > request_.limits.maxResponseBytes) {
        error_ = "reply larger than " + std::to_string(request_.limits.maxResponseBytes) + " bytes";
    } else {
        bytes_.assign(data, data + size);
    }
    progress_.store(1.0f, std::memory_order_release);
    // Comes after the result is in place, so that IsDone never announces a half-written one.
    done_.store(true, std::memory_order_release);
}

void HttpFetch::Dispose() {
    // The browser still calls back once; the request forgets its owner and frees itself then.
    if (pending_) {
        static_cast<BrowserRequest*>(pending_)->owner = nullptr;
        pending_ = nullptr;
        if (!IsDone()) {
            // A cancelled request ends as a failure at once, so pollers need not wait for the
            // browser's callback. One that had already finished keeps its own error.
            error_ = "request cancelled";
            progress_.store(1.0f, std::memory_order_release);
            done_.store(true, std::memory_order_release);
        }
    }
    disposed_ = true;
    bytes_.clear();
    bytes_.shrink_to_fit();
}

}  // namespace eng
