/*
 * Plays an AnimatorController's states, driven once a frame from the world's animation phase. Each
 * evaluation either takes one transition or moves the current state's time on, and AdvanceTo
 * raises the events lying in the stretch of time just passed. Event handlers may call back into
 * the animator, so the code rechecks its state after each one. Parameters are found by name hash,
 * with params_ and paramHashes_ sharing the controller's parameter order.
 */
#include "engine/Animator.h"

#include <cmath>

#include "engine/AnimationEventReceiver.h"
#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace engine {

namespace {

// Evaluates the world's live animators in creation order in the animation phase.
struct AnimatorSystem {
  explicit AnimatorSystem(World& world) {
    world.AddSystem(FramePhase::Animation, [this, &world] {
      // A copy of the live list is walked, because event handlers may enable, disable or destroy
      // animators during the loop. The refs let one that has gone be skipped.
      std::vector<Ref<Animator>> now(live.Items().begin(), live.Items().end());
      double dt = world.GetClock().DeltaTime();
      for (auto& ref : now) {
        Animator* a = ref.Get();
        if (!a || !a->IsActiveAndEnabled()) continue;
        // Caught per animator, so one failing handler does not stop the animators after it.
        try {
          a->Evaluate(dt);
        } catch (const std::exception& e) {
          Log::Error("Exception in animator on '{}': {}", a->Name(), e.what());
        }
      }
    });
  }
  ComponentRegistry<Animator> live;
};

AnimatorSystem& System(World& world) {
  return world.Extension<AnimatorSystem>();
}

// Float sums of frame times land a hair short of whole clip lengths.
double Snap(double v) {
  // A time of 0.9999999 becomes 1, so an exit time of 1 is met on that frame and not one later;
  // 0.999 is left alone.
  double r = std::round(v);
  return std::abs(v - r) < 1e-6 ? r : v;
}

}  // namespace

// A 32-bit FNV-1a hash. Bytes are read as unsigned so the result does not depend on the sign of
// char, and the final cast means negative hashes are normal.
int Animator::StringToHash(std::string_view name) {
  uint32_t h = 2166136261u;
  for (unsigned char c : name) {
    h ^= c;
    h *= 16777619u;
  }
  return static_cast<int>(h);
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  paramHashes_.clear();
  if (controller_) {
    for (auto& p : controller_->parameters) paramHashes_.push_back(StringToHash(p.name));
  }
  // Must follow the controller change: current_ still points into the old controller's states, and
  // params_ has to be rebuilt to match the new hashes.
  ResetToDefault();
}

void Animator::ResetToDefault() {
  params_.clear();
  current_ = nullptr;
  time_ = 0;
  fresh_ = true;
  if (!controller_) return;
  for (auto& p : controller_->parameters) params_.push_back(p.defaultValue);
  const AnimatorState* start =
      controller_->defaultState.empty() ? nullptr : Find(controller_->defaultState);
  // An empty or unknown default state falls back to the first one. A controller without states
  // leaves current_ null, and Evaluate then does nothing.
  if (!start && !controller_->states.empty()) start = &controller_->states.front();
  Enter(start, 0);
}

void Animator::OnEnable() {
  ResetToDefault();
  System(GetWorld()).live.Add(this);
}

void Animator::OnDisable() {
  System(GetWorld()).live.Remove(this);
}

