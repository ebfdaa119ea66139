#include "platform/web/WebClient.h"

#include <algorithm>
#include <curl/curl.h>
#include <mutex>

#include "platform/Log.h"
#include "platform/services/UrlOpener.h"
#include "platform/web/PictureDecoder.h"

namespace dh {

struct WebClient::Transfer {
    std::shared_ptr<Download> download;
    CURL* easy = nullptr;
    std::string body;
    std::size_t cap = 0;
    bool overCap = false;
    bool finished = false;
    char errorText[CURL_ERROR_SIZE] = {};
};

namespace {

void globalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

// Stops the transfer (returns short) as soon as the body would pass its cap.
std::size_t WebClient::receive(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    if (t->body.size() + n > t->cap) {
        t->overCap = true;
        return 0;
    }
    t->body.append(data, n);
    return n;
}

WebClient::WebClient() : decode_(PictureDecoder::decode) {
    globalInit();
    multi_ = curl_multi_init();
}

WebClient::~WebClient() {
    worker_.reset();
    for (auto& t : transfers_) {
        curl_multi_remove_handle(static_cast<CURLM*>(multi_), t->easy);
        curl_easy_cleanup(t->easy);
    }
    curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

std::shared_ptr<const Download> WebClient::getText(const std::string& url) {
    return start(Download::Kind::Text, url);
}

std::shared_ptr<const Download> WebClient::getPicture(const std::string& url) {
    return start(Download::Kind::Picture, url);
}

void WebClient::setPictureDecoder(PictureWorker::Decode decode) {
    worker_.reset();
    decoding_.clear();
    decode_ = std::move(decode);
}

// An empty address is "no picture here", not worth a line.
void WebClient::report(const Download& d) {
    if (d.done() && !d.ok() && !d.url().empty()) Log::line("web: " + d.url().substr(0, 200) + ": " + d.error());
}

void WebClient::fail(Download& d, std::string why) {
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
    if (!UrlOpener::acceptable(url) || !multi_) {
        transfers_.push_back(std::move(t));
        return download;
    }
    CURL* e = curl_easy_init();
    t->easy = e;
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, limits_.maxRedirects);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, limits_.connectTimeoutMs);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, limits_.totalTimeoutMs);
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t->cap));
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(e, CURLOPT_USERAGENT, "dinohunt");
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, receive);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    curl_multi_add_handle(static_cast<CURLM*>(multi_), e);
    transfers_.push_back(std::move(t));
    return download;
}

void WebClient::finish(Transfer& t, int code) {
    Download& d = *t.download;
    if (!t.easy) {
        fail(d, "refused address: only http and https");
    } else if (t.overCap) {
        fail(d, "larger than " + std::to_string(t.cap) + " bytes");
    } else if (code != CURLE_OK) {
        fail(d, t.errorText[0] ? std::string(t.errorText) : curl_easy_strerror(static_cast<CURLcode>(code)));
    } else if (d.kind() == Download::Kind::Text) {
        d.text_ = std::move(t.body);
        d.done_ = true;
    } else {
        if (!worker_) worker_ = std::make_unique<PictureWorker>(decode_);
        decoding_.emplace_back(worker_->submit(std::move(t.body)), t.download);
    }
    report(d);
    if (t.easy) {
        curl_multi_remove_handle(static_cast<CURLM*>(multi_), t.easy);
        curl_easy_cleanup(t.easy);
        t.easy = nullptr;
    }
    t.finished = true;
}

// Finishes what curl reports done, and refused addresses, in the order they were asked for.
void WebClient::collect() {
    int left = 0;
    while (CURLMsg* m = curl_multi_info_read(static_cast<CURLM*>(multi_), &left)) {
        if (m->msg != CURLMSG_DONE) continue;
        Transfer* t = nullptr;
        curl_easy_getinfo(m->easy_handle, CURLINFO_PRIVATE, &t);
        if (t) finish(*t, m->data.result);
    }
    for (auto& t : transfers_)
        if (!t->easy && !t->finished) finish(*t, CURLE_OK);
    std::erase_if(transfers_, [](const auto& t) { return t->finished; });
}

// Decoded pictures join at the start of a frame, in the order they were asked for.
void WebClient::frameStart(World&) {
    if (decoding_.empty()) return;
    for (PictureWorker::Result& r : worker_->take(mode_ == Mode::Deterministic)) {
        const auto at = std::find_if(decoding_.begin(), decoding_.end(), [&](const auto& d) { return d.first == r.id; });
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
    auto* multi = static_cast<CURLM*>(multi_);
    int running = 0;
    curl_multi_perform(multi, &running);
    if (mode_ == Mode::Deterministic) {
        // Each transfer has its own total time-out, so this ends.
        while (running > 0) {
            curl_multi_poll(multi, nullptr, 0, 100, nullptr);
            curl_multi_perform(multi, &running);
        }
    }
    collect();
}

static const bool registered =
    World::registerSystem(typeid(WebClient), [] { return std::make_unique<WebClient>(); });

} // namespace dh
