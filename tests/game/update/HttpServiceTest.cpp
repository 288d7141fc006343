/*
 * Exercises the HTTP service and the simpler HttpHelp against a local server, stepping frames by
 * hand because queued requests and their answers are handled as frames run. Load() only notes a
 * request; a later frame enters it in DownloadList under its URL, where requests for the same URL
 * share one fetch. When the fetch ends or times out, the callbacks run and the entry is removed.
 * Recorder stores what the callbacks received, so the tests can check it afterwards.
 */
#include "game/update/HttpHelp.h"
#include "game/update/HttpService.h"
#include "tests/game/update/UpdateFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::ElementsAre;
using Reply = updatetest::LocalHttpServer::Reply;

// Records every answer the service gives.
struct Recorder {
    // Holds copies of the fetch's text and error. `hasFetch` is false when the callback got a null
    // fetch, as on a timeout.
    struct Answer {
        std::string tag;
        bool hasFetch;
        std::string error;
        std::string text;
        std::string param;
    };
    void OnFinish(const std::shared_ptr<eng::HttpFetch>& www, const std::any& param) {
        Answer answer{"finish", www != nullptr, www ? www->Error() : "", www ? www->Text() : "",
                      ""};
        // The pointer form of any_cast gives null for an empty value or another type, so `param`
        // then stays empty instead of an exception being thrown.
        if (const auto* text = std::any_cast<std::string>(&param))
            answer.param = *text;
        answers.push_back(answer);
    }
    // Records as OnFinish does and then relabels the entry, so a test can tell which of two
    // callbacks was called.
    void OnOther(const std::shared_ptr<eng::HttpFetch>& www, const std::any& param) {
        OnFinish(www, param);
        answers.back().tag = "other";
    }
    void OnProgress(const std::shared_ptr<eng::HttpFetch>& www) {
        ++progressCalls;
        EXPECT_TRUE(www);
    }
    // The callbacks carry this object's address, so a Recorder must not move or go away while
    // requests are open.
    game::HttpService::FinishCallback Finish() { return {this, &Recorder::OnFinish}; }
    game::HttpService::FinishCallback Other() { return {this, &Recorder::OnOther}; }
    game::HttpService::ProgressCallback Progress() { return {this, &Recorder::OnProgress}; }

    std::vector<Answer> answers;
    int progressCalls = 0;
};

class HttpServiceTest : public updatetest::UpdateFixture {
  protected:
    HttpServiceTest() {
        server.Serve("/version.txt", "v1");
        server.Serve("/missing", "no", 404);
        server.Serve("/broken", "no", 500);
        server.Route("/hang", [](const auto&) {
            Reply reply;
            reply.hang = true;
            return reply;
        });
        // Sends back the method and body, so a test can see what the server was sent.
        server.Route("/echo", [](const auto& request) {
            Reply reply;
            reply.body = request.method + " " + request.body;
            return reply;
        });
    }
    game::HttpService& Service() { return *game::HttpService::Singleton(); }
    Recorder rec;
};

TEST_F(HttpServiceTest, IsOneComponentOnAppMain) {
    game::HttpService* service = game::HttpService::Singleton();
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->node()->Name(), "AppMain");
    EXPECT_EQ(game::HttpService::Singleton(), service);
    // Asking repeatedly must find the existing component, not add another.
    EXPECT_EQ(world->FindActive("AppMain")->GetComponents<game::HttpService>().size(), 1u);
}

TEST_F(HttpServiceTest, TwoRequestsForOneUrlShareOneFetchAndAnswerInOrder) {
    const std::string url = server.Url("/version.txt");
    Service().Load(url, rec.Finish(), std::any(std::string("first")), 0);
    Service().Load(url, rec.Other(), std::any(std::string("second")), 0);
    EXPECT_TRUE(Service().DownloadList.empty());
    Frame();
    // Queued one frame after the requests were made, joined under one URL.
    ASSERT_EQ(Service().DownloadList.size(), 1u);
    EXPECT_EQ(Service().DownloadList.at(url)->callbacks.size(), 2u);
    ASSERT_TRUE(FramesUntil([&] { return !rec.answers.empty(); }));
    // The wait above ends with the first frame that brings an answer, so finding two here means
    // both callbacks ran in that same frame.
    ASSERT_EQ(rec.answers.size(), 2u);
    EXPECT_EQ(rec.answers[0].tag, "finish");
    EXPECT_EQ(rec.answers[0].param, "first");
    EXPECT_EQ(rec.answers[1].tag, "other");
    EXPECT_EQ(rec.answers[1].param, "second");
    for (const auto& answer : rec.answers) {
        EXPECT_TRUE(answer.hasFetch);
        EXPECT_EQ(answer.text, "v1");
    }
    // One hit on the server for two answers proves the fetch was shared.
    EXPECT_EQ(server.Count("/version.txt"), 1);
    EXPECT_TRUE(Service().DownloadList.empty());

    // A later request for the same URL is a new fetch.
    Service().Load(url, rec.Finish(), std::any(std::string("third")), 0);
    ASSERT_TRUE(FramesUntil([&] { return rec.answers.size() == 3; }));
    EXPECT_EQ(server.Count("/version.txt"), 2);
}

