#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/World.h"

namespace dh::test {
namespace {

// Components of several sizes, each filling its own bytes with a mark of its own, so that two
// components handed the same memory would spoil each other's marks.
template <std::size_t Bytes> class Marked : public Behaviour {
public:
    std::array<std::uint8_t, Bytes> fill{};
    void mark(std::uint8_t m) { fill.fill(m); }
    bool marked(std::uint8_t m) const {
        for (std::uint8_t b : fill)
            if (b != m) return false;
        return true;
    }
};

template <std::size_t Bytes> Component* add(SceneObject& o, std::uint8_t m) {
    auto* c = o.add<Marked<Bytes>>();
    c->mark(m);
    return c;
}

class alignas(64) Wide : public Behaviour {
public:
    float lanes[16] = {};
};

TEST(ComponentPool, ComponentsMadeAndFreedInTurnNeverShareMemory) {
    World world;
    struct Live {
        SceneObject* object;
        Component* component;
        std::uint8_t mark;
        bool marked() const {
            if (auto* s = dynamic_cast<Marked<8>*>(component)) return s->marked(mark);
            if (auto* m = dynamic_cast<Marked<100>*>(component)) return m->marked(mark);
            return dynamic_cast<Marked<3000>*>(component)->marked(mark);
        }
    };
    std::vector<Live> live;
    std::uint8_t next = 1;
    auto make = [&](int count) {
        for (int i = 0; i < count; ++i) {
            SceneObject* o = world.createObject("M");
            // A small, a middling and a large size, interleaved.
            Component* c = i % 3 == 0   ? add<8>(*o, next)
                           : i % 3 == 1 ? add<100>(*o, next)
                                        : add<3000>(*o, next);
            live.push_back({o, c, next});
            next = static_cast<std::uint8_t>(next % 250 + 1);
        }
    };
    make(3000);
    // Every other one goes, then new ones reuse their memory.
    std::vector<Live> kept;
    for (std::size_t i = 0; i < live.size(); ++i)
        if (i % 2)
            world.destroy(live[i].object);
        else
            kept.push_back(live[i]);
    world.step(1.0f / 60);
    live = kept;
    make(3000);
    for (const Live& l : live)
        ASSERT_TRUE(l.marked()) << "a component's memory was handed out twice";
}

TEST(ComponentPool, OverAlignedComponentsKeepTheirAlignment) {
    World world;
    for (int i = 0; i < 20; ++i) {
        Wide* w = world.createObject("W")->add<Wide>();
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(w) % alignof(Wide), 0u);
    }
}

} // namespace
} // namespace dh::test
