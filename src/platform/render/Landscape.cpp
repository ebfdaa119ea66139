/*
 * Generates an outdoor scene from a kind, a seed and a size: ground, plants, rocks and a ring of
 * hills, cut into square chunks that each have a detailed and a coarse mesh. chunks runs build on
 * first use; build takes colours from paletteOf, shapes from Builder and heights from the terrain
 * plus rise, and scatters things chunk by chunk. Trees are also stored as triangle lists, which
 * treeOnSegment searches once the build is done. The random shapes and positions come from one
 * generator, so the order of its calls shapes the result.
 */
#include "platform/render/Landscape.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "platform/Registry.h"
#include "platform/SceneObject.h"
#include "platform/physics/GroundCollider.h"
#include "platform/render/Environment.h"

namespace dh {

DH_REGISTER(Landscape) {
    t.field("kind", &Landscape::kind)
        .field("seed", &Landscape::seed)
        .field("size", &Landscape::size)
        .field("playArea", &Landscape::playArea)
        .field("clear", &Landscape::clear)
        .field("clearRadius", &Landscape::clearRadius)
        .field("density", &Landscape::density)
        .field("terrain", &Landscape::terrain);
}

namespace {

constexpr int kChunks = 8; // per side
constexpr int kCoarse = 4; // ground cells beyond the walkable square are this many times larger
constexpr float kPi = 3.14159265f;

Colour rgb(float r, float g, float b) {
    return {r, g, b, 1};
}

Colour mix(Colour a, Colour b, float t) {
    // The clamp lets callers pass an unbounded weight, as groundColour does for steep faces. Alpha
    // is set to 1 whatever the inputs had.
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

Colour shade(Colour c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}

// Smooth value noise in 0..1 with a period of about `scale` metres.
float hash(int x, int z, std::uint32_t seed) {
    // Unsigned arithmetic, because it wraps on overflow by definition; negative coordinates
    // convert to it just as predictably.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                      static_cast<std::uint32_t>(z) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    // Keeps 24 bits, which a float holds exactly, so the result runs from 0 to 1 with both ends
    // possible.
    return static_cast<float>((h ^ (h >> 16)) & 0xffffffu) / static_cast<float>(0xffffff);
}

float noise(float x, float z, float scale, std::uint32_t seed) {
    const float fx = x / scale, fz = z / scale;
    // floor and not a plain cast, which rounds towards zero: for x = -5 and scale 10, fx is -0.5,
    // giving cell -1 and u = 0.5. A cast would give cell 0 and u = -0.5, outside the range the
    // blend needs.
    const int ix = static_cast<int>(std::floor(fx)), iz = static_cast<int>(std::floor(fz));
    const float u = fx - static_cast<float>(ix), v = fz - static_cast<float>(iz);
    // Flattens the blend at both ends of a cell, so no crease shows along the lattice lines.
    const float su = u * u * (3 - 2 * u), sv = v * v * (3 - 2 * v);
    const float a = hash(ix, iz, seed), b = hash(ix + 1, iz, seed), c = hash(ix, iz + 1, seed),
                d = hash(ix + 1, iz + 1, seed);
    // Bilinear blend of the four corners: with su and sv both 1, everything cancels except d.
    return a + (b - a) * su + (c - a) * sv + (a - b - c + d) * su * sv;
}

// paletteOf fills this by position, so the order of the fields and its three lists must be changed
// together.
struct Palette {
    Colour groundA, groundB, groundC; // base, variation, patches
    Colour slope;                     // steep faces
    Colour trunk, leavesA, leavesB;
    Colour rock, hill, hillTop;
    Colour sky, horizon, fog;
};

Palette paletteOf(const std::string& kind) {
    if (kind == "desert")
        return {rgb(0.86f, 0.71f, 0.47f), rgb(0.80f, 0.62f, 0.40f), rgb(0.91f, 0.79f, 0.56f),
                rgb(0.74f, 0.50f, 0.33f), rgb(0.45f, 0.36f, 0.25f), rgb(0.33f, 0.53f, 0.30f),
                rgb(0.42f, 0.60f, 0.33f), rgb(0.70f, 0.44f, 0.30f), rgb(0.78f, 0.52f, 0.36f),
                rgb(0.86f, 0.64f, 0.45f), rgb(0.45f, 0.66f, 0.90f), rgb(0.96f, 0.87f, 0.72f),
                rgb(0.93f, 0.84f, 0.70f)};
    if (kind == "snow")
        return {rgb(0.93f, 0.95f, 0.98f), rgb(0.84f, 0.88f, 0.95f), rgb(0.97f, 0.98f, 1.00f),
                rgb(0.60f, 0.64f, 0.72f), rgb(0.33f, 0.24f, 0.18f), rgb(0.13f, 0.30f, 0.23f),
                rgb(0.18f, 0.37f, 0.28f), rgb(0.44f, 0.46f, 0.52f), rgb(0.62f, 0.67f, 0.76f),
                rgb(0.96f, 0.97f, 1.00f), rgb(0.55f, 0.66f, 0.80f), rgb(0.86f, 0.90f, 0.95f),
                rgb(0.84f, 0.88f, 0.94f)};
    // Grass, and also the answer for a kind that is not known.
    return {rgb(0.37f, 0.58f, 0.24f), rgb(0.31f, 0.51f, 0.21f), rgb(0.52f, 0.62f, 0.29f),
            rgb(0.45f, 0.42f, 0.30f), rgb(0.40f, 0.27f, 0.16f), rgb(0.20f, 0.45f, 0.19f),
            rgb(0.32f, 0.56f, 0.22f), rgb(0.52f, 0.52f, 0.50f), rgb(0.30f, 0.47f, 0.27f),
            rgb(0.40f, 0.56f, 0.32f), rgb(0.36f, 0.60f, 0.90f), rgb(0.80f, 0.88f, 0.95f),
            rgb(0.76f, 0.85f, 0.92f)};
}

// Paints the faces of a mesh that look up (snow on rocks and hill tops).
void paintTops(Mesh& m, Colour c, float minUp) {
    // Judges each triangle by its first corner's normal and then recolours all three vertices, so
    // on a mesh whose faces share vertices the paint would spread to the neighbours.
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const std::uint32_t a = m.indices[i];
        if (m.normals[a].y < minUp) continue;
        for (std::size_t k = 0; k < 3; ++k)
            m.colours[m.indices[i + k]] = c;
    }
}

// Makes the single shapes, each around its own origin with y up, for build to place. It holds
// references to the landscape and the palette, so both must outlive it.
class Builder {
public:
    Builder(const Landscape& l, const Palette& p, std::uint32_t seed)
        : l_(l), p_(p), rng_(seed), seed_(seed) {}