TEST_F(HttpServiceTest, ErrorRepliesReachTheCallbackAndAreLogged) {
    for (const char* path : {"/missing", "/broken"})
        Service().Load(server.Url(path), rec.Finish(), std::any(std::string(path)), 0);
    ASSERT_TRUE(FramesUntil([&] { return rec.answers.size() == 2; }));
    // The two fetches may end in either order, so the errors are sorted by the path each request
    // passed as its parameter.
    std::map<std::string, std::string> errors;
    for (const auto& answer : rec.answers) {
        // An error reply still hands over its fetch, unlike a timeout.
        EXPECT_TRUE(answer.hasFetch);
        errors[answer.param] = answer.error;
    }
    EXPECT_EQ(errors, (std::map<std::string, std::string>{{"/broken", "HTTP 500"},
                                                          {"/missing", "HTTP 404"}}));
    EXPECT_TRUE(
        log.Contains(eng::LogLevel::Warning, "AppMain : HTTP 404 , " + server.Url("/missing")));
    EXPECT_TRUE(
        log.Contains(eng::LogLevel::Warning, "AppMain : HTTP 500 , " + server.Url("/broken")));
}

TEST_F(HttpServiceTest, ARequestThatNeverEndsIsAnsweredOnceAfterItsTimeout) {
    const std::string url = server.Url("/hang");
    Service().Load(url, rec.Finish(), rec.Progress(), std::any(std::string("mine")), 2);
    // Makes sure the server has the request, so the silence checked next comes from the open reply
    // and not from a request that was never sent.
    ASSERT_TRUE(FramesUntil([&] { return server.Count("/hang") == 1; }, 0.0f));
    // Three frames of 0.5 make 1.5 seconds, inside the limit of 2; the 0.6 that follows brings 2.1
    // and passes it.
    for (int i = 0; i < 3; ++i)
        Frame(0.5f);
    EXPECT_TRUE(rec.answers.empty());
    EXPECT_GT(rec.progressCalls, 0);
    Frame(0.6f);
    ASSERT_EQ(rec.answers.size(), 1u);
    EXPECT_FALSE(rec.answers[0].hasFetch);
    // On a timeout the callback gets the URL as its parameter in place of the caller's "mine".
    EXPECT_EQ(rec.answers[0].param, url);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "[Http Service]" + url + ", TIMEOUT"));
    EXPECT_TRUE(Service().DownloadList.empty());
    // Time goes on well past the limit to show that the answer is not repeated.
    for (int i = 0; i < 5; ++i)
        Frame(1.0f);
    EXPECT_EQ(rec.answers.size(), 1u);
}

TEST_F(HttpServiceTest, TheDefaultTimeoutIsThirtySeconds) {
    // A timeout of 0 selects the default. The 29 one-second frames stay below 30, and the last 1.5
    // goes past it.
    Service().Load(server.Url("/hang"), rec.Finish(), rec.Progress(), std::any(), 0);
    Frame();
    for (int i = 0; i < 29; ++i)
        Frame(1.0f);
    EXPECT_TRUE(rec.answers.empty());
    Frame(1.5f);
    EXPECT_EQ(rec.answers.size(), 1u);
}

TEST_F(HttpServiceTest, WithoutAProgressCallbackARequestNeverTimesOut) {
    Service().Load(server.Url("/hang"), rec.Finish(), game::HttpService::ProgressCallback(),
                   std::any(), std::nullopt, 1);
    // 200 seconds go by against a stated timeout of 1, yet the request stays open: the limit
    // applies only together with a progress callback.
    for (int i = 0; i < 20; ++i)
        Frame(10.0f);
    EXPECT_TRUE(rec.answers.empty());
    EXPECT_EQ(Service().DownloadList.size(), 1u);
    // Destroying the service with the fetch in flight cancels it.
}

