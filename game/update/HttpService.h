#pragma once

#include "engine/core/Callback.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/net/HttpFetch.h"

#include <any>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game {

// Sends HTTP requests and answers them on the frame thread. Requests for one URL are joined
// into one fetch; every frame the queue is walked: finished fetches call their finish
// callbacks in request order, running ones report progress or time out. A component on the
// node "AppMain".
class HttpService : public eng::Component {
  public:
    // The fetch is null when the request timed out.
    using FinishCallback =
        eng::Callback<void(const std::shared_ptr<eng::HttpFetch>& www, const std::any& param)>;
    using ProgressCallback = eng::Callback<void(const std::shared_ptr<eng::HttpFetch>& www)>;

    static constexpr std::int32_t kDefaultTimeout = 30;

    // One queued URL and everything joined to it.
    class URLRequest {
      public:
        // Starts the fetch: a form POST when `form` is set, else a GET.
        URLRequest(std::string url, std::optional<eng::HttpForm> requestForm, std::int32_t timeout);

        std::string Url;
        std::deque<FinishCallback> callbacks;
        std::deque<ProgressCallback> progressCallbacks;
        std::shared_ptr<eng::HttpFetch> wwwObject;
        std::optional<eng::HttpForm> form;
        std::deque<std::any> callbackParmas;
        // Real seconds since the app started, when the fetch began.
        double startTime = 0.0;
        std::int32_t Timeout = kDefaultTimeout;
    };

    // The component on "AppMain", added when missing; null without a world.
    static HttpService* Singleton();

    std::unique_ptr<eng::Component> Clone() const override {
        return std::make_unique<HttpService>();
    }

    // A timeout of 0 or less means 30 seconds. These four check their input: an empty URL is
    // logged and dropped, missing callbacks are replaced by ones that do nothing.
    void Load(const std::string& url, FinishCallback callback, std::any param,
              std::int32_t timeout);
    void Load(const std::string& url, FinishCallback callback, std::int32_t timeout = 0);
    void Load(const std::string& url, FinishCallback callback, eng::HttpForm form, std::any param,
              std::int32_t timeout);
    void Load(const std::string& url, FinishCallback callback, ProgressCallback progressCallback,
              std::any param, std::int32_t timeout);
    // Taken as given: without a progress callback the request never times out.
    void Load(const std::string& url, FinishCallback callback, ProgressCallback progressCallback,
              std::any param, std::optional<eng::HttpForm> form, std::int32_t timeout);

    // Queued URLs; a request joins the queue one frame after it was made.
    std::map<std::string, std::unique_ptr<URLRequest>> DownloadList;

  protected:
    void Update() override;
    void OnDestroy() override;

  private:
    struct Pending {
        std::string url;
        FinishCallback callback;
        ProgressCallback progressCallback;
        std::any param;
        std::optional<eng::HttpForm> form;
        std::int32_t timeout;
        long frame;
    };

    void Admit(Pending pending);
    // Calls the request's finish callbacks one by one, each with the next parameter.
    void Answer(URLRequest& request, const std::shared_ptr<eng::HttpFetch>& www, bool timedOut);

    std::vector<Pending> pending_;

    static inline eng::Ref<HttpService> sInstance;
};

}  // namespace game
