// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "test_ca.h"

namespace nimbrel::testing {

// How the server answers one path.
struct Route {
    enum class Mode {
        Normal,        // status, headers and the whole body
        NoHandshake,   // accepts the connection and never says a word
        NoAnswer,      // completes TLS, reads the request, never answers
        StopMidBody,   // announces the whole body, sends half, closes
        ResetMidBody,  // announces the whole body, sends half, resets the connection
        Drip,          // sends the body in small pieces with pauses between them
        Repeat,        // sends the body `repeat` times over, one copy at a time
    };
    int status = 200;
    std::string reason = "OK";
    std::string body{};
    std::vector<std::string> headers{};  // "Name: value"
    Mode mode = Mode::Normal;
    std::size_t drip_bytes = 1;
    std::chrono::milliseconds drip_pause{0};
    std::size_t repeat = 1;              // Repeat: a large answer without a string of its size
    std::chrono::milliseconds delay{0};  // before the answer starts
    bool held = false;                   // no answer until release_held()
};

// A local HTTPS server on 127.0.0.1 with a certificate for "localhost" (or whatever identity it
// is given), serving scripted routes. Unknown paths get 404.
class HttpsServer {
  public:
    explicit HttpsServer(const TlsIdentity& identity);
    ~HttpsServer();
    HttpsServer(const HttpsServer&) = delete;
    HttpsServer& operator=(const HttpsServer&) = delete;

    void route(const std::string& path, Route route);
    // https://localhost:{port}{path}
    std::string url(const std::string& path) const;
    // The request lines received so far ("GET /path?query HTTP/1.1").
    std::vector<std::string> request_lines() const;
    // The header block of the latest request, and the body that came after it.
    std::string last_request_head() const;
    std::string last_request_body() const;
    // Lets every held answer go, those waiting and those to come.
    void release_held();

  private:
    void accept_loop();
    void serve(int fd);
    Route find_route(const std::string& target) const;
    void wait_until_stopped();

    int listen_fd_ = -1;
    int port_ = 0;
    void* ctx_ = nullptr;  // SSL_CTX
    std::atomic<bool> stopping_{false};
    bool released_ = false;
    mutable std::mutex mutex_;
    std::condition_variable stopped_;
    std::map<std::string, Route> routes_;
    std::vector<std::string> request_lines_;
    std::string last_head_;
    std::string last_body_;
    std::vector<int> open_fds_;
    // One thread per connection; those that have finished are joined as new ones come, so a
    // long run does not keep the stacks of every connection it served.
    struct Connection {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    std::vector<Connection> connections_;
    std::thread acceptor_;
};

}  // namespace nimbrel::testing