TEST_F(HttpServiceTest, BadRequestsAreLoggedAndDropped) {
    // Three overloads, each of which must catch the empty URL itself and log one error.
    Service().Load("", rec.Finish(), std::any(), 0);
    Service().Load("", rec.Finish(), eng::HttpForm{{"a", "b"}}, std::any(), 0);
    Service().Load("", rec.Finish(), rec.Progress(), std::any(), 0);
    // Two frames give a request that was wrongly kept the time to show up in DownloadList.
    Frame();
    Frame();
    EXPECT_EQ(log.Texts(eng::LogLevel::Error),
              std::vector<std::string>(3, "[Http Service] URL is NULL"));
    EXPECT_TRUE(Service().DownloadList.empty());

    // The short form logs its URL; missing callbacks become ones that do nothing.
    const std::string url = server.Url("/version.txt");
    Service().Load(url, game::HttpService::FinishCallback(), 0);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Message, "[Http Service] " + url));
    // The server's count is awaited first because the list is also empty before the request has
    // been queued; on its own, the second wait could pass at once.
    ASSERT_TRUE(FramesUntil([&] { return server.Count("/version.txt") == 1; }));
    ASSERT_TRUE(FramesUntil([&] { return Service().DownloadList.empty(); }));
}

TEST_F(HttpServiceTest, AFailingCallbackIsLoggedAndTheNextStillRuns) {
    const std::string url = server.Url("/version.txt");
    // Both requests use one URL and so one fetch, with the throwing callback first in line. The
    // exception must not escape the service or cost the second caller its answer.
    Service().Load(url,
                   game::HttpService::FinishCallback::Closure(
                       [](const auto&, const std::any&) { throw std::runtime_error("boom"); }),
                   std::any(), 0);
    Service().Load(url, rec.Finish(), std::any(std::string("after")), 0);
    ASSERT_TRUE(FramesUntil([&] { return !rec.answers.empty(); }));
    EXPECT_EQ(rec.answers[0].param, "after");
    EXPECT_TRUE(log.ContainsSubstring(eng::LogLevel::Error, "boom"));
}

TEST_F(HttpServiceTest, AFormIsPosted) {
    Service().Load(server.Url("/echo"), rec.Finish(),
                   eng::HttpForm{{"key", "k"}, {"msg", "hi there"}}, std::any(std::string("p")), 0);
    ASSERT_TRUE(FramesUntil([&] { return !rec.answers.empty(); }));
    // The form is URL-encoded in the order given, and the space becomes a plus sign.
    EXPECT_EQ(rec.answers[0].text, "POST key=k&msg=hi+there");
    EXPECT_EQ(rec.answers[0].param, "p");
}

TEST_F(HttpServiceTest, HttpHelpAnswersGetsAndLogsFailedPosts) {
    game::HttpHelp* help = game::HttpHelp::GetInstance();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(game::HttpHelp::GetInstance(), help);

    std::vector<std::string> got;
    auto back = [&got](const std::string& text) { got.push_back("back " + text); };
    auto error = [&got](const std::string& text) { got.push_back("error " + text); };
    help->HttpRequest(server.Url("/version.txt"), back, error);
    help->HttpRequest(server.Url("/missing"), back, error);
    // An empty URL calls neither callback, which is why `got` ends up with only two entries.
    help->HttpRequest("", back, error);
    // Posts take no callbacks, so the failed one can be seen only in the error log and the good
    // one only in the server's record of requests.
    help->SendPostMsg(server.Url("/broken"), "k", "m");
    help->SendPostMsg(server.Url("/echo"), "the key", "a&b");
    ASSERT_TRUE(FramesUntil([&] { return help->InFlight() == 0; }));
    // The two requests run side by side, so they may answer in either order.
    EXPECT_THAT(got, ::testing::UnorderedElementsAre("back v1", "error HTTP 404"));
    EXPECT_TRUE(
        log.Contains(eng::LogLevel::Message, "error is :HTTP 404 url==" + server.Url("/missing")));
    EXPECT_EQ(log.Texts(eng::LogLevel::Error), std::vector<std::string>{"HTTP 500"});
    bool posted = false;
    // The ampersand in "a&b" must arrive as %26, or it would end the msg field early.
    for (const auto& request : server.Requests())
        posted |= request.path == "/echo" && request.method == "POST" &&
                  request.body == "key=the+key&msg=a%26b";
    EXPECT_TRUE(posted);
}

}  // namespace
