#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/physics/Terrain.h"
#include "platform/render/Mesh.h"

namespace dh {

struct SkySettings;

// A procedural place: ground with gentle relief, trees or cacti or firs, rocks and distant hills,
// for `kind` "grass", "desert" or "snow", laid out from `seed`. The ground follows the
// GroundCollider on the same object when there is one (so feet and picture agree), else `terrain`.
// Inside `playArea` (a radius around the object) only small things grow, and nothing within
// `clearRadius` of the `clear` points (place markers, paths), so the hunt has room.
// Meshes are built on first draw: headless runs never pay for them.
class Landscape : public Component {
public:
    std::string kind = "grass";
    std::int32_t seed = 1;
    float size = 640; // side of the drawn ground, metres
    float playArea = 70;
    std::vector<Vec3> clear;
    float clearRadius = 10;
    float density = 1; // scales the number of trees, rocks and plants
    Terrain terrain;   // used when the object has no GroundCollider

    // Height of the ground under local (x, z), as the collider has it.
    float heightAt(float x, float z) const;
    // A square of the place in the object's space: all of it for a near view, and a lighter mesh
    // (coarser ground, no small plants and stones) to draw beyond `farFrom` metres.
    struct Chunk {
        std::shared_ptr<const Mesh> near;
        std::shared_ptr<const Mesh> far;
        float farFrom = 0;
    };
    // The chunks to draw, built on first call. They are only drawn: they carry no normals, and
    // the renderer frees their arrays once it holds its own copy.
    const std::vector<Chunk>& chunks() const;
    // The sky and fog of this kind of place, for scenes that set no Environment.
    void palette(SkySettings& out) const;
    // Where the segment from `from` to `to` (world space) first enters a tree, as a share of the
    // way (0 to 1); nothing when it meets none. The trees are those drawn, so nothing is met
    // before the place is first drawn (a headless run never lays them out).
    std::optional<float> treeOnSegment(Vec3 from, Vec3 to) const;

    std::string validate() const override;
    static bool knownKind(const std::string& kind);

private:
    // A tree as drawn: its triangles' corners in the object's space, three by three, and bounds.
    struct Solid {
        Vec3 lo, hi;
        std::vector<Vec3> corners;
        static Solid of(const Mesh& m);
    };
    const Terrain& ground(float* cellSize) const;
    void build() const;
    mutable std::vector<Chunk> chunks_;
    mutable bool built_ = false;
    mutable std::vector<Solid> trees_;
};

} // namespace dh
