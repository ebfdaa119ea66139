#pragma once
#include "platform/physics/Collider.h"
#include "platform/physics/Terrain.h"

namespace dh {

// The landscape under everything. A flat terrain is an endless plane through `center`; a rolling
// one is a triangle grid sampled from `terrain`, `size` wide around `center`, with cells of
// `cellSize` aligned to multiples of it (so Terrain::gridHeight with the same cell size matches it).
// A grid with a bounding volume tree costs about as much per ray as a primitive, unlike a heightfield.
class GroundCollider : public Collider {
public:
    static constexpr int maxCellsPerSide = 512;

    ColliderSetting<Vec2> size{Vec2(400.0f, 400.0f)};
    ColliderSetting<float> cellSize{4.0f};
    ColliderSetting<Terrain> terrain;

    // Height of the collision surface at world (x, z), for placing things on the ground.
    float heightAt(float x, float z) const;

    ShapeKey shapeKey() const override;
    std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) const override;
    std::string validate() const override;
};

} // namespace dh
