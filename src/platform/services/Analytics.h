#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/World.h"
#include "platform/services/AnalyticsUploader.h"

namespace dh {

class Analytics;

// The service's client: named events with integer parameters.
class AnalyticsClient {
public:
    using Params = std::vector<std::pair<std::string, int>>;
    virtual ~AnalyticsClient() = default;
    // May throw; callers on the game's paths catch and go on.
    virtual void logEvent(const std::string& name, const Params& params) = 0;
};

// The client's start-up check of its dependencies, run off the main thread. Its result is the
// dependency status: 0 when every dependency is available, anything else a failure.
class DependencyTask {
public:
    using Handler = std::function<void(const DependencyTask&)>;
    explicit DependencyTask(Analytics& analytics) : analytics_(analytics) {}
    int result() const { return status_; }
    Analytics& client() const { return analytics_; }
    // Runs the handler once, after the check: on the checking thread, or at once when the check
    // is already over.
    void continueWith(Handler handler);

private:
    friend class Analytics;
    void complete(int status);
    Analytics& analytics_;
    std::mutex mutex_;
    bool done_ = false;
    std::atomic<int> status_{0};
    Handler handler_;
};

// The world's analytics service. Events go through client(); by default they are recorded in the
// world's event list for the sim dump ({"kind": "analytics", "name": ..., "params": {...}}) and,
// once a queue is open, handed to the uploader. Events logged before start-up completes are kept
// like any other; they are uploaded once it has.
class Analytics : public WorldSystem {
public:
    ~Analytics() override;
    AnalyticsClient& client();
    void setClient(std::unique_ptr<AnalyticsClient> client) { client_ = std::move(client); }

    // Start-up: checks and fixes the client's dependencies asynchronously.
    std::shared_ptr<DependencyTask> checkAndFixDependenciesAsync();
    // Taking the default app instance completes the client's start-up. Safe from any thread.
    void takeDefaultInstance() { started_ = true; }
    bool started() const { return started_; }
    int checksStarted() const { return checksStarted_; }

    // What the dependency check reports (0 unless a test says otherwise).
    void setDependencyStatus(int status) { dependencyStatus_ = status; }
    // Headless runs wait for a running check at the start of the next frame, so the check's
    // completion lands at the same frame in every run; a window never waits.
    void setWaitForChecks(bool wait) { waitForChecks_ = wait; }

    // Keeps every event durably in the store's file from now on and, with an endpoint, uploads
    // them once the client has started. False with one line when the queue cannot be opened.
    bool openQueue(AnalyticsUploader::Options options, std::string* error);
    AnalyticsUploader* uploader() const { return uploader_.get(); }

    void frameStart(World& world) override;

private:
    void joinChecks();
    std::unique_ptr<AnalyticsClient> client_;
    std::vector<std::thread> checks_;
    std::atomic<bool> started_{false};
    std::unique_ptr<AnalyticsUploader> uploader_; // after started_: it reads that flag until it stops
    int checksStarted_ = 0;
    int dependencyStatus_ = 0;
    bool waitForChecks_ = true;
};

// Records events in the world's event list; `failing` makes every call throw, for tests of callers.
class RecordingAnalytics : public AnalyticsClient {
public:
    RecordingAnalytics(World& world, bool failing = false) : world_(world), failing_(failing) {}
    void logEvent(const std::string& name, const Params& params) override;

private:
    World& world_;
    bool failing_;
};

} // namespace dh
