/*
 * Queues delayed calls in a heap; push stamps each with a rising sequence number, so calls due
 * together pop in push order.
 */
#include "platform/InvokeQueue.h"

#include "platform/Component.h"

namespace dh {

void InvokeQueue::push(double due, Component* target, const OpInfo* op, unsigned generation) {
    heap_.push(Entry{due, nextSeq_++, Ref<Component>(target), op, generation});
}

bool InvokeQueue::popDue(double now, Entry& out) {
    if (heap_.empty() || heap_.top().due > now) return false;
    out = heap_.top();
    heap_.pop();
    return true;
}

} // namespace dh
