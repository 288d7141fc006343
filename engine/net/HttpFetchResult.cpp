#include "engine/net/HttpFetch.h"

#include <utility>

// How a fetch is asked for and what a finished one gives its owner, the same over libcurl and the
// browser's fetch.
namespace eng {
namespace {

const Bytes kNoBytes;
const std::string kNoError;

}  // namespace

HttpFetch::HttpFetch(HttpRequest request) : request_(std::move(request)) {}

std::shared_ptr<HttpFetch> HttpFetch::Get(std::string url, HttpLimits limits) {
    return Start(std::move(url), std::nullopt, std::move(limits));
}

std::shared_ptr<HttpFetch> HttpFetch::Post(std::string url, HttpForm form, HttpLimits limits) {
    return Start(std::move(url), std::move(form), std::move(limits));
}

HttpFetch::~HttpFetch() {
    Dispose();
}

const std::string& HttpFetch::Error() const {
    return IsDone() ? error_ : kNoError;
}

long HttpFetch::ErrorStatus() const {
    return IsDone() ? errorStatus_ : 0;
}

bool HttpFetch::Unreachable() const {
    return IsDone() && unreachable_;
}

const Bytes& HttpFetch::Bytes() const {
    return IsDone() && !disposed_ ? bytes_ : kNoBytes;
}

std::string HttpFetch::Text() const {
    const eng::Bytes& bytes = Bytes();
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace eng
