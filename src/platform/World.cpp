/*
 * Holds the live scene and drives it frame by frame. Trees enter through join or enterScene, which
 * adopt them into the tag index and the frame and GUI lists before their activation hooks run;
 * they leave through retire, which runs the closing hooks before the memory goes. A step advances
 * the clock, then runs starts, frame hooks, delayed calls, routines and systems, and after that
 * carries out queued destruction and scene changes and draws. Hooks may re-enter nearly all of
 * this, so flags are set before a hook is called, loops go by index up to a size taken beforehand,
 * and list entries are nulled first and compacted later.
 */
#include "platform/World.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/Assets.h"
#include "platform/Log.h"
#include "platform/SceneLoader.h"

namespace dh {

namespace {
struct SystemEntry {
    std::type_index type;
    World::SystemFactory factory;
};
std::vector<SystemEntry>& systemFactories() {
    // Built on first use, so registerSystem can be called while other static objects are still
    // being initialised.
    static std::vector<SystemEntry> list;
    return list;
}
} // namespace

bool World::registerSystem(std::type_index type, SystemFactory factory) {
    systemFactories().push_back({type, std::move(factory)});
    return true;
}

World::World() {
    for (auto& entry : systemFactories()) {
        auto system = entry.factory();
        // Set after the factory returns, so a system's constructor can't reach its world yet.
        system->world_ = this;
        systemsByType_[entry.type] = system.get();
        systems_.push_back(std::move(system));
    }
    // Stable, so systems of equal order keep the order of their registration. The sort moves the
    // owning pointers and not the systems, so the raw pointers in systemsByType_ stay valid.
    std::stable_sort(systems_.begin(), systems_.end(),
                     [](const auto& a, const auto& b) { return a->order() < b->order(); });
    for (auto& s : systems_)
        if (s->watchesComponents()) watchers_.push_back(s.get());
}

World::~World() {
    // Tear the scene down with its hooks while systems still exist.
    for (auto& r : roots_) r->keepOnLoad_ = false;
    unloadScene();
    routines_.clear();
    // watchers_ and systemsByType_ point into systems_ without owning anything, so they are
    // emptied before the systems go.
    watchers_.clear();
    systemsByType_.clear();
    systems_.clear();
}

void World::recordEvent(const std::string& kind, const nlohmann::ordered_json& fields) {
    nlohmann::ordered_json e = nlohmann::ordered_json::object();
    e["frame"] = clock_.frame;
    e["kind"] = kind;
    // Copied after frame and kind, so a field with one of those names replaces the value set
    // above.
    for (auto it = fields.begin(); it != fields.end(); ++it) e[it.key()] = it.value();
    events_.push_back(std::move(e));
}

// ---- objects ----

void World::listComponent(Component& c) {
    // The slot is the component's index in the list, which lets forget clear the entry without a
    // search. A slot of 0 or more means already listed, so listing twice changes nothing.
    if (c.type_ && c.type_->hasFrame && c.frameSlot_ < 0) {
        c.frameSlot_ = static_cast<int>(frameList_.size());
        frameList_.push_back(&c);
    }
    if (c.type_ && c.type_->hasGui && c.guiSlot_ < 0) {
        c.guiSlot_ = static_cast<int>(guiList_.size());
        guiList_.push_back(&c);
    }
}

void World::listTag(SceneObject& o) {
    // Untagged objects are not indexed and keep tagSlot_ at -1, which unlistTag takes as nothing
    // to do.
    if (o.tag.empty() || o.tagSlot_ >= 0) return;
    auto it = tagged_.find(o.tag.str());
    if (it == tagged_.end()) it = tagged_.emplace(o.tag.str(), std::vector<SceneObject*>{}).first;
    o.tagSlot_ = static_cast<std::int32_t>(it->second.size());
    it->second.push_back(&o);
}

void World::unlistTag(SceneObject& o, std::string_view tag) {
    if (o.tagSlot_ < 0) return;
    // The tag must be the one the object was listed under, as the lookup is used without a check.
    std::vector<SceneObject*>& list = tagged_.find(tag)->second;
    const auto slot = static_cast<std::size_t>(o.tagSlot_);
    // The last entry fills the gap, so removal takes constant time but the list loses its order.
    // With [A, B, C], removing A puts C in slot 0 and leaves [C, B]. If the object is itself the
    // last entry it is written over itself, which is why its own slot is reset at the end.
    list[slot] = list.back();
    list[slot]->tagSlot_ = o.tagSlot_;
    list.pop_back();
    o.tagSlot_ = -1;
}

void tagChanged(SceneObject& owner, const std::string& before) {
    World* w = owner.world_;
    // An object outside a world is in no index; adopt lists it under its current tag when it
    // joins. For the others the text has already changed by now, so the old list can be found only
    // through `before`.
    if (!w) return;
    w->unlistTag(owner, before);
    w->listTag(owner);
}

void World::adopt(SceneObject& object) {
    object.forEachInTree([&](SceneObject& o) {
        o.world_ = this;
        listTag(o);
        for (auto& c : o.components_) listComponent(*c);
        return true;
    });
}

void World::addRoot(std::unique_ptr<SceneObject> root) {
    SceneObject* raw = root.get();
    raw->parent_ = nullptr;
    roots_.push_back(std::move(root));
    ++treeVersion_;
    // The tree is adopted before it is activated, so hooks find world() set and their objects in
    // the index. The tree version has moved on by then too, so a tag query made from a hook
    // doesn't get a list from before the join.
    adopt(*raw);
    raw->propagateActive(true);
}

SceneObject* World::join(std::unique_ptr<SceneObject> tree, SceneObject* parent) {
    SceneObject* raw = tree.get();
    if (parent) {
        parent->addChildOwned(std::move(tree));
        raw->propagateActive(parent->activeInHierarchy());
    } else {
        addRoot(std::move(tree));
    }
    return raw;
}

SceneObject* World::createObject(std::string name, SceneObject* parent) {
    return join(std::make_unique<SceneObject>(std::move(name)), parent);
}

SceneObject* World::instantiate(const std::string& templateName, SceneObject* parent) {
    std::string error;
    std::unique_ptr<SceneObject> tree = SceneLoader::instantiate(templateName, &error);
    if (!tree) {
        Log::line(error);
        return nullptr;
    }
    return join(std::move(tree), parent);
}

SceneObject* World::instantiate(const std::string& templateName, SceneObject* parent, Vec3 position, Quat rotation) {
    std::string error;
    std::unique_ptr<SceneObject> tree = SceneLoader::instantiate(templateName, &error);
    if (!tree) {
        Log::line(error);
        return nullptr;
    }
    // Placed before it joins, so its hooks already see where it stands.
    tree->parent_ = parent;
    // parent_ is lent for these two calls so that the world position and rotation are turned into
    // local values against the future parent. It is cleared again because join makes the real
    // link.
    tree->setPosition(position);
    tree->setRotation(rotation);
    tree->parent_ = nullptr;
    return join(std::move(tree), parent);
}

void World::destroy(SceneObject* object, float seconds) {
    if (!object) return;
    // Nothing is destroyed here: endOfFrame takes the entry once its time has come. At time 10 a
    // delay of 2.5 gives 12.5, while a delay of zero or less is due at the next endOfFrame. The
    // entry holds a Ref, so a target that goes earlier by another way leaves it empty.
    pendingDestroy_.push_back({seconds > 0 ? clock_.time + seconds : -std::numeric_limits<double>::infinity(),
                               Ref<SceneObject>(object), nullptr});
}

void World::destroy(Component* component, float seconds) {
    if (!component) return;
    pendingDestroy_.push_back({seconds > 0 ? clock_.time + seconds : -std::numeric_limits<double>::infinity(),
                               nullptr, Ref<Component>(component)});
}

void World::keepOnLoad(SceneObject* object) {
    // The flag goes on the root because unloadScene looks at roots alone: keeping one object keeps
    // the whole tree it is in.
    if (object) object->root()->keepOnLoad_ = true;
}

void World::visit(const std::function<void(SceneObject&)>& fn) const {
    for (std::size_t i = 0; i < roots_.size(); ++i)
        roots_[i]->forEachInTree([&](SceneObject& o) {
            fn(o);
            return true;
        });
}

SceneObject* World::findByPath(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (const auto& r : roots_)
        if (r->name == first) {
            if (slash == std::string_view::npos) return r.get();
            // Roots may share a name, so when the rest of the path isn't found below this one the
            // search goes on to the next. "A/B/C" looks for "B/C" below each root named A.
            if (SceneObject* o = r->findChild(path.substr(slash + 1))) return o;
        }
    return nullptr;
}

namespace {
// Depth first in tree order; stops at the first match and, for active-only searches, never enters an
// inactive subtree (nothing below it is active).
SceneObject* firstMatch(SceneObject& root, bool includeInactive, const std::function<bool(SceneObject&)>& match) {
    SceneObject* found = nullptr;
    root.forEachInTree([&](SceneObject& o) {
        // forEachInTree has no early exit. Once there is a match, the objects still on its stack
        // are refused one by one without being tested.
        if (found || (!includeInactive && !o.activeInHierarchy())) return false;
        if (match(o)) found = &o;
        return !found;
    });
    return found;
}
} // namespace

SceneObject* World::findFirstObject(bool includeInactive, const std::function<bool(SceneObject&)>& match) const {
    for (std::size_t i = 0; i < roots_.size(); ++i)
        if (SceneObject* found = firstMatch(*roots_[i], includeInactive, match)) return found;
    return nullptr;
}

SceneObject* World::findByName(std::string_view name, bool includeInactive) const {
    return findFirstObject(includeInactive, [&](SceneObject& o) { return o.name == name; });
}

// Mostly one object carries a tag ("Static", "ads", "Dead"): the index answers at once; when
// several are active, the first in tree order comes from the kept list of them.
SceneObject* World::findWithTag(std::string_view tag) const {
    auto it = tagged_.find(tag);
    if (it == tagged_.end()) return nullptr;
    SceneObject* found = nullptr;
    for (SceneObject* o : it->second) {
        if (!o->activeInHierarchy_) continue;
        // A second active holder means that tree order must decide, and the index can't tell it,
        // since unlistTag moves entries about.
        if (found) return activeWithTag(tag).front();
        found = o;
    }
    return found;
}

// Active objects depth first in tree order, never entering an inactive subtree (nothing below it
// is active). One stack serves every walk of the thread: the HUD and the bot look for every
// dinosaur each frame. A walk inside fn works above the outer one's part of the stack.
template <class Fn> void World::forEachActive(Fn&& fn) const {
    thread_local std::vector<SceneObject*> stack;
    // If the outer walk has 3 objects waiting, an inner walk on the same stack starts with base 3
    // and ends when the size is back at 3, leaving those for the outer one.
    const std::size_t base = stack.size();
    for (std::size_t i = 0; i < roots_.size(); ++i) {
        stack.push_back(roots_[i].get());
        while (stack.size() > base) {
            SceneObject* o = stack.back();
            stack.pop_back();
            if (!o->activeInHierarchy_) continue;
            fn(*o);
            // Pushed in reverse so that the first child is popped first. This follows fn, so
            // children that fn adds to the object are visited too.
            for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(it->get());
        }
    }
}

// The HUD and the bot ask for every dinosaur each frame: the answer is kept until an object joins,
// leaves, moves or switches on or off, or a tag is written.
std::vector<SceneObject*> World::findAllWithTag(std::string_view tag) const { return activeWithTag(tag); }

const std::vector<SceneObject*>& World::activeWithTag(std::string_view tag) const {
    auto it = tagLists_.find(tag);
    if (it == tagLists_.end()) it = tagLists_.emplace(std::string(tag), TagList{}).first;
    TagList& list = it->second;
    // The list is reused while the three counters still match those it was built with. `found`
    // tells a new entry from a built one, as counters that are still zero would match as well. Tag
    // writes are counted across all objects, so a write to an unrelated tag also causes a rebuild.
    if (!list.found || list.tree != treeVersion_ || list.active != activeVersion_ || list.writes != Tag::writes()) {
        list.objects.clear();
        forEachActive([&](SceneObject& o) {
            if (o.tag == tag) list.objects.push_back(&o);
        });
        list.tree = treeVersion_;
        list.active = activeVersion_;
        list.writes = Tag::writes();
        list.found = true;
    }
    // The reference shows the kept list itself, which a later call may clear and refill;
    // findAllWithTag hands out a copy for callers that hold on to it.
    return list.objects;
}

void World::takeMoved(std::vector<SceneObject*>& out) {
    out.clear();
    // The swap leaves moved_ empty and gives it the caller's old buffer to fill. Entries can be
    // null, and resetting the slots marks the remaining objects as no longer listed.
    out.swap(moved_);
    for (SceneObject* o : out)
        if (o) o->movedSlot_ = -1;
}

void World::visitActive(const std::function<void(SceneObject&)>& fn) const { forEachActive(fn); }

Component* World::findFirstByTypeName(std::string_view type, bool includeInactive) const {
    Component* found = nullptr;
    // The component is picked up as a side effect of the match: the search stops at the first one
    // that isn't null, so `found` keeps it, or stays null when there is none.
    findFirstObject(includeInactive, [&](SceneObject& o) { return (found = o.getByTypeName(type)) != nullptr; });
    return found;
}

// ---- lifecycle ----

void World::componentJoined(Component& c) {
    listComponent(c);
    SceneObject& o = *c.object_;
    // On an inactive object the component is listed but gets no hook yet; onCreate waits until it
    // is activated.
    if (!o.activeInHierarchy()) return;
    if (!c.created_) {
        c.created_ = true;
        c.onCreate();
    }
    // Everything is asked again because onCreate may have disabled the component, switched its
    // object off or destroyed it.
    if (c.enabled_ && o.activeInHierarchy() && !c.destroyed_) activate(c);
}

void World::activate(Component& c) {
    if (c.running_) return;
    // Enabled by a sibling's onCreate before its own onCreate came round.
    if (!c.created_) {
        c.created_ = true;
        c.onCreate();
        // onCreate may have activated the component through a nested call, or turned it off. Going
        // on would run onActivate twice, or run it on a component that is off.
        if (c.running_ || !c.isActiveAndEnabled()) return;
    }
    // Set before the hooks, so that a nested activate returns at once and a nested deactivate
    // finds something to undo.
    c.running_ = true;
    for (WorldSystem* s : watchers_) s->componentActivated(c);
    c.onActivate();
    if (!c.started_) enqueueStart(c);
}

void World::deactivate(Component& c, bool objectLeaving) {
    if (c.running_) {
        c.running_ = false;
        for (WorldSystem* s : watchers_) s->componentDeactivated(c);
        c.onDeactivate();
    }
    // Routines outlast a plain disable: runRoutines doesn't look at running_, so they stop here
    // only when the caller says the object is leaving.
    if (objectLeaving) stopRoutines(c);
}

void World::enqueueStart(Component& c) {
    // Switching a component off and on again before its start must not queue it twice.
    if (c.queuedForStart_) return;
    c.queuedForStart_ = true;
    startQueue_.emplace_back(&c);
}

void World::runStarts() {
    // Components queued by an onStart lie beyond n and wait for the next frame, and the erase at
    // the end leaves them in place.
    const std::size_t n = startQueue_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = startQueue_[i].get();
        if (!c) continue;
        c->queuedForStart_ = false;
        // A component that is off when its turn comes loses its place without being started. As
        // started_ is still false, the next activate queues it again.
        if (c->started_ || !c->running_ || !c->isActiveAndEnabled()) continue;
        c->started_ = true;
        c->onStart();
    }
    startQueue_.erase(startQueue_.begin(), startQueue_.begin() + static_cast<std::ptrdiff_t>(n));
}

