/*
 * Checks that the dinosaur templates yield complete, shootable and well-joined animals. The
 * SpeciesTemplate tests run once per registered species: SetUp places one dinosaur at the origin,
 * steps the world once, and each test then inspects its parts, colliders, health bar, animation or
 * materials. The fall test measures meshes in world space to see that parts stay attached and the
 * body ends on the ground. The plain tests after it cover what concerns several animals or none:
 * mesh sharing and repainting, the facing of triangles, and the errors given for bad scene data.
 */
#include <gtest/gtest.h>

#include "platform/SceneLoader.h"
#include "platform/World.h"
#include "platform/anim/Animator.h"
#include "platform/kits/creatures/CreatureSpecies.h"
#include "platform/kits/creatures/DinoBuilder.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Image.h"

namespace dh {
namespace {

constexpr float dt = 1.0f / 60;

// Supplies the test parameters, so it runs before the test bodies; a species added to the registry
// is tested without a change here.
std::vector<std::string> speciesNames() {
    std::vector<std::string> out;
    for (const auto& s : CreatureSpecies::all())
        out.push_back(s.name);
    return out;
}

// Searches depth first, the object itself before its children, and returns the first match, or
// null when no object in the tree has the tag.
SceneObject* withTag(SceneObject& root, const std::string& tag) {
    if (root.tag == tag) return &root;
    for (std::size_t i = 0; i < root.childCount(); ++i)
        if (SceneObject* o = withTag(*root.child(i), tag)) return o;
    return nullptr;
}

class SpeciesTemplate : public ::testing::TestWithParam<std::string> {
protected:
    World w;
    SceneObject* dino = nullptr;
    void SetUp() override {
        dino = w.instantiate("Dinos/" + GetParam(), nullptr, Vec3(0, 0, 0), Quat(1, 0, 0, 0));
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests may use dino
        // without checking it.
        ASSERT_NE(dino, nullptr);
        w.step(dt);
    }
};

TEST_P(SpeciesTemplate, IsADinoBodyWithItsLowPolyParts) {
    EXPECT_EQ(dino->tag, "Dino");
    EXPECT_NE(dino->get<RigidBody>(), nullptr);
    auto* builder = dino->get<DinoBuilder>();
    ASSERT_NE(builder, nullptr);
    EXPECT_TRUE(builder->built());
    const CreatureSpecies* species = CreatureSpecies::find(GetParam());
    ASSERT_NE(species, nullptr);
    for (const auto& part : species->parts) {
        // Part paths start below the dinosaur's root, with slashes between the names.
        SceneObject* o = dino->findChild(part.path);
        ASSERT_NE(o, nullptr) << part.path;
        auto* r = o->get<MeshRenderer>();
        ASSERT_NE(r, nullptr) << part.path;
        ASSERT_TRUE(r->mesh() && !r->mesh()->empty()) << part.path;
    }
    // These paths are common to all species, and other tests here look parts up by them without a
    // null check.
    for (const char* part : {"Body", "Body/Neck", "Body/Neck/Head", "Body/Neck/Head/Jaw", "Body/Tail1"})
        EXPECT_NE(dino->findChild(part), nullptr) << part;
}

TEST_P(SpeciesTemplate, HasTheZonesOnTheDinoLayerAndTheOrgans) {
    for (const char* zone : {"Head", "Brain", "Heart", "Lung"}) {
        SceneObject* o = withTag(*dino, zone);
        ASSERT_NE(o, nullptr) << zone;
        auto* c = o->get<Collider>();
        ASSERT_NE(c, nullptr) << zone;
        EXPECT_EQ(c->layer, CreatureSpecies::layer) << zone;
        // A zone's collider sits on a child object, yet it must report the root as its body, so
        // that a hit on the head counts for the whole animal.
        EXPECT_EQ(c->bodyObject(), dino) << zone << " counts for the body";
    }
    for (const char* organ : {"Brain", "Heart", "Lung"}) {
        std::vector<SceneObject*> found;
        w.visit([&](SceneObject& o) {
            // Goes by name where the loop above went by tag, and collects every match, so a
            // duplicated organ fails as surely as a missing one.
            if (o.name == organ && o.isDescendantOf(dino)) found.push_back(&o);
        });
        ASSERT_EQ(found.size(), 1u) << organ;
        auto* r = found[0]->get<MeshRenderer>();
        ASSERT_NE(r, nullptr) << organ;
        EXPECT_FALSE(r->enabled()) << organ << " shows only in the X-ray view";
    }
    // Takes in all colliders below the root, not just the four zones, so one left on another layer
    // is caught and named by its path.
    std::vector<Collider*> colliders;
    dino->collectInChildren(colliders);
    for (Collider* c : colliders)
        EXPECT_EQ(c->layer, CreatureSpecies::layer) << c->object()->path();
}

TEST_P(SpeciesTemplate, ZonesCanBeShotFromTheSide) {
    // A zone buried inside another collider could never be hit.
    auto* physics = w.system<PhysicsWorld>();
    ASSERT_NE(physics, nullptr);
    for (const char* zone : {"Head", "Brain", "Heart", "Lung"}) {
        SceneObject* o = withTag(*dino, zone);
        const Vec3 centre = o->transformPoint(o->get<Collider>()->center);
        for (float side : {-1.0f, 1.0f}) {
            RaycastHit hit;
            // The ray starts 20 units to one side of the zone's centre and points back at it; a
            // reach of 40 carries it as far out on the other side. For side -1 it starts at x - 20
            // and runs towards +x.
            ASSERT_TRUE(physics->raycast(centre + Vec3(20 * side, 0, 0), Vec3(-side, 0, 0), 40, hit)) << zone;
            // The nearest collider must be the zone itself, so a body collider that covers it from
            // either side fails.
            EXPECT_EQ(hit.tag(), zone) << GetParam() << " from x " << side << " hit " << hit.object()->path();
            EXPECT_EQ(hit.body.get(), dino);
        }
    }
}

TEST_P(SpeciesTemplate, HasAHealthBarWithAFillImage) {
    SceneObject* fill = dino->findChild("HealthBar/Fill");
    ASSERT_NE(fill, nullptr);
    auto* image = fill->get<Image>();
    ASSERT_NE(image, nullptr);
    EXPECT_FLOAT_EQ(image->fillAmount(), 1);
    EXPECT_EQ(fill->parent()->name, "HealthBar");
    EXPECT_EQ(fill->parent()->parent(), dino);
}

TEST_P(SpeciesTemplate, AnimatorHasTheStatesAndIdleLeadsToLast) {
    auto* animator = dino->get<Animator>();
    ASSERT_NE(animator, nullptr);
    for (const char* state : {"Walk", "Eat", "Die", "Idle", "Last"})
        EXPECT_TRUE(animator->hasState(state)) << state;
    EXPECT_EQ(animator->currentStateName(), "Walk") << "a dinosaur walks unless told otherwise";
    SceneObject* leg = dino->findChild("Body/LegBL");
    const Quat before = leg->localRotation();
    // Ten steps are a sixth of a second, enough for the leg to turn measurably.
    for (int i = 0; i < 10; ++i)
        w.step(dt);
    const Quat after = leg->localRotation();
    // Takes the two rotations as four plain numbers each and measures the distance between them,
    // which is 0 when the leg has not moved.
    EXPECT_GT(glm::length(
                  glm::vec4(after.x - before.x, after.y - before.y, after.z - before.z, after.w - before.w)),
              1e-3f)
        << "walking swings the legs";
    animator->play("Idle");
    // 200 steps are about 3.3 s, so Idle must run out and hand over to Last within that time.
    for (int i = 0; i < 200; ++i)
        w.step(dt);
    EXPECT_EQ(animator->currentStateName(), "Last");
}

TEST_P(SpeciesTemplate, SkinFollowsTheBodyMaterialButOrgansKeepTheirs) {
    auto* body = dino->findChild("Body")->get<MeshRenderer>();
    auto* head = dino->findChild("Body/Neck/Head")->get<MeshRenderer>();
    SceneObject* heartObject = withTag(*dino, "Heart");
    auto* heart = heartObject->get<MeshRenderer>();
    body->material.xray = true;
    body->material.colour = {1, 1, 1, 0.4f};
    // Only the body's material was changed; the step gives the skin the chance to copy it to the
    // other parts.
    w.step(dt);
    EXPECT_TRUE(head->material.xray);
    EXPECT_FLOAT_EQ(head->material.colour.a, 0.4f);
    // Otherwise the organs would turn see-through together with the skin that is meant to reveal
    // them.
    EXPECT_FALSE(heart->material.xray);
}

// The world-space points of a part's mesh.
std::vector<Vec3> worldPoints(const SceneObject& part) {
    // Stays empty for a part without a renderer or mesh, and inside() then answers false.
    std::vector<Vec3> out;
    if (auto* r = part.get<MeshRenderer>(); r && r->mesh())
        for (const Vec3& p : r->mesh()->positions)
            out.push_back(part.transformPoint(p));
    return out;
}

// Tests against the axis-aligned box around the points, widened by slack, not against the mesh
// itself. With points (0,0,0) and (1,1,1) and a slack of 0.05, an x of 1.04 is inside and 1.06 is
// not. With no points the low corner stays above the high one, so nothing is inside.
bool inside(const std::vector<Vec3>& points, Vec3 p, float slack) {
    Vec3 lo(1e9f), hi(-1e9f);
    for (const Vec3& q : points) {
        lo = glm::min(lo, q);
        hi = glm::max(hi, q);
    }
    return glm::all(glm::greaterThanEqual(p, lo - slack)) && glm::all(glm::lessThanEqual(p, hi + slack));
}

// Through the walk and the fall, every part's mesh reaches its joint and its parent's mesh: no
// limb, head, plate or tail hangs loose. The fallen animal lies on the ground, neither floating
// above it nor sunk into it.
TEST_P(SpeciesTemplate, FallsAsOneBodyAndComesToRestOnTheGround) {
    auto* animator = dino->get<Animator>();
    const float slack = 0.05f;
    auto joined = [&](const char* when) {
        w.visit([&](SceneObject& o) {
            // Direct children of the root are left out because they have no parent part to hang
            // from. The renderer check here also makes it valid to use the renderer on the lines
            // below.
            if (!o.isDescendantOf(dino) || !o.get<MeshRenderer>() || !o.parent() || o.parent() == dino) return;
            const SceneObject* parent = o.parent();
            // Hidden parts such as the organs are skipped, and so are parts whose parent has no
            // picture to touch.
            if (!parent->get<MeshRenderer>() || !o.get<MeshRenderer>()->enabled()) return;
            // The object's own position is its joint, the point it turns about, so its mesh has to
            // reach that point.
            EXPECT_TRUE(inside(worldPoints(o), o.position(), slack)) << o.path() << " " << when;
            const auto around = worldPoints(*parent);
            const auto own = worldPoints(o);
            // One point of the part within the parent's box is enough, since a limb touches its
            // parent at one end only.
            EXPECT_TRUE(std::any_of(own.begin(), own.end(), [&](Vec3 p) { return inside(around, p, slack); }))
                << o.path() << " hangs loose from " << parent->path() << " " << when;
        });
    };
    joined("walking");
    animator->play("Die");
    // 90 steps are 1.5 s. The joints are checked at steps 0, 15, 30, 45, 60 and 75, while the fall
    // is still under way, because a part can come loose in mid-motion and look right at rest.
    for (int i = 0; i < 90; ++i) {
        w.step(dt);
        if (i % 15 == 0) joined("falling");
    }
    float lowest = 1e9f, lowestBody = 1e9f;
    w.visit([&](SceneObject& o) {
        if (!o.isDescendantOf(dino) || !o.get<MeshRenderer>() || !o.get<MeshRenderer>()->enabled()) return;
        for (const Vec3& p : worldPoints(o)) {
            lowest = std::min(lowest, p.y);
            // The body is tracked apart from the rest: a leg or tail touching the ground would
            // otherwise hide a body that floats.
            if (o.name == "Body") lowestBody = std::min(lowestBody, p.y);
        }
    });
    // The tolerances grow with the animal: a size of 2 allows the body 0.12 units either way.
    const float size = animator->size;
    EXPECT_NEAR(lowestBody, 0, 0.06f * size) << "the body floats above the ground or sinks into it";
    // One-sided, because this is the lowest point of all visible parts and the check on the body
    // already rules out floating.
    EXPECT_GT(lowest, -0.07f * size) << "a part sinks into the ground";
}

// The last argument names each case after its species, so a failure reads as TRex rather than as
// an index. GoogleTest accepts letters, digits and underscores in such names, which a new species
// name must respect.
INSTANTIATE_TEST_SUITE_P(Dinos, SpeciesTemplate, ::testing::ValuesIn(speciesNames()),
                         [](const auto& info) { return info.param; });

TEST(CreatureSpecies, TheFiveSpeciesArePresentAndArmouredOnesHavePlates) {
    EXPECT_EQ(speciesNames(),
              (std::vector<std::string>{"TRex", "Raptor", "Triceratops", "Stegosaurus", "Brachio"}));
    for (const char* armoured : {"TRex", "Stegosaurus"}) {
        World w;
        SceneObject* dino = w.instantiate(std::string("Dinos/") + armoured);
        ASSERT_NE(dino, nullptr);
        // The plates carry the tag "TRex" on both species, the Stegosaurus too; the animal's root
        // is tagged "Dino" and so is not among them.
        auto plates = w.findAllWithTag("TRex");
        ASSERT_GE(plates.size(), 2u) << armoured;
        for (SceneObject* p : plates) {
            EXPECT_TRUE(p->isDescendantOf(dino));
            // Collider and picture sit on the same object as the tag, so removing that object
            // removes the whole plate.
            EXPECT_NE(p->get<Collider>(), nullptr);
            EXPECT_NE(p->get<MeshRenderer>(), nullptr) << "a plate shot off takes its picture with it";
        }
    }
}

// Dinosaurs of one species and colour share their meshes; a dinosaur of another colour gets its
// own, and repainting one leaves the others as they were.
TEST(CreatureSpecies, MeshesAreSharedPerSpeciesAndColour) {
    World w;
    SceneObject* a = w.instantiate("Dinos/TRex", nullptr, Vec3(0, 0, 0), Quat(1, 0, 0, 0));
    SceneObject* b = w.instantiate("Dinos/TRex", nullptr, Vec3(5, 0, 0), Quat(1, 0, 0, 0));
    ASSERT_TRUE(a && b);
    w.step(dt);
    auto mesh = [](SceneObject* dino, const char* part) { return dino->findChild(part)->get<MeshRenderer>()->mesh(); };
    for (const char* part : {"Body", "Body/Neck/Head", "Body/Tail1"})
        EXPECT_EQ(mesh(a, part), mesh(b, part)) << part;

    const auto before = mesh(a, "Body");
    // A copy of the colour, not a reference, so painting over the shared mesh in place would be
    // noticed below.
    const Colour firstVertex = before->colours.front();
    auto* builder = b->get<DinoBuilder>();
    builder->colour = {0.9f, 0.1f, 0.1f, 1};
    // Setting the colour alone is not relied on here; build() is called to dress the animal again,
    // and it must pick another mesh instead of altering the one that a still uses.
    builder->build();
    EXPECT_NE(mesh(b, "Body"), before);
    EXPECT_NE(mesh(b, "Body")->colours.front(), firstVertex) << "the new colour is painted";
    EXPECT_EQ(mesh(a, "Body"), before);
    EXPECT_EQ(mesh(a, "Body")->colours.front(), firstVertex) << "the other dinosaur keeps its paint";
}

TEST(CreatureSpecies, DinosaursSwitchedOffAreDressedWhileTheSceneLoadsAndRepaintedWhenSwitchedOn) {
    World w;
    std::string error;
    ASSERT_TRUE(w.loadSceneText("herd", R"({"objects": [
        {"template": "Dinos/TRex", "name": "A", "active": false},
        {"template": "Dinos/TRex", "name": "B", "active": false}]})", &error))
        << error;
    // Both animals are switched off, so the lookup is told to consider inactive objects.
    SceneObject* a = w.findByName("A", true);
    SceneObject* b = w.findByName("B", true);
    ASSERT_TRUE(a && b);
    auto body = [](SceneObject* dino) { return dino->findChild("Body")->get<MeshRenderer>(); };
    // No step has run and neither animal has been active, so the dressing must have happened
    // during the load itself.
    ASSERT_TRUE(a->get<DinoBuilder>()->built());
    ASSERT_NE(body(a), nullptr);
    ASSERT_NE(body(a)->mesh(), nullptr);
    EXPECT_EQ(body(a)->mesh(), body(b)->mesh());

