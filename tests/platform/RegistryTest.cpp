/*
 * Checks the type registry from outside, by feeding it scene JSON and calling operations by name
 * on objects in a World. The test types declare their fields and operations with DH_REGISTER; a
 * test then loads or builds objects, acts through the world or a TypeInfo, and compares the result
 * with the hook log and the debug log. Both logs are shared state that scene loading also writes
 * to, so the tests that compare them empty them just before the call under test. References are
 * read back as object paths, and destroyed targets as null.
 */
#include "RuntimeFixtures.h"

#include <nlohmann/json.hpp>

namespace dh::test {
namespace {

using Lines = std::vector<std::string>;

// Registered before its base, so the registry has to build the base on demand.
class TestBase : public Behaviour {
public:
    // The tests pair this base field with one in the derived class, to see both under one type.
    std::int32_t Health = 0;
    // Takes no argument, so call("Hit") needs none; the change in Health shows that an inherited
    // operation reached the object.
    void Hit() { --Health; }
};
class TestDerived : public TestBase {
public:
    float Armour = 0;
};
// Base fields come before the type's own, whatever order the calls are chained in: Health is index
// 0 and Armour index 1, as the inheritance test checks.
DH_REGISTER(TestDerived) {
    t.inherits<TestBase>().field("Armour", &TestDerived::Armour);
}
DH_REGISTER(TestBase) {
    t.field("Health", &TestBase::Health).op("Hit", &TestBase::Hit);
}

// A subclass nobody registered: it has no type of its own in the registry.
class TestUnlisted : public TestDerived {};

// Adds nothing to RuntimeTest; it gives these tests their own suite name, and each test still gets
// a fresh world.
class RegistryTest : public RuntimeTest {};

TEST_F(RegistryTest, EveryFieldKindReadsFromASceneFileAndWritesBack) {
    std::string error;
    ASSERT_TRUE(world.loadSceneNow("TestAllFields", &error)) << error;
    auto* f = world.findByName("Holder")->get<TestFields>();
    ASSERT_NE(f, nullptr);
    // Must stay in the order of DH_REGISTER(TestFields), since entries are matched by index. The
    // fractions used, such as 2.5 and 0.25, are exact in binary, so a float written out as JSON
    // compares equal without a tolerance.
    const std::pair<const char*, Json> expected[] = {
        {"Flag", true},
        {"Count", -7},
        {"Speed", 2.5},
        {"Title", "Raptor"},
        {"Offset", {1, 2, 3}},
        {"Size", {4, 5}},
        {"Tint", {0.5, 0.25, 1, 1}},
        {"Target", "Other"},
        {"Probe_", "Other/Inner"},
        {"Spawn", "Test/Critter"},
        {"Flags", {true, false, true}},
        {"Counts", {1, 2, 3}},
        {"Speeds", {0.5, 1}},
        {"Titles", {"a", "b"}},
        {"Offsets", {{1, 0, 0}, {0, 1, 0}}},
        {"Sizes", {{1, 2}}},
        {"Tints", {{1, 0, 0, 0.5}}},
        {"Targets", {"Other", "Holder", "Later"}},
        {"Probes", {"Other/Inner"}},
        {"Spawns", {"Test/Critter", nullptr}},
        {"Levels", Json::parse(R"([{"Number": 1, "Stars": [10, 20]}, {"Number": 2, "Stars": []}])")},
    };
    const TypeInfo& type = *f->type();
    // Fatal on purpose: the loop below indexes expected by the registry's count, so a field
    // registered without an entry here would read past the array.
    ASSERT_EQ(type.fields.size(), std::size(expected));
    for (std::size_t i = 0; i < type.fields.size(); ++i) {
        SCOPED_TRACE(expected[i].first);
        EXPECT_EQ(type.fields[i].name, expected[i].first); // registration order, as the dump lists them
        EXPECT_EQ(type.fields[i].write(*f), expected[i].second);
    }
    // The written path alone would not show that the reference points at the live object, so the
    // bound pointers are compared as well.
    EXPECT_EQ(f->Target.get(), world.findByPath("Other"));
    EXPECT_EQ(f->Probe_.get(), probe("Other/Inner"));
    EXPECT_EQ(f->Probes.at(0).get(), probe("Other/Inner"));
    EXPECT_EQ(f->Targets.at(2).get(), world.findByName("Later")); // bound after the whole file is read
    EXPECT_EQ(f->Levels.at(0).Stars, (std::vector<std::int32_t>{10, 20}));

    // Destruction takes effect at the end of a frame, so one frame has to run before the
    // references read as empty. The probe on Other/Inner goes with its parent.
    world.destroy(world.findByName("Other"));
    frames(1);
    EXPECT_EQ(type.field("Target")->write(*f), Json());
    // The array keeps its slot: one dead reference writes as [null], not as an empty array.
    EXPECT_EQ(type.field("Probes")->write(*f), Json::array({nullptr}));
}

// Each value is raw JSON text placed in an otherwise valid scene, so the named field is the one
// thing that can fail. 3000000000 is above the 32-bit maximum of 2147483647, and
// 18446744073709551615 would become -1 if it were merely cut to 32 bits.
TEST_F(RegistryTest, AWrongValueIsRefusedNamingObjectAndField) {
    const std::pair<const char*, const char*> cases[] = {
        {"Flag", "1"},
        {"Count", "1.5"},
        {"Count", "\"3\""},
        {"Count", "3000000000"},
        {"Count", "18446744073709551615"},
        {"Speed", "\"fast\""},
        {"Title", "3"},
        {"Offset", "[1, 2]"},
        {"Offset", "[1, 2, \"z\"]"},
        {"Size", "[1, 2, 3]"},
        {"Tint", "[1, 2]"},
        {"Target", "5"},
        {"Probe_", "\"Other\""}, // an object without a TestProbe
        {"Spawn", "3"},
        {"Flags", "[1]"},
        {"Counts", "1"},
        {"Targets", "[\"Other\", \"Nobody\"]"},
        {"Levels", "[{\"Number\": \"one\"}]"},
        {"Levels", "[{\"Bogus\": 1}]"},
        {"Levels", "[{\"Stars\": [1.5]}]"},
        {"Levels", "[3]"},
    };
    for (const auto& [field, value] : cases) {
        SCOPED_TRACE(std::string(field) + " = " + value);
        std::string error;
        // For Count and 1.5 this gives a Holder whose TestFields component has "Count": 1.5. The
        // second root, Other, lets "Other" resolve as an object, so the Probe_ case fails on the
        // missing component and the Targets case on its second entry.
        const std::string text =
            std::string(R"({"objects": [{"name": "Holder", "components": [{"type": "TestFields", ")") +
            field + "\": " + value + "}]}, {\"name\": \"Other\"}]}";
        EXPECT_FALSE(world.loadSceneText("TestWrong", text, &error));
        EXPECT_NE(error.find("TestWrong"), std::string::npos) << error;
        EXPECT_NE(error.find("'Holder'"), std::string::npos) << error;
        // A substring match, so a fault inside an array or a level record passes as long as the
        // message still contains the outer field, such as TestFields.Levels.
        EXPECT_NE(error.find(std::string("TestFields.") + field), std::string::npos) << error;
    }
}

TEST_F(RegistryTest, OperationsAreCalledByNameWithTheirArgumentKind) {
    struct Case {
        const char* op;
        Json arg;
        bool called;
        const char* logged; // the probe's line, or the debug log's for a refused call
    };
    // Numbers convert between the two numeric kinds: 2.9 is truncated to 2 for an int operation,
    // and 2 is widened for a float one. The last PingFloat case prints exactly because 3000000000
    // is 11718750 times 256, which fits a float's 24-bit significand.
    const Case cases[] = {
        {"Ping", nullptr, true, "P:Ping"},
        {"PingInt", 3, true, "P:PingInt 3"},
        {"PingInt", 2.9, true, "P:PingInt 2"},
        {"PingFloat", 2, true, "P:PingFloat 2.000000"},
        {"PingFloat", 0.5, true, "P:PingFloat 0.500000"},
        {"PingText", "hi", true, "P:PingText hi"},
        {"PingText", 3, false, "wrong kind"},
        {"PingInt", nullptr, false, "wrong kind"},
        {"PingFloat", "x", false, "wrong kind"},
        {"PingInt", 3000000000, false, "wrong kind"}, // out of range is refused, not wrapped
        {"PingInt", 1e20, false, "wrong kind"},
        {"PingInt", 18446744073709551615u, false, "wrong kind"},
        {"PingFloat", 3000000000, true, "P:PingFloat 3000000000.000000"},
        {"NoSuchOp", nullptr, false, nullptr},
    };
    // No label is set, so the probe logs under its object's name, P.
    TestProbe* p = world.createObject("P")->add<TestProbe>();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.op) + " " + c.arg.dump());
        // Drops lines left by creating the probe or by the previous case, so that the counts below
        // belong to this call.
        takeLog();
        Log::clear();
        EXPECT_EQ(p->call(c.op, argFromJson(c.arg)), c.called);
        const Lines hooks = takeLog();
        if (c.called) {
            EXPECT_EQ(hooks, Lines{c.logged});
        } else {
            EXPECT_EQ(hooks, Lines{});
            // A wrong argument kind leaves one debug line, while an unknown operation just returns
            // false and leaves none; a null logged field marks that second case.
            EXPECT_EQ(Log::recent().size(), c.logged ? 1u : 0u);
            if (c.logged) {
                EXPECT_TRUE(logged({c.op, c.logged}));
            }
        }
    }
}

