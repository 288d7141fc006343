#pragma once

#include "engine/net/HttpLimits.h"
#include "engine/resources/Asset.h"
#include "engine/resources/FileFetch.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace eng {

// Form fields in the order they are sent.
using HttpForm = std::vector<std::pair<std::string, std::string>>;

// One GET, or a form POST when `form` is set.
struct HttpRequest {
    std::string url;
    std::optional<HttpForm> form;
    HttpLimits limits = HttpLimits::Defaults();
};

// Why a request failed, as one line: "HTTP 404", a connection or TLS failure, a time-out, a
// reply over the size limit, or a cancellation. `Status()` is the HTTP status when there was one;
// `Unreachable()` says the server could not be reached at all (no name, no connection).
class HttpError : public std::runtime_error {
  public:
    HttpError(const std::string& text, long status = 0, bool unreachable = false)
        : std::runtime_error(text), status_(status), unreachable_(unreachable) {}
    long Status() const { return status_; }
    bool Unreachable() const { return unreachable_; }

  private:
    long status_;
    bool unreachable_;
};

// Runs `request` on the calling thread (a worker thread: it blocks) and gives the body of a
// 2xx reply. Only http and https are spoken, also after a redirect (see WhyRedirectRefused);
// a transfer that stalls under the low-speed limit is given up; certificates are verified;
// proxies are never used for loopback addresses. `control` gets the progress and is asked about
// once every 50 ms whether to stop. Throws HttpError.
Bytes PerformHttp(const HttpRequest& request, FetchControl& control);

// Why a redirect from `from` to `to` is not followed, or "": only http and https, never from
// https to http, and to another host only over https.
std::string WhyRedirectRefused(const std::string& from, const std::string& to);

// "a=1&b=x%20y": the fields percent-encoded as an HTML form sends them.
std::string EncodeForm(const HttpForm& form);

// The text of a URL path with every byte outside the unreserved set and "/" percent-encoded.
std::string EncodeUrlPath(const std::string& path);

}  // namespace eng
