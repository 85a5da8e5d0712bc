// SPDX-License-Identifier: GPL-3.0-or-later
#include "http_client.h"

#include <curl/curl.h>

#include <cctype>
#include <charconv>
#include <memory>
#include <optional>

#include "foundation/text/values.h"

namespace nimbrel {

namespace {

using Clock = std::chrono::steady_clock;

// How a person says a wait: "12 s", and "500 ms" only where it is not whole seconds.
std::string duration_text(std::chrono::milliseconds wait) {
    // 12000 ms gives "12 s", while 1500 ms gives "1500 ms" and not a rounded "1 s".
    if (wait.count() % 1000 == 0) return std::to_string(wait.count() / 1000) + " s";
    return std::to_string(wait.count()) + " ms";
}

// What the libcurl callbacks of one request share. perform() keeps it on its stack and hands its
// address to each of them; the flags they set tell perform() afterwards why a transfer was cut
// short, which libcurl's own code would not say.
struct Transfer {
    std::string body;
    std::string reason;  // reason phrase of the latest status line
    // "Retry-After: 120": the seconds a busy server asks to be left alone.
    std::optional<long> retry_after;
    std::chrono::milliseconds idle_limit{};
    std::size_t max_body_bytes = 0;
    bool too_large = false;
    Clock::time_point last_activity = Clock::now();
    // False until on_connected runs, so the idle limit does not count while the first connection
    // is being made; that has a timeout of its own.
    bool waiting_for_data = false;
    bool idle_expired = false;

    void touch() { last_activity = Clock::now(); }
};

std::size_t on_body(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    t->touch();
    // Compares with the room left instead of adding up sizes. The body never outgrows the limit,
    // so the subtraction cannot wrap: with a limit of 10 and 8 bytes held, 2 more are taken and 3
    // end the transfer.
    if (size * count > t->max_body_bytes - t->body.size()) {
        t->too_large = true;
        return 0;  // ends the transfer
    }
    t->body.append(data, size * count);
    return size * count;
}

// Runs once for each header line, also for those of redirects that libcurl follows. Each status
// line starts afresh, so the reason and the wait kept at the end are those of the last response.
std::size_t on_header(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    t->touch();
    std::string_view line(data, size * count);
    if (line.starts_with("HTTP/")) {
        // "HTTP/1.1 404 Not Found\r\n": the phrase follows the second space.
        auto first = line.find(' ');
        auto second = first == std::string_view::npos ? first : line.find(' ', first + 1);
        t->reason.clear();
        // A status line without a phrase, as HTTP/2 has, leaves the reason empty.
        if (second != std::string_view::npos) {
            auto phrase = line.substr(second + 1);
            while (!phrase.empty() && (phrase.back() == '\r' || phrase.back() == '\n'))
                phrase.remove_suffix(1);
            // The server's own words: a bounded part of them reaches the reason.
            t->reason = cut_text(phrase);
        }
        t->retry_after.reset();
    } else if (line.size() > 12 && (line[0] == 'R' || line[0] == 'r')) {
        std::string name(line.substr(0, 12));
        // Header names may come in any case; the twelve characters compared are "retry-after:"
        // with its colon.
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        long seconds = 0;
        const char* first = line.data() + 12;
        while (first < line.data() + line.size() && *first == ' ') ++first;
        // Parsing stops at the first character that is no digit, so "120\r\n" gives 120. The
        // header's other form, a date, begins with a letter and fails, which leaves the wait
        // absent.
        const auto [end, ec] = std::from_chars(first, line.data() + line.size(), seconds);
        if (name == "retry-after:" && ec == std::errc() && seconds >= 0 && end != first)
            t->retry_after = seconds;
    }
    // Any other count would make libcurl abort the transfer.
    return size * count;
}

// Called once the connection stands and before the request goes out: from here on, every wait
// for data has its own limit, measured from the latest byte received.
int on_connected(void* user, char*, char*, int, int) {
    auto* t = static_cast<Transfer*>(user);
    t->waiting_for_data = true;
    t->touch();
    return CURL_PREREQFUNC_OK;
}

// libcurl's low-speed limit averages over a window, which would fail a slow but steady
// transfer; this idle timer is reset by every byte instead.
int on_progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    if (t->waiting_for_data && Clock::now() - t->last_activity > t->idle_limit) {
        // Returning non-zero below makes libcurl give up with a general "aborted" code; the flag
        // is what lets perform() report a timeout instead.
        t->idle_expired = true;
        return 1;
    }
    return 0;
}

// The characters a query may carry as they are. Ranges are written out because isalnum depends on
// the locale.
bool unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.' || c == '~';
}