// P sits between two receivers but has no such operation, which must not stop the message on its
// way to G. Elsewhere is outside the parent chain and must stay silent.
TEST_F(RegistryTest, MessagesGoUpThroughTheParentsAndNobodyReceivingIsNoError) {
    load(R"([{"name": "G", "components": [{"type": "TestProbe"}],
              "children": [{"name": "P", "components": [{"type": "TestFields"}],
                            "children": [{"name": "C", "components": [{"type": "TestProbe"},
                                                                      {"type": "TestProbe", "label": "C2"}]}]}]},
             {"name": "Elsewhere", "components": [{"type": "TestProbe"}]}])");
    takeLog();
    Log::clear();
    // The result counts the behaviours that received the call, not objects: two on C and one on G
    // make 3. The object itself comes first, its components in file order, then its parents.
    EXPECT_EQ(world.sendMessageUpwards(world.findByPath("G/P/C"), "PingText", std::string("hit")), 3);
    EXPECT_EQ(takeLog(), (Lines{"C:PingText hit", "C2:PingText hit", "G:PingText hit"}));
    EXPECT_EQ(world.sendMessageUpwards(world.findByPath("G/P"), "Ping"), 1);
    EXPECT_EQ(world.sendMessageUpwards(world.findByPath("G/P/C"), "NobodyHasThis"), 0);
    EXPECT_EQ(world.sendMessageUpwards(nullptr, "Ping"), 0);
    // Covers the three calls since the last take; the unknown name and the null object added
    // nothing.
    EXPECT_EQ(takeLog(), Lines{"G:Ping"});
    EXPECT_TRUE(Log::recent().empty());
}

