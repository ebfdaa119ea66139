/*
 * Supplies the registrations and the call log behind the replacement behaviours used by the
 * gameplay tests. Registration makes each class available by type name, which is how the fixtures
 * attach and find them, and exposes chosen fields and methods by string. Methods that matter to a
 * test write to the common log, so the order of calls can be compared as a list of strings.
 */
#include "Standins.h"

namespace dh::standin {

// The list is created on the first call and lives until the program ends. Callers get a reference
// to it, so clearing it in one test clears it for all.
std::vector<std::string>& calls() {
    static std::vector<std::string> log;
    return log;
}

// The twenty level behaviours: the controller only enables one of them.
#define DH_STANDIN_LEVEL(Name)                                                                               \
    class Name : public Behaviour {};                                                                        \
    DH_REGISTER(Name) {}

// Thirteen of the twenty need no members and are made here, class and registration together. The
// other seven have fields or methods that the shots use, so they are registered one by one below.
DH_STANDIN_LEVEL(Level1_script)
DH_STANDIN_LEVEL(Lev2Script)
DH_STANDIN_LEVEL(Level4Script)
DH_STANDIN_LEVEL(Lev5Script)
DH_STANDIN_LEVEL(Lev6_Script)
DH_STANDIN_LEVEL(Lev7_Script)
DH_STANDIN_LEVEL(Lev8_Script)
DH_STANDIN_LEVEL(Lev9_Script)
DH_STANDIN_LEVEL(Lev12_Script)
DH_STANDIN_LEVEL(Lev_13_Script)
DH_STANDIN_LEVEL(Lev_17script)
DH_STANDIN_LEVEL(Lev_18_Script)
DH_STANDIN_LEVEL(Lev_19Script)

DH_REGISTER(Level3_Script) {
    t.op("AttackBoth", &Level3_Script::AttackBoth);
}
DH_REGISTER(Lev10_Script) {
    // The strings are what a lookup by name sees, so renaming a member must leave them as they
    // are.
    t.field("can_Attack", &Lev10_Script::can_Attack)
        .op("Attck_first", &Lev10_Script::Attck_first)
        .op("Attck_first2", &Lev10_Script::Attck_first2);
}
DH_REGISTER(Lev11_Script) {
    t.op("Go_Dinos", &Lev11_Script::Go_Dinos);
}
DH_REGISTER(Lev_14_script) {
    t.field("Dino3", &Lev_14_script::Dino3);
}
DH_REGISTER(Lev_15_Script) {
    t.field("Dino4", &Lev_15_Script::Dino4).field("Dino5", &Lev_15_Script::Dino5);
}
DH_REGISTER(Lev_16script) {
    t.field("Dino4", &Lev_16script::Dino4)
        .field("Dino5", &Lev_16script::Dino5)
        .field("Dino6", &Lev_16script::Dino6)
        .field("Ref_pos", &Lev_16script::Ref_pos)
        .field("Second_Type", &Lev_16script::Second_Type);
}
DH_REGISTER(Lev_20script) {
    // A list of objects is registered in the same way as a single value.
    t.field("Dinos_", &Lev_20script::Dinos_).field("attack", &Lev_20script::attack);
}
DH_REGISTER(Attack_Default) {
    t.field("Gob_player", &Attack_Default::Gob_player);
}
DH_REGISTER(Default_script) {
    t.field("HealthBar_", &Default_script::HealthBar_).field("Health_", &Default_script::Health_);
}
// Empty registrations are still needed: without one, a lookup by type name such as the one for
// MoveScriptDino would have nothing to find.
DH_REGISTER(MoveScriptDino) {}
DH_REGISTER(DestroyDino) {}
DH_REGISTER(AdsScript) {
    t.field("CoinsEnabled", &AdsScript::CoinsEnabled)
        .op("ShowRewardBasedVideo", &AdsScript::ShowRewardBasedVideo);
}

} // namespace dh::standin
