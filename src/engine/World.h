#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/AsyncOperation.h"
#include "engine/Behaviour.h"
#include "engine/Clock.h"
#include "engine/Event.h"
#include "engine/FramePhase.h"
#include "engine/GameObject.h"
#include "engine/MainThreadQueue.h"
#include "engine/Random.h"
#include "engine/Ref.h"
#include "engine/RoutineScheduler.h"
#include "engine/Task.h"

namespace engine {

namespace detail {
// A place of its own for each extension type in every world's table of extensions.
size_t NextExtensionSlot();
template <typename T>
size_t ExtensionSlot() {
  static const size_t slot = NextExtensionSlot();
  return slot;
}
}  // namespace detail

// Everything of one running game: objects, the loaded scene and the
// persistent set, the clock, routines and the main-thread queue. A world makes
// itself current while it lives, which is how static look-ups (managers,
// GameObject::Find) reach it; tests make a fresh one each.
class World {
 public:
  using SceneRecipe = std::function<void(World&)>;

  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world made last and still alive; throws when there is none.
  static World& Current();
  static World* CurrentOrNull();
  // Unique over the process, so per-world caches notice a new world.
  uint64_t Id() const { return id_; }

  // Objects. A new object is active, in the active scene (or its parent's).
  GameObject* CreateGameObject(std::string name = "GameObject", Transform* parent = nullptr);
  template <typename TransformT>
  GameObject* CreateGameObjectWith(std::string name, Transform* parent = nullptr) {
    return Create(std::move(name), parent, std::make_unique<TransformT>());
  }
  // Takes effect at the end of the frame (OnDisable, OnDestroy, then gone);
  // a dead or already destroying object is left alone.
  void Destroy(Object* object);
  void DestroyImmediate(Object* object);
  // Keeps the object's root across scene loads.
  void DontDestroyOnLoad(GameObject* object);

