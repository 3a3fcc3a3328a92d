#include "engine/World.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <stdexcept>

#include "engine/Log.h"
#include "engine/TypeName.h"

namespace engine {

namespace {

// Live worlds, newest last; the newest is the current one.
std::vector<World*> g_worlds;
std::atomic<uint64_t> g_nextId{1};

template <typename F>
void Guarded(const char* what, std::string_view name, F&& call) {
  try {
    call();
  } catch (const std::exception& e) {
    Log::Error("Exception in {} '{}': {}", what, name, e.what());
  } catch (...) {
    Log::Error("Exception in {} '{}'", what, name);
  }
}

void CollectSubtree(GameObject& go, std::vector<GameObject*>& out) {
  out.push_back(&go);
  for (Transform* child : go.GetTransform().Children()) CollectSubtree(child->GetGameObject(), out);
}

}  // namespace

namespace detail {

size_t NextExtensionSlot() {
  static std::atomic<size_t> next{0};
  return next++;
}

}  // namespace detail

World::World() : id_(g_nextId++), routines_(*this) {
  g_worlds.push_back(this);
}

bool World::Searchable(const GameObject* go, bool includeInactive) const {
  if (!go || (!includeInactive && !go->activeInHierarchy_)) return false;
  // Children go with a parent that is being destroyed.
  for (const Transform* t = &go->GetTransform(); t; t = t->Parent()) {
    if (t->GetGameObject().IsDestroying()) return false;
  }
  return true;
}

World::~World() {
  // Routine frames may point into behaviours: they go first, without running.
  routines_.Clear();
  timers_.clear();
  auto frames = std::move(taskFrames_);
  taskFrames_.clear();
  for (auto& [promise, frame] : frames) frame.destroy();
  instanceSlots_.clear();
  for (StepList& list : steps_) {
    list.entries.clear();
    list.creations.clear();
  }
  behaviours_.clear();
  startQueue_.clear();
  roots_.clear();
  objects_.clear();
  std::erase(g_worlds, this);
}

World& World::Current() {
  if (g_worlds.empty()) throw std::logic_error("No engine world exists");
  return *g_worlds.back();
}

World* World::CurrentOrNull() {
  return g_worlds.empty() ? nullptr : g_worlds.back();
}

// ---- objects ----

GameObject* World::CreateGameObject(std::string name, Transform* parent) {
  return Create(std::move(name), parent, std::make_unique<Transform>());
}

GameObject* World::Create(std::string name, Transform* parent,
                          std::unique_ptr<Transform> transform) {
  ++population_;
  std::unique_ptr<GameObject> owned(new GameObject(*this, std::move(name)));
  GameObject* go = owned.get();
  Transform* t = transform.get();
  t->gameObject_ = go;
  go->transform_ = t;
  go->components_.push_back(std::move(transform));
  go->index_ = objects_.size();
  objects_.push_back(std::move(owned));
  if (parent) {
    t->parent_ = parent;
    parent->children_.push_back(t);
    go->scene_ = parent->GetGameObject().scene_;
    go->activeInHierarchy_ = parent->GetGameObject().activeInHierarchy_;
  } else {
    roots_.push_back(t);
    go->scene_ = activeScene_;
    go->activeInHierarchy_ = true;
  }
  return go;
}

void World::AttachComponent(GameObject& go, std::unique_ptr<Component> component) {
  ++population_;
  Component* c = component.get();
  c->gameObject_ = &go;
  go.components_.push_back(std::move(component));
  if (auto* b = dynamic_cast<Behaviour*>(c)) {
    b->listIndex_ = behaviours_.size();
    b->creation_ = nextCreation_++;
    behaviours_.push_back(b);
    if (go.activeInHierarchy_) Activate(*b);
  }
}

size_t World::ObjectCount() const {
  return static_cast<size_t>(
      std::count_if(objects_.begin(), objects_.end(), [](auto& go) { return go != nullptr; }));
}

void World::Destroy(Object* object) {
  if (!object || object->destroying_) return;
  if (dynamic_cast<Transform*>(object)) {
    Log::Warning("A transform goes only with its object; destroy the object");
    return;
  }
  object->destroying_ = true;
  pendingDestroy_.emplace_back(object);
}

void World::DestroyImmediate(Object* object) {
  if (!object || object->dying_) return;
  if (auto* go = dynamic_cast<GameObject*>(object)) {
    DestroyNow(*go);
  } else if (auto* c = dynamic_cast<Component*>(object)) {
    if (dynamic_cast<Transform*>(c)) {
      Log::Warning("A transform goes only with its object; destroy the object");
      return;
    }
    DestroyComponentNow(*c);
  }
}

void World::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  AdoptScene(object->GetTransform().Root().GetGameObject(), kPersistentScene);
}

