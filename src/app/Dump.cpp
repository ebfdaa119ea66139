/*
 * Builds a JSON snapshot of a world in the ordered JSON type, so keys appear in the order they are
 * set here. The world function fills the top level and visits the scene objects, turning each into
 * one entry. An entry gathers loose keys that its components describe, plus a typed field table
 * for its behaviours. Numbers and vectors pass through the field codecs, and stored text is
 * escaped first.
 */
#include "app/Dump.h"

#include "platform/Behaviour.h"
#include "platform/Log.h"
#include "platform/PrefsStore.h"
#include "platform/Text.h"
#include "platform/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"

namespace dh {

namespace {

template <class T> nlohmann::ordered_json asJson(const T& v) {
    Json j;
    FieldCodec<T>::write(v, j);
    return nlohmann::ordered_json(j);
}

// Without a store the result is an empty object, not null, so readers find the same shape.
nlohmann::ordered_json dumpPrefs(const PrefsStore* prefs) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    if (!prefs) return out;
    // Appending to the underlying container makes no duplicate check, so two equal keys would both
    // be written.
    auto& members = out.get_ref<nlohmann::ordered_json::object_t&>();
    for (const auto& e : prefs->entries()) {
        nlohmann::ordered_json value;
        if (auto* i = std::get_if<std::int32_t>(&e.value)) value = *i;
        else if (auto* f = std::get_if<float>(&e.value)) value = asJson(*f);
        else value = escapeText(std::get<std::string>(e.value));
        // Keys come sorted and unique; appending skips the object's linear search for each one.
        members.Container::emplace_back(escapeText(e.key),
                                        nlohmann::ordered_json{{"type", std::string(e.type())}, {"value", value}});
    }
    return out;
}

nlohmann::ordered_json dumpObject(const SceneObject& o, const UiSystem* ui) {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    j["path"] = o.path();
    j["name"] = o.name;
    j["tag"] = o.tag;
    j["active"] = o.activeSelf();
    j["activeInHierarchy"] = o.activeInHierarchy();
    j["position"] = asJson(o.position());
    // Widgets under a screen canvas: where they lie on the screen (x, y from the top left, w, h).
    if (const auto rect = ui ? ui->screenRect(o) : std::nullopt)
        j["rect"] = nlohmann::ordered_json::array({asJson(rect->x), asJson(rect->y), asJson(rect->width), asJson(rect->height)});
    if (o.get<Button>()) j["button"] = true;
    nlohmann::ordered_json behaviours = nlohmann::ordered_json::array();
    for (const auto& c : o.components()) {
        nlohmann::json extra = nlohmann::json::object();
        c->describe(extra);
        // Described keys land on the object itself: a later component replaces an earlier one's
        // key, and could replace "path" or "name" too. "behaviours" is set after the loop, so it
        // wins over a described key of that name.
        for (auto it = extra.begin(); it != extra.end(); ++it) j[it.key()] = nlohmann::ordered_json(it.value());
        // Plain components, and behaviours without type data, add only their described keys, since
        // the field table comes from the type.
        if (!dynamic_cast<const Behaviour*>(c.get()) || !c->type()) continue;
        nlohmann::ordered_json fields = nlohmann::ordered_json::object();
        for (const auto& f : c->type()->fields) fields[f.name] = nlohmann::ordered_json(f.write(*c));
        // Each inner pair starts with a string, so the JSON library reads the outer braces as an
        // object, not an array.
        behaviours.push_back({{"type", c->typeName()}, {"enabled", c->enabled()}, {"fields", std::move(fields)}});
    }
    j["behaviours"] = std::move(behaviours);
    return j;
}

} // namespace

nlohmann::ordered_json dumpWorld(const World& world) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["frame"] = world.frame();
    // Narrowed to float to use that codec, so near 600 s the time is exact only to about 0.00006
    // s; the frame number is the precise one.
    out["time"] = asJson(static_cast<float>(world.time()));
    out["scene"] = world.sceneName();
    out["prefs"] = dumpPrefs(world.prefs());
    nlohmann::ordered_json objects = nlohmann::ordered_json::array();
    // This may be null, in which case objects are still dumped but carry no "rect".
    const UiSystem* ui = world.system<UiSystem>();
    world.visit([&](SceneObject& o) { objects.push_back(dumpObject(o, ui)); });
    out["objects"] = std::move(objects);
    out["log"] = Log::recent();
    nlohmann::ordered_json events = nlohmann::ordered_json::array();
    for (const auto& e : world.events()) events.push_back(e);
    out["events"] = std::move(events);
    return out;
}

} // namespace dh
