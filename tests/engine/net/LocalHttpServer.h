/*
 * Accepts loopback connections on one thread and hands each to a worker thread that reads one
 * request, records it, looks up a handler by path, sends one reply and closes. The test thread
 * adds routes and reads the recorded requests meanwhile, so routes, requests, workers and the stop
 * flag share one mutex. A condition variable wakes workers that hold back their answer. Add a
 * route before the client asks for it, since an unknown path gets a 404.
 */
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

// A small HTTP/1.1 server on 127.0.0.1 and a free port, one thread per connection, for tests
// that need a real server. It answers by path, records every request, and stops itself at
// destruction or after `lifetime`, whichever comes first.
class LocalHttpServer {
  public:
    struct Request {
        std::string method;
        std::string path;
        std::string body;
    };
    // The defaults describe a normal reply: status 200, full length, whole body. With body "hello"
    // and truncateAt 2, the header announces 5 bytes but only "he" is sent.
    struct Reply {
        int status = 200;
        std::string body;
        std::vector<std::pair<std::string, std::string>> headers;
        // Never answers; the connection stays open until the server stops.
        bool hang = false;
        // Announces the full length but sends only this many body bytes, then closes.
        std::size_t truncateAt = std::string::npos;
        // No Content-Length: the body ends when the connection closes.
        bool omitLength = false;
    };
    using Handler = std::function<Reply(const Request&)>;

