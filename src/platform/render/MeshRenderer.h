#pragma once
#include <memory>
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace dh {

// Draws a mesh at its object's transform. The mesh is either a named shape built from the fields
// ({"shape": "box", "size": [1, 2, 1]}) or set in code with setMesh (the creature pack, landscapes).
// Shapes: "box", "cylinder", "cone", "sphere", "capsule", "rock", "plane", "quad" (a plane
// standing in XY, facing -Z: pictures shown to a camera), "flash" (a muzzle flash along +Z; draw it unlit); `size` is the shape's bounding box (for "plane" x and z), `segments` the
// sides of round shapes, `detail` the subdivisions of "sphere" and "rock", `seed` the lumps of a "rock".
class MeshRenderer : public Component {
public:
    std::string shape;
    Vec3 size{1.0f};
    std::int32_t segments = 10;
    std::int32_t detail = 1;
    std::int32_t seed = 1;
    Material material;
    bool visible = true;

    // Replaces the mesh; the shape fields no longer apply.
    void setMesh(std::shared_ptr<const Mesh> mesh);
    void setMesh(Mesh mesh);
    // The mesh to draw, built from the shape on first use; null for none.
    const std::shared_ptr<const Mesh>& mesh() const;

    std::string validate() const override;

    static bool knownShape(const std::string& name);
    // Shapes of the same name and parameters share one mesh.
    static std::shared_ptr<const Mesh> buildShape(const std::string& shape, Vec3 size, int segments,
                                                  int detail, int seed);

private:
    struct Built {
        std::string shape;
        Vec3 size{0.0f};
        int segments = 0, detail = 0, seed = 0;
        bool operator==(const Built&) const = default;
    };
    mutable std::shared_ptr<const Mesh> mesh_;
    mutable Built built_;
    bool fromCode_ = false;
};

} // namespace dh
