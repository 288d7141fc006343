/*
 * Runs HttpFetch against a small local server and checks the final text, bytes, error and status
 * of a request. Fetches work in the background, so a test starts one, polls it with WaitDone and
 * then reads the result. The server also counts requests by path, which shows whether a redirect
 * was really followed. Around this are tests of the redirect rules and encoders without any
 * network, and of reading http addresses through FileFetch.
 */
#include "engine/net/HttpFetch.h"

#include "engine/net/HttpSchemes.h"
#include "engine/resources/FileFetch.h"
#include "tests/engine/net/LocalHttpServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using testing_support::LocalHttpServer;
using Reply = LocalHttpServer::Reply;

// Works for both HttpFetch and FileFetch, as it needs nothing but IsDone. The deadline turns a
// fetch that never ends into a failed test. A failed ASSERT leaves this helper alone, so the
// calling test still goes on to its own checks.
template <typename Fetch>
void WaitDone(const Fetch& fetch) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!fetch.IsDone() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_TRUE(fetch.IsDone());
}

// The limits lie well below the 30 seconds of WaitDone, so a stuck request ends with its own error
// before the wait gives up.
eng::HttpLimits QuickLimits() {
    eng::HttpLimits limits;
    limits.connectTimeout = std::chrono::milliseconds(2000);
    limits.totalTimeout = std::chrono::milliseconds(5000);
    return limits;
}

TEST(HttpFetch, GetsTheBodyAndPostsAnEncodedForm) {
    LocalHttpServer server;
    server.Serve("/version.txt", R"({"ret":0,"version":3})");
    // The route sends back the method and the raw body, which makes the encoded form visible to
    // the test.
    server.Route("/post", [](const LocalHttpServer::Request& r) {
        Reply reply;
        reply.body = r.method + " " + r.body;
        return reply;
    });

    auto get = eng::HttpFetch::Get(server.Url("/version.txt"), QuickLimits());
    WaitDone(*get);
    EXPECT_EQ(get->Error(), "");
    EXPECT_EQ(get->Text(), R"({"ret":0,"version":3})");
    EXPECT_FLOAT_EQ(get->Progress(), 1.0f);

    // The characters that would break up a form are escaped, a space becomes a plus, and the é is
    // encoded as its two UTF-8 bytes, %C3%A9.
    auto post = eng::HttpFetch::Post(server.Url("/post"), {{"key", "k 1"}, {"msg", "a&b=c/é"}},
                                     QuickLimits());
    WaitDone(*post);
    EXPECT_EQ(post->Error(), "");
    EXPECT_EQ(post->Text(), "POST key=k+1&msg=a%26b%3Dc%2F%C3%A9");
}

TEST(HttpFetch, FailuresEndWithATextAndNoBytes) {
    LocalHttpServer server;
    server.Serve("/missing", "gone", 404);
    server.Serve("/broken", "oops", 500);
    server.Serve("/big", std::string(5000, 'x'));
    server.Route("/big-unannounced", [](const auto&) {
        Reply reply;
        reply.body = std::string(5000, 'x');
        // With no length announced, the limit can take effect only while the body is arriving.
        reply.omitLength = true;
        return reply;
    });
    server.Route("/loop", [&server](const auto&) {
        Reply reply;
        reply.status = 302;
        reply.headers = {{"Location", server.Url("/loop")}};
        return reply;
    });
    server.Route("/to-file", [](const auto&) {
        Reply reply;
        reply.status = 302;
        reply.headers = {{"Location", "file:///etc/passwd"}};
        return reply;
    });
    server.Route("/cut", [](const auto&) {
        Reply reply;
        reply.body = std::string(1000, 'x');
        // The body stops after 10 of its 1000 bytes, which must count as a failure and not as a
        // short reply.
        reply.truncateAt = 10;
        return reply;
    });
    // A port that nobody listens on any more.
    int closedPort = 0;
    {
        // The server picks a port and is gone at the end of the scope, which leaves a port number
        // where a connection is refused.
        LocalHttpServer gone;
        closedPort = gone.Port();
    }

    eng::HttpLimits small = QuickLimits();
    // The two large bodies have 5000 bytes and exceed this; the cut one has exactly 1000, so it
    // fails for being cut and not for its size.
    small.maxResponseBytes = 1000;
    struct Case {
        std::string url;
        std::string error;
        long status;
    };
    // The error is matched as a part of the text. The status is set for HTTP errors and stays 0
    // when the transfer itself failed or was refused.
    const Case cases[] = {
        {server.Url("/missing"), "HTTP 404", 404},
        {server.Url("/broken"), "HTTP 500", 500},
        {server.Url("/big"), "reply larger than 1000 bytes", 0},
        {server.Url("/big-unannounced"), "reply larger than 1000 bytes", 0},
        {server.Url("/loop"), "redirect", 0},
        {server.Url("/to-file"), "Protocol", 0},
        {server.Url("/cut"), "Transferred a partial file", 0},
        {"http://127.0.0.1:" + std::to_string(closedPort) + "/x", "Couldn't connect", 0},
        {"ftp://127.0.0.1:" + std::to_string(server.Port()) + "/x", "Unsupported protocol", 0},
        {"", "URL", 0},
    };
    for (const auto& c : cases) {
        auto fetch = eng::HttpFetch::Get(c.url, small);
        WaitDone(*fetch);
        EXPECT_NE(fetch->Error().find(c.error), std::string::npos)
            << c.url << ": " << fetch->Error();
        EXPECT_EQ(fetch->ErrorStatus(), c.status) << c.url;
        // The 404 and 500 replies do have bodies, but these must not be handed out as if they were
        // the requested data.
        EXPECT_TRUE(fetch->Bytes().empty()) << c.url;
    }
    // The first request is not a redirect, so the server sees one more than the limit allows.
    EXPECT_EQ(server.Count("/loop"), small.maxRedirects + 1);
}