// Works byte by byte, so a UTF-8 "é" becomes "%C3%A9". The bytes must be unsigned here: a negative
// char would give an index outside the hex table.
void append_form_encoded(std::string& out, const std::string& text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    for (unsigned char c : text) {
        if (unreserved(c)) {
            out.push_back(static_cast<char>(c));
        } else if (c == ' ') {
            out.push_back('+');
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 0xF]);
        }
    }
}

}  // namespace

// Keeps the order of the parameters: name "New York" and count "10" give "name=New+York&count=10".
std::string encode_query(const QueryParams& params) {
    std::string out;
    for (const auto& [name, value] : params) {
        if (!out.empty()) out.push_back('&');
        append_form_encoded(out, name);
        out.push_back('=');
        append_form_encoded(out, value);
    }
    return out;
}

// Belongs at the start of the program, before other threads use libcurl: global set-up is not
// thread-safe on every build of the library.
void http_global_init() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
}

namespace {

// The scheme, host and port of an address as libcurl reads it; empty when it reads none.
std::string origin_of(const std::string& url) {
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> u(curl_url(), curl_url_cleanup);
    if (!u || curl_url_set(u.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return {};
    std::string origin;
    for (CURLUPart part : {CURLUPART_SCHEME, CURLUPART_HOST, CURLUPART_PORT}) {
        char* text = nullptr;
        // The default port is filled in, so that an https address without a port and the same one
        // with ":443" both end in "|443|" and compare equal.
        const CURLUcode rc = curl_url_get(u.get(), part, &text, CURLU_DEFAULT_PORT);
        if (rc != CURLUE_OK) return {};
        origin.append(text).push_back('|');
        // The text belongs to libcurl's allocator and has been copied into `origin` by now.
        curl_free(text);
    }
    return origin;
}

// One request: a GET, or a POST of `post` with no redirect followed. With `redirect` given, a
// redirect is not followed but its target written there.
std::string perform(const std::string& full_url, const HttpOptions& options, std::string* redirect,
                    const std::string* post = nullptr) {
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) throw HttpError("could not create an HTTP request");
    CURL* h = curl.get();

    Transfer transfer;
    transfer.idle_limit = options.timeout;
    transfer.max_body_bytes = options.max_body_bytes;
    // Zeroed so that an empty text later means that libcurl wrote no detail.
    char error_text[CURL_ERROR_SIZE] = {};

    curl_easy_setopt(h, CURLOPT_URL, full_url.c_str());
    if (post != nullptr) {
        curl_easy_setopt(h, CURLOPT_POST, 1L);
        // libcurl keeps this pointer and does not copy the body, so `post` must live until the
        // transfer is over. The size is given apart, so the body may hold zero bytes.
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, post->data());
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(post->size()));
    } else {
        curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
    }
    // Without this, libcurl may use signals for its timeouts, which does not work with requests on
    // several threads.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, options.plain_http ? "http,https" : "https");
    // Redirects that libcurl follows itself must lead to https, even where the first address may
    // be plain http.
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(h, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, redirect == nullptr && post == nullptr ? 1L : 0L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, 10L);
    // Two separate checks: this one that the certificate comes from a trusted issuer, the next
    // that it was made out to the host asked.
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!options.ca_bundle.empty()) curl_easy_setopt(h, CURLOPT_CAINFO, options.ca_bundle.c_str());
    curl_easy_setopt(h, CURLOPT_ACCEPT_ENCODING, "");
    // The same limit serves twice: here for making the connection, and in on_progress for each
    // silence after it.
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.timeout.count()));
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(options.total_timeout.count()));
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, on_body);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, on_header);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(h, CURLOPT_PREREQFUNCTION, on_connected);
    curl_easy_setopt(h, CURLOPT_PREREQDATA, &transfer);
    // libcurl calls the progress function only with this set to 0; the idle limit depends on it.
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, on_progress);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, error_text);

    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> header_list(nullptr,
                                                                            curl_slist_free_all);
    for (const std::string& line : options.headers) {
        // On failure the old list is untouched and still owned, so the throw frees it. On success
        // the old head may be the very pointer returned, so it has to be released before the reset
        // below, which would otherwise free the list in use.
        curl_slist* longer = curl_slist_append(header_list.get(), line.c_str());
        if (longer == nullptr) throw HttpError("could not create an HTTP request");
        (void)header_list.release();
        header_list.reset(longer);
    }
    if (header_list) curl_easy_setopt(h, CURLOPT_HTTPHEADER, header_list.get());

    CURLcode rc = curl_easy_perform(h);
    // The flags come before the general test of `rc`: a transfer ended by a callback also has an
    // error code, and its text would hide the real reason.
    if (transfer.idle_expired) {
        throw HttpError("timed out: no data for " + duration_text(options.timeout));
    }
    if (rc == CURLE_OPERATION_TIMEDOUT && !transfer.idle_expired) {
        throw HttpError("timed out: the answer took longer than " +
                        duration_text(options.total_timeout));
    }
    if (transfer.too_large)
        throw HttpAnswerTooLarge("answer larger than " + std::to_string(options.max_body_bytes) +
                                 " bytes");
    if (rc != CURLE_OK) {
        std::string what = error_text[0] != '\0' ? error_text : curl_easy_strerror(rc);
        throw HttpError(what);
    }
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    // A POST follows no redirect, so a 3xx means that the message was not taken and counts as an
    // error, like 4xx and 5xx. A missing page reads "HTTP Error 404: Not Found".
    if ((status >= 400 && status <= 599) || (post != nullptr && status >= 300 && status <= 399)) {
        std::string what = "HTTP Error " + std::to_string(status);
        if (!transfer.reason.empty()) what += ": " + transfer.reason;
        throw HttpError(what, status, transfer.retry_after);
    }
    if (redirect != nullptr && status >= 300 && status <= 399) {
        // The address belongs to the handle, so it is copied into `redirect` before the handle is
        // cleaned up.
        const char* target = nullptr;
        curl_easy_getinfo(h, CURLINFO_REDIRECT_URL, &target);
        if (target == nullptr) throw HttpError("a redirect that names no address", status);
        *redirect = target;
    }
    // The move is spelled out because the body is a member of a local, which a plain return would
    // copy.
    return std::move(transfer.body);
}

}  // namespace

