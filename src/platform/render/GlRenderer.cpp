#include "platform/render/GlRenderer.h"

#include <GLES3/gl3.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <glm/gtc/packing.hpp>
#include <limits>
#include <unordered_map>

#include "platform/Log.h"
#include "platform/World.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiSystem.h"

namespace dh {

namespace {

// One vertex attribute read from the bound buffer, `offset` bytes into each `stride`-byte vertex.
void attribute(GLuint index, GLint count, GLenum type, GLboolean normalized, GLsizei stride, std::size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, count, type, normalized, stride, reinterpret_cast<void*>(offset));
}

// Faces are flat, so a face's light is worked out once in the vertex stage from its normal, which
// the vertex that ends the triangle carries (the one GL takes `flat` values from), and pixels only
// add fog (and, seen through X-ray, the rims). A face of one colour hands its lit colour down as a
// single `flat` value; SMOOTH meshes, whose colours vary across a face, interpolate the colour and
// take the light flat. Each mix of TEXTURED, XRAY (translucent, bright rims), UNLIT and SMOOTH is
// its own program: a software rasteriser runs both sides of a branch, so a switch on a uniform
// would cost every pixel the texture fetch and the rims.
const char* const kMeshVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColour;
layout(location = 3) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform vec4 uColour;
uniform vec3 uLightDir;
uniform vec3 uLightColour;
uniform float uIntensity;
uniform float uAmbient;
uniform vec3 uSkyTint;
uniform vec3 uEye;
uniform float uSaturation;
#if SMOOTH
out vec4 vColour;
flat out vec3 vLight;
#else
flat out vec4 vLit;
#endif
#if XRAY
flat out vec3 vNormal;
#endif
#if XRAY
out vec3 vToEye;
#elif !UNLIT
out float vDistance;
#endif
#if TEXTURED
out vec2 vUv;
#endif
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vec3 toEye = uEye - w.xyz;
    vec3 light = vec3(1.0);
#if XRAY
    vToEye = toEye;
#elif !UNLIT
    vDistance = length(toEye);
#endif
#if XRAY || !UNLIT
    // Normals turn with the model's cofactors, which keep them upright to the face under any scale.
    mat3 m = mat3(uModel);
    vec3 n = normalize(mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1])) * aNormal);
    // The side that is seen faces the eye, whichever way the face winds.
    if (dot(n, toEye) < 0.0) n = -n;
#endif
#if XRAY
    vNormal = n;
#endif
#if !UNLIT
    float diffuse = max(dot(n, -uLightDir), 0.0);
    vec3 hemi = mix(vec3(0.62, 0.6, 0.58), uSkyTint, n.y * 0.5 + 0.5);
    light = uLightColour * (uAmbient * hemi + (1.0 - uAmbient) * 1.25 * diffuse * uIntensity);
#endif
    vec4 base = aColour * uColour;
#if SMOOTH
    vColour = base;
    vLight = light;
#else
    vec3 rgb = base.rgb * light;
#if !UNLIT && !XRAY && !TEXTURED
    rgb = mix(vec3(dot(rgb, vec3(0.3, 0.59, 0.11))), rgb, uSaturation);
#endif
    vLit = vec4(rgb, base.a);
#endif
#if TEXTURED
    vUv = aUv;
#endif
    gl_Position = uViewProj * w;
}
)";

const char* const kMeshFs = R"(
precision highp float;
#if SMOOTH
in vec4 vColour;
flat in vec3 vLight;
#else
flat in vec4 vLit;
#endif
#if XRAY
flat in vec3 vNormal;
#endif
#if XRAY
in vec3 vToEye;
#elif !UNLIT
in float vDistance;
#endif
#if TEXTURED
in vec2 vUv;
uniform sampler2D uTex;
#endif
uniform vec3 uLightColour;
uniform vec3 uFogColour;
uniform vec2 uFog; // distance to fog fraction: scale, offset
uniform float uSaturation;
out vec4 fragColour;
void main() {
#if SMOOTH
    vec4 c = vec4(vColour.rgb * vLight, vColour.a);
#else
    vec4 c = vLit;
#endif
#if TEXTURED
    c *= texture(uTex, vUv);
#endif
    vec3 rgb = c.rgb;
    float alpha = c.a;
#if !UNLIT && !XRAY && (SMOOTH || TEXTURED)
    rgb = mix(vec3(dot(rgb, vec3(0.3, 0.59, 0.11))), rgb, uSaturation);
#endif
#if XRAY
    float dist = length(vToEye);
#elif !UNLIT
    float dist = vDistance;
#endif
#if XRAY
    float rim = 1.0 - abs(dot(vNormal, vToEye / max(dist, 0.0001)));
    alpha *= 0.15 + 0.75 * rim * rim;
    rgb += uLightColour * rim * 0.3;
#endif
#if !UNLIT
    float f = clamp(dist * uFog.x + uFog.y, 0.0, 1.0);
    rgb = mix(rgb, uFogColour, f * f * (3.0 - 2.0 * f));
#endif
    fragColour = vec4(rgb, alpha);
}
)"; // The sky is drawn after the solid world, at the far plane, so only pixels nothing covers pay for
// it. Each corner carries its ray from the near plane to the far one: for a perspective view both
// planes map linearly to the screen, so the ray interpolates exactly and no pixel divides.
const char* const kSkyVs = R"(#version 300 es
uniform mat4 uInvViewProj;
out vec3 vRay;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vec4 far = uInvViewProj * vec4(p, 1.0, 1.0);
    vec4 near = uInvViewProj * vec4(p, -1.0, 1.0);
    vRay = far.xyz / far.w - near.xyz / near.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The view's saturation is a linear map of the colour, so it is applied to the sky's colours once
// on the CPU rather than to every pixel.
const char* const kSkyFs = R"(#version 300 es
precision highp float;
in vec3 vRay;
uniform vec3 uSky;
uniform vec3 uHorizon;
uniform vec3 uFog;
uniform vec3 uToSun;
uniform vec3 uSunColour;
out vec4 fragColour;
void main() {
    vec3 dir = vRay * inversesqrt(dot(vRay, vRay));
    float up = dir.y;
    bool above = up > 0.0;
    vec3 rgb = mix(uHorizon, above ? uSky : uFog, above ? sqrt(up) : min(-up * 12.0, 1.0));
    float sun = max(dot(dir, uToSun), 0.0);
    float s2 = sun * sun, s4 = s2 * s2, s8 = s4 * s4, s16 = s8 * s8;
    float disc = clamp((sun - 0.9985) * 1000.0, 0.0, 1.0);
    rgb += uSunColour * (disc * disc * (3.0 - 2.0 * disc) * 0.9 + s16 * 0.1);
    fragColour = vec4(rgb, 1.0);
}
)";

