/*
 * Turns JSON scenes and templates into SceneObject trees. A Builder walks the JSON and queues
 * references as bindings, resolves them once the whole tree stands, then validates the components.
 * For a template the same walk also records its field reads and reference targets, so that later
 * copies replay those records instead of walking the JSON. Parsed documents, compiled templates
 * and spare copies live in process-wide caches, and compiled templates point into the parsed
 * documents. At run time instantiate hands out a spare if one is ready or copies on the spot, and
 * a world system refills the spares some frames later.
 */
#include "platform/SceneLoader.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <tuple>
#include <unordered_map>

#include "platform/Assets.h"
#include "platform/FieldScan.h"
#include "platform/JsonText.h"
#include "platform/StringHash.h"
#include "platform/World.h"

namespace dh {

namespace {

// The test suite's own scenes and templates: DINOHUNT_TEST_SCENES names its scene folder, and its
// templates sit in the "templates" folder beside it, so the shipped assets carry no test content.
std::optional<std::filesystem::path> testFile(const std::filesystem::path& relative) {
    // An unset or empty variable turns the test lookup off.
    const char* scenes = std::getenv("DINOHUNT_TEST_SCENES");
    if (!scenes || !*scenes) return std::nullopt;
    std::error_code ec;
    auto file = std::filesystem::path(scenes) / relative;
    // The error_code form does not throw; a path that cannot be examined counts as no file.
    if (std::filesystem::is_regular_file(file, ec)) return file;
    return std::nullopt;
}

std::optional<std::string> readFile(const std::filesystem::path& path) {
    // Binary mode keeps the bytes as stored. Nothing comes back when the file cannot be opened,
    // while an empty file gives an empty text.
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

// Generous bounds no real file comes near; past them a file is a mistake or an attack.
constexpr int kMaxDepth = 256;
constexpr std::size_t kMaxObjects = 1'000'000;

// Carries a finished message up to the public entry points, which catch it and turn it into their
// error text. buildInstance also catches it, to add which object asked for the template.
struct LoadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Ids and path roots that references of one file or one template instance resolve against.
struct Scope {
    // Keyed without the leading '#'. The pointers are borrowed from the tree being built, which
    // owns the objects.
    std::unordered_map<std::string, SceneObject*> ids;
    std::vector<SceneObject*> roots; // scene roots, or the template root
    // Decides how lookup reads a path: below the single root for a template, or starting with a
    // root's name for a scene.
    bool isTemplate = false;
};

std::unordered_map<std::string, std::shared_ptr<const Json>>& templateCache() {
    static std::unordered_map<std::string, std::shared_ptr<const Json>> cache;
    return cache;
}

// Parses a template at most once while it stays cached. Failures throw before the emplace, so a
// bad file is read again on the next request.
std::shared_ptr<const Json> loadTemplate(const std::string& name) {
    auto& cache = templateCache();
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    // Checked before the name becomes part of a file path. A cache hit can skip this, since names
    // enter the cache after passing it.
    if (!SceneLoader::validName(name)) throw LoadError("bad template name '" + name + "'");
    const std::string file = "templates/" + name + ".json";
    auto text = readAsset(file);
    // The shipped asset wins. The ".." steps from the test scene folder to its sibling: with
    // scenes in "t/scenes", template "Foo" is looked for at "t/scenes/../templates/Foo.json".
    if (!text)
        if (auto test = testFile(std::filesystem::path("..") / file)) text = readFile(*test);
    if (!text) throw LoadError("unknown template '" + name + "' (no " + file + ")");
    std::string why;
    auto doc = parseJson(*text, &why);
    if (doc.is_discarded()) throw LoadError(file + ": " + why);
    if (!doc.is_object()) throw LoadError(file + ": a template is one object");
    auto shared = std::make_shared<const Json>(std::move(doc));
    cache.emplace(name, shared);
    return shared;
}

// A template built once and then copied without walking its JSON again: its objects in tree order,
// every field value read while building it, and the object each reference of those reads bound to.
struct CompiledTemplate {
    // One field read to repeat on a copy. The component is named by position, not by pointer,
    // because the replay writes into the copy's components and not the prototype's.
    struct Read {
        int node;
        int component;
        const FieldInfo* field;
        // Valid as long as templateCache keeps the document, so compiled templates must be dropped
        // before the parsed ones.
        const Json* value; // inside a cached template document
    };
    std::unique_ptr<SceneObject> proto;
    // Points into proto. A parent comes before its children, which copy relies on when it links
    // them.
    std::vector<const SceneObject*> nodes;
    std::vector<int> parents; // index into nodes, -1 for the root
    std::vector<Read> reads;
    // Matched to references purely by order, so reads must be replayed in the order they were
    // recorded.
    std::vector<int> targets; // one per reference resolved during the reads; -1 for one overridden
};

StringMap<std::unique_ptr<const CompiledTemplate>>& compiledTemplates() {
    static StringMap<std::unique_ptr<const CompiledTemplate>> cache;
    return cache;
}

// Hands each reference of a replayed read the object it bound to when the template was compiled.
class ReplayResolver : public RefResolver {
public:
    ReplayResolver(const std::vector<int>& targets, const std::vector<SceneObject*>& made)
        : targets_(targets), made_(made) {}
    // Ignores the text and goes by call order. With targets {2, -1, 0} the first reference binds
    // to made[2], the second is left unbound and the third binds to made[0].
    void resolveObject(const std::string&, std::function<void(SceneObject*)> bind) override {
        const int target = next_ < targets_.size() ? targets_[next_] : -1;
        // Advances for a skipped reference too, or all later ones would take the wrong target.
        ++next_;
        // Binds at once instead of queueing, because copy creates all its objects before the first
        // read.
        if (target >= 0) bind(made_[static_cast<std::size_t>(target)]);
    }

private:
    // Both vectors are borrowed from copy and must outlive the resolver.
    const std::vector<int>& targets_;
    const std::vector<SceneObject*>& made_;
    std::size_t next_ = 0;
};

} // namespace

// Serves one load or one template compilation. The order is build, then bindAll, then validateAll;
// the queued bindings hold plain pointers to scopes and components, so both must stay alive until
// bindAll has run.
class SceneLoader::Builder : public RefResolver {
public:
    explicit Builder(std::string label) : label_(std::move(label)) {}

