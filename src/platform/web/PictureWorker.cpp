/*
 * Runs a decode function on a single background thread. submit queues bytes, run decodes them one
 * job at a time and stores each outcome, and take swaps the stored results out to the caller.
 * Queue, results, busy count and stop flag are shared under mutex_.
 */
#include "platform/web/PictureWorker.h"

#include "platform/render/Texture.h"

namespace dh {

PictureWorker::PictureWorker(Decode decode) : decode_(std::move(decode)) {}

PictureWorker::~PictureWorker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        // Jobs still queued are dropped; one already being decoded finishes before join returns.
        jobs_.clear();
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

std::uint64_t PictureWorker::submit(std::string bytes) {
    std::uint64_t id = 0;
    {
        std::lock_guard lock(mutex_);
        id = nextId_++;
        jobs_.push_back({id, std::move(bytes)});
        if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
    }
    wake_.notify_one();
    return id;
}

std::vector<PictureWorker::Result> PictureWorker::take(bool waitForAll) {
    std::unique_lock lock(mutex_);
    if (waitForAll) done_.wait(lock, [this] { return jobs_.empty() && busy_ == 0; });
    std::vector<Result> out;
    out.swap(results_);
    return out;
}

void PictureWorker::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (stopping_) return;
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        ++busy_;
        // Unlocked while decoding, so submit does not wait for a large picture. busy_ covers the
        // job meanwhile: without it, take(true) would find the queue empty and return too early.
        lock.unlock();
        Result r{job.id, nullptr, {}};
        r.picture = decode_(reinterpret_cast<const std::uint8_t*>(job.bytes.data()), job.bytes.size(), &r.error);
        if (!r.picture && r.error.empty()) r.error = "broken picture";
        lock.lock();
        --busy_;
        results_.push_back(std::move(r));
        done_.notify_all();
    }
}

} // namespace dh