void World::AdoptScene(GameObject& go, int scene) {
  go.scene_ = scene;
  for (Transform* child : go.GetTransform().Children()) AdoptScene(child->GetGameObject(), scene);
}

GameObject* World::Find(std::string_view nameOrPath) const {
  size_t slash = nameOrPath.find('/');
  if (slash != std::string_view::npos) {
    std::string_view rootName = nameOrPath.substr(0, slash);
    for (Transform* root : roots_) {
      GameObject& r = root->GetGameObject();
      if (r.Name() != rootName || !Searchable(&r, false)) continue;
      Transform* found = root->Find(nameOrPath.substr(slash + 1));
      if (found && Searchable(&found->GetGameObject(), false)) return &found->GetGameObject();
    }
    return nullptr;
  }
  for (auto& go : objects_) {
    if (Searchable(go.get(), false) && go->Name() == nameOrPath) return go.get();
  }
  return nullptr;
}

// ---- lifecycle ----

template <typename F>
void World::Guard(Behaviour& b, const char* step, F&& call) {
  try {
    call();
  } catch (const std::exception& e) {
    Log::Error("Exception in {} of {} on '{}': {}", step, TypeName(typeid(b)), b.Name(), e.what());
  } catch (...) {
    Log::Error("Exception in {} of {} on '{}'", step, TypeName(typeid(b)), b.Name());
  }
}

void World::Activate(Behaviour& b) {
  GameObject& go = b.GetGameObject();
  if (!b.awoken_) {
    b.awoken_ = true;
    Guard(b, "Awake", [&] { b.Awake(); });
  }
  // Awake may have switched the object or the behaviour off again.
  if (b.enabled_ && !b.live_ && go.activeInHierarchy_ && !b.dying_) {
    b.live_ = true;
    ListForSteps(b);
    if (!b.started_) EnqueueStart(b);
    Guard(b, "OnEnable", [&] { b.OnEnable(); });
  }
}

void World::Deactivate(Behaviour& b) {
  if (!b.live_) return;
  b.live_ = false;
  // Left in its step lists until they are tidied: going on and off often costs no search.
  for (int step = 0; step < kStepCount; ++step) {
    if (b.steps_[step].listed) steps_[step].untidy = true;
  }
  Guard(b, "OnDisable", [&] { b.OnDisable(); });
}

void World::EnqueueStart(Behaviour& b) {
  if (b.inStartQueue_) return;
  b.inStartQueue_ = true;
  startQueue_.push_back(&b);
}

void World::UpdateActiveInHierarchy(GameObject& root) {
  std::vector<GameObject*> changed;
  auto walk = [&](auto& self, GameObject& go) -> void {
    Transform* parent = go.GetTransform().Parent();
    bool active = go.activeSelf_ && (!parent || parent->GetGameObject().activeInHierarchy_);
    if (active == go.activeInHierarchy_) return;
    go.activeInHierarchy_ = active;
    changed.push_back(&go);
    for (Transform* child : go.GetTransform().Children()) self(self, child->GetGameObject());
  };
  walk(walk, root);
  for (GameObject* go : changed) {
    bool active = go->activeInHierarchy_;
    for (size_t i = 0; i < go->components_.size(); ++i) {
      auto* b = ComponentAs<Behaviour>(go->components_[i].get());
      if (!b) continue;
      if (active) {
        if (go->activeInHierarchy_) Activate(*b);
      } else {
        Deactivate(*b);
        b->StopAllCoroutines();
      }
    }
  }
}

void World::Reparent(Transform& t, Transform* parent) {
  // Out from under an object being destroyed, it can be found again.
  ++population_;
  auto& from = t.SiblingList();
  from.erase(std::find(from.begin(), from.end(), &t));
  t.parent_ = parent;
  t.Moved();
  if (parent) {
    parent->children_.push_back(&t);
    AdoptScene(t.GetGameObject(), parent->GetGameObject().scene_);
  } else {
    roots_.push_back(&t);
  }
  UpdateActiveInHierarchy(t.GetGameObject());
}

