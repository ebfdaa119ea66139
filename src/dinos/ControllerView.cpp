/*
 * Finds the gameplay controller and keeps pointers to its fields, so that dinosaurs can query and
 * signal it through static calls. Each accessor goes through bind; an empty Bound makes queries
 * answer false or null.
 */
#include "dinos/ControllerView.h"

#include <memory>
#include <cstdint>
#include <string>

#include "core/Contracts.h"
#include "core/SceneNames.h"

namespace dh {

namespace {
const bool registered =
    World::registerSystem(typeid(ControllerView), [] { return std::make_unique<ControllerView>(); });
namespace main = contract::Script_Main;
} // namespace

ControllerView::Bound ControllerView::bind(World& w) {
    auto* v = w.system<ControllerView>();
    if (!v) return {};
    // The cached pointers lead into the controller's own fields, so they may be handed out only
    // while the reference to it holds.
    if (v->controller_) return v->fields_;
    if (v->searchedFrame_ == w.frame()) return {};
    // Noted before the search, so a failed lookup costs one tag search a frame however many
    // dinosaurs ask. A controller that appears later in the same frame is found in the next one.
    v->searchedFrame_ = w.frame();
    Component* c = main::type.on(w.findWithTag(tags::Static));
    if (!c) return {};
    v->controller_ = c;
    v->fields_ = {c, main::I_Am_Bullet.in(c), main::X_ray_Node.in(c), main::Player_ref.in(c), main::LevelEnd_.in(c),
                  main::IAmDead.in(c)};
    return v->fields_;
}

Component* ControllerView::controller(World& w) {
    return bind(w).controller;
}

bool ControllerView::bulletInFlight(World& w) {
    const Bound b = bind(w);
    return b.bullet && *b.bullet;
}

bool ControllerView::xRayOn(World& w) {
    const Bound b = bind(w);
    return b.xRay && *b.xRay;
}

SceneObject* ControllerView::player(World& w) {
    const Bound b = bind(w);
    return b.player ? b.player->get() : nullptr;
}

void ControllerView::activateLevelEnd(World& w) {
    const Bound b = bind(w);
    if (SceneObject* end = b.levelEnd ? b.levelEnd->get() : nullptr) end->setActive(true);
}

void ControllerView::levelFail(World& w) {
    main::LevelFail_Uifun.call(bind(w).controller);
}

void ControllerView::addKill(World& w) {
    const Bound b = bind(w);
    // Stops at INT32_MAX, because signed overflow is undefined behaviour.
    if (b.kills && *b.kills < INT32_MAX) *b.kills += 1;
}

} // namespace dh
