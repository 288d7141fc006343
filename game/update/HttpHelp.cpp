/*
 * Keeps a list of GET and POST requests and polls it each frame. Update takes the finished ones
 * out and then answers them: a GET goes to its reply or error callback, a POST only logs a
 * failure.
 */
#include "game/update/HttpHelp.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "game/update/AppMainNode.h"

#include <utility>

namespace game {
namespace {

// Keeps a throwing callback from stopping the answers to the other requests finished in the same
// frame. An empty callback is skipped.
void RunGuarded(const HttpHelp::TextBack& back, const std::string& text, const std::string& url) {
    if (!back)
        return;
    try {
        back(text);
    } catch (const std::exception& e) {
        eng::Log::Error("HttpHelp callback for " + url + " failed: " + e.what());
    }
}

}  // namespace

HttpHelp* HttpHelp::GetInstance() {
    eng::Node* node = FindOrMakeAppMainNode();
    if (!node)
        return nullptr;
    // Repeated here because an "AppMain" node that was found, not created, has not been marked by
    // FindOrMakeAppMainNode.
    if (eng::World* world = node->GetWorld())
        world->KeepAcrossLoads(node);
    if (HttpHelp* help = node->GetComponent<HttpHelp>())
        return help;
    return node->AddComponent<HttpHelp>();
}

void HttpHelp::SendPostMsg(const std::string& url, const std::string& key, const std::string& msg) {
    requests_.push_back({eng::HttpFetch::Post(url, {{"key", key}, {"msg", msg}}), true, {}, {}});
}

void HttpHelp::HttpRequest(const std::string& url, TextBack backAction, TextBack errorback) {
    if (url.empty())
        return;
    requests_.push_back(
        {eng::HttpFetch::Get(url), false, std::move(backAction), std::move(errorback)});
}

void HttpHelp::Answer(const Request& request) {
    const eng::HttpFetch& fetch = *request.fetch;
    const std::string& url = fetch.Url();
    if (request.post) {
        if (!fetch.Error().empty())
            eng::Log::Error(fetch.Error());
        return;
    }
    if (!fetch.Error().empty()) {
        RunGuarded(request.errorback, fetch.Error(), url);
        eng::Log::Message("error is :" + fetch.Error() + " url==" + url);
        return;
    }
    RunGuarded(request.backAction, fetch.Text(), url);
}

void HttpHelp::Update() {
    // Answers may send new requests; they are appended and looked at next frame.
    std::vector<Request> finished;
    std::vector<Request> running;
    for (auto& request : requests_)
        (request.fetch->IsDone() ? finished : running).push_back(std::move(request));
    // The list is settled before any callback runs, so a request sent from one is appended safely,
    // and InFlight() no longer counts those being answered.
    requests_ = std::move(running);
    for (const auto& request : finished)
        Answer(request);
}

// Unanswered requests are dropped without calling either callback.
void HttpHelp::OnDestroy() {
    requests_.clear();
}

}  // namespace game