    // Each call advances the shared generator. Adding, removing or reordering a draw therefore
    // changes everything made after it, even with the same seed.
    float uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng_); }
    Colour vary(Colour c, float amount) { return shade(c, 1.0f + uniform(-amount, amount)); }

    // A broadleaf tree: a trunk and a crown of a few lumps.
    Mesh broadleaf(float height) {
        // The trunk starts 0.3 below the origin so that it stays rooted on a slope. Its radii are
        // stated for a 7 m tree and scale with the height.
        Mesh m = Mesh::limb({0, -0.3f, 0}, {0, height * 0.55f, 0}, 0.28f * height / 7, 0.18f * height / 7, 6,
                            vary(p_.trunk, 0.1f));
        // The cast drops the fraction, so this gives 3, 4 or 5 lumps.
        const int lumps = 3 + static_cast<int>(uniform(0, 2.99f));
        for (int i = 0; i < lumps; ++i) {
            const float r = height * uniform(0.22f, 0.32f);
            const Vec3 at(uniform(-0.2f, 0.2f) * height, height * uniform(0.62f, 0.8f),
                          uniform(-0.2f, 0.2f) * height);
            Mesh lump = Mesh::rock(r, 0, 0.18f, static_cast<std::uint32_t>(uniform(0, 1e6f)),
                                   mix(p_.leavesA, p_.leavesB, uniform(0, 1)));
            m.append(lump, Mesh::trs(at, Vec3(0, uniform(0, 360), 0), Vec3(1, 0.85f, 1)));
        }
        return m;
    }

