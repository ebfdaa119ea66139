#include "platform/kits/creatures/CreatureSpecies.h"

#include <algorithm>

#include "platform/render/Mesh.h"

namespace dh {

namespace {

using Shape = CreatureSpecies::Shape;
using Paint = CreatureSpecies::Paint;

// Sides of round parts: few, for the low-poly look.
constexpr int limbSegments = 7;

// Every species' parts, in the part objects' own spaces (metres; +Z forward, +Y up). The part
// objects themselves, their places and colliders are in the species' templates.
const std::vector<CreatureSpecies>& table() {
    static const std::vector<CreatureSpecies> species = {
        {"TRex",
         {
             {"Body", Shape::Sphere, {0, 0, 0}, {1.05f, 1.2f, 2.6f}, 0, 0, Paint::Skin},
             {"Body", Shape::Sphere, {0, -0.45f, 0.4f}, {0.84f, 0.72f, 1.95f}, 0, 0, Paint::Belly},
             {"Body/Neck", Shape::Limb, {0, 0, 0}, {0, 1.4f, 1.1f}, 0.85f, 0.6f, Paint::Skin},
             {"Body/Neck/Head", Shape::Box, {0, 0.15f, 0.9f}, {1.05f, 0.85f, 2}, 0, 0, Paint::Skin},
             {"Body/Neck/Head", Shape::Box, {0, 0.55f, 0.5f}, {0.9f, 0.3f, 0.9f}, 0, 0, Paint::Dark},
             {"Body/Neck/Head", Shape::Sphere, {0.5f, 0.35f, 1.05f}, {0.1f, 0.1f, 0.1f}, 0, 0, Paint::Eye},
             {"Body/Neck/Head", Shape::Sphere, {-0.5f, 0.35f, 1.05f}, {0.1f, 0.1f, 0.1f}, 0, 0, Paint::Eye},
             {"Body/Neck/Head/Jaw", Shape::Box, {0, -0.1f, 0.75f}, {0.9f, 0.3f, 1.6f}, 0, 0, Paint::Belly},
             {"Body/Neck/Head/Brain", Shape::Sphere, {0, 0, 0}, {0.3f, 0.25f, 0.3f}, 0, 0, Paint::Brain},
             {"Body/Heart", Shape::Sphere, {0, 0, 0}, {0.5f, 0.55f, 0.5f}, 0, 0, Paint::Heart},
             {"Body/Lung", Shape::Sphere, {0, 0, 0}, {0.8f, 0.6f, 0.8f}, 0, 0, Paint::Lung},
             {"Body/ArmL", Shape::Limb, {0, 0, 0}, {0.1f, -0.7f, 0.45f}, 0.18f, 0.08f, Paint::Skin},
             {"Body/ArmR", Shape::Limb, {0, 0, 0}, {-0.1f, -0.7f, 0.45f}, 0.18f, 0.08f, Paint::Skin},
             {"Body/LegBL", Shape::Limb, {0, 0, 0}, {0, -2, 0.5f}, 0.6f, 0.44f, Paint::Skin},
             {"Body/LegBL", Shape::Limb, {0, -2, 0.5f}, {0, -3.75f, 0}, 0.44f, 0.28f, Paint::Skin},
             {"Body/LegBL", Shape::Box, {0, -3.875f, 0.3f}, {0.6f, 0.25f, 1}, 0, 0, Paint::Dark},
             {"Body/LegBR", Shape::Limb, {0, 0, 0}, {0, -2, 0.5f}, 0.6f, 0.44f, Paint::Skin},
             {"Body/LegBR", Shape::Limb, {0, -2, 0.5f}, {0, -3.75f, 0}, 0.44f, 0.28f, Paint::Skin},
             {"Body/LegBR", Shape::Box, {0, -3.875f, 0.3f}, {0.6f, 0.25f, 1}, 0, 0, Paint::Dark},
             {"Body/ArmourL", Shape::Plate, {0, 0, 0}, {0.2f, 1.1f, 1.7f}, 0, 0, Paint::Dark},
             {"Body/ArmourR", Shape::Plate, {0, 0, 0}, {0.2f, 1.1f, 1.7f}, 0, 0, Paint::Dark},
             {"Body/Armour1", Shape::Box, {0, 0, 0}, {0.85f, 0.2f, 1.1f}, 0, 0, Paint::Dark},
             {"Body/Tail1", Shape::Limb, {0, 0, 0}, {0, -0.24f, -2.4f}, 0.95f, 0.6f, Paint::Skin},
             {"Body/Tail1/Tail2", Shape::Limb, {0, 0, 0}, {0, -0.22f, -2.2f}, 0.6f, 0.32f, Paint::Skin},
             {"Body/Tail1/Tail2/Tail3",
              Shape::Limb,
              {0, 0, 0},
              {0, -0.22f, -2.2f},
              0.32f,
              0.05f,
              Paint::Skin},
         }},
        {"Raptor",
         {
             {"Body", Shape::Sphere, {0, 0, 0}, {0.25f, 0.3f, 0.75f}, 0, 0, Paint::Skin},
             {"Body", Shape::Sphere, {0, -0.1f, 0.1f}, {0.2f, 0.18f, 0.525f}, 0, 0, Paint::Belly},
             {"Body", Shape::Box, {0, 0.3f, -0.1f}, {0.08f, 0.12f, 0.9f}, 0, 0, Paint::Dark},
             {"Body/Neck", Shape::Limb, {0, 0, 0}, {0, 0.55f, 0.4f}, 0.18f, 0.11f, Paint::Skin},
             {"Body/Neck/Head", Shape::Box, {0, 0.05f, 0.25f}, {0.3f, 0.26f, 0.58f}, 0, 0, Paint::Skin},
             {"Body/Neck/Head", Shape::Sphere, {0.15f, 0.1f, 0.28f}, {0.04f, 0.04f, 0.04f}, 0, 0, Paint::Eye},
             {"Body/Neck/Head",
              Shape::Sphere,
              {-0.15f, 0.1f, 0.28f},
              {0.04f, 0.04f, 0.04f},
              0,
              0,
              Paint::Eye},
             {"Body/Neck/Head/Jaw",
              Shape::Box,
              {0, -0.03f, 0.22f},
              {0.24f, 0.08f, 0.46f},
              0,
              0,
              Paint::Belly},
             {"Body/Neck/Head/Brain", Shape::Sphere, {0, 0, 0}, {0.08f, 0.07f, 0.08f}, 0, 0, Paint::Brain},
             {"Body/Heart", Shape::Sphere, {0, 0, 0}, {0.13f, 0.14f, 0.13f}, 0, 0, Paint::Heart},
             {"Body/Lung", Shape::Sphere, {0, 0, 0}, {0.2f, 0.15f, 0.2f}, 0, 0, Paint::Lung},
             {"Body/ArmL", Shape::Limb, {0, 0, 0}, {0.05f, -0.3f, 0.25f}, 0.06f, 0.03f, Paint::Skin},
             {"Body/ArmR", Shape::Limb, {0, 0, 0}, {-0.05f, -0.3f, 0.25f}, 0.06f, 0.03f, Paint::Skin},
             {"Body/LegBL", Shape::Limb, {0, 0, 0}, {0, -0.525f, -0.15f}, 0.16f, 0.115f, Paint::Skin},
             {"Body/LegBL", Shape::Limb, {0, -0.525f, -0.15f}, {0, -0.99f, 0}, 0.115f, 0.07f, Paint::Skin},
             {"Body/LegBL", Shape::Box, {0, -1.02f, 0.09f}, {0.14f, 0.06f, 0.3f}, 0, 0, Paint::Dark},
             {"Body/LegBR", Shape::Limb, {0, 0, 0}, {0, -0.525f, -0.15f}, 0.16f, 0.115f, Paint::Skin},
             {"Body/LegBR", Shape::Limb, {0, -0.525f, -0.15f}, {0, -0.99f, 0}, 0.115f, 0.07f, Paint::Skin},
             {"Body/LegBR", Shape::Box, {0, -1.02f, 0.09f}, {0.14f, 0.06f, 0.3f}, 0, 0, Paint::Dark},
             {"Body/Tail1", Shape::Limb, {0, 0, 0}, {0, 0, -0.8f}, 0.2f, 0.13f, Paint::Skin},
             {"Body/Tail1/Tail2", Shape::Limb, {0, 0, 0}, {0, 0, -0.8f}, 0.13f, 0.07f, Paint::Skin},
             {"Body/Tail1/Tail2/Tail3", Shape::Limb, {0, 0, 0}, {0, 0, -0.8f}, 0.07f, 0.02f, Paint::Skin},
         }},
        {"Triceratops",
         {
             {"Body", Shape::Sphere, {0, 0, 0}, {1, 0.95f, 2.1f}, 0, 0, Paint::Skin},
             {"Body", Shape::Sphere, {0, -0.4f, 0.2f}, {0.85f, 0.57f, 1.68f}, 0, 0, Paint::Belly},
             {"Body/Neck", Shape::Limb, {0, 0, 0}, {0, 0, 0.8f}, 0.7f, 0.55f, Paint::Skin},
             {"Body/Neck/Head", Shape::Box, {0, 0.05f, 0.7f}, {0.95f, 0.8f, 1.5f}, 0, 0, Paint::Skin},
             {"Body/Neck/Head", Shape::Limb, {0, 0.05f, 1.35f}, {0, -0.3f, 1.7f}, 0.3f, 0.08f, Paint::Horn},
             {"Body/Neck/Head", Shape::Sphere, {0.45f, 0.3f, 0.55f}, {0.07f, 0.07f, 0.07f}, 0, 0, Paint::Eye},
             {"Body/Neck/Head",
              Shape::Sphere,
              {-0.45f, 0.3f, 0.55f},
              {0.07f, 0.07f, 0.07f},
              0,
              0,
              Paint::Eye},
             {"Body/Neck/Head/Jaw", Shape::Box, {0, -0.05f, 0.6f}, {0.7f, 0.25f, 1.2f}, 0, 0, Paint::Belly},
             {"Body/Neck/Head/Frill", Shape::Sphere, {0, 0.5f, -0.05f}, {1.1f, 0.8f, 0.09f}, 0, 0, Paint::Dark},
             {"Body/Neck/Head/HornL", Shape::Limb, {0, 0, 0}, {0.15f, 0.35f, 1.1f}, 0.12f, 0, Paint::Horn},
             {"Body/Neck/Head/HornR", Shape::Limb, {0, 0, 0}, {-0.15f, 0.35f, 1.1f}, 0.12f, 0, Paint::Horn},
             {"Body/Neck/Head/HornNose", Shape::Limb, {0, 0, 0}, {0, 0.45f, 0.2f}, 0.12f, 0, Paint::Horn},
             {"Body/Neck/Head/Brain", Shape::Sphere, {0, 0, 0}, {0.22f, 0.18f, 0.22f}, 0, 0, Paint::Brain},
             {"Body/Heart", Shape::Sphere, {0, 0, 0}, {0.4f, 0.45f, 0.4f}, 0, 0, Paint::Heart},
             {"Body/Lung", Shape::Sphere, {0, 0, 0}, {0.65f, 0.5f, 0.65f}, 0, 0, Paint::Lung},
             {"Body/LegFL", Shape::Limb, {0, 0, 0}, {0, -0.7f, -0.05f}, 0.35f, 0.28f, Paint::Skin},
             {"Body/LegFL", Shape::Limb, {0, -0.7f, -0.05f}, {0, -1.25f, 0}, 0.28f, 0.21f, Paint::Skin},
             {"Body/LegFL", Shape::Box, {0, -1.325f, 0.15f}, {0.45f, 0.15f, 0.5f}, 0, 0, Paint::Dark},
             {"Body/LegFR", Shape::Limb, {0, 0, 0}, {0, -0.7f, -0.05f}, 0.35f, 0.28f, Paint::Skin},
             {"Body/LegFR", Shape::Limb, {0, -0.7f, -0.05f}, {0, -1.25f, 0}, 0.28f, 0.21f, Paint::Skin},
             {"Body/LegFR", Shape::Box, {0, -1.325f, 0.15f}, {0.45f, 0.15f, 0.5f}, 0, 0, Paint::Dark},
             {"Body/LegBL", Shape::Limb, {0, 0, 0}, {0, -0.75f, 0.1f}, 0.45f, 0.36f, Paint::Skin},
             {"Body/LegBL", Shape::Limb, {0, -0.75f, 0.1f}, {0, -1.35f, 0}, 0.36f, 0.27f, Paint::Skin},
             {"Body/LegBL", Shape::Box, {0, -1.425f, 0.15f}, {0.45f, 0.15f, 0.5f}, 0, 0, Paint::Dark},
             {"Body/LegBR", Shape::Limb, {0, 0, 0}, {0, -0.75f, 0.1f}, 0.45f, 0.36f, Paint::Skin},
             {"Body/LegBR", Shape::Limb, {0, -0.75f, 0.1f}, {0, -1.35f, 0}, 0.36f, 0.27f, Paint::Skin},
             {"Body/LegBR", Shape::Box, {0, -1.425f, 0.15f}, {0.45f, 0.15f, 0.5f}, 0, 0, Paint::Dark},
             {"Body/Tail1", Shape::Limb, {0, 0, 0}, {0, -0.14f, -1.4f}, 0.6f, 0.35f, Paint::Skin},
             {"Body/Tail1/Tail2", Shape::Limb, {0, 0, 0}, {0, -0.14f, -1.4f}, 0.35f, 0.05f, Paint::Skin},
         }},
        {"Stegosaurus",
         {
             {"Body", Shape::Sphere, {0, 0, 0}, {0.9f, 1, 2.3f}, 0, 0, Paint::Skin},
             {"Body", Shape::Sphere, {0, -0.4f, 0.2f}, {0.765f, 0.6f, 1.84f}, 0, 0, Paint::Belly},
             {"Body/Neck", Shape::Limb, {0, 0, 0}, {0, -0.15f, 0.9f}, 0.5f, 0.28f, Paint::Skin},
             {"Body/Neck/Head", Shape::Box, {0, 0, 0.35f}, {0.4f, 0.38f, 0.8f}, 0, 0, Paint::Skin},
             {"Body/Neck/Head", Shape::Sphere, {0.2f, 0.1f, 0.35f}, {0.05f, 0.05f, 0.05f}, 0, 0, Paint::Eye},
             {"Body/Neck/Head", Shape::Sphere, {-0.2f, 0.1f, 0.35f}, {0.05f, 0.05f, 0.05f}, 0, 0, Paint::Eye},
             {"Body/Neck/Head/Jaw", Shape::Box, {0, -0.03f, 0.3f}, {0.32f, 0.1f, 0.6f}, 0, 0, Paint::Belly},
             {"Body/Neck/Head/Brain", Shape::Sphere, {0, 0, 0}, {0.1f, 0.08f, 0.1f}, 0, 0, Paint::Brain},
             {"Body/Heart", Shape::Sphere, {0, 0, 0}, {0.38f, 0.42f, 0.38f}, 0, 0, Paint::Heart},
             {"Body/Lung", Shape::Sphere, {0, 0, 0}, {0.6f, 0.45f, 0.6f}, 0, 0, Paint::Lung},
             {"Body/Plate1", Shape::Plate, {0, 0, 0}, {0.14f, 0.8f, 0.85f}, 0, 0, Paint::Dark},
             {"Body/Plate2", Shape::Plate, {0, 0, 0}, {0.14f, 1.1f, 0.85f}, 0, 0, Paint::Dark},
             {"Body/Plate3", Shape::Plate, {0, 0, 0}, {0.14f, 1.3f, 0.85f}, 0, 0, Paint::Dark},
             {"Body/Plate4", Shape::Plate, {0, 0, 0}, {0.14f, 1.2f, 0.85f}, 0, 0, Paint::Dark},
             {"Body/Plate5", Shape::Plate, {0, 0, 0}, {0.14f, 0.9f, 0.85f}, 0, 0, Paint::Dark},
             {"Body/LegFL", Shape::Limb, {0, 0, 0}, {0, -0.75f, -0.05f}, 0.3f, 0.24f, Paint::Skin},
             {"Body/LegFL", Shape::Limb, {0, -0.75f, -0.05f}, {0, -1.35f, 0}, 0.24f, 0.18f, Paint::Skin},
             {"Body/LegFL", Shape::Box, {0, -1.425f, 0.135f}, {0.4f, 0.15f, 0.45f}, 0, 0, Paint::Dark},
             {"Body/LegFR", Shape::Limb, {0, 0, 0}, {0, -0.75f, -0.05f}, 0.3f, 0.24f, Paint::Skin},
             {"Body/LegFR", Shape::Limb, {0, -0.75f, -0.05f}, {0, -1.35f, 0}, 0.24f, 0.18f, Paint::Skin},
             {"Body/LegFR", Shape::Box, {0, -1.425f, 0.135f}, {0.4f, 0.15f, 0.45f}, 0, 0, Paint::Dark},
             {"Body/LegBL", Shape::Limb, {0, 0, 0}, {0, -1.1f, 0.1f}, 0.45f, 0.36f, Paint::Skin},
             {"Body/LegBL", Shape::Limb, {0, -1.1f, 0.1f}, {0, -2.05f, 0}, 0.36f, 0.27f, Paint::Skin},
             {"Body/LegBL", Shape::Box, {0, -2.125f, 0.135f}, {0.4f, 0.15f, 0.45f}, 0, 0, Paint::Dark},
             {"Body/LegBR", Shape::Limb, {0, 0, 0}, {0, -1.1f, 0.1f}, 0.45f, 0.36f, Paint::Skin},
             {"Body/LegBR", Shape::Limb, {0, -1.1f, 0.1f}, {0, -2.05f, 0}, 0.36f, 0.27f, Paint::Skin},
             {"Body/LegBR", Shape::Box, {0, -2.125f, 0.135f}, {0.4f, 0.15f, 0.45f}, 0, 0, Paint::Dark},
             {"Body/Tail1", Shape::Limb, {0, 0, 0}, {0, -0.13f, -1.3f}, 0.6f, 0.4f, Paint::Skin},
             {"Body/Tail1/Tail2", Shape::Limb, {0, 0, 0}, {0, -0.12f, -1.2f}, 0.4f, 0.22f, Paint::Skin},
             {"Body/Tail1/Tail2/Tail3",
              Shape::Limb,
              {0, 0, 0},
              {0, -0.12f, -1.2f},
              0.22f,
              0.05f,
              Paint::Skin},
             {"Body/Tail1/Tail2/Tail3",
              Shape::Limb,
              {0.1f, 0, -0.9f},
              {0.7f, 0.4f, -1.3f},
              0.09f,
              0,
              Paint::Horn},
             {"Body/Tail1/Tail2/Tail3",
              Shape::Limb,
              {-0.1f, 0, -0.9f},
              {-0.7f, 0.4f, -1.3f},
              0.09f,
              0,
              Paint::Horn},
             {"Body/Tail1/Tail2/Tail3",
              Shape::Limb,
              {0.1f, 0, -1.1f},
              {0.6f, 0.5f, -1.2f},
              0.08f,
              0,
              Paint::Horn},
             {"Body/Tail1/Tail2/Tail3",
              Shape::Limb,
              {-0.1f, 0, -1.1f},
              {-0.6f, 0.5f, -1.2f},
              0.08f,
              0,
              Paint::Horn},
         }},
        {"Brachio",
         {
             {"Body", Shape::Sphere, {0, 0, 0}, {1.4f, 1.6f, 3.25f}, 0, 0, Paint::Skin},
             {"Body", Shape::Sphere, {0, -0.6f, 0.3f}, {1.19f, 0.96f, 2.6f}, 0, 0, Paint::Belly},
             {"Body/Neck", Shape::Limb, {0, 0, 0}, {0, 3.3f, 1.5f}, 0.95f, 0.6f, Paint::Skin},
             {"Body/Neck", Shape::Limb, {0, 3.3f, 1.5f}, {0, 6.6f, 2.6f}, 0.6f, 0.35f, Paint::Skin},
             {"Body/Neck/Head", Shape::Box, {0, 0.05f, 0.45f}, {0.6f, 0.55f, 1}, 0, 0, Paint::Skin},
             {"Body/Neck/Head", Shape::Box, {0, 0.4f, 0.25f}, {0.45f, 0.3f, 0.5f}, 0, 0, Paint::Skin},
             {"Body/Neck/Head", Shape::Sphere, {0.3f, 0.25f, 0.3f}, {0.06f, 0.06f, 0.06f}, 0, 0, Paint::Eye},
             {"Body/Neck/Head", Shape::Sphere, {-0.3f, 0.25f, 0.3f}, {0.06f, 0.06f, 0.06f}, 0, 0, Paint::Eye},
             {"Body/Neck/Head/Jaw", Shape::Box, {0, -0.04f, 0.4f}, {0.5f, 0.12f, 0.8f}, 0, 0, Paint::Belly},
             {"Body/Neck/Head/Brain", Shape::Sphere, {0, 0, 0}, {0.16f, 0.13f, 0.16f}, 0, 0, Paint::Brain},
             {"Body/Heart", Shape::Sphere, {0, 0, 0}, {0.55f, 0.6f, 0.55f}, 0, 0, Paint::Heart},
             {"Body/Lung", Shape::Sphere, {0, 0, 0}, {1, 0.8f, 1}, 0, 0, Paint::Lung},
             {"Body/LegFL", Shape::Limb, {0, 0, 0}, {0, -2.4f, -0.05f}, 0.6f, 0.48f, Paint::Skin},
             {"Body/LegFL", Shape::Limb, {0, -2.4f, -0.05f}, {0, -4.55f, 0}, 0.48f, 0.36f, Paint::Skin},
             {"Body/LegFL", Shape::Box, {0, -4.675f, 0.21f}, {0.7f, 0.25f, 0.7f}, 0, 0, Paint::Dark},
             {"Body/LegFR", Shape::Limb, {0, 0, 0}, {0, -2.4f, -0.05f}, 0.6f, 0.48f, Paint::Skin},
             {"Body/LegFR", Shape::Limb, {0, -2.4f, -0.05f}, {0, -4.55f, 0}, 0.48f, 0.36f, Paint::Skin},
             {"Body/LegFR", Shape::Box, {0, -4.675f, 0.21f}, {0.7f, 0.25f, 0.7f}, 0, 0, Paint::Dark},
             {"Body/LegBL", Shape::Limb, {0, 0, 0}, {0, -1.8f, 0.1f}, 0.7f, 0.56f, Paint::Skin},
             {"Body/LegBL", Shape::Limb, {0, -1.8f, 0.1f}, {0, -3.35f, 0}, 0.56f, 0.42f, Paint::Skin},
             {"Body/LegBL", Shape::Box, {0, -3.475f, 0.21f}, {0.7f, 0.25f, 0.7f}, 0, 0, Paint::Dark},
             {"Body/LegBR", Shape::Limb, {0, 0, 0}, {0, -1.8f, 0.1f}, 0.7f, 0.56f, Paint::Skin},
             {"Body/LegBR", Shape::Limb, {0, -1.8f, 0.1f}, {0, -3.35f, 0}, 0.56f, 0.42f, Paint::Skin},
             {"Body/LegBR", Shape::Box, {0, -3.475f, 0.21f}, {0.7f, 0.25f, 0.7f}, 0, 0, Paint::Dark},
             {"Body/Tail1", Shape::Limb, {0, 0, 0}, {0, -0.26f, -2.6f}, 1, 0.6f, Paint::Skin},
             {"Body/Tail1/Tail2", Shape::Limb, {0, 0, 0}, {0, -0.24f, -2.4f}, 0.6f, 0.3f, Paint::Skin},
             {"Body/Tail1/Tail2/Tail3", Shape::Limb, {0, 0, 0}, {0, -0.24f, -2.4f}, 0.3f, 0.05f, Paint::Skin},
         }},

    };
    return species;
}

Colour mix(Colour a, Colour b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

// A flat plate: a five-cornered outline in the YZ plane (a pointed top), `size.x` thick.
Mesh plate(Vec3 centre, Vec3 size, Colour colour) {
    const float t = size.x * 0.5f, h = size.y * 0.5f, l = size.z * 0.5f;
    const std::vector<Vec2> outline = {{-h, -l}, {0.0f, -l * 0.8f}, {h, 0.0f}, {0.0f, l * 0.8f}, {-h, l}};
    Mesh m;
    auto at = [&](Vec2 p, float x) { return centre + Vec3(x, p.x, p.y); };
    for (std::size_t i = 1; i + 1 < outline.size(); ++i) {
        m.addTriangle(at(outline[0], t), at(outline[i], t), at(outline[i + 1], t), colour);
        m.addTriangle(at(outline[0], -t), at(outline[i + 1], -t), at(outline[i], -t), colour);
    }
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const Vec2 a = outline[i], b = outline[(i + 1) % outline.size()];
        m.addQuad(at(a, t), at(a, -t), at(b, -t), at(b, t), colour);
    }
    return m;
}

} // namespace

const CreatureSpecies* CreatureSpecies::find(std::string_view name) {
    const auto& all = table();
    auto it = std::find_if(all.begin(), all.end(), [&](const CreatureSpecies& s) { return s.name == name; });
    return it == all.end() ? nullptr : &*it;
}

const std::vector<CreatureSpecies>& CreatureSpecies::all() {
    return table();
}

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
    case Paint::Belly:
        return mix(skin, {0.93f, 0.88f, 0.74f, 1}, 0.5f);
    case Paint::Dark:
        return mix(skin, {0.08f, 0.07f, 0.06f, 1}, 0.45f);
    case Paint::Horn:
        return {0.86f, 0.82f, 0.7f, 1};
    case Paint::Eye:
        return {0.06f, 0.05f, 0.04f, 1};
    // The organs glow in the X-ray view in colours that stay apart for colour-blind eyes too:
    // yellow, vermilion and sky blue.
    case Paint::Brain:
        return {0.94f, 0.89f, 0.26f, 1};
    case Paint::Heart:
        return {1.0f, 0.42f, 0.1f, 1};
    case Paint::Lung:
        return {0.34f, 0.71f, 0.95f, 1};
    }
    return skin;
}