    // Returns an object without a parent; the caller links it. The parent path serves error
    // messages.
    std::unique_ptr<SceneObject> build(const Json& j, Scope& scope, const std::string& parentPath) {
        if (!j.is_object()) fail(parentPath, "", "an object must be a JSON object");
        if (j.contains("template")) return buildInstance(j, scope, parentPath);
        // An instance is not counted before the branch above, because its template's root passes
        // through here itself and would count twice.
        countObject(parentPath);
        auto obj = std::make_unique<SceneObject>();
        applyKeys(*obj, j, scope, parentPath, false);
        return obj;
    }

    // Called back from a field's read. It just queues the reference, as the target may stand later
    // in the file, and takes its context from the members that readField has set.
    void resolveObject(const std::string& text, std::function<void(SceneObject*)> bind) override {
        const std::size_t slot = recordedTargets_.size();
        // The slot is reserved in read order. If an override later erases the binding, the slot
        // stays null and becomes -1 in the compiled targets.
        if (recording_) recordedTargets_.push_back(nullptr);
        bindings_.push_back({scope_, text, std::move(bind), objectPath_, field_, component_, fieldInfo_, slot});
    }

    // Runs after the whole tree is built, when the ids and roots are complete. One unresolved
    // reference fails the load.
    void bindAll() {
        for (auto& b : bindings_) {
            SceneObject* target = lookup(*b.scope, b.text);
            if (!target) fail(b.objectPath, b.field, "no object '" + b.text + "'");
            if (recording_) recordedTargets_[b.slot] = target;
            try {
                // Binding can still reject the object it gets, so the error uses the path and
                // field saved when the reference was queued.
                b.bind(target);
            } catch (const FieldError& e) {
                fail(b.objectPath, b.field, e.what());
            }
        }
    }

    // An empty string from validate means no problem; the first problem aborts the load. The
    // recursion is bounded because building already limited the nesting.
    void validateAll(SceneObject& o, const std::string& path) {
        for (const auto& c : o.components()) {
            std::string problem = c->validate();
            if (!problem.empty()) fail(path, c->typeName(), problem);
        }
        for (std::size_t i = 0; i < o.childCount(); ++i)
            validateAll(*o.child(i), path + "/" + o.child(i)->name);
    }

    // Gives messages such as "scenes/A.json: object 'Player/Gun': field 'position': expected [x,
    // y, z]". An empty field leaves its part out.
    [[noreturn]] void fail(const std::string& objectPath, const std::string& field, const std::string& msg) {
        std::string text = label_ + ": object '" + objectPath + "'";
        if (!field.empty()) text += ": field '" + field + "'";
        throw LoadError(text + ": " + msg);
    }

private:
    struct Binding {
        // Must keep its address until bindAll: a scene's scope is a local of parseScene, a
        // template's is held by scopes_.
        Scope* scope;
        std::string text;
        std::function<void(SceneObject*)> bind;
        std::string objectPath;
        std::string field;
        // Together with fieldInfo this identifies the field a binding writes, which is how
        // applyOverride finds the bindings to drop.
        const Component* component;
        const FieldInfo* fieldInfo;
        std::size_t slot; // in recordedTargets_
    };

