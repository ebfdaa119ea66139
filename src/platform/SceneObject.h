#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Tag.h"

namespace dh {

class World;

// An object of the scene graph: name, tag, active flag, parent, ordered children, a transform and
// components. Parents own their children and objects own their components; everyone else holds Refs.
class SceneObject : public Object {
public:
    explicit SceneObject(std::string name = "Object");
    ~SceneObject() override;

    std::string name;
    Tag tag;

    World& world() const { return *world_; }
    bool inWorld() const { return world_ != nullptr; }

    // Active flags. Activating an already active object does nothing.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    // Hierarchy.
    SceneObject* parent() const { return parent_; }
    SceneObject* root();
    std::size_t childCount() const { return children_.size(); }
    SceneObject* child(std::size_t i) const { return children_[i].get(); }
    SceneObject* findChild(std::string_view path) const; // "A/B/C" below this object
    void setParent(SceneObject* parent, bool keepWorldTransform = true);
    std::string path() const;
    bool isDescendantOf(const SceneObject* ancestor) const;

    // Transform: local values, and world values derived through the parents. The world matrix and
    // rotation are kept until this object or an ancestor moves or the object changes parent.
    const Vec3& localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p);
    const Quat& localRotation() const { return localRotation_; }
    void setLocalRotation(Quat q);
    const Vec3& localScale() const { return localScale_; }
    void setLocalScale(Vec3 s);
    Vec3 position() const;
    void setPosition(Vec3 p);
    Quat rotation() const;
    void setRotation(Quat q);
    Vec3 eulerAngles() const;
    void setEulerAngles(Vec3 degrees);
    Vec3 localEulerAngles() const;
    void setLocalEulerAngles(Vec3 degrees);
    Vec3 forward() const;
    Vec3 right() const;
    Vec3 up() const;
    Mat4 localToWorld() const;
    Vec3 transformPoint(Vec3 local) const;
    void lookAt(Vec3 target);
    // Differs from any earlier value once this object's world pose may have changed (its own local
    // values, an ancestor's, or its parent): whoever keeps a copy of a world pose keeps this with it.
    std::uint32_t poseVersion() const;
    // Asks the world to list this object whenever its world pose changes (World::takeMoved). Counted:
    // each keeper of a copy of the pose asks once and lets go once.
    void listWhenMoved(bool on) { on ? ++moveWatchers_ : --moveWatchers_; }

    // Components.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    template <class T> T* get() const {
        for (const auto& c : components_)
            if (auto* t = as<T>(c.get())) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> getAll() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = as<T>(c.get())) out.push_back(t);
        return out;
    }
    // The component as a T, or null. Whether it is one depends on its type alone, and a failed
    // dynamic_cast compares type names up the whole hierarchy: the answer is kept per type.
    template <class T> static T* as(Component* c) {
        if constexpr (std::is_base_of_v<Component, T>) {
            const int type = c->typeIndex();
            if (type >= 0) {
                thread_local std::vector<std::int8_t> known; // by type index: 0 not yet asked, 1 a T, 2 not
                const auto i = static_cast<std::size_t>(type);
                if (i >= known.size()) known.resize(i + 1, 0);
                if (!known[i]) known[i] = dynamic_cast<T*>(c) ? 1 : 2;
                return known[i] == 1 ? static_cast<T*>(c) : nullptr;
            }
        }
        return dynamic_cast<T*>(c);
    }
    template <class T> T* getInChildren(bool includeInactive = false) const {
        if (T* t = get<T>()) return t;
        for (const auto& c : children_)
            if (includeInactive || c->activeInHierarchy())
                if (T* t = c->getInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T> T* getInParent() const {
        for (const SceneObject* o = this; o; o = o->parent_)
            if (T* t = o->get<T>()) return t;
        return nullptr;
    }
    template <class T> void collectInChildren(std::vector<T*>& out, bool includeInactive = true) const {
        for (const auto& c : components_)
            if (auto* t = as<T>(c.get())) out.push_back(t);
        for (const auto& c : children_)
            if (includeInactive || c->activeInHierarchy()) c->collectInChildren(out, includeInactive);
    }
    Component* getByTypeName(std::string_view type) const;

    // Visits this object and its descendants depth first in tree order, in a loop rather than by
    // recursion (hierarchies may be deeper than the stack); fn returns false to skip the children.
    template <class Fn> void forEachInTree(Fn&& fn) {
        std::vector<SceneObject*> stack{this};
        while (!stack.empty()) {
            SceneObject* o = stack.back();
            stack.pop_back();
            if (!fn(*o)) continue;
            for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(it->get());
        }
    }

    // Adds a component at run time: it gets onCreate and onActivate at once when the object is
    // active, and onStart before its next frame step.
    template <class T> T* add() {
        auto owned = std::make_unique<T>();
        T* raw = owned.get();
        attach(std::move(owned));
        return raw;
    }
    Component* addByTypeName(std::string_view type);

private:
    friend class World;
    friend class SceneLoader;
    friend void tagChanged(SceneObject& owner, const std::string& before);
    void attach(std::unique_ptr<Component> component);
    void addChildOwned(std::unique_ptr<SceneObject> child);
    std::unique_ptr<SceneObject> detachChild(SceneObject* child);
    void propagateActive(bool parentActive);
    void markActive(bool parentActive, std::vector<Ref<SceneObject>>& changed);
    void runActiveHooks();
    void poseChanged();
    void watchPose() const;

    World* world_ = nullptr;
    SceneObject* parent_ = nullptr;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyQueued_ = false;
    bool keepOnLoad_ = false;
    std::int32_t tagSlot_ = -1; // in the world's list of objects with this tag
    std::int32_t movedSlot_ = -1; // in the world's list of objects that moved
    std::uint16_t moveWatchers_ = 0;

    Vec3 localPosition_{0.0f};
    Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 localScale_{1.0f};
    // Stale: nobody has read this object's world pose since it last changed, and the same holds
    // for every descendant, so marking a move stops at a stale object.
    mutable bool poseStale_ = true;
    mutable bool matrixKnown_ = false;
    mutable bool rotationKnown_ = false;
    mutable std::uint32_t poseVersion_ = 0;
    mutable Quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable Mat4 worldMatrix_{1.0f};
};

} // namespace dh
