#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ostream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/World.h"

namespace dh {
namespace {

// The world pose as composed from the local values alone, the same way the object composes it:
// kept values must equal it to the bit after any sequence of changes.
Mat4 freshMatrix(const SceneObject& o) {
    auto local = [](const SceneObject& x) {
        return glm::translate(Mat4(1.0f), x.localPosition()) * glm::mat4_cast(x.localRotation()) *
               glm::scale(Mat4(1.0f), x.localScale());
    };
    Mat4 m = local(o);
    for (const SceneObject* a = o.parent(); a; a = a->parent()) m = local(*a) * m;
    return m;
}

Quat freshRotation(const SceneObject& o) {
    Quat q = o.localRotation();
    for (const SceneObject* a = o.parent(); a; a = a->parent()) q = a->localRotation() * q;
    return q;
}

template <class T> bool sameBits(const T& a, const T& b) { return std::memcmp(&a, &b, sizeof(T)) == 0; }

std::vector<std::string> namesOf(const std::vector<SceneObject*>& objects) {
    std::vector<std::string> out;
    for (const SceneObject* o : objects)
        out.push_back(o ? o->name : "(destroyed)");
    std::sort(out.begin(), out.end());
    return out;
}

// A tree of named objects: Root/A/B/C/D (a chain), Root/A/Side, Other/Leaf, Off (inactive)/Under;
// each asks to be listed when it moves, as a collider's object does.
struct Tree {
    World w;
    std::map<std::string, SceneObject*> at;
    std::map<std::string, std::uint32_t> versions;

