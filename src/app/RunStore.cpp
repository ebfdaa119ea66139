#include "app/RunStore.h"

#include <cstdio>

#include "app/Sim.h"
#include "platform/Text.h"

namespace dh {

RunStore::RunStore(std::unique_ptr<PrefsStore> store) : store_(std::move(store)) {
    // A store in memory ends with the run: there is nothing to put back.
    if (store_->path() == ":memory:")
        kept_ = true;
    else
        before_ = store_->entries();
}

std::unique_ptr<RunStore> RunStore::open(const SimOptions& o, std::string* error) {
    auto store = PrefsStore::open(o.prefsPath ? std::filesystem::path(*o.prefsPath) : ":memory:", error);
    if (!store) return nullptr;
    std::unique_ptr<RunStore> run(new RunStore(std::move(store)));
    if (!writePresets(run->store(), o, error)) return nullptr;
    return run;
}

std::unique_ptr<RunStore> RunStore::holding(const std::vector<PrefsStore::Entry>& entries, std::string* error) {
    auto store = PrefsStore::open(":memory:", error);
    if (!store || !store->replaceAll(entries, error)) return nullptr;
    return std::unique_ptr<RunStore>(new RunStore(std::move(store)));
}

RunStore::~RunStore() {
    if (kept_) return;
    std::string error;
    // The run has already reported why it failed; this line only says the store could not follow.
    if (!store_->replaceAll(before_, &error))
        std::fprintf(stderr, "dinohunt: the store was not put back as it was: %s\n", escapeText(error).c_str());
}

} // namespace dh
