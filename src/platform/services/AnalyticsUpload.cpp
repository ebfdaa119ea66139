/*
 * Sends one JSON body with a blocking libcurl request and reduces the outcome to true or a reason.
 * The two callbacks share an Answer: onBody counts and discards the reply, and onProgress watches
 * the stop flag. Either can abort the transfer, which then surfaces as a curl error.
 */
#include "platform/services/AnalyticsUpload.h"

#include "platform/web/CurlLibrary.h"

namespace dh {

namespace {

struct Answer {
    std::size_t bytes = 0;
    std::size_t limit = 0;
    const std::atomic<bool>* stop = nullptr;
};

std::size_t onBody(char*, std::size_t size, std::size_t count, void* user) {
    auto* a = static_cast<Answer*>(user);
    a->bytes += size * count;
    // With the default limit a reply of 65536 bytes passes and one more byte aborts.
    return a->bytes > a->limit ? 0 : size * count; // 0 ends the transfer with an error
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Answer*>(user)->stop->load() ? 1 : 0;
}

} // namespace

bool AnalyticsUpload::post(const std::string& url, const std::string& body, const Limits& limits,
                           const std::atomic<bool>& stop, std::string* why) {
    const CurlLibrary* lib = CurlLibrary::get();
    if (!lib) {
        if (why) *why = CurlLibrary::why();
        return false;
    }
    CURL* curl = lib->easy_init();
    if (!curl) {
        if (why) *why = "no curl handle";
        return false;
    }
    Answer answer{0, limits.maxAnswerBytes, &stop};
    curl_slist* headers = lib->slist_append(nullptr, "Content-Type: application/json");
    lib->easy_setopt(curl, CURLOPT_URL, url.c_str());
    lib->easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // Keeps libcurl from using signals for timeouts, which is unsuitable off the main thread.
    lib->easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    lib->easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    // libcurl doesn't copy the body, so it must stay alive until easy_perform returns.
    lib->easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
    lib->easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    lib->easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, limits.connectMs);
    lib->easy_setopt(curl, CURLOPT_TIMEOUT_MS, limits.totalMs);
    lib->easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
    lib->easy_setopt(curl, CURLOPT_WRITEDATA, &answer);
    // Without this libcurl never calls onProgress, and stop would go unnoticed.
    lib->easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    lib->easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    lib->easy_setopt(curl, CURLOPT_XFERINFODATA, &answer);
    const CURLcode rc = lib->easy_perform(curl);
    long status = 0;
    // Must be read before the cleanup frees the handle.
    lib->easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    lib->slist_free_all(headers);
    lib->easy_cleanup(curl);
    if (rc != CURLE_OK) {
        if (why) *why = answer.bytes > answer.limit ? "the answer is too long" : lib->easy_strerror(rc);
        return false;
    }
    // Redirects aren't followed, so a 302 counts as a failure too.
    if (status < 200 || status >= 300) {
        if (why) *why = "the server answered " + std::to_string(status);
        return false;
    }
    return true;
}

} // namespace dh