  GameObject* Find(std::string_view nameOrPath) const;
  // Over the loaded scene and the persistent set, in creation order; objects
  // being destroyed are left out.
  template <typename T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (auto& go : objects_) {
      if (!Searchable(go.get(), includeInactive)) continue;
      if (auto* t = go->GetComponent<T>()) {
        if (!static_cast<Object*>(t)->IsDestroying()) return t;
      }
    }
    return nullptr;
  }
  template <typename T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (auto& go : objects_) {
      if (!Searchable(go.get(), includeInactive)) continue;
      for (T* t : go->GetComponents<T>()) {
        if (!static_cast<Object*>(t)->IsDestroying()) out.push_back(t);
      }
    }
    return out;
  }
  // Goes up whenever an object or component is made or goes, or an object changes parent:
  // a search over the objects that found no T, inactive ones included, finds none while it
  // holds, and what the tree of active objects holds above an object stays.
  uint64_t PopulationRevision() const { return population_; }
  // Root transforms in order, persistent ones included (what a renderer walks).
  const std::vector<Transform*>& Roots() const { return roots_; }
  size_t ObjectCount() const;

  // Scenes. A load replaces the scene: every object but the persistent ones
  // goes, then the recipe builds the new scene. Inside a frame the swap waits
  // for the start of the next frame; outside one it happens at once.
  void RegisterScene(std::string name, SceneRecipe recipe);
  bool HasScene(std::string_view name) const;
  void LoadScene(const std::string& name);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
  const std::string& ActiveSceneName() const { return activeSceneName_; }
  // Raised with the scene's name after each load, once its recipe has run.
  Event<const std::string&> SceneLoaded;

  // The frame loop and the test driver. One frame, in this fixed order: scene
  // activations, Input systems, main-thread queue, pending Starts, Updates
  // (creation order), task timers and routines (start order), LateUpdates,
  // Animation systems, deferred destroys, end-of-frame waiters, clock advance.
  void Tick(int frames = 1);
  // Ticks frames until at least `seconds` of real time passed.
  void Advance(double seconds);
  bool InFrame() const { return inFrame_; }

  Clock& GetClock() { return clock_; }
  const Clock& GetClock() const { return clock_; }
  // The world's seeded random source (seed 0 unless reseeded).
  Random& GetRandom() { return random_; }
  RoutineScheduler& GetRoutines() { return routines_; }
  // A task that ends after `seconds` of real time, at a routine step.
  Task<> Delay(double seconds);

  // Per-frame systems of later layers (input, animators), run in their phase
  // in the order added.
  int AddSystem(FramePhase phase, std::function<void()> step);
  void RemoveSystem(int id);

  // Thread-safe: queued work runs on the main thread at the start of the next frame.
  void Post(std::function<void()> work) { queue_->Post(std::move(work)); }
  const std::shared_ptr<MainThreadQueue>& MainQueue() const { return queue_; }

  // OnApplicationPause / OnApplicationQuit on every active behaviour.
  void SetPaused(bool paused);
  bool Paused() const { return paused_; }
  void Quit();
  bool QuitRequested() const { return quitRequested_; }

  // One slot per type and world, for code that keeps a static instance.
  Ref<Object>& InstanceSlot(std::type_index type) { return instanceSlots_[type]; }

  // Per-world state of later layers (physics, input, screen, animators): made on first use
  // from the world, dropped only after every object has gone. Reached by an index per type,
  // not a hash: some are asked for many times a frame.
  template <typename T>
  T& Extension() {
    const size_t slot = detail::ExtensionSlot<T>();
    if (slot < extensions_.size()) {
      if (void* made = extensions_[slot].get()) return *static_cast<T*>(made);
    }
    return MakeExtension<T>(slot);
  }

 private:
  friend class GameObject;
  friend class Transform;
  friend class Behaviour;

  static constexpr int kPersistentScene = 0;

  // Out of line, so that the look-up above stays small enough to be inlined.
  template <typename T>
  [[gnu::noinline]] T& MakeExtension(size_t slot) {
    // Made before it is stored: its constructor may ask for other extensions.
    auto made = std::make_shared<T>(*this);
    T& ref = *made;
    if (slot >= extensions_.size()) extensions_.resize(slot + 1);
    extensions_[slot] = std::move(made);
    return ref;
  }

  GameObject* Create(std::string name, Transform* parent, std::unique_ptr<Transform> transform);
  void AttachComponent(GameObject& go, std::unique_ptr<Component> component);
  bool Searchable(const GameObject* go, bool includeInactive) const;

  // Lifecycle.
  void UpdateActiveInHierarchy(GameObject& root);
  void Activate(Behaviour& b);
  void Deactivate(Behaviour& b);
  template <typename F>
  void Guard(Behaviour& b, const char* step, F&& call);
  void EnqueueStart(Behaviour& b);
  void DestroyNow(GameObject& go);
  void DestroyComponentNow(Component& c);
  void Forget(Behaviour& b);
  void Reparent(Transform& t, Transform* parent);
  void AdoptScene(GameObject& go, int scene);
  void Compact();

  // Frame steps.
  void RunSystems(FramePhase phase);
  void RunStarts();
  void RunUpdates(bool late);

  // The behaviours a frame step visits, in creation order: every live behaviour whose class
  // has the step, and, until the list is next tidied, some that went off since. A frame
  // walks only these instead of every behaviour.
  enum Step { kUpdate = 0, kLateUpdate = 1, kStepCount = 2 };
  struct StepList {
    std::vector<Behaviour*> entries;  // null once it is gone
    std::vector<uint64_t> creations;  // beside them, so that a walk reads only the entries
    size_t cursor = 0;                // the entry being run while the list is walked
    bool walking = false;
    bool untidy = false;  // some entries are gone, off or without the step
  };
  void ListForSteps(Behaviour& b);
  void DropFromStep(Behaviour& b, Step step);
  void TidySteps();
  void RunDestroys();
  void ProcessSceneLoads();
  void SwapScene(const std::string& name);

  uint64_t id_;
  Clock clock_;
  Random random_;
  RoutineScheduler routines_;
  std::shared_ptr<MainThreadQueue> queue_ = std::make_shared<MainThreadQueue>();

  std::vector<std::unique_ptr<GameObject>> objects_;  // creation order, null when gone
  std::vector<Transform*> roots_;
  std::vector<Behaviour*> behaviours_;  // creation order, null when gone
  uint64_t nextCreation_ = 1;
  uint64_t population_ = 0;
  StepList steps_[kStepCount];
  std::vector<Behaviour*> startQueue_;
  std::vector<Ref<Object>> pendingDestroy_;
  size_t holes_ = 0;

  std::map<std::string, SceneRecipe, std::less<>> recipes_;
  std::string activeSceneName_;
  int activeScene_ = 1;
  int nextScene_ = 2;
  std::vector<std::shared_ptr<AsyncOperation>> loads_;

  struct System {
    int id;
    FramePhase phase;
    std::shared_ptr<std::function<void()>> step;
    bool removed = false;
  };
  std::vector<System> systems_;
  bool runningSystems_ = false;
  struct Timer {
    uint64_t frame;
    double due;
    std::shared_ptr<detail::TaskState<void>> state;
  };
  std::vector<Timer> timers_;
  void RunTimers();
  int nextSystem_ = 1;

  std::unordered_map<std::type_index, Ref<Object>> instanceSlots_;
  std::vector<std::shared_ptr<void>> extensions_;  // by ExtensionSlot
  friend void* detail::TrackTaskFrame(const void*, std::coroutine_handle<>);
  friend void detail::UntrackTaskFrame(void*, const void*);
  std::unordered_map<const void*, std::coroutine_handle<>> taskFrames_;
  bool inFrame_ = false;
  bool paused_ = false;
  bool quitRequested_ = false;
  bool swapping_ = false;
};

// Shorthands that reach the object's own world.
void Destroy(Object* object);
void DestroyImmediate(Object* object);
void DontDestroyOnLoad(GameObject* object);

}  // namespace engine
