#include "platform/services/AnalyticsUpload.h"

#include <curl/curl.h>
#include <mutex>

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
    return a->bytes > a->limit ? 0 : size * count; // 0 ends the transfer with an error
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Answer*>(user)->stop->load() ? 1 : 0;
}

} // namespace

bool AnalyticsUpload::post(const std::string& url, const std::string& body, const Limits& limits,
                           const std::atomic<bool>& stop, std::string* why) {
    static std::once_flag init;
    std::call_once(init, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    CURL* curl = curl_easy_init();
    if (!curl) {
        if (why) *why = "no curl handle";
        return false;
    }
    Answer answer{0, limits.maxAnswerBytes, &stop};
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, limits.connectMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, limits.totalMs);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &answer);
    const CURLcode rc = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    if (rc != CURLE_OK) {
        if (why) *why = answer.bytes > answer.limit ? "the answer is too long" : curl_easy_strerror(rc);
        return false;
    }
    if (status < 200 || status >= 300) {
        if (why) *why = "the server answered " + std::to_string(status);
        return false;
    }
    return true;
}

} // namespace dh