void World::runFrames() {
    // Components come from the component pool in the order they were made, so this walks memory
    // in order and the processor's own prefetching keeps up.
    const std::size_t n = frameList_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = frameList_[i];
        // running_ holds exactly while the component is enabled, alive and active in hierarchy,
        // so the loop never touches the object.
        if (c && c->running_ && c->started_) c->onFrame();
    }
}

void World::drawGui() {
    const std::size_t n = guiList_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = guiList_[i];
        if (c && c->started_ && c->isActiveAndEnabled()) c->onDrawGui();
    }
    for (auto& s : systems_) s->drawGui(*this);
}

// ---- delayed calls ----

void World::scheduleInvoke(Component& c, std::string_view op, float seconds) {
    // The name is looked up now rather than when the call is due, so a wrong one is logged at the
    // point of scheduling.
    const OpInfo* info = c.type_ ? c.type_->op(op) : nullptr;
    if (!info || info->arg != ArgKind::None) {
        Log::line("invokeLater: " + c.typeName() + " has no operation '" + std::string(op) + "' without arguments");
        return;
    }
    // A negative delay counts as zero. The generation is stored with the entry so that
    // cancelInvokes can void it without searching the queue.
    invokes_.push(clock_.time + std::max(0.0f, seconds), &c, info, c.invokeGeneration_);
}

