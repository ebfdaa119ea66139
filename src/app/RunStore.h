#pragma once
#include <memory>
#include <string>
#include <vector>

#include "app/SimOptions.h"
#include "platform/PrefsStore.h"

namespace dh {

// The store a headless run works on: the file --prefs names (or a fresh one in memory) with the
// --set presets written. A run that does not succeed leaves the file's keys as it found them:
// unless keep() was called, the destructor puts every key back as it was before the presets, in
// one transaction (a store the run created is left empty). A run killed from outside keeps what
// it wrote so far.
class RunStore {
public:
    // Null with one error line when the store cannot be opened or refuses a preset (the store is
    // put back first).
    static std::unique_ptr<RunStore> open(const SimOptions& options, std::string* error);
    // A store in memory holding exactly `entries` (a replay's starting store).
    static std::unique_ptr<RunStore> holding(const std::vector<PrefsStore::Entry>& entries, std::string* error);

    ~RunStore();
    RunStore(const RunStore&) = delete;
    RunStore& operator=(const RunStore&) = delete;

    PrefsStore& store() { return *store_; }
    // The run succeeded: what it wrote stays.
    void keep() { kept_ = true; }

private:
    explicit RunStore(std::unique_ptr<PrefsStore> store);

    std::unique_ptr<PrefsStore> store_;
    std::vector<PrefsStore::Entry> before_;
    bool kept_ = false;
};

} // namespace dh
