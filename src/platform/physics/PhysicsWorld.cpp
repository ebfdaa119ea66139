#include "platform/physics/PhysicsWorld.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/Log.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/CapsuleQuery.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/TerrainGrid.h"
#include "platform/physics/TriggerListener.h"

namespace dh {

namespace {

// What a Bullet object's user pointer points at.
enum ProxyKind { colliderKind = 1, bodyKind = 2 };

// An object's pose in the space of `stopAt` (the world when null), without its scale, and the
// product of the scales on the way. Walks the parent chain once.
struct Placement {
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 scale{1.0f};
    bool operator==(const Placement&) const = default;
};

Placement placementOf(const SceneObject& o, const SceneObject* stopAt = nullptr) {
    if (&o == stopAt) return {};
    Placement p{o.localPosition(), o.localRotation(), o.localScale()};
    for (const SceneObject* a = o.parent(); a && a != stopAt; a = a->parent()) {
        p.position = a->localPosition() + a->localRotation() * (a->localScale() * p.position);
        p.rotation = a->localRotation() * p.rotation;
        p.scale = a->localScale() * p.scale;
    }
    return p;
}

Vec3 worldScale(const SceneObject& o) {
    Vec3 s = o.localScale();
    for (const SceneObject* a = o.parent(); a; a = a->parent())
        s *= a->localScale();
    return s;
}

std::uint32_t layerBit(int layer) {
    return 1u << layer;
}

} // namespace

// Bullet's side of one registered collider: a standalone collision object, or a child of its
// rigid body's compound shape.
struct ColliderProxy {
    Collider* collider = nullptr;
    std::size_t index = 0; // in Impl::colliders
    std::unique_ptr<btCollisionShape> shape;
    Collider::ShapeKey key{};
    Vec3 shapeScale{0.0f};
    std::unique_ptr<btCollisionObject> object; // when standalone
    BodyProxy* owner = nullptr;                // when a child of a compound
    int child = -1;
    BodyProxy* nearBody = nullptr;     // nearest registered body up the chain, owner or not
    RigidBody* rigidBody = nullptr;    // nearest RigidBody up the chain, registered or not
    SceneObject* bodyObject = nullptr; // what hits count for
    SceneObject* parentSeen = nullptr;
    bool trigger = false;
    bool movable = false; // belongs to a body or is a character: its trigger overlaps count
    bool ground = false;  // a standalone grid or plane: capsules test it on our own geometry
    bool inPlace = true;  // its standalone object lies in the world's frame as it is (grounds mostly do)
    int layer = 0;
    bool placedValid = false;
    bool pending = false; // in Impl::pending
    bool touched = false; // in the sync's list of what to place
    Placement placed;
    Vec3 placedCenter{0.0f};
    std::uint32_t placedPose = 0; // the object's poseVersion() when placed
};

// Bullet's side of one registered rigid body.
struct BodyProxy {
    RigidBody* body = nullptr;
    std::size_t index = 0; // in Impl::bodies
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> rigid;
    std::vector<ColliderProxy*> members;
    bool inWorld = false;
    bool needsRebuild = true;
    bool aabbDirty = false;
    bool moved = false; // moved by this step's simulation
    // Settings as applied to Bullet, to notice changes of the component's fields.
    float mass = 0;
    bool gravity = false, kinematic = false;
    bool freeze[6] = {};
    Vec3 velocityWritten{0.0f};
    bool lastValid = false;
    Placement last; // the object's pose as last seen or written
    std::uint32_t lastPose = 0; // the object's poseVersion() then
};

namespace {

// What the live CapsuleMove gathered; `valid` until something moves or changes.
struct GatheredMove {
    bool active = false, valid = false;
    float radius = 0, height = 0;
    std::uint32_t mask = 0;
    const Collider* ignore = nullptr;
    btVector3 lo, hi;
    std::vector<btCollisionObject*> objects; // in the broadphase's own order
    std::vector<TerrainGrid::Patch> patches; // one per ground, in `grounds` order
};

// Bullet's contact pools sized for a level (tens of bodies), not its default 4096 each (4 MB held
// from the start); beyond them Bullet allocates as it goes.
btDefaultCollisionConstructionInfo pools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 512;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    return info;
}

} // namespace

struct PhysicsWorld::Impl {
    // Proxies are declared first so that they outlive the Bullet world that points at them.
    std::vector<std::unique_ptr<ColliderProxy>> colliders;
    std::vector<std::unique_ptr<BodyProxy>> bodies;
    std::vector<std::unique_ptr<btCollisionShape>> retired; // replaced shapes, until compounds drop them
    struct Overlap {
        Ref<Collider> trigger, other;
        bool operator==(const Overlap& o) const { return trigger == o.trigger && other == o.other; }
    };
    std::vector<Overlap> overlaps;
    std::vector<ColliderProxy*> grounds; // the proxies marked `ground`
    std::vector<ColliderProxy*> pending; // to place before the next query that sees them
    std::vector<SceneObject*> moved;     // what the world says moved, taken at each sync
    std::vector<ColliderProxy*> touched; // the colliders on those objects, reused by each sync

    GatheredMove move;
    std::vector<const btDbvtNode*> stack; // for searches of the broadphase's trees

    btDefaultCollisionConfiguration config{pools()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};
};

namespace {

ColliderProxy* resolve(const btCollisionObject* object, int child) {
    if (!object) return nullptr;
    if (object->getUserIndex() == colliderKind) return static_cast<ColliderProxy*>(object->getUserPointer());
    if (object->getUserIndex() == bodyKind) {
        auto* body = static_cast<BodyProxy*>(object->getUserPointer());
        if (child >= 0 && child < static_cast<int>(body->members.size())) return body->members[child];
    }
    return nullptr;
}

bool accepts(const ColliderProxy& p, std::uint32_t mask, bool triggers) {
    return (layerBit(p.layer) & mask) && (triggers || !p.trigger);
}

// Grounds are left out of Bullet's capsule queries: PhysicsWorld runs its own on them.
bool isGround(const btBroadphaseProxy* proxy) {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return object->getUserIndex() == colliderKind && static_cast<const ColliderProxy*>(object->getUserPointer())->ground;
}

// Rays pick layers one way only: the object's own collision mask plays no part.
bool layerMatches(const btBroadphaseProxy* proxy, std::uint32_t mask, bool triggers) {
    if (!(static_cast<std::uint32_t>(proxy->m_collisionFilterGroup) & mask)) return false;
    return triggers || static_cast<const btCollisionObject*>(proxy->m_clientObject)->hasContactResponse();
}

Vec3 unitNormal(Vec3 normal) {
    const float n = glm::length(normal);
    return n > 0 ? normal / n : normal;
}

void fill(const ColliderProxy& p, Vec3 point, Vec3 normal, float distance, RaycastHit& hit) {
    hit.point = point;
    hit.normal = unitNormal(normal);
    hit.distance = distance;
    hit.collider = p.collider;
    hit.body = p.bodyObject;
    hit.rigidBody = p.rigidBody;
}

int childOf(const btCollisionWorld::LocalShapeInfo* info) {
    return info ? info->m_triangleIndex : -1;
}

// Exact ray tests in a shape's own frame, `d` of unit length. A ray starting inside the shape
// does not hit it. Bullet's general convex cast costs ten times as much per shape.
bool rayBox(const btVector3& o, const btVector3& d, const btVector3& half, btScalar& t, btVector3& n) {
    btScalar enter = -BT_LARGE_FLOAT, exit = BT_LARGE_FLOAT;
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < 1e-12f) {
            if (o[i] < -half[i] || o[i] > half[i]) return false;
            continue;
        }
        btScalar a = (-half[i] - o[i]) / d[i], b = (half[i] - o[i]) / d[i];
        if (a > b) std::swap(a, b);
        if (a > enter) {
            enter = a;
            axis = i;
        }
        exit = std::min(exit, b);
        if (enter > exit) return false;
    }
    if (axis < 0 || enter < 0) return false;
    t = enter;
    n.setValue(0, 0, 0);
    n[axis] = d[axis] > 0 ? -1 : 1;
    return true;
}

