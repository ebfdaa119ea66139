#include "platform/SceneObject.h"

#include <algorithm>
#include <cstring>

#include "platform/Registry.h"
#include "platform/World.h"

namespace dh {

SceneObject::SceneObject(std::string n) : name(std::move(n)) { tag.owner_ = this; }

SceneObject::~SceneObject() {
    markGone();
    if (world_) {
        world_->unlistTag(*this, tag.str());
        if (movedSlot_ >= 0) world_->moved_[static_cast<std::size_t>(movedSlot_)] = nullptr;
    }
    // Children and components go first, so their handles read gone before ours is freed. The tree
    // is taken apart in a loop, leaves first, rather than by nested destructors: hierarchies may
    // be deeper than the stack.
    std::reverse(children_.begin(), children_.end());
    SceneObject* o = this;
    while (o) {
        if (!o->children_.empty()) {
            o = o->children_.back().get();
            o->markGone();
            std::reverse(o->children_.begin(), o->children_.end());
            continue;
        }
        if (o == this) break;
        SceneObject* up = o->parent_;
        up->children_.pop_back(); // a leaf now: its destructor frees only its components
        o = up;
    }
    components_.clear();
}

SceneObject* SceneObject::root() {
    SceneObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

void SceneObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    if (!world_) return;
    propagateActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void SceneObject::propagateActive(bool parentActive) {
    // Flags first, hooks after, so every hook already sees the whole tree's new state.
    std::vector<Ref<SceneObject>> changed;
    markActive(parentActive, changed);
    for (const auto& r : changed)
        if (SceneObject* o = r.get()) o->runActiveHooks();
}

void SceneObject::markActive(bool parentActive, std::vector<Ref<SceneObject>>& changed) {
    forEachInTree([&](SceneObject& o) {
        const bool above = &o == this ? parentActive : o.parent_->activeInHierarchy_;
        const bool now = above && o.activeSelf_ && !o.destroyQueued_;
        if (now == o.activeInHierarchy_) return false;
        o.activeInHierarchy_ = now;
        changed.emplace_back(&o);
        if (world_) ++world_->activeVersion_;
        return true;
    });
}

void SceneObject::runActiveHooks() {
    World& w = *world_;
    if (activeInHierarchy_) {
        // First activation creates every component, then enabled ones are activated.
        for (std::size_t i = 0; i < components_.size(); ++i) {
            Component& c = *components_[i];
            if (!c.created_ && !c.destroyed_) {
                c.created_ = true;
                c.onCreate();
            }
            if (activeInHierarchy_ && c.enabled_ && !c.destroyed_) w.activate(c);
        }
    } else {
        for (std::size_t i = 0; i < components_.size(); ++i) w.deactivate(*components_[i], true);
    }
}

SceneObject* SceneObject::findChild(std::string_view path) const {
    const SceneObject* o = this;
    while (!path.empty() && o) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (const auto& c : o->children_)
            if (c->name == part) {
                next = c.get();
                break;
            }
        o = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<SceneObject*>(o);
}

std::string SceneObject::path() const {
    std::string p = name;
    for (const SceneObject* o = parent_; o; o = o->parent_) p = o->name + "/" + p;
    return p;
}

bool SceneObject::isDescendantOf(const SceneObject* ancestor) const {
    for (const SceneObject* o = parent_; o; o = o->parent_)
        if (o == ancestor) return true;
    return false;
}

void SceneObject::setParent(SceneObject* newParent, bool keepWorldTransform) {
    if (newParent == parent_ || newParent == this || (newParent && newParent->isDescendantOf(this))) return;
    const Vec3 p = position();
    const Quat r = rotation();
    std::unique_ptr<SceneObject> self;
    if (parent_) {
        self = parent_->detachChild(this);
    } else if (world_) {
        auto& roots = world_->roots_;
        auto it = std::find_if(roots.begin(), roots.end(), [this](auto& x) { return x.get() == this; });
        if (it == roots.end()) return;
        self = std::move(*it);
        roots.erase(it);
        ++world_->treeVersion_;
    } else {
        return; // a detached object is owned by whoever built it
    }
    if (newParent) {
        newParent->addChildOwned(std::move(self));
    } else {
        parent_ = nullptr;
        world_->roots_.push_back(std::move(self));
        ++world_->treeVersion_;
        poseChanged();
    }
    if (keepWorldTransform) {
        setPosition(p);
        setRotation(r);
    }
    if (world_) propagateActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void SceneObject::addChildOwned(std::unique_ptr<SceneObject> child) {
    child->parent_ = this;
    SceneObject* raw = child.get();
    children_.push_back(std::move(child));
    if (world_) ++world_->treeVersion_;
    raw->poseChanged();
    if (world_ && !raw->world_) world_->adopt(*raw);
}

std::unique_ptr<SceneObject> SceneObject::detachChild(SceneObject* child) {
    auto it = std::find_if(children_.begin(), children_.end(), [child](auto& c) { return c.get() == child; });
    if (it == children_.end()) return nullptr;
    std::unique_ptr<SceneObject> owned = std::move(*it);
    children_.erase(it);
    owned->parent_ = nullptr;
    if (world_) ++world_->treeVersion_;
    return owned;
}

namespace {
// Exactly the value already there, to the bit (so -0 and NaNs count as changes).
template <class T> bool sameBits(const T& a, const T& b) { return std::memcmp(&a, &b, sizeof(T)) == 0; }
} // namespace

// Writing the value an object already has moves nothing: behaviours and the animator write every
// frame what often did not change, and a move would mark the whole subtree.
void SceneObject::setLocalPosition(Vec3 p) {
    if (sameBits(p, localPosition_)) return;
    localPosition_ = p;
    poseChanged();
}

void SceneObject::setLocalRotation(Quat q) {
    if (sameBits(q, localRotation_)) return;
    localRotation_ = q;
    poseChanged();
}

void SceneObject::setLocalScale(Vec3 s) {
    if (sameBits(s, localScale_)) return;
    localScale_ = s;
    poseChanged();
}

// Marks this object and its subtree as moved, and lists those that asked with the world. A stale
// object's subtree is stale already (and listed, if anyone watched it), so the walk stops there:
// moving one object many times in a frame costs one walk, not one per move.
void SceneObject::poseChanged() {
    if (poseStale_) return;
    auto mark = [](SceneObject& o) {
        o.poseStale_ = true;
        o.matrixKnown_ = false;
        o.rotationKnown_ = false;
        ++o.poseVersion_;
        if (o.moveWatchers_ && o.world_) o.world_->noteMoved(o);
    };
    mark(*this);
    if (children_.empty()) return;
    thread_local std::vector<SceneObject*> stack; // nothing runs inside the walk that could reenter it
    for (const auto& c : children_) stack.push_back(c.get());
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        if (o->poseStale_) continue;
        mark(*o);
        for (const auto& c : o->children_) stack.push_back(c.get());
    }
}

// Someone reads this object's world pose: from now on a move of it or of an ancestor must reach it.
void SceneObject::watchPose() const {
    for (const SceneObject* o = this; o && o->poseStale_; o = o->parent_) o->poseStale_ = false;
}

std::uint32_t SceneObject::poseVersion() const {
    watchPose();
    return poseVersion_;
}

Vec3 SceneObject::position() const { return parent_ ? parent_->transformPoint(localPosition_) : localPosition_; }

void SceneObject::setPosition(Vec3 p) {
    setLocalPosition(parent_ ? Vec3(glm::inverse(parent_->localToWorld()) * glm::vec4(p, 1.0f)) : p);
}

// Transforms compose up the parent chain in a loop: hierarchies may be deeper than the stack. The
// product is taken leaf first, as it always was, so that kept and fresh values agree to the bit.
Quat SceneObject::rotation() const {
    if (!rotationKnown_) {
        Quat q = localRotation_;
        for (const SceneObject* a = parent_; a; a = a->parent_) q = a->localRotation_ * q;
        worldRotation_ = q;
        rotationKnown_ = true;
        watchPose();
    }
    return worldRotation_;
}

void SceneObject::setRotation(Quat q) {
    setLocalRotation(parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * q) : glm::normalize(q));
}

Vec3 SceneObject::eulerAngles() const { return eulerFromQuat(rotation()); }
void SceneObject::setEulerAngles(Vec3 degrees) { setRotation(quatFromEuler(degrees)); }
Vec3 SceneObject::localEulerAngles() const { return eulerFromQuat(localRotation_); }
void SceneObject::setLocalEulerAngles(Vec3 degrees) { setLocalRotation(quatFromEuler(degrees)); }

// Forward is +Z, right is +X and up is +Y, in a left-handed world as level authors place things.
Vec3 SceneObject::forward() const { return rotation() * Vec3(0, 0, 1); }
Vec3 SceneObject::right() const { return rotation() * Vec3(1, 0, 0); }
Vec3 SceneObject::up() const { return rotation() * Vec3(0, 1, 0); }

Mat4 SceneObject::localToWorld() const {
    if (!matrixKnown_) {
        auto local = [](const SceneObject& o) {
            return glm::translate(Mat4(1.0f), o.localPosition_) * glm::mat4_cast(o.localRotation_) *
                   glm::scale(Mat4(1.0f), o.localScale_);
        };
        Mat4 m = local(*this);
        for (const SceneObject* a = parent_; a; a = a->parent_) m = local(*a) * m;
        worldMatrix_ = m;
        matrixKnown_ = true;
        watchPose();
    }
    return worldMatrix_;
}

Vec3 SceneObject::transformPoint(Vec3 local) const { return Vec3(localToWorld() * glm::vec4(local, 1.0f)); }

void SceneObject::lookAt(Vec3 target) {
    const Vec3 dir = target - position();
    if (glm::dot(dir, dir) < 1e-12f) return;
    const Vec3 f = glm::normalize(dir);
    Vec3 upHint(0, 1, 0);
    if (std::abs(glm::dot(f, upHint)) > 0.9999f) upHint = Vec3(0, 0, 1);
    const Vec3 r = glm::normalize(glm::cross(upHint, f));
    const Vec3 u = glm::cross(f, r);
    setRotation(glm::quat_cast(glm::mat3(r, u, f)));
}

Component* SceneObject::getByTypeName(std::string_view type) const {
    for (const auto& c : components_)
        if (c->type_ && c->type_->name == type) return c.get();
    return nullptr;
}

Component* SceneObject::addByTypeName(std::string_view type) {
    const TypeInfo* info = Registry::instance().find(type);
    if (!info) return nullptr;
    auto owned = info->make();
    Component* raw = owned.get();
    attach(std::move(owned));
    return raw;
}

void SceneObject::attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.object_ = this;
    if (!c.type_) c.type_ = Registry::instance().find(std::type_index(typeid(c)));
    components_.push_back(std::move(component));
    if (world_) {
        ++world_->treeVersion_;
        world_->componentJoined(c);
    }
}

} // namespace dh
