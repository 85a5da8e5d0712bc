// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace nimbrel {

struct HttpOptions {
    // Applies separately to making the connection and to every wait for data.
    std::chrono::milliseconds timeout{12000};
    // A PEM file of trusted certificates; empty means the system's store.
    std::string ca_bundle;
    // A larger answer (after decompression) fails the request instead of filling the memory.
    std::size_t max_body_bytes = std::size_t{64} << 20;
    // The whole request, however steadily the data comes: a server that drips a byte now and
    // then would otherwise hold the transfer for ever.
    std::chrono::milliseconds total_timeout{60000};
    // Header lines of the request ("Accept: ..."); the specified requests send none.
    std::vector<std::string> headers{};
    // Redirects followed only to the same scheme, host and port as the address asked.
    bool same_origin_redirects = false;
    // Plain http taken too: only for an address on this machine, which the caller checks.
    bool plain_http = false;
};

class HttpError : public std::runtime_error {
  public:
    explicit HttpError(const std::string& what, long status = 0,
                       std::optional<long> retry_after = std::nullopt)
        : std::runtime_error(what), status_(status), retry_after_(retry_after) {}
    // The answer's status when it was an error status; 0 when no answer came.
    long status() const { return status_; }
    // The seconds the answer's "Retry-After" asked for, when it named them.
    std::optional<long> retry_after() const { return retry_after_; }

  private:
    long status_;
    std::optional<long> retry_after_;
};

// A redirect to another server than the one asked, refused before it is followed.
class HttpRedirectRefused : public HttpError {
  public:
    using HttpError::HttpError;
};

// An answer larger than the request's limit, cut off.
class HttpAnswerTooLarge : public HttpError {
  public:
    using HttpError::HttpError;
};

using QueryParams = std::vector<std::pair<std::string, std::string>>;

// Form-encodes the parameters in the given order (space as '+', reserved bytes as %XX).
std::string encode_query(const QueryParams& params);

// Must run once, before any thread starts a request.
void http_global_init();

// GET over https only (redirects too), TLS 1.2 at the least, with redirects followed, the
// certificate and host name verified and compressed answers accepted. Returns the whole body.
// Throws HttpError on a transport failure, a time-out or a status of 400 to 599.
std::string http_get(const std::string& url, const QueryParams& params, const HttpOptions& options);

// POST of `body` with the same checks, limits and header lines as a GET; no redirect is followed
// (an answer of 300 to 599 throws HttpError with its status and any "Retry-After").
std::string http_post(const std::string& url, const std::string& body, const HttpOptions& options);

}  // namespace nimbrel