bool raySphere(const btVector3& o, const btVector3& d, btScalar r, btScalar& t, btVector3& n) {
    const btScalar c = o.length2() - r * r;
    if (c < 0) return false;
    const btScalar b = o.dot(d);
    const btScalar disc = b * b - c;
    if (disc < 0 || b > 0) return false;
    t = -b - std::sqrt(disc);
    n = (o + d * t) / r;
    return true;
}

bool rayCapsule(const btVector3& o, const btVector3& d, int axis, btScalar halfHeight, btScalar r,
                btScalar& t, btVector3& n) {
    btVector3 core(0, 0, 0);
    core[axis] = std::clamp(o[axis], -halfHeight, halfHeight);
    if ((o - core).length2() < r * r) return false;
    bool hit = false;
    const int u = (axis + 1) % 3, v = (axis + 2) % 3;
    const btScalar a = d[u] * d[u] + d[v] * d[v];
    if (a > 1e-12f) {
        const btScalar b = o[u] * d[u] + o[v] * d[v];
        const btScalar c = o[u] * o[u] + o[v] * o[v] - r * r;
        const btScalar disc = b * b - a * c;
        if (disc >= 0) {
            const btScalar tc = (-b - std::sqrt(disc)) / a;
            const btVector3 p = o + d * tc;
            if (tc >= 0 && std::abs(p[axis]) <= halfHeight) {
                t = tc;
                n = p;
                n[axis] = 0;
                n /= r;
                hit = true;
            }
        }
    }
    for (btScalar end : {-halfHeight, halfHeight}) {
        btVector3 cap(0, 0, 0);
        cap[axis] = end;
        btScalar ts;
        btVector3 ns;
        if (raySphere(o - cap, d, r, ts, ns) && (!hit || ts < t)) {
            t = ts;
            n = ns;
            hit = true;
        }
    }
    return hit;
}

// Only the plane's upper side is solid ground.
bool rayPlane(const btVector3& o, const btVector3& d, const btStaticPlaneShape& plane, btScalar& t,
              btVector3& n) {
    n = plane.getPlaneNormal();
    const btScalar above = n.dot(o) - plane.getPlaneConstant();
    const btScalar speed = n.dot(d);
    if (above < 0 || speed >= 0) return false;
    t = -above / speed;
    return true;
}

// A ray through the broadphase: the nearest hit, or every hit.
struct RayQuery : btBroadphaseRayCallback {
    struct Found {
        btScalar distance;
        ColliderProxy* proxy;
        btVector3 normal;
    };
    btVector3 from, dir;
    btScalar length;
    std::uint32_t mask;
    bool triggers, all;
    btScalar best;
    std::vector<Found> hits; // the nearest alone unless `all`

    RayQuery(const btVector3& f, const btVector3& d, btScalar len, std::uint32_t m, bool t, bool a)
        : from(f), dir(d), length(len), mask(m), triggers(t), all(a), best(len) {
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = d[i] == 0 ? BT_LARGE_FLOAT : 1 / d[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = len;
    }

    bool process(const btBroadphaseProxy* proxy) override {
        if (!layerMatches(proxy, mask, triggers)) return true;
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        btScalar enter = 0;
        const btVector3 bounds[2] = {proxy->m_aabbMin, proxy->m_aabbMax};
        if (!all && !btRayAabb2(from, m_rayDirectionInverse, m_signs, bounds, enter, 0, best)) return true;
        if (object->getUserIndex() == bodyKind) {
            const auto* body = static_cast<const BodyProxy*>(object->getUserPointer());
            const btCompoundShape& compound = *body->compound;
            for (int i = 0; i < compound.getNumChildShapes(); ++i)
                test(body->members[static_cast<std::size_t>(i)], compound.getChildShape(i),
                     object->getWorldTransform() * compound.getChildTransform(i));
        } else if (object->getUserIndex() == colliderKind) {
            test(static_cast<ColliderProxy*>(object->getUserPointer()), object->getCollisionShape(),
                 object->getWorldTransform());
        }
        return true;
    }

    void offer(ColliderProxy* p, btScalar t, const btVector3& n) {
        if (all) {
            hits.push_back({t, p, n});
        } else if (t < best || hits.empty()) {
            best = t;
            hits.assign(1, {t, p, n});
        }
    }

    void test(ColliderProxy* p, const btCollisionShape* shape, const btTransform& pose) {
        if (!accepts(*p, mask, triggers)) return;
        const btVector3 o = pose.invXform(from);
        const btVector3 d = pose.getBasis().transpose() * dir;
        btScalar t = 0;
        btVector3 n(0, 0, 0);
        bool hit = false;
        switch (shape->getShapeType()) {
        case BOX_SHAPE_PROXYTYPE:
            hit = rayBox(o, d, static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin(), t, n);
            break;
        case SPHERE_SHAPE_PROXYTYPE:
            hit = raySphere(o, d, static_cast<const btSphereShape*>(shape)->getRadius(), t, n);
            break;
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto* c = static_cast<const btCapsuleShape*>(shape);
            hit = rayCapsule(o, d, c->getUpAxis(), c->getHalfHeight(), c->getRadius(), t, n);
            break;
        }
        case STATIC_PLANE_PROXYTYPE:
            hit = rayPlane(o, d, *static_cast<const btStaticPlaneShape*>(shape), t, n);
            break;
        case TRIANGLE_MESH_SHAPE_PROXYTYPE: {
            Vec3 normal;
            float distance = 0;
            const auto* grid = static_cast<const TerrainGrid*>(shape->getUserPointer());
            hit = grid && grid->raycast(fromBt(o), fromBt(d), static_cast<float>(all ? length : best),
                                        distance, normal);
            t = distance;
            n = toBt(normal);
            break;
        }
        default:
            break;
        }
        if (hit && t <= (all ? length : best)) offer(p, t, pose.getBasis() * n);
    }
};

// Capsule sweeps: the first blocking surface that the motion runs into.
struct ClosestSweep : btCollisionWorld::ConvexResultCallback {
    std::uint32_t mask;
    const btCollisionObject* ignore;
    btVector3 direction;
    ColliderProxy* found = nullptr;
    btVector3 normal{0, 0, 0}, point{0, 0, 0};

    ClosestSweep(std::uint32_t m, const btCollisionObject* i, btVector3 d)
        : mask(m), ignore(i), direction(d) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return proxy->m_clientObject != ignore && layerMatches(proxy, mask, false) && !isGround(proxy);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const btVector3 n = normalInWorldSpace
                                ? r.m_hitNormalLocal
                                : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // A surface the motion leaves or grazes does not block it.
        if (n.dot(direction) > -1e-4f) return m_closestHitFraction;
        ColliderProxy* p = resolve(r.m_hitCollisionObject, childOf(r.m_localShapeInfo));
        if (!p || !accepts(*p, mask, false)) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        found = p;
        normal = n;
        point = r.m_hitPointLocal;
        return r.m_hitFraction;
    }
};