bool World::hasInvoke(const Component& c, std::string_view op) const {
    bool found = false;
    invokes_.forEach([&](const InvokeQueue::Entry& e) {
        if (e.target.get() == &c && e.generation == c.invokeGeneration_ && e.op->name == op) found = true;
    });
    return found;
}

// Entries made under generation 3 no longer match once it is 4, and runInvokes drops them when
// they come due.
void World::cancelInvokes(Component& c) { ++c.invokeGeneration_; }

void World::cancelInvokes(Component& c, std::string_view op) {
    // The generation covers all of a component's calls, so cancelling a single operation has to
    // take its entries out of the queue.
    invokes_.removeIf([&](const InvokeQueue::Entry& e) { return e.target.get() == &c && e.op->name == op; });
}

void World::runInvokes() {
    InvokeQueue::Entry e;
    // An operation that schedules itself again with no delay would otherwise keep this loop going
    // for ever. Entries numbered from this limit on were made by the calls below.
    const std::uint64_t limit = invokes_.nextSeq();
    while (invokes_.popDue(clock_.time, e)) {
        if (e.seq >= limit) { // scheduled during this phase: next frame
            invokes_.repush(e);
            break;
        }
        Component* c = e.target.get();
        // Being disabled doesn't stop a delayed call; destruction or a changed generation does.
        if (!c || c->destroyed_ || e.generation != c->invokeGeneration_) continue;
        e.op->call(*c, OpArg{});
    }
}

