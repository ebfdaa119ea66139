/*
 * Moves events from any calling thread to disk and then to a server on one worker thread. push
 * adds to pending_ under the mutex, run has store write them to the queue, and uploadOnce posts
 * the oldest batch and deletes it after success. Once the worker runs, it alone touches queue_, so
 * disk and network work happen without the lock. wake_ signals the worker, stored_ signals those
 * waiting on its progress.
 */
#include "platform/services/AnalyticsUploader.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/Log.h"

namespace dh {

std::unique_ptr<AnalyticsUploader> AnalyticsUploader::start(Options options, const std::atomic<bool>& mayUpload,
                                                            std::string* error) {
    auto queue = AnalyticsQueue::open(options.storePath, error);
    if (!queue) return nullptr;
    return std::unique_ptr<AnalyticsUploader>(new AnalyticsUploader(std::move(options), std::move(queue), mayUpload));
}

AnalyticsUploader::AnalyticsUploader(Options options, std::unique_ptr<AnalyticsQueue> queue,
                                     const std::atomic<bool>& mayUpload)
    : options_(std::move(options)), queue_(std::move(queue)), mayUpload_(mayUpload) {
    // Read before the thread starts; events left in the file by an earlier run count as unsent.
    empty_ = queue_->size() == 0;
    thread_ = std::thread([this] { run(); });
}

AnalyticsUploader::~AnalyticsUploader() {
    // The same flag is handed to post, so a running upload is cut short instead of holding up the
    // join.
    stop_ = true;
    wake_.notify_all();
    thread_.join();
}

void AnalyticsUploader::push(std::string name, std::string params) {
    {
        std::lock_guard lock(mutex_);
        pending_.push_back({0, std::move(name), std::move(params)});
        ++pushed_;
    }
    wake_.notify_one();
}

void AnalyticsUploader::flush() {
    std::unique_lock lock(mutex_);
    // Fixes the goal at the moment of the call: with 7 pushed and 5 stored it waits for 2 more,
    // and later pushes don't prolong it.
    const std::uint64_t target = pushed_;
    wake_.notify_one();
    stored_.wait(lock, [&] { return storedCount_ >= target; });
}

bool AnalyticsUploader::waitUntilSent(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    return stored_.wait_for(lock, limit, [&] { return pending_.empty() && empty_; });
}

// Called with the lock held; writes outside it, so the main thread never waits for the disk.
void AnalyticsUploader::store(std::unique_lock<std::mutex>& lock) {
    if (pending_.empty()) return;
    std::vector<AnalyticsQueue::Event> events;
    events.swap(pending_);
    const std::uint64_t count = events.size();
    lock.unlock();
    std::string error;
    if (!queue_->append(events, &error)) Log::line(error + "; the events stay in memory and are stored later");
    lock.lock();
    if (!error.empty()) {
        // Back at the front to keep the order: if a and b failed while c was pushed, pending_
        // becomes a, b, c. storedCount_ stays as it was, so flush goes on waiting for them.
        pending_.insert(pending_.begin(), events.begin(), events.end());
        return;
    }
    storedCount_ += count;
    empty_ = false;
    stored_.notify_all();
}

bool AnalyticsUploader::uploadOnce() {
    std::string error;
    const auto batch = queue_->oldest(options_.batch, &error);
    if (batch.empty()) {
        std::lock_guard lock(mutex_);
        // A failed read gives no batch either, so it must not mark the queue empty.
        empty_ = error.empty();
        stored_.notify_all();
        return true;
    }
    nlohmann::json events = nlohmann::json::array();
    for (const auto& e : batch) {
        // Parsing without exceptions gives a non-object for bad text; an empty object replaces it,
        // so one unreadable row can't block its batch.
        nlohmann::json params = nlohmann::json::parse(e.params, nullptr, false);
        if (!params.is_object()) params = nlohmann::json::object();
        events.push_back({{"id", e.id}, {"name", e.name}, {"params", std::move(params)}});
    }
    // The ids let a server drop a batch it has seen when its answer was lost on the way.
    const std::string body = nlohmann::json{{"events", std::move(events)}}.dump(-1, ' ', false,
                                                                              nlohmann::json::error_handler_t::replace);
    std::string why;
    if (!AnalyticsUpload::post(options_.url, body, options_.limits, stop_, &why)) {
        ++failed_;
        return false;
    }
    // The batch is ordered by id, so its last id covers all of it.
    if (!queue_->removeThrough(batch.back().id, &error)) Log::line(error);
    return true;
}

void AnalyticsUploader::run() {
    auto retry = options_.firstRetry;
    auto nextTry = std::chrono::steady_clock::now();
    std::unique_lock lock(mutex_);
    while (true) {
        // Ahead of the stop check, so events waiting when shutdown wakes the thread are still
        // written.
        store(lock);
        if (stop_) break;
        const bool canSend = !options_.url.empty() && mayUpload_ && !empty_;
        const auto now = std::chrono::steady_clock::now();
        if (canSend && now >= nextTry) {
            lock.unlock();
            const bool ok = uploadOnce();
            lock.lock();
            if (ok) {
                retry = options_.firstRetry;
            } else {
                nextTry = std::chrono::steady_clock::now() + retry;
                // With the defaults the waits are 2, 4, 8 and so on to 256 s, then 300 s. One
                // success returns to 2 s.
                retry = std::min(retry * 2, options_.maxRetry);
            }
            // Goes round again to store new events between two batches; after a success the next
            // batch follows without a wait.
            continue;
        }
        // Nobody notifies wake_ when mayUpload_ turns true, so it is looked at every 250 ms.
        // During a retry wait new events still wake the thread and get stored, but nextTry doesn't
        // move.
        const auto until = canSend ? nextTry : now + std::chrono::milliseconds(250);
        wake_.wait_until(lock, until, [&] { return stop_ || !pending_.empty(); });
    }
}

} // namespace dh
