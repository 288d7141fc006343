#include "engine/net/HttpFetch.h"

// What a finished fetch gives its owner, the same over libcurl and the browser's fetch.
namespace eng {
namespace {

const Bytes kNoBytes;
const std::string kNoError;

}  // namespace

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
