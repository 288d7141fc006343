/*
 * Runs real HTTPS fetches against a local TLS server in a child process and checks which of them
 * are refused. Each test starts the server, reads its port, sets time limits and perhaps a CA
 * file, then polls the fetch to its end through one helper. An empty error string stands for
 * success, so refusals are recognised by a part of their message together with an empty body.
 */
#include "engine/net/HttpFetch.h"
#include "tests/engine/net/LocalHttpServer.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

extern char** environ;

namespace {

// Without the variable, paths are relative to the working directory, so the tests must then run
// from the source root.
std::string SourceDir() {
    const char* dir = std::getenv("TC_TEST_SOURCE_DIR");
    return dir ? dir : ".";
}

// The HTTPS server of tls_server.py on 127.0.0.1, with the test certificate; it exits by
// itself after a minute and is stopped at scope end.
class TlsServer {
  public:
    TlsServer() {
        const std::string dir = SourceDir() + "/tests/engine/net/";
        certFile = dir + "tls/cert.pem";
        int out[2];
        if (pipe(out) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The child's standard output becomes the pipe, which is how its port number gets back
        // here.
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        const std::string script = dir + "tls_server.py";
        const std::string key = dir + "tls/key.pem";
        std::string lifetime = "60";
        // argv wants mutable char pointers, hence the casts. The strings are named locals because
        // their buffers must outlive the spawn call.
        char* argv[] = {const_cast<char*>("python3"),
                        const_cast<char*>(script.c_str()),
                        const_cast<char*>(certFile.c_str()),
                        const_cast<char*>(key.c_str()),
                        lifetime.data(),
                        nullptr};
        const int spawned = posix_spawnp(&pid_, "python3", &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        // The parent must drop its own write end: while that stays open, a child that dies early
        // would never cause end of file, and the read below would block forever.
        close(out[1]);
        if (spawned != 0) {
            // The destructor signals only a positive pid, so a failed spawn has to leave -1 here.
            pid_ = -1;
            close(out[0]);
            return;
        }
        std::string line;
        char c;
        // Blocks until the child has printed a full line or closed its output. An empty line gives
        // port 0, which the tests' ASSERT_GT turns into a failure.
        while (read(out[0], &c, 1) == 1 && c != '\n')
            line += c;
        close(out[0]);
        port = line.empty() ? 0 : std::stoi(line);
    }
    ~TlsServer() {
        // kill() with 0 or -1 would signal a whole group of processes instead of one child. The
        // waitpid reaps the child so that no zombie remains.
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    TlsServer(const TlsServer&) = delete;
    TlsServer& operator=(const TlsServer&) = delete;

    int port = 0;
    std::string certFile;

  private:
    pid_t pid_ = -1;
};

// Returns the error, empty on success, and puts the body in `text`. The 30 second bound lies above
// the 10 second total timeout the tests set, so a working timeout reports its own error before
// "still running" is returned.
std::string Fetch(const std::string& url, const eng::HttpLimits& limits, std::string& text) {
    auto fetch = eng::HttpFetch::Get(url, limits);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!fetch->IsDone() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    text = fetch->Text();
    return fetch->IsDone() ? fetch->Error() : "still running";
}

TEST(Https, CertificatesAndHostNamesAreVerified) {
    TlsServer server;
    ASSERT_GT(server.port, 0) << "the test HTTPS server did not start";
    const std::string port = std::to_string(server.port);
    eng::HttpLimits limits;
    limits.connectTimeout = std::chrono::milliseconds(5000);
    limits.totalTimeout = std::chrono::milliseconds(10000);
    std::string text;

    // Self-signed: refused against the system's trusted certificates.
    const std::string untrusted = Fetch("https://127.0.0.1:" + port + "/hello", limits, text);
    EXPECT_NE(untrusted.find("certificate"), std::string::npos) << untrusted;
    EXPECT_EQ(text, "");

    // Trusted, the same server answers: the refusal above was the verification.
    limits.caFile = server.certFile;
    // Only caFile differs from the refused fetch; address, path and limits stay the same.
    EXPECT_EQ(Fetch("https://127.0.0.1:" + port + "/hello", limits, text), "");
    EXPECT_EQ(text, "hello");

    // Trusted certificate, but issued for 127.0.0.1 and not for this host name.
    const std::string wrongHost = Fetch("https://localhost:" + port + "/hello", limits, text);
    EXPECT_NE(wrongHost.find("subject name"), std::string::npos) << wrongHost;
    EXPECT_EQ(text, "");
}

TEST(Https, ARedirectToPlainHttpIsNotFollowed) {
    TlsServer server;
    ASSERT_GT(server.port, 0) << "the test HTTPS server did not start";
    testing_support::LocalHttpServer plain;
    // This page would answer 200 if the redirect were followed, so a followed redirect would show
    // up as a body and a counted request.
    plain.Serve("/hello", "plain hello");
    eng::HttpLimits limits;
    limits.connectTimeout = std::chrono::milliseconds(5000);
    limits.totalTimeout = std::chrono::milliseconds(10000);
    // The certificate has to be accepted first; otherwise the fetch would end in a verification
    // error before any redirect is seen.
    limits.caFile = server.certFile;
    std::string text;
    const std::string error = Fetch("https://127.0.0.1:" + std::to_string(server.port) +
                                        "/to-http/" + std::to_string(plain.Port()),
                                    limits, text);
    EXPECT_NE(error.find("from https to http"), std::string::npos) << error;
    EXPECT_EQ(text, "");
    EXPECT_EQ(plain.Count("/hello"), 0);
}

}  // namespace
