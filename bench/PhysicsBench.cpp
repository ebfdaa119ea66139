#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "platform/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/GroundCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"

namespace dh {
namespace {

// Fifty dinosaur-like bodies, each a rigid body with six zone colliders on child objects, on
// rolling ground (or a flat plane), spread over 160 x 160 units around the player.
struct DinoScene {
    World world;
    std::vector<SceneObject*> dinos;
    PhysicsWorld& physics = *world.system<PhysicsWorld>();

    // cellSize 0: a flat plane; else rolling ground of that cell size.
    explicit DinoScene(float cellSize) {
        SceneObject* ground = world.createObject("Ground");
        auto* g = ground->add<GroundCollider>();
        g->size = Vec2(400.0f);
        g->cellSize = cellSize;
        if (cellSize > 0) g->terrain = Terrain{3, 60};
        std::mt19937 random(5);
        std::uniform_real_distribution<float> spread(-80, 80);
        for (int i = 0; i < 50; ++i) {
            SceneObject* dino = world.createObject("Dino");
            dino->tag = "Dino";
            const float x = spread(random), z = spread(random);
            dino->setPosition({x, g->heightAt(x, z) + 1.5f, z});
            dino->setEulerAngles({0, spread(random) * 2, 0});
            auto* rb = dino->add<RigidBody>();
            rb->mass = 500;
            rb->useGravity = false;
            rb->freezeRotationX = rb->freezeRotationZ = true;
            part<BoxCollider>(dino, "Body", {0, 1, 0})->size = {1.6f, 1.4f, 3.5f};
            SceneObject* neck = world.createObject("Neck", dino);
            neck->setLocalPosition({0, 2, 1.8f});
            auto* neckShape = part<CapsuleCollider>(neck, "NeckShape", Vec3(0.0f));
            neckShape->radius = 0.3f;
            neckShape->height = 1.6f;
            neckShape->direction = 2;
            part<SphereCollider>(neck, "Head", {0, 0.3f, 1.1f})->radius = 0.5f;
            part<SphereCollider>(neck, "Brain", {0, 0.35f, 1.1f})->radius = 0.15f;
            part<SphereCollider>(dino, "Heart", {0, 1, 0.8f})->radius = 0.3f;
            auto* tail = part<CapsuleCollider>(dino, "Tail", {0, 1, -3});
            tail->radius = 0.35f;
            tail->height = 3;
            tail->direction = 2;
            dinos.push_back(dino);
        }
        world.step(1.0f / 60.0f);
    }

