#pragma once

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Animator.h"
#include "engine/Behaviour.h"
#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/SortingGroup.h"
#include "engine/SpriteRenderer.h"
#include "engine/TypeName.h"
#include "engine/Vector3.h"
#include "stage/CharUpData.h"
#include "stage/characters/Character_State.h"
#include "stage/characters/Character_Type.h"
#include "stage/characters/FaceDirection.h"
#include "stage/characters/IAction.h"

namespace game {

class DataManager;
class StageManager;
class TargetMove;

// The base of every figure on the floor: its role and state, a first-in first-out queue of
// actions run one at a time while it is idle, and its depth by the foot shadow. The roles
// override the three engine hooks and decide what to queue.
class Character : public engine::Behaviour {
 public:
  // An action waiting in the queue. The component is held weakly: a figure losing an action
  // component drops that action instead of running a dead one.
  struct QueuedAction {
    engine::Ref<engine::Behaviour> owner;
    IAction* action = nullptr;
  };

  int charIdx = 0;
  DataManager* dataMgr = nullptr;
  engine::Ref<engine::Transform> character;        // the body; its parent is mirrored for facing
  engine::Ref<engine::Transform> shadowTransform;  // the foot shadow: its y gives the depth
  engine::Ref<engine::SpriteRenderer> shadowRenderer;
  engine::Ref<engine::Transform> zzz;  // shown while the animator sleeps
  engine::Ref<engine::SpriteRenderer> foodrdr;
  engine::Ref<engine::ParticleSystem> foodParticle;  // sparkle of a perfect dish
  engine::Ref<engine::GameObject> specialImg;
  bool isBalloonEquip = false;
  engine::Ref<engine::GameObject> balloon;
  engine::Ref<engine::GameObject> balloonBody;
  engine::Ref<engine::GameObject> balloonBodyBack;
  engine::Ref<engine::GameObject> foodObj;
  int foodOrder = 0;
  std::shared_ptr<CharUpData> characterUpgradeData;
  engine::Ref<engine::SortingGroup> sortingGroup;  // fetched on first use
  engine::Vector3 lastPosition;

  // The animator's flags, by the hashes of their names.
  static const int kIdle;
  static const int kIdle_B;
  static const int kIsWalking_F;
  static const int kIsWalking_S;
  static const int kIsBalloon_F;
  static const int kIsCooking_B;
  static const int kIsCooking_F;
  static const int kIsCooking_S;
  static const int kIsBalloon_B;
  static const int kIsWalking_B;

  // The carried dish's resting place, and where it goes while carried straight up.
  static constexpr engine::Vector3 kFoodRest{0, 1.21f, 0};
  static constexpr engine::Vector3 kFoodRaised{0, 2.21f, 0};

  // Depth on screen follows the foot: −1000 × its y, cut toward zero.
  static int SortingOrderFor(float footY) { return static_cast<int>(footY * -1000.0f); }

  // Fetches the action component TAction from `object` (the figure's own), gives it the
  // purpose and the state it is to set, and queues it. TAction takes them through
  // SetPurpose(TPurpose, Character_State).
  template <typename TAction, typename TPurpose>
  void ActionStart(engine::GameObject* object, TPurpose purpose, Character_State cState) {
    TAction* action = object != nullptr ? object->GetComponent<TAction>() : nullptr;
    if (action == nullptr) {
      engine::Log::Warning("The object does not have a component of type {0}",
                           engine::TypeName<TAction>());
      return;
    }
    action->SetPurpose(std::move(purpose), cState);
    EnqueueAction(action);
  }

  // Appends; a figure that is idle with nothing else queued starts running its queue.
  void EnqueueAction(IAction* action);
  int GetActionCount() const { return static_cast<int>(actions.size()); }

  // Breaks a walk off: stops the walk's routines and ends the queue runners that were
  // waiting on them, which would otherwise stay suspended for the figure's whole life.
  // The caller sets the new state.
  void StopWalk();

  // The per-frame animation step: movement into animator flags and facing.
  void Ani_State_Check();
  void Reset_Ani_State();
  void ResetState();
  bool IsReady() const;
  void Remove_zzz();

  // Depth: the figure's sorting group at −1000 × the foot shadow's y.
  void SetPosition_Order();
  void SetPositionSortingOrder();

  void setFoodObj(engine::GameObject* object);
  void SetSpecialAddImg(bool isVisible);
  void SetBalloonState(bool isBalloon, bool isSpecial);
  void SetDirection(FaceDirection direction);
  std::shared_ptr<CharUpData> GetUpgradeData() const { return characterUpgradeData; }
  void OpenCharacter() {}

  TargetMove* GetTargetMove();
  bool IsBoat() const { return type == Character_Type::Driver; }

  // The live figures of the world (enabled on an active object), in creation order: what the
  // floor asks about its figures without walking every object below them.
  static const std::vector<Character*>& Live();
  uint64_t Sequence() const { return sequence_.Value(); }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;

  // The queue runner. Several may be alive at once; each action leaves the queue once.
  engine::Routine DequeueAndExecute();

 private:
  void SetFlag(int hash, bool value);
  bool GetFlag(int hash) const;
  bool AnimatorIn(std::string_view stateName) const;
  void Mirror(float x, bool always = false);
  void FlipParticle(bool toNegative);
  void PlaceFood(engine::Vector3 place, int order);
  engine::SortingGroup* FoodGroup(engine::GameObject& food);
  void WriteSortingOrder(engine::SpriteRenderer* renderer);

  engine::CreationOrder sequence_;
  engine::Ref<TargetMove> targetMove_;
  // The carried dish's sorting group, as found on foodGroupOf_ when it had that many
  // components; asked for again only when the dish or its components change.
  engine::Ref<engine::SortingGroup> foodGroup_;
  engine::Ref<engine::GameObject> foodGroupOf_;
  size_t foodGroupSeen_ = 0;
  std::vector<engine::RoutineHandle> runners_;

 public:
  // What every figure reads at every frame, last, so that it shares cache lines with the
  // fields that the roles read at every frame (the roles' own come right after it): the
  // floor's figures are far apart in memory and a frame mostly waits for them.
  std::deque<QueuedAction> actions;
  StageManager* stageMgr = nullptr;
  engine::Ref<engine::Animator> animator;
  Character_State state = Character_State::idle;
  Character_Type type = Character_Type::None;
};

}  // namespace game