    // A fir: stacked cones; in snow each tier wears a white cap.
    Mesh fir(float height, bool snowy) {
        Mesh m = Mesh::limb({0, -0.3f, 0}, {0, height * 0.3f, 0}, 0.22f * height / 8, 0.15f * height / 8, 6,
                            vary(p_.trunk, 0.1f));
        const int tiers = 4;
        const Colour green = mix(p_.leavesA, p_.leavesB, uniform(0, 1));
        for (int i = 0; i < tiers; ++i) {
            const float t = static_cast<float>(i) / tiers;
            const float r = height * (0.32f - 0.2f * t);
            const float h = height * 0.36f;
            // For a height of 10 the tiers start at 1.8, 3.8, 5.8 and 7.8 and each is 3.6 tall, so
            // each hides the tip of the one below. The topmost ends at 11.4, a little above the
            // nominal height.
            const float base = height * (0.18f + 0.2f * static_cast<float>(i));
            m.append(Mesh::cone(r, h, 8, shade(green, 0.9f + 0.1f * t)),
                     Mesh::trs({0, base + h * 0.5f, 0}, Vec3(0, uniform(0, 45), 0)));
            if (snowy) {
                // The cap must be wider than the tier beneath it or it would sink into the green.
                // At 0.55 of the way down from the tip the tier's radius is 0.55 r, while the
                // cap's is 0.58 r stretched by 1.06, about 0.61 r.
                const float ch = h * 0.55f;
                m.append(Mesh::cone(r * 0.58f, ch, 8, p_.groundC),
                         Mesh::trs({0, base + h - ch * 0.5f + 0.04f, 0}, Vec3(0, uniform(0, 45), 0),
                                   Vec3(1.06f, 1.0f, 1.06f)));
            }
        }
        return m;
    }

    // A saguaro: a tall ribbed trunk with one or two arms.
    Mesh cactus(float height) {
        const Colour green = vary(p_.leavesA, 0.08f);
        const float r = height * 0.07f;
        Mesh m = Mesh::capsule(r, height, 8, green);
        m.transform(Mesh::trs({0, height * 0.5f - 0.2f, 0}));
        const int arms = 1 + static_cast<int>(uniform(0, 1.99f));
        for (int i = 0; i < arms; ++i) {
            // The first arm goes to +X and the second to -X; the turn given when the cactus is
            // planted varies the direction.
            const float side = i == 0 ? 1.0f : -1.0f;
            const float y = height * uniform(0.35f, 0.55f);
            const float reach = height * 0.22f;
            m.append(Mesh::limb({0, y, 0}, {side * reach, y + r * 0.5f, 0}, r * 0.75f, r * 0.7f, 6, green));
            Mesh up = Mesh::capsule(r * 0.72f, height * uniform(0.3f, 0.4f), 6, green);
            // Measured from the mesh, so the upright part starts just below the end of the
            // reaching limb and leaves no gap at the elbow.
            const float upHeight = up.boundsMax().y - up.boundsMin().y;
            m.append(up, Mesh::trs({side * reach, y + upHeight * 0.5f - r * 0.2f, 0}));
        }
        return m;
    }

    // A small round cactus or a dry shrub.
    Mesh shrub(bool desert) {
        // Half of the desert's shrubs are round cacti. Outside the desert the test stops at the
        // first operand and takes no random number.
        if (desert && uniform(0, 1) < 0.5f) {
            const float r = uniform(0.3f, 0.5f);
            Mesh m = Mesh::sphere(r, 1, vary(p_.leavesB, 0.1f));
            m.transform(Mesh::trs({0, r * 0.6f, 0}, Vec3(0), Vec3(1, 1.2f, 1)));
            return m;
        }
        Mesh m;
        const Colour c = desert ? rgb(0.55f, 0.45f, 0.28f) : mix(p_.leavesA, p_.leavesB, uniform(0, 1));
        const int lumps = 2 + static_cast<int>(uniform(0, 1.99f));
        for (int i = 0; i < lumps; ++i) {
            const float r = uniform(0.45f, 0.8f);
            m.append(Mesh::rock(r, 0, 0.2f, static_cast<std::uint32_t>(uniform(0, 1e6f)), vary(c, 0.08f)),
                     Mesh::trs({uniform(-0.6f, 0.6f), r * 0.5f, uniform(-0.6f, 0.6f)}, Vec3(0),
                               Vec3(1, 0.75f, 1)));
        }
        return m;
    }

    Mesh rock(float r, bool snowy) {
        Mesh m = Mesh::rock(r, 1, 0.28f, static_cast<std::uint32_t>(uniform(0, 1e6f)), vary(p_.rock, 0.1f));
        // The centre is raised by only a quarter of the radius, less than the smallest vertical
        // scale of 0.55, so the rock's lower part is buried.
        m.transform(Mesh::trs({0, r * 0.25f, 0}, Vec3(uniform(-15, 15), uniform(0, 360), 0),
                              Vec3(uniform(1.0f, 1.5f), uniform(0.55f, 0.9f), 1)));
        if (snowy) paintTops(m, p_.groundC, 0.55f);
        return m;
    }

