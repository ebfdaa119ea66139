/*
 * Downloads texts and pictures through one curl multi handle and fills in the Download objects
 * that callers hold. start queues a Transfer, step lets curl move the transfers on, and collect
 * passes the ended ones to finish. A text is complete there; a picture's bytes go on to the
 * worker, and frameStart joins the decoded result to its Download by id. Refused addresses take
 * the same path without a curl handle. Everything but the decoding happens on the calling thread,
 * so the Download fields need no lock.
 */
#include "platform/web/WebClient.h"

#include <algorithm>

#include "platform/Log.h"
#include "platform/services/UrlOpener.h"
#include "platform/web/CurlLibrary.h"
#include "platform/web/PictureDecoder.h"

namespace dh {

// Kept behind a unique_ptr because curl holds raw pointers to the struct and to errorText: its
// address must stay the same while transfers_ grows, and it must outlive its easy handle.
struct WebClient::Transfer {
    std::shared_ptr<Download> download;
    CURL* easy = nullptr;
    std::string body;
    std::size_t cap = 0;
    bool overCap = false;
    bool finished = false;
    std::string refused; // why it never started, for one that has no transfer
    char errorText[CURL_ERROR_SIZE] = {};
};

// Stops the transfer (returns short) as soon as the body would pass its cap.
std::size_t WebClient::receive(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    // A body of exactly cap bytes still passes. With the default text cap of 1048576 and 1048000
    // bytes received, a block of 1000 is refused whole. Curl then ends the transfer with a write
    // error, and overCap lets finish give the real reason.
    if (t->body.size() + n > t->cap) {
        t->overCap = true;
        return 0;
    }
    t->body.append(data, n);
    return n;
}

WebClient::WebClient() : decode_(PictureDecoder::decode) {}

WebClient::~WebClient() {
    worker_.reset();
    if (!multi_) return;
    // Easy handles leave the multi handle before they are cleaned up, and the multi handle goes
    // last, as curl requires.
    for (auto& t : transfers_)
        if (t->easy) {
            curl_->multi_remove_handle(static_cast<CURLM*>(multi_), t->easy);
            curl_->easy_cleanup(t->easy);
        }
    curl_->multi_cleanup(static_cast<CURLM*>(multi_));
}

std::shared_ptr<const Download> WebClient::getText(const std::string& url) {
    return start(Download::Kind::Text, url);
}

std::shared_ptr<const Download> WebClient::getPicture(const std::string& url) {
    return start(Download::Kind::Picture, url);
}

void WebClient::setPictureDecoder(PictureWorker::Decode decode) {
    // worker_ and decoding_ are emptied together, since frameStart uses worker_ whenever decoding_
    // has entries. The next picture makes a worker with the new decoder.
    worker_.reset();
    decoding_.clear();
    decode_ = std::move(decode);
}

// An empty address is "no picture here", not worth a line.
void WebClient::report(const Download& d) {
    if (d.done() && !d.ok() && !d.url().empty()) Log::line("web: " + d.url().substr(0, 200) + ": " + d.error());
}

void WebClient::fail(Download& d, std::string why) {
    // The reason must not stay empty, because ok() takes an empty error for success.
    d.error_ = why.empty() ? "failed" : std::move(why);
    d.text_.clear();
    d.picture_.reset();
    d.done_ = true;
}

std::shared_ptr<const Download> WebClient::start(Download::Kind kind, const std::string& url) {
    auto download = std::make_shared<Download>(kind, url);
    // Refused addresses still answer on the next step, as a failed transfer would.
    auto t = std::make_unique<Transfer>();
    t->download = download;
    t->cap = kind == Download::Kind::Text ? limits_.textBytes : limits_.pictureBytes;
    if (!UrlOpener::acceptable(url)) {
        t->refused = "refused address: only http and https";
    } else if (!multi_) {
        // The library is loaded with the first download, not with the program.
        curl_ = CurlLibrary::get();
        // After a failure multi_ stays null, so the next download tries again.
        multi_ = curl_ ? curl_->multi_init() : nullptr;
        if (!multi_) t->refused = "no web access: " + (curl_ ? std::string("no curl multi handle") : CurlLibrary::why());
    }
    // Without a handle the transfer is queued all the same; collect finds it by its null easy and
    // fails it with the text in refused.
    CURL* e = t->refused.empty() ? curl_->easy_init() : nullptr;
    if (!e) {
        if (t->refused.empty()) t->refused = "no curl handle";
        transfers_.push_back(std::move(t));
        return download;
    }
    t->easy = e;
    auto set = curl_->easy_setopt;
    set(e, CURLOPT_URL, url.c_str());
    set(e, CURLOPT_PROTOCOLS_STR, "http,https");
    set(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    set(e, CURLOPT_FOLLOWLOCATION, 1L);
    set(e, CURLOPT_MAXREDIRS, limits_.maxRedirects);
    set(e, CURLOPT_CONNECTTIMEOUT_MS, limits_.connectTimeoutMs);
    set(e, CURLOPT_TIMEOUT_MS, limits_.totalTimeoutMs);
    set(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t->cap));
    set(e, CURLOPT_SSL_VERIFYPEER, 1L);
    set(e, CURLOPT_SSL_VERIFYHOST, 2L);
    set(e, CURLOPT_NOSIGNAL, 1L);
    set(e, CURLOPT_FAILONERROR, 1L);
    set(e, CURLOPT_USERAGENT, "dinohunt");
    set(e, CURLOPT_WRITEFUNCTION, receive);
    set(e, CURLOPT_WRITEDATA, t.get());
    set(e, CURLOPT_ERRORBUFFER, t->errorText);
    set(e, CURLOPT_PRIVATE, t.get());
    curl_->multi_add_handle(static_cast<CURLM*>(multi_), e);
    transfers_.push_back(std::move(t));
    return download;
}

void WebClient::finish(Transfer& t, int code) {
    Download& d = *t.download;
    // Tested first: a refused transfer comes with CURLE_OK, which means nothing here. overCap
    // comes before the code because curl's own message would only speak of a failed write.
    if (!t.easy) {
        fail(d, t.refused);
    } else if (t.overCap) {
        fail(d, "larger than " + std::to_string(t.cap) + " bytes");
    } else if (code != CURLE_OK) {
        fail(d, t.errorText[0] ? std::string(t.errorText) : curl_->easy_strerror(static_cast<CURLcode>(code)));
    } else if (d.kind() == Download::Kind::Text) {
        d.text_ = std::move(t.body);
        d.done_ = true;
    } else {
        if (!worker_) worker_ = std::make_unique<PictureWorker>(decode_);
        // The Download is not done yet. It waits in decoding_ under the worker's id, so the report
        // below writes nothing for it.
        decoding_.emplace_back(worker_->submit(std::move(t.body)), t.download);
    }
    report(d);
    if (t.easy) {
        curl_->multi_remove_handle(static_cast<CURLM*>(multi_), t.easy);
        curl_->easy_cleanup(t.easy);
        t.easy = nullptr;
    }
    t.finished = true;
}

// Finishes what curl reports done, and refused addresses, in the order they were asked for.
void WebClient::collect() {
    int left = 0;
    // The message belongs to curl and is void once finish removes the handle, so the result code
    // is passed by value and m is not used afterwards.
    while (CURLMsg* m = multi_ ? curl_->multi_info_read(static_cast<CURLM*>(multi_), &left) : nullptr) {
        if (m->msg != CURLMSG_DONE) continue;
        Transfer* t = nullptr;
        curl_->easy_getinfo(m->easy_handle, CURLINFO_PRIVATE, &t);
        if (t) finish(*t, m->data.result);
    }
    for (auto& t : transfers_)
        if (!t->easy && !t->finished) finish(*t, CURLE_OK);
    // Erased only after both loops, so that the pointers curl gives back stay valid in them.
    std::erase_if(transfers_, [](const auto& t) { return t->finished; });
}

// Decoded pictures join at the start of a frame, in the order they were asked for.
void WebClient::frameStart(World&) {
    if (decoding_.empty()) return;
    for (PictureWorker::Result& r : worker_->take(mode_ == Mode::Deterministic)) {
        const auto at = std::find_if(decoding_.begin(), decoding_.end(), [&](const auto& d) { return d.first == r.id; });
        // A result whose id is no longer waiting has no Download to fill and is dropped.
        if (at == decoding_.end()) continue;
        Download& d = *at->second;
        if (r.picture) {
            d.picture_ = std::move(r.picture);
            d.done_ = true;
        } else {
            fail(d, std::move(r.error));
        }
        report(d);
        decoding_.erase(at);
    }
}

void WebClient::step(World&) {
    if (transfers_.empty()) return;
    if (auto* multi = static_cast<CURLM*>(multi_)) {
        int running = 0;
        curl_->multi_perform(multi, &running);
        if (mode_ == Mode::Deterministic) {
            // Each transfer has its own total time-out, so this ends.
            while (running > 0) {
                // Sleeps until a transfer has something to do, at most 100 ms, instead of
                // spinning.
                curl_->multi_poll(multi, nullptr, 0, 100, nullptr);
                curl_->multi_perform(multi, &running);
            }
        }
    }
    collect();
}

static const bool registered =
    World::registerSystem(typeid(WebClient), [] { return std::make_unique<WebClient>(); });

} // namespace dh