// Lines, particles, ground shadows and world-space widgets: quads fogged like the world; uRound 0
// softens a line's edges, 1 makes a round particle, 2 draws the quad plain, 3 a soft round shadow.
const char* const kFxVs = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec2 vUv;
out vec4 vColour;
void main() {
    vWorld = aPos;
    vUv = aUv;
    vColour = aColour;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

const char* const kFxFs = R"(#version 300 es
precision highp float;
in vec3 vWorld;
in vec2 vUv;
in vec4 vColour;
uniform vec3 uEye;
uniform vec3 uFogColour;
uniform vec2 uFog;
uniform int uRound;
out vec4 fragColour;
void main() {
    vec4 c = vColour;
    if (uRound == 3) {
        float r = length(vUv * 2.0 - 1.0);
        if (r > 1.0) discard;
        c.a *= 1.0 - smoothstep(0.25, 1.0, r);
    } else if (uRound == 1) {
        float r = length(vUv * 2.0 - 1.0);
        if (r > 1.0) discard;
        c.a *= 1.0 - smoothstep(0.7, 1.0, r);
    } else if (uRound == 0) {
        c.a *= 1.0 - smoothstep(0.6, 1.0, abs(vUv.y * 2.0 - 1.0));
    }
    float f = clamp((length(uEye - vWorld) - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    fragColour = vec4(mix(c.rgb, uFogColour, f * f), c.a);
}
)";

// 2D: rounded boxes, rings, pictures, text and radial meters, all from one quad format. A quad's
// colour and shape are the same at its corners, so they reach the pixels flat, not interpolated.
// Mode: 0 solid, 1 picture (RGBA), 2 text (alpha of the picture, colour of the vertex). Programs
// that SAMPLE a picture and cut a RADIAL sweep are apart from the plain one, which most of the
// HUD's pixels need.
const char* const kUiVs = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
layout(location = 3) in vec4 aLocal;
layout(location = 4) in vec4 aParams;
uniform vec2 uScreen;
out vec2 vUv;
flat out vec4 vColour;
out vec4 vLocal;
flat out vec4 vParams;
void main() {
    vUv = aUv;
    vColour = aColour;
    vLocal = aLocal;
    vParams = aParams;
    gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

const char* const kUiFs = R"(
precision highp float;
in vec2 vUv;
flat in vec4 vColour;
in vec4 vLocal;
flat in vec4 vParams;
#if SAMPLE
uniform sampler2D uTex;
#endif
out vec4 fragColour;
float roundBox(vec2 p, vec2 b, float r) {
    vec2 q = abs(p) - b + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
void main() {
    vec4 c = vColour;
#if SAMPLE
    vec4 t = texture(uTex, vUv);
    if (vParams.w > 1.5) c.a *= t.a;
    else if (vParams.w > 0.5) c *= t;
#endif
    float r = min(vParams.x, min(vLocal.z, vLocal.w));
    float d = roundBox(vLocal.xy, vLocal.zw, r);
    float cover = clamp(0.5 - d, 0.0, 1.0);
    if (vParams.y > 0.0) cover *= clamp(0.5 + d + vParams.y, 0.0, 1.0);
#if RADIAL
    if (vParams.z >= 0.0) {
        float a = atan(vLocal.x, -vLocal.y);
        if ((a < 0.0 ? a + 6.2831853 : a) / 6.2831853 > vParams.z) discard;
    }
#endif
    c.a *= cover;
    if (c.a <= 0.002) discard;
    fragColour = c;
}
)";

unsigned char byte(float v) {
    return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// A direction as three signed 10-bit fractions (GL_INT_2_10_10_10_REV); zero stays zero.
std::uint32_t packNormal(Vec3 n) {
    const float length = glm::length(n);
    if (!(length > 0.0f)) return 0;
    n /= length;
    std::uint32_t packed = 0;
    for (int i = 0; i < 3; ++i) {
        const auto q = static_cast<std::int32_t>(std::lround(std::clamp(n[i], -1.0f, 1.0f) * 511.0f));
        packed |= (static_cast<std::uint32_t>(q) & 0x3ffu) << (10 * i);
    }
    return packed;
}

// What a mesh becomes on the GPU: 20 bytes a vertex (24 with texture coordinates): position, packed
// normal, colour, half-float UV.
struct PackedMesh {
    std::vector<unsigned char> vertices;
    std::vector<std::uint32_t> indices;
    struct Block {
        int first = 0, count = 0; // indices
        Vec3 lo{std::numeric_limits<float>::max()}, hi{std::numeric_limits<float>::lowest()};
    };
    std::vector<Block> blocks; // of a big mesh's triangles, see cluster()
    bool textured = false;
    bool smooth = false; // colours vary across a face
};

// Big meshes (landscape chunks, the ring of hills) are laid out in blocks of nearby triangles over
// a grid across their two widest sides, each block kept in the mesh's own order, so that blocks out
// of sight are not sent to the vertex stage at all.
void cluster(const Mesh& mesh, PackedMesh& out) {
    constexpr std::size_t kPerBlock = 128, kLeast = 1024;
    std::vector<std::uint32_t>& tris = out.indices;
    const std::size_t count = tris.size() / 3;
    if (count < kLeast) return;
    const Vec3 lo = mesh.boundsMin(), size = mesh.boundsMax() - lo;
    int u = 0, v = 1, w = 2;
    if (size[u] < size[w]) std::swap(u, w);
    if (size[v] < size[w]) std::swap(v, w);
    const int cells = std::min(8, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count) / kPerBlock))));
    // The mesh's own corners (before packing) say where each triangle lies; packed indices keep
    // the triangles in order, so the n-th triangle here is the n-th of the mesh's filtered list.
    std::vector<int> cell(count);
    std::vector<std::uint32_t> kept;
    kept.reserve(mesh.indices.size());
    for (std::uint32_t i : mesh.indices)
        if (i < mesh.positions.size()) kept.push_back(i);
    auto slot = [&](float at, int axis) {
        const float t = size[axis] > 0 ? (at - lo[axis]) / size[axis] : 0.0f;
        return std::clamp(static_cast<int>(t * static_cast<float>(cells)), 0, cells - 1);
    };
    for (std::size_t t = 0; t < count; ++t) {
        const Vec3 c = (mesh.positions[kept[3 * t]] + mesh.positions[kept[3 * t + 1]] + mesh.positions[kept[3 * t + 2]]) / 3.0f;
        cell[t] = slot(c[u], u) * cells + slot(c[v], v);
    }
    std::vector<std::size_t> order(count);
    for (std::size_t t = 0; t < count; ++t)
        order[t] = t;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return cell[a] < cell[b]; });
    std::vector<std::uint32_t> sorted(tris.size());
    for (std::size_t t = 0; t < count; ++t) {
        std::copy_n(tris.begin() + static_cast<std::ptrdiff_t>(3 * order[t]), 3, sorted.begin() + static_cast<std::ptrdiff_t>(3 * t));
        if (t == 0 || cell[order[t]] != cell[order[t - 1]]) out.blocks.push_back({static_cast<int>(3 * t)});
        PackedMesh::Block& b = out.blocks.back();
        b.count += 3;
        for (int k = 0; k < 3; ++k) {
            b.lo = glm::min(b.lo, mesh.positions[kept[3 * order[t] + k]]);
            b.hi = glm::max(b.hi, mesh.positions[kept[3 * order[t] + k]]);
        }
    }
    tris = std::move(sorted);
}