// The deepest overlap of a probe object with blocking colliders.
struct DeepestContact : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* probe;
    const btCollisionObject* ignore;
    std::uint32_t mask;
    float depth = 0;
    btVector3 push{0, 0, 0};

    DeepestContact(const btCollisionObject* p, const btCollisionObject* i, std::uint32_t m)
        : probe(p), ignore(i), mask(m) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return proxy->m_clientObject != ignore && proxy->m_clientObject != probe &&
               layerMatches(proxy, mask, false) && !isGround(proxy);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int indexA,
                             const btCollisionObjectWrapper* b, int, int indexB) override {
        const bool probeIsA = a->getCollisionObject() == probe;
        ColliderProxy* other =
            probeIsA ? resolve(b->getCollisionObject(), indexB) : resolve(a->getCollisionObject(), indexA);
        if (!other || !accepts(*other, mask, false)) return 0;
        const float d = -cp.getDistance();
        if (d > depth) {
            depth = d;
            // The normal points from B to A.
            push = (probeIsA ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB) * d;
        }
        return 0;
    }
};

// Every collider overlapping a trigger, except triggers.
struct TriggerContacts : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* trigger;
    std::uint32_t mask;
    std::vector<ColliderProxy*> found;

    TriggerContacts(const btCollisionObject* t, std::uint32_t m) : trigger(t), mask(m) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return proxy->m_clientObject != trigger && layerMatches(proxy, mask, false);
    }
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* a, int, int indexA,
                             const btCollisionObjectWrapper* b, int, int indexB) override {
        const bool triggerIsA = a->getCollisionObject() == trigger;
        ColliderProxy* other =
            triggerIsA ? resolve(b->getCollisionObject(), indexB) : resolve(a->getCollisionObject(), indexA);
        if (other && !other->trigger && std::find(found.begin(), found.end(), other) == found.end())
            found.push_back(other);
        return 0;
    }
};

// The trigger hooks of enabled listeners on an object.
void notify(SceneObject* o, Collider& other, int kind) {
    if (!o || !o->activeInHierarchy()) return;
    const auto& list = o->components();
    for (std::size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i].get();
        auto* listener = dynamic_cast<TriggerListener*>(c);
        if (!listener || !c->isActiveAndEnabled()) continue;
        if (kind == 0)
            listener->onTriggerEnter(other);
        else if (kind == 1)
            listener->onTriggerStay(other);
        else
            listener->onTriggerExit(other);
        if (!other.alive()) return;
    }
}

bool normalisedRay(Vec3 direction, float maxDistance, Vec3& unit, float& length) {
    const float n = glm::length(direction);
    if (!(n > 1e-12f) || !std::isfinite(n) || !(maxDistance > 0)) return false;
    unit = direction / n;
    length = std::min(maxDistance, 1e6f); // beyond this Bullet's single precision gives up
    return true;
}

} // namespace

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
    std::fill(std::begin(layerMasks_), std::end(layerMasks_), allLayers);
    impl_->dynamics.setGravity(toBt(gravity_));
}

PhysicsWorld::~PhysicsWorld() {
    for (auto& b : impl_->bodies) {
        if (b->inWorld) impl_->dynamics.removeRigidBody(b->rigid.get());
        b->body->physics_ = nullptr;
        b->body->proxy_ = nullptr;
    }
    for (auto& c : impl_->colliders) {
        if (c->object) impl_->dynamics.removeCollisionObject(c->object.get());
        c->collider->physics_ = nullptr;
        c->collider->proxy_ = nullptr;
    }
}

static const bool physicsRegistered =
    World::registerSystem(typeid(PhysicsWorld), [] { return std::make_unique<PhysicsWorld>(); });

// ---- registration ----

void PhysicsWorld::add(Collider& collider) {
    if (collider.physics_) return;
    world_ = &collider.world();
    auto p = std::make_unique<ColliderProxy>();
    p->collider = &collider;
    p->index = impl_->colliders.size();
    collider.physics_ = this;
    collider.proxy_ = p.get();
    collider.object()->listWhenMoved(true);
    impl_->colliders.push_back(std::move(p));
    topologyDirty_ = true;
}

void PhysicsWorld::remove(Collider& collider) {
    ColliderProxy* p = collider.proxy_;
    if (!p || collider.physics_ != this) return;
    if (BodyProxy* owner = p->owner) {
        leaveBody(*p);
        rebuildCompound(*owner); // the compound must let go of the shape before it is freed
    }
    dropStandalone(*p);
    if (p->pending) std::erase(impl_->pending, p);
    auto& list = impl_->colliders;
    const std::size_t i = p->index;
    std::swap(list[i], list.back());
    list[i]->index = i;
    list.pop_back();
    collider.object()->listWhenMoved(false);
    collider.physics_ = nullptr;
    collider.proxy_ = nullptr;
}

void PhysicsWorld::add(RigidBody& body) {
    if (body.physics_) return;
    world_ = &body.world();
    auto b = std::make_unique<BodyProxy>();
    b->body = &body;
    b->index = impl_->bodies.size();
    b->compound = std::make_unique<btCompoundShape>();
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, b->compound.get());
    b->rigid = std::make_unique<btRigidBody>(info);
    b->rigid->setUserIndex(bodyKind);
    b->rigid->setUserPointer(b.get());
    b->rigid->setFlags(0); // no gyroscopic terms: they would turn frozen axes
    b->rigid->setDamping(0, 0.05f);
    b->velocityWritten = body.velocity;
    body.physics_ = this;
    body.proxy_ = b.get();
    impl_->bodies.push_back(std::move(b));
    topologyDirty_ = true;
}

void PhysicsWorld::remove(RigidBody& body) {
    BodyProxy* b = body.proxy_;
    if (!b || body.physics_ != this) return;
    for (ColliderProxy* m : b->members) {
        m->owner = nullptr;
        m->child = -1;
    }
    for (auto& c : impl_->colliders)
        if (c->nearBody == b) c->nearBody = nullptr;
    if (b->inWorld) impl_->dynamics.removeRigidBody(b->rigid.get());
    impl_->move.valid = false;
    auto& list = impl_->bodies;
    const std::size_t i = b->index;
    std::swap(list[i], list.back());
    list[i]->index = i;
    list.pop_back();
    body.physics_ = nullptr;
    body.proxy_ = nullptr;
    topologyDirty_ = true;
}

// ---- settings ----

void PhysicsWorld::setGravity(Vec3 g) {
    gravity_ = g;
    impl_->dynamics.setGravity(toBt(g));
    for (auto& b : impl_->bodies)
        applySettings(*b, true);
}

void PhysicsWorld::setLayerCollision(int a, int b, bool collide) {
    if (a < 0 || a >= Collider::layerCount || b < 0 || b >= Collider::layerCount) {
        Log::line("PhysicsWorld: layer pair " + std::to_string(a) + ", " + std::to_string(b) +
                  " is outside 0..31");
        return;
    }
    if (collide) {
        layerMasks_[a] |= layerBit(b);
        layerMasks_[b] |= layerBit(a);
    } else {
        layerMasks_[a] &= ~layerBit(b);
        layerMasks_[b] &= ~layerBit(a);
    }
    topologyDirty_ = true;
    for (auto& body : impl_->bodies)
        body->needsRebuild = true;
}

bool PhysicsWorld::layersCollide(int a, int b) const {
    return collisionMask(a) & layerBit(b < 0 || b > 31 ? 0 : b);
}

std::uint32_t PhysicsWorld::collisionMask(int layer) const {
    return layer >= 0 && layer < Collider::layerCount ? layerMasks_[layer] : layerMasks_[0];
}

// ---- topology: which collider belongs to which body ----

