#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/GameClock.h"
#include "platform/Input.h"
#include "platform/InvokeQueue.h"
#include "platform/Registry.h"
#include "platform/Routine.h"
#include "platform/SceneLoader.h"
#include "platform/SceneObject.h"
#include "platform/StringHash.h"

namespace dh {

class Behaviour;
class PrefsStore;
class World;

// An engine subsystem owned by the world (physics, animation, audio, ...). Systems register a
// factory once; every world makes one of each.
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    // At the start of each frame's run, before any onStart (queued service callbacks).
    virtual void frameStart(World&) {}
    // The system's step in the frame, after routines (physics, animation, audio).
    virtual void step(World&) {}
    // After the behaviours' GUI pass: what must cover everything else on screen.
    virtual void drawGui(World&) {}
    // After the scene's objects are gone in a scene change.
    virtual void sceneUnloaded(World&) {}
    // After a new scene's objects have joined and run their first hooks: the place to build what
    // the scene's first frame would otherwise stall on.
    virtual void sceneLoaded(World&) {}
    // Order of steps among systems: lower first.
    virtual int order() const { return 0; }
    // True while the game must stand still (a full-screen ad in a window, as a phone pauses the app
    // behind one): its frames then run only the systems' frame starts, deferred changes and the GUI.
    virtual bool holdsWorld() const { return false; }
    // Systems that keep lists of components (what a frame draws, ...) say so, and then hear of every
    // component that starts or stops running (enabled on an active object, not destroyed).
    virtual bool watchesComponents() const { return false; }
    virtual void componentActivated(Component&) {}
    virtual void componentDeactivated(Component&) {}

protected:
    // The world that owns this system; set right after the system is made.
    World& world() const { return *world_; }

private:
    friend class World;
    World* world_ = nullptr;
};

// The engine's runtime: the live scene, the clock, delayed calls, routines, end-of-frame
// destruction and scene changes. The frame order is fixed:
//   input -> systems' frame start (service callbacks) -> onStart of behaviours not yet started ->
//   onFrame in creation order -> due delayed calls -> routines whose wait is over -> systems
//   (physics, ...) -> end-of-frame destruction and scene change -> GUI pass.
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Clock.
    const GameClock& clock() const { return clock_; }
    double time() const { return clock_.time; }
    float deltaTime() const { return clock_.deltaTime; }
    float clockScale() const { return clock_.scale; }
    void setClockScale(float scale) { clock_.scale = scale < 0 ? 0 : scale; }
    long frame() const { return clock_.frame; }

    // Services.
    Input& input() { return input_; }
    PrefsStore* prefs() const { return prefs_; }
    void setPrefs(PrefsStore* prefs) { prefs_ = prefs; }
    std::mt19937& random() { return random_; }
    void seed(std::uint32_t seed) { random_.seed(seed); }
    // Events for the sim dump ("scene", "url", "ad", "analytics", "sound", ...).
    void recordEvent(const std::string& kind, const nlohmann::ordered_json& fields);
    const std::vector<nlohmann::ordered_json>& events() const { return events_; }

    template <class S> S* system() const {
        auto it = systemsByType_.find(std::type_index(typeid(S)));
        return it == systemsByType_.end() ? nullptr : static_cast<S*>(it->second);
    }
    using SystemFactory = std::function<std::unique_ptr<WorldSystem>()>;
    static bool registerSystem(std::type_index type, SystemFactory factory);

    // Objects. New objects are active and join the scene at once.
    SceneObject* createObject(std::string name, SceneObject* parent = nullptr);
    // A copy of a template under assets/templates; null with one log line when it cannot be made.
    SceneObject* instantiate(const std::string& templateName, SceneObject* parent = nullptr);
    SceneObject* instantiate(const std::string& templateName, SceneObject* parent, Vec3 position, Quat rotation);
    // Destruction happens at the end of the frame, or after `seconds` of game time.
    void destroy(SceneObject* object, float seconds = 0);
    void destroy(Component* component, float seconds = 0);
    // Marks a root object to survive scene loads.
    void keepOnLoad(SceneObject* object);

    // Finding. Objects are visited depth first in tree order.
    std::size_t rootCount() const { return roots_.size(); }
    SceneObject* root(std::size_t i) const { return roots_[i].get(); }
    SceneObject* findByPath(std::string_view path) const;
    SceneObject* findByName(std::string_view name, bool includeInactive = false) const;
    SceneObject* findWithTag(std::string_view tag) const; // active objects only
    std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;
    Component* findFirstByTypeName(std::string_view type, bool includeInactive = false) const;
    template <class T> T* findFirst(bool includeInactive = false) const {
        T* found = nullptr;
        visit([&](SceneObject& o) {
            if (found || (!includeInactive && !o.activeInHierarchy())) return;
            found = o.get<T>();
        });
        return found;
    }
    template <class T> std::vector<T*> findAll(bool includeInactive = false) const {
        std::vector<T*> out;
        auto collect = [&](SceneObject& o) {
            for (T* t : o.getAll<T>()) out.push_back(t);
        };
        if (includeInactive)
            visit(collect);
        else
            visitActive(collect);
        return out;
    }
    void visit(const std::function<void(SceneObject&)>& fn) const;
    // Grows whenever an object joins, leaves or moves in the tree (children reordered included) or an
    // object gains or loses a component: lists kept in tree order know when to re-sort.
    std::uint64_t treeVersion() const { return treeVersion_; }
    // Hands over the objects that asked to be listed (SceneObject::listWhenMoved) whose world pose
    // may have changed since the last call (each once: moved, under something that moved, or given
    // another parent) and starts a new list. Only objects whose pose someone read since they last
    // changed are listed: whoever keeps copies of poses reads each pose it copies. Null entries are
    // objects destroyed meanwhile. Whoever asks takes the list at least once a frame.
    void takeMoved(std::vector<SceneObject*>& out);
    // Active objects only, without entering inactive subtrees.
    void visitActive(const std::function<void(SceneObject&)>& fn) const;
    // The first object, depth first, for which match is true.
    SceneObject* findFirstObject(bool includeInactive, const std::function<bool(SceneObject&)>& match) const;

    // Scenes: a change takes effect at the end of the frame; an unknown name is one log line.
    void loadScene(const std::string& name);
    // Loads at once, for start-up; false with the loader's error line when the file is bad.
    bool loadSceneNow(const std::string& name, std::string* error);
    // Loads scene JSON text at once, as loadSceneNow does a file; `label` names it in errors.
    bool loadSceneText(const std::string& label, const std::string& text, std::string* error);
    // Enters a scene SceneLoader::loadScene has built, for a tool that built it to check it first.
    void enterBuiltScene(const std::string& name, SceneLoader::Scene& scene) { enterScene(name, scene); }
    const std::string& sceneName() const { return sceneName_; }
    static bool sceneExists(const std::string& name);

    // Frames. step() = beginFrame() + runFrame(); a driver may act in between (sim script steps).
    void beginFrame(float frameTime);
    void runFrame();
    void step(float frameTime);
    // The GUI pass: onDrawGui of live behaviours in creation order.
    void drawGui();

    // Calls by name. Each returns how many operations it called; nobody receiving is not an error.
    static bool call(Component& c, std::string_view op, const OpArg& arg = {});
    int sendMessageUpwards(SceneObject* from, std::string_view op, const OpArg& arg = {});
    int callByObjectName(std::string_view objectName, std::string_view op, const OpArg& arg = {});

    // Used by Behaviour.
    void scheduleInvoke(Component& c, std::string_view op, float seconds);
    bool hasInvoke(const Component& c, std::string_view op) const;
    void cancelInvokes(Component& c);
    void cancelInvokes(Component& c, std::string_view op);
    void startRoutine(Component& owner, Routine routine);
    void stopRoutines(const Component& owner);

