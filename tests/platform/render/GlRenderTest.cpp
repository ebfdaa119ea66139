#include <gtest/gtest.h>

#include <GLES3/gl3.h>
#include <SDL.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "GameProcess.h"
#include "XvfbDisplay.h"
#include "app/Dump.h"
#include "app/PlayerSettings.h"
#include "app/Replay.h"
#include "app/ReplayViewer.h"
#include "gameplay/Script_Main.h"
#include "levels/MissionObj_Script.h"
#include "menus/ControlsEditor.h"
#include "menus/Ui_Scripts.h"
#include "platform/Behaviour.h"
#include "platform/PrefsStore.h"
#include "platform/World.h"
#include "platform/kits/weapons/Sniper.h"
#include "platform/render/Camera.h"
#include "platform/render/GlFramebuffer.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/Gui.h"
#include "platform/render/Landscape.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiSystem.h"
#include "platform/web/Network.h"
#include "platform/window/GlContext.h"
#include "platform/window/OnScreenControls.h"
#include "platform/window/Window.h"

namespace dh {

// Ends the window's loop after a few frames.
class TestQuitAfter : public Behaviour {
public:
    std::int32_t frames = 5;
    std::int32_t seen = 0;
    void onFrame() override {
        if (++seen >= frames) Window::quit();
    }
};
DH_REGISTER(TestQuitAfter) {
    t.field("frames", &TestQuitAfter::frames);
}

namespace {

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    Vec3 at(int x, int y) const {
        const std::size_t i =
            (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
        return Vec3(rgba[i], rgba[i + 1], rgba[i + 2]) / 255.0f;
    }
    // Mean colour of a band of rows, as shares of the height.
    Vec3 mean(float top, float bottom) const {
        Vec3 sum(0.0f);
        int n = 0;
        for (int y = static_cast<int>(top * height); y < static_cast<int>(bottom * height); ++y)
            for (int x = 0; x < width; ++x, ++n)
                sum += at(x, y);
        return n ? sum / static_cast<float>(n) : sum;
    }
    int distinctColours() const {
        std::vector<std::uint32_t> seen;
        for (std::size_t i = 0; i + 3 < rgba.size(); i += 4 * 7)
            seen.push_back(rgba[i] << 16 | rgba[i + 1] << 8 | rgba[i + 2]);
        std::sort(seen.begin(), seen.end());
        return static_cast<int>(std::unique(seen.begin(), seen.end()) - seen.begin());
    }
};

// Mean absolute difference per channel, 0..1.
float difference(const Picture& a, const Picture& b, int x0 = 0, int y0 = 0, int x1 = -1, int y1 = -1) {
    if (x1 < 0) x1 = a.width;
    if (y1 < 0) y1 = a.height;
    double sum = 0;
    long n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, ++n) {
            const Vec3 d = glm::abs(a.at(x, y) - b.at(x, y));
            sum += (d.x + d.y + d.z) / 3;
        }
    return n ? static_cast<float>(sum / static_cast<double>(n)) : 0.0f;
}

class GlRenderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!XvfbDisplay::installed()) {
            skip = new std::string("Xvfb is not installed (apt-get install xvfb): GL tests skipped");
            return;
        }
        xvfb = new XvfbDisplay();
        std::string why;
        if (!xvfb->start(&why)) {
            failure = new std::string(why);
            return;
        }
        GlContext::Options o;
        o.hidden = true;
        o.width = o.height = 64;
        context = GlContext::open(o, &why).release();
        if (!context) {
            failure = new std::string(why);
            return;
        }
        renderer = GlRenderer::create(&why).release();
        if (!renderer) failure = new std::string("shaders: " + why);
    }
    static void TearDownTestSuite() {
        delete renderer;
        delete context;
        delete xvfb;
        delete skip;
        delete failure;
        renderer = nullptr;
        context = nullptr;
        xvfb = nullptr;
        skip = failure = nullptr;
    }
    void SetUp() override {
        if (skip) GTEST_SKIP() << *skip;
        ASSERT_EQ(failure, nullptr) << *failure;
    }

    void load(const std::string& scene, int frames = 3, PrefsStore* prefs = nullptr) {
        world = std::make_unique<World>();
        world->setPrefs(prefs);
        std::string error;
        ASSERT_TRUE(world->loadSceneNow(scene, &error)) << error;
        // Laid out for the screen the next shot uses, as the window would.
        if (auto* ui = world->system<UiSystem>()) ui->setScreenSize(Gui::screenSize());
        for (int i = 0; i < frames; ++i)
            world->step(1.0f / 60);
    }
    Picture shoot(int width, int height, GlRenderer* with = nullptr) {
        const Vec2 screen(static_cast<float>(width), static_cast<float>(height));
        Gui::setScreenSize(screen);
        if (auto* ui = world->system<UiSystem>()) ui->setScreenSize(screen);
        std::string error;
        auto target = GlFramebuffer::create(width, height, 0, &error);
        EXPECT_TRUE(target) << error;
        if (!target) return {};
        target->bind();
        (with ? with : renderer)->render(*world, width, height);
        Picture p{width, height, target->read()};
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        return p;
    }

    std::unique_ptr<World> world;
    static inline XvfbDisplay* xvfb = nullptr;
    static inline GlContext* context = nullptr;
    static inline GlRenderer* renderer = nullptr;
    static inline std::string* skip = nullptr;
    static inline std::string* failure = nullptr;
};

TEST_F(GlRenderTest, ShadersCompileUnderAGles3Context) {
    const std::string version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    EXPECT_EQ(version.rfind("OpenGL ES 3", 0), 0u) << version;
    std::string error;
    auto second = GlRenderer::create(&error);
    ASSERT_TRUE(second) << error;
    EXPECT_TRUE(second->buildAllPrograms(&error)) << error;
}