// Each triangle's normal (worked out from its corners, as it is drawn) and colour ride on its last
// corner, where GL takes flat values from. Corners at one place (of one colour on SMOOTH meshes,
// one UV on textured ones) are one vertex, so the vertex stage, which llvmpipe runs on one thread,
// shades each about once rather than once per face; a triangle ends on whichever of its corners
// is still free or already carries its values (turning the corners round keeps the winding), and
// only when none is does a corner get a copy.
PackedMesh pack(const Mesh& mesh) {
    PackedMesh out;
    const std::size_t count = mesh.positions.size();
    out.indices.reserve(mesh.indices.size());
    for (std::uint32_t i : mesh.indices)
        if (i < count) out.indices.push_back(i);
    out.indices.resize(out.indices.size() / 3 * 3);
    out.textured = !mesh.uvs.empty();
    std::vector<std::uint32_t> colour(count), uv(count, 0);
    for (std::size_t i = 0; i < count; ++i) {
        const Colour c = i < mesh.colours.size() ? mesh.colours[i] : Colour{};
        colour[i] = byte(c.r) | byte(c.g) << 8 | byte(c.b) << 16 | static_cast<std::uint32_t>(byte(c.a)) << 24;
        if (out.textured && i < mesh.uvs.size())
            uv[i] = glm::packHalf1x16(mesh.uvs[i].x) | static_cast<std::uint32_t>(glm::packHalf1x16(mesh.uvs[i].y)) << 16;
    }
    std::vector<std::uint32_t>& tris = out.indices;
    for (std::size_t t = 0; t < tris.size() && !out.smooth; t += 3)
        out.smooth = colour[tris[t]] != colour[tris[t + 1]] || colour[tris[t]] != colour[tris[t + 2]];

    struct Drawn {
        std::uint32_t from, normal = 0, colour = 0;
        int next = -1; // another vertex at the same place
        bool ends = false;
    };
    std::vector<Drawn> drawn;
    std::vector<int> first(count);
    {
        using Key = std::array<std::uint32_t, 5>;
        struct Hash {
            std::size_t operator()(const Key& k) const {
                std::size_t h = 0;
                for (std::uint32_t v : k)
                    h = (h ^ v) * 0x100000001b3ull;
                return h;
            }
        };
        std::unordered_map<Key, int, Hash> at;
        at.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            Key k{};
            std::memcpy(k.data(), &mesh.positions[i], 12);
            k[3] = out.smooth ? colour[i] : 0;
            k[4] = uv[i];
            const auto [it, added] = at.try_emplace(k, static_cast<int>(drawn.size()));
            if (added) drawn.push_back({static_cast<std::uint32_t>(i)});
            first[i] = it->second;
        }
    }
    for (std::size_t t = 0; t < tris.size(); t += 3) {
        std::uint32_t* tri = &tris[t];
        const Vec3 a = mesh.positions[tri[0]], b = mesh.positions[tri[1]], c = mesh.positions[tri[2]];
        const std::uint32_t n = packNormal(glm::cross(b - a, c - a));
        int end = -1, corner = 2;
        for (int k = 2; k >= 0 && end < 0; --k)
            for (int v = first[tri[k]]; v >= 0 && end < 0; v = drawn[v].next)
                if (!drawn[v].ends || (drawn[v].normal == n && drawn[v].colour == colour[tri[k]])) end = v, corner = k;
        if (end < 0) {
            end = static_cast<int>(drawn.size());
            drawn.push_back({tri[2]});
            drawn.back().next = drawn[first[tri[2]]].next;
            drawn[first[tri[2]]].next = end;
        }
        drawn[end].ends = true;
        drawn[end].normal = n;
        drawn[end].colour = colour[tri[corner]];
        const std::uint32_t others[2] = {static_cast<std::uint32_t>(first[tri[(corner + 1) % 3]]),
                                         static_cast<std::uint32_t>(first[tri[(corner + 2) % 3]])};
        tri[0] = others[0];
        tri[1] = others[1];
        tri[2] = static_cast<std::uint32_t>(end);
    }

    cluster(mesh, out);
    const std::size_t stride = out.textured ? 24 : 20;
    out.vertices.resize(drawn.size() * stride);
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        unsigned char* v = out.vertices.data() + i * stride;
        const Drawn& d = drawn[i];
        std::memcpy(v, &mesh.positions[d.from], 12);
        std::memcpy(v + 12, &d.normal, 4);
        std::memcpy(v + 16, d.ends ? &d.colour : &colour[d.from], 4);
        if (out.textured) std::memcpy(v + 20, &uv[d.from], 4);
    }
    return out;
}

// The six planes of a view volume, for culling bounding spheres.
struct Frustum {
    glm::vec4 planes[6];
    explicit Frustum(const Mat4& m) {
        const glm::mat4 t = glm::transpose(m);
        planes[0] = t[3] + t[0];
        planes[1] = t[3] - t[0];
        planes[2] = t[3] + t[1];
        planes[3] = t[3] - t[1];
        planes[4] = t[3] + t[2];
        planes[5] = t[3] - t[2];
        for (auto& p : planes)
            p /= glm::length(Vec3(p));
    }
    bool sees(Vec3 c, float r) const {
        for (const auto& p : planes)
            if (glm::dot(Vec3(p), c) + p.w < -r) return false;
        return true;
    }
};

} // namespace

std::unique_ptr<GlRenderer> GlRenderer::create(std::string* error, std::filesystem::path programCache) {
    std::unique_ptr<GlRenderer> r(new GlRenderer());
    r->programs_ = ProgramCache(std::move(programCache));
    if (!r->init(error)) return nullptr;
    return r;
}

bool GlRenderer::built(unsigned id, const std::string& why, std::string* error) {
    if (id) return true;
    if (error)
        *error = why;
    else
        Log::line("renderer: " + why);
    return false;
}

GlRenderer::MeshProgram& GlRenderer::meshProgram(int mode, std::string* error) {
    MeshProgram& m = mesh_[mode];
    if (m.tried) return m;
    m.tried = true;
    const std::string defines = std::string("#version 300 es\n#define TEXTURED ") + ((mode & kTextured) ? "1" : "0") +
                                "\n#define XRAY " + ((mode & kXray) ? "1" : "0") + "\n#define UNLIT " +
                                ((mode & kUnlit) ? "1" : "0") + "\n#define SMOOTH " + ((mode & kSmooth) ? "1" : "0") +
                                "\n";
    std::string why;
    m.id = programs_.build(defines + kMeshVs, defines + kMeshFs, "mesh", &why);
    if (!built(m.id, why, error)) return m;
    auto u = [&](const char* n) { return glGetUniformLocation(m.id, n); };
    m.model = u("uModel");
    m.viewProj = u("uViewProj");
    m.colour = u("uColour");
    m.lightDir = u("uLightDir");
    m.lightColour = u("uLightColour");
    m.intensity = u("uIntensity");
    m.ambient = u("uAmbient");
    m.skyTint = u("uSkyTint");
    m.fogColour = u("uFogColour");
    m.fog = u("uFog");
    m.eye = u("uEye");
    m.saturation = u("uSaturation");
    glUseProgram(m.id);
    glUniform1i(u("uTex"), 0);
    return m;
}

