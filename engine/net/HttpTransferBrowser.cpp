// A page cannot wait for the network: blocking requests and fetch readers for "http" refuse
// with a clear error, and HttpFetch serves instead.
#include "engine/net/HttpSchemes.h"
#include "engine/net/HttpTransfer.h"

namespace eng {

Bytes PerformHttp(const HttpRequest& request, FetchControl&) {
    throw HttpError("a blocking request cannot run in a browser: " + request.url);
}

void RegisterHttpSchemes() {}

void UnregisterHttpSchemes() {}

}  // namespace eng