    // Returns null when nothing matches, and bindAll turns that into an error.
    static SceneObject* lookup(Scope& scope, const std::string& text) {
        if (!text.empty() && text[0] == '#') {
            auto it = scope.ids.find(text.substr(1));
            return it == scope.ids.end() ? nullptr : it->second;
        }
        if (scope.isTemplate) {
            // The root's own name is not part of a template path, so an instance can be renamed
            // without breaking its inner references. An empty text means the root itself.
            SceneObject* root = scope.roots.empty() ? nullptr : scope.roots.front();
            return root ? (text.empty() ? root : root->findChild(text)) : nullptr;
        }
        const auto slash = text.find('/');
        // "Player/Guns/Gun1" splits into the root name "Player" and the rest "Guns/Gun1". Without
        // a slash the whole text is the root name.
        const std::string first = text.substr(0, slash);
        for (SceneObject* r : scope.roots)
            if (r->name == first) {
                if (slash == std::string::npos) return r;
                // Roots may share a name, so a miss below one goes on to the next. Without a slash
                // the first root of that name wins.
                if (SceneObject* o = r->findChild(text.substr(slash + 1))) return o;
            }
        return nullptr;
    }

    static std::string joinPath(const std::string& parent, const std::string& name) {
        return parent.empty() ? name : parent + "/" + name;
    }

    void readVec(Vec3& v, const Json& j, const std::string& path, const char* key) {
        if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() || !j[2].is_number())
            fail(path, key, "expected [x, y, z]");
        v = Vec3(j[0].get<float>(), j[1].get<float>(), j[2].get<float>());
    }

    // Used for a plain object and again to lay an instance's keys over its template's root. For an
    // instance the scope is that of the enclosing file, so its id is registered there. The flag
    // changes nothing but the wording for an unknown key.
    void applyKeys(SceneObject& obj, const Json& j, Scope& scope, const std::string& parentPath, bool instance) {
        // Taken ahead of the loop so that errors about the other keys carry the final name,
        // wherever "name" stands in the file.
        if (j.contains("name")) {
            if (!j["name"].is_string()) fail(parentPath, "name", "expected a text");
            obj.name = j["name"].get<std::string>();
        }
        const std::string path = joinPath(parentPath, obj.name);
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            const Json& v = it.value();
            // The name is done above; buildInstance handles the other three.
            if (key == "name" || key == "template" || key == "set" || key == "addComponents") continue;
            if (key == "id") {
                if (!v.is_string()) fail(path, "id", "expected a text");
                // emplace keeps the first entry and reports false for a repeat, so a duplicate id
                // is an error and never a silent rebinding.
                if (!scope.ids.emplace(v.get<std::string>(), &obj).second) fail(path, "id", "duplicate id '" + v.get<std::string>() + "'");
            } else if (key == "tag") {
                if (!v.is_string()) fail(path, "tag", "expected a text");
                obj.tag = v.get<std::string>();
            } else if (key == "active") {
                if (!v.is_boolean()) fail(path, "active", "expected a bool");
                // Written directly: the object is in no world yet, so there are no activation
                // hooks to run.
                obj.activeSelf_ = v.get<bool>();
            } else if (key == "keepOnLoad") {
                if (!v.is_boolean()) fail(path, "keepOnLoad", "expected a bool");
                obj.keepOnLoad_ = v.get<bool>();
            } else if (key == "position") {
                Vec3 p;
                readVec(p, v, path, "position");
                obj.setLocalPosition(p);
            } else if (key == "euler") {
                Vec3 e;
                readVec(e, v, path, "euler");
                obj.setLocalRotation(quatFromEuler(e));
            } else if (key == "scale") {
                Vec3 s;
                readVec(s, v, path, "scale");
                obj.setLocalScale(s);
            } else if (key == "components") {
                if (!v.is_array()) fail(path, "components", "expected an array");
                // Appends, so an instance keeps the components its template brought. The children
                // below work the same way.
                for (const Json& c : v) addComponent(obj, c, scope, path);
            } else if (key == "children") {
                if (!v.is_array()) fail(path, "children", "expected an array");
                // Held for the whole list, so siblings share one level and their own children go
                // one deeper.
                const Nesting level(*this, path);
                for (const Json& c : v) {
                    auto child = build(c, scope, path);
                    SceneObject* raw = child.get();
                    obj.children_.push_back(std::move(child));
                    // Both directions are set by hand: children_ owns the child, parent_ is a
                    // plain pointer back.
                    raw->parent_ = &obj;
                }
            } else {
                fail(path, key, instance ? "unknown key of a template instance" : "unknown key of an object");
            }
        }
    }

