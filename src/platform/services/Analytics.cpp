/*
 * Passes named events to the world's event list and to the uploader, and runs the dependency check
 * on its own threads. A check's status travels through a DependencyTask, whose mutex settles
 * whether continueWith or complete calls the handler. Frame start and the destructor join the
 * threads.
 */
#include "platform/services/Analytics.h"

#include <nlohmann/json.hpp>

namespace dh {

void RecordingAnalytics::logEvent(const std::string& name, const Params& params) {
    if (failing_) throw std::runtime_error("analytics client is not started");
    nlohmann::ordered_json p = nlohmann::ordered_json::object();
    for (const auto& [k, v] : params) p[k] = v;
    // Serialised before p is moved into the record below; invalid UTF-8 is replaced instead of
    // throwing.
    if (auto* analytics = world_.system<Analytics>(); analytics && analytics->uploader())
        analytics->uploader()->push(name, p.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    world_.recordEvent("analytics", {{"name", name}, {"params", std::move(p)}});
}

void DependencyTask::continueWith(Handler handler) {
    std::unique_lock lock(mutex_);
    if (!done_) {
        handler_ = std::move(handler);
        return;
    }
    // Unlocked first, so the handler may call continueWith on this task without deadlock.
    lock.unlock();
    handler(*this);
}

void DependencyTask::complete(int status) {
    Handler handler;
    {
        std::lock_guard lock(mutex_);
        status_ = status;
        done_ = true;
        handler = std::move(handler_);
    }
    if (handler) handler(*this);
}

// Destroying a thread that is still joinable would terminate the process.
Analytics::~Analytics() { joinChecks(); }

bool Analytics::openQueue(AnalyticsUploader::Options options, std::string* error) {
    uploader_ = AnalyticsUploader::start(std::move(options), started_, error);
    return uploader_ != nullptr;
}

AnalyticsClient& Analytics::client() {
    if (!client_) client_ = std::make_unique<RecordingAnalytics>(world());
    return *client_;
}

std::shared_ptr<DependencyTask> Analytics::checkAndFixDependenciesAsync() {
    auto task = std::make_shared<DependencyTask>(*this);
    ++checksStarted_;
    // The thread shares ownership of the task, so the caller may drop its pointer.
    checks_.emplace_back([task, status = dependencyStatus_] { task->complete(status); });
    return task;
}

void Analytics::joinChecks() {
    for (auto& t : checks_) t.join();
    checks_.clear();
}

void Analytics::frameStart(World&) {
    if (waitForChecks_) joinChecks();
}

static const bool registered = World::registerSystem(typeid(Analytics), [] { return std::make_unique<Analytics>(); });

} // namespace dh
