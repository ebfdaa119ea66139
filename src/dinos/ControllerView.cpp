#include "dinos/ControllerView.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "core/SceneNames.h"
#include "platform/Log.h"

namespace dh {

namespace {
const bool registered =
    World::registerSystem(typeid(ControllerView), [] { return std::make_unique<ControllerView>(); });

// Field writes from code carry plain values only.
class NoReferences : public RefResolver {
public:
    void resolveObject(const std::string&, std::function<void(SceneObject*)>) override {
        throw FieldError("references are not written from code");
    }
};

const FieldInfo* fieldOf(Component& c, const char* name) {
    const FieldInfo* f = c.type()->field(name);
    if (!f) Log::line("Script_Main has no field " + std::string(name) + "; the dinosaurs ignore it");
    return f;
}
} // namespace

ControllerView::Bound ControllerView::bind(World& w) {
    auto* v = w.system<ControllerView>();
    if (!v) return {};
    if (v->controller_) return v->fields_;
    if (v->searchedFrame_ == w.frame()) return {};
    v->searchedFrame_ = w.frame();
    SceneObject* holder = w.findWithTag(tags::Static);
    Component* c = holder ? holder->getByTypeName("Script_Main") : nullptr;
    if (!c) return {};
    v->controller_ = c;
    v->fields_ = {c,
                  fieldOf(*c, "I_Am_Bullet"),
                  fieldOf(*c, "X_ray_Node"),
                  fieldOf(*c, "Player_ref"),
                  fieldOf(*c, "LevelEnd_"),
                  fieldOf(*c, "IAmDead")};
    return v->fields_;
}

SceneObject* ControllerView::object(World& w, Component& c, const FieldInfo* f) {
    if (!f) return nullptr;
    const Json path = f->write(c);
    return path.is_string() ? w.findByPath(path.get_ref<const std::string&>()) : nullptr;
}

Component* ControllerView::controller(World& w) {
    return bind(w).controller;
}

bool ControllerView::bulletInFlight(World& w) {
    const Bound b = bind(w);
    return b.bullet && !b.bullet->write(*b.controller).is_null();
}

bool ControllerView::xRayOn(World& w) {
    const Bound b = bind(w);
    if (!b.xRay) return false;
    const Json on = b.xRay->write(*b.controller);
    return on.is_boolean() && on.get<bool>();
}

SceneObject* ControllerView::player(World& w) {
    const Bound b = bind(w);
    return b.controller ? object(w, *b.controller, b.player) : nullptr;
}

void ControllerView::activateLevelEnd(World& w) {
    const Bound b = bind(w);
    if (SceneObject* end = b.controller ? object(w, *b.controller, b.levelEnd) : nullptr)
        end->setActive(true);
}

void ControllerView::levelFail(World& w) {
    if (Component* c = bind(w).controller) World::call(*c, "LevelFail_Uifun");
}

void ControllerView::addKill(World& w) {
    const Bound b = bind(w);
    if (!b.kills) return;
    const Json count = b.kills->write(*b.controller);
    if (count.is_number_integer()) setField(*b.controller, "IAmDead", count.get<std::int64_t>() + 1);
}

bool ControllerView::setField(Component& c, std::string_view field, const Json& value) {
    const FieldInfo* f = c.type() ? c.type()->field(field) : nullptr;
    if (!f) return false;
    NoReferences none;
    try {
        f->read(c, value, none);
    } catch (const FieldError&) {
        return false;
    }
    return true;
}

} // namespace dh