    // Sets the context that resolveObject copies into a binding, then lets the field parse its
    // value. A FieldError leaves here as a LoadError with the object and field added.
    void readField(Component& comp, const TypeInfo& type, const std::string& fieldName, const Json& value,
                   Scope& scope, const std::string& path) {
        const FieldInfo* f = type.field(fieldName);
        const std::string label = type.name + "." + fieldName;
        if (!f) fail(path, label, "unknown field of " + type.name);
        Scope* saved = scope_;
        scope_ = &scope;
        objectPath_ = path;
        field_ = label;
        component_ = &comp;
        fieldInfo_ = f;
        // Recorded before the read, in build order. An overridden field is recorded twice, and in
        // the replay the second read wins just as it did here.
        if (recording_) recordedReads_.push_back({&comp, f, &value});
        try {
            f->read(comp, value, *this);
        } catch (const FieldError& e) {
            scope_ = saved;
            fail(path, label, e.what());
        }
        scope_ = saved;
    }

    void addComponent(SceneObject& obj, const Json& c, Scope& scope, const std::string& path) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
            fail(path, "components", "a component is {\"type\": NAME, ...}");
        const std::string typeName = c["type"].get<std::string>();
        const TypeInfo* type = Registry::instance().find(typeName);
        if (!type) fail(path, "components", "unknown component type '" + typeName + "'");
        std::unique_ptr<Component> comp = type->make();
        // Needed for getByTypeName, through which overrides find the component.
        comp->type_ = type;
        for (auto it = c.begin(); it != c.end(); ++it) {
            if (it.key() == "type") continue;
            if (it.key() == "enabled") {
                if (!it.value().is_boolean()) fail(path, typeName + ".enabled", "expected a bool");
                comp->enabled_ = it.value().get<bool>();
                continue;
            }
            // Any key left must be a registered field; readField rejects the others. Bindings
            // queued here point at the component itself, which does not move when its unique_ptr
            // does below.
            readField(*comp, *type, it.key(), it.value(), scope, path);
        }
        comp->object_ = &obj;
        obj.components_.push_back(std::move(comp));
    }

    // Builds the template's tree in a scope of its own, then applies the instance's keys, its
    // overrides and its added components, in that order.
    std::unique_ptr<SceneObject> buildInstance(const Json& j, Scope& outer, const std::string& parentPath) {
        if (!j["template"].is_string()) fail(parentPath, "template", "expected a template name");
        const std::string name = j["template"].get<std::string>();
        const std::string here = joinPath(parentPath, j.value("name", name));
        // The chain holds the templates now being built. With A and B in it, meeting A again
        // reports "A → B → A" instead of recursing without end.
        if (std::find(chain_.begin(), chain_.end(), name) != chain_.end()) {
            std::string cycle;
            for (auto it = std::find(chain_.begin(), chain_.end(), name); it != chain_.end(); ++it) cycle += *it + " → ";
            fail(here, "template", "a template that instances itself: " + cycle + name);
        }
        const Nesting level(*this, here);
        chain_.push_back(name);
        std::shared_ptr<const Json> doc;
        try {
            doc = loadTemplate(name);
        } catch (const LoadError& e) {
            // Wraps the message again so that it also names the object that asked for the
            // template.
            fail(joinPath(parentPath, j.value("name", name)), "template", e.what());
        }
        // Bindings from this index on belong to this instance; applyOverride must not touch the
        // earlier ones.
        const std::size_t firstBinding = bindings_.size();
        // A fresh scope for each instance lets the same template be used repeatedly without its
        // ids clashing. It is heap-held in scopes_, so its address survives the vector's growth
        // and lasts until bindAll.
        auto inner = std::make_unique<Scope>();
        inner->isTemplate = true;
        Scope& innerRef = *inner;
        scopes_.push_back(std::move(inner));
        const std::string savedLabel = label_;
        // Errors met while walking the template's JSON should name the template's file; the label
        // goes back before the instance's own keys are applied.
        label_ = "templates/" + name + ".json";
        auto obj = build(*doc, innerRef, parentPath);
        label_ = savedLabel;
        chain_.pop_back();
        // Early enough, since paths are not looked up before bindAll.
        innerRef.roots.push_back(obj.get());
        applyKeys(*obj, j, outer, parentPath, true);
        // Worked out after the keys are applied, as they may have renamed the root.
        const std::string path = joinPath(parentPath, obj->name);
        if (j.contains("set")) {
            const Json& set = j["set"];
            if (!set.is_object()) fail(path, "set", "expected {\"Path:Type.field\": value}");
            // Runs after the instance's own components and children are in place, so an override
            // can reach those too, but not what "addComponents" adds below.
            for (auto it = set.begin(); it != set.end(); ++it)
                applyOverride(*obj, it.key(), it.value(), outer, path, firstBinding);
        }
        if (j.contains("addComponents")) {
            const Json& add = j["addComponents"];
            if (!add.is_object()) fail(path, "addComponents", "expected {\"Child/Path\": [components]}");
            for (auto it = add.begin(); it != add.end(); ++it) {
                // An empty key means the root of the instance.
                SceneObject* target = it.key().empty() ? obj.get() : obj->findChild(it.key());
                if (!target) fail(path, "addComponents", "no child '" + it.key() + "' in the template");
                if (!it.value().is_array()) fail(path, "addComponents", "expected an array of components");
                for (const Json& c : it.value()) addComponent(*target, c, outer, joinPath(path, it.key()));
            }
        }
        return obj;
    }

    void applyOverride(SceneObject& root, const std::string& key, const Json& value, Scope& outer,
                       const std::string& path, std::size_t firstBinding) {
        // "Guns/Gun1:Weapon.damage" gives the child path "Guns/Gun1", the type "Weapon" and the
        // field "damage". Without a colon, "Weapon.damage" addresses the instance's root.
        const auto colon = key.find(':');
        const std::string childPath = colon == std::string::npos ? "" : key.substr(0, colon);
        const std::string rest = colon == std::string::npos ? key : key.substr(colon + 1);
        const auto dot = rest.find('.');
        if (dot == std::string::npos) fail(path, key, "an override is \"Child/Path:Type.field\"");
        SceneObject* target = childPath.empty() ? &root : root.findChild(childPath);
        if (!target) fail(path, key, "no child '" + childPath + "' in the template");
        const std::string typeName = rest.substr(0, dot);
        // Finds the first component of that type, so a second one of the same type on the object
        // cannot be addressed.
        Component* comp = target->getByTypeName(typeName);
        if (!comp) fail(path, key, "no component " + typeName + " on '" + target->name + "'");
        const std::string field = rest.substr(dot + 1);
        // This is a flag of the component itself, not a registered field, so it has to be caught
        // before the field lookup.
        if (field == "enabled") {
            if (!value.is_boolean()) fail(path, key, "expected a bool");
            comp->enabled_ = value.get<bool>();
            return;
        }
        // The template's own bindings of this field would write into the value being replaced.
        const FieldInfo* info = comp->type()->field(field);
        // The search starts at this instance's first binding. An unknown field matches none here
        // and is then reported by readField.
        bindings_.erase(
            std::remove_if(bindings_.begin() + static_cast<std::ptrdiff_t>(firstBinding), bindings_.end(),
                           [&](const Binding& b) { return b.component == comp && b.fieldInfo == info; }),
            bindings_.end());
        // Read in the outer scope: a reference in an override means an object of the file that
        // holds the instance.
        readField(*comp, *comp->type(), field, value, outer, joinPath(path, childPath));
    }

    // One level deeper for as long as it lives: children of an object, or the tree of a template.
    // The bounds keep a recursive build off the end of the stack.
    class Nesting {
    public:
        Nesting(Builder& b, const std::string& path) : builder_(b) {
            // Level 256 is accepted and 257 fails. A child that is a template instance takes two
            // levels, one for the child list and one for the template.
            if (++builder_.depth_ > kMaxDepth)
                builder_.fail(path, "", "nested deeper than " + std::to_string(kMaxDepth) + " levels");
        }
        ~Nesting() { --builder_.depth_; }
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;

    private:
        Builder& builder_;
    };

    void countObject(const std::string& parentPath) {
        // Counts over the whole life of the builder, objects from templates included.
        if (++objects_ > kMaxObjects)
            fail(parentPath, "", "more than " + std::to_string(kMaxObjects) + " objects in one load");
    }

    std::string label_;
    std::vector<std::string> chain_; // templates being built, outermost first
    int depth_ = 0;
    std::size_t objects_ = 0;
    std::vector<Binding> bindings_;
    std::vector<std::unique_ptr<Scope>> scopes_;
    // This and the four members below are the context of the field being read; they mean something
    // just while readField runs the read.
    Scope* scope_ = nullptr;
    std::string objectPath_;
    std::string field_;
    const Component* component_ = nullptr;
    const FieldInfo* fieldInfo_ = nullptr;