void World::DestroyNow(GameObject& root) {
  if (root.dying_) return;
  ++population_;
  std::vector<GameObject*> subtree;
  CollectSubtree(root, subtree);
  for (GameObject* g : subtree) g->dying_ = g->destroying_ = true;
  auto eachBehaviour = [&](auto&& f) {
    for (GameObject* g : subtree) {
      for (size_t i = 0; i < g->components_.size(); ++i) {
        if (auto* b = ComponentAs<Behaviour>(g->components_[i].get())) f(*b);
      }
    }
  };
  eachBehaviour([&](Behaviour& b) {
    Deactivate(b);
    b.StopAllCoroutines();
  });
  for (GameObject* g : subtree) g->activeInHierarchy_ = false;
  eachBehaviour([&](Behaviour& b) {
    b.dying_ = true;
    if (b.awoken_) Guard(b, "OnDestroy", [&] { b.OnDestroy(); });
    b.StopAllCoroutines();
    Forget(b);
  });
  // The steps above may have added children or components: those go too, silently.
  subtree.clear();
  CollectSubtree(root, subtree);
  eachBehaviour([&](Behaviour& b) {
    b.StopAllCoroutines();
    Forget(b);
  });
  auto& siblings = root.GetTransform().SiblingList();
  siblings.erase(std::find(siblings.begin(), siblings.end(), &root.GetTransform()));
  for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
    objects_[(*it)->index_].reset();
    ++holes_;
  }
}

void World::DestroyComponentNow(Component& c) {
  if (c.dying_) return;
  ++population_;
  c.dying_ = c.destroying_ = true;
  if (auto* b = dynamic_cast<Behaviour*>(&c)) {
    Deactivate(*b);
    b->StopAllCoroutines();
    if (b->awoken_) Guard(*b, "OnDestroy", [&] { b->OnDestroy(); });
    b->StopAllCoroutines();
    Forget(*b);
  }
  auto& list = c.GetGameObject().components_;
  auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; });
  if (it != list.end()) list.erase(it);
}

void World::Forget(Behaviour& b) {
  if (b.listIndex_ < behaviours_.size() && behaviours_[b.listIndex_] == &b) {
    behaviours_[b.listIndex_] = nullptr;
    ++holes_;
  }
  for (int step = 0; step < kStepCount; ++step) {
    Behaviour::StepSlot& slot = b.steps_[step];
    if (!slot.listed) continue;
    auto& entries = steps_[step].entries;
    // Bounded like the list above: the lists are gone once the world itself is going.
    if (slot.index < entries.size() && entries[slot.index] == &b) entries[slot.index] = nullptr;
    steps_[step].untidy = true;
    slot.listed = false;
  }
  if (b.inStartQueue_) {
    std::replace(startQueue_.begin(), startQueue_.end(), &b, static_cast<Behaviour*>(nullptr));
    b.inStartQueue_ = false;
  }
}

void World::ListForSteps(Behaviour& b) {
  for (int step = 0; step < kStepCount; ++step) {
    Behaviour::StepSlot& slot = b.steps_[step];
    // Still there when it went off since the last tidy.
    if (slot.none || slot.listed) continue;
    StepList& list = steps_[step];
    auto& entries = list.entries;
    auto at = std::upper_bound(list.creations.begin(), list.creations.end(), b.creation_);
    const size_t index = static_cast<size_t>(at - list.creations.begin());
    list.creations.insert(at, b.creation_);
    entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(index), &b);
    for (size_t i = index; i < entries.size(); ++i) {
      if (Behaviour* moved = entries[i]) moved->steps_[step].index = i;
    }
    slot.listed = true;
    // One that comes on during the walk before the entry being run waits for the next
    // frame, as it would in a walk over all behaviours; the walk goes on where it was.
    if (list.walking && index <= list.cursor) ++list.cursor;
  }
}

void World::DropFromStep(Behaviour& b, Step step) {
  Behaviour::StepSlot& slot = b.steps_[step];
  if (slot.none) return;
  slot.none = true;
  if (slot.listed) steps_[step].untidy = true;
}

void World::TidySteps() {
  for (int step = 0; step < kStepCount; ++step) {
    StepList& list = steps_[step];
    if (!list.untidy || list.walking) continue;
    size_t kept = 0;
    for (size_t i = 0; i < list.entries.size(); ++i) {
      Behaviour* b = list.entries[i];
      if (b == nullptr) continue;
      if (!b->live_ || b->steps_[step].none) {
        b->steps_[step].listed = false;
        continue;
      }
      b->steps_[step].index = kept;
      list.entries[kept] = b;
      list.creations[kept] = list.creations[i];
      ++kept;
    }
    list.entries.resize(kept);
    list.creations.resize(kept);
    list.untidy = false;
  }
}

