#pragma once
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace dh {

class Texture;

// Decodes downloaded pictures on a thread of its own, one after the other in the order they were
// handed in, so that a large picture never holds up a frame. The thread starts with the first
// picture; results wait until the main thread takes them.
class PictureWorker {
public:
    using Decode =
        std::function<std::shared_ptr<const Texture>(const std::uint8_t*, std::size_t, std::string* error)>;
    struct Result {
        std::uint64_t id = 0;
        std::shared_ptr<const Texture> picture; // null on failure
        std::string error;
    };

    explicit PictureWorker(Decode decode);
    ~PictureWorker();
    PictureWorker(const PictureWorker&) = delete;
    PictureWorker& operator=(const PictureWorker&) = delete;

    // Hands the bytes over; the id comes back with the result.
    std::uint64_t submit(std::string bytes);
    // The results ready so far, in the order handed in. With waitForAll, first waits until every
    // picture handed in so far is decoded.
    std::vector<Result> take(bool waitForAll);

private:
    struct Job {
        std::uint64_t id;
        std::string bytes;
    };
    void run();

    Decode decode_;
    std::mutex mutex_;
    std::condition_variable wake_; // a job arrived, or the end
    std::condition_variable done_; // a result arrived
    std::deque<Job> jobs_;
    std::vector<Result> results_;
    std::size_t busy_ = 0; // jobs taken by the thread and not yet in results_
    std::uint64_t nextId_ = 1;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace dh