    explicit LocalHttpServer(std::chrono::seconds lifetime = std::chrono::seconds(120))
        : deadline_(std::chrono::steady_clock::now() + lifetime) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        if (listener_ < 0)
            throw std::runtime_error("socket failed");
        int yes = 1;
        ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the kernel pick a free port; getsockname below reads back which one it
        // chose.
        address.sin_port = 0;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listener_, 16) != 0) {
            ::close(listener_);
            throw std::runtime_error("bind on 127.0.0.1 failed");
        }
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        // Started last, because the loop uses the listening socket at once and the other members
        // must be ready by then.
        acceptor_ = std::thread([this] { AcceptLoop(); });
    }

    ~LocalHttpServer() { Stop(); }
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    // Needs no lock: the port is set in the constructor before the thread starts and does not
    // change afterwards.
    int Port() const { return port_; }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::string Url(const std::string& path) const { return Url() + path; }

    // Replaces an earlier handler for the same path. The match is exact and includes a query
    // string, so "/a?x=1" does not reach the route "/a".
    void Route(const std::string& path, Handler handler) {
        std::lock_guard lock(mutex_);
        routes_[path] = std::move(handler);
    }
    void Serve(const std::string& path, std::string body, int status = 200) {
        // The handler owns the body and copies it into each reply, so one route can answer
        // repeatedly.
        Route(path, [body = std::move(body), status](const Request&) {
            Reply reply;
            reply.status = status;
            reply.body = body;
            return reply;
        });
    }

    // Returns a copy, since workers may append to the list as soon as the lock is released.
    std::vector<Request> Requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    int Count(const std::string& path) const {
        std::lock_guard lock(mutex_);
        int n = 0;
        for (const auto& r : requests_)
            n += r.path == path ? 1 : 0;
        return n;
    }

    void Stop() {
        {
            std::lock_guard lock(mutex_);
            if (stopped_)
                return;
            stopped_ = true;
        }
        wake_.notify_all();
        // The acceptor must end before the workers are collected; otherwise it could still add a
        // thread that nobody joins.
        if (acceptor_.joinable())
            acceptor_.join();
        std::vector<std::thread> workers;
        {
            std::lock_guard lock(mutex_);
            // The threads are moved out so that they can be joined without the lock. A worker
            // takes the same mutex to record its request, and joining it with the mutex held would
            // deadlock.
            workers.swap(workers_);
        }
        for (auto& worker : workers)
            worker.join();
        ::close(listener_);
    }

  private:
    bool Stopping() {
        std::lock_guard lock(mutex_);
        return stopped_ || std::chrono::steady_clock::now() >= deadline_;
    }

    void AcceptLoop() {
        while (!Stopping()) {
            pollfd waiting{listener_, POLLIN, 0};
            // The 50 ms timeout bounds how long a stop goes unnoticed, because the condition
            // variable does not interrupt poll.
            if (::poll(&waiting, 1, 50) <= 0)
                continue;
            const int client = ::accept(listener_, nullptr, nullptr);
            if (client < 0)
                continue;
            std::lock_guard lock(mutex_);
            // The client socket is captured by value and closed after Handle, whichever way that
            // returns. Finished threads stay in the list until they are joined.
            workers_.emplace_back([this, client] {
                Handle(client);
                ::close(client);
            });
        }
        // Past the lifetime: wake any hanging answer so the server winds down by itself.
        std::lock_guard lock(mutex_);
        stopped_ = true;
        wake_.notify_all();
    }

    // Appends what the client sent next; false on close or after 5 quiet seconds.
    static bool ReadSome(int client, std::string& data) {
        pollfd waiting{client, POLLIN, 0};
        if (::poll(&waiting, 1, 5000) <= 0)
            return false;
        char buffer[4096];
        const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
        if (got <= 0)
            return false;
        data.append(buffer, static_cast<std::size_t>(got));
        return true;
    }

    void Handle(int client) {
        std::string data;
        std::size_t headerEnd;
        while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos) {
            // The size is checked before each read of up to 4096 bytes, so the header data can
            // pass 65536 by one read before the connection is dropped.
            if (data.size() > 65536 || !ReadSome(client, data))
                return;
        }
        Request request;
        const std::string head = data.substr(0, headerEnd);
        const auto firstSpace = head.find(' ');
        const auto secondSpace = head.find(' ', firstSpace + 1);
        if (firstSpace == std::string::npos || secondSpace == std::string::npos)
            return;
        request.method = head.substr(0, firstSpace);
        // For "POST /a HTTP/1.1" the spaces are at 4 and 7, so the path is the 2 characters from 5
        // on.
        request.path = head.substr(firstSpace + 1, secondSpace - firstSpace - 1);
        std::size_t contentLength = 0;
        for (std::size_t at = head.find("\r\n"); at != std::string::npos;
             at = head.find("\r\n", at + 2)) {
            // The last header has no line break after it, as head ends before the blank line. The
            // find then gives npos, and substr cuts the huge count down to the end of the text.
            const std::string line = head.substr(at + 2, head.find("\r\n", at + 2) - at - 2);
            const std::string key = "content-length:";
            std::string lower;
            // Header names are case-insensitive, so the start of the line is lowered before
            // comparing. stoul skips the space after the colon.
            for (char c : line.substr(0, key.size()))
                lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (lower == key)
                contentLength = std::stoul(line.substr(key.size()));
        }
        // Reading the header may have brought in part of the body; only the rest is read below.
        request.body = data.substr(headerEnd + 4);
        while (request.body.size() < contentLength) {
            if (!ReadSome(client, request.body))
                return;
        }

        Handler handler;
        {
            std::lock_guard lock(mutex_);
            // Recorded before any answer goes out, so a client that has its reply is already
            // included in Count and Requests.
            requests_.push_back(request);
            if (auto it = routes_.find(request.path); it != routes_.end())
                handler = it->second;
        }
        Reply reply;
        if (handler) {
            // Runs on a copy and without the lock, so a slow handler holds up no other connection
            // and may itself call Count or Route.
            reply = handler(request);
        } else {
            reply.status = 404;
            reply.body = "not found";
        }
        if (reply.hang) {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopped_; });
            return;
        }
        std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " Test\r\n";
        if (!reply.omitLength)
            out += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
        out += "Connection: close\r\n";
        for (const auto& [name, value] : reply.headers)
            out += name + ": " + value + "\r\n";
        out += "\r\n";
        // With the default truncateAt of npos this is the whole body. The length header above was
        // taken from the uncut body.
        out += reply.body.substr(0, reply.truncateAt);
        SendAll(client, out);
    }

    static void SendAll(int client, const std::string& out) {
        std::size_t sent = 0;
        while (sent < out.size()) {
            // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a client
            // that has gone away into an error return instead of a SIGPIPE, which would end the
            // test process.
            const ssize_t n = ::send(client, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
            if (n <= 0)
                return;
            sent += static_cast<std::size_t>(n);
        }
    }

    int listener_ = -1;
    int port_ = 0;
    std::chrono::steady_clock::time_point deadline_;
    std::thread acceptor_;
    // Guards routes_, requests_, workers_ and stopped_; mutable so that the const readers can lock
    // it.
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::map<std::string, Handler> routes_;
    std::vector<Request> requests_;
    std::vector<std::thread> workers_;
    bool stopped_ = false;
};

}  // namespace testing_support
