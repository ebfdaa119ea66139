#include <gtest/gtest.h>

#include <algorithm>

#include "core/Contracts.h"
#include "platform/World.h"

namespace dh {
namespace {

// Every name the game's folders use to reach each other holds in the real registry.
TEST(Contracts, EveryDeclaredNameIsInTheRegistryAsDeclared) {
    ASSERT_FALSE(Contract::all().empty());
    std::string problems;
    for (const std::string& p : Contract::verify()) problems += p + "\n";
    EXPECT_EQ(problems, "");
}

// A misspelt type, field or operation, or one of another kind than declared, is reported by name.
TEST(Contracts, AWrongEntryIsReported) {
    const TypeName missingType{"Lev10_Scirpt"};
    const TypeName level{"Lev10_Script"};
    const FieldName<bool> missingField{level, "can_attack"};
    const FieldName<float> wrongKind{level, "can_Attack"};
    const OpName missingOp{level, "Attck_frist"};
    const OpName wrongArg{level, "Attck_first", ArgKind::Int};
    struct Case {
        const Contract* entry;
        const char* says;
    };
    for (const Case& c : {Case{&missingType, "no type Lev10_Scirpt"}, Case{&missingField, "has no field can_attack"},
                          Case{&wrongKind, "another type than declared"},
                          Case{&missingOp, "has no operation Attck_frist"}, Case{&wrongArg, "takes no argument"}}) {
        const auto problems = Contract::verify({c.entry});
        ASSERT_EQ(problems.size(), 1u) << c.says;
        EXPECT_NE(problems[0].find(c.says), std::string::npos) << problems[0];
    }
    EXPECT_TRUE(Contract::verify({&level}).empty());
}

// Typed access reads and writes the field in place, and gives nothing for a component of another type.
TEST(Contracts, FieldsAreReachedInPlaceOnlyOnTheirOwnType) {
    World w;
    SceneObject* o = w.createObject("Static");
    Component* lev10 = o->addByTypeName("Lev10_Script");
    Component* lev11 = o->addByTypeName("Lev11_Script");
    ASSERT_TRUE(lev10 && lev11);
    EXPECT_EQ(contract::Lev10_Script::type.on(o), lev10);
    contract::Lev10_Script::can_Attack.set(lev10, true);
    EXPECT_TRUE(contract::Lev10_Script::can_Attack.get(lev10));
    EXPECT_EQ(contract::Lev10_Script::can_Attack.in(lev11), nullptr);
    EXPECT_EQ(contract::Lev10_Script::can_Attack.in(nullptr), nullptr);
}

} // namespace
} // namespace dh