void World::Compact() {
  TidySteps();
  if (holes_ == 0) return;
  std::erase(objects_, nullptr);
  for (size_t i = 0; i < objects_.size(); ++i) objects_[i]->index_ = i;
  std::erase(behaviours_, nullptr);
  for (size_t i = 0; i < behaviours_.size(); ++i) behaviours_[i]->listIndex_ = i;
  holes_ = 0;
}

// ---- scenes ----

void World::RegisterScene(std::string name, SceneRecipe recipe) {
  recipes_[std::move(name)] = std::move(recipe);
}

bool World::HasScene(std::string_view name) const {
  return recipes_.find(name) != recipes_.end();
}

void World::LoadScene(const std::string& name) {
  if (!HasScene(name)) throw std::runtime_error("Scene not registered: " + name);
  if (inFrame_ || swapping_) {
    LoadSceneAsync(name);
  } else {
    SwapScene(name);
  }
}

std::shared_ptr<AsyncOperation> World::LoadSceneAsync(const std::string& name) {
  if (!HasScene(name)) throw std::runtime_error("Scene not registered: " + name);
  auto op = std::make_shared<AsyncOperation>(name);
  loads_.push_back(op);
  return op;
}

void World::ProcessSceneLoads() {
  if (loads_.empty()) return;
  // Loads asked for while these activate wait for the next frame.
  auto now = std::move(loads_);
  loads_.clear();
  std::vector<std::shared_ptr<AsyncOperation>> held;
  for (auto& op : now) {
    op->progress_ = std::max(op->progress_, 0.9f);
    if (!op->allowActivation_) {
      held.push_back(op);
      continue;
    }
    SwapScene(op->sceneName_);
    op->progress_ = 1.0f;
    op->done_ = true;
  }
  held.insert(held.end(), loads_.begin(), loads_.end());
  loads_ = std::move(held);
}

void World::SwapScene(const std::string& name) {
  swapping_ = true;
  int old = activeScene_;
  // OnDestroy of the old scene may make objects there; they go too.
  for (int pass = 0; pass < 8; ++pass) {
    // Held weakly: one object's OnDestroy may take another with it.
    std::vector<Ref<GameObject>> doomed;
    for (Transform* root : roots_) {
      if (root->GetGameObject().scene_ == old) doomed.emplace_back(&root->GetGameObject());
    }
    if (doomed.empty()) break;
    for (const Ref<GameObject>& go : doomed) {
      if (go) DestroyNow(*go);
    }
  }
  activeScene_ = nextScene_++;
  activeSceneName_ = name;
  auto recipe = recipes_.find(name)->second;
  Guarded("scene recipe", name, [&] { recipe(*this); });
  swapping_ = false;
  Guarded("scene-loaded handlers of", name, [&] { SceneLoaded.Invoke(name); });
}

// ---- the frame ----

int World::AddSystem(FramePhase phase, std::function<void()> step) {
  int id = nextSystem_++;
  systems_.push_back({id, phase, std::make_shared<std::function<void()>>(std::move(step))});
  return id;
}

void World::RemoveSystem(int id) {
  if (runningSystems_) {
    // The system being run may be this one: it goes once the phase is through.
    for (System& s : systems_) {
      if (s.id == id) s.removed = true;
    }
    return;
  }
  std::erase_if(systems_, [id](const System& s) { return s.id == id; });
}

void World::RunSystems(FramePhase phase) {
  // Removals wait for the end of the walk, so each step stays alive while it runs; one added
  // meanwhile may move the list but not the step it points to.
  const bool outer = !runningSystems_;
  runningSystems_ = true;
  const char* name = phase == FramePhase::Input ? "input" : "animation";
  for (size_t i = 0; i < systems_.size(); ++i) {
    if (systems_[i].phase != phase || systems_[i].removed) continue;
    std::function<void()>* step = systems_[i].step.get();
    Guarded("frame system", name, *step);
  }
  if (!outer) return;
  runningSystems_ = false;
  std::erase_if(systems_, [](const System& s) { return s.removed; });
}

void World::RunStarts() {
  for (size_t i = 0; i < startQueue_.size(); ++i) {
    Behaviour* b = startQueue_[i];
    if (!b) continue;
    b->inStartQueue_ = false;
    // One that went off before its Start waits for its next OnEnable.
    if (!b->live_ || b->started_) continue;
    b->started_ = true;
    Guard(*b, "Start", [&] { b->Start(); });
  }
  startQueue_.clear();
}