namespace {

// Skin is lighter underneath and darker on top, the way an animal's belly and back differ.
Mesh shaded(Mesh m, bool skin) {
    if (!skin || m.positions.empty()) return m;
    float lo = m.positions[0].y, hi = lo;
    for (const Vec3& p : m.positions) {
        lo = std::min(lo, p.y);
        hi = std::max(hi, p.y);
    }
    for (std::size_t i = 0; i < m.colours.size() && i < m.positions.size(); ++i) {
        const float t = hi > lo ? (m.positions[i].y - lo) / (hi - lo) : 0.5f;
        const float k = 1.12f - 0.3f * t;
        Colour& c = m.colours[i];
        c = {std::min(c.r * k, 1.0f), std::min(c.g * k, 1.0f), std::min(c.b * k, 1.0f), c.a};
    }
    return m;
}

Mesh shape(const CreatureSpecies::Part& part, Colour c) {
    switch (part.shape) {
    case Shape::Box:
        return Mesh::box(part.b, c).transform(Mesh::trs(part.a));
    case Shape::Sphere:
        return Mesh::sphere(1.0f, 1, c).transform(Mesh::trs(part.a, Vec3(0.0f), part.b));
    case Shape::Limb:
        return Mesh::limb(part.a, part.b, part.radiusFrom, part.radiusTo, limbSegments, c);
    case Shape::Plate:
        return plate(part.a, part.b, c);
    }
    return {};
}

} // namespace

Mesh CreatureSpecies::buildPart(const Part& part, Colour skin) {
    const bool skinned = part.paint == Paint::Skin || part.paint == Paint::Belly || part.paint == Paint::Dark;
    return shaded(shape(part, paintColour(part.paint, skin)), skinned);
}

} // namespace dh
