// SPDX-License-Identifier: GPL-3.0-or-later
#include "https_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <stdexcept>

namespace nimbrel::testing {

namespace {

// Runs a scripted HTTPS server inside the test process. One thread polls the listening socket and
// starts a thread for each connection it takes on; that thread does the handshake, reads one
// request, records it, looks up its route and plays the route's mode before closing. mutex_ guards
// the routes, the recorded requests, the open descriptors and the release flag, and one condition
// variable ends the scripted waits. A route has to be set before its request arrives, because the
// connection thread copies it then.
SSL_CTX* make_context(const TlsIdentity& identity) {
    SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
    BIO* cert_bio =
        BIO_new_mem_buf(identity.cert_pem.data(), static_cast<int>(identity.cert_pem.size()));
    X509* cert = PEM_read_bio_X509(cert_bio, nullptr, nullptr, nullptr);
    BIO_free(cert_bio);
    BIO* key_bio =
        BIO_new_mem_buf(identity.key_pem.data(), static_cast<int>(identity.key_pem.size()));
    EVP_PKEY* key = PEM_read_bio_PrivateKey(key_bio, nullptr, nullptr, nullptr);
    BIO_free(key_bio);
    bool ok = cert != nullptr && key != nullptr && SSL_CTX_use_certificate(ctx, cert) == 1 &&
              SSL_CTX_use_PrivateKey(ctx, key) == 1;
    // The context holds its own references to both, so they are freed on success and failure
    // alike; both calls accept null.
    X509_free(cert);
    EVP_PKEY_free(key);
    if (!ok) {
        SSL_CTX_free(ctx);
        throw std::runtime_error("test server: bad identity");
    }
    return ctx;
}

// Returns false at the first failed write. Empty data never reaches SSL_write and counts as sent.
bool write_all(SSL* ssl, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        int n = SSL_write(ssl, data.data() + done, static_cast<int>(data.size() - done));
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

HttpsServer::HttpsServer(const TlsIdentity& identity) {
    // A client that hangs up mid-answer must not kill the test process.
    std::signal(SIGPIPE, SIG_IGN);
    ctx_ = make_context(identity);
    listen_fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    ::setsockopt(listen_fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    if (::bind(listen_fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listen_fd_, 64) != 0)
        throw std::runtime_error("test server: cannot listen");
    // Port 0 let the system pick a free port, so the address is read back for url() to name it.
    socklen_t len = sizeof addr;
    ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    // Started last, because the threads use the socket and context set up above.
    acceptor_ = std::thread([this] { accept_loop(); });
}

HttpsServer::~HttpsServer() {
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex, so a waiter cannot miss the wake-up between testing its condition
        // and going to sleep.
        stopping_ = true;
        // Shutting down makes blocked reads and writes return; closing is left to each
        // connection's own thread.
        for (int fd : open_fds_) ::shutdown(fd, SHUT_RDWR);
    }
    stopped_.notify_all();
    // The acceptor is the only thread that changes connections_, so once it is joined the list can
    // be walked without the mutex. Holding the mutex here would deadlock, since finish() in
    // serve() takes it.
    acceptor_.join();
    for (auto& c : connections_) c.thread.join();
    ::close(listen_fd_);
    SSL_CTX_free(static_cast<SSL_CTX*>(ctx_));
}

void HttpsServer::route(const std::string& path, Route route) {
    std::lock_guard lock(mutex_);
    routes_[path] = std::move(route);
}

std::string HttpsServer::url(const std::string& path) const {
    return "https://localhost:" + std::to_string(port_) + path;
}

std::vector<std::string> HttpsServer::request_lines() const {
    std::lock_guard lock(mutex_);
    return request_lines_;
}

std::string HttpsServer::last_request_head() const {
    std::lock_guard lock(mutex_);
    return last_head_;
}

std::string HttpsServer::last_request_body() const {
    std::lock_guard lock(mutex_);
    return last_body_;
}

void HttpsServer::release_held() {
    {
        std::lock_guard lock(mutex_);
        released_ = true;
    }
    // Threads that wait only for stopping_ wake as well, find it still false and sleep on.
    stopped_.notify_all();
}

namespace {

std::string lowered(std::string text) {
    // std::tolower is undefined for negative values, hence the cast to unsigned char.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

// Matches without the query: "/v1/search?name=x" finds "/v1/search". The route is returned as a
// copy, so the answer is sent without the mutex and a later route() call does not change it
// midway.
Route HttpsServer::find_route(const std::string& target) const {
    std::string path = target.substr(0, target.find('?'));
    std::lock_guard lock(mutex_);
    if (auto it = routes_.find(path); it != routes_.end()) return it->second;
    Route missing;
    missing.status = 404;
    missing.reason = "Not Found";
    missing.body = "no such path";
    return missing;
}

void HttpsServer::wait_until_stopped() {
    std::unique_lock lock(mutex_);
    stopped_.wait(lock, [this] { return stopping_.load(); });
}

void HttpsServer::accept_loop() {
    while (!stopping_) {
        pollfd pfd{listen_fd_, POLLIN, 0};
        // Nothing else wakes the poll, so the 50 ms time-out bounds how long the loop takes to
        // notice stopping_.
        if (::poll(&pfd, 1, 50) <= 0) continue;
        int fd = ::accept(listen_fd_, nullptr, nullptr);
        if (fd < 0) continue;
        std::lock_guard lock(mutex_);
        // Tested again under the mutex: the destructor has already walked open_fds_ by then, so a
        // descriptor added now would not be shut down and its thread could block the join.
        if (stopping_) {
            ::close(fd);
            break;
        }
        open_fds_.push_back(fd);
        // Joining with the mutex held cannot deadlock, because done is set only after serve() has
        // returned and no longer needs the mutex.
        std::erase_if(connections_, [](Connection& c) {
            if (!c.done->load()) return false;
            c.thread.join();
            return true;
        });
        auto done = std::make_shared<std::atomic<bool>>(false);
        connections_.push_back({std::thread([this, fd, done] {
                                    serve(fd);
                                    done->store(true);
                                }),
                                done});
    }
}

void HttpsServer::serve(int fd) {
    // The handshake comes before the request names a path, so a server with a NoHandshake
    // route stays silent on every connection.
    SSL* ssl = nullptr;
    // Each return from serve() comes after this. The descriptor leaves open_fds_ and is closed
    // under one lock, so the destructor cannot shut down a number the system has since reused.
    auto finish = [&] {
        if (ssl != nullptr) {
            SSL_shutdown(ssl);
            SSL_free(ssl);
        }
        std::lock_guard lock(mutex_);
        open_fds_.erase(std::remove(open_fds_.begin(), open_fds_.end(), fd), open_fds_.end());
        ::close(fd);
    };
    bool no_handshake = false;
    {
        std::lock_guard lock(mutex_);
        for (const auto& [path, route] : routes_)
            no_handshake = no_handshake || route.mode == Route::Mode::NoHandshake;
    }
    if (no_handshake) {
        wait_until_stopped();
        finish();
        return;
    }

    ssl = SSL_new(static_cast<SSL_CTX*>(ctx_));
    SSL_set_fd(ssl, fd);
    if (SSL_accept(ssl) != 1) {
        finish();
        return;
    }
    std::string head;
    char buf[4096];
    while (head.find("\r\n\r\n") == std::string::npos) {
        int n = SSL_read(ssl, buf, sizeof buf);
        if (n <= 0) {
            finish();
            return;
        }
        head.append(buf, static_cast<std::size_t>(n));
    }
    // A request with a body (a POST) sends it after the head, as its Content-Length says.
    const std::size_t head_end = head.find("\r\n\r\n") + 4;
    // The last read may have run past the head, so those bytes already belong to the body.
    std::string body = head.substr(head_end);
    head.resize(head_end);
    const std::size_t length_at = lowered(head).find("\r\ncontent-length:");
    // The lowered copy has the same length, so its position fits the original head. The 17 skips
    // "\r\ncontent-length:", and std::stoul passes over the space and stops at the line's end.
    const std::size_t length =
        length_at == std::string::npos ? 0 : std::stoul(head.substr(length_at + 17));
    while (body.size() < length) {
        const int n = SSL_read(ssl, buf, sizeof buf);
        if (n <= 0) break;
        body.append(buf, static_cast<std::size_t>(n));
    }
    std::string request_line = head.substr(0, head.find("\r\n"));
    {
        // Recorded before any wait, so a test can inspect a request whose answer is held or never
        // comes.
        std::lock_guard lock(mutex_);
        request_lines_.push_back(request_line);
        last_head_ = head;
        last_body_ = body;
    }
    // For "GET /a?b HTTP/1.1" the spaces are at 3 and 8, so four characters from 4 give "/a?b".
    auto first_space = request_line.find(' ');
    std::string target =
        request_line.substr(first_space + 1, request_line.rfind(' ') - first_space - 1);
    Route route = find_route(target);

    if (route.mode == Route::Mode::NoAnswer) {
        wait_until_stopped();
        finish();
        return;
    }
    // Stopping ends this wait too; the write that follows then fails on the shut-down socket. A
    // delay on the same route starts counting only after the release.
    if (route.held) {
        std::unique_lock lock(mutex_);
        stopped_.wait(lock, [this] { return stopping_.load() || released_; });
    }
    if (route.delay.count() > 0) {
        std::unique_lock lock(mutex_);
        stopped_.wait_for(lock, route.delay, [this] { return stopping_.load(); });
    }
    // The length announced is the full one even when less is sent: a 10-byte body in StopMidBody
    // announces 10 and sends 5. With Repeat and 3 copies it announces 30.
    std::string response =
        "HTTP/1.1 " + std::to_string(route.status) + " " + route.reason + "\r\nContent-Length: " +
        std::to_string(route.body.size() * (route.mode == Route::Mode::Repeat ? route.repeat : 1)) +
        "\r\nConnection: close\r\n";
    for (const auto& h : route.headers) response += h + "\r\n";
    response += "\r\n";
    if (!write_all(ssl, response)) {
        finish();
        return;
    }
    switch (route.mode) {
        case Route::Mode::StopMidBody:
            write_all(ssl, route.body.substr(0, route.body.size() / 2));
            break;
        case Route::Mode::ResetMidBody: {
            write_all(ssl, route.body.substr(0, route.body.size() / 2));
            // Closing with a zero linger time sends a reset instead of an orderly end.
            const linger abort_on_close{1, 0};
            ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort_on_close, sizeof abort_on_close);
            // Freed without SSL_shutdown, so the client gets no TLS closing alert. SSL_set_fd
            // leaves the descriptor open, so the close in finish() sends the reset; the null
            // pointer keeps finish() from freeing twice.
            SSL_free(ssl);
            ssl = nullptr;
            break;
        }
        case Route::Mode::Drip:
            // substr shortens the last piece: 10 bytes in steps of 4 go out as 4, 4 and 2.
            // drip_bytes must be above zero for i to advance.
            for (std::size_t i = 0; i < route.body.size() && !stopping_; i += route.drip_bytes) {
                if (!write_all(ssl, route.body.substr(i, route.drip_bytes))) break;
                std::unique_lock lock(mutex_);
                // Waiting on the condition instead of sleeping lets the destructor cut a long
                // pause short.
                stopped_.wait_for(lock, route.drip_pause, [this] { return stopping_.load(); });
            }
            break;
        case Route::Mode::Repeat:
            for (std::size_t i = 0; i < route.repeat && !stopping_; ++i)
                if (!write_all(ssl, route.body)) break;
            break;
        default:
            write_all(ssl, route.body);
    }
    finish();
}

}  // namespace nimbrel::testing