std::string http_get(const std::string& url, const QueryParams& params,
                     const HttpOptions& options) {
    std::string full_url = url;
    // An address that already has a query is added to: "?a=1" with b=2 becomes "?a=1&b=2".
    if (!params.empty())
        full_url.append(url.find('?') == std::string::npos ? "?" : "&")
            .append(encode_query(params));
    if (!options.same_origin_redirects) return perform(full_url, options, nullptr);
    // Taken once from the first address, so each hop is measured against the server asked and not
    // against the hop before it.
    const std::string origin = origin_of(full_url);
    constexpr int MAX_REDIRECTS = 10;
    // Hop 0 is the request itself, so up to ten redirects are followed in eleven requests. Each is
    // a perform() of its own, and the total time limit starts again with it.
    for (int hop = 0; hop <= MAX_REDIRECTS; ++hop) {
        std::string redirect;
        std::string body = perform(full_url, options, &redirect);
        // Empty means that there was no redirect: perform() throws for one that names no address.
        if (redirect.empty()) return body;
        // Two addresses that cannot be read both give an empty origin and would compare equal, so
        // an empty one is refused by itself.
        if (origin.empty() || origin_of(redirect) != origin)
            throw HttpRedirectRefused("redirected away from the server asked");
        full_url = std::move(redirect);
    }
    throw HttpError("too many redirects");
}

// Without a `redirect` to write to, a 3xx answer ends as an HttpError from perform().
std::string http_post(const std::string& url, const std::string& body, const HttpOptions& options) {
    return perform(url, options, nullptr, &body);
}

}  // namespace nimbrel
