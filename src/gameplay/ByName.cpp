#include "gameplay/ByName.h"

#include <nlohmann/json.hpp>

#include "core/SceneNames.h"
#include "platform/World.h"

namespace dh {

namespace {

const FieldInfo* fieldOf(const Component* c, std::string_view field) {
    return c && c->type() ? c->type()->field(field) : nullptr;
}

// Values written here are plain JSON; a reference binds straight to the object it was given.
class DirectResolver : public RefResolver {
public:
    explicit DirectResolver(SceneObject* target) : target_(target) {}
    void resolveObject(const std::string&, std::function<void(SceneObject*)> bind) override { bind(target_); }

private:
    SceneObject* target_;
};

void write(Component* c, std::string_view field, const Json& value, SceneObject* target = nullptr) {
    const FieldInfo* f = fieldOf(c, field);
    if (!f) return;
    DirectResolver resolver(target);
    try {
        f->read(*c, value, resolver);
    } catch (const FieldError&) {
        // A field of another kind than expected is left as it was.
    }
}

SceneObject* fromPath(const Component* c, const Json& path) {
    if (!path.is_string() || !c->object() || !c->object()->inWorld()) return nullptr;
    return c->object()->world().findByPath(path.get<std::string>());
}

} // namespace

Component* ByName::component(const SceneObject* o, std::string_view type) {
    return o ? o->getByTypeName(type) : nullptr;
}

Component* ByName::onStatic(const World& world, std::string_view type) {
    return component(world.findWithTag(tags::Static), type);
}

void ByName::enable(const SceneObject* o, std::string_view type, bool enabled) {
    if (Component* c = component(o, type)) c->setEnabled(enabled);
}

bool ByName::call(Component* c, std::string_view op) {
    return c && World::call(*c, op);
}

bool ByName::getBool(const Component* c, std::string_view field) {
    const FieldInfo* f = fieldOf(c, field);
    if (!f) return false;
    const Json v = f->write(*c);
    return v.is_boolean() && v.get<bool>();
}

void ByName::setBool(Component* c, std::string_view field, bool value) {
    write(c, field, value);
}

std::int32_t ByName::getInt(const Component* c, std::string_view field) {
    const FieldInfo* f = fieldOf(c, field);
    if (!f) return 0;
    const Json v = f->write(*c);
    return v.is_number_integer() ? v.get<std::int32_t>() : 0;
}

void ByName::setInt(Component* c, std::string_view field, std::int32_t value) {
    write(c, field, value);
}

SceneObject* ByName::getObject(const Component* c, std::string_view field) {
    const FieldInfo* f = fieldOf(c, field);
    return f ? fromPath(c, f->write(*c)) : nullptr;
}

std::vector<SceneObject*> ByName::getObjects(const Component* c, std::string_view field) {
    std::vector<SceneObject*> out;
    const FieldInfo* f = fieldOf(c, field);
    if (!f) return out;
    const Json v = f->write(*c);
    if (!v.is_array()) return out;
    for (const Json& path : v)
        out.push_back(fromPath(c, path));
    return out;
}

void ByName::setObject(Component* c, std::string_view field, SceneObject* target) {
    if (target)
        write(c, field, "", target);
    else
        write(c, field, nullptr);
}

} // namespace dh
