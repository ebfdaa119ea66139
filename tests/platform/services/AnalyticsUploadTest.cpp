/*
 * Runs the analytics uploader against an HTTP server inside the test process and checks that every
 * pushed event is acknowledged exactly once. Events go into a queue kept in prefs.db, the uploader
 * posts them in batches, and the endpoint counts the ids it accepts. Other cases cover failing
 * answers, a client that has not started, a queue over its limit and a writer process killed after
 * storing. Where a test has both, the server is declared before the uploader so that it outlives
 * it.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "platform/PrefsStore.h"
#include "platform/services/AnalyticsUploader.h"
#include "support/TestFolder.h"

extern char** environ;

namespace dh {
namespace {

using namespace std::chrono_literals;

// A loopback analytics endpoint. It misbehaves (refuses, hangs or answers without end) for its
// first `badAnswers` uploads, then acknowledges; it counts every event id it acknowledged.
class Endpoint {
public:
    enum class Bad { Refuse, Hang, EndlessBody };
    explicit Endpoint(Bad bad = Bad::Refuse, int badAnswers = 0) : bad_(bad), badLeft_(badAnswers) {
        server_.Post("/events", [this](const httplib::Request& req, httplib::Response& res) { answer(req, res); });
        // Binding before the thread starts fixes the port, so url() is right as soon as the
        // constructor returns.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(1ms);
    }
    ~Endpoint() {
        // Set first so that a handler that is hanging or sending without end leaves its loop;
        // otherwise stopping and joining could be kept waiting by it.
        stopping_ = true;
        server_.stop();
        thread_.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/events"; }
    std::map<std::int64_t, int> acknowledged() {
        // Returns a copy made under the lock, since handlers write the map on the server's
        // threads.
        std::lock_guard lock(mutex_);
        return seen_;
    }
    int attempts() const { return attempts_; }

private:
    void answer(const httplib::Request& req, httplib::Response& res) {
        ++attempts_;
        // A bad answer returns before the body is parsed, so its events are not counted and have
        // to be sent again.
        if (badLeft_ > 0) {
            --badLeft_;
            switch (bad_) {
            case Bad::Refuse: res.status = 500; return;
            case Bad::Hang:
                // Waits up to 100 times 10 ms, one second, which is well past the 400 ms total
                // limit the fixture gives the uploader, so the client gives up first.
                for (int i = 0; i < 100 && !stopping_; ++i) std::this_thread::sleep_for(10ms);
                return;
            case Bad::EndlessBody:
                res.set_content_provider("text/plain", [this](std::size_t, httplib::DataSink& sink) {
                    static const std::string chunk(4096, 'x');
                    // Returning false ends the body, either because the endpoint is stopping or
                    // because the write failed.
                    return !stopping_ && sink.write(chunk.data(), chunk.size());
                });
                return;
            }
        }
        const auto doc = nlohmann::json::parse(req.body);
        std::lock_guard lock(mutex_);
        for (const auto& e : doc["events"]) {
            ++seen_[e["id"].get<std::int64_t>()];
            EXPECT_EQ(e["params"]["Achieved"], 1);
        }
        res.status = 200;
    }

    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    Bad bad_;
    std::atomic<int> badLeft_;
    std::atomic<int> attempts_{0};
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    std::map<std::int64_t, int> seen_;
};

class AnalyticsUploadTest : public test::TestFolder {
protected:
    void SetUp() override {
        TestFolder::SetUp();
        store_ = PrefsStore::open(file(), nullptr);
        ASSERT_TRUE(store_);
    }
    void TearDown() override {
        store_.reset();
        TestFolder::TearDown();
    }
    std::string file() const { return (dir / "prefs.db").string(); }
    std::unique_ptr<AnalyticsUploader> start(const std::string& url) {
        AnalyticsUploader::Options o;
        o.storePath = file();
        o.url = url;
        o.limits.totalMs = 400;
        o.firstRetry = 20ms;
        o.maxRetry = 80ms;
        std::string error;
        // The flag belongs to the fixture and a test may change it after this call, so it has to
        // outlive the uploader.
        auto u = AnalyticsUploader::start(o, started_, &error);
        EXPECT_TRUE(u) << error;
        return u;
    }
    static void push(AnalyticsUploader& u, int count) {
        for (int i = 0; i < count; ++i) u.push("Level" + std::to_string(i), R"({"Achieved":1})");
    }
    static void expectEachOnce(const std::map<std::int64_t, int>& seen, int count) {
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(count));
        for (const auto& [id, times] : seen) EXPECT_EQ(times, 1) << "event " << id;
    }

    std::unique_ptr<PrefsStore> store_;
    std::atomic<bool> started_{true};
};

TEST_F(AnalyticsUploadTest, BatchesReachAnAcknowledgingServerOnceAndLeaveTheQueue) {
    Endpoint server;
    auto u = start(server.url());
    push(*u, 250);
    ASSERT_TRUE(u->waitUntilSent(10s));
    expectEachOnce(server.acknowledged(), 250);
    // The uploader may start on the first events before the rest arrive: batches of at most 100.
    EXPECT_GE(server.attempts(), 3) << "batches of at most 100";
    EXPECT_EQ(AnalyticsQueue::open(file(), nullptr)->size(), 0u);
    EXPECT_EQ(store_->getInt("Anything", 7), 7) << "the prefs store is untouched";
}

struct BadCase {
    const char* name;
    Endpoint::Bad bad;
};

class MisbehavingServer : public AnalyticsUploadTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(MisbehavingServer, LosesNothingAndRetriesUntilAcknowledged) {
    // Two bad answers and then good ones, so the count of failed uploads must be exactly 2
    // whatever the kind of failure.
    Endpoint server(GetParam().bad, 2);
    auto u = start(server.url());
    push(*u, 30);
    ASSERT_TRUE(u->waitUntilSent(20s));
    EXPECT_EQ(u->failedUploads(), 2);
    expectEachOnce(server.acknowledged(), 30);
}

INSTANTIATE_TEST_SUITE_P(AnalyticsUpload, MisbehavingServer,
                         ::testing::Values(BadCase{"Refuses", Endpoint::Bad::Refuse}, BadCase{"Hangs", Endpoint::Bad::Hang},
                                           BadCase{"SendsAnEndlessBody", Endpoint::Bad::EndlessBody}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnalyticsUploadTest, NothingGoesUpBeforeTheClientHasStarted) {
    Endpoint server;
    // Cleared before the uploader starts, or it could send at once.
    started_ = false;
    auto u = start(server.url());
    push(*u, 5);
    u->flush();
    // Several times the longest retry wait of 80 ms, so a premature upload would have time to show
    // up.
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(server.attempts(), 0);
    started_ = true;
    ASSERT_TRUE(u->waitUntilSent(10s));
    expectEachOnce(server.acknowledged(), 5);
}

TEST_F(AnalyticsUploadTest, WithoutAnEndpointKeepsOnlyTheNewestTenThousand) {
    auto u = start("");
    push(*u, 10050);
    u->flush();
    u.reset();
    auto queue = AnalyticsQueue::open(file(), nullptr);
    EXPECT_EQ(queue->size(), AnalyticsQueue::kMaxEvents);
    // With 10050 pushed and 10000 kept, Level0 to Level49 are dropped and Level50 is the oldest
    // left.
    EXPECT_EQ(queue->oldest(1, nullptr).front().name, "Level50");
}

TEST_F(AnalyticsUploadTest, StoredEventsSurviveAKilledProcessAndAreSentByTheNextRun) {
    // Closes this process's own store before the child works on the same file.
    store_.reset();
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    std::string program = ANALYTICS_WRITER, path = file(), count = "40";
    char* argv[] = {program.data(), path.data(), count.data(), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's write end closed, fgets meets end of file if the child dies before
    // writing, and does not block for ever.
    close(out[1]);
    ASSERT_EQ(spawned, 0);
    FILE* in = fdopen(out[0], "r");
    char line[32] = {};
    // Blocks until the child reports that its events are stored. The SIGKILL that follows cannot
    // be caught, so none of the child's clean-up code runs.
    const bool stored = std::fgets(line, sizeof line, in) && std::string(line) == "stored\n";
    kill(pid, SIGKILL);
    std::fclose(in);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(stored);
    ASSERT_TRUE(WIFSIGNALED(status));

    store_ = PrefsStore::open(file(), nullptr);
    ASSERT_TRUE(store_) << "the file is still a valid store";
    Endpoint server;
    // Nothing is pushed in this run, so the 40 events can only come from the file the killed
    // process left.
    auto u = start(server.url());
    ASSERT_TRUE(u->waitUntilSent(10s));
    expectEachOnce(server.acknowledged(), 40);
}

} // namespace
} // namespace dh