public:
    // Builds a template as a prototype and records how to copy it.
    static std::unique_ptr<const CompiledTemplate> compile(const std::string& name) {
        Builder builder("templates/" + name + ".json");
        // Must be on before build, or the reads and reference slots would be missing.
        builder.recording_ = true;
        Scope outer;
        // Going through an instance makes buildInstance load the template and give it its own
        // scope. This local JSON has no field values, so the recorded pointers lead into cached
        // documents and not into it.
        const Json instance = {{"template", name}};
        auto out = std::make_unique<CompiledTemplate>();
        out->proto = builder.build(instance, outer, "");
        // Also fills the recorded targets, which are turned into node indices below.
        builder.bindAll();
        builder.validateAll(*out->proto, out->proto->name);

        std::unordered_map<const SceneObject*, int> nodeOf;
        std::unordered_map<const Component*, std::pair<int, int>> componentOf;
        // Numbers the nodes parent first. A root with children A and B, where A has a child C,
        // gives the nodes root, A, C, B and the parents -1, 0, 1, 0.
        std::function<void(const SceneObject&, int)> walk = [&](const SceneObject& o, int parent) {
            const int index = static_cast<int>(out->nodes.size());
            out->nodes.push_back(&o);
            out->parents.push_back(parent);
            nodeOf[&o] = index;
            for (std::size_t i = 0; i < o.components_.size(); ++i)
                componentOf[o.components_[i].get()] = {index, static_cast<int>(i)};
            for (const auto& c : o.children_) walk(*c, index);
        };
        walk(*out->proto, -1);
        for (const auto& [comp, field, value] : builder.recordedReads_) {
            const auto [node, index] = componentOf.at(comp);
            out->reads.push_back({node, index, field, value});
        }
        // A slot still null belongs to a reference whose binding an override removed.
        for (const SceneObject* t : builder.recordedTargets_) out->targets.push_back(t ? nodeOf.at(t) : -1);
        return out;
    }

    // A fresh copy of a compiled template, equal to what building its JSON again would give.
    static std::unique_ptr<SceneObject> copy(const CompiledTemplate& t) {
        std::vector<SceneObject*> made(t.nodes.size());
        std::unique_ptr<SceneObject> root;
        // made[i] is the copy of nodes[i], and a parent's index is lower than its child's, so the
        // parent exists when the child is linked.
        for (std::size_t i = 0; i < t.nodes.size(); ++i) {
            const SceneObject& p = *t.nodes[i];
            auto o = std::make_unique<SceneObject>(p.name);
            o->tag = p.tag;
            o->activeSelf_ = p.activeSelf_;
            o->keepOnLoad_ = p.keepOnLoad_;
            o->localPosition_ = p.localPosition_;
            o->localRotation_ = p.localRotation_;
            o->localScale_ = p.localScale_;
            o->components_.reserve(p.components_.size());
            for (const auto& pc : p.components_) {
                // Made new from its type, not cloned; its field values come from the replayed
                // reads below.
                std::unique_ptr<Component> c = pc->type_->make();
                c->type_ = pc->type_;
                c->enabled_ = pc->enabled_;
                c->object_ = o.get();
                o->components_.push_back(std::move(c));
            }
            made[i] = o.get();
            if (t.parents[i] < 0) {
                root = std::move(o);
            } else {
                SceneObject* parent = made[static_cast<std::size_t>(t.parents[i])];
                o->parent_ = parent;
                parent->children_.push_back(std::move(o));
            }
        }
        ReplayResolver resolver(t.targets, made);
        // Has to wait until all objects exist, since a reference may lead to a node later in the
        // order. Validation is not repeated; it passed at compile time.
        for (const auto& r : t.reads)
            r.field->read(*made[static_cast<std::size_t>(r.node)]->components_[static_cast<std::size_t>(r.component)],
                          *r.value, resolver);
        return root;
    }

