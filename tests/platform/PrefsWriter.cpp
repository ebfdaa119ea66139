// Test helper: writes `count` values of all three types to the store at `path`, printing each
// number only after its writes have returned, so a parent can kill it and check what survived.
#include "platform/PrefsStore.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: prefs_writer PATH COUNT\n");
        return 2;
    }
    std::string error;
    auto store = dh::PrefsStore::open(argv[1], &error);
    if (!store) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    const int count = std::atoi(argv[2]);
    for (int i = 0; i < count; ++i) {
        const std::string key = std::string("k").append(std::to_string(i));
        bool ok = false;
        switch (i % 3) {
        case 0: ok = store->setInt(key, i); break;
        case 1: ok = store->setFloat(key, static_cast<float>(i) + 0.5f); break;
        default: ok = store->setString(key, std::string("v").append(std::to_string(i))); break;
        }
        ok = store->setInt("Last", i) && ok;
        if (!ok) return 1;
        std::printf("%d\n", i);
        std::fflush(stdout);
    }
    return 0;
}