// ---- routines ----

void World::startRoutine(Component& owner, Routine routine) {
    if (!routine.valid()) return;
    if (!owner.object_ || !owner.object_->activeInHierarchy()) {
        Log::line("startRoutine: " + owner.typeName() + " on inactive object '" +
                  (owner.object_ ? owner.object_->path() : std::string("?")) + "' is not started");
        return;
    }
    auto slot = std::make_unique<RoutineSlot>();
    slot->owner = Ref<Component>(&owner);
    slot->routine = std::move(routine);
    // The slot lives on the heap, so this pointer holds even if the routine starts others and
    // routines_ grows. The routine runs at once, up to its first wait.
    RoutineSlot* raw = slot.get();
    routines_.push_back(std::move(slot));
    resumeSlot(*raw);
}

void World::resumeSlot(RoutineSlot& slot) {
    // While this is set, stopRoutines only marks the slot: a routine may stop its own owner, and
    // its coroutine must not be destroyed while it is running. The reset follows below, once
    // control is back.
    slot.executing = true;
    slot.routine.resume();
    slot.executing = false;
    if (slot.cancelled || slot.routine.done()) {
        slot.cancelled = true;
        slot.routine.reset();
        return;
    }
    auto& wait = slot.routine.promise().wait;
    if (wait.kind == Routine::Wait::Kind::Until && !wait.armed) {
        // Until it is armed, `until` holds a duration; this turns it into a point in time. A wait
        // of 2 begun at time 10 ends at 12. The armed flag keeps the clock from being added twice.
        wait.until += clock_.time;
        wait.armed = true;
    }
    slot.suspendedFrame = clock_.frame;
}

