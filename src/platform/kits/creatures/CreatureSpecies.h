#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace dh {

class Mesh;

// A dinosaur species of the creature pack: the low-poly mesh of each named part of its body, in
// the part's own space. The species' template (assets/templates/Dinos/<name>.json) holds the part
// objects, their places, zone colliders and animator; DinoBuilder hangs these meshes on them.
struct CreatureSpecies {
    // The physics layer of every dinosaur collider (the ground is on layer 0). Dinosaurs do not
    // collide with one another: their behaviours set their positions, and contacts between two
    // such bodies would only leave them drifting.
    static constexpr int layer = 8;

    // Loft: a tube through rings (a body, a neck, a head, a tail); Limb: a round taper from `a` to
    // `b` (a horn or a tooth has radiusTo 0); Plate: a pointed plate in the YZ plane, thinner at its
    // tip; Frill: a scalloped fan in the XY plane.
    enum class Shape { Box, Limb, Sphere, Plate, Loft, Frill };
    enum class Paint { Skin, Dark, Horn, Eye, Mouth, Brain, Heart, Lung };

    // A section of a loft: its centre and its half extents across (x) and up.
    struct Ring {
        Vec3 centre{0.0f};
        float width = 0; // zero closes the loft in a point
        float height = 0;
    };

    struct Part {
        std::string path; // below the species' root, e.g. "Body/Neck/Head"
        Shape shape = Shape::Box;
        Vec3 a{0.0f};            // Box, Sphere, Plate, Frill: centre; Limb: base
        Vec3 b{1.0f};            // Box, Plate, Frill: size; Sphere: radii; Limb: tip
        float radiusFrom = 0.2f; // Limb
        float radiusTo = 0.1f;   // Limb
        Paint paint = Paint::Skin;
        std::vector<Ring> rings; // Loft, in order
        int sides = 8;           // Loft, Limb: corners of a section
        // Skin parts take the body part's material (the X-ray look covers the whole animal).
        bool skin() const { return paint != Paint::Brain && paint != Paint::Heart && paint != Paint::Lung; }
        // The point a face's normal must turn away from: the nearest point of the shape's axis.
        Vec3 core(Vec3 near) const;
    };

    std::string name;
    std::vector<Part> parts;

    // The species of that name; null when there is none.
    static const CreatureSpecies* find(std::string_view name);
    static const std::vector<CreatureSpecies>& all();
    // "TRex, Raptor, ..." for error messages.
    static std::string names();

    // The mesh of one part, coloured from the species' main colour: skin is lighter on the belly
    // and darker on the back, vertex by vertex.
    static Mesh buildPart(const Part& part, Colour skin);
    // The colour of a paint given the main skin colour.
    static Colour paintColour(Paint paint, Colour skin);
};

} // namespace dh
