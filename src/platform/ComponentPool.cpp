/*
 * Serves component memory from one free list per size class and cuts new blocks from slabs when a
 * list is empty. Both directions work out the class from the size, so a block must be released
 * with the size it was allocated with. One lock guards the lists and slabs.
 */
#include "platform/ComponentPool.h"

#include <array>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define DH_POOL_OFF 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DH_POOL_OFF 1
#endif
#endif

namespace dh {

namespace {

constexpr std::size_t grain = 16;
constexpr std::size_t largest = 1024;
constexpr std::size_t slabBytes = 64 * 1024;

// The link lives inside the freed block itself, so a free list needs no memory of its own.
struct FreeBlock {
    FreeBlock* next;
};

struct SizeClass {
    FreeBlock* free = nullptr;
    char* next = nullptr; // unused part of the newest slab
    char* end = nullptr;
};

struct Pools {
    std::mutex lock; // components are made on the main thread, but a lock keeps any thread safe
    std::array<SizeClass, largest / grain> classes;
    std::vector<std::unique_ptr<char[]>> slabs;
};

// Never destroyed: components of objects kept in statics may be freed after main returns.
Pools& pools() {
    static Pools* p = new Pools;
    return *p;
}

bool pooled(std::size_t size) {
#ifdef DH_POOL_OFF
    (void)size;
    return false;
#else
    return size > 0 && size <= largest;
#endif
}

} // namespace

void* ComponentPool::allocate(std::size_t size) {
    if (!pooled(size)) return ::operator new(size);
    Pools& p = pools();
    // Rounds up to the grain: 40 bytes become 48, which is class index 2.
    const std::size_t rounded = (size + grain - 1) / grain * grain;
    SizeClass& c = p.classes[rounded / grain - 1];
    std::lock_guard<std::mutex> hold(p.lock);
    if (FreeBlock* b = c.free) {
        c.free = b->next;
        return b;
    }
    // A class without a slab has two null pointers, so its first request also lands here.
    if (static_cast<std::size_t>(c.end - c.next) < rounded) {
        p.slabs.push_back(std::make_unique<char[]>(slabBytes));
        c.next = p.slabs.back().get();
        // Ends the slab on a whole block: for 48 bytes, 65536 % 48 is 16, leaving 65520 bytes or
        // 1365 blocks.
        c.end = c.next + slabBytes - slabBytes % rounded;
    }
    void* block = c.next;
    c.next += rounded;
    return block;
}

void ComponentPool::release(void* block, std::size_t size) {
    if (!block) return;
    if (!pooled(size)) {
        ::operator delete(block);
        return;
    }
    Pools& p = pools();
    SizeClass& c = p.classes[(size + grain - 1) / grain - 1];
    std::lock_guard<std::mutex> hold(p.lock);
    c.free = new (block) FreeBlock{c.free};
}

} // namespace dh
