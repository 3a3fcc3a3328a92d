#pragma once

#include <optional>

#include "economy/Toy.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "ui/common/UIBase.h"

namespace engine {
class Animator;
class GameObject;
class Image;
class ParticleSystem;
class Text;
}  // namespace engine

namespace game {

class AddDataManager;
class TutorialManager;
class UIMenuButton;

// One cell of the toy screen: the toy's picture (its parent holds the picture's animator),
// the lock over it, its level, what it does now and at the next level, and the button that
// buys or levels it for gems.
class UIManagementDP : public UIBase {
 public:
  static constexpr float kFadeOutSeconds = 1.0f;
  static constexpr float kFadeInSeconds = 0.8f;
  // The picture's animation is waited on to this share of its length.
  static constexpr float kIconShownAt = 0.8f;
  static constexpr const char* kLockedSprite = "UI/ui_btn_management";
  static constexpr const char* kMaxSprite = "UI/ui_btn_base_max";

  TutorialManager* tutorialMgr = nullptr;
  AddDataManager* adddataMgr = nullptr;
  engine::Ref<engine::Text> text;
  engine::Ref<engine::Text> increase;
  engine::Ref<engine::Text> cost;
  engine::Ref<engine::Text> level;
  engine::Ref<UIMenuButton> button;
  engine::Ref<engine::Image> icon;
  engine::Ref<engine::GameObject> iconLock;
  engine::Ref<engine::ParticleSystem> upgradeParticle;
  // The purchase under way; empty when none runs.
  engine::RoutineHandle open;
  // The row the button is bound to and the gems a tap charges.
  std::optional<Toy> toy;
  int toyPrice = 0;

  void SetDP(const Toy& row);
  engine::Routine ManagementProcess(Toy row);
  // Refills the whole screen; the toy is not read.
  void ReloadDP(int idx);

 protected:
  void Awake() override;

 private:
  void Buy(const Toy& row);
  // Every picture and text of the button, and with `texts` the explanation and increase.
  void SetOpacity(float alpha, bool texts);
  engine::Animator* IconAnimator() const;
  engine::Animator* LockAnimator() const;
  bool StepScriptRuns(int step) const;

  // The gems the running purchase was charged, handed back should the toy refuse it.
  int paid_ = 0;
};

}  // namespace game