// Programs kept on disk are read back by the next renderer and draw the same picture; a kept file
// the driver refuses is compiled again and rewritten.
TEST_F(GlRenderTest, KeptProgramsAreReadBackAndADamagedOneIsRebuilt) {
    const auto folder = std::filesystem::temp_directory_path() / ("dh_programs_" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::string error;
    auto picture = [&](GlRenderer& r) {
        load("TestGrass");
        return shoot(160, 90, &r);
    };
    auto first = GlRenderer::create(&error, folder);
    ASSERT_TRUE(first && first->buildAllPrograms(&error)) << error;
    EXPECT_EQ(first->programs().loaded(), 0);
    const int programs = first->programs().compiled();
    std::vector<std::filesystem::path> kept;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        kept.push_back(entry.path());
    ASSERT_EQ(static_cast<int>(kept.size()), programs) << "one file per program, nothing left aside";
    const Picture compiled = picture(*first);

    auto second = GlRenderer::create(&error, folder);
    ASSERT_TRUE(second && second->buildAllPrograms(&error)) << error;
    EXPECT_EQ(second->programs().compiled(), 0);
    EXPECT_EQ(second->programs().loaded(), programs);
    EXPECT_EQ(difference(compiled, picture(*second)), 0.0f);

    // Not a kept program at all; a format this driver does not have; the right header cut short.
    auto read = [](const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    std::string otherFormat = read(kept[1]), cut = read(kept[2]);
    otherFormat[8] = static_cast<char>(otherFormat[8] + 1);
    cut.resize(40);
    const std::pair<std::filesystem::path, std::string> damaged[] = {
        {kept[0], "not a program"}, {kept[1], otherFormat}, {kept[2], cut}};
    for (const auto& [file, bytes] : damaged)
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    auto third = GlRenderer::create(&error, folder);
    ASSERT_TRUE(third && third->buildAllPrograms(&error)) << error;
    EXPECT_EQ(third->programs().compiled(), 3);
    EXPECT_EQ(difference(compiled, picture(*third)), 0.0f);
    auto fourth = GlRenderer::create(&error, folder);
    ASSERT_TRUE(fourth && fourth->buildAllPrograms(&error)) << error;
    EXPECT_EQ(fourth->programs().loaded(), programs) << "the rebuilt ones were kept again";
    std::filesystem::remove_all(folder);
}

TEST_F(GlRenderTest, EachLandscapeShowsItsOwnColoursAndDiffersFromTheOthers) {
    struct Place {
        const char* scene;
        std::function<bool(Vec3)> ground; // the mean colour of the lower part of the picture
        const char* looks;
    };
    const Place places[] = {
        {"TestGrass", [](Vec3 c) { return c.g > c.r * 1.15f && c.g > c.b * 1.5f; }, "green"},
        {"TestDesert", [](Vec3 c) { return c.r > c.g && c.g > c.b * 1.2f && c.r > 0.55f; }, "sandy"},
        {"TestSnow", [](Vec3 c) { return c.r > 0.72f && c.g > 0.72f && c.b > 0.72f; }, "white"},
    };
    std::vector<Picture> shots;
    for (const Place& p : places) {
        load(p.scene);
        Picture shot = shoot(320, 180);
        EXPECT_GT(shot.distinctColours(), 60) << p.scene << " is not blank";
        const Vec3 ground = shot.mean(0.75f, 1.0f), sky = shot.mean(0.0f, 0.15f);
        EXPECT_TRUE(p.ground(ground)) << p.scene << " ground should look " << p.looks << ": " << ground.r
                                      << " " << ground.g << " " << ground.b;
        EXPECT_GT(sky.b, sky.r) << p.scene << " has a sky";
        shots.push_back(std::move(shot));
    }
    for (std::size_t i = 0; i < shots.size(); ++i)
        for (std::size_t j = i + 1; j < shots.size(); ++j)
            EXPECT_GT(difference(shots[i], shots[j]), 0.08f) << places[i].scene << " vs " << places[j].scene;
}

// The place's meshes are freed on the CPU once drawn; the picture stays whole, also after the
// place was out of sight for longer than the renderer keeps what nobody draws.
TEST_F(GlRenderTest, ALandscapeDrawsTheSameAfterItsArraysAreFreedAndAfterAnAbsence) {
    load("TestGrass");
    const Picture first = shoot(320, 180);
    const Landscape& place = *world->findFirst<Landscape>();
    std::size_t kept = 0;
    for (const auto& chunk : place.chunks())
        kept += chunk.near->positions.size() + chunk.near->colours.size() + chunk.near->indices.size();
    EXPECT_EQ(kept, 0u) << "the drawn chunks still hold their arrays";
    EXPECT_EQ(difference(first, shoot(320, 180)), 0.0f);
    SceneObject* ground = place.object();
    ground->setActive(false);
    for (int i = 0; i < 700; ++i)
        shoot(8, 8);
    ground->setActive(true);
    EXPECT_EQ(difference(first, shoot(320, 180)), 0.0f) << "the place came back without its ground";
}

TEST_F(GlRenderTest, TheLightsColourTintsTheWholeView) {
    load("TestGrass");
    const Picture normal = shoot(320, 180);
    const Picture again = shoot(320, 180);
    EXPECT_EQ(difference(normal, again), 0.0f) << "the same frame draws the same picture";
    world->findFirst<Light>()->colour = {0.35f, 1.0f, 0.45f, 1};
    const Picture xray = shoot(320, 180);
    EXPECT_GT(difference(normal, xray), 0.05f);
    const Vec3 before = normal.mean(0, 1), after = xray.mean(0, 1);
    EXPECT_GT(after.g / after.r, before.g / before.r * 1.3f) << "a green light makes a greener picture";
    EXPECT_GT(difference(normal, xray, 0, 0, 320, 40), 0.05f) << "the sky takes the tint too";
}

// Faces are lit by their own slope whether or not their corners are shared with other faces (a
// box of eight corners ends several faces at one corner) and however the object is turned,
// mirrored or stretched: it looks exactly like the same box drawn one face a mesh.
TEST_F(GlRenderTest, SharedCornersLightEachFaceAsItsOwnCornersWould) {
    const Mesh box = Mesh::box(Vec3(1.0f), {0.9f, 0.8f, 0.7f, 1});
    Mesh welded;
    std::vector<Mesh> faces;
    std::vector<Vec3> faceNormals;
    for (std::size_t t = 0; t < box.indices.size(); t += 3) {
        const std::uint32_t* tri = &box.indices[t];
        for (int k = 0; k < 3; ++k) {
            const Vec3 p = box.positions[tri[k]];
            const auto at = std::find(welded.positions.begin(), welded.positions.end(), p);
            welded.indices.push_back(static_cast<std::uint32_t>(at - welded.positions.begin()));
            if (at != welded.positions.end()) continue;
            welded.positions.push_back(p);
            welded.normals.push_back(box.normals[tri[k]]);
            welded.colours.push_back(box.colours[tri[k]]);
        }
        const Vec3 n = box.normals[tri[0]];
        const auto face = static_cast<std::size_t>(std::find(faceNormals.begin(), faceNormals.end(), n) - faceNormals.begin());
        if (face == faces.size()) {
            faceNormals.push_back(n);
            faces.emplace_back();
        }
        faces[face].addTriangle(box.positions[tri[0]], box.positions[tri[1]],
                                                      box.positions[tri[2]], box.colours[tri[0]]);
    }
    ASSERT_EQ(welded.positions.size(), 8u);
    ASSERT_EQ(faces.size(), 6u);
    struct Pose {
        Vec3 euler, scale;
        const char* name;
    };
    const Pose poses[] = {{{0, 25, 0}, {1, 1, 1}, "turned"},
                          {{30, -40, 10}, {1, 1, 1}, "tilted"},
                          {{0, 25, 0}, {-1, 1, 1}, "mirrored"},
                          {{20, 60, 0}, {2.2f, 0.5f, 1}, "stretched"}};
    load("TestGrass");
    world->findByName("Ball")->setActive(false);
    SceneObject* crate = world->findByName("Crate");
    crate->setLocalPosition({0.3f, 1.3f, -1.5f});
    MeshRenderer& whole = *crate->get<MeshRenderer>();
    whole.setMesh(welded);
    std::vector<MeshRenderer*> apart;
    for (const Mesh& face : faces) {
        MeshRenderer* r = world->createObject("Face", crate)->add<MeshRenderer>();
        r->material = whole.material;
        r->setMesh(face);
        apart.push_back(r);
    }
    auto show = [&](bool welded) {
        whole.visible = welded;
        for (MeshRenderer* r : apart)
            r->visible = !welded;
        return shoot(320, 180);
    };
    const Picture empty = [&] {
        crate->setActive(false);
        Picture p = shoot(320, 180);
        crate->setActive(true);
        return p;
    }();
    for (const Pose& pose : poses) {
        crate->setLocalEulerAngles(pose.euler);
        crate->setLocalScale(pose.scale);
        const Picture one = show(false);
        EXPECT_GT(difference(one, empty), 0.01f) << pose.name << ": the box is in sight";
        const Picture shared = show(true);
        int off = 0;
        for (int y = 0; y < 180; ++y)
            for (int x = 0; x < 320; ++x) {
                const Vec3 d = glm::abs(one.at(x, y) - shared.at(x, y));
                off += std::max({d.x, d.y, d.z}) > 2.5f / 255;
            }
        EXPECT_EQ(off, 0) << pose.name;
    }
}

// A big mesh is drawn in blocks and the blocks out of sight are skipped: standing inside a wide
// field of ground, looking along it and down at it, the picture is the one drawn from the same
// field cut into small meshes, which go whole.
TEST_F(GlRenderTest, ABigMeshSeenFromInsideIsDrawnInFull) {
    auto height = [](float x, float z) { return 0.6f * std::sin(x * 0.35f) * std::cos(z * 0.3f) - 0.5f; };
    auto colour = [](Vec3 c, Vec3) {
        const float t = 0.5f + 0.5f * std::sin(c.x * 0.7f + c.z * 0.4f);
        return Colour{0.3f + 0.5f * t, 0.6f, 0.3f + 0.4f * (1 - t), 1};
    };
    const Mesh field = Mesh::grid({60, 60}, 40, 40, height, colour);
    ASSERT_GT(field.triangleCount(), 3000u);
    load("TestGrass");
    world->findByName("Envi")->setActive(false);
    world->findByName("Ball")->setActive(false);
    world->findByName("Crate")->setActive(false);
    SceneObject* whole = world->createObject("Field");
    whole->add<MeshRenderer>()->setMesh(field);
    SceneObject* pieces = world->createObject("Pieces");
    for (int px = 0; px < 4; ++px)
        for (int pz = 0; pz < 4; ++pz) {
            const float x0 = -30 + 15.0f * static_cast<float>(px), z0 = -30 + 15.0f * static_cast<float>(pz);
            const Mesh piece = Mesh::grid({15, 15}, 10, 10, [&](float x, float z) { return height(x + x0 + 7.5f, z + z0 + 7.5f); },
                                          [&](Vec3 c, Vec3 n) { return colour(c + Vec3(x0 + 7.5f, 0, z0 + 7.5f), n); });
            ASSERT_LT(piece.triangleCount(), 1000u);
            SceneObject* o = world->createObject("Piece", pieces);
            o->setLocalPosition({x0 + 7.5f, 0, z0 + 7.5f});
            o->add<MeshRenderer>()->setMesh(piece);
        }
    SceneObject* camera = world->findByName("Camera");
    for (Vec3 euler : {Vec3(4, 0, 0), Vec3(35, 130, 0), Vec3(80, -60, 0)}) {
        camera->setLocalEulerAngles(euler);
        pieces->setActive(false);
        whole->setActive(true);
        const Picture big = shoot(320, 180);
        whole->setActive(false);
        pieces->setActive(true);
        const Picture small = shoot(320, 180);
        EXPECT_LT(difference(big, small), 0.002f) << euler.x << " " << euler.y;
    }
}

// A face whose corners differ in colour shows the blend across it, lit as one face.
TEST_F(GlRenderTest, AFaceBlendsTheColoursOfItsCorners) {
    Mesh quad;
    quad.addQuad({-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}, {});
    quad.colours = {{1, 0, 0, 1}, {1, 0, 0, 1}, {0, 0, 1, 1}, {0, 0, 1, 1}};
    load("TestGrass");
    world->findByName("Ball")->setActive(false);
    SceneObject* crate = world->findByName("Crate");
    crate->setLocalPosition({0, 1.6f, -2});
    crate->setLocalEulerAngles({0, 0, 0});
    crate->get<MeshRenderer>()->setMesh(quad);
    const Picture p = shoot(320, 180);
    const Vec3 left = p.at(100, 90), middle = p.at(160, 90), right = p.at(220, 90);
    EXPECT_GT(left.r, 2 * left.b);
    EXPECT_GT(right.b, 2 * right.r);
    // Halfway across, half of each: a blend, not one colour per face.
    EXPECT_NEAR((middle.r - right.r) / (left.r - right.r), 0.5f, 0.15f);
    EXPECT_NEAR((middle.b - left.b) / (right.b - left.b), 0.5f, 0.15f);
}

TEST_F(GlRenderTest, AHudLabelShowsItsTextInItsRectangle) {
    Gui::setScreenSize({1280, 720});
    load("TestHud");
    const Picture with = shoot(1280, 720);
    SceneObject* label = world->findByName("KillLabel");
    ASSERT_TRUE(label);
    const auto rect = world->system<UiSystem>()->screenRect(*label);
    ASSERT_TRUE(rect);
    label->get<TextLabel>()->text = "";
    const Picture without = shoot(1280, 720);
    const int x0 = static_cast<int>(rect->x), y0 = static_cast<int>(rect->y);
    const int x1 = static_cast<int>(rect->x + rect->width), y1 = static_cast<int>(rect->y + rect->height);
    int yellow = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const Vec3 c = with.at(x, y);
            if (c.r > 0.8f && c.g > 0.7f && c.b < 0.5f) ++yellow;
        }
    EXPECT_GT(yellow, 300) << "the text's own colour fills strokes in the label's rectangle";
    EXPECT_GT(difference(with, without, x0, y0, x1, y1), 0.01f);
    EXPECT_EQ(difference(with, without, 0, y1 + 4, 1280, 720), 0.0f) << "nothing changes outside the label";
}

// The stored text size reaches the picture: the same label drawn at 100, 125 and 150 % has
// taller strokes each time, and never spills out of its own rectangle.
TEST_F(GlRenderTest, TheStoredTextSizeGrowsALabelWithinItsRectangle) {
    auto store = PrefsStore::open(":memory:", nullptr);
    Gui::setScreenSize({1280, 720});
    load("TestHud", 3, store.get());
    SceneObject* label = world->findByName("KillLabel");
    ASSERT_TRUE(label);
    const auto rect = world->system<UiSystem>()->screenRect(*label);
    ASSERT_TRUE(rect);
    auto inkHeight = [&](int percent) {
        store->setInt("TextSize", percent);
        PlayerSettings::read(*store).apply(*world);
        const Picture p = shoot(1280, 720);
        // The label's surroundings, well clear of the other yellowish HUD parts.
        const int x0 = std::max(0, static_cast<int>(rect->x) - 60), y0 = std::max(0, static_cast<int>(rect->y) - 60);
        const int x1 = static_cast<int>(rect->x + rect->width) + 60, y1 = static_cast<int>(rect->y + rect->height) + 60;
        int top = 720, bottom = -1;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const Vec3 c = p.at(x, y);
                if (c.r > 0.8f && c.g > 0.7f && c.b < 0.5f) {
                    EXPECT_TRUE(x >= rect->x - 1 && x <= rect->x + rect->width && y >= rect->y - 1 &&
                                y <= rect->y + rect->height)
                        << "text ink at " << x << "," << y << " outside the label at " << percent << " %";
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        return bottom - top + 1;
    };
    const int normal = inkHeight(100), larger = inkHeight(125), largest = inkHeight(150);
    ASSERT_GT(normal, 10);
    EXPECT_GT(larger, normal * 1.15f);
    EXPECT_GT(largest, larger * 1.1f);
}

// Each line of a label of several lines is aligned on its own: centred lines share one middle,
// right-aligned lines one right edge, left-aligned lines one left edge.
TEST_F(GlRenderTest, EachLineOfALabelOfSeveralLinesIsAligned) {
    struct Row {
        const char* align;
        float (*edge)(int left, int right); // the x that the lines share
    };
    const Row rows[] = {
        {"left", [](int l, int) { return static_cast<float>(l); }},
        {"center", [](int l, int r) { return (l + r) * 0.5f; }},
        {"right", [](int, int r) { return static_cast<float>(r); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.align);
        Gui::setScreenSize({1280, 720});
        load("TestHud");
        // Wide, and raised clear of the meter at the bottom's middle.
        auto* panel = world->findByName("KillPanel")->get<RectTransform>();
        panel->size = Vec2(760, 150);
        panel->offset = Vec2(24, 220);
        SceneObject* label = world->findByName("KillLabel");
        label->get<TextLabel>()->text = "A MUCH LONGER FIRST LINE\nSHORT";
        label->get<TextLabel>()->align = row.align;
        world->step(1.0f / 60);
        const Picture p = shoot(1280, 720);
        const auto rect = world->system<UiSystem>()->screenRect(*label);
        ASSERT_TRUE(rect);
        // The ink's left and right ends in each run of inked rows (one run per line).
        std::vector<std::pair<int, int>> lines;
        bool inLine = false;
        for (int y = static_cast<int>(rect->y); y < static_cast<int>(rect->y + rect->height); ++y) {
            int left = 1280, right = -1;
            for (int x = static_cast<int>(rect->x); x < static_cast<int>(rect->x + rect->width); ++x) {
                const Vec3 c = p.at(x, y);
                if (c.r > 0.8f && c.g > 0.7f && c.b < 0.5f) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
            if (right < 0) {
                inLine = false;
                continue;
            }
            if (!inLine) lines.emplace_back(left, right);
            inLine = true;
            lines.back() = {std::min(lines.back().first, left), std::max(lines.back().second, right)};
        }
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_GT(lines[0].second - lines[0].first, 2 * (lines[1].second - lines[1].first));
        EXPECT_NEAR(row.edge(lines[1].first, lines[1].second), row.edge(lines[0].first, lines[0].second), 4.0f);
    }
}

TEST_F(GlRenderTest, HudControlsAreDrawnOnScreenAtWideAndUltrawideSizes) {
    for (Vec2 size : {Vec2(1280, 720), Vec2(2560, 1080)}) {
        Gui::setScreenSize(size);
        load("TestHud");
        const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
        const Picture on = shoot(w, h);
        for (const UiSystem::Element& e : world->system<UiSystem>()->elements()) {
            if (e.worldSpace) continue;
            EXPECT_GE(e.rect.x, 0) << e.object->name;
            EXPECT_GE(e.rect.y, 0) << e.object->name;
            EXPECT_LE(e.rect.x + e.rect.width, size.x) << e.object->name;
            EXPECT_LE(e.rect.y + e.rect.height, size.y) << e.object->name;
        }
        OnScreenControls* controls = world->findFirst<OnScreenControls>();
        ASSERT_TRUE(controls);
        const auto layout = controls->layout(size);
        controls->setEnabled(false);
        world->step(1.0f / 60);
        const Picture off = shoot(w, h);
        for (const auto& c : layout) {
            const int x = static_cast<int>(c.centre.x), y = static_cast<int>(c.centre.y);
            const int r = static_cast<int>(c.radius * 0.9f);
            EXPECT_GT(difference(on, off, x - r, y - r, x + r, y + r), 0.03f)
                << c.name << " is drawn at " << w << "x" << h;
        }
    }
}

// A cut-away camera (the bullet camera) shows the world and its own canvas only: not one pixel of
// the HUD's canvases or of the GUI pass (the touch controls) is drawn while it is the top camera.
TEST_F(GlRenderTest, UnderACutAwayCameraNoHudPixelIsDrawn) {
    for (Vec2 size : {Vec2(1280, 720), Vec2(2560, 1080), Vec2(1024, 768)}) {
        Gui::setScreenSize(size);
        load("TestHud");
        const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
        SceneObject* hud = world->findByName("HUD");
        SceneObject* view = world->findByName("Camera");
        ASSERT_TRUE(hud && view);
        SceneObject* cut = world->createObject("CutAway");
        cut->setPosition(view->position());
        cut->setRotation(view->rotation());
        auto* camera = cut->add<Camera>();
        camera->depth = 10;
        camera->hud = false;
        world->step(1.0f / 60);
        const Picture cutaway = shoot(w, h);
        // The same view with the HUD turned off by hand: what the cut-away must match exactly.
        hud->setActive(false);
        world->step(1.0f / 60);
        const Picture bare = shoot(w, h);
        EXPECT_EQ(difference(cutaway, bare), 0.0f) << "HUD pixels under the cut-away at " << w << "x" << h;
        hud->setActive(true);
        camera->hud = true;
        world->step(1.0f / 60);
        EXPECT_GT(difference(shoot(w, h), bare), 0.005f) << "an ordinary top camera keeps the HUD";
    }
}

// The X-ray look on a real dinosaur of the creature pack: its body a translucent shell over the
// greyed world, its heart glowing in its own colour, far apart from the shell's pixels.
TEST_F(GlRenderTest, InTheXrayViewTheHeartStandsOutFromTheBody) {
    for (Vec2 size : {Vec2(1280, 720), Vec2(2560, 1080), Vec2(1024, 768)}) {
        Gui::setScreenSize(size);
        load("TestHud");
        world->findByName("HUD")->setActive(false);
        world->findByName("Target")->setActive(false);
        SceneObject* dino = world->instantiate("Dinos/Triceratops", nullptr, Vec3(0, 0, 9),
                                               quatFromEuler(Vec3(0, 90, 0)));
        ASSERT_TRUE(dino);
        // What the dinosaur's own look does with the view on: a shell body, the organ shown.
        SceneObject* body = dino->findChild("Body");
        SceneObject* heart = dino->findChild("Body/Heart");
        ASSERT_TRUE(body && heart);
        Material look;
        look.colour = {0.45f, 0.8f, 1, 0.35f};
        look.xray = true;
        body->get<MeshRenderer>()->material = look;
        heart->get<MeshRenderer>()->setEnabled(true);
        world->findFirst<Light>()->saturation = 0.25f;
        world->step(1.0f / 60);
        const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
        const Picture p = shoot(w, h);
        const Camera& camera = *world->findByName("Camera")->get<Camera>();
        auto meanAt = [&](Vec3 world) {
            const Vec3 s = camera.worldToScreen(world, size);
            Vec3 sum(0.0f);
            int n = 0;
            for (int y = -2; y <= 2; ++y)
                for (int x = -2; x <= 2; ++x, ++n)
                    sum += p.at(std::clamp(static_cast<int>(s.x) + x, 0, w - 1),
                                std::clamp(static_cast<int>(s.y) + y, 0, h - 1));
            return sum / static_cast<float>(n);
        };
        const Vec3 organ = meanAt(heart->position());
        const Vec3 shell = meanAt(dino->findChild("Body/Tail1")->position());
        EXPECT_GT(glm::length(organ - shell), 0.35f)
            << "heart " << organ.r << " " << organ.g << " " << organ.b << ", body " << shell.r << " " << shell.g
            << " " << shell.b << " at " << w << "x" << h;
        EXPECT_GT(organ.r, organ.b + 0.3f) << "the heart glows warm at " << w << "x" << h;
    }
}

// The snow level's hunt with the X-ray view on, the palette switched on the store mid-hunt: the
// next picture shows the organs in the other colours (the lung no longer sky blue), and nothing
// but the organs changed.
TEST_F(GlRenderTest, TheXrayPaletteRepaintsTheOrgansAtOnceAndNothingElse) {
    auto store = PrefsStore::open(":memory:", nullptr);
    store->setInt("Lev", 3);
    store->setInt("Amrif", 1);
    store->setInt("SelGun", 1);
    const Vec2 size(640, 360);
    Gui::setScreenSize(size);
    load("GamePlay", 1, store.get());
    SceneObject* statics = world->findByName("Static");
    ASSERT_TRUE(World::call(*statics->getByTypeName("MissionObj_Script"), "Hunt"));
    for (int i = 0; i < 35; ++i)
        world->step(1.0f / 60);
    ASSERT_TRUE(World::call(*statics->getByTypeName("Script_Main"), "Xary_"));
    for (int i = 0; i < 20; ++i)
        world->step(1.0f / 60);
    const Picture safe = shoot(640, 360);
    store->setInt("XrayPalette", 1);
    world->step(1.0f / 60);
    const Picture classic = shoot(640, 360);
    world.reset();

    int changed = 0, safeBlue = 0, classicBlue = 0, classicRed = 0;
    for (int y = 0; y < 360; ++y)
        for (int x = 0; x < 640; ++x) {
            const Vec3 a = safe.at(x, y), b = classic.at(x, y);
            const Vec3 d = glm::abs(a - b);
            if (d.x + d.y + d.z < 0.15f) continue;
            ++changed;
            safeBlue += a.b > a.r + 0.15f;
            classicBlue += b.b > b.r + 0.05f;
            classicRed += b.r > b.g + 0.15f && b.r > b.b + 0.15f;
        }
    EXPECT_GT(changed, 20) << "the organs take the new colours";
    EXPECT_LT(changed, 640 * 360 / 50) << "only the organs change";
    // Halos blend into the bluish snow at their rims, so a few blue-ish pixels stay in either.
    EXPECT_GT(safeBlue, 4 * classicBlue) << "the safe palette's lung is sky blue, the classic one's is not";
    EXPECT_GT(classicRed, changed / 3) << "the classic organs are red";
}

// The hunt's crosshair in the real scene, with a zone word named beside it: each of its four arms
// is still drawn in full (no word, control or panel over it) at 16:9, 21:9 and 4:3.
TEST_F(GlRenderTest, TheCrosshairStaysUncoveredByTheZoneWordAndTheControls) {
    auto store = PrefsStore::open(":memory:", nullptr);
    store->setInt("Lev", 19);
    store->setInt("Amrif", 1);
    store->setInt("SelGun", 1);
    for (Vec2 size : {Vec2(1280, 720), Vec2(2560, 1080), Vec2(1024, 768)}) {
        Gui::setScreenSize(size);
        load("GamePlay", 1, store.get());
        Component* mission = world->findByName("Static")->getByTypeName("MissionObj_Script");
        ASSERT_TRUE(mission && World::call(*mission, "Hunt"));
        for (int i = 0; i < 90; ++i)
            world->step(1.0f / 60);
        world->findByName("AimLabel")->get<TextLabel>()->text = "Head";
        world->step(1.0f / 60);
        world->findByName("AimLabel")->get<TextLabel>()->text = "Head";
        const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
        const Picture p = shoot(w, h);
        const float u = std::min(size.x, size.y) / 720.0f;
        const Vec2 c = size * 0.5f;
        // The arms lie between 7u and about 30u from the centre along the four axes.
        auto whiteAlong = [&](Vec2 d) {
            int white = 0;
            for (float r = 7 * u; r < 30 * u; r += 1) {
                const Vec3 px = p.at(static_cast<int>(c.x + d.x * r), static_cast<int>(c.y + d.y * r));
                if (px.r > 0.85f && px.g > 0.85f && px.b > 0.85f) ++white;
            }
            return white;
        };
        for (const Vec2 d : {Vec2(1, 0), Vec2(-1, 0), Vec2(0, 1), Vec2(0, -1)})
            EXPECT_GE(whiteAlong(d), static_cast<int>(8 * u))
                << "arm " << d.x << "," << d.y << " at " << w << "x" << h;
    }
    world.reset();
}

// The settings screen's controls editor, worked by a finger: the fire control dragged to the
// upper left, the size bar pulled to its end. The hunt's HUD on the same store then draws the fire
// control where it was put, larger, and nothing any more in its own place.
TEST_F(GlRenderTest, AControlMovedInTheEditorIsDrawnThereInTheHunt) {
    auto store = PrefsStore::open(":memory:", nullptr);
    const Vec2 size(1280, 720);
    Gui::setScreenSize(size);
    load("MainMenu", 1, store.get());
    std::string error;
    ASSERT_TRUE(World::call(*world->findFirstByTypeName("Ui_Scripts"), "Settings_"));
    world->step(1.0f / 60);
    Component* panel = world->findFirstByTypeName("SettingsPanel", true);
    ASSERT_TRUE(panel && World::call(*panel, "Show") && World::call(*panel, "EditControls"));
    world->step(1.0f / 60);
    ASSERT_TRUE(world->findFirstByTypeName("ControlsEditor")) << "the editor shows";

    Vec2 home(0.0f);
    for (const auto& c : OnScreenControls().layout(size))
        if (c.name == "Fire") home = c.centre;
    const Vec2 put(320, 300);
    auto drag = [&](int id, Vec2 from, Vec2 to) {
        world->input().touchBegin(id, from);
        world->step(1.0f / 60);
        world->input().touchMove(id, (from + to) * 0.5f);
        world->step(1.0f / 60);
        world->input().touchMove(id, to);
        world->step(1.0f / 60);
        world->input().touchEnd(id, to);
        world->step(1.0f / 60);
    };
    drag(1, home, put);
    const GuiRect bar = ControlsEditor::sizeBar(size);
    drag(2, {bar.x + 2, bar.y + bar.height / 2}, {bar.x + bar.width + 40, bar.y + bar.height / 2});
    EXPECT_EQ(store->getInt("TouchFireX"), 250);
    EXPECT_EQ(store->getInt("TouchFireY"), 417);
    EXPECT_EQ(store->getInt("TouchSize"), 130);

    world = std::make_unique<World>();
    world->setPrefs(store.get());
    ASSERT_TRUE(world->loadSceneNow("TestHud", &error)) << error;
    world->system<UiSystem>()->setScreenSize(size);
    PlayerSettings::read(*store).apply(*world);
    world->step(1.0f / 60);
    const Picture on = shoot(1280, 720);
    OnScreenControls* controls = world->findFirst<OnScreenControls>();
    ASSERT_TRUE(controls);
    const float radius = controls->layout(size)[1].radius;
    EXPECT_FLOAT_EQ(radius, 0.12f * 720 * 1.3f);
    controls->setEnabled(false);
    world->step(1.0f / 60);
    const Picture off = shoot(1280, 720);
    world.reset();
    const int r = static_cast<int>(radius * 0.9f);
    EXPECT_GT(difference(on, off, static_cast<int>(put.x) - r, static_cast<int>(put.y) - r, static_cast<int>(put.x) + r,
                         static_cast<int>(put.y) + r),
              0.05f)
        << "the fire control is drawn where it was put";
    const int h = 20;
    EXPECT_LT(difference(on, off, static_cast<int>(home.x) - h, static_cast<int>(home.y) - h,
                         static_cast<int>(home.x) + h, static_cast<int>(home.y) + h),
              0.005f)
        << "and no longer in its own place";
}

// Looking through the sniper's scope darkens all round the lens, but the touch controls and the
// HUD's buttons stay in sight over it: the player must still find FIRE, AIM (to look up again),
// pause and GUN.
TEST_F(GlRenderTest, ThroughTheScopeTheControlsAndButtonsStayInSight) {
    auto store = PrefsStore::open(":memory:", nullptr);
    store->setInt("Amrif", 1);
    store->setInt("Sniper", 1);
    store->setInt("SelGun", 6);
    store->setInt("Lev", 0);
    const Vec2 size(1280, 720);
    Gui::setScreenSize(size);
    load("GamePlay", 3, store.get());
    world->findFirst<MissionObj_Script>()->Hunt();
    for (int i = 0; i < 90; ++i)
        world->step(1.0f / 60);
    Script_Main& main = *Script_Main::Script_Main_Reference.get();
    SceneObject* gun = main.Guns_[0].get();
    ASSERT_TRUE(gun && gun->activeInHierarchy());
    Sniper* scope = gun->get<Sniper>();
    ASSERT_TRUE(scope);
    scope->setAiming(true);
    world->step(1.0f / 60);
    const Picture on = shoot(1280, 720);
    OnScreenControls* controls = world->findFirst<OnScreenControls>();
    ASSERT_TRUE(controls);
    const auto layout = controls->layout(size);
    SceneObject* pause = main.pausebtn.get();
    ASSERT_TRUE(pause && pause->activeInHierarchy());
    const UiRect button = *world->system<UiSystem>()->screenRect(*pause);
    controls->setEnabled(false);
    pause->setActive(false);
    world->step(1.0f / 60);
    ASSERT_TRUE(scope->aiming);
    const Picture off = shoot(1280, 720);
    for (const auto& c : layout) {
        const int x = static_cast<int>(c.centre.x), y = static_cast<int>(c.centre.y);
        const int r = static_cast<int>(c.radius * 0.7f);
        EXPECT_GT(difference(on, off, x - r, y - r, x + r, y + r), 0.03f) << c.name << " is in sight";
    }
    EXPECT_GT(difference(on, off, static_cast<int>(button.x), static_cast<int>(button.y),
                         static_cast<int>(button.x + button.width),
                         static_cast<int>(button.y + button.height)),
              0.03f)
        << "the pause button is in sight";
}

TEST_F(GlRenderTest, TheWindowLoopStepsDrawsAndEndsOnQuit) {
    Window::Options o;
    o.window.hidden = true;
    o.window.width = 320;
    o.window.height = 180;
    o.maxFps = 0;
    o.fakeFps = 60;
    o.vsync = false;
    std::string error;
    {
        auto window = Window::open(o, &error);
        ASSERT_TRUE(window) << error;
        World w;
        ASSERT_TRUE(w.loadSceneText("quit.json", R"({"objects": [
            {"name": "Cam", "components": [{"type": "Camera"}]},
            {"name": "Q", "components": [{"type": "TestQuitAfter", "frames": 4}]}]})",
                                    &error))
            << error;
        EXPECT_EQ(window->run(w), 4);
        EXPECT_EQ(w.frame(), 4);
        EXPECT_GT(window->firstFrameMs(), 0.0);
    }
    context->makeCurrent();
}

// A replay shown in the window at 4x ends in the same state as at 1x, on its own last frame:
// only more of its fixed world frames run per picture, and none past the recording.
TEST_F(GlRenderTest, AReplayShownAtFourTimesTheSpeedEndsAsAtOnce) {
    const auto dir = std::filesystem::temp_directory_path() / ("dh_replay_speed_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "bot.replay").string();
    // The first level's kill, bullet camera and all, in an odd number of frames, so that the last
    // picture at 4x has frames due past the end.
    ASSERT_EQ(test::runGame({"sim", "--scene", "GamePlay", "--set", "Lev=0", "--set", "SelGun=1", "--set", "Amrif=1",
                             "--bot", "--frames", "403", "--record", file})
                  .status,
              0);
    std::string error;
    const auto replay = Replay::read(file, &error);
    ASSERT_TRUE(replay) << error;
    std::filesystem::remove_all(dir);
    auto show = [&](int key) {
        Window::Options o;
        o.window.hidden = true;
        o.window.width = replay->width;
        o.window.height = replay->height;
        o.maxFps = 0;
        o.fakeFps = 60;
        o.vsync = false;
        o.step = replay->dt;
        std::unique_ptr<Window> window;
        std::optional<ReplayViewer> viewer;
        World w;
        o.afterInput = [&](World& world) { viewer->afterInput(world); };
        // A few pictures held on the last frame; the bullet camera's slow motion makes the count
        // of pictures before it vary.
        int held = 0;
        o.overlay = [&] {
            if (w.frame() >= replay->frames && ++held > 3) Window::quit();
        };
        window = Window::open(o, &error);
        EXPECT_TRUE(window) << error;
        if (!window) return nlohmann::ordered_json();
        auto store = PrefsStore::open(":memory:", &error);
        EXPECT_TRUE(store->replaceAll(replay->prefs, &error)) << error;
        viewer.emplace(*InputPlayback::parse(replay->input, replay->frames, &error), *window);
        viewer->onKey(key);
        w.seed(replay->seed);
        w.setPrefs(store.get());
        EXPECT_TRUE(w.loadSceneNow(replay->scene, &error)) << error;
        window->run(w);
        EXPECT_EQ(w.frame(), replay->frames) << "speed key " << key;
        nlohmann::ordered_json dump = dumpWorld(w);
        dump.erase("log"); // the process's own lines, which the two windows share
        window.reset();
        context->makeCurrent();
        return dump;
    };
    const auto once = show(SDLK_1);
    const auto fourfold = show(SDLK_4);
    EXPECT_TRUE(once == fourfold) << "4x and 1x end in different states";
}

struct ShotRun {
    int status = -1;
    std::string err;
};

ShotRun runShot(const std::vector<std::string>& args) {
    std::vector<std::string> all = {"shot"};
    all.insert(all.end(), args.begin(), args.end());
    const test::GameRun run = test::runGame(all);
    return {run.status, run.err};
}

TEST_F(GlRenderTest, ShotWritesThePictureOfTheLastFrameAndRefusesBadArguments) {
    const auto dir = std::filesystem::temp_directory_path() / ("dh_shot_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string out = (dir / "snow.png").string(), prefs = (dir / "p.db").string();
    ShotRun ok = runShot(
        {"--scene", "TestSnow", "--frames", "2", "--size", "200x100", "--out", out, "--prefs", prefs});
    ASSERT_EQ(ok.status, 0) << ok.err;
    std::ifstream in(out, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    auto picture = Texture::decode(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width(), 200);
    EXPECT_EQ(picture->height(), 100);
    const Picture shot{200, 100, picture->pixels()};
    EXPECT_GT(shot.distinctColours(), 40);

    const struct {
        std::vector<std::string> args;
        const char* says;
    } bad[] = {
        {{"--scene", "TestSnow", "--prefs", prefs}, "--out"},
        {{"--scene", "NoSuchScene", "--out", out, "--prefs", prefs}, "unknown scene"},
        {{"--scene", "TestSnow", "--size", "0x0", "--out", out, "--prefs", prefs}, "size"},
        {{"--scene", "TestSnow", "--size", "99999x10", "--out", out, "--prefs", prefs}, "size"},
        {{"--scene", "TestSnow", "--frames", "1", "--out", (dir / "no" / "such" / "x.png").string(),
          "--prefs", prefs},
         "cannot write"},
    };
    for (const auto& b : bad) {
        ShotRun r = runShot(b.args);
        EXPECT_EQ(r.status, 2) << b.says << ": " << r.err;
        EXPECT_NE(r.err.find(b.says), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << "one clear line: " << r.err;
    }
    std::filesystem::remove_all(dir);
}

Picture decodePng(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    auto t = Texture::decode(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    return t ? Picture{t->width(), t->height(), t->pixels()} : Picture{};
}

// Shots of the real gameplay scene: the mission screen of a grass, a desert and a snow level, and
// the snow level's hunt with and without the X-ray view.
TEST_F(GlRenderTest, TheGamePlayScenesLevelsLookLikeTheirPlacesAndXrayTintsThem) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("dh_gameplay_shot_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string prefs = (dir / "p.db").string();
    auto shot = [&](int level, const std::string& name, const std::string& script) {
        std::vector<std::string> args = {"--scene", "GamePlay", "--set",    "Lev=" + std::to_string(level),
                                         "--set",   "SelGun=1", "--frames", "60",
                                         "--size",  "320x180",  "--out",    (dir / name).string(),
                                         "--prefs", prefs};
        if (!script.empty()) {
            std::ofstream((dir / (name + ".json")).string()) << script;
            args.push_back("--script");
            args.push_back((dir / (name + ".json")).string());
        }
        const ShotRun r = runShot(args);
        EXPECT_EQ(r.status, 0) << r.err;
        return decodePng((dir / name).string());
    };
    struct Place {
        int level;
        std::function<bool(Vec3)> ground;
        const char* looks;
    };
    const Place places[] = {
        {0, [](Vec3 c) { return c.g > c.r * 1.15f && c.g > c.b * 1.4f; }, "green"},
        {2, [](Vec3 c) { return c.r > c.g && c.g > c.b * 1.15f && c.r > 0.5f; }, "sandy"},
        {3, [](Vec3 c) { return c.r > 0.7f && c.g > 0.7f && c.b > 0.7f; }, "white"},
    };
    std::vector<Picture> missions;
    for (const Place& p : places) {
        Picture m = shot(p.level, "mission" + std::to_string(p.level) + ".png", "");
        ASSERT_EQ(m.width, 320);
        EXPECT_GT(m.distinctColours(), 60) << "level " << p.level + 1 << " is not blank";
        // The bottom left corner is ground beside the mission panel.
        Vec3 sum(0.0f);
        int n = 0;
        for (int y = 160; y < 180; ++y)
            for (int x = 0; x < 40; ++x, ++n)
                sum += m.at(x, y);
        const Vec3 ground = sum / static_cast<float>(n);
        EXPECT_TRUE(p.ground(ground)) << "level " << p.level + 1 << " should look " << p.looks << ": "
                                      << ground.r << " " << ground.g << " " << ground.b;
        missions.push_back(std::move(m));
    }
    for (std::size_t i = 0; i < missions.size(); ++i)
        for (std::size_t j = i + 1; j < missions.size(); ++j)
            EXPECT_GT(difference(missions[i], missions[j]), 0.08f)
                << "levels " << places[i].level + 1 << " and " << places[j].level + 1;

    const std::string hunt = R"([{"frame": 5, "call": "Hunt", "behaviour": "MissionObj_Script"}])";
    const std::string xray = R"([{"frame": 5, "call": "Hunt", "behaviour": "MissionObj_Script"},
                                 {"frame": 40, "call": "Xary_", "behaviour": "Script_Main"}])";
    const Picture plain = shot(3, "hunt.png", hunt), tinted = shot(3, "xray.png", xray);
    EXPECT_GT(difference(plain, tinted), 0.05f) << "the X-ray view changes the picture";
    std::filesystem::remove_all(dir);
}

// The menu's screens as a player meets them, each shot at 16:9: none is blank, each differs from
// the others, the shop's showcase holds a gun model, and level select shows which levels are locked.
TEST_F(GlRenderTest, TheMenuScreensRenderAndDiffer) {
    Network::setOverride(false); // the start scene must not wait on this machine's network
    auto store = PrefsStore::open(":memory:", nullptr);
    ASSERT_TRUE(store);
    store->setInt("Bonus", 1);
    auto menuOp = [](const char* op) {
        Ui_Scripts* ui = Ui_Scripts::ui_Scri_ref.get();
        ASSERT_TRUE(ui);
        ASSERT_TRUE(ui->call(op)) << op;
    };
    struct Screen {
        const char* name;
        const char* scene;
        const char* op; // the menu operation that opens it; null for the scene's first screen
        int frames;     // offline, the start scene hands over to the menu on its second frame
    };
    const Screen screens[] = {
        {"start", "Start", nullptr, 1},
        {"home", "MainMenu", nullptr, 3},
        {"level select", "MainMenu", "Play_btn", 3},
        {"shop", "MainMenu", "Gun_Selection", 3},
        {"settings", "MainMenu", "Settings_", 3},
        {"loading", "Loading", nullptr, 3},
    };
    std::vector<Picture> shots;
    for (const Screen& s : screens) {
        SCOPED_TRACE(s.name);
        load(s.scene, s.frames, store.get());
        ASSERT_EQ(world->sceneName(), s.scene);
        if (s.op) {
            menuOp(s.op);
            world->step(1.0f / 60);
        }
        Picture shot = shoot(640, 360);
        EXPECT_GT(shot.distinctColours(), 60) << "blank";
        shots.push_back(std::move(shot));
    }
    for (std::size_t i = 0; i < shots.size(); ++i)
        for (std::size_t j = i + 1; j < shots.size(); ++j)
            EXPECT_GT(difference(shots[i], shots[j]), 0.03f) << screens[i].name << " vs " << screens[j].name;

    load("MainMenu", 3, store.get());
    menuOp("Gun_Selection");
    world->step(1.0f / 60);
    const Picture shop = shoot(640, 360);
    for (const Ref<SceneObject>& model : Ui_Scripts::ui_Scri_ref->AllGuns_)
        if (model) model->setActive(false);
    world->step(1.0f / 60);
    // The gun sits left of the details panel, at about a third of the width and half the height.
    EXPECT_GT(difference(shop, shoot(640, 360), 100, 120, 350, 250), 0.01f) << "the showcase shows no gun";

    auto levelSelect = [&](int maxLevel) {
        store->setInt("MaxLev", maxLevel);
        load("MainMenu", 3, store.get());
        menuOp("Play_btn");
        world->step(1.0f / 60);
        return shoot(640, 360);
    };
    EXPECT_GT(difference(levelSelect(0), levelSelect(19)), 0.02f) << "locked levels look like open ones";
    Network::setOverride(std::nullopt);
}

} // namespace
} // namespace dh