    Tree() {
        auto make = [&](const std::string& name, const std::string& parent, Vec3 p, float turn) {
            SceneObject* o = w.createObject(name, parent.empty() ? nullptr : at[parent]);
            o->setLocalPosition(p);
            o->setLocalRotation(glm::angleAxis(glm::radians(turn), glm::normalize(Vec3(0.3f, 1, 0.2f))));
            o->setLocalScale(Vec3(1.0f + 0.1f * static_cast<float>(at.size())));
            if (name != "Quiet") o->listWhenMoved(true);
            at[name] = o;
        };
        make("Root", "", {1, 2, 3}, 10);
        make("A", "Root", {0, 1, 0.5f}, 20);
        make("B", "A", {0.2f, 1, 0}, -35);
        make("C", "B", {0, 0.7f, 1}, 50);
        make("D", "C", {1, 0, 0}, 5);
        make("Side", "A", {-1, 0, 0}, 80);
        make("Other", "", {-4, 0, 2}, -60);
        make("Leaf", "Other", {0, 0, 2}, 15);
        make("Off", "", {0, 5, 0}, 30);
        make("Under", "Off", {0, 1, 1}, 45);
        make("Quiet", "A", {0, 0, 0}, 0); // the one that does not ask
        at["Off"]->setActive(false);
    }
    SceneObject& operator[](const std::string& name) { return *at.at(name); }
    // Reads every world value, as code between the changes would; this is what keeps them.
    void readAll() {
        for (auto& [name, o] : at) {
            (void)o->position();
            (void)o->rotation();
            (void)o->localToWorld();
            versions[name] = o->poseVersion();
        }
    }
    void read(const std::string& name) {
        (void)at.at(name)->position();
        (void)at.at(name)->rotation();
    }
};

struct Case {
    const char* name;
    std::function<void(Tree&)> change;
    std::vector<std::string> moved; // whose world pose changed
};

const Case kCases[] = {
    {"MovingAParentMovesItsSubtree", [](Tree& t) { t["A"].setLocalPosition({3, 0, 0}); },
     {"A", "B", "C", "D", "Side", "Quiet"}},
    {"TurningAndScalingTheRootMovesEverythingBelow",
     [](Tree& t) {
         t["Root"].setLocalRotation(glm::angleAxis(1.0f, Vec3(0, 0, 1)));
         t["Root"].setLocalScale(Vec3(2, 1, 0.5f));
     },
     {"Root", "A", "B", "C", "D", "Side", "Quiet"}},
    {"MovingALeafMovesItAlone", [](Tree& t) { t["D"].setPosition({9, 9, 9}); }, {"D"}},
    {"ReadsBetweenMovesOfOneObjectKeepTheStaleMarksRight",
     [](Tree& t) {
         t["B"].setLocalPosition({0, 2, 0}); // marks B, C, D
         t.read("C");                        // C is kept again, D is not
         t["A"].setLocalPosition({0, 0, 4}); // must reach C through B
         t.read("B");
         t["Root"].setLocalEulerAngles({0, 90, 0});
         t.read("Side");
         t["C"].setLocalScale(Vec3(3));
     },
     {"Root", "A", "B", "C", "D", "Side", "Quiet"}},
    {"APositionReadBelowKeepsTheParentsMatrixWatched",
     [](Tree& t) {
         t["A"].setLocalPosition({0, 3, 0});
         (void)t["D"].position(); // keeps C's matrix, not its rotation
         t["Root"].setLocalPosition({0, 0, 0});
     },
     {"Root", "A", "B", "C", "D", "Side", "Quiet"}},
    {"ADeepChainFollowsItsTopAfterMovesFurtherDown",
     [](Tree& t) {
         t["C"].setLocalPosition({0, 0, 0});
         t["Root"].setPosition({0, 0, 0});
         t["B"].setRotation(Quat(1, 0, 0, 0));
     },
     {"Root", "A", "B", "C", "D", "Side", "Quiet"}},
    {"ReparentingKeepsTheWorldPoseAndFollowsTheNewParent",
     [](Tree& t) {
         t["B"].setParent(&t["Other"]);
         t["A"].setLocalPosition({5, 5, 5}); // the old parent no longer moves it
         t["Other"].setLocalPosition({0, -1, 0});
     },
     {"A", "Side", "Quiet", "Other", "Leaf", "B", "C", "D"}},
    {"ReparentingWithoutKeepingTheWorldPoseTakesTheNewParentsFrame",
     [](Tree& t) { t["Leaf"].setParent(&t["C"], false); }, {"Leaf"}},
    {"ReparentingToTheRootWithoutKeepingThePose", [](Tree& t) { t["C"].setParent(nullptr, false); }, {"C", "D"}},
    {"ReparentingToTheRootAndBack",
     [](Tree& t) {
         t["C"].setParent(nullptr, false);
         t.read("D");
         t["C"].setParent(&t["Side"], false);
     },
     {"C", "D"}},
    {"ChangesUnderAnInactiveParentAreSeenWhenItComesBack",
     [](Tree& t) {
         t["Off"].setLocalPosition({0, -5, 0});
         t["Under"].setLocalEulerAngles({10, 20, 30});
         t["Off"].setActive(true);
     },
     {"Off", "Under"}},
    {"AnObjectCreatedUnderAMovedParent",
     [](Tree& t) {
         t["Side"].setLocalPosition({0, 3, 0});
         SceneObject* late = t.w.createObject("Late", &t["Side"]);
         late->listWhenMoved(true);
         late->setLocalPosition({1, 1, 1});
         t.at["Late"] = late;
         t.read("Late");
         t.versions["Late"] = late->poseVersion();
         t["Root"].setLocalPosition({0, 0, 0});
     },
     {"Root", "A", "B", "C", "D", "Side", "Quiet", "Late"}},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class TransformTest : public ::testing::TestWithParam<Case> {};

TEST_P(TransformTest, KeptWorldPosesEqualFreshOnesAndVersionsTellWhatMoved) {
    Tree t;
    t.readAll();
    std::vector<SceneObject*> moved;
    t.w.takeMoved(moved);
    std::map<std::string, Mat4> before;
    for (auto& [name, o] : t.at) before[name] = o->localToWorld();
    GetParam().change(t);
    t.w.takeMoved(moved);
    std::vector<std::string> expected;
    for (const std::string& name : GetParam().moved)
        if (name != "Quiet") expected.push_back(name);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(namesOf(moved), expected) << "the world's list of what moved, each once";
    for (auto& [name, o] : t.at) {
        SCOPED_TRACE(name);
        const Mat4 fresh = freshMatrix(*o);
        EXPECT_TRUE(sameBits(o->localToWorld(), fresh));
        EXPECT_TRUE(sameBits(o->rotation(), freshRotation(*o)));
        const Vec3 p = o->parent() ? Vec3(freshMatrix(*o->parent()) * glm::vec4(o->localPosition(), 1.0f))
                                   : o->localPosition();
        EXPECT_TRUE(sameBits(o->position(), p));
        const auto& moved = GetParam().moved;
        const bool shouldMove = std::find(moved.begin(), moved.end(), name) != moved.end();
        const bool versionMoved = o->poseVersion() != t.versions[name];
        if (shouldMove) {
            EXPECT_TRUE(versionMoved) << "a kept copy of its pose would be stale";
        } else {
            EXPECT_FALSE(versionMoved) << "nothing on its way to the root changed";
            EXPECT_TRUE(sameBits(o->localToWorld(), before[name]));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Hierarchy, TransformTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Transform, ReparentingKeepsTheWorldPoseUnlessToldOtherwise) {
    Tree t;
    t.readAll();
    const Vec3 p = t["B"].position();
    const Quat r = t["B"].rotation();
    t["B"].setParent(&t["Other"]);
    EXPECT_LT(glm::length(t["B"].position() - p), 1e-5f);
    EXPECT_GT(std::abs(glm::dot(t["B"].rotation(), r)), 1.0f - 1e-6f);
    const Vec3 local = t["B"].localPosition();
    t["B"].setParent(&t["Root"], false);
    EXPECT_EQ(t["B"].localPosition(), local);
    EXPECT_TRUE(sameBits(t["B"].position(), Vec3(t["Root"].localToWorld() * glm::vec4(local, 1.0f))));
}

// An object moved on its way out (a hook of its destruction) is listed and then freed: whoever
// takes the list afterwards finds a null entry, not freed memory. What is taken is not listed
// again until it moves again.
struct MovesWhenLeaving : Behaviour {
    void onDeactivate() override { object()->setLocalPosition({0, 9, 0}); }
};

TEST(Transform, TheListOfWhatMovedForgetsDestroyedObjects) {
    Tree t;
    t["C"].add<MovesWhenLeaving>();
    t.readAll();
    t.w.step(1.0f / 60);
    std::vector<SceneObject*> moved;
    t.w.takeMoved(moved);
    t.w.destroy(&t["C"]);
    t["Leaf"].setLocalPosition({1, 0, 0});
    t.w.step(1.0f / 60); // physics takes Leaf; C moves as it goes, with D, at the end of the frame
    t.w.takeMoved(moved);
    EXPECT_EQ(namesOf(moved), (std::vector<std::string>{"(destroyed)", "(destroyed)"}));
    t.w.takeMoved(moved);
    EXPECT_TRUE(moved.empty());
    t["Leaf"].setLocalPosition({2, 0, 0});
    EXPECT_TRUE((t.w.takeMoved(moved), moved.empty())) << "nobody read Leaf since it moved";
    t.read("Leaf");
    t["Leaf"].setLocalPosition({3, 0, 0});
    t.w.takeMoved(moved);
    EXPECT_EQ(namesOf(moved), (std::vector<std::string>{"Leaf"}));
}

// A hierarchy deeper than the stack: a move of the top reaches the bottom once, and moving the top
// again before anything is read costs nothing more.
TEST(Transform, AMoveOfTheTopOfATenThousandDeepChainReachesTheBottom) {
    World w;
    SceneObject* top = w.createObject("Top");
    SceneObject* o = top;
    for (int i = 0; i < 10000; ++i) {
        o = w.createObject("N", o);
        o->setLocalPosition({0, 1, 0});
    }
    EXPECT_FLOAT_EQ(o->position().y, 10000.0f);
    const std::uint32_t seen = o->poseVersion();
    top->setLocalPosition({0, -10000, 0});
    top->setLocalPosition({0, -5000, 0});
    EXPECT_NE(o->poseVersion(), seen);
    EXPECT_FLOAT_EQ(o->position().y, 5000.0f);
}

} // namespace
} // namespace dh