GlRenderer::UiProgram& GlRenderer::uiProgram(int kind, std::string* error) {
    UiProgram& p = ui_[kind];
    if (p.tried) return p;
    p.tried = true;
    const std::string defines = std::string("#version 300 es\n#define SAMPLE ") + ((kind & kSample) ? "1" : "0") +
                                "\n#define RADIAL " + ((kind & kRadial) ? "1" : "0") + "\n";
    std::string why;
    p.id = programs_.build(defines + kUiVs, defines + kUiFs, "ui", &why);
    if (!built(p.id, why, error)) return p;
    p.screen = glGetUniformLocation(p.id, "uScreen");
    glUseProgram(p.id);
    glUniform1i(glGetUniformLocation(p.id, "uTex"), 0);
    glUniform2f(p.screen, uiScreen_.x, uiScreen_.y);
    return p;
}

unsigned GlRenderer::skyProgram(std::string* error) {
    if (skyTried_) return skyProgram_;
    skyTried_ = true;
    std::string why;
    skyProgram_ = programs_.build(kSkyVs, kSkyFs, "sky", &why);
    if (!built(skyProgram_, why, error)) return 0;
    auto u = [this](const char* n) { return glGetUniformLocation(skyProgram_, n); };
    su_ = {u("uInvViewProj"), u("uSky"), u("uHorizon"), u("uFog"), u("uToSun"), u("uSunColour")};
    return skyProgram_;
}

unsigned GlRenderer::fxProgram(std::string* error) {
    if (fxTried_) return fxProgram_;
    fxTried_ = true;
    std::string why;
    fxProgram_ = programs_.build(kFxVs, kFxFs, "effects", &why);
    if (!built(fxProgram_, why, error)) return 0;
    auto u = [this](const char* n) { return glGetUniformLocation(fxProgram_, n); };
    fu_ = {u("uViewProj"), u("uEye"), u("uFogColour"), u("uFog"), u("uRound")};
    return fxProgram_;
}

bool GlRenderer::buildAllPrograms(std::string* error) {
    for (int mode = 0; mode < kMeshModes; ++mode)
        if (!meshProgram(mode, error).id) return false;
    for (int kind = 0; kind < kUiKinds; ++kind)
        if (!uiProgram(kind, error).id) return false;
    return skyProgram(error) && fxProgram(error);
}

bool GlRenderer::init(std::string* error) {
    // The plain programs every picture uses; a driver that cannot build them is refused here.
    if (!meshProgram(0, error).id || !uiProgram(0, error).id) return false;

    glGenVertexArrays(1, &emptyVao_);

    glGenVertexArrays(1, &fxVao_);
    glGenBuffers(1, &fxVbo_);
    glBindVertexArray(fxVao_);
    glBindBuffer(GL_ARRAY_BUFFER, fxVbo_);
    attribute(0, 3, GL_FLOAT, GL_FALSE, sizeof(VertexFx), offsetof(VertexFx, x));
    attribute(1, 2, GL_FLOAT, GL_FALSE, sizeof(VertexFx), offsetof(VertexFx, u));
    attribute(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(VertexFx), offsetof(VertexFx, r));

    glGenVertexArrays(1, &uiVao_);
    glGenBuffers(1, &uiVbo_);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    attribute(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), offsetof(Vertex2D, x));
    attribute(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), offsetof(Vertex2D, u));
    attribute(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex2D), offsetof(Vertex2D, r));
    attribute(3, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), offsetof(Vertex2D, lx));
    attribute(4, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), offsetof(Vertex2D, radius));
    glBindVertexArray(0);

    // A one-pixel white picture stands in wherever nothing is sampled.
    const unsigned char whitePixel[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, whitePixel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return true;
}

GlRenderer::~GlRenderer() {
    for (auto& [k, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [k, t] : textures_)
        glDeleteTextures(1, &t.id);
    glDeleteTextures(1, &white_);
    glDeleteBuffers(1, &fxVbo_);
    glDeleteBuffers(1, &uiVbo_);
    glDeleteVertexArrays(1, &fxVao_);
    glDeleteVertexArrays(1, &uiVao_);
    glDeleteVertexArrays(1, &emptyVao_);
    for (const MeshProgram& m : mesh_)
        if (m.id) glDeleteProgram(m.id);
    for (const UiProgram& p : ui_)
        if (p.id) glDeleteProgram(p.id);
    for (unsigned p : {skyProgram_, fxProgram_})
        if (p) glDeleteProgram(p);
}

GlRenderer::GpuMesh& GlRenderer::upload(const std::shared_ptr<const Mesh>& mesh) {
    GpuMesh& g = meshes_[mesh.get()];
    g.lastUsed = frame_;
    // A new mesh at the address of a freed one shows as an expired source.
    if (g.vao && !g.source.expired()) return g;
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
    }
    g.source = mesh;
    const PackedMesh packed = pack(*mesh);
    const std::vector<unsigned char>& vertices = packed.vertices;
    const std::vector<std::uint32_t>& indices = packed.indices;
    const std::size_t stride = packed.textured ? 24 : 20;
    g.smooth = packed.smooth;
    g.clusters.clear();
    for (const PackedMesh::Block& b : packed.blocks)
        g.clusters.push_back({b.first, b.count, (b.lo + b.hi) * 0.5f, glm::length(b.hi - b.lo) * 0.5f});
    // Short indices when they reach, as they do for all but the largest meshes.
    const bool shortIndices = vertices.size() / stride <= 65535;
    g.indexCount = static_cast<int>(indices.size());
    g.indexType = shortIndices ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size()), vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    if (shortIndices) {
        const std::vector<std::uint16_t> small(indices.begin(), indices.end());
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(small.size() * 2), small.data(),
                     GL_STATIC_DRAW);
    } else {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 4), indices.data(),
                     GL_STATIC_DRAW);
    }
    const auto s = static_cast<GLsizei>(stride);
    attribute(0, 3, GL_FLOAT, GL_FALSE, s, 0);
    attribute(1, 4, GL_INT_2_10_10_10_REV, GL_TRUE, s, 12);
    attribute(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, s, 16);
    if (packed.textured) {
        attribute(3, 2, GL_HALF_FLOAT, GL_FALSE, s, 20);
    } else {
        glDisableVertexAttribArray(3);
    }
    glBindVertexArray(0);
    const Vec3 lo = mesh->boundsMin(), hi = mesh->boundsMax();
    g.centre = (lo + hi) * 0.5f;
    g.radius = glm::length(hi - lo) * 0.5f;
    g.drawOnly = mesh->drawOnly;
    if (mesh->drawOnly) std::const_pointer_cast<Mesh>(mesh)->freeArrays();
    return g;
}

