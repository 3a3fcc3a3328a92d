#include "stage/WorkBenchButton.h"

#include <algorithm>

#include "core/Extensions.h"
#include "data/DataManager.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "stage/Interect_Object.h"
#include "stage/StageManager.h"
#include "tutorial/TutorialManager.h"
#include "ui/common/Palette.h"
#include "ui/stage/PopupMenu.h"

namespace game {
namespace {

constexpr std::string_view kMaxText = "MAX";

}  // namespace

void WorkBenchButton::Awake() {
  Init();
}

void WorkBenchButton::Init() {
  if (isInit) return;
  UIButton::Awake();
  if (!cost) cost = GetComponentInChildren<engine::Text>(true);
  if (Type == ButtonType::Upgrade) {
    // A level button works on its press and release: its tap would level a second time.
    SetSoundEnable(false, ClickType::click);
    clickEnable = false;
    isClickEffect = false;
  }
  isInit = true;
}

void WorkBenchButton::FindStation() {
  if (!interObj) {
    if (auto* popup = GetComponentInParent<PopupMenu>(true); popup != nullptr && popup->interObj) {
      interObj = popup->interObj;
    } else if (engine::Transform* up = GetTransform().Parent()) {
      // A button outside a pop-up belongs to the station of its group.
      for (engine::Transform* t = up; t != nullptr && !interObj; t = t->Parent()) {
        interObj = t->GetGameObject().GetComponent<Interect_Object>();
      }
    }
  }
  if (Interect_Object* station = interObj.Get(); station != nullptr && !_benchParticle) {
    _benchParticle = station->GetComponentInChildren<engine::ParticleSystem>(true);
  }
}

void WorkBenchButton::Start() {
  FindStation();
}

void WorkBenchButton::Update() {
  if (!isMax) AbleCheck();
}

void WorkBenchButton::AbleCheck() {
  DataManager* data = DataManager::CheckInstance();
  const bool affordable = data != nullptr && !(*data->GetUserDollarData() < costNumeric);
  if (affordable && !isMax) {
    SetGray(false);
  } else if (!isGray) {
    SetGray(true);
  }
}

void WorkBenchButton::SetGray(bool set) {
  UIButton::SetGray(set);
  isGray = set;
  if (auto* own = GetComponent<engine::Image>()) {
    ui::Palette::RegisterAssets();
    Extensions::SetImgSprite(
        *own, set ? ui::Palette::kButtonGraySprite : ui::Palette::kButtonGreenSprite, false);
  }
}

void WorkBenchButton::EndPress() {
  isPressed = false;
  isButtonHeld = false;
}

void WorkBenchButton::CreateWorkBenchCost(const CustomNumeric& c) {
  Init();
  FindStation();
  if (engine::Text* label = cost.Get()) label->SetText(c.ToString());
  costNumeric = c;
  DataManager* data = DataManager::CheckInstance();
  if (data != nullptr && *data->GetUserDollarData() < c) {
    EndPress();
    SetGray(true);
  }
}

void WorkBenchButton::CreateUpgradeCost(std::string_view shown) {
  Init();
  if (engine::Text* label = cost.Get()) label->SetText(std::string(shown));
  if (!isMax) {
    if (shown != kMaxText) {
      costNumeric = Extensions::ToNumeric(std::string(shown));
      return;
    }
    isMax = true;
  }
  SetGray(true);
}

void WorkBenchButton::SetMax() {
  EndPress();
  isMax = true;
  SetGray(true);
  if (hold_) StopCoroutine(hold_);
  hold_ = {};
}

void WorkBenchButton::InfoPopup() {
  FindStation();
  if (Interect_Object* station = interObj.Get()) station->OpenPopup();
}

void WorkBenchButton::OnClick() {
  if (Type == ButtonType::Info) {
    InfoPopup();
    return;
  }
  FindStation();
  Interect_Object* station = interObj.Get();
  StageManager* stage = StageManager::CheckInstance();
  if (station == nullptr || (stage != nullptr && stage->isFirst_Order)) return;
  engine::GameObject* popup = station->isLearn ? station->menuInfo.Get() : station->learn.Get();
  if (popup != nullptr) popup->SetActive(!popup->ActiveSelf());
}

void WorkBenchButton::OnPointerClick(engine::PointerEventData& eventData) {
  if (!TutorialTouchEnabled() || Type == ButtonType::Upgrade || !isTouchEnabled) return;
  UIButton::OnPointerClick(eventData);
  if (Type == ButtonType::Create) CreateWorkBench();
}

void WorkBenchButton::CreateWorkBench() {
  isClickEffect = false;
  FindStation();
  if (Interect_Object* station = interObj.Get()) station->UpgradeWorkBench();
}

void WorkBenchButton::UpgradeProduct() {
  if (engine::ParticleSystem* particles = _benchParticle.Get()) {
    particles->Stop();
    particles->Play();
  }
  FindStation();
  if (Interect_Object* station = interObj.Get()) station->UpgradeWorkBench();
  AbleCheck();
}

void WorkBenchButton::OnPointerDown(engine::PointerEventData& eventData) {
  if (isMax || !TutorialTouchEnabled() || !isTouchEnabled) return;
  UIButton::OnPointerDown(eventData);
  if (Type != ButtonType::Upgrade) return;
  DataManager* data = DataManager::CheckInstance();
  if (data != nullptr && data->GetTutorialStep() == 2) {
    if (TutorialManager* tutorial = TutorialManager::CheckInstance()) {
      tutorial->targets[kTutorialHoldSlot] = nullptr;
    }
  }
  holdTime = kFirstHold;
  isButtonHeld = true;
  if (!hold_) {
    hold_ = StartCoroutine(Hold());
    currentEffect = StartCoroutine(ButtonHoldEffect());
  } else {
    StopCoroutine(hold_);
    hold_ = StartCoroutine(Hold());
  }
}

void WorkBenchButton::OnPointerUp(engine::PointerEventData& eventData) {
  UIButton::OnPointerUp(eventData);
  isButtonHeld = false;
  if (hold_) StopCoroutine(hold_);
  hold_ = {};
}

engine::Routine WorkBenchButton::Hold() {
  while (true) {
    if (!isButtonHeld) break;
    if (isMax || !TutorialTouchEnabled()) {
      EndPress();
      break;
    }
    UpgradeProduct();
    co_await engine::WaitForSeconds(holdTime);
    holdTime = std::max(holdTime - decreaseInterval, minInterval);
    DataManager* data = DataManager::CheckInstance();
    if (data != nullptr && *data->GetUserDollarData() < costNumeric) {
      EndPress();
      SetGray(true);
    }
  }
  hold_ = {};
}

}  // namespace game
