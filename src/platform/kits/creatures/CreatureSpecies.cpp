/*
 * Describes five low-poly dinosaurs as lists of parts and turns single parts into meshes. The
 * small builders at the top only fill in Part records; each species function gathers them into a
 * list, and table() builds the lists once, at the first lookup. Geometry comes later: buildPart()
 * takes one Part and a skin colour and picks a mesh maker by shape, and the tubes, plates and
 * frills made here send every triangle through face(), which settles the winding. Part::core()
 * works on the same records without building a mesh.
 */
#include "platform/kits/creatures/CreatureSpecies.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/render/Mesh.h"

namespace dh {

namespace {

using Shape = CreatureSpecies::Shape;
using Paint = CreatureSpecies::Paint;
using Part = CreatureSpecies::Part;
using Ring = CreatureSpecies::Ring;

// Ring corners: few, for the low-poly look.
constexpr int bodySides = 8, limbSides = 6, smallSides = 4;

// Rings go in order along the path, each with a centre, a width and a height. loftMesh() uses the
// last two as radii, so with eight sides a ring of 0.5 by 0.4 comes out 1.0 wide and 0.8 high.
Part loft(std::string path, std::vector<Ring> rings, Paint paint = Paint::Skin, int sides = bodySides) {
    Part p;
    p.path = std::move(path);
    p.shape = Shape::Loft;
    p.rings = std::move(rings);
    p.paint = paint;
    p.sides = sides;
    return p;
}

// A radiusTo of 0 makes a spike. buildPart() then leaves the `from` end open, so a spike has to be
// rooted in another part or the hole shows.
Part limb(std::string path, Vec3 from, Vec3 to, float radiusFrom, float radiusTo, Paint paint = Paint::Skin,
          int sides = limbSides) {
    Part p;
    p.path = std::move(path);
    p.shape = Shape::Limb;
    p.a = from;
    p.b = to;
    p.radiusFrom = radiusFrom;
    p.radiusTo = radiusTo;
    p.paint = paint;
    p.sides = sides;
    return p;
}

// Stores the centre in a and the size in b. What b means depends on the shape: radii for a sphere,
// but full extents for a plate or a frill.
Part solid(std::string path, Shape shape, Vec3 centre, Vec3 size, Paint paint) {
    Part p;
    p.path = std::move(path);
    p.shape = shape;
    p.a = centre;
    p.b = size;
    p.paint = paint;
    return p;
}

Part ball(std::string path, Vec3 centre, Vec3 radii, Paint paint) {
    return solid(std::move(path), Shape::Sphere, centre, radii, paint);
}

// Both eyes, mirrored across the head.
void eyes(std::vector<Part>& parts, const std::string& head, Vec3 at, float radius) {
    // The second eye is the first with X negated, so `at` must lie off the middle plane or the two
    // would coincide.
    parts.push_back(ball(head, at, Vec3(radius), Paint::Eye));
    parts.push_back(ball(head, {-at.x, at.y, at.z}, Vec3(radius), Paint::Eye));
}

// A row of teeth along both sides of a jaw's edge, pointing down (upper jaw) or up (lower jaw).
void teeth(std::vector<Part>& parts, const std::string& jaw, std::initializer_list<Vec3> along, float length,
           float radius) {
    // The sign of `length` sets the direction: trex() passes -0.17 for the upper teeth and 0.14
    // for the lower. Each listed point gives a mirrored pair, so four points make eight teeth.
    for (const Vec3& t : along)
        for (float side : {1.0f, -1.0f}) {
            const Vec3 base(t.x * side, t.y, t.z);
            parts.push_back(limb(jaw, base, base + Vec3(0, length, 0), radius, 0, Paint::Horn, smallSides));
        }
}

// A foot's toes: from the ankle forward and out, with a nail on each.
void toes(std::vector<Part>& parts, const std::string& leg, Vec3 ankle, float spread, float reach, float drop,
          float radius) {
    // The middle toe takes the full reach and the outer two 85 per cent of it: a reach of 0.7 puts
    // their tips 0.595 ahead of the ankle.
    for (float side : {-1.0f, 0.0f, 1.0f}) {
        const Vec3 tip = ankle + Vec3(spread * side, -drop, reach * (side == 0 ? 1.0f : 0.85f));
        parts.push_back(limb(leg, ankle, tip, radius, radius * 0.55f, Paint::Skin, smallSides + 1));
        // The nail's base has 0.5 of the toe's radius where the toe still has 0.55, so the toe's
        // end covers the nail's open base.
        parts.push_back(limb(leg, tip, tip + Vec3(spread * side * 0.15f, -radius * 0.4f, radius * 1.6f),
                             radius * 0.5f, 0, Paint::Horn, smallSides));
    }
}

// A column leg for the four-footed: thigh, shin and a round foot with three nails at the front.
void columnLeg(std::vector<Part>& parts, const std::string& leg, float thigh, float knee, float foot,
               float ground) {
    // `ground` is the height of the sole in the leg's own space, and so negative. With -1.5 and a
    // foot of 0.2 the knee comes to -0.78 and the ankle to -1.32.
    const float kneeY = ground * 0.52f, ankleY = ground + foot * 0.9f;
    parts.push_back(loft(leg,
                         {{{0, thigh * 0.5f, 0}, thigh, thigh * 1.15f},
                          {{0, kneeY * 0.5f, 0.02f}, thigh * 0.92f, thigh},
                          {{0, kneeY, 0.05f}, knee, knee * 1.05f}},
                         Paint::Skin, limbSides));
    // The shin begins at the centre and width of the thigh's last ring, and the foot below begins
    // where the shin ends, so the leg shows no step at its joints.
    parts.push_back(limb(leg, {0, kneeY, 0.05f}, {0, ankleY, 0.02f}, knee, foot * 0.85f));
    parts.push_back(limb(leg, {0, ankleY, 0.02f}, {0, ground, 0.08f}, foot * 0.85f, foot, Paint::Skin));
    for (float side : {-1.0f, 0.0f, 1.0f}) {
        // The base is raised by 0.3 of the foot and the tip lowered by the same amount less 0.02,
        // so the nails end 0.02 above the ground for a foot of any size.
        const Vec3 base(side * foot * 0.55f, ground + foot * 0.3f, 0.08f + foot * (side == 0 ? 0.75f : 0.6f));
        parts.push_back(limb(leg, base, base + Vec3(side * foot * 0.05f, 0.02f - foot * 0.3f, foot * 0.32f),
                             foot * 0.22f, 0, Paint::Horn, smallSides));
    }
}

// Several entries may share a path: the skull, the brow ridges, the mouth box, the eyes and the
// upper teeth are all in the head's space. Where one part continues another, the sizes at the
// joint must agree: Tail1 ends in a ring of 0.5 by 0.55 and Tail2 begins with the same, just ahead
// of its own origin so that the two overlap. Change one and the other has to follow. The organs
// are centred on their own origins, so their place in the body is the template's to set.
std::vector<Part> trex() {
    std::vector<Part> p = {
        loft("Body", {{{0, 0.2f, -2.5f}, 0.72f, 0.8f},
                      {{0, 0.1f, -1.5f}, 0.98f, 1.1f},
                      {{0, 0, -0.3f}, 1.08f, 1.22f},
                      {{0, -0.05f, 0.9f}, 1.02f, 1.18f},
                      {{0, 0.1f, 1.9f}, 0.85f, 1.0f},
                      {{0, 0.45f, 2.55f}, 0.62f, 0.7f}}),
        loft("Body/Neck", {{{0, -0.1f, -0.1f}, 0.66f, 0.74f},
                           {{0, 0.7f, 0.55f}, 0.55f, 0.6f},
                           {{0, 1.35f, 1.05f}, 0.47f, 0.5f}}),
        loft("Body/Neck/Head", {{{0, 0.2f, -0.2f}, 0.46f, 0.5f},
                                {{0, 0.22f, 0.35f}, 0.55f, 0.5f},
                                {{0, 0.2f, 0.95f}, 0.46f, 0.4f},
                                {{0, 0.12f, 1.5f}, 0.36f, 0.3f},
                                {{0, 0.05f, 1.98f}, 0.22f, 0.18f}}),
        // Brow ridges over the eyes.
        limb("Body/Neck/Head", {0.34f, 0.66f, 0.25f}, {0.33f, 0.62f, 0.85f}, 0.09f, 0, Paint::Dark,
             smallSides),
        limb("Body/Neck/Head", {-0.34f, 0.66f, 0.25f}, {-0.33f, 0.62f, 0.85f}, 0.09f, 0, Paint::Dark,
             smallSides),
        solid("Body/Neck/Head", Shape::Box, {0, -0.22f, 1.0f}, {0.56f, 0.12f, 1.6f}, Paint::Mouth),
        loft("Body/Neck/Head/Jaw", {{{0, 0, -0.25f}, 0.44f, 0.2f},
                                    {{0, -0.06f, 0.6f}, 0.4f, 0.17f},
                                    {{0, -0.1f, 1.3f}, 0.3f, 0.13f},
                                    {{0, -0.12f, 1.72f}, 0.17f, 0.08f}}),
        ball("Body/Neck/Head/Brain", {0, 0, 0}, {0.3f, 0.25f, 0.3f}, Paint::Brain),
        ball("Body/Heart", {0, 0, 0}, {0.5f, 0.55f, 0.5f}, Paint::Heart),
        ball("Body/Lung", {0, 0, 0}, {0.8f, 0.6f, 0.8f}, Paint::Lung),
        // The plates a shot can knock off: bony shields on the flanks and the shoulders.
        loft("Body/ArmourL",
             {{{0, 0, -0.9f}, 0.05f, 0.3f}, {{0.02f, 0, 0}, 0.13f, 0.58f}, {{0, 0, 0.9f}, 0.05f, 0.3f}},
             Paint::Dark, limbSides),
        loft("Body/ArmourR",
             {{{0, 0, -0.9f}, 0.05f, 0.3f}, {{-0.02f, 0, 0}, 0.13f, 0.58f}, {{0, 0, 0.9f}, 0.05f, 0.3f}},
             Paint::Dark, limbSides),
        loft("Body/Armour1",
             {{{0, 0, -0.6f}, 0.22f, 0.05f}, {{0, 0.02f, 0}, 0.45f, 0.12f}, {{0, 0, 0.6f}, 0.22f, 0.05f}},
             Paint::Dark, limbSides),
        loft("Body/Tail1", {{{0, 0, 0.3f}, 0.72f, 0.8f},
                            {{0, -0.1f, -1.2f}, 0.62f, 0.68f},
                            {{0, -0.24f, -2.5f}, 0.5f, 0.55f}}),
        loft("Body/Tail1/Tail2", {{{0, 0, 0.1f}, 0.5f, 0.55f},
                                  {{0, -0.12f, -1.1f}, 0.4f, 0.42f},
                                  {{0, -0.22f, -2.3f}, 0.3f, 0.3f}}),
        loft("Body/Tail1/Tail2/Tail3",
             {{{0, 0, 0.1f}, 0.3f, 0.3f}, {{0, -0.12f, -1.2f}, 0.18f, 0.18f}, {{0, -0.22f, -2.3f}, 0, 0}},
             Paint::Skin, limbSides),
    };
    eyes(p, "Body/Neck/Head", {0.44f, 0.36f, 0.7f}, 0.075f);
    teeth(p, "Body/Neck/Head",
          {{0.4f, -0.18f, 0.6f}, {0.36f, -0.14f, 1.0f}, {0.3f, -0.12f, 1.4f}, {0.2f, -0.1f, 1.75f}}, -0.17f,
          0.05f);
    // The lower teeth go under the Jaw path and are measured from the jaw's origin, not the
    // head's.
    teeth(p, "Body/Neck/Head/Jaw", {{0.33f, 0.08f, 0.8f}, {0.26f, 0.05f, 1.25f}}, 0.14f, 0.045f);
    for (const char* side : {"L", "R"}) {
        const std::string arm = std::string("Body/Arm") + side, leg = std::string("Body/LegB") + side;
        // Left is +X, as it is for HornL of the triceratops. Multiplying the X values by this sign
        // mirrors one set of numbers for both sides.
        const float x = side[0] == 'L' ? 1.0f : -1.0f;
        p.push_back(limb(arm, {0, 0, 0}, {0.05f * x, -0.4f, 0.25f}, 0.15f, 0.1f));
        p.push_back(limb(arm, {0.05f * x, -0.4f, 0.25f}, {0.05f * x, -0.45f, 0.6f}, 0.1f, 0.07f));
        // Claws start at a radius of 0.05 inside a wrist that ends at 0.07, which hides their open
        // bases.
        p.push_back(limb(arm, {0.05f * x, -0.45f, 0.6f}, {0.1f * x, -0.62f, 0.72f}, 0.05f, 0, Paint::Horn,
                         smallSides));
        p.push_back(
            limb(arm, {0.05f * x, -0.45f, 0.6f}, {0, -0.62f, 0.74f}, 0.05f, 0, Paint::Horn, smallSides));
        p.push_back(loft(leg, {{{0, 0.35f, -0.1f}, 0.5f, 0.75f},
                               {{0, -0.7f, 0.25f}, 0.47f, 0.6f},
                               {{0, -1.95f, 0.5f}, 0.3f, 0.35f}}));
        // Thigh, shin and ankle form a chain in which each piece starts at the point and width
        // where the one before it ended: 0.3 at the knee, 0.19 at the heel. Moving a joint means
        // changing both pieces.
        p.push_back(limb(leg, {0, -1.95f, 0.5f}, {0, -3.3f, -0.2f}, 0.3f, 0.19f));
        p.push_back(limb(leg, {0, -3.3f, -0.2f}, {0, -3.82f, 0.1f}, 0.19f, 0.16f));
        // With a drop of 0.04 the toe tips lie 3.9 below the leg's origin.
        toes(p, leg, {0, -3.86f, 0.1f}, 0.24f, 0.7f, 0.04f, 0.11f);
    }
    return p;
}

// Follows the plan of trex() with a body loft 1.47 long instead of 5.05. It has one claw on each
// hand, teeth in the upper jaw only, and no armour or brow ridges.
std::vector<Part> raptor() {
    std::vector<Part> p = {
        loft("Body", {{{0, 0.05f, -0.75f}, 0.15f, 0.17f},
                      {{0, 0, -0.35f}, 0.23f, 0.27f},
                      {{0, -0.02f, 0.1f}, 0.25f, 0.3f},
                      {{0, 0.02f, 0.45f}, 0.21f, 0.25f},
                      {{0, 0.1f, 0.72f}, 0.14f, 0.16f}}),
        loft("Body/Neck", {{{0, -0.02f, -0.05f}, 0.13f, 0.15f},
                           {{0, 0.3f, 0.2f}, 0.1f, 0.11f},
                           {{0, 0.55f, 0.42f}, 0.09f, 0.1f}}),
        loft("Body/Neck/Head", {{{0, 0.06f, -0.08f}, 0.11f, 0.12f},
                                {{0, 0.07f, 0.12f}, 0.13f, 0.12f},
                                {{0, 0.05f, 0.35f}, 0.1f, 0.09f},
                                {{0, 0.02f, 0.56f}, 0.06f, 0.055f}}),
        solid("Body/Neck/Head", Shape::Box, {0, -0.05f, 0.3f}, {0.14f, 0.04f, 0.44f}, Paint::Mouth),
        loft("Body/Neck/Head/Jaw", {{{0, 0, -0.05f}, 0.1f, 0.05f},
                                    {{0, -0.025f, 0.3f}, 0.08f, 0.04f},
                                    {{0, -0.03f, 0.46f}, 0.045f, 0.025f}}),
        ball("Body/Neck/Head/Brain", {0, 0, 0}, {0.08f, 0.07f, 0.08f}, Paint::Brain),
        ball("Body/Heart", {0, 0, 0}, {0.13f, 0.14f, 0.13f}, Paint::Heart),
        ball("Body/Lung", {0, 0, 0}, {0.2f, 0.15f, 0.2f}, Paint::Lung),
        loft("Body/Tail1", {{{0, 0, 0.1f}, 0.15f, 0.17f}, {{0, 0, -0.8f}, 0.12f, 0.13f}}, Paint::Skin,
             limbSides),
        loft("Body/Tail1/Tail2", {{{0, 0, 0.05f}, 0.12f, 0.13f}, {{0, 0, -0.8f}, 0.07f, 0.08f}}, Paint::Skin,
             limbSides),
        loft("Body/Tail1/Tail2/Tail3", {{{0, 0, 0.05f}, 0.07f, 0.08f}, {{0, 0, -0.85f}, 0, 0}}, Paint::Skin,
             limbSides),
    };
    eyes(p, "Body/Neck/Head", {0.12f, 0.11f, 0.15f}, 0.03f);
    teeth(p, "Body/Neck/Head", {{0.09f, -0.03f, 0.22f}, {0.07f, -0.02f, 0.36f}, {0.05f, -0.01f, 0.48f}},
          -0.05f, 0.015f);
    for (const char* side : {"L", "R"}) {
        const std::string arm = std::string("Body/Arm") + side, leg = std::string("Body/LegB") + side;
        const float x = side[0] == 'L' ? 1.0f : -1.0f;
        p.push_back(limb(arm, {0, 0, 0}, {0.03f * x, -0.17f, 0.08f}, 0.05f, 0.035f));
        p.push_back(limb(arm, {0.03f * x, -0.17f, 0.08f}, {0.03f * x, -0.2f, 0.22f}, 0.035f, 0.025f));
        p.push_back(limb(arm, {0.03f * x, -0.2f, 0.22f}, {0.05f * x, -0.28f, 0.27f}, 0.02f, 0, Paint::Horn,
                         smallSides));
        // The last thigh ring, 0.08 by 0.09, is slightly larger than the shin's starting radius of
        // 0.075, so the shin's top is tucked inside it.
        p.push_back(loft(leg, {{{0, 0.1f, -0.05f}, 0.13f, 0.2f},
                               {{0, -0.22f, 0.05f}, 0.12f, 0.16f},
                               {{0, -0.5f, 0.08f}, 0.08f, 0.09f}}));
        p.push_back(limb(leg, {0, -0.5f, 0.08f}, {0, -0.85f, -0.12f}, 0.075f, 0.05f));
        p.push_back(limb(leg, {0, -0.85f, -0.12f}, {0, -1.0f, 0.02f}, 0.05f, 0.04f));
        toes(p, leg, {0, -1.0f, 0.02f}, 0.06f, 0.2f, 0.02f, 0.03f);
        // The sickle claw, held up off the ground.
        p.push_back(limb(leg, {0.03f * x, -0.99f, 0.05f}, {0.04f * x, -0.93f, 0.15f}, 0.025f, 0, Paint::Horn,
                         smallSides));
    }
    return p;
}

// The frill and the three horns have paths of their own, so their coordinates start from their own
// origins and not from the head's. Each brow horn is two limbs: the first stops at a radius of
// 0.075 and is closed by a dome, which covers the open base of the second, pointed one.
std::vector<Part> triceratops() {
    std::vector<Part> p = {
        loft("Body", {{{0, 0.1f, -2.15f}, 0.6f, 0.55f},
                      {{0, 0.05f, -1.3f}, 0.95f, 0.9f},
                      {{0, 0.05f, -0.2f}, 1.05f, 1.0f},
                      {{0, 0, 0.9f}, 0.98f, 0.95f},
                      {{0, -0.05f, 1.75f}, 0.78f, 0.75f},
                      {{0, -0.1f, 2.2f}, 0.6f, 0.58f}}),
        loft("Body/Neck",
             {{{0, 0, -0.1f}, 0.65f, 0.6f}, {{0, 0, 0.45f}, 0.6f, 0.55f}, {{0, 0, 0.85f}, 0.55f, 0.5f}}),
        loft("Body/Neck/Head", {{{0, 0.05f, -0.1f}, 0.5f, 0.5f},
                                {{0, 0.1f, 0.4f}, 0.52f, 0.5f},
                                {{0, 0.05f, 0.95f}, 0.4f, 0.42f},
                                {{0, -0.05f, 1.35f}, 0.26f, 0.32f},
                                {{0, -0.15f, 1.6f}, 0.1f, 0.15f}}),
        // The beak.
        limb("Body/Neck/Head", {0, -0.1f, 1.4f}, {0, -0.33f, 1.78f}, 0.16f, 0, Paint::Dark, limbSides),
        solid("Body/Neck/Head", Shape::Box, {0, -0.32f, 0.85f}, {0.5f, 0.1f, 1.0f}, Paint::Mouth),
        loft("Body/Neck/Head/Jaw", {{{0, 0, -0.2f}, 0.42f, 0.18f},
                                    {{0, 0, 0.5f}, 0.35f, 0.16f},
                                    {{0, -0.05f, 1.05f}, 0.18f, 0.1f},
                                    {{0, -0.1f, 1.3f}, 0, 0}}),
        solid("Body/Neck/Head/Frill", Shape::Frill, {0, 0.45f, 0}, {2.3f, 1.1f, 0.12f}, Paint::Skin),
        // Brow horns: long, forward and a little up, bending in two.
        limb("Body/Neck/Head/HornL", {0, 0, 0}, {0.08f, 0.3f, 0.55f}, 0.12f, 0.075f, Paint::Horn),
        limb("Body/Neck/Head/HornL", {0.08f, 0.3f, 0.55f}, {0.1f, 0.38f, 1.2f}, 0.075f, 0, Paint::Horn),
        limb("Body/Neck/Head/HornR", {0, 0, 0}, {-0.08f, 0.3f, 0.55f}, 0.12f, 0.075f, Paint::Horn),
        limb("Body/Neck/Head/HornR", {-0.08f, 0.3f, 0.55f}, {-0.1f, 0.38f, 1.2f}, 0.075f, 0, Paint::Horn),
        limb("Body/Neck/Head/HornNose", {0, -0.05f, -0.05f}, {0, 0.35f, 0.15f}, 0.12f, 0, Paint::Horn),
        ball("Body/Neck/Head/Brain", {0, 0, 0}, {0.22f, 0.18f, 0.22f}, Paint::Brain),
        ball("Body/Heart", {0, 0, 0}, {0.4f, 0.45f, 0.4f}, Paint::Heart),
        ball("Body/Lung", {0, 0, 0}, {0.65f, 0.5f, 0.65f}, Paint::Lung),
        loft("Body/Tail1", {{{0, 0, 0.2f}, 0.6f, 0.55f},
                            {{0, -0.07f, -0.7f}, 0.45f, 0.4f},
                            {{0, -0.14f, -1.45f}, 0.33f, 0.3f}}),
        loft("Body/Tail1/Tail2",
             {{{0, 0, 0.05f}, 0.33f, 0.3f}, {{0, -0.08f, -0.8f}, 0.2f, 0.18f}, {{0, -0.14f, -1.45f}, 0, 0}},
             Paint::Skin, limbSides),
    };
    eyes(p, "Body/Neck/Head", {0.45f, 0.32f, 0.55f}, 0.07f);
    for (const char* leg : {"Body/LegFL", "Body/LegFR"})
        columnLeg(p, leg, 0.34f, 0.27f, 0.24f, -1.4f);
    // The hind legs reach 0.1 further down than the front ones, so their origins must sit 0.1
    // higher for the four feet to stand level.
    for (const char* leg : {"Body/LegBL", "Body/LegBR"})
        columnLeg(p, leg, 0.44f, 0.31f, 0.26f, -1.5f);
    return p;
}

// The five plates differ only in height, rising from 0.8 to 1.3 at the third and falling to 0.9 at
// the last. Each is centred on its own origin, so half of its height lies below that point.
std::vector<Part> stegosaurus() {
    std::vector<Part> p = {
        loft("Body", {{{0, 0.1f, -2.35f}, 0.5f, 0.55f},
                      {{0, 0.2f, -1.4f}, 0.82f, 1.0f},
                      {{0, 0.15f, -0.3f}, 0.92f, 1.08f},
                      {{0, 0, 0.9f}, 0.85f, 0.9f},
                      {{0, -0.2f, 1.8f}, 0.62f, 0.62f},
                      {{0, -0.38f, 2.25f}, 0.42f, 0.42f}}),
        loft("Body/Neck", {{{0, 0, -0.1f}, 0.42f, 0.42f},
                           {{0, -0.08f, 0.45f}, 0.3f, 0.3f},
                           {{0, -0.15f, 0.9f}, 0.22f, 0.24f}}),
        loft("Body/Neck/Head", {{{0, 0.02f, -0.05f}, 0.17f, 0.18f},
                                {{0, 0.03f, 0.3f}, 0.19f, 0.17f},
                                {{0, 0, 0.6f}, 0.13f, 0.12f},
                                {{0, -0.03f, 0.82f}, 0.07f, 0.07f}}),
        solid("Body/Neck/Head", Shape::Box, {0, -0.12f, 0.4f}, {0.2f, 0.05f, 0.6f}, Paint::Mouth),
        loft("Body/Neck/Head/Jaw", {{{0, 0.05f, -0.05f}, 0.14f, 0.07f},
                                    {{0, 0.03f, 0.45f}, 0.11f, 0.06f},
                                    {{0, 0.03f, 0.68f}, 0.06f, 0.04f}}),
        ball("Body/Neck/Head/Brain", {0, 0, 0}, {0.1f, 0.08f, 0.1f}, Paint::Brain),
        ball("Body/Heart", {0, 0, 0}, {0.38f, 0.42f, 0.38f}, Paint::Heart),
        ball("Body/Lung", {0, 0, 0}, {0.6f, 0.45f, 0.6f}, Paint::Lung),
        solid("Body/Plate1", Shape::Plate, {0, 0, 0}, {0.16f, 0.8f, 0.85f}, Paint::Dark),
        solid("Body/Plate2", Shape::Plate, {0, 0, 0}, {0.16f, 1.1f, 0.85f}, Paint::Dark),
        solid("Body/Plate3", Shape::Plate, {0, 0, 0}, {0.16f, 1.3f, 0.85f}, Paint::Dark),
        solid("Body/Plate4", Shape::Plate, {0, 0, 0}, {0.16f, 1.2f, 0.85f}, Paint::Dark),
        solid("Body/Plate5", Shape::Plate, {0, 0, 0}, {0.16f, 0.9f, 0.85f}, Paint::Dark),
        loft("Body/Tail1", {{{0, 0, 0.2f}, 0.5f, 0.55f}, {{0, -0.13f, -1.35f}, 0.36f, 0.4f}}),
        loft("Body/Tail1/Tail2", {{{0, 0, 0.05f}, 0.36f, 0.4f}, {{0, -0.12f, -1.25f}, 0.22f, 0.24f}},
             Paint::Skin, limbSides),
        loft("Body/Tail1/Tail2/Tail3", {{{0, 0, 0.05f}, 0.22f, 0.24f}, {{0, -0.12f, -1.3f}, 0, 0}},
             Paint::Skin, limbSides),
    };
    // The tail's four spikes.
    for (float x : {1.0f, -1.0f}) {
        // The front pair of spikes is the thicker one and reaches further out; the rear pair,
        // rooted 0.25 further back, is thinner and rises higher. Both are given in the space of
        // the last tail part and so go wherever it goes.
        p.push_back(limb("Body/Tail1/Tail2/Tail3", {0.08f * x, 0, -0.7f}, {0.7f * x, 0.4f, -1.1f}, 0.09f, 0,
                         Paint::Horn));
        p.push_back(limb("Body/Tail1/Tail2/Tail3", {0.06f * x, 0, -0.95f}, {0.6f * x, 0.5f, -1.3f}, 0.08f, 0,
                         Paint::Horn));
    }
    eyes(p, "Body/Neck/Head", {0.17f, 0.09f, 0.3f}, 0.04f);
    for (const char* leg : {"Body/LegFL", "Body/LegFR"})
        columnLeg(p, leg, 0.3f, 0.23f, 0.2f, -1.5f);
    // A hind leg is 0.7 longer than a front one here, a difference the origins of the legs have to
    // make up.
    for (const char* leg : {"Body/LegBL", "Body/LegBR"})
        columnLeg(p, leg, 0.44f, 0.32f, 0.24f, -2.2f);
    return p;
}

// The neck is a single part of six rings, so its curve is fixed in the mesh. It climbs almost 7
// while going forward less than 3, and loftMesh() tilts each ring to stand across that steep path.
std::vector<Part> brachio() {
    std::vector<Part> p = {
        loft("Body", {{{0, 0.25f, -3.3f}, 0.9f, 0.95f},
                      {{0, 0.05f, -2.0f}, 1.3f, 1.45f},
                      {{0, 0, -0.4f}, 1.42f, 1.6f},
                      {{0, 0.05f, 1.3f}, 1.35f, 1.55f},
                      {{0, 0.4f, 2.5f}, 1.1f, 1.2f},
                      {{0, 0.85f, 3.15f}, 0.85f, 0.9f}}),
        loft("Body/Neck", {{{0, -0.2f, -0.1f}, 0.9f, 0.95f},
                           {{0, 1.2f, 0.75f}, 0.7f, 0.72f},
                           {{0, 3.0f, 1.6f}, 0.52f, 0.52f},
                           {{0, 4.8f, 2.2f}, 0.42f, 0.42f},
                           {{0, 6.3f, 2.5f}, 0.35f, 0.36f},
                           {{0, 6.75f, 2.62f}, 0.3f, 0.3f}}),
        loft("Body/Neck/Head", {{{0, 0.05f, -0.1f}, 0.27f, 0.3f},
                                {{0, 0.12f, 0.3f}, 0.3f, 0.3f},
                                {{0, 0.02f, 0.7f}, 0.24f, 0.22f},
                                {{0, -0.02f, 1.0f}, 0.2f, 0.15f}}),
        // The crest over the nostrils.
        loft("Body/Neck/Head",
             {{{0, 0.3f, 0}, 0.16f, 0.1f}, {{0, 0.44f, 0.3f}, 0.2f, 0.14f}, {{0, 0.3f, 0.58f}, 0.12f, 0.07f}},
             Paint::Skin, limbSides),
        solid("Body/Neck/Head", Shape::Box, {0, -0.14f, 0.55f}, {0.34f, 0.06f, 0.8f}, Paint::Mouth),
        loft(
            "Body/Neck/Head/Jaw",
            {{{0, 0, -0.1f}, 0.24f, 0.08f}, {{0, 0, 0.5f}, 0.21f, 0.07f}, {{0, 0.02f, 0.85f}, 0.17f, 0.05f}}),
        ball("Body/Neck/Head/Brain", {0, 0, 0}, {0.16f, 0.13f, 0.16f}, Paint::Brain),
        ball("Body/Heart", {0, 0, 0}, {0.55f, 0.6f, 0.55f}, Paint::Heart),
        ball("Body/Lung", {0, 0, 0}, {1, 0.8f, 1}, Paint::Lung),
        loft("Body/Tail1", {{{0, 0, 0.3f}, 0.9f, 0.95f}, {{0, -0.26f, -2.65f}, 0.6f, 0.62f}}),
        loft("Body/Tail1/Tail2", {{{0, 0, 0.1f}, 0.6f, 0.62f}, {{0, -0.24f, -2.45f}, 0.3f, 0.32f}},
             Paint::Skin, limbSides),
        loft("Body/Tail1/Tail2/Tail3", {{{0, 0, 0.1f}, 0.3f, 0.32f}, {{0, -0.24f, -2.6f}, 0, 0}}, Paint::Skin,
             limbSides),
    };
    eyes(p, "Body/Neck/Head", {0.28f, 0.22f, 0.35f}, 0.05f);
    // Unlike the other four-footed species, this one has the longer legs in front: 4.8 against
    // 3.6, so the front origins belong 1.2 higher than the hind ones.
    for (const char* leg : {"Body/LegFL", "Body/LegFR"})
        columnLeg(p, leg, 0.62f, 0.45f, 0.4f, -4.8f);
    for (const char* leg : {"Body/LegBL", "Body/LegBR"})
        columnLeg(p, leg, 0.75f, 0.52f, 0.44f, -3.6f);
    return p;
}

// Every species' parts, in the part objects' own spaces (metres; +Z forward, +Y up). The part
// objects themselves, their places and colliders are in the species' templates.
const std::vector<CreatureSpecies>& table() {
    // A function-local static is built once, at the first call, even when several threads arrive
    // together. It is const and lives until the program ends, so the pointers that find() returns
    // stay valid.
    static const std::vector<CreatureSpecies> species = {
        {"TRex", trex()},
        {"Raptor", raptor()},
        {"Triceratops", triceratops()},
        {"Stegosaurus", stegosaurus()},
        {"Brachio", brachio()},
    };
    return species;
}

// At t = 0 the result is a, at t = 1 it is b. The alpha is set to 1 whatever the inputs hold, and
// t is not clamped, so callers keep it within 0 to 1.
Colour mix(Colour a, Colour b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

// The colour of a point of a part's skin, from the direction it faces away from the part's core:
// the belly light, the back dark, smoothly between.
using Tint = Colour (*)(Colour, Vec3);
Colour bellyToBack(Colour c, Vec3 out) {
    const float len = glm::length(out);
    // A point right on the core has no direction. It counts as facing sideways, which avoids
    // dividing by zero.
    const float up = len > 1e-6f ? out.y / len : 0.0f;
    // Facing sideways gives 0.5, halfway between belly and back. The factor 0.65 makes the ends
    // saturate early: from an `up` of about 0.77, some 40 degrees off vertical, the colour is
    // fully the back's, and likewise the belly's below.
    const float t = std::clamp(0.5f + 0.65f * up, 0.0f, 1.0f);
    const Colour belly = mix(c, {0.9f, 0.84f, 0.68f, 1}, 0.42f);
    const Colour back = {c.r * 0.78f, c.g * 0.78f, c.b * 0.78f, c.a};
    // The cubic eases in and out so that no band shows where the clamp begins: a t of 0.25 becomes
    // about 0.16, while 0.5 stays 0.5.
    return mix(belly, back, t * t * (3 - 2 * t));
}
// Ignores the direction but keeps the signature of Tint, so buildPart() can choose between the two
// by pointer.
Colour flat(Colour c, Vec3) {
    return c;
}

// One triangle, wound so that its front faces away from `inside`, with a colour per corner.
void face(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Colour ca, Colour cb, Colour cc, Vec3 inside) {
    // The normal is compared with the direction from `inside` to the triangle's middle. A negative
    // result means the front looks inwards, so two corners trade places and their colours go with
    // them. Callers may therefore list corners in either order, but `inside` must lie on the inner
    // side of the triangle's plane.
    if (glm::dot(glm::cross(b - a, c - a), (a + b + c) / 3.0f - inside) < 0) {
        std::swap(b, c);
        std::swap(cb, cc);
    }
    m.addTriangle(a, b, c, ca);
    // The triangle is added in one colour and the second and third corners are then repainted.
    // This needs addTriangle() to append one colour per corner, in the order given.
    m.colours[m.colours.size() - 2] = cb;
    m.colours[m.colours.size() - 1] = cc;
}

// Projects p onto the line and clamps the result to the ends. From (0,0,0) to (0,0,2), a point at
// z = 3 gives 6 / 4 = 1.5, clamped to 1, and so the far end. A segment of almost no length returns
// a instead of dividing by zero.
Vec3 nearestOnSegment(Vec3 a, Vec3 b, Vec3 p) {
    const Vec3 d = b - a;
    const float l2 = glm::dot(d, d);
    return l2 > 1e-12f ? a + d * std::clamp(glm::dot(p - a, d) / l2, 0.0f, 1.0f) : a;
}

// A tube through the rings. Each ring stands across the path at its centre; an end ring of zero
// size closes the tube in a point, any other end gets a low dome.
Mesh loftMesh(const std::vector<Ring>& rings, int sides, Colour colour, Tint tint, bool capStart = true) {
    Mesh m;
    const std::size_t n = rings.size();
    // One ring has no direction to run in, so fewer than two give an empty mesh.
    if (n < 2) return m;
    sides = std::clamp(sides, 3, 32);
    std::vector<std::vector<Vec3>> corners(n);
    std::vector<Vec3> along(n);
    for (std::size_t i = 0; i < n; ++i) {
        // An inner ring faces along the line from the ring before it to the ring after it, which
        // shares a bend between both stretches. The end rings have one neighbour and use that
        // alone.
        Vec3 d = rings[std::min(i + 1, n - 1)].centre - rings[i > 0 ? i - 1 : 0].centre;
        // Centres that coincide give no direction to normalise, so forward stands in for it.
        d = glm::length(d) > 1e-6f ? glm::normalize(d) : Vec3(0, 0, 1);
        along[i] = d;
        // Across stays as near the X axis as the path allows, so the rings never twist.
        Vec3 across = Vec3(1, 0, 0) - d * d.x;
        // The length falls below 0.2 when the path runs within about 12 degrees of the X axis. X
        // is then no use as a sideways direction, and Y takes its place.
        if (glm::length(across) < 0.2f) across = Vec3(0, 1, 0) - d * d.y;
        across = glm::normalize(across);
        // For a path running forward this is +Y, but for one running backward, as the tails do, it
        // is -Y. The sign applied to the height below turns those rings over again, so corner 0 is
        // on top either way and the corners of neighbouring rings match up.
        const Vec3 up = glm::cross(d, across);
        // The angle starts at 90 degrees, so with eight sides k = 0 is the top, k = 2 and k = 6
        // are the widest points and k = 4 is the bottom.
        for (int k = 0; k < sides; ++k) {
            // A corner on the very top and bottom: the back's ridge and the belly's line.
            const float a =
                std::numbers::pi_v<float> * (0.5f + 2.0f * static_cast<float>(k) / static_cast<float>(sides));
            corners[i].push_back(rings[i].centre + across * (rings[i].width * std::cos(a)) +
                                 up * (rings[i].height * std::sin(a) * (up.y < 0 ? -1.0f : 1.0f)));
        }
    }
    // Colour depends on where a corner lies from its own ring's centre, so neighbouring triangles
    // agree on the colour of a shared corner.
    auto paint = [&](Vec3 p, Vec3 core) { return tint(colour, p - core); };
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const Vec3 c0 = rings[i].centre, c1 = rings[i + 1].centre;
        for (int k = 0; k < sides; ++k) {
            const int k1 = (k + 1) % sides;
            // Corners a and b belong to this ring, c and d to the next, and the four-sided patch
            // is cut along a to c. If this ring is a point, a and b coincide and the first
            // triangle vanishes; if the next one is, c and d do and the second vanishes. Only the
            // width is tested, so a closing ring needs both sizes at 0.
            const Vec3 a = corners[i][k], b = corners[i][k1], c = corners[i + 1][k1], d = corners[i + 1][k];
            const Vec3 inside = (c0 + c1) * 0.5f;
            // A ring closed in a point adds no second triangle.
            if (rings[i].width > 0) face(m, a, b, c, paint(a, c0), paint(b, c0), paint(c, c1), inside);
            if (rings[i + 1].width > 0) face(m, a, c, d, paint(a, c0), paint(c, c1), paint(d, c1), inside);
        }
    }
    for (std::size_t end : {std::size_t{0}, n - 1}) {
        const Ring& r = rings[end];
        // Pointed ends are closed already, and the start of a spike is left open on request.
        if (r.width <= 0 || r.height <= 0 || (end == 0 && !capStart)) continue;
        const Vec3 outward = end == 0 ? -along[0] : along[n - 1];
        // The dome rises by 0.35 of the smaller radius: a ring of 0.62 by 0.7 gets a tip about
        // 0.22 out.
        const Vec3 tip = r.centre + outward * (0.35f * std::min(r.width, r.height));
        // A point slightly behind the ring lies on the inner side of the cap's triangles, which is
        // what face() needs to turn them outwards.
        const Vec3 inside = r.centre - outward * 0.01f;
        for (int k = 0; k < sides; ++k) {
            // The rim is painted from the ring's centre, just as the tube paints it, so no colour
            // seam shows. The tip is measured from a point behind the ring and so takes the shade
            // of the direction in which the end faces.
            const Vec3 a = corners[end][k], b = corners[end][(k + 1) % sides];
            face(m, a, b, tip, paint(a, r.centre), paint(b, r.centre), paint(tip, r.centre - outward),
                 inside);
        }
    }
    return m;
}

// A solid from an outline in one plane, `thickness(point)` through it along `normal`.
template <class Thickness>
Mesh slab(const std::vector<Vec3>& outline, Vec3 normal, Vec3 centre, Thickness thickness,
          const std::vector<Colour>& colours) {
    Mesh m;
    const std::size_t n = outline.size();
    // What thickness() returns is half the depth, since the front and back faces each stand that
    // far from the outline's plane. Callers halve the size first.
    auto front = [&](std::size_t i) { return outline[i] + normal * thickness(outline[i]); };
    auto back = [&](std::size_t i) { return outline[i] - normal * thickness(outline[i]); };
    // Both faces are fans around outline[0], so each other point must be in a straight,
    // unobstructed line from it. The outline and the colours must have the same length; fewer than
    // three points give no faces.
    for (std::size_t i = 1; i + 1 < n; ++i) {
        face(m, front(0), front(i), front(i + 1), colours[0], colours[i], colours[i + 1], centre);
        face(m, back(0), back(i + 1), back(i), colours[0], colours[i + 1], colours[i], centre);
    }
    for (std::size_t i = 0; i < n; ++i) {
        // The last point joins up with the first, which closes the rim.
        const std::size_t j = (i + 1) % n;
        const Vec3 mid = (outline[i] + outline[j]) * 0.5f;
        // Against the middle of this edge's own stretch of outline, so a concave notch faces out.
        const Vec3 in = centre + (mid - centre) * 0.5f;
        face(m, front(i), back(i), back(j), colours[i], colours[i], colours[j], in);
        face(m, front(i), back(j), front(j), colours[i], colours[j], colours[j], in);
    }
    return m;
}

// A back plate: broad near the back, pointed on top, thinning towards the tip; darker at its root.
Mesh plateMesh(Vec3 centre, Vec3 size, Colour colour) {
    const float h = size.y * 0.5f, l = size.z * 0.5f;
    // In these pairs the first number is the height and the second the distance along Z, so p.x
    // below means height. The outline starts at one bottom corner, goes up to the single point at
    // the top and comes down on the other side.
    const std::vector<Vec2> yz = {{-h, -l * 0.45f},      {-h * 0.15f, -l}, {h * 0.35f, -l * 0.6f}, {h, 0.0f},
                                  {h * 0.35f, l * 0.6f}, {-h * 0.15f, l},  {-h, l * 0.45f}};
    std::vector<Vec3> outline;
    std::vector<Colour> colours;
    const Colour tip = mix(colour, {0.9f, 0.55f, 0.3f, 1}, 0.35f);
    for (const Vec2& p : yz) {
        outline.push_back(centre + Vec3(0, p.x, p.y));
        // The weight runs from 0 at the root to 1 at the tip, where p.x equals h.
        colours.push_back(mix(colour, tip, (p.x + h) / (2 * h)));
    }
    // Half the depth at the root, shrinking to 0.3 of that at the tip: a size.x of 0.16 gives 0.08
    // at the bottom and 0.024 at the top.
    const float t = size.x * 0.5f;
    return slab(
        outline, Vec3(1, 0, 0), centre,
        [&](Vec3 p) { return t * (1.0f - 0.7f * std::clamp((p.y - centre.y + h) / (2 * h), 0.0f, 1.0f)); },
        colours);
}

// A neck frill: a fan in the XY plane, rising from its bottom edge, warm in the middle and darker
// to its scalloped rim.
Mesh frillMesh(Vec3 centre, Vec3 size, Colour skin) {
    const float w = size.x * 0.5f, h = size.y;
    std::vector<Vec3> outline;
    std::vector<Colour> colours;
    constexpr int bumps = 9;
    outline.push_back(centre + Vec3(0, -h * 0.45f, 0));
    // slab() fans both faces out from this first point, so its warm colour spreads from here and
    // fades towards the dark rim.
    colours.push_back(mix(skin, {0.86f, 0.6f, 0.34f, 1}, 0.35f));
    const Colour rim = mix(skin, {0.08f, 0.07f, 0.06f, 1}, 0.4f);
    for (int i = 0; i <= 2 * bumps; ++i) {
        // Nineteen points run from about -14 to 194 degrees, a little more than a half circle. Odd
        // ones lie at the full radius and make the nine bumps; even ones, at 0.9, make the notches
        // between them.
        const float a = std::numbers::pi_v<float> * (-0.08f + 1.16f * static_cast<float>(i) / (2 * bumps));
        const float r = i % 2 ? 1.0f : 0.9f;
        // At the top, i = 9, the angle is 90 degrees and the height 0.6 h - 0.05 h = 0.55 h. With
        // the first point at -0.45 h, the frill is h tall in all.
        outline.push_back(centre + Vec3(w * r * std::cos(a), h * (r * std::sin(a) * 0.6f - 0.05f), 0));
        colours.push_back(rim);
    }
    const float t = size.z * 0.5f;
    // The reference point is lifted by 0.1 h to sit well within the fan, so that the rim's
    // triangles turn outwards from there.
    return slab(
        outline, Vec3(0, 0, 1), centre + Vec3(0, h * 0.1f, 0), [t](Vec3) { return t; }, colours);
}

} // namespace

// The name must match exactly, case included; an unknown one gives null. The result points into
// the shared table, so the caller must not delete it.
const CreatureSpecies* CreatureSpecies::find(std::string_view name) {
    const auto& all = table();
    auto it = std::find_if(all.begin(), all.end(), [&](const CreatureSpecies& s) { return s.name == name; });
    return it == all.end() ? nullptr : &*it;
}

const std::vector<CreatureSpecies>& CreatureSpecies::all() {
    return table();
}

// Joins the names in table order: "TRex, Raptor, Triceratops, Stegosaurus, Brachio".
std::string CreatureSpecies::names() {
    std::string out;
    for (const auto& s : table())
        out += (out.empty() ? "" : ", ") + s.name;
    return out;
}

Colour CreatureSpecies::paintColour(Paint paint, Colour skin) {
    switch (paint) {
    case Paint::Skin:
        return {skin.r, skin.g, skin.b, 1};
    case Paint::Dark:
        // Goes 45 per cent of the way to near-black, so it still follows the skin: a red of 0.5
        // becomes about 0.31.
        return mix(skin, {0.08f, 0.07f, 0.06f, 1}, 0.45f);
    case Paint::Horn:
        return {0.86f, 0.82f, 0.7f, 1};
    case Paint::Eye:
        return {0.06f, 0.05f, 0.04f, 1};
    case Paint::Mouth:
        return {0.36f, 0.1f, 0.09f, 1};
    // The organs glow in the X-ray view in colours that stay apart for colour-blind eyes too:
    // yellow, vermilion and sky blue.
    case Paint::Brain:
        return {0.94f, 0.89f, 0.26f, 1};
    case Paint::Heart:
        return {1.0f, 0.42f, 0.1f, 1};
    case Paint::Lung:
        return {0.34f, 0.71f, 0.95f, 1};
    }
    // Reached only by a value that no case above handles; the skin then comes back with its own
    // alpha.
    return skin;
}

// `near` and the result are in the part's own space. A limb answers with a point on its axis, a
// loft with one on the line through its ring centres, and the other shapes with their centre,
// however large they are.
Vec3 CreatureSpecies::Part::core(Vec3 near) const {
    switch (shape) {
    case Shape::Limb:
        return nearestOnSegment(a, b, near);
    case Shape::Loft: {
        // This start covers short lists: with one ring the loop does not run and that ring's
        // centre is the answer, with none it is a.
        Vec3 best = rings.empty() ? a : rings[0].centre;
        for (std::size_t i = 0; i + 1 < rings.size(); ++i) {
            const Vec3 p = nearestOnSegment(rings[i].centre, rings[i + 1].centre, near);
            if (glm::distance(p, near) < glm::distance(best, near)) best = p;
        }
        return best;
    }
    default:
        return a;
    }
}

Mesh CreatureSpecies::buildPart(const Part& part, Colour skin) {
    const Colour c = paintColour(part.paint, skin);
    // Skin and dark patches are shaded from belly to back. Horn, eyes, mouth and organs keep one
    // even colour.
    const bool skinned = part.paint == Paint::Skin || part.paint == Paint::Dark;
    const Tint tint = skinned ? bellyToBack : flat;
    switch (part.shape) {
    case Shape::Box: {
        // A box is tinted by its normals instead of by distance from a core, which needs one
        // normal for each colour. The boxes in the table are painted as Mouth, so for them the
        // tint changes nothing.
        Mesh m = Mesh::box(part.b, c).transform(Mesh::trs(part.a));
        for (std::size_t i = 0; i < m.colours.size(); ++i)
            m.colours[i] = tint(c, m.normals[i]);
        return m;
    }
    case Shape::Sphere:
        // Eyes are small enough for the coarsest sphere; the organs glow and are looked at closely.
        return Mesh::sphere(1.0f, part.paint == Paint::Eye ? 0 : 1, c)
            .transform(Mesh::trs(part.a, Vec3(0.0f), part.b));
    case Shape::Limb: {
        // A round taper is a loft of two circles; a tip of radius 0 closes in a point. A tooth, a
        // claw or a horn grows out of another part, which hides its base: that end is left open.
        return loftMesh({{part.a, part.radiusFrom, part.radiusFrom}, {part.b, part.radiusTo, part.radiusTo}},
                        part.sides, c, tint, part.radiusTo > 0);
    }
    case Shape::Loft:
        return loftMesh(part.rings, part.sides, c, tint);
    case Shape::Plate:
        return plateMesh(part.a, part.b, c);
    case Shape::Frill:
        // The frill starts from the plain skin colour whatever its paint says, because frillMesh()
        // mixes its own warm and dark tones from it.
        return frillMesh(part.a, part.b, paintColour(Paint::Skin, skin));
    }
    // A shape that no case handles gives an empty mesh.
    return {};
}

} // namespace dh
