#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/AnalyticsQueue.h"
#include "platform/services/AnalyticsUpload.h"

namespace dh {

// Takes analytics events off the main thread: its own thread stores them in the durable queue
// and, when an endpoint is set and the client has started, uploads them in batches, oldest
// first, dropping a batch only once the server acknowledged it. A refusal or a timeout is retried
// later with a growing wait. The main thread only hands events over.
class AnalyticsUploader {
public:
    struct Options {
        std::string storePath;
        std::string url; // empty: events stay in the queue
        AnalyticsUpload::Limits limits;
        std::chrono::milliseconds firstRetry{2000};
        std::chrono::milliseconds maxRetry{300000};
        std::size_t batch = 100;
    };
    // `mayUpload` turns true once the client has started; nothing is uploaded before.
    static std::unique_ptr<AnalyticsUploader> start(Options options, const std::atomic<bool>& mayUpload,
                                                    std::string* error);
    ~AnalyticsUploader();

    void push(std::string name, std::string params);
    // Waits until every event pushed so far is in the queue.
    void flush();
    // Waits until the queue is empty or the time is up; true when it emptied.
    bool waitUntilSent(std::chrono::milliseconds limit);
    int failedUploads() const { return failed_; }

private:
    AnalyticsUploader(Options options, std::unique_ptr<AnalyticsQueue> queue, const std::atomic<bool>& mayUpload);
    void run();
    void store(std::unique_lock<std::mutex>& lock);
    bool uploadOnce();

    Options options_;
    std::unique_ptr<AnalyticsQueue> queue_;
    const std::atomic<bool>& mayUpload_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable stored_;
    std::vector<AnalyticsQueue::Event> pending_;
    std::uint64_t pushed_ = 0, storedCount_ = 0;
    bool empty_ = true;
    std::atomic<bool> stop_{false};
    std::atomic<int> failed_{0};
    std::thread thread_;
};

} // namespace dh
