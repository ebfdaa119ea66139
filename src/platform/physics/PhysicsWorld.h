#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Math.h"
#include "platform/World.h"
#include "platform/physics/CapsuleQuery.h"
#include "platform/physics/Ray.h"
#include "platform/physics/RaycastHit.h"

namespace dh {

class Collider;
class RigidBody;
struct BodyProxy;
struct ColliderProxy;

// The world's physics, on Bullet: every active collider and rigid body, raycasts and capsule
// sweeps with layer masks, the rigid-body step and trigger reports. Every World has one
// (world.system<PhysicsWorld>()).
//
// Its step, in the frame's physics phase: read collider and body poses from their objects
// (behaviours set positions directly and stay authoritative), advance rigid bodies by the game
// frame time (nothing moves at clock scale 0), write dynamic bodies' poses back to their objects,
// then report trigger enter/stay/exit. Queries read objects' poses once per frame, at the first
// query; call syncTransforms() after moving things in the middle of a frame.
class PhysicsWorld : public WorldSystem {
public:
    static constexpr std::uint32_t allLayers = 0xffffffffu;

    PhysicsWorld();
    ~PhysicsWorld() override;

    void step(World& world) override;
    void sceneUnloaded(World& world) override;
    // Builds the new scene's shapes (the ground's mesh among them) while it loads.
    void sceneLoaded(World& world) override;

    // The nearest hit along `direction` (need not be unit length) within `maxDistance`, on a
    // collider whose layer bit is in `layerMask`. Colliders containing the origin are not hit.
    // False, with `hit` untouched, when nothing is hit or the ray is degenerate.
    bool raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
                 std::uint32_t layerMask = allLayers, bool hitTriggers = false);
    bool raycast(const Ray& ray, float maxDistance, RaycastHit& hit, std::uint32_t layerMask = allLayers,
                 bool hitTriggers = false);
    // Every hit along the ray, nearest first.
    std::vector<RaycastHit> raycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                       std::uint32_t layerMask = allLayers, bool hitTriggers = false);
    // Sweeps an upright capsule (`height` tip to tip) from `center` along `direction`; the first
    // blocking collider in `layerMask` (triggers never block), except `ignore`. The hit's distance
    // is how far the capsule's centre travels before touching.
    bool capsuleCast(Vec3 center, float radius, float height, Vec3 direction, float maxDistance,
                     RaycastHit& hit, std::uint32_t layerMask = allLayers, const Collider* ignore = nullptr);
    // The same, telling only where and how it touched: no handles to what was hit are made.
    bool capsuleCast(Vec3 center, float radius, float height, Vec3 direction, float maxDistance,
                     CapsuleContact& hit, std::uint32_t layerMask = allLayers, const Collider* ignore = nullptr);
    // How far to move an upright capsule at `center` so that it stops overlapping blocking
    // colliders in `layerMask` (except `ignore`); zero when it overlaps none.
    Vec3 capsulePushOut(Vec3 center, float radius, float height, std::uint32_t layerMask = allLayers,
                        const Collider* ignore = nullptr);

    // While one lives, the capsule queries of its capsule (same size, mask and ignored collider)
    // that stay within `reach` of `center` test what one search of the world found when it began,
    // with the same answers: a character's move makes five or six queries in one small place.
    // Scopes do not nest (an inner one does nothing); anything that moves colliders ends it early.
    class CapsuleMove {
    public:
        CapsuleMove(PhysicsWorld& physics, Vec3 center, float radius, float height, float reach,
                    std::uint32_t layerMask, const Collider* ignore);
        ~CapsuleMove();
        CapsuleMove(const CapsuleMove&) = delete;
        CapsuleMove& operator=(const CapsuleMove&) = delete;

    private:
        PhysicsWorld& physics_;
        bool owner_ = false;
    };

    Vec3 gravity() const { return gravity_; }
    void setGravity(Vec3 g);
    // The layer matrix of rigid bodies and character controllers; every pair collides at first.
    void setLayerCollision(int a, int b, bool collide);
    bool layersCollide(int a, int b) const;
    // The layers that layer `layer` collides with, as a mask.
    std::uint32_t collisionMask(int layer) const;

    // Reads every collider's and body's pose from its object now.
    void syncTransforms();

    // Used by colliders and bodies as they become active and inactive.
    void add(Collider& collider);
    void remove(Collider& collider);
    void add(RigidBody& body);
    void remove(RigidBody& body);
    // Moves a collider's Bullet object to its object's pose before the next query that can see
    // it (character controllers: their own moves skip them, so a moving player is placed once).
    void placeLater(Collider& collider);

private:
    struct Impl;
    // Syncs when this frame has not been synced yet or the set of colliders changed, and places
    // the colliders waiting for it except `ignore`.
    void prepare(const Collider* ignore = nullptr);
    void syncOrPlacePending(const Collider* ignore);
    // The first blocking collider of a capsule sweep and the touch, its normal as it comes.
    ColliderProxy* sweep(Vec3 center, float radius, float height, Vec3 direction, float maxDistance,
                         std::uint32_t layerMask, const Collider* ignore, CapsuleContact& touch);
    void reassign();
    void rebuildCompound(BodyProxy& body);
    void addBody(BodyProxy& body);
    void applySettings(BodyProxy& body, bool force);
    void teleportIfMoved(BodyProxy& body);
    void place(ColliderProxy& proxy);
    bool reshape(ColliderProxy& proxy, Vec3 scale);
    void makeStandalone(ColliderProxy& proxy);
    void dropStandalone(ColliderProxy& proxy);
    void leaveBody(ColliderProxy& proxy);
    bool groundAccepts(const ColliderProxy& ground, std::uint32_t layerMask, const Collider* ignore) const;
    void simulate(float deltaTime);
    void writeBack();
    void reportTriggers();

    std::unique_ptr<Impl> impl_;
    World* world_ = nullptr;
    Vec3 gravity_{0.0f, -9.81f, 0.0f};
    std::uint32_t layerMasks_[32];
    bool topologyDirty_ = false;
    long syncedFrame_ = -1;
    std::uint64_t treeSeen_ = 0;
    std::uint64_t settingsSeen_ = 0; // ColliderSettings::writes() at the last sync
};

} // namespace dh
