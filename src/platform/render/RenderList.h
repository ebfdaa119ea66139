#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/World.h"

namespace dh {

class Camera;

// The components a frame draws, kept as they start and stop running (enabled on an active object,
// not destroyed), so that gathering a frame never walks the tree. Each list is in the order its
// components started running; a component that stops leaves a hole (null) until the list is
// tidied, so readers skip nulls.
class RenderList : public WorldSystem {
public:
    // What a drawing component is, the first that applies in this order.
    enum class Kind : std::uint8_t { none, mesh, gun, landscape, line, particles, shadow, environment, light };
    struct Entry {
        Component* component;
        Kind kind;
    };

    const std::vector<Camera*>& cameras() const { return cameras_; }
    const std::vector<Entry>& drawn() const { return drawn_; }

    bool watchesComponents() const override { return true; }
    void componentActivated(Component& c) override;
    void componentDeactivated(Component& c) override;

private:
    struct Kinds {
        bool camera;
        Kind kind;
    };
    Kinds kindsOf(Component& c);
    template <class T> void add(std::vector<T>& list, T item, std::unordered_map<const Component*, std::size_t>& slots);
    template <class T> void remove(std::vector<T>& list, const Component& c, std::unordered_map<const Component*, std::size_t>& slots);

    std::vector<Camera*> cameras_;
    std::vector<Entry> drawn_;
    std::unordered_map<const Component*, std::size_t> cameraSlots_, drawnSlots_;
    std::unordered_map<const TypeInfo*, Kinds> kinds_; // by component type, worked out once
};

} // namespace dh
