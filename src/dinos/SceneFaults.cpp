/*
 * Gathers set-up faults by walking an object tree and asking the components of the listed
 * behaviour types for their own fault() text. check returns the lines for a whole tree, while
 * report logs a single component's fault in the same form.
 */
#include "dinos/SceneFaults.h"

#include "dinos/AttackScript.h"
#include "dinos/Attack_Default.h"
#include "dinos/Attack_Player.h"
#include "dinos/Attacklev5script.h"
#include "dinos/ComeAndAttackScript.h"
#include "dinos/Default_script.h"
#include "dinos/Go_Stright.h"
#include "dinos/MoveTheir.h"
#include "platform/Log.h"

namespace dh {

namespace {
// The cast lets walk offer a component to one type after another; where it is not a T, nothing is
// added.
template <class T> void collect(const Component& c, std::vector<std::string>& out) {
    if (auto* b = dynamic_cast<const T*>(&c)) {
        const std::string f = b->fault();
        if (!f.empty()) out.push_back(c.object()->path() + ": " + c.typeName() + ": " + f);
    }
}

// An object's own faults come before its children's. A new behaviour with a fault() needs its own
// collect line here, or check passes over it.
void walk(const SceneObject& o, std::vector<std::string>& out) {
    for (const auto& c : o.components()) {
        collect<Default_script>(*c, out);
        collect<MoveTheir>(*c, out);
        collect<Go_Stright>(*c, out);
        collect<AttackScript>(*c, out);
        collect<Attack_Default>(*c, out);
        collect<Attack_Player>(*c, out);
        collect<Attacklev5script>(*c, out);
        collect<ComeAndAttackScript>(*c, out);
    }
    for (std::size_t k = 0; k < o.childCount(); ++k)
        walk(*o.child(k), out);
}
} // namespace

std::vector<std::string> SceneFaults::check(const SceneObject& root) {
    std::vector<std::string> out;
    walk(root, out);
    return out;
}

std::string SceneFaults::withoutHealth(const SceneObject& dino) {
    return dino.get<Default_script>() ? "" : "an attack on a dinosaur without Default_script";
}

void SceneFaults::report(const Component& c, const std::string& fault) {
    if (!fault.empty()) Log::line(c.object()->path() + ": " + c.typeName() + ": " + fault);
}

} // namespace dh