void PhysicsWorld::reassign() {
    for (auto& up : impl_->colliders) {
        ColliderProxy& p = *up;
        Collider& c = *p.collider;
        SceneObject& o = *c.object();
        RigidBody* rb = o.getInParent<RigidBody>();
        p.rigidBody = rb;
        p.bodyObject = rb ? rb->object() : &o;
        p.parentSeen = o.parent();
        p.nearBody = rb && rb->physics_ == this ? rb->proxy_ : nullptr;
        p.trigger = c.isTrigger;
        p.layer = c.layerIndex();
        p.movable = rb || c.isCharacter();
        BodyProxy* want = !p.trigger && !c.isCharacter() ? p.nearBody : nullptr;
        if (want != p.owner) {
            if (p.owner) leaveBody(p);
            p.owner = want;
            if (want) {
                dropStandalone(p);
                want->members.push_back(&p);
                want->needsRebuild = true;
            }
        }
        if (!p.owner) {
            // Standalone objects are rebuilt so that their flags and filters are fresh.
            dropStandalone(p);
            makeStandalone(p);
        }
        p.placedValid = false;
    }
    for (auto& b : impl_->bodies)
        if (b->needsRebuild) rebuildCompound(*b);
    topologyDirty_ = false;
}

void PhysicsWorld::leaveBody(ColliderProxy& p) {
    BodyProxy* owner = p.owner;
    if (!owner) return;
    owner->members.erase(std::find(owner->members.begin(), owner->members.end(), &p));
    owner->needsRebuild = true;
    p.owner = nullptr;
    p.child = -1;
}

bool PhysicsWorld::reshape(ColliderProxy& p, Vec3 scale) {
    const Collider::ShapeKey key = p.collider->shapeKey();
    if (p.shape && key == p.key && scale == p.shapeScale) return false;
    if (p.shape) impl_->retired.push_back(std::move(p.shape));
    for (TerrainGrid::Patch& patch : impl_->move.patches)
        patch.clear(); // a new grid may take the old one's place
    p.shape = p.collider->makeShape(scale);
    p.key = key;
    p.shapeScale = scale;
    return true;
}

void PhysicsWorld::makeStandalone(ColliderProxy& p) {
    reshape(p, worldScale(*p.collider->object()));
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(p.shape.get());
    object->setUserIndex(colliderKind);
    object->setUserPointer(&p);
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (p.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object->setCollisionFlags(flags);
    // Static objects sleep: Bullet then skips static pairs, and we move them by hand.
    object->setActivationState(ISLAND_SLEEPING);
    // Added where it stands: objects all entering at the origin would overlap there, and the
    // broadphase would pair every one with every other before the sync moved them apart.
    const Collider& c = *p.collider;
    const Placement now = placementOf(*c.object());
    const Vec3 origin = now.position + now.rotation * (now.scale * c.center.get());
    object->setWorldTransform(toBt(origin, c.isCharacter() ? Quat(1, 0, 0, 0) : now.rotation));
    const btTransform& pose = object->getWorldTransform();
    p.inPlace = pose.getOrigin().isZero() && pose.getBasis() == btMatrix3x3::getIdentity();
    // Triggers make no pairs in the step; their overlaps are queried.
    const int mask = p.trigger ? 0 : static_cast<int>(collisionMask(p.layer));
    impl_->dynamics.addCollisionObject(object.get(), static_cast<int>(layerBit(p.layer)), mask);
    p.object = std::move(object);
    p.placedValid = false;
    const int type = p.shape->getShapeType();
    p.ground = !p.trigger && (type == STATIC_PLANE_PROXYTYPE ||
                              (type == TRIANGLE_MESH_SHAPE_PROXYTYPE && p.shape->getUserPointer()));
    if (p.ground) impl_->grounds.push_back(&p);
}

void PhysicsWorld::dropStandalone(ColliderProxy& p) {
    if (!p.object) return;
    impl_->move.valid = false;
    if (p.ground)
        for (TerrainGrid::Patch& patch : impl_->move.patches)
            patch.clear();
    if (p.ground) std::erase(impl_->grounds, &p);
    p.ground = false;
    impl_->dynamics.removeCollisionObject(p.object.get());
    p.object.reset();
}

namespace {

// A compound child's pose in its body's frame, and its scale.
void childPose(const ColliderProxy& p, const SceneObject& bodyObject, Placement& rel, btTransform& pose,
               Vec3& scale) {
    const Collider& c = *p.collider;
    rel = placementOf(*c.object(), &bodyObject);
    const Vec3 bodyScale = worldScale(bodyObject);
    scale = bodyScale * rel.scale;
    pose = toBt(bodyScale * (rel.position + rel.rotation * (rel.scale * c.center.get())), rel.rotation);
}

} // namespace

void PhysicsWorld::rebuildCompound(BodyProxy& b) {
    if (b.inWorld) impl_->dynamics.removeRigidBody(b.rigid.get());
    impl_->move.valid = false;
    b.inWorld = false;
    const SceneObject& bodyObject = *b.body->object();
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.members.size()));
    for (std::size_t i = 0; i < b.members.size(); ++i) {
        ColliderProxy& m = *b.members[i];
        Placement rel;
        btTransform pose;
        Vec3 scale;
        m.placedPose = m.collider->object()->poseVersion();
        childPose(m, bodyObject, rel, pose, scale);
        reshape(m, scale);
        compound->addChildShape(pose, m.shape.get());
        m.child = static_cast<int>(i);
        m.placed = rel;
        m.placedCenter = m.collider->center;
        m.placedValid = true;
    }
    b.rigid->setCollisionShape(compound.get());
    b.compound = std::move(compound);
    b.needsRebuild = false;
    b.aabbDirty = false;
    b.lastValid = false;
    teleportIfMoved(b);
    applySettings(b, true);
    addBody(b);
}

void PhysicsWorld::addBody(BodyProxy& b) {
    // The body collides as the union of its colliders' layers.
    std::uint32_t group = 0, mask = 0;
    for (const ColliderProxy* m : b.members) {
        group |= layerBit(m->layer);
        mask |= collisionMask(m->layer);
    }
    impl_->dynamics.addRigidBody(b.rigid.get(), static_cast<int>(group), static_cast<int>(mask));
    b.inWorld = true;
}