private:
    bool recording_ = false;
    std::vector<std::tuple<Component*, const FieldInfo*, const Json*>> recordedReads_;
    std::vector<SceneObject*> recordedTargets_;
};

namespace {
struct Spares {
    StringMap<std::unique_ptr<SceneObject>> ready; // an empty slot: handed out, not made again yet
    // Appended with a growing number, so the list is sorted by it, and makeSpares depends on that.
    std::vector<std::pair<std::uint64_t, std::string>> wanted; // hand-out number, template
    std::uint64_t handedOut = 0;
};
Spares& spares() {
    static Spares s;
    return s;
}
} // namespace

void SceneLoader::clearCaches() {
    // Compiled templates hold pointers into the parsed documents, so they are cleared before
    // templateCache.
    spares() = Spares{};
    compiledTemplates().clear();
    templateCache().clear();
}

bool SceneLoader::validName(const std::string& name) {
    if (name.empty() || name.size() > 200 || name.front() == '/' || name.find("..") != std::string::npos) return false;
    // The unsigned type matters: isalnum is undefined for negative values, which a plain char can
    // have for bytes above 127.
    for (unsigned char ch : name)
        if (!(std::isalnum(ch) || ch == '_' || ch == '-' || ch == ' ' || ch == '/')) return false;
    return true;
}