void World::RunUpdates(bool late) {
  StepList& list = steps_[late ? kLateUpdate : kUpdate];
  list.walking = true;
  // By index: behaviours made during the walk join the list (and wait for Start).
  auto walk = [&](auto step) {
    for (list.cursor = 0; list.cursor < list.entries.size(); ++list.cursor) {
      // Behaviours are far apart in memory: the next ones are fetched while this one runs.
      if (list.cursor + 2 < list.entries.size()) __builtin_prefetch(list.entries[list.cursor + 2]);
      Behaviour* b = list.entries[list.cursor];
      if (b != nullptr && b->live_ && b->started_) step(*b);
    }
  };
  if (late) {
    walk([this](Behaviour& b) { Guard(b, "LateUpdate", [&] { b.LateUpdate(); }); });
  } else {
    walk([this](Behaviour& b) { Guard(b, "Update", [&] { b.Update(); }); });
  }
  list.walking = false;
}

void World::RunDestroys() {
  for (size_t i = 0; i < pendingDestroy_.size(); ++i) {
    Object* o = pendingDestroy_[i].Get();
    if (!o) continue;
    if (auto* go = dynamic_cast<GameObject*>(o)) {
      DestroyNow(*go);
    } else if (auto* c = dynamic_cast<Component*>(o)) {
      DestroyComponentNow(*c);
    }
  }
  pendingDestroy_.clear();
}

Task<> World::Delay(double seconds) {
  auto state = std::make_shared<detail::TaskState<void>>();
  timers_.push_back({routines_.NextFrameNumber(), routines_.RealTime() + seconds, state});
  return Task<>(state);
}

void World::RunTimers() {
  if (timers_.empty()) return;
  std::vector<Timer> due;
  std::erase_if(timers_, [&](Timer& t) {
    if (clock_.FrameCount() < t.frame || routines_.RealTime() + 1e-6 < t.due) return false;
    due.push_back(std::move(t));
    return true;
  });
  for (auto& t : due) t.state->Complete();
}

void World::Tick(int frames) {
  for (int n = 0; n < frames; ++n) {
    if (inFrame_) throw std::logic_error("Tick inside a frame");
    inFrame_ = true;
    ProcessSceneLoads();
    RunSystems(FramePhase::Input);
    queue_->Drain();
    RunStarts();
    RunUpdates(false);
    RunTimers();
    routines_.ResumeDue();
    RunUpdates(true);
    RunSystems(FramePhase::Animation);
    RunDestroys();
    routines_.ResumeEndOfFrame();
    Compact();
    clock_.Advance();
    inFrame_ = false;
  }
}

void World::Advance(double seconds) {
  double frames = std::ceil(seconds / clock_.FrameDelta() - 1e-6);
  Tick(static_cast<int>(std::max(0.0, frames)));
}

void World::SetPaused(bool paused) {
  paused_ = paused;
  for (size_t i = 0; i < behaviours_.size(); ++i) {
    Behaviour* b = behaviours_[i];
    if (b && b->live_) Guard(*b, "OnApplicationPause", [&] { b->OnApplicationPause(paused); });
  }
}

void World::Quit() {
  quitRequested_ = true;
  for (size_t i = 0; i < behaviours_.size(); ++i) {
    Behaviour* b = behaviours_[i];
    if (b && b->live_) Guard(*b, "OnApplicationQuit", [&] { b->OnApplicationQuit(); });
  }
}

namespace detail {

void* TrackTaskFrame(const void* promise, std::coroutine_handle<> frame) {
  World* world = World::CurrentOrNull();
  if (world) world->taskFrames_.emplace(promise, frame);
  return world;
}

void UntrackTaskFrame(void* world, const void* promise) {
  static_cast<World*>(world)->taskFrames_.erase(promise);
}

}  // namespace detail

// ---- shorthands ----

namespace {

World* WorldOf(Object* object) {
  if (auto* go = dynamic_cast<GameObject*>(object)) return &go->GetWorld();
  if (auto* c = dynamic_cast<Component*>(object)) return &c->GetWorld();
  return nullptr;
}

}  // namespace

void Destroy(Object* object) {
  if (World* w = WorldOf(object)) w->Destroy(object);
}

void DestroyImmediate(Object* object) {
  if (World* w = WorldOf(object)) w->DestroyImmediate(object);
}

void DontDestroyOnLoad(GameObject* object) {
  if (object) object->GetWorld().DontDestroyOnLoad(object);
}

}  // namespace engine