    // Three thin blades.
    Mesh tuft(Colour c) {
        Mesh m;
        for (int i = 0; i < 3; ++i) {
            // 2.1 radians is about a third of a turn, so the three blades spread around the
            // middle.
            const float a = static_cast<float>(i) * 2.1f + uniform(-0.3f, 0.3f);
            const Vec3 dir(std::cos(a), 0, std::sin(a));
            const Vec3 side(-dir.z * 0.06f, 0, dir.x * 0.06f);
            const float h = uniform(0.35f, 0.6f);
            const Vec3 tip = dir * 0.18f + Vec3(0, h, 0);
            m.addTriangle(-side, side, tip, c);
            // The back of the blade, wound the other way and slightly darker.
            m.addTriangle(side, -side, tip, shade(c, 0.85f));
        }
        return m;
    }

    // A distant hill, mesa or mountain for the skyline.
    Mesh hill(float width, float height) {
        const std::string& kind = l_.kind;
        if (kind == "desert" && uniform(0, 1) < 0.6f) {
            // A mesa: steep banded sides and a flat top.
            Mesh m;
            const int bands = 3;
            for (int i = 0; i < bands; ++i) {
                const float t0 = static_cast<float>(i) / bands, t1 = static_cast<float>(i + 1) / bands;
                // Each band's top radius is the next one's bottom radius, which keeps the sides
                // unbroken: a width of 100 gives 55, 51.7, 48.3 and 45.
                const float r0 = width * (0.55f - 0.1f * t0), r1 = width * (0.55f - 0.1f * t1);
                m.append(Mesh::cylinder(r0, r1, height / bands, 9,
                                        shade(p_.hill, 0.92f + 0.1f * static_cast<float>(i % 2))),
                         Mesh::trs({0, height * (t0 + t1) * 0.5f, 0}));
            }
            return m;
        }
        // A rock of radius 1 stretched to size: its peak stands about `height` above the origin
        // and its lower half hangs beneath, hidden by the ground.
        Mesh m = Mesh::rock(1.0f, 1, kind == "snow" ? 0.22f : 0.12f,
                            static_cast<std::uint32_t>(uniform(0, 1e6f)), p_.hill);
        m.transform(
            Mesh::trs({0, 0, 0}, Vec3(0, uniform(0, 360), 0), Vec3(width * 0.5f, height, width * 0.5f)));
        // The lower limit for snow lets white run down the flanks; for grass only the nearly level
        // faces change. Rounded desert hills keep one colour.
        if (kind == "snow")
            paintTops(m, p_.hillTop, 0.45f);
        else if (kind == "grass")
            paintTops(m, p_.hillTop, 0.8f);
        return m;
    }

    const Landscape& l_;
    const Palette& p_;
    std::mt19937 rng_;
    std::uint32_t seed_;
};

// Metres the ground rises beyond the walkable square, towards the skyline.
float rise(float x, float z, float half, std::uint32_t seed) {
    // Distance outside the square, not from a circle. With half = 60, the point (110, 20) is 50
    // beyond, so t is 0.5 and the ground climbs a quarter of 4 to 18 metres, that is 1 to 4.5.
    // Inside the square the result is 0, so the ground there keeps the terrain's own height, and
    // squaring t makes the climb start without a visible edge.
    const float beyond = std::max(std::abs(x), std::abs(z)) - half;
    if (beyond <= 0) return 0;
    const float t = std::clamp(beyond / 100.0f, 0.0f, 1.0f);
    return t * t * (4.0f + 14.0f * noise(x, z, 55.0f, seed));
}

// Whether the segment a + t d, t in [0, 1], meets the box [lo, hi].
bool segmentMeetsBox(Vec3 a, Vec3 d, Vec3 lo, Vec3 hi) {
    float t0 = 0, t1 = 1;
    return clipToBox(a, d, lo, hi, t0, t1);
}