namespace {
// The file of a scene: the game's own under assets/scenes, else the test scene of that name.
std::optional<std::filesystem::path> sceneFile(const std::string& name) {
    if (!SceneLoader::validName(name)) return std::nullopt;
    std::error_code ec;
    const std::string leaf = name + ".json";
    // The game's own scene wins over a test scene of the same name.
    if (auto own = assetDir() / "scenes" / leaf; std::filesystem::is_regular_file(own, ec)) return own;
    return testFile(leaf);
}
} // namespace

// Checks just that the file is there; a scene with broken content exists too.
bool SceneLoader::sceneExists(const std::string& name) {
    return sceneFile(name).has_value();
}

bool SceneLoader::loadScene(const std::string& name, Scene& out, std::string* error) {
    const auto path = sceneFile(name);
    if (!path) {
        if (error) *error = "Scene '" + name + "' couldn't be loaded: there is no such scene";
        return false;
    }
    const std::string file = "scenes/" + name + ".json";
    const std::optional<std::string> text = readFile(*path);
    if (!text) {
        if (error) *error = file + ": cannot be read";
        return false;
    }
    return parseScene(file, *text, out, error);
}

// Fills the output after binding and validation have succeeded. On failure it stays untouched, and
// the half-built tree is freed with the local scene.
bool SceneLoader::parseScene(const std::string& label, const std::string& text, Scene& out, std::string* error) {
    std::string why;
    auto doc = parseJson(text, &why);
    try {
        if (doc.is_discarded()) throw LoadError(label + ": " + why);
        if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
            throw LoadError(label + ": a scene is {\"objects\": [...]}");
        Builder builder(label);
        // Bindings keep a pointer to this scope, so it has to live until bindAll is done.
        Scope scope;
        Scene scene;
        for (const Json& j : doc["objects"]) {
            scene.roots.push_back(builder.build(j, scope, ""));
            scope.roots.push_back(scene.roots.back().get());
        }
        builder.bindAll();
        for (auto& r : scene.roots) builder.validateAll(*r, r->name);
        out = std::move(scene);
        return true;
    } catch (const LoadError& e) {
        if (error) *error = e.what();
    } catch (const Json::exception& e) {
        // The JSON library's messages don't name the source, so the label is added here; a
        // LoadError already carries it.
        if (error) *error = label + ": " + e.what();
    }
    return false;
}

namespace {
// Finds the templates a tree names through fields that hold one TemplateRef or a vector of them.
// It and prepareTemplate call each other, so chains of templates are followed to their end.
void prepareNamedTemplates(SceneObject& tree) {
    const auto prepare = [](const std::string& name) {
        // Must come first, since keepSpare does nothing for a template that is not compiled.
        SceneLoader::prepareTemplate(name);
        SceneLoader::keepSpare(name);
    };
    forEachField(tree, [&](Component& c, const FieldInfo& f) {
        if (f.valueType == typeid(TemplateRef))
            prepare(static_cast<const TemplateRef*>(f.address(c))->name);
        else if (f.valueType == typeid(std::vector<TemplateRef>))
            for (const TemplateRef& ref : *static_cast<const std::vector<TemplateRef>*>(f.address(c)))
                prepare(ref.name);
    });
}
} // namespace