unsigned GlRenderer::textureFor(const std::shared_ptr<const Texture>& texture) {
    if (!texture) return white_;
    GpuTexture& t = textures_[texture.get()];
    t.lastUsed = frame_;
    if (t.id && !t.source.expired()) return t.id;
    if (!t.id) glGenTextures(1, &t.id);
    t.source = texture;
    glBindTexture(GL_TEXTURE_2D, t.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // An alpha-only picture takes one byte a pixel and reads back as white with that alpha. The
    // swizzle is set either way: the GL texture may have held the other kind before.
    const bool alpha = texture->alphaOnly();
    glTexImage2D(GL_TEXTURE_2D, 0, alpha ? GL_R8 : GL_RGBA8, texture->width(), texture->height(), 0,
                 alpha ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE, texture->pixels().data());
    const GLint swizzle[4] = {alpha ? GL_ONE : GL_RED, alpha ? GL_ONE : GL_GREEN, alpha ? GL_ONE : GL_BLUE,
                              alpha ? GL_RED : GL_ALPHA};
    for (int i = 0; i < 4; ++i)
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R + i, swizzle[i]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t.id;
}

void GlRenderer::prune() {
    // Every second or so, free what no mesh or picture holds any more.
    if (frame_ % 60 != 0) return;
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.source.expired() || (!it->second.drawOnly && frame_ - it->second.lastUsed > 600)) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.source.expired() || frame_ - it->second.lastUsed > 120) {
            glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void GlRenderer::render(World& world, int width, int height) {
    ++frame_;
    stats_ = RenderStats{};
    width = std::max(width, 1);
    height = std::max(height, 1);
    scene_.gather(world);
    gatherUi(world);
    glViewport(0, 0, width, height);
    glDepthMask(GL_TRUE);
    if (scene_.cameras.empty()) {
        // Nothing looks at the world: show the environment's fog colour rather than garbage.
        const Colour c = scene_.environment.fog;
        glClearColor(c.r * 0.3f, c.g * 0.3f, c.b * 0.3f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // A camera that wipes the whole picture hides every camera below it: those are not drawn.
    std::size_t first = 0;
    for (std::size_t i = 0; i < scene_.cameras.size(); ++i)
        if (scene_.cameras[i]->clear == "sky" || scene_.cameras[i]->clear == "colour") first = i;
    for (std::size_t i = first; i < scene_.cameras.size(); ++i)
        drawCamera(*scene_.cameras[i], width, height);
    stats_.cameras = static_cast<int>(scene_.cameras.size() - first);
    const bool cutaway = Camera::cutaway(scene_.cameras) != nullptr;
    if (!cutaway) drawCommands(Gui::beneathUi(), width, height);
    drawCommands(uiCommands_, width, height);
    if (!cutaway) drawCommands(Gui::commands(), width, height);
    prune();
}

void GlRenderer::drawGui(const std::vector<GuiCommand>& commands, int width, int height) {
    ++frame_;
    glViewport(0, 0, std::max(width, 1), std::max(height, 1));
    drawCommands(commands, std::max(width, 1), std::max(height, 1));
}

void GlRenderer::drawCamera(const Camera& camera, int width, int height) {
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    const Mat4 viewProj = camera.projection(aspect) * camera.view();
    const Vec3 eye = camera.object()->position();
    const bool sky = camera.clear == "sky";
    glDepthMask(GL_TRUE);
    if (camera.clear == "colour") {
        glClearColor(camera.background.r, camera.background.g, camera.background.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (camera.clear != "none") {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    drawItems(scene_.solid, viewProj, eye, false);
    if (sky) drawSky(viewProj);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    drawEffects(viewProj, eye, camera.object()->right(), camera.object()->up());
    drawWorldUi(viewProj, eye);
    drawItems(scene_.xray, viewProj, eye, true);
    const float pixel = 2.0f * std::tan(glm::radians(camera.fov) * 0.5f) / static_cast<float>(height);
    drawGlows(viewProj, eye, camera.object()->right(), camera.object()->up(), pixel);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
}

void GlRenderer::drawSky(const Mat4& viewProj) {
    const SkySettings& e = scene_.environment;
    const SunLight& s = scene_.sun;
    // At the far plane, behind everything drawn so far; it writes no depth.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glUseProgram(skyProgram());
    const Mat4 inv = glm::inverse(viewProj);
    glUniformMatrix4fv(su_.invViewProj, 1, GL_FALSE, &inv[0][0]);
    // The light's colour tints the sky too, so a tinted view (X-ray) reads as one picture.
    auto shaded = [&](Colour c, Colour tint, int loc) {
        const Vec3 rgb(c.r * tint.r, c.g * tint.g, c.b * tint.b);
        const float luma = glm::dot(rgb, Vec3(0.3f, 0.59f, 0.11f));
        const Vec3 v = glm::mix(Vec3(luma), rgb, s.saturation);
        glUniform3f(loc, v.x, v.y, v.z);
    };
    shaded(e.sky, s.colour, su_.sky);
    shaded(e.horizon, s.colour, su_.horizon);
    shaded(e.fog, s.colour, su_.fog);
    shaded(s.colour, Colour{1, 1, 1, 1}, su_.sunColour);
    glUniform3f(su_.toSun, -s.direction.x, -s.direction.y, -s.direction.z);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    ++stats_.drawCalls;
    ++stats_.triangles;
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
}

void GlRenderer::drawItems(const std::vector<DrawItem>& items, const Mat4& viewProj, Vec3 eye,
                           bool translucent) {
    if (items.empty()) return;
    const SkySettings& e = scene_.environment;
    const SunLight& s = scene_.sun;
    const Frustum frustum(viewProj);
    ++pass_;
    const Vec3 skyTint(0.85f + 0.3f * e.sky.r, 0.85f + 0.3f * e.sky.g, 0.85f + 0.3f * e.sky.b);
    // Each program gets the pass's shared values when it is first used in the pass.
    const MeshProgram* current = nullptr;
    auto use = [&](int mode) {
        MeshProgram& p = meshProgram(mode);
        if (&p == current) return;
        current = &p;
        glUseProgram(p.id);
        if (p.pass == pass_) return;
        p.pass = pass_;
        glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, &viewProj[0][0]);
        glUniform3f(p.lightDir, s.direction.x, s.direction.y, s.direction.z);
        glUniform3f(p.lightColour, s.colour.r, s.colour.g, s.colour.b);
        glUniform1f(p.intensity, s.intensity);
        glUniform1f(p.ambient, s.ambient);
        glUniform1f(p.saturation, s.saturation);
        glUniform3f(p.skyTint, skyTint.x, skyTint.y, skyTint.z);
        glUniform3f(p.fogColour, e.fog.r * s.colour.r, e.fog.g * s.colour.g, e.fog.b * s.colour.b);
        const float fogScale = 1.0f / std::max(e.fogEnd - e.fogStart, 0.001f);
        glUniform2f(p.fog, fogScale, -e.fogStart * fogScale);
        glUniform3f(p.eye, eye.x, eye.y, eye.z);
    };
    glActiveTexture(GL_TEXTURE0);
    const Material plain;
    // Solid things nearest first, so hidden pixels fail the depth test before they are shaded;
    // translucent ones farthest first, so they blend over what lies behind them.
    visible_.clear();
    for (const DrawItem& item : items) {
        const GpuMesh* g = &upload(item.mesh);
        if (item.far && item.farFrom > 0 &&
            glm::length(Vec3(item.model * glm::vec4(g->centre, 1.0f)) - eye) > item.farFrom)
            g = &upload(item.far);
        if (g->indexCount == 0) continue;
        const Vec3 centre = Vec3(item.model * glm::vec4(g->centre, 1.0f));
        const float scale = std::max({glm::length(Vec3(item.model[0])), glm::length(Vec3(item.model[1])),
                                      glm::length(Vec3(item.model[2]))});
        const float radius = g->radius * scale;
        if (!frustum.sees(centre, radius)) continue;
        // The near edge of the bounds for solids: a big chunk of ground under the feet goes first.
        const float distance = glm::length(centre - eye) - (translucent ? 0.0f : radius);
        visible_.push_back({translucent ? -distance : distance, &item, g, scale});
    }
    std::sort(visible_.begin(), visible_.end(),
              [](const Visible& a, const Visible& b) { return a.distance < b.distance; });
    GLenum frontFace = GL_CCW;
    for (const Visible& v : visible_) {
        const DrawItem& item = *v.item;
        const GpuMesh& g = *v.gpu;
        const Material& m = item.material ? *item.material : plain;
        std::shared_ptr<const Texture> picture = m.picture;
        if (!picture && !m.texture.empty()) picture = Texture::fromAsset(m.texture);
        const int mode = (picture ? kTextured : 0) | (translucent ? kXray : 0) | (m.unlit || m.glow ? kUnlit : 0) |
                         (g.smooth ? kSmooth : 0);
        use(mode);
        if (picture) glBindTexture(GL_TEXTURE_2D, textureFor(picture));
        // A program keeps its uniforms: only a colour that changed is sent again.
        MeshProgram& p = mesh_[mode];
        if (m.colour.r != p.lastColour.r || m.colour.g != p.lastColour.g || m.colour.b != p.lastColour.b ||
            m.colour.a != p.lastColour.a) {
            glUniform4f(p.colour, m.colour.r, m.colour.g, m.colour.b, m.colour.a);
            p.lastColour = m.colour;
        }
        glUniformMatrix4fv(p.model, 1, GL_FALSE, &item.model[0][0]);
        // Our world is left-handed, so front faces wind clockwise on screen; a mirroring scale flips that.
        const GLenum front = glm::determinant(glm::mat3(item.model)) < 0 ? GL_CCW : GL_CW;
        if (front != frontFace) glFrontFace(frontFace = front);
        glBindVertexArray(g.vao);
        if (g.clusters.empty()) {
            drawRange(g, 0, g.indexCount);
            continue;
        }
        // Runs of blocks in sight go as one call each.
        const std::size_t indexBytes = g.indexType == GL_UNSIGNED_SHORT ? 2 : 4;
        int from = 0, count = 0;
        for (const Cluster& c : g.clusters) {
            if (frustum.sees(Vec3(item.model * glm::vec4(c.centre, 1.0f)), c.radius * v.scale)) {
                if (count == 0) from = c.firstIndex;
                count += c.indexCount;
                continue;
            }
            if (count) drawRange(g, from * indexBytes, count);
            count = 0;
        }
        if (count) drawRange(g, from * indexBytes, count);
    }
    glFrontFace(GL_CCW);
    glBindVertexArray(0);
}

void GlRenderer::drawRange(const GpuMesh& g, std::size_t offset, int count) {
    glDrawElements(GL_TRIANGLES, count, g.indexType, reinterpret_cast<const void*>(offset));
    ++stats_.drawCalls;
    stats_.triangles += count / 3;
}

void GlRenderer::drawEffects(const Mat4& viewProj, Vec3 eye, Vec3 camRight, Vec3 camUp) {
    if (scene_.lines.empty() && scene_.particles.empty() && scene_.shadows.empty()) return;
    const SkySettings& e = scene_.environment;
    glUseProgram(fxProgram());
    glUniformMatrix4fv(fu_.viewProj, 1, GL_FALSE, &viewProj[0][0]);
    glUniform3f(fu_.eye, eye.x, eye.y, eye.z);
    glUniform3f(fu_.fogColour, e.fog.r, e.fog.g, e.fog.b);
    glUniform2f(fu_.fog, e.fogStart, e.fogEnd);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(fxVao_);
    glBindBuffer(GL_ARRAY_BUFFER, fxVbo_);
    auto push = [this](Vec3 p, float u, float v, Colour c) {
        fx_.push_back({p.x, p.y, p.z, u, v, byte(c.r), byte(c.g), byte(c.b), byte(c.a)});
    };
    auto draw = [&](int round) {
        if (fx_.empty()) return;
        glUniform1i(fu_.round, round);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(fx_.size() * sizeof(VertexFx)), fx_.data(),
                     GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(fx_.size()));
        ++stats_.drawCalls;
        stats_.triangles += static_cast<long>(fx_.size() / 3);
        fx_.clear();
    };
    for (const auto& s : scene_.shadows) {
        const Colour c{0, 0, 0, s.strength};
        const Vec3 a = s.centre - s.across - s.along, b = s.centre + s.across - s.along;
        const Vec3 d = s.centre - s.across + s.along, e = s.centre + s.across + s.along;
        push(a, 0, 0, c);
        push(b, 1, 0, c);
        push(e, 1, 1, c);
        push(a, 0, 0, c);
        push(e, 1, 1, c);
        push(d, 0, 1, c);
    }
    // Pulled towards the eye a little, so a patch on a slope is not lost in the ground.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-2.0f, -4.0f);
    draw(3);
    glDisable(GL_POLYGON_OFFSET_FILL);
    for (const LineRenderer* line : scene_.lines) {
        const Mat4 m = line->worldSpace ? Mat4(1.0f) : line->object()->localToWorld();
        for (std::size_t i = 0; i + 1 < line->points.size(); ++i) {
            const Vec3 a = Vec3(m * glm::vec4(line->points[i], 1.0f));
            const Vec3 b = Vec3(m * glm::vec4(line->points[i + 1], 1.0f));
            Vec3 side = glm::cross(b - a, eye - (a + b) * 0.5f);
            const float len = glm::length(side);
            if (len < 1e-6f) continue;
            side *= line->width * 0.5f / len;
            push(a - side, 0, 0, line->colour);
            push(b - side, 1, 0, line->colour);
            push(b + side, 1, 1, line->colour);
            push(a - side, 0, 0, line->colour);
            push(b + side, 1, 1, line->colour);
            push(a + side, 0, 1, line->colour);
        }
    }
    draw(0);
    for (const ParticleEmitter* p : scene_.particles) {
        const Vec3 r = camRight * p->size, u = camUp * p->size;
        for (const auto& q : p->particles()) {
            const Colour c = p->colourAt(q);
            push(q.position - r - u, 0, 0, c);
            push(q.position + r - u, 1, 0, c);
            push(q.position + r + u, 1, 1, c);
            push(q.position - r - u, 0, 0, c);
            push(q.position + r + u, 1, 1, c);
            push(q.position - r + u, 0, 1, c);
        }
    }
    draw(1);
    glBindVertexArray(0);
}

void GlRenderer::drawGlows(const Mat4& viewProj, Vec3 eye, Vec3 camRight, Vec3 camUp, float pixel) {
    if (scene_.glows.empty()) return;
    glUseProgram(fxProgram());
    glUniformMatrix4fv(fu_.viewProj, 1, GL_FALSE, &viewProj[0][0]);
    glUniform3f(fu_.eye, eye.x, eye.y, eye.z);
    glUniform2f(fu_.fog, 1e9f, 2e9f); // a glow is meant to be seen at any range
    glUniform1i(fu_.round, 3);
    glDisable(GL_CULL_FACE);
    for (const RenderScene::Glow& g : scene_.glows) {
        const Vec3 toEye = eye - g.centre;
        const float distance = glm::length(toEye);
        if (distance < 1e-3f) continue;
        // Twice the mesh's size, and never less than 28 pixels across, so a far organ still shows.
        const float size = std::max(g.radius * 2.0f, 14.0f * pixel * distance);
        // In front of the mesh's own surface, which would hide half of it.
        const Vec3 c = g.centre + toEye / distance * std::min(g.radius * 1.1f, distance * 0.5f);
        const Vec3 r = camRight * size, u = camUp * size;
        const Colour col{g.colour.r, g.colour.g, g.colour.b, 0.75f};
        const Vec3 corners[6] = {c - r - u, c + r - u, c + r + u, c - r - u, c + r + u, c - r + u};
        const float uvs[6][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}};
        for (int i = 0; i < 6; ++i)
            fx_.push_back({corners[i].x, corners[i].y, corners[i].z, uvs[i][0], uvs[i][1], byte(col.r), byte(col.g),
                           byte(col.b), byte(col.a)});
    }
    glBindVertexArray(fxVao_);
    glBindBuffer(GL_ARRAY_BUFFER, fxVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(fx_.size() * sizeof(VertexFx)), fx_.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(fx_.size()));
    ++stats_.drawCalls;
    stats_.triangles += static_cast<long>(fx_.size() / 3);
    fx_.clear();
    glBindVertexArray(0);
}

// The player's larger text, but never past what the widget holds: a label that fitted its line
// keeps to one line, a paragraph keeps to the widget's height (estimated line by line).
float GlRenderer::grownTextSize(const std::string& text, float size, float scale, float width, float height) {
    const float grown = size * scale;
    if (grown <= size || width <= 0) return grown;
    // A little room to spare: the wrapping raster breaks a line that only just fits.
    const float room = width * 0.94f;
    const auto fits = [&](float px, bool oneLine) {
        const Vec2 line = text_.measure(text, static_cast<int>(std::lround(px)));
        if (oneLine) return line.x <= room;
        const float lines = std::ceil(line.x / room) + static_cast<float>(std::count(text.begin(), text.end(), '\n'));
        return lines * line.y <= height;
    };
    const bool oneLine = text.find('\n') == std::string::npos && fits(size, true);
    if (!oneLine && !fits(size, false)) return size;
    float px = grown;
    while (px > size && !fits(px, oneLine))
        px = std::max(size, px * 0.92f);
    return px;
}

void GlRenderer::gatherUi(World& world) {
    uiCommands_.clear();
    worldUi_.clear();
    UiSystem* ui = world.system<UiSystem>();
    if (!ui) return;
    const auto& elements = ui->layout(world);
    // A pressable button under a finger that is down shows pressed.
    std::vector<const SceneObject*> pressed;
    const Input& in = world.input();
    for (int i = 0; i < in.touchCount(); ++i)
        if (in.touch(i).phase != Touch::Phase::Ended)
            if (const SceneObject* o = ui->hitTest(in.touch(i).position)) pressed.push_back(o);
    for (const UiSystem::Element& e : elements) {
        const bool down = e.button && e.button->pressable() &&
                          std::find(pressed.begin(), pressed.end(), e.object) != pressed.end();
        if (e.image) {
            const Image& im = *e.image;
            Colour colour = im.colour;
            if (down) colour = {colour.r * 0.72f, colour.g * 0.72f, colour.b * 0.72f, colour.a};
            if (e.worldSpace) {
                // World-space widgets are plain colours: health bars and markers over heads.
                UiRect r = e.rect;
                if (im.fill() == Image::Fill::Horizontal) r.width *= im.fillAmount();
                if (im.fill() == Image::Fill::Vertical) {
                    r.y += r.height * (1 - im.fillAmount());
                    r.height *= im.fillAmount();
                }
                if (r.width <= 0 || r.height <= 0) continue;
                const Canvas& cv = *e.canvas;
                worldUi_.push_back(
                    {{UiLayout::toWorld(cv, {r.x, r.y}), UiLayout::toWorld(cv, {r.x + r.width, r.y}),
                      UiLayout::toWorld(cv, {r.x + r.width, r.y + r.height}),
                      UiLayout::toWorld(cv, {r.x, r.y + r.height})},
                     colour,
                     cv.object()->position(),
                     cv.object()->right(),
                     cv.object()->forward()});
                continue;
            }
            GuiCommand c;
            c.kind = GuiCommand::Kind::Picture;
            c.rect = {e.rect.x, e.rect.y, e.rect.width, e.rect.height};
            c.colour = colour;
            c.radius = im.cornerRadius * e.scale;
            c.picture = im.overridePicture();
            if (!c.picture && !im.picture.empty()) c.picture = Texture::fromAsset(im.picture);
            switch (im.fill()) {
            case Image::Fill::None:
                c.fill = GuiFill::Whole;
                break;
            case Image::Fill::Horizontal:
                c.fill = GuiFill::Horizontal;
                break;
            case Image::Fill::Vertical:
                c.fill = GuiFill::Vertical;
                break;
            case Image::Fill::Radial:
                c.fill = GuiFill::Radial;
                break;
            }
            c.amount = im.fill() == Image::Fill::None ? 1.0f : im.fillAmount();
            if (e.clip) c.clip = GuiRect{e.clip->x, e.clip->y, e.clip->width, e.clip->height};
            uiCommands_.push_back(std::move(c));
        }
        if (e.label && !e.worldSpace && !e.label->text.empty()) {
            const TextLabel& l = *e.label;
            GuiCommand c;
            c.kind = GuiCommand::Kind::Text;
            c.rect = {e.rect.x, e.rect.y, e.rect.width, e.rect.height};
            c.text = l.text;
            c.size = std::clamp(grownTextSize(l.text, l.fontSize * e.scale, ui->textScale(), e.rect.width, e.rect.height), 4.0f, 400.0f);
            c.colour = l.colour;
            c.align = l.horizontal() == TextLabel::Align::Start ? GuiAlign::Left
                      : l.horizontal() == TextLabel::Align::End ? GuiAlign::Right
                                                                : GuiAlign::Centre;
            c.valign = l.vertical() == TextLabel::Align::Start ? GuiVAlign::Top
                       : l.vertical() == TextLabel::Align::End ? GuiVAlign::Bottom
                                                               : GuiVAlign::Middle;
            if (e.clip) c.clip = GuiRect{e.clip->x, e.clip->y, e.clip->width, e.clip->height};
            uiCommands_.push_back(std::move(c));
        }
    }
}

void GlRenderer::drawWorldUi(const Mat4& viewProj, Vec3 eye) {
    if (worldUi_.empty()) return;
    const SkySettings& e = scene_.environment;
    glUseProgram(fxProgram());
    glUniformMatrix4fv(fu_.viewProj, 1, GL_FALSE, &viewProj[0][0]);
    glUniform3f(fu_.eye, eye.x, eye.y, eye.z);
    glUniform3f(fu_.fogColour, e.fog.r, e.fog.g, e.fog.b);
    glUniform2f(fu_.fog, e.fogStart, e.fogEnd);
    glUniform1i(fu_.round, 2);
    glDisable(GL_CULL_FACE);
    for (const WorldQuad& q : worldUi_) {
        const Colour c = q.colour;
        // Seen from its front a canvas would read mirrored (a bar turned to the player with lookAt
        // would fill from the wrong end); mirror it across its own vertical axis instead.
        const bool mirrored = glm::dot(q.forward, eye - q.origin) > 0;
        const int order[6] = {0, 1, 2, 0, 2, 3};
        for (int i : order) {
            Vec3 p = q.corners[i];
            if (mirrored) p -= 2.0f * glm::dot(p - q.origin, q.right) * q.right;
            fx_.push_back({p.x, p.y, p.z, 0, 0, byte(c.r), byte(c.g), byte(c.b), byte(c.a)});
        }
    }
    glBindVertexArray(fxVao_);
    glBindBuffer(GL_ARRAY_BUFFER, fxVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(fx_.size() * sizeof(VertexFx)), fx_.data(),
                 GL_STREAM_DRAW);
    // Later quads of a bar (its fill) lie in the same plane as earlier ones (its back): let them win.
    glDepthFunc(GL_LEQUAL);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(fx_.size()));
    ++stats_.drawCalls;
    stats_.triangles += static_cast<long>(fx_.size() / 3);
    fx_.clear();
    glBindVertexArray(0);
}

void GlRenderer::quad2D(const GuiRect& r, Colour c, float radius, float border, float sweep, float mode,
                        Vec2 uv0, Vec2 uv1) {
    const float hx = r.width * 0.5f, hy = r.height * 0.5f;
    auto v = [&](float x, float y, float u, float w) {
        batch2D_.push_back({r.x + x, r.y + y, u, w, byte(c.r), byte(c.g), byte(c.b), byte(c.a), x - hx,
                            y - hy, hx, hy, radius, border, sweep, mode});
    };
    v(0, 0, uv0.x, uv0.y);
    v(r.width, 0, uv1.x, uv0.y);
    v(r.width, r.height, uv1.x, uv1.y);
    v(0, 0, uv0.x, uv0.y);
    v(r.width, r.height, uv1.x, uv1.y);
    v(0, r.height, uv0.x, uv1.y);
}

void GlRenderer::flush2D(unsigned texture, int kind) {
    if (batch2D_.empty()) return;
    glUseProgram(uiProgram(kind).id);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch2D_.size() * sizeof(Vertex2D)),
                 batch2D_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(batch2D_.size()));
    ++stats_.drawCalls;
    stats_.triangles += static_cast<long>(batch2D_.size() / 3);
    batch2D_.clear();
}

