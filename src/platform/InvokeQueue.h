#pragma once
#include <cstdint>
#include <queue>
#include <vector>

#include "platform/Object.h"

namespace dh {

class Component;
struct OpInfo;

// Pending delayed calls ordered by due game time, then by the order they were scheduled.
// Cancelling bumps the behaviour's generation, so stale entries are skipped when they come due.
class InvokeQueue {
public:
    struct Entry {
        double due;
        std::uint64_t seq;
        Ref<Component> target;
        const OpInfo* op;
        unsigned generation;
    };

    void push(double due, Component* target, const OpInfo* op, unsigned generation);
    // Puts a popped entry back unchanged (its place among equal due times kept).
    void repush(const Entry& e) { heap_.push(e); }
    // Pops the next entry due at or before `now`; false when none is.
    bool popDue(double now, Entry& out);
    std::size_t size() const { return heap_.size(); }
    std::uint64_t nextSeq() const { return nextSeq_; }
    template <class Pred> void removeIf(Pred pred) {
        std::vector<Entry> kept;
        for (const Entry& e : heap_.c())
            if (!pred(e)) kept.push_back(e);
        heap_ = Heap();
        for (Entry& e : kept) heap_.push(std::move(e));
    }
    void forEach(const auto& fn) const {
        for (const Entry& e : heap_.c()) fn(e);
    }

private:
    struct Later {
        bool operator()(const Entry& a, const Entry& b) const {
            return a.due != b.due ? a.due > b.due : a.seq > b.seq;
        }
    };
    struct Heap : std::priority_queue<Entry, std::vector<Entry>, Later> {
        const std::vector<Entry>& c() const { return this->std::priority_queue<Entry, std::vector<Entry>, Later>::c; }
    };
    Heap heap_;
    std::uint64_t nextSeq_ = 0;
};

} // namespace dh
