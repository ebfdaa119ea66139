/*
 * Builds low-poly guns from boxes, limbs and cylinders and keeps each result in a process-wide
 * cache keyed by kind and colours. mesh and muzzle both go through built, which calls build only
 * for a key it has not met. A world system fills the cache for the guns of a scene when it has
 * loaded, so later calls find their entry ready. onCreate uses the muzzle point to place the flash
 * object.
 */
#include "platform/render/GunModel.h"

#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>

#include "platform/Registry.h"
#include "platform/SceneObject.h"
#include "platform/World.h"

namespace dh {

DH_REGISTER(GunModel) {
    t.field("kind", &GunModel::kind)
        .field("metal", &GunModel::metal)
        .field("wood", &GunModel::wood)
        .field("flash", &GunModel::flash)
        .field("material", &GunModel::material)
        .field("visible", &GunModel::visible);
}

namespace {

// knownKind tests against this list. The branches in build and the message in validate repeat the
// names, so a new kind has to be added in all three places.
const char* const kKinds[] = {"Generic", "Shotgun", "Sniper", "Thumper", "MiniGun", "Slugger"};

// Alpha is kept and nothing is clamped: a channel of 0.8 times 1.35 comes out as 1.08.
Colour shade(Colour c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}

// A box from its centre and size.
void box(Mesh& m, Vec3 centre, Vec3 size, Colour c, Vec3 euler = Vec3(0.0f)) {
    m.append(Mesh::box(size, c), Mesh::trs(centre, euler));
}

// A barrel along +Z from `from`, `length` long.
void barrel(Mesh& m, Vec3 from, float length, float radius, Colour c, int sides = 8) {
    m.append(Mesh::limb(from, from + Vec3(0, 0, length), radius, radius, sides, c));
}

struct Shape {
    Mesh mesh;
    Vec3 muzzle;
};

// Works in the gun's own space, with the hand at the origin and the barrel along +Z. Each branch
// sets the muzzle by hand to match its parts, so moving or lengthening a barrel means changing
// s.muzzle too: the shotgun's barrels start at z 0.2 and are 0.5 long, hence 0.7. A name with no
// branch of its own gets the last one, which is also how "Generic" is built.
Shape build(const std::string& kind, Colour metal, Colour wood) {
    Shape s;
    Mesh& m = s.mesh;
    const Colour dark = shade(metal, 0.7f), light = shade(metal, 1.35f);
    // Every gun: a grip under the hand and a trigger guard.
    box(m, {0, -0.06f, -0.01f}, {0.035f, 0.11f, 0.045f}, dark, {-15, 0, 0});
    box(m, {0, -0.035f, 0.045f}, {0.01f, 0.03f, 0.05f}, dark);
    if (kind == "Shotgun") {
        box(m, {0, 0.02f, 0.08f}, {0.06f, 0.07f, 0.24f}, metal);
        barrel(m, {-0.016f, 0.04f, 0.2f}, 0.5f, 0.015f, dark);
        barrel(m, {0.016f, 0.04f, 0.2f}, 0.5f, 0.015f, dark);
        box(m, {0, 0.005f, 0.38f}, {0.07f, 0.04f, 0.2f}, wood); // the pump
        box(m, {0, -0.01f, -0.17f}, {0.05f, 0.09f, 0.26f}, wood, {6, 0, 0});
        s.muzzle = {0, 0.04f, 0.7f};
    } else if (kind == "Sniper") {
        box(m, {0, 0.015f, 0.06f}, {0.05f, 0.06f, 0.3f}, metal);
        barrel(m, {0, 0.025f, 0.21f}, 0.62f, 0.011f, dark);
        // Overlaps the barrel, which ends at 0.21 + 0.62 = 0.83, and carries on to 0.85, where the
        // muzzle is set.
        barrel(m, {0, 0.025f, 0.8f}, 0.05f, 0.017f, dark);       // muzzle brake
        barrel(m, {0, 0.085f, -0.04f}, 0.26f, 0.022f, dark, 10); // the scope
        barrel(m, {0, 0.085f, 0.19f}, 0.035f, 0.028f, light, 10);
        box(m, {0, 0.058f, 0.02f}, {0.015f, 0.03f, 0.02f}, metal);
        box(m, {0, 0.058f, 0.14f}, {0.015f, 0.03f, 0.02f}, metal);
        box(m, {0, -0.01f, -0.2f}, {0.045f, 0.1f, 0.3f}, wood, {5, 0, 0});
        box(m, {0, -0.035f, 0.12f}, {0.025f, 0.08f, 0.04f}, dark); // magazine
        s.muzzle = {0, 0.025f, 0.85f};
    } else if (kind == "Thumper") {
        box(m, {0, 0.02f, 0.05f}, {0.07f, 0.08f, 0.2f}, metal);
        barrel(m, {0, 0.04f, 0.12f}, 0.32f, 0.04f, dark, 10);
        barrel(m, {0, 0.04f, 0.42f}, 0.03f, 0.046f, light, 10);
        // A quarter turn about Z lays the drum's axis across the gun.
        m.append(Mesh::cylinder(0.055f, 0.055f, 0.09f, 8, metal), Mesh::trs({0, -0.01f, 0.08f}, {0, 0, 90}));
        box(m, {0, 0.0f, -0.14f}, {0.05f, 0.07f, 0.2f}, dark);
        s.muzzle = {0, 0.04f, 0.45f};
    } else if (kind == "MiniGun") {
        // A quarter turn about X lays the cylinder's axis along the barrels.
        m.append(Mesh::cylinder(0.06f, 0.06f, 0.22f, 10, metal), Mesh::trs({0, 0.03f, 0.06f}, {90, 0, 0}));
        for (int i = 0; i < 6; ++i) {
            // Steps of 60 degrees on a ring of radius 0.032 about the body's axis. Neighbouring
            // centres are then 0.032 apart too, which leaves 0.012 between barrels of radius 0.01.
            const float a = static_cast<float>(i) * 3.14159265f / 3.0f;
            barrel(m, {0.032f * std::cos(a), 0.03f + 0.032f * std::sin(a), 0.17f}, 0.42f, 0.01f, dark, 6);
        }
        m.append(Mesh::cylinder(0.05f, 0.05f, 0.02f, 10, light), Mesh::trs({0, 0.03f, 0.5f}, {90, 0, 0}));
        box(m, {0, 0.11f, 0.02f}, {0.02f, 0.02f, 0.16f}, dark);                   // carry handle
        box(m, {0.07f, -0.02f, 0.0f}, {0.07f, 0.1f, 0.12f}, shade(metal, 0.85f)); // ammunition box
        s.muzzle = {0, 0.03f, 0.6f};
    } else if (kind == "Slugger") {
        box(m, {0, 0.02f, 0.08f}, {0.065f, 0.085f, 0.3f}, metal);
        barrel(m, {0, 0.04f, 0.23f}, 0.46f, 0.024f, dark, 10);
        barrel(m, {0, 0.04f, 0.66f}, 0.07f, 0.032f, light, 10);
        box(m, {0, 0.085f, 0.1f}, {0.02f, 0.02f, 0.2f}, dark); // rail
        box(m, {0, -0.02f, -0.18f}, {0.055f, 0.1f, 0.26f}, dark, {4, 0, 0});
        box(m, {0, -0.05f, 0.15f}, {0.03f, 0.1f, 0.05f}, dark, {10, 0, 0});
        s.muzzle = {0, 0.04f, 0.73f};
    } else {
        box(m, {0, 0.015f, 0.08f}, {0.05f, 0.07f, 0.28f}, metal);
        barrel(m, {0, 0.025f, 0.22f}, 0.38f, 0.012f, dark);
        box(m, {0, 0.005f, 0.3f}, {0.055f, 0.05f, 0.16f}, wood);             // forend
        box(m, {0, -0.06f, 0.14f}, {0.03f, 0.11f, 0.05f}, dark, {12, 0, 0}); // magazine
        box(m, {0, 0.06f, 0.02f}, {0.012f, 0.02f, 0.03f}, dark);             // rear sight
        box(m, {0, 0.05f, 0.56f}, {0.006f, 0.02f, 0.01f}, dark);             // front sight
        box(m, {0, -0.005f, -0.17f}, {0.045f, 0.085f, 0.24f}, wood, {5, 0, 0});
        s.muzzle = {0, 0.025f, 0.6f};
    }
    return s;
}

// A gun of one kind and colours: its mesh, shared by every gun built alike, and its muzzle.
struct Built {
    std::shared_ptr<const Mesh> mesh;
    Vec3 muzzle;
};

// Guns are built once per kind and colours, and every gun of a new scene while it loads, so that
// neither a gun's creation in the hunt's first frame nor its first drawing builds one.
const Built& built(const std::string& kind, Colour metal, Colour wood) {
    // Held while a gun is built as well, so two threads asking for the same new gun cannot both
    // build it. The reference handed out stays good after the lock is gone: std::map does not move
    // its entries, and none is erased or refilled here.
    static std::mutex guard;
    static std::map<std::tuple<std::string, float, float, float, float, float, float, float, float>, Built>
        shapes;
    std::lock_guard lock(guard);
    // Inserts an empty entry if the key is new, and `fresh` tells that it still has to be filled.
    // Colours are compared exactly, so the slightest difference makes another gun.
    auto [it, fresh] =
        shapes.try_emplace({kind, metal.r, metal.g, metal.b, metal.a, wood.r, wood.g, wood.b, wood.a});
    if (fresh) {
        Shape s = build(kind, metal, wood);
        it->second = {std::make_shared<const Mesh>(std::move(s.mesh)), s.muzzle};
    }
    return it->second;
}

class GunMeshes : public WorldSystem {
public:
    void sceneLoaded(World& world) override {
        world.visit([](SceneObject& o) {
            // Unknown kinds are skipped, or build would store the generic gun under the wrong
            // name.
            for (const GunModel* g : o.getAll<GunModel>())
                if (GunModel::knownKind(g->kind)) built(g->kind, g->metal, g->wood);
        });
    }
};

const bool gunMeshesRegistered =
    World::registerSystem(typeid(GunMeshes), [] { return std::make_unique<GunMeshes>(); });

} // namespace

bool GunModel::knownKind(const std::string& k) {
    for (const char* n : kKinds)
        if (k == n) return true;
    return false;
}

std::string GunModel::validate() const {
    if (knownKind(kind)) return {};
    return "unknown kind '" + kind + "' (known: Generic, Shotgun, Sniper, Thumper, MiniGun, Slugger)";
}

const std::shared_ptr<const Mesh>& GunModel::mesh() const {
    // The kept pointer spares the lock and the map search on later calls, as long as the kind
    // stays the same.
    if (!mesh_ || builtKind_ != kind) {
        mesh_ = built(kind, metal, wood).mesh;
        builtKind_ = kind;
    }
    return mesh_;
}

Vec3 GunModel::muzzle() const {
    return built(kind, metal, wood).muzzle;
}

void GunModel::onCreate() {
    // The flash is optional. The muzzle is in the gun's space, so it is transformed before it is
    // set as the flash's position, and the copied rotation makes the flash's +Z follow the barrel.
    if (SceneObject* f = flash.get()) {
        const Vec3 at = object()->transformPoint(muzzle());
        f->setPosition(at);
        f->setRotation(object()->rotation());
    }
}

Mesh GunModel::flashMesh(float length, Colour colour) {
    Mesh m;
    // Four thin blades crossing on the barrel's line, and a short bright core.
    for (int i = 0; i < 4; ++i) {
        // Steps of 45 degrees over half a turn are enough, since each blade reaches to both sides
        // of the axis. For length 0.5 a blade is 0.11 wide either way and its tip lies 0.5 ahead.
        const float a = static_cast<float>(i) * 3.14159265f / 4.0f;
        const Vec3 side(std::cos(a) * length * 0.22f, std::sin(a) * length * 0.22f, 0);
        const Vec3 tip(0, 0, length);
        m.addTriangle(-side, side, tip, colour);
        // The same triangle wound the other way, so the blade shows from behind when back faces
        // are culled.
        m.addTriangle(side, -side, tip, colour);
    }
    m.append(Mesh::sphere(length * 0.18f, 0, colour));
    return m;
}

} // namespace dh