// TestFields stands between the two probes to show that a behaviour without the operation is
// skipped and not counted.
TEST_F(RegistryTest, CallsByObjectNameReachEveryBehaviourOfThatObject) {
    load(R"([{"name": "Bridge", "components": [{"type": "TestProbe"}, {"type": "TestFields"},
                                              {"type": "TestProbe", "label": "Bridge2"}]}])");
    takeLog();
    EXPECT_EQ(world.callByObjectName("Bridge", "PingText", std::string("reward")), 2);
    EXPECT_EQ(takeLog(), (Lines{"Bridge:PingText reward", "Bridge2:PingText reward"}));
    EXPECT_EQ(world.callByObjectName("Nobody", "Ping"), 0);
    EXPECT_EQ(world.callByObjectName("Bridge", "NoSuchOp"), 0);
}

// Health goes from 3 in the scene to 2 after Hit, so the inherited field and the inherited
// operation work on the same object.
TEST_F(RegistryTest, ADerivedTypeInheritsItsBaseFieldsAndOperations) {
    const TypeInfo* derived = Registry::instance().find("TestDerived");
    ASSERT_NE(derived, nullptr);
    ASSERT_EQ(derived->fields.size(), 2u);
    EXPECT_EQ(derived->fields[0].name, "Health");
    EXPECT_EQ(derived->fields[1].name, "Armour");
    load(R"([{"name": "D", "components": [{"type": "TestDerived", "Health": 3, "Armour": 0.5}]}])");
    auto* d = world.findByName("D")->get<TestDerived>();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->typeName(), "TestDerived");
    EXPECT_EQ(d->Armour, 0.5f);
    EXPECT_TRUE(d->call("Hit"));
    EXPECT_EQ(d->Health, 2);
    // Asking for the base class finds the derived component itself.
    EXPECT_EQ(world.findByName("D")->get<TestBase>(), d);
    EXPECT_EQ(Registry::instance().find("NoSuchType"), nullptr);
}

TEST_F(RegistryTest, ComponentsAreFoundByClassWhateverWasAskedBeforeAboutTheirTypes) {
    // On D the TestProbe comes first, so a lookup for TestBase has to pass over a component of an
    // unrelated class.
    load(R"([{"name": "B", "components": [{"type": "TestBase"}]},
             {"name": "D", "components": [{"type": "TestProbe"}, {"type": "TestDerived"}]}])");
    SceneObject* base = world.findByName("B");
    SceneObject* derived = world.findByName("D");
    SceneObject* unlisted = world.createObject("U");
    // Added from code, because a scene file names components by registered type and this class has
    // none.
    unlisted->add<TestUnlisted>();
    // Asked in this order, a per-class answer remembered for the wrong type would show.
    struct Case {
        SceneObject* object;
        bool base, derived, probe;
    };
    // The plain base object is asked first and again last: a yes for TestDerived, learned from the
    // objects between, must not carry over to it.
    for (const Case& c : {Case{base, true, false, false}, Case{derived, true, true, true},
                          Case{unlisted, true, true, false}, Case{base, true, false, false}}) {
        SCOPED_TRACE(c.object->name);
        EXPECT_EQ(c.object->get<TestBase>() != nullptr, c.base);
        EXPECT_EQ(c.object->get<TestDerived>() != nullptr, c.derived);
        EXPECT_EQ(c.object->get<TestProbe>() != nullptr, c.probe);
        EXPECT_EQ(c.object->getAll<Behaviour>().size(), c.object->components().size());
        // dynamic_cast gives an answer that does not depend on the lookup being tested.
        if (c.derived) {
            EXPECT_EQ(c.object->get<TestDerived>(), dynamic_cast<TestDerived*>(c.object->get<TestBase>()));
        }
    }
    EXPECT_EQ(unlisted->get<TestUnlisted>(), unlisted->components()[0].get());
}

} // namespace
} // namespace dh::test