private:
    friend class SceneObject;
    friend class Component;
    void addRoot(std::unique_ptr<SceneObject> root);
    // Puts a detached tree under parent (or at the root) and runs its lifecycle.
    SceneObject* join(std::unique_ptr<SceneObject> tree, SceneObject* parent);
    // Takes a detached tree into this world: sets its world and lists its components in tree order.
    void adopt(SceneObject& object);
    void listComponent(Component& c);
    void noteMoved(SceneObject& o) {
        if (o.movedSlot_ >= 0) return;
        o.movedSlot_ = static_cast<std::int32_t>(moved_.size());
        moved_.push_back(&o);
    }
    // The index of tags: every object of this world with a tag, active or not, till it is retired.
    void listTag(SceneObject& o);
    void unlistTag(SceneObject& o, std::string_view tag);
    friend void tagChanged(SceneObject& owner, const std::string& before);
    const std::vector<SceneObject*>& activeWithTag(std::string_view tag) const;
    void componentJoined(Component& c);
    void activate(Component& c);
    void deactivate(Component& c, bool objectLeaving);
    void enqueueStart(Component& c);
    void runStarts();
    void runFrames();
    void runInvokes();
    void runRoutines();
    void endOfFrame();
    void destroyNow(SceneObject* object);
    // Deactivates a tree and forgets its components, leaving it in place; false when already done.
    bool retire(SceneObject* object);
    void destroyComponentNow(Component* c);
    void forget(Component& c);
    void unloadScene();
    void enterScene(const std::string& name, SceneLoader::Scene& scene);
    void compactLists();
    template <class Fn> void forEachActive(Fn&& fn) const;

    struct RoutineSlot {
        Ref<Component> owner;
        Routine routine;
        long suspendedFrame = 0;
        bool executing = false;
        bool cancelled = false;
    };
    void resumeSlot(RoutineSlot& slot);
    bool waitOver(const RoutineSlot& slot) const;
    struct PendingDestroy {
        double due;
        Ref<SceneObject> object;
        Ref<Component> component;
    };

    GameClock clock_;
    Input input_;
    PrefsStore* prefs_ = nullptr;
    std::mt19937 random_{1};
    std::vector<nlohmann::ordered_json> events_;

    StringMap<std::vector<SceneObject*>> tagged_; // by tag, in no order; outlives the objects
    std::vector<SceneObject*> moved_; // see takeMoved
    std::vector<std::unique_ptr<SceneObject>> roots_;
    std::vector<Component*> frameList_;
    std::vector<Component*> guiList_;
    std::vector<Ref<Component>> startQueue_;
    bool listsDirty_ = false;
    InvokeQueue invokes_;
    std::vector<std::unique_ptr<RoutineSlot>> routines_;
    std::vector<PendingDestroy> pendingDestroy_;
    std::vector<std::unique_ptr<WorldSystem>> systems_;
    std::vector<WorldSystem*> watchers_;
    std::unordered_map<std::type_index, WorldSystem*> systemsByType_;
    std::string sceneName_;
    std::string pendingScene_;
    bool scenePending_ = false;
    bool inRoutinePhase_ = false;
    std::uint64_t treeVersion_ = 0;
    std::uint64_t activeVersion_ = 0; // grows whenever an object switches on or off in hierarchy
    // The active objects with a tag, in tree order, and the versions of the tree, the active flags
    // and the tags they were found at.
    struct TagList {
        std::uint64_t tree = 0, active = 0, writes = 0;
        bool found = false;
        std::vector<SceneObject*> objects;
    };
    mutable StringMap<TagList> tagLists_;
};

} // namespace dh