// Where the segment a + t d, t in [0, 1], crosses the triangle from either side, or -1.
float segmentTriangle(Vec3 a, Vec3 d, Vec3 p, Vec3 q, Vec3 r) {
    // The Möller-Trumbore test: u and v are the hit's weights on the two edges, and the point is
    // inside when neither is negative and their sum is at most 1. A determinant near zero means
    // the segment runs parallel to the triangle. Its sign is not tested, so both sides count.
    const Vec3 e1 = q - p, e2 = r - p;
    const Vec3 h = glm::cross(d, e2);
    const float det = glm::dot(e1, h);
    if (std::abs(det) < 1e-12f) return -1;
    const float inv = 1.0f / det;
    const Vec3 s = a - p;
    const float u = glm::dot(s, h) * inv;
    if (u < 0 || u > 1) return -1;
    const Vec3 qv = glm::cross(s, e1);
    const float v = glm::dot(d, qv) * inv;
    if (v < 0 || u + v > 1) return -1;
    const float t = glm::dot(e2, qv) * inv;
    return t >= 0 && t <= 1 ? t : -1;
}

} // namespace

bool Landscape::knownKind(const std::string& k) {
    return k == "grass" || k == "desert" || k == "snow";
}

std::string Landscape::validate() const {
    if (!knownKind(kind)) return "unknown kind '" + kind + "' (known: grass, desert, snow)";
    // Written as a negation so that NaN is refused too; `size <= 0` would let it through.
    if (!(size > 0) || size > 4000) return "size must be above 0 and at most 4000";
    return {};
}

const Terrain& Landscape::ground(float* cellSize) const {
    // A GroundCollider on the same object wins over the component's own terrain, so the ground
    // drawn follows the one collided with. A cell size of 0 or less falls back to 4.
    if (const GroundCollider* g = object() ? object()->get<GroundCollider>() : nullptr) {
        *cellSize = g->cellSize > 0 ? g->cellSize.get() : 4.0f;
        return g->terrain;
    }
    *cellSize = 4.0f;
    return terrain;
}

float Landscape::heightAt(float x, float z) const {
    float cell = 4;
    const Terrain& t = ground(&cell);
    // Answers from the terrain's grid alone; the climb that build adds outside the walkable square
    // is not in it.
    return t.gridHeight(x, z, cell);
}

// Sets the three colours and the fog range and leaves the other settings in `out` as they were.
void Landscape::palette(SkySettings& out) const {
    const Palette p = paletteOf(kind);
    out.sky = p.sky;
    out.horizon = p.horizon;
    out.fog = p.fog;
    out.fogStart = 80;
    out.fogEnd = kind == "snow" ? 520 : 640;
}

const std::vector<Landscape::Chunk>& Landscape::chunks() const {
    if (!built_) {
        build();
        built_ = true;
    }
    return chunks_;
}

Landscape::Solid Landscape::Solid::of(const Mesh& m) {
    Solid s{m.boundsMin(), m.boundsMax(), {}};
    // Writes out the indexed triangles as plain corner triples, so the search can step through
    // them three at a time.
    s.corners.reserve(m.indices.size());
    for (std::uint32_t i : m.indices)
        s.corners.push_back(m.positions[i]);
    return s;
}

std::optional<float> Landscape::treeOnSegment(Vec3 from, Vec3 to) const {
    // Without a build there are no trees to hit, and a sight test does not set off the costly
    // build itself.
    if (!built_) return std::nullopt;
    // The trees are stored in the object's space, so the segment is moved there instead of moving
    // every tree. Such a transform keeps proportions along a line, so the fraction found holds for
    // the world segment as well.
    const Mat4 toLocal = object() ? glm::inverse(object()->localToWorld()) : Mat4(1.0f);
    const Vec3 a = Vec3(toLocal * glm::vec4(from, 1.0f)), b = Vec3(toLocal * glm::vec4(to, 1.0f));
    const Vec3 d = b - a;
    // Above any possible hit, which lies in 0 to 1, so a value still over 1 at the end means
    // nothing was struck.
    float nearest = 2;
    for (const Solid& tree : trees_) {
        // The cheap box test spares the triangle search for trees the segment does not come near.
        if (!segmentMeetsBox(a, d, tree.lo, tree.hi)) continue;
        for (std::size_t i = 0; i + 2 < tree.corners.size(); i += 3) {
            const float t = segmentTriangle(a, d, tree.corners[i], tree.corners[i + 1], tree.corners[i + 2]);
            if (t >= 0 && t < nearest) nearest = t;
        }
    }
    if (nearest > 1) return std::nullopt;
    return nearest;
}