bool World::waitOver(const RoutineSlot& slot) const {
    const auto& wait = slot.routine.promise().wait;
    switch (wait.kind) {
    case Routine::Wait::Kind::Frame: return clock_.frame > slot.suspendedFrame;
    // The frame test makes even a wait of zero seconds give up the rest of its frame.
    case Routine::Wait::Kind::Until: return clock_.time >= wait.until && clock_.frame > slot.suspendedFrame;
    // A poll can end the wait in the frame it began. An empty one is never over, so that routine
    // stays until it is stopped.
    case Routine::Wait::Kind::Poll: return wait.poll && wait.poll();
    }
    return true;
}

void World::stopRoutines(const Component& owner) {
    for (auto& slot : routines_) {
        if (slot->cancelled || slot->owner.get() != &owner) continue;
        // The slot is marked but left in routines_, because this can be called from a routine
        // while runRoutines is walking the list.
        slot->cancelled = true;
        if (!slot->executing) slot->routine.reset();
    }
}

void World::runRoutines() {
    const std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n; ++i) {
        RoutineSlot* slot = routines_[i].get();
        if (slot->cancelled) continue;
        Component* owner = slot->owner.get();
        if (!owner || owner->destroyed_) {
            slot->cancelled = true;
            slot->routine.reset();
            continue;
        }
        if (waitOver(*slot)) resumeSlot(*slot);
    }
    // Slots are removed here, after the walk, so that the indexes above stay valid.
    std::erase_if(routines_, [](const auto& s) { return s->cancelled && !s->executing; });
}