const AnimatorState* Animator::Find(std::string_view name) const {
  if (!controller_) return nullptr;
  for (auto& s : controller_->states) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

int Animator::ParameterIndex(int hash) const {
  for (size_t i = 0; i < paramHashes_.size(); ++i) {
    if (paramHashes_[i] == hash) return static_cast<int>(i);
  }
  return -1;
}

void Animator::SetBool(std::string_view name, bool value) {
  int i = ParameterIndex(StringToHash(name));
  if (i < 0) {
    Log::Warning("Animator on '{}': parameter '{}' does not exist", Name(), name);
    return;
  }
  params_[static_cast<size_t>(i)] = value;
}

void Animator::SetBool(int hash, bool value) {
  int i = ParameterIndex(hash);
  if (i < 0) {
    Log::Warning("Animator on '{}': parameter hash {} does not exist", Name(), hash);
    return;
  }
  params_[static_cast<size_t>(i)] = value;
}

bool Animator::GetBool(std::string_view name) const {
  return GetBool(StringToHash(name));
}

bool Animator::GetBool(int hash) const {
  int i = ParameterIndex(hash);
  // An unknown parameter reads as false without a log entry, so a transition condition that wants
  // it false holds.
  return i >= 0 && params_[static_cast<size_t>(i)];
}

void Animator::Enter(const AnimatorState* state, float normalizedTime) {
  current_ = state;
  // Time is kept in seconds: entering a 2 s state at 0.5 starts it at 1 s. Events before that
  // point are not raised.
  time_ = state ? static_cast<double>(normalizedTime) * state->length : 0;
  fresh_ = true;
}

void Animator::Play(std::string_view state, int /*layer*/, float normalizedTime) {
  const AnimatorState* s = Find(state);
  if (!s) {
    Log::Warning("Animator on '{}': state '{}' could not be found", Name(), state);
    return;
  }
  Enter(s, normalizedTime);
}

double Animator::NormalizedOf(double seconds) const {
  if (!current_) return 1;
  // A state without length counts as finished, which also avoids the division by zero.
  if (current_->length <= 0) return 1;
  return Snap(seconds / current_->length);
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  AnimatorStateInfo info;
  if (!controller_) {
    info.missingController = true;
    info.normalizedTime = 1;
    return info;
  }
  if (layer != 0 || !current_) return info;
  info.name = current_->name;
  info.shortNameHash = StringToHash(current_->name);
  info.normalizedTime = static_cast<float>(NormalizedOf(time_));
  info.length = current_->length;
  info.loop = current_->loop;
  return info;
}

bool Animator::IsInState(std::string_view stateName) const {
  if (!controller_) return true;
  return (current_ != nullptr ? std::string_view(current_->name) : std::string_view()) == stateName;
}

bool Animator::Holds(const AnimatorTransition& t) const {
  for (auto& c : t.conditions) {
    if (GetBool(c.parameter) != c.value) return false;
  }
  // Time is not wrapped on looping clips, so an exit time of 0.75 holds from then on, in later
  // plays too.
  if (t.hasExitTime && NormalizedOf(time_) < t.exitTime) return false;
  return true;
}

bool Animator::TryTransition() {
  // Transitions from any state come first, then the current state's own, each in order.
  for (int pass = 0; pass < 2; ++pass) {
    for (auto& t : controller_->transitions) {
      bool fromAny = t.from.empty();
      if (pass == 0 ? !fromAny : fromAny) continue;
      if (!fromAny && (!current_ || t.from != current_->name)) continue;
      const AnimatorState* to = Find(t.to);
      if (!to) continue;
      if (fromAny && to == current_ && !t.canTransitionToSelf) continue;
      if (!Holds(t)) continue;
      // Only one transition is taken per evaluation, so a chain of two states needs two frames.
      Enter(to, 0);
      return true;
    }
  }
  return false;
}

void Animator::RaiseEvent(const AnimationEvent& event) {
  bool handled = false;
  for (auto* receiver : GetComponents<AnimationEventReceiver>()) {
    auto* b = dynamic_cast<Behaviour*>(receiver);
    if (b && !b->IsActiveAndEnabled()) continue;
    // The receiver is called before the || is evaluated; the other way round, the first one to
    // handle the event would keep it from the rest.
    handled = receiver->OnAnimationEvent(event) || handled;
  }
  if (!handled) {
    Log::Warning("Animation event '{}' on '{}' has no receiver", event.function, Name());
  }
}

void Animator::AdvanceTo(double newTime) {
  const AnimatorState* state = current_;
  double from = NormalizedOf(time_), to = NormalizedOf(newTime);
  // An event exactly at the starting time counts only on the first advance after Enter. Later
  // advances leave their start out, since the one before took it in as its end.
  bool includeStart = fresh_;
  // Set before any event is raised, so handlers read the new time and a change they make can be
  // detected below.
  time_ = newTime;
  fresh_ = false;
  if (state->events.empty() || to <= from) return;
  // Each play of a looping clip passes its events again.
  double firstCycle = state->loop ? std::floor(from) : 0;
  double lastCycle = state->loop ? std::floor(to) : 0;
  // On a looping clip going from 0.9 to 2.1, an event at 0.5 is tried at 0.5, 1.5 and 2.5, and
  // only 1.5 is raised.
  for (double cycle = firstCycle; cycle <= lastCycle; ++cycle) {
    for (auto& e : state->events) {
      double at = cycle + e.normalizedTime;
      bool passed = (at > from || (includeStart && at == from)) && at <= to;
      if (!passed) continue;
      RaiseEvent(e);
      // A handler may have moved the animator on; what it did stands.
      if (current_ != state || time_ != newTime) return;
    }
  }
}

void Animator::Evaluate(double deltaTime) {
  if (!controller_ || !current_) return;
  // A state just entered stays at its starting time for this frame and begins to move at the next
  // evaluation.
  if (TryTransition()) return;
  AdvanceTo(time_ + deltaTime * speed_ * current_->speed);
}

void Animator::FinishCurrentState() {
  if (!controller_ || !current_) return;
  // A loop runs to the end of its present play: 2.5 s into a 2 s clip is 1.25 plays, so the end is
  // 2 plays, or 4 s. Other clips stop at their length and are never moved back.
  double end = current_->loop ? (std::floor(NormalizedOf(time_)) + 1) * current_->length
                              : std::max(time_, static_cast<double>(current_->length));
  if (end > time_ || fresh_) AdvanceTo(end);
}

WaitUntil WaitForNormalizedTime(Ref<Animator> animator, float normalizedTime, std::string state) {
  return WaitUntil([animator, normalizedTime, state = std::move(state)] {
    const Animator* a = animator.Get();
    if (a == nullptr || !a->IsActiveAndEnabled() || !a->HasController()) return true;
    if (!state.empty() && !a->HasState(state)) return true;
    AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(0);
    if (info.name.empty()) return true;
    // The named state exists but is not current yet, so the wait goes on until it is entered.
    if (!state.empty() && info.name != state) return false;
    return info.normalizedTime >= normalizedTime;
  });
}

}  // namespace engine
