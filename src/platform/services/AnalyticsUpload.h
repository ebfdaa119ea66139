#pragma once
#include <atomic>
#include <string>

namespace dh {

// One upload of a batch of analytics events: a JSON POST over HTTP(S) through libcurl, bounded in
// time and in the size of the answer. Only a 2xx answer acknowledges the batch.
class AnalyticsUpload {
public:
    struct Limits {
        long connectMs = 5000;
        long totalMs = 15000;
        std::size_t maxAnswerBytes = 64 * 1024;
    };
    // True when the server acknowledged the body; `*why` says what went wrong otherwise. Gives up
    // early once `stop` turns true.
    static bool post(const std::string& url, const std::string& body, const Limits& limits,
                     const std::atomic<bool>& stop, std::string* why);
};

} // namespace dh