// ---- end of frame ----

void World::forget(Component& c) {
    c.destroyed_ = true;
    // Nulled rather than erased, since runFrames or drawGui may be inside the list and other
    // components' slots must stay right. listsDirty_ has compactLists close the gaps later.
    if (c.frameSlot_ >= 0) frameList_[static_cast<std::size_t>(c.frameSlot_)] = nullptr;
    if (c.guiSlot_ >= 0) guiList_[static_cast<std::size_t>(c.guiSlot_)] = nullptr;
    c.frameSlot_ = c.guiSlot_ = -1;
    listsDirty_ = true;
}

void World::destroyNow(SceneObject* object) {
    // The hooks run while the object is still linked to its parent or the roots. An object already
    // marked is refused, so it isn't freed twice.
    if (!retire(object)) return;
    ++treeVersion_;
    if (SceneObject* parent = object->parent_) {
        parent->detachChild(object).reset();
    } else {
        auto it = std::find_if(roots_.begin(), roots_.end(), [object](auto& r) { return r.get() == object; });
        if (it != roots_.end()) {
            // Moved out first so that the tree is destroyed at the end of this block, when roots_
            // no longer has an entry for it.
            std::unique_ptr<SceneObject> owned = std::move(*it);
            roots_.erase(it);
        }
    }
}

bool World::retire(SceneObject* object) {
    if (!object || object->destroyQueued_) return false;
    // Marked before the hooks run, so a hook that destroys the same object again is turned away.
    // Freeing the memory is left to the caller.
    object->destroyQueued_ = true;
    object->propagateActive(false);
    object->forEachInTree([&](SceneObject& o) {
        o.destroyQueued_ = true;
        for (auto& c : o.components_) {
            stopRoutines(*c);
            forget(*c);
        }
        return true;
    });
    return true;
}