    template <class T> T* part(SceneObject* parent, const char* tag, Vec3 at) {
        SceneObject* o = world.createObject(tag, parent);
        o->tag = tag;
        o->setLocalPosition(at);
        return o->add<T>();
    }
};

// Half the rays aim at a random dinosaur's body with some spread, half go anywhere ahead.
std::vector<Vec3> rayDirections(const DinoScene& scene, Vec3 eye) {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> unit(-1, 1);
    std::vector<Vec3> out;
    for (int i = 0; i < 10000; ++i) {
        Vec3 d;
        if (i % 2 == 0) {
            const SceneObject* dino = scene.dinos[static_cast<std::size_t>(i / 2) % scene.dinos.size()];
            d = dino->position() + Vec3(unit(random), unit(random) + 1, unit(random) * 2) - eye;
        } else {
            d = Vec3(unit(random), unit(random) * 0.3f, unit(random));
        }
        out.push_back(glm::normalize(d));
    }
    return out;
}

void BM_Raycast10k(benchmark::State& state) {
    DinoScene scene(static_cast<float>(state.range(0)));
    const Vec3 eye(0, 5, 0);
    const std::vector<Vec3> directions = rayDirections(scene, eye);
    int hits = 0;
    for (auto _ : state) {
        hits = 0;
        for (const Vec3& d : directions) {
            RaycastHit hit;
            hits += scene.physics.raycast(eye, d, 200, hit);
        }
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = hits;
    state.counters["ns_per_ray"] =
        benchmark::Counter(static_cast<double>(directions.size()) * 1e-9,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Raycast10k)->Arg(4)->Arg(8)->Arg(0)->ArgName("cell")->Unit(benchmark::kMillisecond);

void BM_Step(benchmark::State& state) {
    DinoScene scene(4);
    for (auto _ : state)
        scene.world.step(1.0f / 60.0f);
}
BENCHMARK(BM_Step)->Unit(benchmark::kMicrosecond);

// The dinosaurs walking as their behaviours make them: position and heading set directly.
void walk(DinoScene& scene, float t) {
    for (SceneObject* dino : scene.dinos) {
        dino->setPosition(dino->position() + Vec3(0.05f, 0, 0.05f));
        dino->setEulerAngles({0, t * 10, 0});
    }
}

void BM_MoveAllAndStep(benchmark::State& state) {
    DinoScene scene(4);
    float t = 0;
    for (auto _ : state) {
        t += 1.0f / 60.0f;
        walk(scene, t);
        for (SceneObject* dino : scene.dinos) {
            SceneObject* neck = dino->findChild("Neck");
            neck->setLocalPosition(Vec3(neck->localPosition().x, 2 + 0.1f * std::sin(t), neck->localPosition().z));
        }
        scene.world.step(1.0f / 60.0f);
    }
}
BENCHMARK(BM_MoveAllAndStep)->Unit(benchmark::kMicrosecond);

// The physics reading poses before a frame's queries and step: the fifty dinosaurs walk, while a
// forest of standing trees (a trunk collider under a tree under a grove), out of their way, does
// not move. The trees should cost next to nothing next to the dinosaurs.
void BM_PoseSync(benchmark::State& state) {
    DinoScene scene(0);
    const int trees = static_cast<int>(state.range(0));
    SceneObject* forest = scene.world.createObject("Forest");
    for (int i = 0; i < trees; ++i) {
        SceneObject* grove = i % 10 == 0 ? scene.world.createObject("Grove", forest) : forest->child(forest->childCount() - 1);
        SceneObject* tree = scene.world.createObject("Tree", grove);
        tree->setPosition({static_cast<float>(i % 100) * 4 - 200, 0, static_cast<float>(i / 100) * 4 + 200});
        scene.part<BoxCollider>(tree, "Trunk", {0, 2, 0})->size = {0.5f, 4, 0.5f};
    }
    scene.world.step(1.0f / 60.0f);
    float t = 0;
    for (auto _ : state) {
        t += 1.0f / 60.0f;
        walk(scene, t);
        scene.physics.syncTransforms();
    }
    state.counters["trees"] = trees;
}
BENCHMARK(BM_PoseSync)->Arg(0)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The player walking a circle over the ground among the dinosaurs as the player controller moves
// it: a fall speed that builds up in the air, a walking speed every frame. One move per iteration.
void BM_CharacterMove(benchmark::State& state) {
    DinoScene scene(static_cast<float>(state.range(0)));
    SceneObject* player = scene.world.createObject("Player");
    player->setPosition({0, 3, 0});
    auto* cc = player->add<CharacterController>();
    cc->center = {0, 1, 0};
    scene.world.step(1.0f / 60.0f);
    const float dt = 1.0f / 60.0f;
    float vy = 0, angle = 0;
    std::int64_t grounded = 0;
    for (auto _ : state) {
        vy = cc->isGrounded() ? -1.0f : vy - 20 * dt;
        angle += 0.01f;
        benchmark::DoNotOptimize(cc->move(Vec3(std::cos(angle) * 5, vy, std::sin(angle) * 5) * dt));
        grounded += cc->isGrounded();
    }
    // The share of moves that ended on the ground: the last move's state alone depends on how
    // many moves the run happened to make.
    state.counters["grounded"] = static_cast<double>(grounded) / static_cast<double>(std::max<std::int64_t>(1, state.iterations()));
}
BENCHMARK(BM_CharacterMove)->Arg(4)->Arg(0)->ArgName("cell")->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace dh
