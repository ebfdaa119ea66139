#pragma once
#include <cstddef>

namespace dh {

// Memory for components, in slabs per size class, so that components made one after another lie
// one after another: the frame loop then walks memory in order instead of hopping over each
// object's other allocations. Freed blocks are reused by the next component of their size; slabs
// are kept for the run. Large components and sanitizer builds (which must see every block) use
// the ordinary heap.
class ComponentPool {
public:
    static void* allocate(std::size_t size);
    static void release(void* block, std::size_t size);
};

} // namespace dh
