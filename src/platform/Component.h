#pragma once
#include <cstddef>
#include <new>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/Object.h"

namespace dh {

class SceneObject;
class World;
struct TypeInfo;

// Anything attached to a scene object: behaviours, colliders, animators, widgets, ...
// The lifecycle hooks are called by the world as its frame contract describes; they run only while
// the component is enabled and its object is active in hierarchy, except onCreate.
class Component : public Object {
public:
    ~Component() override = default;

    // Components come from the component pool (see ComponentPool), so the frame loop reads them in order.
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size);
    static void* operator new(std::size_t size, std::align_val_t align) {
        return ::operator new(size, align);
    }
    static void operator delete(void* block, std::size_t, std::align_val_t align) {
        ::operator delete(block, align);
    }

    SceneObject* object() const { return object_; }
    World& world() const;
    const TypeInfo* type() const { return type_; }
    const std::string& typeName() const;
    // The index of the registered type this component is exactly an instance of, or -1 when it is
    // of no registered type: answers that hold for a whole type are remembered by it.
    int typeIndex() const { return typeIndex_ >= -1 ? typeIndex_ : findTypeIndex(); }

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool destroyed() const { return destroyed_; }

    virtual void onCreate() {}
    virtual void onActivate() {}
    virtual void onStart() {}
    virtual void onFrame() {}
    virtual void onDeactivate() {}
    virtual void onDrawGui() {}

    // Extra keys of this component's object in the sim dump (e.g. "text", "fill").
    virtual void describe(nlohmann::json&) const {}
    // Called by the scene loader once every reference of the file is bound; a non-empty result
    // refuses the whole file with that message, naming this object and component.
    virtual std::string validate() const { return {}; }

private:
    int findTypeIndex() const;
    friend class SceneObject;
    friend class World;
    friend class SceneLoader;
    SceneObject* object_ = nullptr;
    const TypeInfo* type_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool running_ = false; // onActivate seen without a matching onDeactivate
    bool destroyed_ = false;
    bool queuedForStart_ = false;
    int frameSlot_ = -1;
    int guiSlot_ = -1;
    unsigned invokeGeneration_ = 0;
    mutable int typeIndex_ = -2; // not looked up yet
};

} // namespace dh
