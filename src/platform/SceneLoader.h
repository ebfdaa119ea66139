#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Registry.h"
#include "platform/SceneObject.h"

namespace dh {

// Builds object trees from the JSON scene files (assets/scenes/NAME.json) and templates
// (assets/templates/NAME.json). Building is atomic: every reference is bound and every component
// validated before anything joins a world; a bad file gives one error naming file, object and field.
//
// An object: {"id", "name", "tag", "active", "position", "euler", "scale", "keepOnLoad",
//             "components": [{"type": T, "enabled": bool, <field>: value, ...}],
//             "children": [...]}
// or a template instance: {"template": NAME, <the keys above override or add>,
//             "set": {"Child/Path:Type.field": value, "Type.field": value},
//             "addComponents": {"Child/Path": [{"type": T, ...}]}}.
// References are "#id" (an id of the same file or template) or a path of names from the scene's
// roots ("Player/Guns/Gun1"); inside a template a path starts at the template's root.
class SceneLoader {
public:
    struct Scene {
        std::vector<std::unique_ptr<SceneObject>> roots;
    };

    static bool sceneExists(const std::string& name);
    static bool loadScene(const std::string& name, Scene& out, std::string* error);
    // Parses scene text; `label` names the source in errors.
    static bool parseScene(const std::string& label, const std::string& text, Scene& out, std::string* error);
    static std::unique_ptr<SceneObject> instantiate(const std::string& templateName, std::string* error);
    // Reads and checks a template ahead of its first copy; a bad one is left for instantiate to report.
    static void prepareTemplate(const std::string& templateName);
    // Whether the template has been read and checked (by a copy or a preparation).
    static bool templateReady(const std::string& templateName);
    // One copy of a prepared template is kept made ahead, so that a copy wanted in the middle of a
    // frame (a shot's bullet) is handed over instead of made then. instantiate() gives the spare
    // away; makeSpares() makes new ones for the spares given away before the `before`-th hand-out.
    static void keepSpare(const std::string& templateName);
    static std::uint64_t sparesHandedOut();
    static void makeSpares(std::uint64_t before);
    // Forgets every template read or compiled so far, for tools that rewrite template files while
    // they run (the fuzzers).
    static void clearCaches();
    // Scene and template names are plain relative names: letters, digits, '_', '-', ' ' and '/'.
    static bool validName(const std::string& name);

private:
    class Builder;
};

} // namespace dh
