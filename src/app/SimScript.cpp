/*
 * Reads a JSON array of timed steps and carries them out on a running world. Parsing checks the
 * shape of each step and its registered names up front, then sorts the steps by frame; a cursor
 * moves through them as the caller applies the script once per frame. A step either feeds input,
 * changes a behaviour or object found at that moment, or switches the scene, the network or the ad
 * fill. Because parsing has settled the JSON types, running a step reads its values directly and
 * reports only what depends on the live world.
 */
#include "app/SimScript.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/Services.h"
#include "platform/Behaviour.h"
#include "platform/JsonText.h"
#include "platform/Registry.h"
#include "platform/World.h"
#include "platform/web/Network.h"

namespace dh {

namespace {

// Parse counts these keys to find a step's action, so a new action needs an entry here as well as
// a branch in run; without the entry its steps are refused as having no action.
const char* const kActions[] = {"call", "enable", "activate", "set", "axis", "button", "press",
                                "look", "touch", "back", "online", "adfill", "load"};

// Runs field reads of a "set" step against the live world: references are bound at once.
class LiveResolver : public RefResolver {
public:
    explicit LiveResolver(World& w) : world_(w) {}
    // Text starting with "#" is treated as not found, without a lookup. The exception is how a
    // failed reference leaves the field read; run catches it and turns it into the step's error.
    void resolveObject(const std::string& text, std::function<void(SceneObject*)> bind) override {
        SceneObject* o = text.starts_with('#') ? nullptr : world_.findByPath(text);
        if (!o) throw FieldError("no object '" + text + "'");
        bind(o);
    }

private:
    World& world_;
};

// Gives the first match in visiting order, or null. A null objectName means any object. Behaviours
// already marked destroyed are passed over, so a later live one can still match.
Behaviour* findBehaviour(World& world, const std::string& type, const std::string* objectName) {
    Behaviour* found = nullptr;
    world.visit([&](SceneObject& o) {
        if (found || (objectName && o.name != *objectName)) return;
        if (auto* b = dynamic_cast<Behaviour*>(o.getByTypeName(type)); b && !b->destroyed()) found = b;
    });
    return found;
}

} // namespace

bool SimScript::load(const std::string& path, std::string* error) {
    // A FIFO or a device would block the run or never end; a script is a file.
    std::error_code ec;
    // A path that does not exist passes this test and is reported by the open below. The
    // error_code forms keep a file system error from throwing.
    if (std::filesystem::exists(path, ec) && !std::filesystem::is_regular_file(path, ec)) {
        if (error) *error = "script " + path + ": not a regular file";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "script " + path + ": cannot be read";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parse(path, text.str(), error);
}

bool SimScript::parse(const std::string& label, const std::string& text, std::string* error) {
    label_ = label;
    auto fail = [&](std::size_t i, const std::string& msg) {
        if (error) *error = "script " + label + ": step " + std::to_string(i) + ": " + msg;
        return false;
    };
    // This text stays for valid JSON that is not an array, where the parser has no complaint of
    // its own to report.
    std::string why = "not an array";
    const auto doc = parseJson(text, &why);
    if (doc.is_discarded() || !doc.is_array()) {
        if (error) *error = "script " + label + ": expected a JSON array of steps (" + why + ")";
        return false;
    }
    // Replaced only once the text is known to be an array. If a later step is refused, the steps
    // before it stay in the list, so a caller must not apply the script after a false return.
    steps_.clear();
    // Kept as given, input steps included, because a recording stores the script's text and not
    // the parsed steps.
    text_ = text;
    for (std::size_t i = 0; i < doc.size(); ++i) {
        const auto& s = doc[i];
        // Frames count from 1, and the number must be a JSON integer: 0 and 1.5 are both refused.
        if (!s.is_object() || !s.contains("frame") || !s["frame"].is_number_integer() || s["frame"].get<long>() < 1)
            return fail(i, "needs \"frame\": N with N >= 1");
        int actions = 0;
        for (const char* a : kActions) actions += s.contains(a) ? 1 : 0;
        // Both none and several fail: a step with "press" and "touch" counts 2. Two things in one
        // frame are written as two steps with the same frame.
        if (actions != 1) return fail(i, "needs exactly one action");
        if (s.contains("online") && !s["online"].is_boolean()) return fail(i, "\"online\" needs true or false");
        if (s.contains("adfill")) {
            std::string why;
            // The parsed result is dropped here; the step keeps the JSON and run parses it again,
            // relying on this check having passed.
            if (!parseAdFill(s["adfill"], &why)) return fail(i, why);
        }
        if (s.contains("load") && !(s["load"].is_string() && World::sceneExists(s["load"].get<std::string>())))
            return fail(i, "\"load\" needs the name of a scene");
        // These three act on a behaviour, so its type is required. "object" stays optional for
        // them and only narrows the search.
        for (const char* needsType : {"call", "enable", "set"})
            if (s.contains(needsType) && !(s.contains("behaviour") && s["behaviour"].is_string()))
                return fail(i, std::string("\"") + needsType + "\" needs \"behaviour\": TYPE");
        if (s.contains("call") && !s["call"].is_string()) return fail(i, "\"call\" needs an operation name");
        if (s.contains("set") && (!s["set"].is_string() || !s.contains("value")))
            return fail(i, "\"set\" needs a field name and \"value\"");
        if (s.contains("enable") && !s["enable"].is_boolean()) return fail(i, "\"enable\" needs true or false");
        if (s.contains("activate") && (!s["activate"].is_boolean() || !s.contains("object") || !s["object"].is_string()))
            return fail(i, "\"activate\" needs true or false and \"object\": NAME");
        if (s.contains("object") && !s["object"].is_string()) return fail(i, "\"object\" needs a name");
        if (s.contains("axis") && (!s["axis"].is_string() || !s.contains("value") || !s["value"].is_number()))
            return fail(i, "\"axis\" needs a name and a numeric \"value\"");
        if (s.contains("button") && (!s["button"].is_string() || !s.contains("held") || !s["held"].is_boolean()))
            return fail(i, "\"button\" needs a name and \"held\": true|false");
        if (s.contains("press") && !s["press"].is_string()) return fail(i, "\"press\" needs a button name");
        // Exactly two numbers, since run reads elements 0 and 1 without looking at the size again.
        for (const char* pair : {"look", "touch"})
            if (s.contains(pair) && !(s[pair].is_array() && s[pair].size() == 2 && s[pair][0].is_number() &&
                                      s[pair][1].is_number()))
                return fail(i, std::string("\"") + pair + "\" needs [X, Y]");
        // Only true is accepted, so "back": false is an error and not a step that does nothing.
        if (s.contains("back") && s["back"] != true) return fail(i, "\"back\" needs true");
        // Names are checked against the registry now, so that a misspelt one fails before the run.
        if (s.contains("behaviour")) {
            if (!s["behaviour"].is_string()) return fail(i, "\"behaviour\" needs a type name");
            const std::string type = s["behaviour"].get<std::string>();
            const TypeInfo* info = Registry::instance().find(type);
            if (!info) return fail(i, "unknown behaviour type '" + type + "'");
            // Looks the name up on the type the step gives, so the mistake is reported with its
            // step before any frame is played.
            if (s.contains("call") && !info->op(s["call"].get<std::string>()))
                return fail(i, type + " has no operation '" + s["call"].get<std::string>() + "'");
            if (s.contains("set") && !info->field(s["set"].get<std::string>()))
                return fail(i, type + " has no field '" + s["set"].get<std::string>() + "'");
        }
        // i is stored with the step because sorting changes positions, while messages should still
        // give the place in the script.
        steps_.push_back({s["frame"].get<long>(), i, s});
    }
    // Stable, so steps of the same frame keep their order in the script: frames 5, 2, 5 run as
    // steps 1, 0, 2.
    std::stable_sort(steps_.begin(), steps_.end(), [](const Step& a, const Step& b) { return a.frame < b.frame; });
    next_ = 0;
    return true;
}

// Runs every step that is due, including those of earlier frames not yet run. The cursor moves on
// before the step runs, so each step is tried once even when it fails.
bool SimScript::apply(World& world, std::string* error) {
    while (next_ < steps_.size() && steps_[next_].frame <= world.frame()) {
        const Step& step = steps_[next_++];
        if (!run(world, step, error)) return false;
    }
    return true;
}

bool SimScript::run(World& world, const Step& step, std::string* error) {
    const auto& s = step.action;
    auto fail = [&](const std::string& msg) {
        if (error) *error = "script " + label_ + ": step " + std::to_string(step.index) + " (frame " +
                            std::to_string(step.frame) + "): " + msg;
        return false;
    };
    const std::string objectName = s.value("object", "");
    // Null means no "object" was given and any object will do; an empty name that was given still
    // filters.
    const std::string* objectFilter = s.contains("object") ? &objectName : nullptr;
    Input& input = world.input();
    // Skipped input steps count as done. This serves replays, whose recorded input already has
    // their effect.
    if (skipInput_) {
        for (const char* kind : {"axis", "button", "press", "look", "touch", "back"})
            if (s.contains(kind)) return true;
    }
    if (s.contains("call") || s.contains("enable") || s.contains("set")) {
        const std::string type = s["behaviour"].get<std::string>();
        // Searched anew for each step, as earlier steps and frames may have created or destroyed
        // behaviours.
        Behaviour* b = findBehaviour(world, type, objectFilter);
        if (!b) return fail("no live behaviour " + type + (objectFilter ? " on '" + objectName + "'" : ""));
        if (s.contains("call")) {
            const std::string op = s["call"].get<std::string>();
            const OpInfo* info = b->type()->op(op);
            if (!info) return fail(type + " has no operation '" + op + "'");
            OpArg arg;
            // A missing "arg" is passed on as JSON null, and coerceArg decides whether it suits
            // the operation. Parse does not check the argument, so a wrong kind shows up only
            // here.
            if (!coerceArg(info->arg, argFromJson(s.value("arg", nlohmann::json())), arg))
                return fail(type + "." + op + " needs an argument of another kind");
            info->call(*b, arg);
        } else if (s.contains("enable")) {
            b->setEnabled(s["enable"].get<bool>());
        } else {
            const std::string field = s["set"].get<std::string>();
            const FieldInfo* info = b->type()->field(field);
            if (!info) return fail(type + " has no field '" + field + "'");
            LiveResolver resolver(world);
            try {
                // Value and reference errors surface as FieldError during the read, because parse
                // only made sure that "value" is present.
                info->read(*b, s["value"], resolver);
            } catch (const FieldError& e) {
                return fail(type + "." + field + ": " + e.what());
            }
        }
    } else if (s.contains("activate")) {
        // Found by name, whereas object references inside a "set" value are looked up by path.
        SceneObject* o = world.findByName(objectName, true);
        if (!o) return fail("no object '" + objectName + "'");
        o->setActive(s["activate"].get<bool>());
    } else if (s.contains("axis")) {
        input.setAxis(s["axis"].get<std::string>(), s["value"].get<float>());
    } else if (s.contains("button")) {
        input.setHeld(s["button"].get<std::string>(), s["held"].get<bool>());
    } else if (s.contains("press")) {
        input.press(s["press"].get<std::string>());
    } else if (s.contains("look")) {
        input.addLook(Vec2(s["look"][0].get<float>(), s["look"][1].get<float>()));
    } else if (s.contains("touch")) {
        input.tap(Vec2(s["touch"][0].get<float>(), s["touch"][1].get<float>()));
    } else if (s.contains("adfill")) {
        // Dereferenced without a test because parse refused every step whose ad fill does not
        // parse.
        setAdFill(world, *parseAdFill(s["adfill"], nullptr));
    } else if (s.contains("load")) {
        // As game code loads a scene: at the end of this frame, objects marked to survive kept.
        world.loadScene(s["load"].get<std::string>());
    } else if (s.contains("back")) {
        input.pressBack();
    } else if (s.contains("online")) {
        // Replaces the override chosen at the start of the run and stays in force until another
        // step or caller sets it again.
        Network::setOverride(s["online"].get<bool>());
    }
    return true;
}

} // namespace dh
