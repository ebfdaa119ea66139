// Test helper: opens the store at PATH, hands COUNT analytics events to the uploader (no
// endpoint), waits until they are stored, prints "stored" and then waits to be killed.
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/PrefsStore.h"
#include "platform/services/AnalyticsUploader.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: analytics_writer PATH COUNT\n");
        return 2;
    }
    std::string error;
    auto store = dh::PrefsStore::open(argv[1], &error);
    std::atomic<bool> started{false};
    dh::AnalyticsUploader::Options options;
    options.storePath = argv[1];
    auto uploader = store ? dh::AnalyticsUploader::start(options, started, &error) : nullptr;
    if (!uploader) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    const int count = std::atoi(argv[2]);
    for (int i = 0; i < count; ++i) uploader->push("Level" + std::to_string(i), "{\"Achieved\":1}");
    uploader->flush();
    std::printf("stored\n");
    std::fflush(stdout);
    for (;;) pause();
}