void GlRenderer::drawCommands(const std::vector<GuiCommand>& commands, int width, int height) {
    if (commands.empty()) return;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    uiScreen_ = Vec2(static_cast<float>(width), static_cast<float>(height));
    for (const UiProgram& p : ui_) {
        if (!p.id) continue; // one built later is given the size then
        glUseProgram(p.id);
        glUniform2f(p.screen, uiScreen_.x, uiScreen_.y);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    unsigned bound = white_;
    int kind = 0;
    // A batch shares one picture and one program; the white picture is never sampled.
    auto use = [&](unsigned texture, bool radial = false) {
        const int k = (texture != white_ ? kSample : 0) | (radial ? kRadial : 0);
        if (texture != bound || k != kind) {
            flush2D(bound, kind);
            bound = texture;
            kind = k;
        }
    };
    // Scissor boxes count from the bottom left in whole pixels.
    std::optional<GuiRect> clipped;
    auto clipTo = [&](const std::optional<GuiRect>& clip) {
        const bool same = clip.has_value() == clipped.has_value() &&
                          (!clip || (clip->x == clipped->x && clip->y == clipped->y &&
                                     clip->width == clipped->width && clip->height == clipped->height));
        if (same) return;
        flush2D(bound, kind);
        clipped = clip;
        if (!clip) {
            glDisable(GL_SCISSOR_TEST);
            return;
        }
        glEnable(GL_SCISSOR_TEST);
        const int x = static_cast<int>(std::floor(clip->x));
        const int top = static_cast<int>(std::floor(clip->y));
        const int w = static_cast<int>(std::ceil(clip->x + clip->width)) - x;
        const int h = static_cast<int>(std::ceil(clip->y + clip->height)) - top;
        glScissor(x, height - top - h, std::max(w, 0), std::max(h, 0));
    };
    for (const GuiCommand& c : commands) {
        if (c.colour.a <= 0) continue;
        clipTo(c.clip);
        switch (c.kind) {
        case GuiCommand::Kind::Box:
            use(white_);
            quad2D(c.rect, c.colour, c.radius, c.border, -1, 0);
            break;
        case GuiCommand::Kind::Picture: {
            use(textureFor(c.picture), c.fill == GuiFill::Radial);
            GuiRect r = c.rect;
            Vec2 uv1(1, 1);
            float sweep = -1;
            Vec2 uv0(0, 0);
            if (c.fill == GuiFill::Horizontal) {
                r.width *= c.amount;
                uv1.x = c.amount;
            } else if (c.fill == GuiFill::Vertical) {
                r.y += r.height * (1 - c.amount);
                r.height *= c.amount;
                uv0.y = 1 - c.amount;
            } else if (c.fill == GuiFill::Radial) {
                sweep = c.amount;
            }
            if (r.width > 0 && r.height > 0 && (c.fill != GuiFill::Radial || c.amount > 0))
                quad2D(r, c.colour, c.radius, c.border, sweep, c.picture ? 1.0f : 0.0f, uv0, uv1);
            break;
        }
        case GuiCommand::Kind::Text: {
            const int px = static_cast<int>(std::lround(c.size));
            const bool wraps = c.rect.width > 0 && (c.text.find('\n') != std::string::npos ||
                                                    text_.measure(c.text, px).x > c.rect.width);
            auto texture = text_.render(c.text, px, wraps ? static_cast<int>(c.rect.width) : 0, c.align);
            if (!texture) break;
            use(textureFor(texture));
            const float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
            float x = c.rect.x;
            if (c.align == GuiAlign::Centre)
                x += (c.rect.width - w) * 0.5f;
            else if (c.align == GuiAlign::Right)
                x += c.rect.width - w;
            float y = c.rect.y + (c.rect.height - h) * 0.5f;
            if (c.valign == GuiVAlign::Top)
                y = c.rect.y;
            else if (c.valign == GuiVAlign::Bottom)
                y = c.rect.y + c.rect.height - h;
            // Light text gets a soft drop shadow so it reads over any part of the landscape.
            const float luma = 0.3f * c.colour.r + 0.59f * c.colour.g + 0.11f * c.colour.b;
            if (luma > 0.5f) {
                const float o = std::max(1.0f, c.size / 16.0f);
                quad2D({std::round(x + o), std::round(y + o), w, h}, {0, 0, 0, c.colour.a * 0.45f}, 0, 0, -1,
                       2);
            }
            quad2D({std::round(x), std::round(y), w, h}, c.colour, 0, 0, -1, 2);
            break;
        }
        }
    }
    flush2D(bound, kind);
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

} // namespace dh