void World::destroyComponentNow(Component* c) {
    if (!c || c->destroyed_) return;
    deactivate(*c, true);
    forget(*c);
    auto& list = c->object_->components_;
    auto it = std::find_if(list.begin(), list.end(), [c](auto& x) { return x.get() == c; });
    if (it != list.end()) {
        std::unique_ptr<Component> owned = std::move(*it);
        list.erase(it);
        ++treeVersion_;
    }
}

void World::compactLists() {
    if (!listsDirty_) return;
    listsDirty_ = false;
    auto compact = [](std::vector<Component*>& list, auto slotOf) {
        std::size_t out = 0;
        for (Component* c : list)
            if (c) {
                // Order is kept and each slot follows its component: [A, null, B] becomes [A, B]
                // with B's slot going from 2 to 1. This must not run while either list is being
                // walked.
                slotOf(*c) = static_cast<int>(out);
                list[out++] = c;
            }
        list.resize(out);
    };
    compact(frameList_, [](Component& c) -> int& { return c.frameSlot_; });
    compact(guiList_, [](Component& c) -> int& { return c.guiSlot_; });
}

void World::endOfFrame() {
    // Destruction hooks may destroy more; a bounded number of passes picks those up too.
    for (int pass = 0; pass < 8 && !pendingDestroy_.empty(); ++pass) {
        std::vector<PendingDestroy> due;
        std::vector<PendingDestroy> later;
        for (auto& p : pendingDestroy_) (p.due <= clock_.time ? due : later).push_back(std::move(p));
        // Put back before anything is destroyed, so what the hooks queue lands in this list and is
        // found by the next pass. Whatever is left after the eighth pass waits for the next frame.
        pendingDestroy_ = std::move(later);
        if (due.empty()) break;
        for (auto& p : due) {
            // The Ref is null if the target went with its parent earlier in this loop.
            if (SceneObject* o = p.object.get()) destroyNow(o);
            if (Component* c = p.component.get()) destroyComponentNow(c);
        }
    }
    if (scenePending_) {
        // Cleared before loading, so a loadScene call from one of the new scene's hooks stands and
        // is carried out at the end of a later frame.
        scenePending_ = false;
        std::string name = std::move(pendingScene_);
        std::string error;
        if (!loadSceneNow(name, &error)) Log::line(error);
    }
    compactLists();
}

// ---- scenes ----

bool World::sceneExists(const std::string& name) { return SceneLoader::sceneExists(name); }

void World::loadScene(const std::string& name) {
    // Only noted here, so the calling hook can finish in its own scene. A second call in the same
    // frame replaces the first.
    pendingScene_ = name;
    scenePending_ = true;
}

void World::unloadScene() {
    std::vector<SceneObject*> leaving;
    for (auto& r : roots_)
        if (!r->keepOnLoad_) leaving.push_back(r.get());
    // Hooks first, for every root, then the roots go in one pass: a scene of many roots unloads in
    // time proportional to its size.
    for (SceneObject* o : leaving) retire(o);
    // Holds the trees until erase_if is done, so no destructor runs while roots_ is being
    // rearranged.
    std::vector<std::unique_ptr<SceneObject>> freed;
    std::erase_if(roots_, [&](std::unique_ptr<SceneObject>& r) {
        // Goes by the mark from retire and not by keepOnLoad_: a root created by one of the
        // closing hooks is unmarked and stays.
        if (!r->destroyQueued_) return false;
        freed.push_back(std::move(r));
        return true;
    });
    freed.clear();
    ++treeVersion_;
    for (auto& s : systems_) s->sceneUnloaded(*this);
    // Drops entries whose target has gone. Delayed destruction of objects that were kept still
    // stands.
    pendingDestroy_.erase(std::remove_if(pendingDestroy_.begin(), pendingDestroy_.end(),
                                         [](const PendingDestroy& p) { return !p.object && !p.component; }),
                          pendingDestroy_.end());
    compactLists();
}

