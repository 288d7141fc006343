/*
 * Plugs blocking HTTP GETs into FileFetch by registering one reader for both schemes.
 */
#include "engine/net/HttpSchemes.h"

#include "engine/net/HttpTransfer.h"
#include "engine/resources/FileFetch.h"

namespace eng {
namespace {

// The defaults are read at each fetch, so a later SetDefaults applies without registering again.
Bytes ReadOverHttp(const std::string& url, FetchControl& control) {
    return PerformHttp(HttpRequest{url, std::nullopt, HttpLimits::Defaults()}, control);
}

}  // namespace

void RegisterHttpSchemes() {
    FileFetch::RegisterScheme("http", ReadOverHttp);
    FileFetch::RegisterScheme("https", ReadOverHttp);
}

void UnregisterHttpSchemes() {
    FileFetch::UnregisterScheme("http");
    FileFetch::UnregisterScheme("https");
}

}  // namespace eng
