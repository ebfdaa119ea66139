/*
 * Keeps the lists of running cameras and drawable components up to date from activation and
 * deactivation events. Each list has a map from component to index, so a removal can blank its
 * entry without searching, and a later addition closes the gaps once they outnumber what is live.
 * The kind of a component is found by dynamic casts once per registered type and then remembered.
 */
#include "platform/render/RenderList.h"

#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/Environment.h"
#include "platform/render/GunModel.h"
#include "platform/render/Landscape.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"

namespace dh {

namespace {

const bool registered = World::registerSystem(typeid(RenderList), [] { return std::make_unique<RenderList>(); });

Component* componentOf(Component* c) { return c; }
Component* componentOf(const RenderList::Entry& e) { return e.component; }
void clear(Camera*& c) { c = nullptr; }
void clear(RenderList::Entry& e) { e.component = nullptr; }

} // namespace

RenderList::Kinds RenderList::kindsOf(Component& c) {
    const TypeInfo* type = c.type();
    if (type)
        if (auto it = kinds_.find(type); it != kinds_.end()) return it->second;
    // Being a camera is recorded apart from the kind, so the two lists are filled independently.
    Kinds k{dynamic_cast<Camera*>(&c) != nullptr, Kind::none};
    if (dynamic_cast<MeshRenderer*>(&c)) k.kind = Kind::mesh;
    else if (dynamic_cast<GunModel*>(&c)) k.kind = Kind::gun;
    else if (dynamic_cast<Landscape*>(&c)) k.kind = Kind::landscape;
    else if (dynamic_cast<LineRenderer*>(&c)) k.kind = Kind::line;
    else if (dynamic_cast<ParticleEmitter*>(&c)) k.kind = Kind::particles;
    else if (dynamic_cast<BlobShadow*>(&c)) k.kind = Kind::shadow;
    else if (dynamic_cast<Environment*>(&c)) k.kind = Kind::environment;
    else if (dynamic_cast<Light*>(&c)) k.kind = Kind::light;
    // Components without type information are not cached, since they would all share the null key.
    if (type) kinds_.emplace(type, k);
    return k;
}

template <class T>
void RenderList::add(std::vector<T>& list, T item, std::unordered_map<const Component*, std::size_t>& slots) {
    // Holes are tidied away when a join would grow the list past twice what is live.
    if (list.size() >= 16 && list.size() + 1 > 2 * (slots.size() + 1)) {
        // With 16 entries and 7 live ones, 17 > 16 tidies the list; with 8 live, 17 > 18 fails and
        // it grows. Live entries slide forward in order, and each slot must be rewritten to match.
        std::size_t out = 0;
        for (T& t : list)
            if (Component* c = componentOf(t)) {
                slots[c] = out;
                list[out++] = t;
            }
        list.resize(out);
    }
    slots[componentOf(item)] = list.size();
    list.push_back(item);
}

template <class T>
void RenderList::remove(std::vector<T>& list, const Component& c, std::unordered_map<const Component*, std::size_t>& slots) {
    auto it = slots.find(&c);
    if (it == slots.end()) return;
    // Blanking instead of erasing keeps every other stored index valid, also for a reader going
    // through the list by index.
    clear(list[it->second]);
    slots.erase(it);
    if (slots.empty()) list.clear();
}

void RenderList::componentActivated(Component& c) {
    const Kinds k = kindsOf(c);
    if (k.camera) add(cameras_, dynamic_cast<Camera*>(&c), cameraSlots_);
    if (k.kind != Kind::none) add(drawn_, Entry{&c, k.kind}, drawnSlots_);
}

void RenderList::componentDeactivated(Component& c) {
    // No kind lookup is needed, as a component absent from a list is simply not found.
    remove(cameras_, c, cameraSlots_);
    remove(drawn_, c, drawnSlots_);
}

} // namespace dh
