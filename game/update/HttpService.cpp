/*
 * Shares one fetch among loads of the same URL and answers each of them with its own parameter.
 * Load only queues; Update first answers finished or timed-out requests, then removes them, and
 * last admits loads queued in earlier frames. Admit either starts a fetch or joins the one in
 * DownloadList. The queues of callbacks and parameters in a request must stay in step, since
 * Answer takes one from the front of each per load.
 */
#include "game/update/HttpService.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "game/core/RealTime.h"
#include "game/update/AppMainNode.h"

#include <utility>

namespace game {
namespace {

const HttpService::FinishCallback& NoFinish() {
    static const auto callback = HttpService::FinishCallback::Closure(
        [](const std::shared_ptr<eng::HttpFetch>&, const std::any&) {});
    return callback;
}

// Stands in when a load gives no progress callback. Update tests the timeout only while a request
// has a progress entry, so this entry also keeps the timeout working.
const HttpService::ProgressCallback& NoProgress() {
    static const auto callback =
        HttpService::ProgressCallback::Closure([](const std::shared_ptr<eng::HttpFetch>&) {});
    return callback;
}

}  // namespace

// The timeout runs from here, when the load is admitted, and not from the call to Load. Zero or a
// negative value selects kDefaultTimeout.
HttpService::URLRequest::URLRequest(std::string url, std::optional<eng::HttpForm> requestForm,
                                    std::int32_t timeout)
    : Url(std::move(url)),
      form(std::move(requestForm)),
      startTime(RealTime::time()),
      Timeout(timeout > 0 ? timeout : kDefaultTimeout) {
    wwwObject = eng::HttpFetch::Start(Url, form);
}

// Looks for an existing component before adding one, so that requests for the same URL meet in one
// DownloadList. Null without a world, in which case nothing is cached.
HttpService* HttpService::Singleton() {
    if (HttpService* existing = sInstance.Get())
        return existing;
    eng::Node* node = FindOrMakeAppMainNode();
    if (!node)
        return nullptr;
    HttpService* service = node->GetComponent<HttpService>();
    if (!service)
        service = node->AddComponent<HttpService>();
    sInstance = service;
    return service;
}

void HttpService::Load(const std::string& url, FinishCallback callback, std::any param,
                       std::int32_t timeout) {
    Load(url, std::move(callback), NoProgress(), std::move(param), timeout);
}

void HttpService::Load(const std::string& url, FinishCallback callback, std::int32_t timeout) {
    eng::Log::Message("[Http Service] " + url);
    Load(url, std::move(callback), NoProgress(), std::any(), timeout);
}

void HttpService::Load(const std::string& url, FinishCallback callback, eng::HttpForm form,
                       std::any param, std::int32_t timeout) {
    // An empty URL is only logged: nothing is queued and the callback never runs.
    if (url.empty()) {
        eng::Log::Error("[Http Service] URL is NULL");
        return;
    }
    Load(url, callback ? std::move(callback) : NoFinish(), NoProgress(), std::move(param),
         std::optional<eng::HttpForm>(std::move(form)), timeout);
}

void HttpService::Load(const std::string& url, FinishCallback callback,
                       ProgressCallback progressCallback, std::any param, std::int32_t timeout) {
    if (url.empty()) {
        eng::Log::Error("[Http Service] URL is NULL");
        return;
    }
    Load(url, callback ? std::move(callback) : NoFinish(),
         progressCallback ? std::move(progressCallback) : NoProgress(), std::move(param),
         std::nullopt, timeout);
}

void HttpService::Load(const std::string& url, FinishCallback callback,
                       ProgressCallback progressCallback, std::any param,
                       std::optional<eng::HttpForm> form, std::int32_t timeout) {
    // The frame number is stored so that Update can hold the load back until a later frame.
    pending_.push_back(Pending{url, std::move(callback), std::move(progressCallback),
                               std::move(param), std::move(form), timeout,
                               eng::Time::FrameCount()});
}

// A load that joins a listed URL uses the running fetch, so its own form and timeout have no
// effect; those of the first load stand.
void HttpService::Admit(Pending pending) {
    auto it = DownloadList.find(pending.url);
    if (it == DownloadList.end()) {
        auto request =
            std::make_unique<URLRequest>(pending.url, std::move(pending.form), pending.timeout);
        it = DownloadList.emplace(pending.url, std::move(request)).first;
    }
    URLRequest& request = *it->second;
    // A no-op keeps every later callback paired with its own parameter.
    request.callbacks.push_back(pending.callback ? std::move(pending.callback) : NoFinish());
    if (pending.progressCallback)
        request.progressCallbacks.push_back(std::move(pending.progressCallback));
    // Pushed even when empty, so that the n-th parameter still belongs to the n-th callback.
    request.callbackParmas.push_back(std::move(pending.param));
}

// Empties the request's queues in the order the loads were admitted. After a timeout `www` is
// null, so callbacks must test it before use.
void HttpService::Answer(URLRequest& request, const std::shared_ptr<eng::HttpFetch>& www,
                         bool timedOut) {
    while (!request.callbacks.empty()) {
        FinishCallback callback = std::move(request.callbacks.front());
        request.callbacks.pop_front();
        if (!request.progressCallbacks.empty())
            request.progressCallbacks.pop_front();
        std::any param;
        if (timedOut) {
            // A timed-out callback gets the URL as a std::string in place of its own parameter,
            // which is still removed below.
            param = request.Url;
        } else if (!request.callbackParmas.empty()) {
            param = request.callbackParmas.front();
        }
        if (!request.callbackParmas.empty())
            request.callbackParmas.pop_front();
        if (www && !www->Error().empty()) {
            eng::Log::Warning(node()->Name() + " : " + www->Error() + " , " + request.Url);
        }
        // Each callback is guarded separately, so one that throws does not keep the others on this
        // URL from their answer.
        try {
            callback(www, param);
        } catch (const std::exception& e) {
            eng::Log::Error("[Http Service] callback for " + request.Url + " failed: " + e.what());
        } catch (...) {
            eng::Log::Error("[Http Service] callback for " + request.Url + " failed");
        }
    }
}

void HttpService::Update() {
    std::vector<std::string> finished;
    // Callbacks may queue new requests; those wait in pending_ and do not touch the walk.
    for (auto& [url, request] : DownloadList) {
        const auto& www = request->wwwObject;
        // Tested before the timeout, so a fetch that is done by the time it is looked at counts as
        // a reply even past its limit.
        if (www->IsDone()) {
            Answer(*request, www, false);
            finished.push_back(url);
        } else if (!request->progressCallbacks.empty()) {
            if (RealTime::time() - request->startTime > request->Timeout) {
                eng::Log::Warning("[Http Service]" + url + ", TIMEOUT");
                Answer(*request, nullptr, true);
                // Only noted here, because erasing from DownloadList inside the loop would
                // invalidate the element being visited.
                finished.push_back(url);
            } else {
                try {
                    request->progressCallbacks.front()(www);
                } catch (const std::exception& e) {
                    eng::Log::Error("[Http Service] progress for " + url + " failed: " + e.what());
                }
            }
        }
    }
    // Dropping a timed-out request cancels its fetch.
    for (const auto& url : finished)
        DownloadList.erase(url);

    // Comes after the erase, so a load of a URL answered just now starts a new fetch and does not
    // join the finished one.
    const long frame = eng::Time::FrameCount();
    std::vector<Pending> waiting;
    std::vector<Pending> due;
    for (auto& pending : pending_)
        (pending.frame < frame ? due : waiting).push_back(std::move(pending));
    pending_ = std::move(waiting);
    for (auto& pending : due)
        Admit(std::move(pending));
}

// Queued and running loads end here without their callbacks being called.
void HttpService::OnDestroy() {
    pending_.clear();
    DownloadList.clear();
}

}  // namespace game
