/*
 * Turns a renderer's shape fields into the mesh to draw. Once setMesh has been called, mesh()
 * returns that mesh; otherwise it compares the fields with those of the last build and calls
 * buildShape when they differ. buildShape shares equal shapes through a cache of weak pointers, so
 * a mesh lives only while something holds it.
 */
#include "platform/render/MeshRenderer.h"

#include <map>
#include <sstream>

#include "platform/Registry.h"
#include "platform/render/GunModel.h"

namespace dh {

DH_REGISTER(MeshRenderer) {
    t.field("shape", &MeshRenderer::shape)
        .field("size", &MeshRenderer::size)
        .field("segments", &MeshRenderer::segments)
        .field("detail", &MeshRenderer::detail)
        .field("seed", &MeshRenderer::seed)
        .field("material", &MeshRenderer::material)
        .field("visible", &MeshRenderer::visible);
}

namespace {

// A name added here needs a branch in buildShape too, or it passes validate and yields no mesh.
const char* const kShapes[] = {"box", "cylinder", "cone", "sphere", "capsule", "rock", "plane", "quad", "flash"};

// The spaces keep neighbouring numbers apart: 1 and 12 must not read like 11 and 2.
std::string shapeKey(const std::string& shape, Vec3 size, int segments, int detail, int seed) {
    std::ostringstream key;
    key << shape << ' ' << size.x << ' ' << size.y << ' ' << size.z << ' ' << segments << ' ' << detail << ' '
        << seed;
    return key.str();
}

} // namespace

bool MeshRenderer::knownShape(const std::string& name) {
    for (const char* s : kShapes)
        if (name == s) return true;
    return false;
}

std::shared_ptr<const Mesh> MeshRenderer::buildShape(const std::string& shape, Vec3 size, int segments,
                                                     int detail, int seed) {
    static std::map<std::string, std::weak_ptr<const Mesh>> cache;
    const std::string key = shapeKey(shape, size, segments, detail, seed);
    // A missing entry and one whose mesh has died both fail to lock, and the shape is built anew.
    if (auto hit = cache[key].lock()) return hit;
    Mesh m;
    const Vec3 half = size * 0.5f;
    if (shape == "box") {
        m = Mesh::box(size);
    } else if (shape == "cylinder" || shape == "cone") {
        // Radius 1 is stretched by the half sizes, while the height goes in directly: size (2, 3,
        // 4) gives half-widths 1 and 2.
        m = Mesh::cylinder(1.0f, shape == "cone" ? 0.0f : 1.0f, size.y, segments);
        m.transform(Mesh::trs(Vec3(0.0f), Vec3(0.0f), Vec3(half.x, 1.0f, half.z)));
    } else if (shape == "sphere" || shape == "rock") {
        m = shape == "sphere" ? Mesh::sphere(1.0f, detail)
                              : Mesh::rock(1.0f, detail, 0.2f, static_cast<std::uint32_t>(seed));
        m.transform(Mesh::trs(Vec3(0.0f), Vec3(0.0f), half));
    } else if (shape == "capsule") {
        // Built with the wider radius, then narrowed on the other axis: size (1, 3, 0.5) gives
        // radius 0.5 and a z scale of 0.5.
        const float radius = std::max(half.x, half.z);
        m = Mesh::capsule(radius, std::max(size.y, 2.0f * radius), segments);
        if (radius > 0)
            m.transform(Mesh::trs(Vec3(0.0f), Vec3(0.0f), Vec3(half.x / radius, 1.0f, half.z / radius)));
    } else if (shape == "flash") {
        m = GunModel::flashMesh(1.0f, Colour{});
        m.transform(Mesh::trs(Vec3(0.0f), Vec3(0.0f), Vec3(size.x / 0.44f, size.y / 0.44f, size.z)));
    } else if (shape == "plane") {
        m = Mesh::plane(Vec2(size.x, size.z));
    } else if (shape == "quad") {
        m = Mesh::plane(Vec2(size.x, size.y));
        // The turn makes the plane face -Z and puts its far edge, where v is 0, at the bottom;
        // hence the flip below.
        m.transform(Mesh::trs(Vec3(0.0f), Vec3(-90.0f, 0.0f, 0.0f), Vec3(1.0f)));
        // The picture's top row at the top, for a camera looking along +Z.
        for (Vec2& uv : m.uvs) uv.y = 1.0f - uv.y;
    } else {
        return nullptr;
    }
    auto built = std::make_shared<const Mesh>(std::move(m));
    cache[key] = built;
    return built;
}

// From here on the shape fields are ignored, even if the mesh given is null.
void MeshRenderer::setMesh(std::shared_ptr<const Mesh> mesh) {
    mesh_ = std::move(mesh);
    fromCode_ = true;
}

void MeshRenderer::setMesh(Mesh mesh) {
    setMesh(std::make_shared<const Mesh>(std::move(mesh)));
}

// The reference is to the member, which a later call may replace; copy the pointer to keep a mesh.
const std::shared_ptr<const Mesh>& MeshRenderer::mesh() const {
    if (fromCode_) return mesh_;
    // Scene steps may change the shape fields at run time; rebuild when they did.
    Built now{shape, size, segments, detail, seed};
    if (!(now == built_)) {
        mesh_ = buildShape(shape, size, segments, detail, seed);
        // Recorded even when buildShape returned null, so an unknown shape is not retried on each
        // call.
        built_ = std::move(now);
    }
    return mesh_;
}

std::string MeshRenderer::validate() const {
    // An empty shape passes: it simply has no mesh until setMesh gives one.
    if (shape.empty() || knownShape(shape)) return {};
    std::string known;
    for (const char* s : kShapes)
        known += std::string(known.empty() ? "" : ", ") + s;
    return "unknown shape '" + shape + "' (known: " + known + ")";
}

} // namespace dh