void World::enterScene(const std::string& name, SceneLoader::Scene& scene) {
    unloadScene();
    sceneName_ = name;
    recordEvent("scene", {{"name", name}});
    // Every object joins and is marked active before any hook runs, so onCreate finds the whole scene.
    std::vector<Ref<SceneObject>> changed;
    for (auto& root : scene.roots) {
        SceneObject* raw = root.get();
        raw->parent_ = nullptr;
        roots_.push_back(std::move(root));
        adopt(*raw);
        // Sets the flags and collects the objects that changed; their hooks wait for the loop
        // below. That list holds Refs because an earlier hook may bring about the end of a later
        // object.
        raw->markActive(true, changed);
        ++treeVersion_;
    }
    for (const auto& r : changed)
        if (SceneObject* o = r.get()) o->runActiveHooks();
    for (auto& s : systems_) s->sceneLoaded(*this);
}

bool World::loadSceneNow(const std::string& name, std::string* error) {
    SceneLoader::Scene scene;
    // Read in full before enterScene unloads anything, so a failure leaves the current scene as it
    // was.
    if (!SceneLoader::loadScene(name, scene, error)) return false;
    enterScene(name, scene);
    return true;
}

bool World::loadSceneText(const std::string& label, const std::string& text, std::string* error) {
    SceneLoader::Scene scene;
    if (!SceneLoader::parseScene(label, text, scene, error)) return false;
    enterScene(label, scene);
    return true;
}

// ---- frames ----

void World::beginFrame(float frameTime) {
    clock_.frame += 1;
    clock_.frameTime = frameTime;
    // With a frame time of 0.02 and a scale of 0.5, time moves on by 0.01. At scale 0 frames still
    // count but time stands still, so timed waits and delayed calls don't come due.
    clock_.deltaTime = frameTime * clock_.scale;
    clock_.time += clock_.deltaTime;
}

void World::runFrame() {
    for (auto& s : systems_) s->frameStart(*this);
    // Asked after frameStart, so a system can take or release its hold in this very frame. A held
    // world skips hooks, delayed calls, routines and system steps, yet still destroys, changes
    // scene and draws.
    if (std::any_of(systems_.begin(), systems_.end(), [](const auto& s) { return s->holdsWorld(); })) {
        endOfFrame();
        drawGui();
        input_.endFrame();
        return;
    }
    // Starts come first because runFrames passes over components that haven't had onStart.
    runStarts();
    runFrames();
    runInvokes();
    runRoutines();
    for (auto& s : systems_) s->step(*this);
    endOfFrame();
    drawGui();
    input_.endFrame();
}

void World::step(float frameTime) {
    beginFrame(frameTime);
    runFrame();
}

// ---- calls by name ----

bool World::call(Component& c, std::string_view op, const OpArg& arg) {
    const OpInfo* info = c.type_ ? c.type_->op(op) : nullptr;
    // An unknown operation is an ordinary outcome and isn't logged, since the callers below offer
    // the name to each component in turn. An argument of the wrong kind is logged.
    if (!info) return false;
    OpArg converted;
    if (!coerceArg(info->arg, arg, converted)) {
        Log::line("call: " + c.typeName() + "." + std::string(op) + " got an argument of the wrong kind");
        return false;
    }
    info->call(c, converted);
    return true;
}

int World::sendMessageUpwards(SceneObject* from, std::string_view op, const OpArg& arg) {
    int called = 0;
    for (SceneObject* o = from; o; o = o->parent_) {
        const std::size_t n = o->components_.size();
        // The second bound is for a call that removes components; those added during the loop lie
        // beyond n and don't get the message.
        for (std::size_t i = 0; i < n && i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            // An inactive object is passed over, but the walk still goes on to its parents.
            if (o->activeInHierarchy() && !c.destroyed() && call(c, op, arg)) ++called;
        }
    }
    return called;
}

int World::callByObjectName(std::string_view objectName, std::string_view op, const OpArg& arg) {
    // Only the first object found by that name is called. A result of 0 means either no such
    // object or no component that took the call.
    SceneObject* o = findByName(objectName);
    if (!o) return 0;
    int called = 0;
    for (std::size_t i = 0; i < o->components_.size(); ++i)
        if (call(*o->components_[i], op, arg)) ++called;
    return called;
}

} // namespace dh