void SceneLoader::prepareTemplate(const std::string& templateName) {
    auto& cache = compiledTemplates();
    // Also ends the recursion: a template enters the cache before the ones it names are visited,
    // so two that name each other stop here.
    if (templateName.empty() || cache.contains(templateName)) return;
    SceneObject* proto = nullptr;
    // A bad template is not kept: its first copy reports it, as without the preparation.
    try {
        // The raw pointer stays good while nested preparations add to the map, because the
        // compiled template sits on the heap.
        proto = cache.emplace(templateName, Builder::compile(templateName)).first->second->proto.get();
    } catch (const LoadError&) {
    } catch (const FieldError&) {
    } catch (const Json::exception&) {
    }
    // What its own fields name comes with it (a bullet's impact).
    if (proto) prepareNamedTemplates(*proto);
}

void SceneLoader::keepSpare(const std::string& templateName) {
    auto& cache = compiledTemplates();
    const auto it = cache.find(templateName);
    if (it == cache.end()) return;
    // Creates an empty slot if there is none. A slot already filled is left alone, so at most one
    // spare per template is kept.
    auto& slot = spares().ready[templateName];
    // A copy that fails is left for instantiate to report.
    try {
        if (!slot) slot = Builder::copy(*it->second);
    } catch (const FieldError&) {
    } catch (const Json::exception&) {
    }
}

std::uint64_t SceneLoader::sparesHandedOut() {
    return spares().handedOut;
}

// With hand-outs 3, 4 and 5 waiting and a limit of 5, the spares for 3 and 4 are made and 5 stays
// queued. Several entries for one template still make a single spare.
void SceneLoader::makeSpares(std::uint64_t before) {
    auto& wanted = spares().wanted;
    const auto due = std::find_if(wanted.begin(), wanted.end(), [&](const auto& w) { return w.first >= before; });
    for (auto w = wanted.begin(); w != due; ++w) keepSpare(w->second);
    wanted.erase(wanted.begin(), due);
}

bool SceneLoader::templateReady(const std::string& templateName) {
    return compiledTemplates().contains(templateName);
}

namespace {
// Reads every template the fields of a new scene name (bullets, traces, blood, and what those
// name in turn) and keeps a spare copy of each, so a shot neither reads files nor copies a bullet.
// A spare given away is made again a few frames later, not in the frame that took it nor in the
// next one, where what was copied starts.
class TemplateWarmup : public WorldSystem {
public:
    void sceneLoaded(World& world) override {
        for (std::size_t i = 0; i < world.rootCount(); ++i) prepareNamedTemplates(*world.root(i));
        // Starts all slots at the present count, so hand-outs after the load wait out their delay.
        handedOut_.fill(SceneLoader::sparesHandedOut());
    }
    void step(World& world) override {
        // The count of spares handed out by the end of the frame `refillDelay` frames ago.
        std::uint64_t& then = handedOut_[static_cast<std::size_t>(world.frame()) % handedOut_.size()];
        // The old count is used before it is overwritten. Frame 10 uses slot 2, as frame 6 did and
        // frame 14 will, so a count stored in frame 10 is acted on in frame 14.
        SceneLoader::makeSpares(then);
        then = SceneLoader::sparesHandedOut();
    }

private:
    static constexpr std::size_t refillDelay = 4;
    std::array<std::uint64_t, refillDelay> handedOut_{};
};

// Exists for its initialiser, which registers the system during static initialisation.
const bool templateWarmupRegistered =
    World::registerSystem(typeid(TemplateWarmup), [] { return std::make_unique<TemplateWarmup>(); });
} // namespace

std::unique_ptr<SceneObject> SceneLoader::instantiate(const std::string& templateName, std::string* error) {
    try {
        // Built and checked once; later copies replay the first build instead of reading JSON again.
        auto& cache = compiledTemplates();
        auto it = cache.find(templateName);
        // A compile that throws adds nothing to the cache, so a bad template is tried and reported
        // again on the next call.
        if (it == cache.end()) it = cache.emplace(templateName, Builder::compile(templateName)).first;
        Spares& kept = spares();
        // If the spare is already gone and not yet remade, the call falls through to an immediate
        // copy, which is not counted as a hand-out.
        if (auto spare = kept.ready.find(templateName); spare != kept.ready.end() && spare->second) {
            kept.wanted.emplace_back(kept.handedOut++, templateName);
            // Moving out leaves the slot null, which marks it for keepSpare to fill again.
            return std::move(spare->second);
        }
        return Builder::copy(*it->second);
    } catch (const LoadError& e) {
        if (error) *error = e.what();
    } catch (const FieldError& e) {
        // A FieldError from the replay carries no file name, unlike a LoadError, so it is added
        // here.
        if (error) *error = "templates/" + templateName + ".json: " + e.what();
    } catch (const Json::exception& e) {
        if (error) *error = "templates/" + templateName + ".json: " + e.what();
    }
    return nullptr;
}

} // namespace dh
