#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/net/HttpFetch.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace game {

// Sends one GET or form POST and answers on the frame thread. A component on the node
// "AppMain", which survives scene loads.
class HttpHelp : public eng::Component {
  public:
    using TextBack = std::function<void(const std::string& text)>;

    // The component on "AppMain", found or added; null without a world.
    static HttpHelp* GetInstance();

    std::unique_ptr<eng::Component> Clone() const override { return std::make_unique<HttpHelp>(); }

    // POSTs the form fields "key" and "msg"; a failure is logged as an error.
    void SendPostMsg(const std::string& url, const std::string& key, const std::string& msg);
    // GETs `url`: `backAction` gets the reply text, `errorback` the error text. An empty URL
    // does nothing.
    void HttpRequest(const std::string& url, TextBack backAction, TextBack errorback);

    std::size_t InFlight() const { return requests_.size(); }

  protected:
    void Update() override;
    void OnDestroy() override;

  private:
    struct Request {
        std::shared_ptr<eng::HttpFetch> fetch;
        bool post = false;
        TextBack backAction;
        TextBack errorback;
    };

    void Answer(const Request& request);

    std::vector<Request> requests_;
};

}  // namespace game