TEST(HttpFetch, FollowsABoundedNumberOfRedirects) {
    LocalHttpServer server;
    for (int i = 0; i < 5; ++i) {
        // The number is captured by value because the route runs later, when the loop has moved
        // on.
        server.Route("/hop" + std::to_string(i), [&server, i](const auto&) {
            Reply reply;
            reply.status = 301;
            reply.headers = {{"Location", server.Url("/hop" + std::to_string(i + 1))}};
            return reply;
        });
    }
    server.Serve("/hop5", "arrived");
    auto fetch = eng::HttpFetch::Get(server.Url("/hop0"), QuickLimits());
    WaitDone(*fetch);
    EXPECT_EQ(fetch->Error(), "");
    EXPECT_EQ(fetch->Text(), "arrived");
}

TEST(HttpFetch, RedirectsNeverDowngradeAndLeaveTheHostOnlyOverHttps) {
    struct Case {
        const char* from;
        const char* to;
        const char* refusal;
    };
    // An empty refusal means that the redirect is allowed. Leaving https is refused even on the
    // same host, while changing hosts is accepted if the target uses https. Host names that differ
    // only in case count as the same host.
    const Case cases[] = {
        {"http://a.example/x", "http://a.example/y", ""},
        {"http://a.example/x", "https://a.example/y", ""},
        {"https://a.example/x", "https://b.example/y", ""},
        {"http://a.example/x", "https://b.example/y", ""},
        {"https://a.example/x", "http://a.example/y", "from https to http"},
        {"http://a.example/x", "http://b.example/y", "to another host over http"},
        {"http://A.example/x", "http://a.EXAMPLE/y", ""},
        {"http://a.example/x", "file:///etc/passwd", "Protocol"},
        {"http://a.example/x", "ftp://a.example/y", "Protocol"},
    };
    for (const auto& c : cases) {
        const std::string why = eng::WhyRedirectRefused(c.from, c.to);
        if (c.refusal[0] == '\0')
            EXPECT_EQ(why, "") << c.from << " -> " << c.to;
        else
            EXPECT_NE(why.find(c.refusal), std::string::npos)
                << c.from << " -> " << c.to << ": " << why;
    }

    // Live: a redirect to another host name for the same server is not followed over http.
    LocalHttpServer server;
    server.Serve("/there", "arrived");
    server.Route("/away", [&server](const auto&) {
        Reply reply;
        reply.status = 302;
        reply.headers = {
            {"Location", "http://localhost:" + std::to_string(server.Port()) + "/there"}};
        return reply;
    });
    auto fetch = eng::HttpFetch::Get(server.Url("/away"), QuickLimits());
    WaitDone(*fetch);
    EXPECT_NE(fetch->Error().find("another host"), std::string::npos) << fetch->Error();
    // The refusal has to come before the request is sent, so the target must not have been
    // contacted at all.
    EXPECT_EQ(server.Count("/there"), 0);
}