void Landscape::build() const {
    const Palette p = paletteOf(kind);
    // The multiplier keeps neighbouring seeds far apart: 1 gives 7936 and 2 gives 15855. The
    // offsets s + 1 to s + 3 used for the ground colours therefore do not run into the next
    // seed's.
    const auto s = static_cast<std::uint32_t>(seed) * 7919u + 17u;
    Builder b(*this, p, s);
    float cell = 4;
    const Terrain& t = ground(&cell);
    const GroundCollider* collider = object() ? object()->get<GroundCollider>() : nullptr;
    // Half the collider's longer side, or without a collider 0.3 of the size, which makes the
    // walkable square 60 percent of the width.
    const float walkHalf = collider ? std::max(collider->size->x, collider->size->y) * 0.5f : size * 0.3f;
    // Chunks are rounded to whole cells, so the ground may come out slightly larger or smaller
    // than `size`. Size 600 with cells of 4 gives 18.75, so 19 cells, chunks of 76 m and a half
    // width of 304.
    const int cellsPerChunk = std::max(1, static_cast<int>(std::round(size / kChunks / cell)));
    const float chunkSize = static_cast<float>(cellsPerChunk) * cell;
    const float half = chunkSize * kChunks * 0.5f;
    auto heightOf = [&](float x, float z) { return t.height(x, z) + rise(x, z, walkHalf, s); };
    const bool snowy = kind == "snow", desert = kind == "desert";

    std::vector<Mesh> nearChunks(kChunks * kChunks), farChunks(kChunks * kChunks);
    auto chunkIndex = [&](float x, float z) {
        // The clamp puts a point at or past the rim into the border chunk, which keeps the index
        // valid.
        const int i = std::clamp(static_cast<int>((x + half) / chunkSize), 0, kChunks - 1);
        const int j = std::clamp(static_cast<int>((z + half) / chunkSize), 0, kChunks - 1);
        return static_cast<std::size_t>(j * kChunks + i);
    };

    // Ground, coloured per face by broad patches, fine speckle and slope.
    auto groundColour = [&](Vec3 c, Vec3 n) {
        // Each pattern has its own seed offset, so patches, speckle and base variation do not line
        // up. The speckle below changes every 2 metres.
        const float patch = noise(c.x, c.z, 38.0f, s + 1);
        const float fine =
            hash(static_cast<int>(std::floor(c.x * 0.5f)), static_cast<int>(std::floor(c.z * 0.5f)), s + 2);
        Colour col = mix(p.groundA, p.groundB, patch);
        if (noise(c.x, c.z, 21.0f, s + 3) > 0.72f) col = mix(col, p.groundC, 0.7f);
        col = shade(col, 0.96f + 0.08f * fine);
        const float steep = 1.0f - n.y;
        // Starts where the normal's y falls under 0.92, about 23 degrees of slope, and reaches the
        // full slope colour at 0.67, about 48 degrees.
        if (steep > 0.08f) col = mix(col, p.slope, (steep - 0.08f) * 4.0f);
        return col;
    };
    // Ground of one chunk with `cells` cells a side, centred on (cx, cz).
    auto groundOf = [&](float cx, float cz, int cells) {
        // The grid works around its own middle, while heights and colours are sampled at the
        // chunk's place in the landscape. Neighbouring chunks thus get the same heights along a
        // shared edge, and the mesh itself is moved only at the end.
        Mesh g = Mesh::grid(
            {chunkSize, chunkSize}, cells, cells, [&](float x, float z) { return heightOf(x + cx, z + cz); },
            [&](Vec3 c, Vec3 n) { return groundColour(c + Vec3(cx, 0, cz), n); });
        // A skirt hangs from each edge, so where fine and coarse chunks meet no gap shows.
        const float h = chunkSize * 0.5f;
        // Listed in order around the square, so each edge runs on from the last and the skirts all
        // face the same way, in or out.
        const Vec3 corners[4] = {{-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}};
        for (int e = 0; e < 4; ++e) {
            const Vec3 a = corners[e], b = corners[(e + 1) % 4];
            for (int k = 0; k < cells; ++k) {
                const Vec3 p = glm::mix(a, b, static_cast<float>(k) / static_cast<float>(cells));
                const Vec3 q = glm::mix(a, b, static_cast<float>(k + 1) / static_cast<float>(cells));
                const Vec3 top0(p.x, heightOf(p.x + cx, p.z + cz), p.z),
                    top1(q.x, heightOf(q.x + cx, q.z + cz), q.z);
                // Coloured as if level, so the skirt matches the ground above it and not the
                // steep-slope colour.
                const Colour col = groundColour(Vec3(p.x + cx, top0.y, p.z + cz), Vec3(0, 1, 0));
                g.addQuad(top0, top1, top1 - Vec3(0, 3, 0), top0 - Vec3(0, 3, 0), col);
            }
        }
        g.transform(Mesh::trs({cx, 0, cz}));
        return g;
    };
    const int coarseCells = std::max(1, cellsPerChunk / kCoarse);
    for (int j = 0; j < kChunks; ++j)
        for (int i = 0; i < kChunks; ++i) {
            const float cx = -half + (static_cast<float>(i) + 0.5f) * chunkSize;
            const float cz = -half + (static_cast<float>(j) + 0.5f) * chunkSize;
            // Fine cells where things walk (the collider's own), coarse ones towards the skyline.
            const bool walked =
                std::abs(cx) - chunkSize * 0.5f < walkHalf && std::abs(cz) - chunkSize * 0.5f < walkHalf;
            const std::size_t k = static_cast<std::size_t>(j * kChunks + i);
            farChunks[k] = groundOf(cx, cz, coarseCells);
            // An unwalked chunk takes a copy of the coarse ground, because the two meshes receive
            // different things later. With chunks of 76 m and walkHalf = 100, the chunk centred at
            // 114 starts at 76 and is fine, while the one at 190 starts at 152 and is coarse.
            nearChunks[k] = walked ? groundOf(cx, cz, cellsPerChunk) : farChunks[k];
        }

    auto keptClear = [&](float x, float z) {
        // Measured in plan: the y of a clear point is ignored.
        for (const Vec3& c : clear)
            if (glm::length(Vec2(x - c.x, z - c.z)) < clearRadius) return true;
        return false;
    };
    // Places a mesh on the ground at (x, z), sunk a little so it never floats on a slope.
    // Small things are only drawn near by; big ones from afar too.
    auto place = [&](const Mesh& m, float x, float z, float turn, float scale, bool small = false) {
        const Mat4 at = Mesh::trs({x, heightOf(x, z) - 0.05f, z}, Vec3(0, turn, 0), Vec3(scale));
        nearChunks[chunkIndex(x, z)].append(m, at);
        if (!small) farChunks[chunkIndex(x, z)].append(m, at);
    };
    // Each tree is also kept whole as a solid for sight lines.
    auto plant = [&](const Mesh& m, float x, float z, float turn) {
        place(m, x, z, turn, 1);
        Mesh placed = m;
        // Has to repeat the transform in place, with a scale of 1, or sight lines would be blocked
        // somewhere other than where the tree is drawn. Shrubs and rocks skip this step and do not
        // block them.
        placed.transform(Mesh::trs({x, heightOf(x, z) - 0.05f, z}, Vec3(0, turn, 0)));
        trees_.push_back(Solid::of(placed));
    };
    // A point in the ring between `inner` and `outer`, evenly spread over its area.
    auto ringPoint = [&](float inner, float outer, float& x, float& z) {
        // The square is drawn and then rooted because area grows with the square of the radius.
        // Between 6 and 10 the middle draw is 68, a radius of about 8.2, with equal area on either
        // side; drawing the radius directly would crowd the inner edge.
        const float r = std::sqrt(b.uniform(inner * inner, outer * outer));
        const float a = b.uniform(0, 2 * kPi);
        x = r * std::cos(a);
        z = r * std::sin(a);
    };
    // Stops scattered things short of the ground's rim, and no more than 60 m past the walkable
    // square.
    const float reach = std::min(half * 0.92f, walkHalf + 60.0f);
    const float dens = std::clamp(density, 0.0f, 4.0f);
    // Rounds down, so a low density can remove a group entirely: 8 at density 0.1 is none.
    auto count = [&](float n) { return static_cast<int>(n * dens); };

    // Trees: a few in the play area, many around it.
    for (int k = 0; k < count(desert ? 110 : 190); ++k) {
        float x, z;
        // The first few go inside the play area, though not within 0.35 of its radius. A point
        // that falls in a clear spot is dropped and not drawn again, so the counts are upper
        // limits.
        const bool inside = k < count(8);
        ringPoint(inside ? playArea * 0.35f : playArea, inside ? playArea : reach, x, z);
        if (keptClear(x, z)) continue;
        // Cacti only in the desert and firs only in snow; on grass about three trees in ten are
        // firs.
        if (desert)
            plant(b.cactus(b.uniform(3.0f, 5.5f)), x, z, b.uniform(0, 360));
        else if (snowy || b.uniform(0, 1) < 0.3f)
            plant(b.fir(b.uniform(6.0f, 11.0f), snowy), x, z, b.uniform(0, 360));
        else
            plant(b.broadleaf(b.uniform(5.5f, 8.5f)), x, z, b.uniform(0, 360));
    }
    // Shrubs and rocks everywhere, thinner near the middle.
    for (int k = 0; k < count(140); ++k) {
        float x, z;
        ringPoint(6.0f, reach, x, z);
        if (keptClear(x, z)) continue;
        if (b.uniform(0, 1) < 0.55f)
            place(b.shrub(desert), x, z, b.uniform(0, 360), b.uniform(0.8f, 1.3f), true);
        else
            place(b.rock(b.uniform(0.4f, 1.6f), snowy), x, z, 0, 1, true);
    }
    // A few large boulders outside the play area.
    for (int k = 0; k < count(24); ++k) {
        float x, z;
        ringPoint(playArea * 1.2f, reach, x, z);
        // Left at the default for `small`, so boulders go into the coarse meshes too and do not
        // vanish with distance.
        if (!keptClear(x, z)) place(b.rock(b.uniform(2.0f, 4.5f), snowy), x, z, 0, 1);
    }
    // Grass tufts, or snow mounds and desert pebbles.
    for (int k = 0; k < count(snowy ? 60 : 500); ++k) {
        float x, z;
        ringPoint(2.0f, playArea * 2.0f, x, z);
        if (keptClear(x, z)) continue;
        if (snowy) {
            Mesh mound = Mesh::sphere(1.0f, 1, p.groundC);
            mound.transform(
                Mesh::trs({0, 0, 0}, Vec3(0, b.uniform(0, 360), 0),
                          Vec3(b.uniform(1.0f, 2.5f), b.uniform(0.25f, 0.5f), b.uniform(1.0f, 2.0f))));
            place(mound, x, z, 0, 1, true);
        } else if (desert) {
            // Only every fourth round leaves a pebble, at most 125 of the 500 at density 1, though
            // each round still draws its point.
            if (k % 4 == 0) place(b.rock(b.uniform(0.12f, 0.3f), false), x, z, 0, 1, true);
        } else {
            place(b.tuft(b.vary(mix(p.leavesB, p.groundC, b.uniform(0, 0.6f)), 0.1f)), x, z,
                  b.uniform(0, 360), b.uniform(0.8f, 1.4f), true);
        }
    }

    Mesh skyline;
    const float hillRing = half * 0.9f;
    for (int k = 0; k < 34; ++k) {
        // Even steps of about 0.185 radians, shifted by at most 0.06 either way, so neighbouring
        // hills cannot change places.
        const float a = static_cast<float>(k) / 34.0f * 2 * kPi + b.uniform(-0.06f, 0.06f);
        // The ring runs from 0.9 to 1.25 of the half width, so hills stand both on the rim and
        // past it and hide where the ground ends.
        const float r = hillRing + b.uniform(0.0f, half * 0.35f);
        const float w = b.uniform(90.0f, 170.0f);
        const float h = snowy    ? b.uniform(45.0f, 95.0f)
                        : desert ? b.uniform(22.0f, 50.0f)
                                 : b.uniform(25.0f, 55.0f);
        // Sunk by 4 metres so that the foot of a hill does not show above the ground.
        skyline.append(b.hill(w, h), Mesh::trs({r * std::cos(a), -4.0f, r * std::sin(a)}));
    }

    // Chunks whose middle lies nearer than this to the eye are drawn whole.
    const float farFrom = chunkSize * 1.3f;
    // Only drawn: kept small until the renderer has its copy, then freed.
    auto drawOnly = [](Mesh&& m) {
        m.compact();
        m.drawOnly = true;
        return std::make_shared<Mesh>(std::move(m));
    };
    // Row by row, in the order chunkIndex counts them. The meshes are moved out, so nothing may be
    // placed after this.
    for (std::size_t k = 0; k < nearChunks.size(); ++k)
        chunks_.push_back({drawOnly(std::move(nearChunks[k])), drawOnly(std::move(farChunks[k])), farFrom});
    auto hills = drawOnly(std::move(skyline));
    // The skyline comes last as a chunk of its own. Both levels share one mesh and the distance is
    // 0, so it looks the same from everywhere.
    chunks_.push_back({hills, hills, 0});
}

} // namespace dh
