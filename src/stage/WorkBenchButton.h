#pragma once

#include <cstdint>
#include <string_view>

#include "core/CustomNumeric.h"
#include "engine/ParticleSystem.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "ui/common/UIButton.h"

namespace engine {
class Text;
}  // namespace engine

namespace game {

class Interect_Object;

// The action button of a menu station's pop-ups: it learns the dish, or levels it up while
// it is pressed (the first level at the press, then faster and faster repeats), or opens
// the station's pop-up. It turns gray while the money is below its cost, and for good once
// the dish is at its top level.
class WorkBenchButton : public UIButton {
 public:
  enum class ButtonType : std::int32_t {
    Info = 0,
    Create = 1,
    Upgrade = 2,
    Open = 3,
    Character = 4
  };

  static constexpr float minInterval = 0.025f;
  static constexpr float decreaseInterval = 0.05f;
  static constexpr float kFirstHold = 0.3f;
  // The highlight slot the tutorial's levelling step points at the button with.
  static constexpr int kTutorialHoldSlot = 4;

  ButtonType Type = ButtonType::Info;
  engine::Ref<Interect_Object> interObj;
  engine::Ref<engine::Text> cost;
  bool isMax = false;
  bool isGray = false;
  CustomNumeric costNumeric;
  bool isInit = false;
  engine::Ref<engine::ParticleSystem> _benchParticle;
  bool isButtonHeld = false;
  float holdTime = kFirstHold;

  void CreateWorkBenchCost(const CustomNumeric& c);
  void CreateUpgradeCost(std::string_view text);
  void SetMax();
  void SetGray(bool set) override;
  void AbleCheck();
  void InfoPopup();
  void CreateWorkBench();
  void UpgradeProduct();

  void OnPointerClick(engine::PointerEventData& eventData) override;
  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;
  void OnClick() override;

  bool HoldRunning() const { return static_cast<bool>(hold_); }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void Init();
  void FindStation();
  void EndPress();
  engine::Routine Hold();

  engine::RoutineHandle hold_;
};

}  // namespace game