TEST(HttpFetch, AStalledTransferIsGivenUpUnderTheLowSpeedLimit) {
    LocalHttpServer server;
    server.Route("/stall", [](const auto&) {
        Reply reply;
        reply.hang = true;
        return reply;
    });
    eng::HttpLimits limits = QuickLimits();
    // A whole minute is longer than WaitDone waits, so the one-second low speed limit is what has
    // to end this request.
    limits.totalTimeout = std::chrono::milliseconds(60'000);
    limits.lowSpeedTime = std::chrono::seconds(1);
    auto fetch = eng::HttpFetch::Get(server.Url("/stall"), limits);
    WaitDone(*fetch);
    EXPECT_NE(fetch->Error().find("too slow"), std::string::npos) << fetch->Error();
}

TEST(HttpFetch, AServerThatNeverAnswersRunsIntoTheTimeLimit) {
    LocalHttpServer server;
    server.Route("/hang", [](const auto&) {
        Reply reply;
        reply.hang = true;
        return reply;
    });
    eng::HttpLimits limits = QuickLimits();
    // Here the total limit is cut to 300 milliseconds instead, so the same silent server produces
    // the timeout error.
    limits.totalTimeout = std::chrono::milliseconds(300);
    auto fetch = eng::HttpFetch::Get(server.Url("/hang"), limits);
    WaitDone(*fetch);
    EXPECT_NE(fetch->Error().find("Timeout"), std::string::npos) << fetch->Error();
}

TEST(HttpFetch, DisposeOrDestructionWhileInFlightCancelsTheRequest) {
    LocalHttpServer server;
    server.Route("/hang", [](const auto&) {
        Reply reply;
        reply.hang = true;
        return reply;
    });
    auto disposed = eng::HttpFetch::Get(server.Url("/hang"), QuickLimits());
    // Waiting for the server to see the request makes sure that it is under way; otherwise Dispose
    // might come before anything was sent.
    while (server.Count("/hang") == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    disposed->Dispose();
    // There is no wait in between: once Dispose returns, the fetch is done and carries the
    // cancellation as its error.
    EXPECT_TRUE(disposed->IsDone());
    EXPECT_EQ(disposed->Error(), "request cancelled");
    EXPECT_TRUE(disposed->Bytes().empty());
    // A second call on a cancelled fetch must do no harm.
    disposed->Dispose();

    // Each fetch is destroyed at the end of its round, straight after starting. Nothing is checked
    // afterwards; the test passes if the destructors return and the server can shut down.
    for (int i = 0; i < 5; ++i)
        auto dropped = eng::HttpFetch::Get(server.Url("/hang"), QuickLimits());
}

TEST(HttpFetch, FileFetchReadsHttpUrlsOnceTheSchemesAreRegistered) {
    LocalHttpServer server;
    server.Serve("/bundle", "remote bytes");
    eng::RegisterHttpSchemes();
    // The second address is the same one with its scheme in capitals, so the lookup of schemes has
    // to ignore case.
    for (const std::string& url :
         {server.Url("/bundle"), "HTTP" + server.Url("/bundle").substr(4)}) {
        auto fetch = eng::FileFetch::Start(url);
        WaitDone(*fetch);
        EXPECT_EQ(fetch->Error(), "") << url;
        EXPECT_EQ(std::string(fetch->Bytes().begin(), fetch->Bytes().end()), "remote bytes");
    }
    auto missing = eng::FileFetch::Start(server.Url("/nothing"));
    WaitDone(*missing);
    EXPECT_EQ(missing->Error(), "HTTP 404");
    // The registration outlasts the fetches, so it is undone here to leave other tests without it.
    eng::UnregisterHttpSchemes();
}

TEST(HttpForm, EncodesLikeABrowserForm) {
    EXPECT_EQ(eng::EncodeForm({}), "");
    // An empty value keeps its equals sign, and a real plus becomes %2B because a bare one stands
    // for a space.
    EXPECT_EQ(eng::EncodeForm({{"a", ""}, {"b c", "1+1=2"}}), "a=&b+c=1%2B1%3D2");
    // In a path the slash stays and a space becomes %20. The # and ? are escaped, since otherwise
    // they would begin a fragment or a query and cut the file name short.
    EXPECT_EQ(eng::EncodeUrlPath("ResTxt/Hero Config#1?.bytes"),
              "ResTxt/Hero%20Config%231%3F.bytes");
}

}  // namespace
