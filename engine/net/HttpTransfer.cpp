/*
 * Performs a blocking HTTP request with libcurl and gives back the body, or throws HttpError.
 * PerformHttp sets up one easy handle and reuses it for each redirect hop; Drive runs the hop
 * through a multi handle, so a stop request is noticed even while the network is idle. Meanwhile
 * curl calls OnBody and OnProgress on the same thread, so the Transfer they share with PerformHttp
 * needs no lock. Redirects are followed here rather than by curl, so WhyRedirectRefused can judge
 * each target before it is contacted.
 */
#include "engine/net/HttpTransfer.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>

namespace eng {
namespace {

constexpr int kStopPollMs = 50;

// Concurrent first requests wait here for a single global initialisation. If it throws, the
// once_flag stays unset and the next request tries again.
void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            throw HttpError("libcurl could not be initialised");
    });
}

struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct MultiDeleter {
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};

struct Transfer {
    const HttpRequest& request;
    FetchControl& control;
    Bytes body;
    bool tooLarge = false;
};

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const std::size_t length = size * count;
    // body never exceeds the limit, so the subtraction cannot wrap. With a limit of 100 and 90
    // bytes held, a block of 10 is kept and one of 11 is refused. Returning less than length makes
    // curl fail the transfer; tooLarge records the real reason.
    if (length > transfer.request.limits.maxResponseBytes - transfer.body.size()) {
        transfer.tooLarge = true;
        return 0;
    }
    transfer.body.insert(transfer.body.end(), data, data + length);
    return length;
}

int OnProgress(void* user, curl_off_t downloadTotal, curl_off_t downloaded, curl_off_t,
               curl_off_t) {
    auto& transfer = *static_cast<Transfer*>(user);
    if (transfer.control.StopRequested().load(std::memory_order_relaxed))
        return 1;
    // The total is 0 while the size is unknown. 50 of 200 bytes reports 0.25; 200 of 200 still
    // reports 0.99.
    if (downloadTotal > 0) {
        const double fraction =
            static_cast<double>(downloaded) / static_cast<double>(downloadTotal);
        // 1 is kept for the finished request.
        transfer.control.SetProgress(static_cast<float>(std::min(fraction, 0.99)));
    }
    return 0;
}

// curl_easy_setopt is variadic and converts nothing, so T must be exactly the type the option
// reads. Hence the 0L and the casts in Configure.
template <typename T>
void Set(CURL* easy, CURLoption option, T value) {
    if (curl_easy_setopt(easy, option, value) != CURLE_OK)
        throw HttpError("libcurl refused an option for the request");
}

std::string TooLargeText(const HttpRequest& request) {
    return "reply larger than " + std::to_string(request.limits.maxResponseBytes) + " bytes";
}

// errorText and postBody belong to the caller because curl keeps pointers to them instead of
// copies; they must stay in place while transfers run.
void Configure(CURL* easy, Transfer& transfer, char* errorText, std::string& postBody) {
    const HttpRequest& request = transfer.request;
    const HttpLimits& limits = request.limits;
    Set(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are followed one by one below, each checked first.
    Set(easy, CURLOPT_FOLLOWLOCATION, 0L);
    Set(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connectTimeout.count()));
    Set(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.totalTimeout.count()));
    if (limits.lowSpeedBytesPerSecond > 0 && limits.lowSpeedTime.count() > 0) {
        Set(easy, CURLOPT_LOW_SPEED_LIMIT, limits.lowSpeedBytesPerSecond);
        Set(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(limits.lowSpeedTime.count()));
    }
    Set(easy, CURLOPT_NOSIGNAL, 1L);
    Set(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    Set(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!limits.caFile.empty())
        Set(easy, CURLOPT_CAINFO, limits.caFile.c_str());
    Set(easy, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");
    // Refuses early when the server announces a larger size; OnBody covers replies that announce
    // none.
    Set(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxResponseBytes));
    Set(easy, CURLOPT_USERAGENT, "tencards");
    Set(easy, CURLOPT_ERRORBUFFER, errorText);
    Set(easy, CURLOPT_WRITEFUNCTION, OnBody);
    Set(easy, CURLOPT_WRITEDATA, static_cast<void*>(&transfer));
    Set(easy, CURLOPT_XFERINFOFUNCTION, OnProgress);
    Set(easy, CURLOPT_XFERINFODATA, static_cast<void*>(&transfer));
    Set(easy, CURLOPT_NOPROGRESS, 0L);
    if (request.form) {
        postBody = EncodeForm(*request.form);
        Set(easy, CURLOPT_POST, 1L);
        Set(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(postBody.size()));
        Set(easy, CURLOPT_POSTFIELDS, postBody.c_str());
    }
}

// Drives the transfer while checking for a stop request; gives curl's result.
CURLcode Drive(CURLM* multi, CURL* easy, FetchControl& control) {
    if (curl_multi_add_handle(multi, easy) != CURLM_OK)
        throw HttpError("libcurl could not start the request");
    CURLcode result = CURLE_OK;
    for (;;) {
        int running = 0;
        if (curl_multi_perform(multi, &running) != CURLM_OK) {
            result = CURLE_FAILED_INIT;
            break;
        }
        if (running == 0) {
            int left = 0;
            // running reaching 0 does not tell success from failure; the result waits in the
            // message queue.
            while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
                if (message->msg == CURLMSG_DONE && message->easy_handle == easy)
                    result = message->data.result;
            }
            break;
        }
        if (control.StopRequested().load(std::memory_order_relaxed)) {
            result = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        // Returns early on socket activity, so kStopPollMs bounds the wait for a stop check
        // without slowing the data.
        curl_multi_poll(multi, nullptr, 0, kStopPollMs, nullptr);
    }
    // The handle must leave the multi before the next hop can add it again.
    curl_multi_remove_handle(multi, easy);
    return result;
}

struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

struct UrlParts {
    std::string scheme;
    std::string host;
};

// With flags 0 curl guesses no scheme, so "example.com/a" gives nullopt. Both parts are lowered so
// that comparisons ignore case: host "Example.COM" becomes "example.com".
std::optional<UrlParts> Parse(const std::string& text) {
    std::unique_ptr<CURLU, UrlDeleter> url(curl_url());
    if (!url || curl_url_set(url.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK)
        return std::nullopt;
    UrlParts parts;
    for (auto [part, out] :
         {std::pair{CURLUPART_SCHEME, &parts.scheme}, std::pair{CURLUPART_HOST, &parts.host}}) {
        char* value = nullptr;
        if (curl_url_get(url.get(), part, &value, 0) != CURLUE_OK)
            return std::nullopt;
        *out = value;
        curl_free(value);
        std::transform(out->begin(), out->end(), out->begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    }
    return parts;
}

}  // namespace

// From http on host a, http on a and https on b pass, while http on b is refused; from https, http
// is refused even on the same host. Ports are not compared, and an unreadable target gets the
// first message.
std::string WhyRedirectRefused(const std::string& from, const std::string& to) {
    const std::optional<UrlParts> source = Parse(from);
    const std::optional<UrlParts> target = Parse(to);
    if (!target || (target->scheme != "http" && target->scheme != "https"))
        return "Protocol of the redirect to " + to + " is not http or https";
    if (!source)
        return "the redirect comes from an unreadable URL " + from;
    if (source->scheme == "https" && target->scheme != "https")
        return "refused a redirect from https to http (" + to + ")";
    if (source->host != target->host && target->scheme != "https")
        return "refused a redirect to another host over http (" + to + ")";
    return "";
}

Bytes PerformHttp(const HttpRequest& request, FetchControl& control) {
    InitCurlOnce();
    std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
    std::unique_ptr<CURLM, MultiDeleter> multi(curl_multi_init());
    if (!easy || !multi)
        throw HttpError("libcurl could not make a request");

    Transfer transfer{request, control, {}, false};
    char errorText[CURL_ERROR_SIZE] = {};
    std::string postBody;
    Configure(easy.get(), transfer, errorText, postBody);
    const auto started = std::chrono::steady_clock::now();
    // With 0 the redirect branch below is skipped, so a redirect answer to a POST ends as an error
    // such as "HTTP 302".
    const int maxRedirects = request.form ? 0 : std::max(0, request.limits.maxRedirects);

    std::string url = request.url;
    for (int hop = 0;; ++hop) {
        Set(easy.get(), CURLOPT_URL, url.c_str());
        // The whole request, redirects included, keeps to the one time limit.
        const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - started);
        const auto left = request.limits.totalTimeout - spent;
        // Curl takes a time-out of 0 as no limit, so a used-up budget has to throw here. Of 300000
        // ms, 1200 spent on earlier hops leave 298800.
        if (left.count() <= 0)
            throw HttpError("Timeout was reached: the whole request took longer than " +
                            std::to_string(request.limits.totalTimeout.count()) + " ms");
        Set(easy.get(), CURLOPT_TIMEOUT_MS, static_cast<long>(left.count()));
        // Drops the body of a redirect answer, so the next hop has the full size limit again.
        transfer.body.clear();
        errorText[0] = '\0';

        const CURLcode result = Drive(multi.get(), easy.get(), control);
        // Checked before result, so an aborted transfer is reported as cancelled; a stop that
        // arrives just as the transfer completes discards the reply too.
        if (control.StopRequested().load(std::memory_order_relaxed))
            throw HttpError("request cancelled");
        // OnBody's refusal reaches result as a write error, so the flag is tested before the
        // general case.
        if (transfer.tooLarge || result == CURLE_FILESIZE_EXCEEDED)
            throw HttpError(TooLargeText(request));
        if (result != CURLE_OK) {
            std::string text = curl_easy_strerror(result);
            if (errorText[0] != '\0')
                text += std::string(": ") + errorText;
            const bool unreachable = result == CURLE_COULDNT_RESOLVE_HOST ||
                                     result == CURLE_COULDNT_RESOLVE_PROXY ||
                                     result == CURLE_COULDNT_CONNECT;
            throw HttpError(text, 0, unreachable);
        }
        long status = 0;
        curl_easy_getinfo(easy.get(), CURLINFO_RESPONSE_CODE, &status);
        char* location = nullptr;
        curl_easy_getinfo(easy.get(), CURLINFO_REDIRECT_URL, &location);
        if (status >= 300 && status <= 399 && location != nullptr && maxRedirects > 0) {
            // hop counts the redirects already followed: with a maximum of 5, hops 0 to 4 may move
            // on and a redirect at hop 5 throws.
            if (hop >= maxRedirects)
                throw HttpError("Number of redirects hit maximum amount (" +
                                std::to_string(maxRedirects) + ")");
            // location belongs to the easy handle and is already absolute; it is copied before the
            // handle is used again.
            const std::string next = location;
            if (const std::string why = WhyRedirectRefused(url, next); !why.empty())
                throw HttpError(why);
            url = next;
            continue;
        }
        if (status < 200 || status > 299)
            throw HttpError("HTTP " + std::to_string(status), status);
        control.SetProgress(1.0f);
        // body is a member, so without std::move it would be copied.
        return std::move(transfer.body);
    }
}

}  // namespace eng
