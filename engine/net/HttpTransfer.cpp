#include "engine/net/HttpTransfer.h"

#include <curl/curl.h>

#include <algorithm>
#include <memory>
#include <mutex>

namespace eng {
namespace {

constexpr int kStopPollMs = 50;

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
    if (downloadTotal > 0) {
        const double fraction =
            static_cast<double>(downloaded) / static_cast<double>(downloadTotal);
        // 1 is kept for the finished request.
        transfer.control.SetProgress(static_cast<float>(std::min(fraction, 0.99)));
    }
    return 0;
}

template <typename T>
void Set(CURL* easy, CURLoption option, T value) {
    if (curl_easy_setopt(easy, option, value) != CURLE_OK)
        throw HttpError("libcurl refused an option for the request");
}

std::string TooLargeText(const HttpRequest& request) {
    return "reply larger than " + std::to_string(request.limits.maxResponseBytes) + " bytes";
}

void Configure(CURL* easy, Transfer& transfer, char* errorText, std::string& postBody) {
    const HttpRequest& request = transfer.request;
    const HttpLimits& limits = request.limits;
    Set(easy, CURLOPT_URL, request.url.c_str());
    Set(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    Set(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    Set(easy, CURLOPT_FOLLOWLOCATION, 1L);
    Set(easy, CURLOPT_MAXREDIRS, static_cast<long>(std::max(0, limits.maxRedirects)));
    Set(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connectTimeout.count()));
    Set(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.totalTimeout.count()));
    Set(easy, CURLOPT_NOSIGNAL, 1L);
    Set(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    Set(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!limits.caFile.empty())
        Set(easy, CURLOPT_CAINFO, limits.caFile.c_str());
    Set(easy, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");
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
        curl_multi_poll(multi, nullptr, 0, kStopPollMs, nullptr);
    }
    curl_multi_remove_handle(multi, easy);
    return result;
}

}  // namespace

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

    const CURLcode result = Drive(multi.get(), easy.get(), control);
    if (control.StopRequested().load(std::memory_order_relaxed))
        throw HttpError("request cancelled");
    if (transfer.tooLarge || result == CURLE_FILESIZE_EXCEEDED)
        throw HttpError(TooLargeText(request));
    if (result != CURLE_OK) {
        std::string text = curl_easy_strerror(result);
        if (errorText[0] != '\0')
            text += std::string(": ") + errorText;
        throw HttpError(text);
    }
    long status = 0;
    curl_easy_getinfo(easy.get(), CURLINFO_RESPONSE_CODE, &status);
    if (status < 200 || status > 299)
        throw HttpError("HTTP " + std::to_string(status), status);
    control.SetProgress(1.0f);
    return std::move(transfer.body);
}

}  // namespace eng