void PhysicsWorld::applySettings(BodyProxy& b, bool force) {
    RigidBody& body = *b.body;
    const float mass = body.mass > 0 ? body.mass : 1.0f;
    const bool freeze[6] = {body.freezePositionX, body.freezePositionY, body.freezePositionZ,
                            body.freezeRotationX, body.freezeRotationY, body.freezeRotationZ};
    const bool changed = force || mass != b.mass || body.useGravity != b.gravity ||
                         body.isKinematic != b.kinematic ||
                         !std::equal(std::begin(freeze), std::end(freeze), std::begin(b.freeze));
    btRigidBody& rigid = *b.rigid;
    if (changed) {
        const bool readd = b.inWorld && body.isKinematic != b.kinematic;
        if (readd) impl_->dynamics.removeRigidBody(&rigid);
        b.mass = mass;
        b.gravity = body.useGravity;
        b.kinematic = body.isKinematic;
        std::copy(std::begin(freeze), std::end(freeze), std::begin(b.freeze));
        if (body.isKinematic) {
            rigid.setMassProps(0, btVector3(0, 0, 0));
            rigid.setCollisionFlags(rigid.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            rigid.forceActivationState(DISABLE_DEACTIVATION);
        } else {
            btVector3 inertia(0, 0, 0);
            if (b.compound->getNumChildShapes() > 0) b.compound->calculateLocalInertia(mass, inertia);
            rigid.setMassProps(mass, inertia);
            rigid.setCollisionFlags(rigid.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
            rigid.forceActivationState(ACTIVE_TAG);
        }
        const bool falls = body.useGravity && !body.isKinematic;
        rigid.setFlags(falls ? 0 : BT_DISABLE_WORLD_GRAVITY);
        rigid.setGravity(falls ? toBt(gravity_) : btVector3(0, 0, 0));
        const btVector3 linear(freeze[0] ? 0 : 1, freeze[1] ? 0 : 1, freeze[2] ? 0 : 1);
        const btVector3 angular(freeze[3] ? 0 : 1, freeze[4] ? 0 : 1, freeze[5] ? 0 : 1);
        rigid.setLinearFactor(linear);
        rigid.setAngularFactor(angular);
        // A newly frozen axis stops at once rather than coasting on its old velocity.
        rigid.setLinearVelocity(rigid.getLinearVelocity() * linear);
        rigid.setAngularVelocity(rigid.getAngularVelocity() * angular);
        rigid.updateInertiaTensor();
        if (readd) addBody(b);
    }
    if (body.velocity != b.velocityWritten) {
        const btVector3 v = toBt(body.velocity) * rigid.getLinearFactor();
        rigid.setLinearVelocity(v);
        rigid.activate(true);
        b.velocityWritten = body.velocity;
    }
}

// ---- poses ----

void PhysicsWorld::teleportIfMoved(BodyProxy& b) {
    const SceneObject& o = *b.body->object();
    const std::uint32_t version = o.poseVersion();
    if (b.lastValid && version == b.lastPose) return;
    const Placement now = placementOf(o);
    b.lastPose = version;
    if (b.lastValid && now.position == b.last.position && now.rotation == b.last.rotation) return;
    const btTransform pose = toBt(now.position, now.rotation);
    b.rigid->setWorldTransform(pose);
    // Kinematic bodies keep their previous pose there, so the step knows how fast they moved.
    if (!b.body->isKinematic) {
        b.rigid->setInterpolationWorldTransform(pose);
        b.rigid->activate(true);
    }
    b.last = now;
    b.lastValid = true;
    b.aabbDirty = true;
}

void PhysicsWorld::place(ColliderProxy& p) {
    Collider& c = *p.collider;
    // Unmoved since it was placed, with the same shape: Bullet has it right.
    const std::uint32_t version = c.object()->poseVersion();
    if (p.placedValid && version == p.placedPose && c.center.get() == p.placedCenter && c.shapeKey() == p.key) return;
    if (BodyProxy* owner = p.owner) {
        const SceneObject& bodyObject = *owner->body->object();
        Placement rel;
        btTransform pose;
        Vec3 scale;
        childPose(p, bodyObject, rel, pose, scale);
        if (reshape(p, scale)) owner->needsRebuild = true;
        if (owner->needsRebuild) return;
        p.placedPose = version;
        if (p.placedValid && rel == p.placed && c.center.get() == p.placedCenter) return;
        owner->compound->updateChildTransform(p.child, pose, false);
        p.placed = rel;
        p.placedCenter = c.center;
        p.placedValid = true;
        owner->aabbDirty = true;
        return;
    }
    if (!p.object) return;
    const Placement now = placementOf(*c.object());
    const bool reshaped = reshape(p, now.scale);
    if (reshaped) p.object->setCollisionShape(p.shape.get());
    p.placedPose = version;
    if (!reshaped && p.placedValid && now == p.placed && c.center.get() == p.placedCenter) return;
    const Vec3 origin = now.position + now.rotation * (now.scale * c.center.get());
    p.object->setWorldTransform(toBt(origin, c.isCharacter() ? Quat(1, 0, 0, 0) : now.rotation));
    const btTransform& pose = p.object->getWorldTransform();
    p.inPlace = pose.getOrigin().isZero() && pose.getBasis() == btMatrix3x3::getIdentity();
    impl_->dynamics.updateSingleAabb(p.object.get());
    p.placed = now;
    p.placedCenter = c.center;
    p.placedValid = true;
}

void PhysicsWorld::placeLater(Collider& collider) {
    ColliderProxy* p = collider.proxy_;
    if (collider.physics_ != this || !p || p->pending) return;
    p->pending = true;
    impl_->pending.push_back(p);
}

// Places only what moved: the colliders on the objects the world lists as moved since the last
// sync, and those waiting to be placed. Every collider is looked at when colliders joined or left
// or when a collider setting changed anywhere.
void PhysicsWorld::syncTransforms() {
    impl_->move.valid = false;
    const bool settingsChanged = ColliderSettings::writes() != settingsSeen_;
    settingsSeen_ = ColliderSettings::writes();
    // An ancestor taken to another parent may have taken its colliders away from their body, or
    // under another one; the colliders below it are among what moved.
    const bool reparented = world_ && world_->treeVersion() != treeSeen_;
    if (world_) treeSeen_ = world_->treeVersion();
    auto regrouped = [&](const ColliderProxy& p) {
        const Collider& c = *p.collider;
        const SceneObject& o = *c.object();
        return o.parent() != p.parentSeen || c.isTrigger != p.trigger || c.layerIndex() != p.layer ||
               (reparented && o.getInParent<RigidBody>() != p.rigidBody);
    };
    std::vector<ColliderProxy*>& touched = impl_->touched;
    auto touch = [&](ColliderProxy* p) {
        if (p->touched) return;
        p->touched = true;
        touched.push_back(p);
        if (regrouped(*p)) topologyDirty_ = true;
    };
    for (ColliderProxy* p : impl_->pending) {
        p->pending = false;
        touch(p);
    }
    impl_->pending.clear();
    if (world_) {
        world_->takeMoved(impl_->moved);
        for (SceneObject* o : impl_->moved) {
            if (!o) continue;
            for (const auto& c : o->components())
                if (auto* collider = SceneObject::as<Collider>(c.get()); collider && collider->physics_ == this)
                    touch(collider->proxy_);
        }
    }
    if (settingsChanged)
        for (auto& p : impl_->colliders)
            if (regrouped(*p)) topologyDirty_ = true;
    const bool everything = topologyDirty_ || settingsChanged;
    if (topologyDirty_) reassign();
    for (auto& b : impl_->bodies) {
        applySettings(*b, false);
        teleportIfMoved(*b);
    }
    if (everything) {
        for (auto& p : impl_->colliders)
            place(*p);
    } else if (touched.size() * 8 > impl_->colliders.size()) {
        // In the order of the colliders' list, as a full pass would place them.
        for (auto& p : impl_->colliders)
            if (p->touched) place(*p);
    } else {
        std::sort(touched.begin(), touched.end(),
                  [](const ColliderProxy* a, const ColliderProxy* b) { return a->index < b->index; });
        for (ColliderProxy* p : touched)
            place(*p);
    }
    for (ColliderProxy* p : touched)
        p->touched = false;
    touched.clear();
    for (auto& b : impl_->bodies) {
        if (b->needsRebuild) {
            rebuildCompound(*b);
        } else if (b->aabbDirty) {
            b->compound->recalculateLocalAabb();
            impl_->dynamics.updateSingleAabb(b->rigid.get());
            b->aabbDirty = false;
        }
    }
    impl_->retired.clear();
    if (world_) syncedFrame_ = world_->frame();
}

// Every query asks; mostly there is nothing to do.
inline void PhysicsWorld::prepare(const Collider* ignore) {
    if (!world_) return;
    const auto& pending = impl_->pending;
    if (topologyDirty_ || syncedFrame_ != world_->frame() ||
        !(pending.empty() || (pending.size() == 1 && pending[0]->collider == ignore)))
        syncOrPlacePending(ignore);
}

void PhysicsWorld::syncOrPlacePending(const Collider* ignore) {
    if (topologyDirty_ || syncedFrame_ != world_->frame()) {
        syncTransforms();
        return;
    }
    auto& pending = impl_->pending;
    std::erase_if(pending, [&](ColliderProxy* p) {
        if (p->collider == ignore) return false;
        p->pending = false;
        place(*p);
        return true;
    });
    impl_->move.valid = false;
}

// ---- the step ----

void PhysicsWorld::step(World& world) {
    world_ = &world;
    syncTransforms();
    simulate(world.deltaTime());
    writeBack();
    reportTriggers();
}

void PhysicsWorld::sceneUnloaded(World&) {
    impl_->overlaps.clear();
}

void PhysicsWorld::sceneLoaded(World& world) {
    world_ = &world;
    syncTransforms();
    // Bullet makes the collision algorithm of each touching pair on its first step, which made the
    // first frame the longest of a level. They are made now; their contact points are dropped, so
    // the first step meets the same empty manifolds it would have made itself.
    impl_->dispatcher.dispatchAllCollisionPairs(impl_->broadphase.getOverlappingPairCache(),
                                                impl_->dynamics.getDispatchInfo(), &impl_->dispatcher);
    for (int i = 0; i < impl_->dispatcher.getNumManifolds(); ++i)
        impl_->dispatcher.getManifoldByIndexInternal(i)->clearManifold();
}

void PhysicsWorld::simulate(float deltaTime) {
    if (!(deltaTime > 0)) return;
    const bool anyDynamic = std::any_of(impl_->bodies.begin(), impl_->bodies.end(),
                                        [](auto& b) { return !b->body->isKinematic; });
    if (!anyDynamic) return;
    // Long frames are cut into steps of at most 1/60 s so that fast bodies do not tunnel.
    const int steps = std::clamp(static_cast<int>(std::ceil(deltaTime * 60.0f - 1e-3f)), 1, 8);
    for (int i = 0; i < steps; ++i)
        impl_->dynamics.stepSimulation(deltaTime / static_cast<float>(steps), 0);
}

void PhysicsWorld::writeBack() {
    bool anyMoved = false;
    for (auto& up : impl_->bodies) {
        BodyProxy& b = *up;
        b.moved = false;
        RigidBody& body = *b.body;
        if (body.isKinematic || !b.inWorld) continue;
        btRigidBody& rigid = *b.rigid;
        const Vec3 v = fromBt(rigid.getLinearVelocity());
        body.velocity = v;
        b.velocityWritten = v;
        if (!rigid.isActive()) continue;
        const btTransform& t = rigid.getWorldTransform();
        Vec3 position = fromBt(t.getOrigin());
        Quat rotation = fromBt(t.getRotation());
        // Frozen axes keep their values exactly.
        for (int axis = 0; axis < 3; ++axis)
            if (b.freeze[axis]) position[axis] = b.last.position[axis];
        if (b.freeze[3] && b.freeze[4] && b.freeze[5]) rotation = b.last.rotation;
        if (position == b.last.position && rotation == b.last.rotation) continue;
        SceneObject& o = *body.object();
        o.setRotation(rotation);
        o.setPosition(position);
        b.last = placementOf(o);
        b.lastPose = o.poseVersion();
        rigid.setWorldTransform(toBt(b.last.position, b.last.rotation));
        impl_->dynamics.updateSingleAabb(&rigid);
        b.moved = true;
        anyMoved = true;
    }
    if (!anyMoved) return;
    // Standalone colliders riding on moved bodies (their triggers) follow now.
    for (auto& p : impl_->colliders)
        if (p->object && p->nearBody && p->nearBody->moved) place(*p);
}

void PhysicsWorld::reportTriggers() {
    std::vector<Impl::Overlap> now;
    for (auto& up : impl_->colliders) {
        ColliderProxy& t = *up;
        if (!t.trigger || !t.object) continue;
        TriggerContacts contacts(t.object.get(), collisionMask(t.layer));
        impl_->dynamics.contactTest(t.object.get(), contacts);
        for (ColliderProxy* other : contacts.found)
            if (t.movable || other->movable) now.push_back({t.collider, other->collider});
    }
    std::vector<Impl::Overlap> before;
    for (const auto& o : impl_->overlaps)
        if (o.trigger && o.other) before.push_back(o);
    impl_->overlaps = now;

    struct Event {
        Impl::Overlap pair;
        int kind; // 0 enter, 1 stay, 2 exit
    };
    std::vector<Event> events;
    for (const auto& o : before)
        if (std::find(now.begin(), now.end(), o) == now.end()) events.push_back({o, 2});
    for (const auto& o : now)
        events.push_back({o, std::find(before.begin(), before.end(), o) == before.end() ? 0 : 1});

    // Listeners may deactivate or destroy things: every call checks that both sides still exist.
    for (const Event& e : events) {
        Collider* trigger = e.pair.trigger.get();
        Collider* other = e.pair.other.get();
        if (!trigger || !other) continue;
        SceneObject* triggerSide[2] = {trigger->object(), trigger->bodyObject()};
        SceneObject* otherSide[2] = {other->object(), other->bodyObject()};
        for (int i = 0; i < 2; ++i) {
            if (i == 1 && triggerSide[1] == triggerSide[0]) break;
            if (e.pair.trigger && e.pair.other) notify(triggerSide[i], *other, e.kind);
        }
        for (int i = 0; i < 2; ++i) {
            if (i == 1 && otherSide[1] == otherSide[0]) break;
            if (e.pair.trigger && e.pair.other) notify(otherSide[i], *trigger, e.kind);
        }
    }
}

// ---- queries ----

bool PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
                           std::uint32_t layerMask, bool hitTriggers) {
    Vec3 unit;
    float length;
    if (!normalisedRay(direction, maxDistance, unit, length)) return false;
    prepare();
    RayQuery query(toBt(origin), toBt(unit), length, layerMask, hitTriggers, false);
    impl_->broadphase.rayTest(toBt(origin), toBt(origin + unit * length), query);
    if (query.hits.empty()) return false;
    const auto& f = query.hits.front();
    fill(*f.proxy, origin + unit * f.distance, fromBt(f.normal), f.distance, hit);
    return true;
}

bool PhysicsWorld::raycast(const Ray& ray, float maxDistance, RaycastHit& hit, std::uint32_t layerMask,
                           bool hitTriggers) {
    return raycast(ray.origin, ray.direction, maxDistance, hit, layerMask, hitTriggers);
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                                 std::uint32_t layerMask, bool hitTriggers) {
    std::vector<RaycastHit> hits;
    Vec3 unit;
    float length;
    if (!normalisedRay(direction, maxDistance, unit, length)) return hits;
    prepare();
    RayQuery query(toBt(origin), toBt(unit), length, layerMask, hitTriggers, true);
    impl_->broadphase.rayTest(toBt(origin), toBt(origin + unit * length), query);
    std::stable_sort(query.hits.begin(), query.hits.end(),
                     [](auto& a, auto& b) { return a.distance < b.distance; });
    for (const auto& f : query.hits) {
        RaycastHit h;
        fill(*f.proxy, origin + unit * f.distance, fromBt(f.normal), f.distance, h);
        hits.push_back(std::move(h));
    }
    return hits;
}

namespace {

btCapsuleShape uprightCapsule(float radius, float height) {
    const float r = std::max(1e-3f, radius);
    return btCapsuleShape(r, std::max(0.0f, height - 2.0f * r));
}

Capsule capsuleOf(Vec3 center, float radius, float height) {
    const float r = std::max(1e-3f, radius);
    return {center, Vec3(0, 1, 0), std::max(0.0f, height / 2 - r), r};
}

// A capsule query on a ground's own geometry, in the ground's frame; the contact comes back in
// the world's.
template <class Query> bool onGround(const ColliderProxy& g, const Capsule& capsule, Vec3& dir, CapsuleContact& c,
                                     Query&& query) {
    const btTransform& pose = g.object->getWorldTransform();
    const bool inPlace = g.inPlace;
    Capsule local = capsule;
    Vec3 localDir = dir;
    if (!inPlace) {
        const btMatrix3x3 toLocal = pose.getBasis().transpose();
        local.center = fromBt(pose.invXform(toBt(capsule.center)));
        local.axis = fromBt(toLocal * toBt(capsule.axis));
        localDir = fromBt(toLocal * toBt(dir));
    }
    const btCollisionShape& shape = *g.object->getCollisionShape();
    bool found = false;
    if (shape.getShapeType() == STATIC_PLANE_PROXYTYPE) {
        const auto& plane = static_cast<const btStaticPlaneShape&>(shape);
        found = query(local, localDir, fromBt(plane.getPlaneNormal()), plane.getPlaneConstant(), nullptr);
    } else {
        found = query(local, localDir, Vec3(0.0f), 0.0f, static_cast<const TerrainGrid*>(shape.getUserPointer()));
    }
    if (!found || inPlace) return found;
    c.point = fromBt(pose * toBt(c.point));
    c.normal = fromBt(pose.getBasis() * toBt(c.normal));
    return true;
}

} // namespace

bool PhysicsWorld::groundAccepts(const ColliderProxy& g, std::uint32_t layerMask, const Collider* ignore) const {
    return g.collider != ignore && accepts(g, layerMask, false);
}

namespace {

// The box of an upright capsule at `center`, as Bullet works it out for uprightCapsule's shape.
inline void capsuleBox(float radius, float height, const btVector3& center, btVector3& lo, btVector3& hi) {
    const float r = std::max(1e-3f, radius), halfHeight = 0.5f * std::max(0.0f, height - 2.0f * r);
    const btVector3 extent(r, r + halfHeight, r);
    lo = center - extent;
    hi = center + extent;
}

btTransform uprightAt(const btVector3& center) {
    return btTransform(btMatrix3x3::getIdentity(), center);
}

// Whether an upright capsule whose centre moves from `from` to `to` comes within a few centimetres
// of the box of one of `object`'s shapes, in the object's own frame. When it does not, Bullet's
// sweeps and contact tests find nothing there (they report touches within a millimetre or so), so
// they are skipped: a dinosaur is long and turned, and its box in the world's frame is far looser.
bool mayReach(btCollisionObject& object, float radius, float height, const btVector3& from, const btVector3& to) {
    constexpr btScalar slack = 0.05f;
    const btTransform& pose = object.getWorldTransform();
    const btVector3 a = pose.invXform(from), b = pose.invXform(to);
    // The box of the capsule's whole path in the object's frame: its core runs along the world's up.
    const btMatrix3x3& basis = pose.getBasis();
    const float r = std::max(1e-3f, radius), halfHeight = 0.5f * std::max(0.0f, height - 2.0f * r);
    const btVector3 extent = btVector3(basis[1][0], basis[1][1], basis[1][2]).absolute() * halfHeight +
                             btVector3(r + slack, r + slack, r + slack);
    btVector3 pathLo = a, pathHi = a;
    pathLo.setMin(b);
    pathHi.setMax(b);
    pathLo -= extent;
    pathHi += extent;
    btCollisionShape& shape = *object.getCollisionShape();
    if (shape.isCompound()) {
        auto& compound = static_cast<btCompoundShape&>(shape);
        if (compound.getDynamicAabbTree()) {
            // The compound's tree keeps each child's box in the compound's frame.
            const btCompoundShapeChild* children = compound.getChildList();
            for (int i = 0; i < compound.getNumChildShapes(); ++i) {
                const btDbvtVolume& box = children[i].m_node->volume;
                if (TestAabbAgainstAabb2(pathLo, pathHi, box.Mins(), box.Maxs())) return true;
            }
            return false;
        }
    }
    btVector3 lo, hi;
    shape.getAabb(btTransform::getIdentity(), lo, hi);
    return TestAabbAgainstAabb2(pathLo, pathHi, lo, hi);
}

// Calls fn(object) for every Bullet object whose broadphase box meets [lo, hi], in the order of
// the broadphase's own box query (each of its two trees depth first, second child first), without
// its callbacks and stack allocation. `stack` is kept by the caller for the next search.
template <class Fn>
void forBoxIn(const btDbvtBroadphase& broadphase, std::vector<const btDbvtNode*>& stack, const btVector3& lo,
              const btVector3& hi, Fn&& fn) {
    const btDbvtVolume bounds = btDbvtVolume::FromMM(lo, hi);
    for (const btDbvt& tree : broadphase.m_sets) {
        if (!tree.m_root) continue;
        if (stack.size() < 64) stack.resize(64);
        std::size_t size = 0;
        stack[size++] = tree.m_root;
        while (size > 0) {
            const btDbvtNode* n = stack[--size];
            if (!Intersect(n->volume, bounds)) continue;
            if (n->isinternal()) {
                if (size + 2 > stack.size()) stack.resize(2 * stack.size());
                stack[size++] = n->childs[0];
                stack[size++] = n->childs[1];
            } else {
                fn(static_cast<btCollisionObject*>(static_cast<const btDbvtProxy*>(n->data)->m_clientObject));
            }
        }
    }
}

// Calls fn(object) for every Bullet object whose broadphase box meets [lo, hi], in the
// broadphase's order: from what the live CapsuleMove gathered when it covers the box and was made
// for the same capsule, mask and ignored collider, else from the broadphase.
template <class Fn>
void forCandidates(const btDbvtBroadphase& broadphase, std::vector<const btDbvtNode*>& stack, const GatheredMove& move,
                   float radius, float height, std::uint32_t mask, const Collider* ignore, const btVector3& lo,
                   const btVector3& hi, Fn&& fn) {
    const bool covered = move.active && move.valid && move.radius == radius && move.height == height &&
                         move.mask == mask && move.ignore == ignore && lo.x() >= move.lo.x() &&
                         lo.y() >= move.lo.y() && lo.z() >= move.lo.z() && hi.x() <= move.hi.x() &&
                         hi.y() <= move.hi.y() && hi.z() <= move.hi.z();
    if (covered) {
        const btDbvtVolume bounds = btDbvtVolume::FromMM(lo, hi);
        for (btCollisionObject* object : move.objects)
            if (Intersect(static_cast<const btDbvtProxy*>(object->getBroadphaseHandle())->leaf->volume, bounds))
                fn(object);
        return;
    }
    forBoxIn(broadphase, stack, lo, hi, fn);
}

} // namespace

bool PhysicsWorld::capsuleCast(Vec3 center, float radius, float height, Vec3 direction, float maxDistance,
                               RaycastHit& hit, std::uint32_t layerMask, const Collider* ignore) {
    CapsuleContact touch;
    ColliderProxy* found = sweep(center, radius, height, direction, maxDistance, layerMask, ignore, touch);
    if (!found) return false;
    fill(*found, touch.point, touch.normal, touch.distance, hit);
    return true;
}

bool PhysicsWorld::capsuleCast(Vec3 center, float radius, float height, Vec3 direction, float maxDistance,
                               CapsuleContact& hit, std::uint32_t layerMask, const Collider* ignore) {
    CapsuleContact touch;
    if (!sweep(center, radius, height, direction, maxDistance, layerMask, ignore, touch)) return false;
    hit = {touch.distance, unitNormal(touch.normal), touch.point};
    return true;
}

ColliderProxy* PhysicsWorld::sweep(Vec3 center, float radius, float height, Vec3 direction, float maxDistance,
                                   std::uint32_t layerMask, const Collider* ignore, CapsuleContact& touch) {
    Vec3 unit;
    float length;
    if (!normalisedRay(direction, maxDistance, unit, length)) return nullptr;
    prepare(ignore);
    std::optional<btCapsuleShape> shape; // made for the first Bullet object to test
    const btCollisionObject* skip = ignore && ignore->proxy_ ? ignore->proxy_->object.get() : nullptr;
    ClosestSweep cb(layerMask, skip, toBt(unit));
    // Bullet's own sweep test would also work out the turn between two equal rotations.
    const btTransform from = uprightAt(toBt(center)), to = uprightAt(toBt(center + unit * length));
    btVector3 lo, hi, endLo, endHi;
    capsuleBox(radius, height, from.getOrigin(), lo, hi);
    capsuleBox(radius, height, to.getOrigin(), endLo, endHi);
    lo.setMin(endLo);
    hi.setMax(endHi);
    const GatheredMove& move = impl_->move;
    forCandidates(impl_->broadphase, impl_->stack, move, radius, height, layerMask, ignore, lo, hi, [&](btCollisionObject* object) {
        if (!(cb.m_closestHitFraction > 0) || !cb.needsCollision(object->getBroadphaseHandle()) ||
            !mayReach(*object, radius, height, from.getOrigin(), to.getOrigin()))
            return;
        if (!shape) shape.emplace(uprightCapsule(radius, height));
        btCollisionWorld::objectQuerySingle(&*shape, from, to, object, object->getCollisionShape(),
                                            object->getWorldTransform(), cb, 0);
    });
    ColliderProxy* found = cb.found;
    CapsuleContact best{length * cb.m_closestHitFraction, fromBt(cb.normal), fromBt(cb.point)};
    const Capsule capsule = capsuleOf(center, radius, height);
    const bool patched = move.active && move.valid;
    for (std::size_t i = 0; i < impl_->grounds.size(); ++i) {
        ColliderProxy* g = impl_->grounds[i];
        if (!groundAccepts(*g, layerMask, ignore)) continue;
        const float limit = found ? best.distance : length;
        TerrainGrid::Patch* patch = patched ? &impl_->move.patches[i] : nullptr;
        CapsuleContact c;
        const bool touched = onGround(*g, capsule, unit, c, [&](const Capsule& cap, Vec3 dir, Vec3 n, float offset,
                                                                const TerrainGrid* grid) {
            return grid ? grid->capsuleCast(cap, dir, limit, c, patch)
                        : CapsuleQuery::sweepPlane(cap, dir, limit, n, offset, c);
        });
        if (touched && (!found || c.distance < best.distance)) {
            best = c;
            found = g;
        }
    }
    if (found) touch = best;
    return found;
}

Vec3 PhysicsWorld::capsulePushOut(Vec3 center, float radius, float height, std::uint32_t layerMask,
                                  const Collider* ignore) {
    prepare(ignore);
    // Made for the first Bullet object that the capsule may touch.
    std::optional<btCapsuleShape> shape;
    std::optional<btCollisionObject> probe;
    const btCollisionObject* skip = ignore && ignore->proxy_ ? ignore->proxy_->object.get() : nullptr;
    const GatheredMove& move = impl_->move;
    const bool patched = move.active && move.valid;
    Vec3 total(0.0f);
    Vec3 none(0.0f);
    // One deepest contact at a time: several contacts with the same surface must not add up.
    for (int i = 0; i < 4; ++i) {
        const btTransform pose = uprightAt(toBt(center + total));
        if (probe) probe->setWorldTransform(pose);
        DeepestContact cb(probe ? &*probe : nullptr, skip, layerMask);
        btVector3 lo, hi;
        capsuleBox(radius, height, pose.getOrigin(), lo, hi);
        forCandidates(impl_->broadphase, impl_->stack, move, radius, height, layerMask, ignore, lo, hi, [&](btCollisionObject* object) {
            if (!cb.needsCollision(object->getBroadphaseHandle()) ||
                !mayReach(*object, radius, height, pose.getOrigin(), pose.getOrigin()))
                return;
            if (!probe) {
                shape.emplace(uprightCapsule(radius, height));
                probe.emplace();
                probe->setCollisionShape(&*shape);
                probe->setWorldTransform(pose);
                cb.probe = &*probe;
            }
            impl_->dynamics.contactPairTest(&*probe, object, cb);
        });
        float depth = cb.depth;
        Vec3 push = fromBt(cb.push);
        const Capsule capsule = capsuleOf(center + total, radius, height);
        for (std::size_t k = 0; k < impl_->grounds.size(); ++k) {
            ColliderProxy* g = impl_->grounds[k];
            if (!groundAccepts(*g, layerMask, ignore)) continue;
            TerrainGrid::Patch* patch = patched ? &impl_->move.patches[k] : nullptr;
            CapsuleContact c;
            const bool overlaps =
                onGround(*g, capsule, none, c, [&](const Capsule& cap, Vec3, Vec3 n, float offset, const TerrainGrid* grid) {
                    return grid ? grid->capsuleOverlap(cap, c, patch) : CapsuleQuery::overlapPlane(cap, n, offset, c);
                });
            if (overlaps && c.distance > depth) {
                depth = c.distance;
                push = c.normal * c.distance;
            }
        }
        if (depth <= 1e-5f) break;
        total += push;
    }
    return total;
}

PhysicsWorld::CapsuleMove::CapsuleMove(PhysicsWorld& physics, Vec3 center, float radius, float height, float reach,
                                       std::uint32_t layerMask, const Collider* ignore)
    : physics_(physics) {
    Impl& impl = *physics.impl_;
    if (impl.move.active) return;
    physics.prepare(ignore);
    owner_ = true;
    GatheredMove& m = impl.move;
    m.active = m.valid = true;
    m.radius = radius;
    m.height = height;
    m.mask = layerMask;
    m.ignore = ignore;
    const btVector3 grow(reach, reach, reach);
    capsuleBox(radius, height, toBt(center), m.lo, m.hi);
    m.lo -= grow;
    m.hi += grow;
    // The same objects every sweep and push-out of this capsule would take.
    const btCollisionObject* skip = ignore && ignore->proxy_ ? ignore->proxy_->object.get() : nullptr;
    const ClosestSweep filter(layerMask, skip, btVector3(0, 0, 0));
    m.objects.clear();
    forBoxIn(impl.broadphase, impl.stack, m.lo, m.hi, [&](btCollisionObject* object) {
        if (filter.needsCollision(object->getBroadphaseHandle())) m.objects.push_back(object);
    });
    // Each grid's cells within reach, in the grid's frame.
    const Capsule capsule = capsuleOf(center, radius, height);
    m.patches.resize(impl.grounds.size());
    for (std::size_t i = 0; i < impl.grounds.size(); ++i) {
        TerrainGrid::Patch& patch = m.patches[i];
        const btCollisionObject& ground = *impl.grounds[i]->object;
        const auto* grid = static_cast<const TerrainGrid*>(ground.getCollisionShape()->getUserPointer());
        if (!grid || ground.getCollisionShape()->getShapeType() == STATIC_PLANE_PROXYTYPE) {
            patch.clear();
            continue;
        }
        const btTransform& pose = ground.getWorldTransform();
        const Vec3 local = fromBt(pose.invXform(toBt(capsule.center)));
        const Vec3 axis = fromBt(pose.getBasis().transpose() * toBt(capsule.axis));
        const Vec3 extent = glm::abs(axis) * capsule.halfHeight + Vec3(capsule.radius + reach);
        grid->gather(local - extent, local + extent, patch);
    }
}

PhysicsWorld::CapsuleMove::~CapsuleMove() {
    if (owner_) physics_.impl_->move.active = physics_.impl_->move.valid = false;
}

} // namespace dh