    const Colour painted = body(a)->mesh()->colours.front();
    // Unlike the test above, nothing calls build() here: switching the animal on and stepping once
    // has to bring the new colour in, while the unchanged one keeps its paint.
    b->get<DinoBuilder>()->colour = {0.9f, 0.1f, 0.1f, 1};
    a->setActive(true);
    b->setActive(true);
    w.step(dt);
    EXPECT_EQ(body(a)->mesh()->colours.front(), painted);
    EXPECT_NE(body(b)->mesh()->colours.front(), painted) << "a dinosaur repainted before it was switched on";
    EXPECT_TRUE(body(b)->isActiveAndEnabled());
}

TEST(CreatureSpecies, ConvexPartsFaceOutward) {
    // Faces wound the wrong way are culled and leave holes in the picture.
    for (const auto& s : CreatureSpecies::all())
        for (const auto& part : s.parts) {
            // The colour is arbitrary, as only the shape is examined.
            const Mesh m = CreatureSpecies::buildPart(part, {0.5f, 0.5f, 0.5f, 1});
            for (std::size_t t = 0; t < m.triangleCount(); ++t) {
                const std::uint32_t i = m.indices[t * 3];
                const Vec3 centre =
                    (m.positions[i] + m.positions[m.indices[t * 3 + 1]] + m.positions[m.indices[t * 3 + 2]]) /
                    3.0f;
                // core() gives a point inside the part for the triangle's centre, so the
                // difference points outward and a positive dot product means the normal does too.
                // A normal of zero length fails as well, since its product is 0.
                ASSERT_GT(glm::dot(m.normals[i], centre - part.core(centre)), 0) << s.name << " " << part.path;
            }
        }
}

TEST(CreatureSpecies, BadTemplatesAreRefusedNamingFileObjectAndField) {
    // Each case is one broken scene and the words its error must contain. Keys under "set" read as
    // component and field, with a child's path and a colon in front when the component is not on
    // the root, as in "Body:BoxCollider.shape".
    struct Case {
        const char* what;
        std::string json;
        std::vector<std::string> mentions;
    } cases[] = {
        {"unknown species",
         R"({"objects": [{"template": "Dinos/Raptor", "name": "D", "set": {"DinoBuilder.species": "Dodo"}}]})",
         {"D", "DinoBuilder", "Dodo", "Raptor"}},
        {"unknown state",
         R"({"objects": [{"template": "Dinos/Raptor", "name": "D",
             "set": {"Animator.states": [{"name": "Idle", "next": "Nap"}]}}]})",
         {"D", "Animator", "Nap"}},
        {"unknown collider field",
         R"({"objects": [{"template": "Dinos/Raptor", "name": "D", "set": {"Body:BoxCollider.shape": "cone"}}]})",
         {"D", "BoxCollider.shape"}},
        {"unknown collider type",
         R"({"objects": [{"name": "D", "components": [{"type": "ConeCollider"}]}]})",
         {"D", "ConeCollider"}},
        {"missing part",
         R"({"objects": [{"name": "D", "components": [{"type": "DinoBuilder", "species": "TRex"}]}]})",
         {"D", "DinoBuilder", "Body"}},
    };
    for (const Case& c : cases) {
        SceneLoader::Scene scene;
        std::string error;
        // Parsing alone must refuse the scene; no world is created, so the mistakes are found
        // before any object exists.
        EXPECT_FALSE(SceneLoader::parseScene("scenes/Bad.json", c.json, scene, &error)) << c.what;
        EXPECT_NE(error.find("scenes/Bad.json"), std::string::npos) << c.what << ": " << error;
        for (const auto& m : c.mentions)
            EXPECT_NE(error.find(m), std::string::npos) << c.what << ": " << error;
    }
}

} // namespace
} // namespace dh
