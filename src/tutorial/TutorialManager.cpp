#include "tutorial/TutorialManager.h"

#include <fmt/format.h>

#include "core/Extensions.h"
#include "data/AdBoostData.h"
#include "data/DataManager.h"
#include "data/LanguageData.h"
#include "data/ShoppingBag.h"
#include "data/Toy_Data.h"
#include "data/Upgrade_Data.h"
#include "economy/AddDataManager.h"
#include "engine/Analytics.h"
#include "engine/Animator.h"
#include "engine/Assets.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/ScrollRect.h"
#include "engine/Services.h"
#include "engine/Text.h"
#include "stage/MainCamera.h"
#include "stage/OrderManager.h"
#include "stage/StageManager.h"
#include "tutorial/CustomUnmask.h"
#include "ui/UIMain.h"
#include "ui/common/PopupButton.h"
#include "ui/common/PopupTutorialText.h"
#include "ui/shop/UIManagement.h"
#include "ui/stage/UIUpgrade.h"

namespace game {

namespace {

constexpr int kFirstDish = 1;
constexpr float kBubbleDown = 220;
constexpr float kBubbleUp = 450;

void Show(engine::GameObject* go, bool on) {
  if (go != nullptr) go->SetActive(on);
}

bool HasToy(DataManager& data, Toy_Type type) {
  return data.GetUserData<Toy_Data>([type](const Toy_Data& t) { return t.type == type; }) !=
         nullptr;
}

}  // namespace

void TutorialManager::Awake() {
  dataMgr = DataManager::CheckInstance();
  addDataMgr = AddDataManager::CheckInstance();
  stageMgr = StageManager::CheckInstance();
  CheckStepOverride();
  tutorials["adReward"] = true;
}

void TutorialManager::Start() {
  isTouchEnabled = true;
  DataManager* data = DataManager::CheckInstance();
  const Stage_Data* stage = data != nullptr ? data->GetCurrentStageData() : nullptr;
  if (stage != nullptr && stage->local_num == 1 && stage->stage_num == 1) {
    const int saved = data->GetTutorialStep();
    if (saved == 0) {
      PlayStep(tStep);
    } else if (saved == 2) {
      const OrderManager* orders = OrderManager::CheckInstance();
      std::shared_ptr<Food_Data> dish = orders ? orders->GetCurrentFoodData(kFirstDish) : nullptr;
      if (dish && dish->foodLevel == 6) PlayStep(2);
    }
  }
  StartGuideNotice();
}

void TutorialManager::HireFirstStaff() {
  DataManager* data = DataManager::CheckInstance();
  OrderManager* orders = OrderManager::CheckInstance();
  StageManager* stage = Stage();
  // A manager without its spotlight (a scene built without the tutorial's overlay) teaches
  // nothing, and hires nobody.
  if (customUnmask.Get() == nullptr) return;
  if (data == nullptr || orders == nullptr || stage == nullptr || !orders->listUpgradeData) return;
  const CustomNumeric money = *data->GetUserDollarData();
  int hired = 0;
  for (Upgrade_Type type : {Upgrade_Type::chefCount, Upgrade_Type::servCount}) {
    for (const std::shared_ptr<Upgrade_Data>& up : *orders->listUpgradeData) {
      if (up->upgradeType != type) continue;
      if (!up->isActive) {
        data->SetUserDollarData(OrderManager::GetUpgradePrice(*up));
        if (orders->UpgradeProcess(up, true)) ++hired;
      }
      break;
    }
  }
  data->SetUserDollarData(money);
  if (hired > 0) stage->OpenAllCovers();
}

void TutorialManager::CheckStepOverride() {
  DataManager* data = DataManager::CheckInstance();
  if (data == nullptr) return;
  int s = data->GetTutorialStep();
  while (s < tStep) {
    GrantSkipped(s);
    ++s;
    data->SetTutorialStep(s);
  }
  tStep = s;
}

void TutorialManager::GrantSkipped(int step) {
  DataManager& data = *DataManager::CheckInstance();
  switch (step) {
    case 4:
      data.SetUserAdData<AdBoostData>(nullptr, true);
      break;
    case 5:
      if (!HasToy(data, Toy_Type::Tip_Percent)) {
        data.AddUserData<Toy_Data>(
            std::make_shared<Toy_Data>(Toy_Data{Toy_Type::Tip_Percent, 1, 12}));
      }
      break;
    case 8:
      if (!HasToy(data, Toy_Type::Ad_Gem)) {
        data.AddUserData<Toy_Data>(std::make_shared<Toy_Data>(Toy_Data{Toy_Type::Ad_Gem, 1, 11}));
      }
      break;
    case 9:
      // A type-1 stack that gains no bag: made empty when missing.
      data.UpdateUserBagData(std::make_shared<ShoppingBag>(ShoppingBag{1, 0, 0}));
      break;
    default:
      break;
  }
}

bool TutorialManager::IsGroupB() const {
  const DataManager* data = DataManager::CheckInstance();
  return data != nullptr && data->AbGroup == kScriptBGroup;
}

void TutorialManager::PlayStep(int currentStep) {
  if (StageManager* stage = StageManager::CheckInstance()) stage->DelOfflinePrice();
  // A step asked for during another step's script is dropped, not queued.
  if (IsRunningTutorial()) return;
  playedSteps.push_back(currentStep);
  engine::RoutineHandle started =
      StartCoroutine(IsGroupB() ? StartTutorial(currentStep) : StartABTutorial(currentStep));
  // A script that ends in its first segment returns no handle; it must not wipe the handle
  // of a step it started there (step 15 plays step 16 that way).
  if (started) runningTutorial = started;
}

bool TutorialManager::IsRunningTutorial() const {
  // A script that ended or failed without clearing its handle no longer holds input back.
  return runningTutorial.IsRunning();
}

MainCamera* TutorialManager::Camera() const {
  if (MainCamera* cam = mainCamera.Get()) return cam;
  return GetWorld().FindObjectOfType<MainCamera>();
}

engine::GameObject* TutorialManager::SlotObject(std::size_t slot) const {
  if (slot >= targets.size()) return nullptr;
  engine::Transform* t = targets[slot].Get();
  return t != nullptr ? &t->GetGameObject() : nullptr;
}

bool TutorialManager::SlotSet(std::size_t slot) const {
  return SlotObject(slot) != nullptr;
}

bool TutorialManager::SlotShown(std::size_t slot) const {
  engine::GameObject* go = SlotObject(slot);
  return go != nullptr && go->ActiveSelf();
}

void TutorialManager::UnMasked() {
  ShowMask(false);
  SetGuideTarget(nullptr, false);
  Show(popup.Get(), false);
}

void TutorialManager::UnMaskedAB() {
  ShowMask(false);
  SetGuideTarget(nullptr, false);
  if (PopupTutorialText* bubble = popupTutorialText.Get()) bubble->GetGameObject().SetActive(false);
}

void TutorialManager::UnMaskedCharacter(bool downPos, bool isActive) {
  PopupTutorialText* bubble = popupTutorialText.Get();
  if (bubble == nullptr) return;
  if (auto* rect = dynamic_cast<engine::RectTransform*>(&bubble->GetTransform())) {
    rect->SetAnchoredPosition({0, downPos ? kBubbleDown : kBubbleUp});
  }
  bubble->GetGameObject().SetActive(isActive);
}

void TutorialManager::SetGuideTarget(engine::Transform* target, bool isActive) {
  engine::RectTransform* finger = guideFinger.Get();
  if (finger == nullptr) return;
  if (target != nullptr) {
    finger->SetPivot({0.5f, 0.5f});
    engine::Vector3 p = target->Position();
    // The middle of the top edge, from the corners: a stretched rectangle's size delta is not
    // its size, and neither is one seen through a scaled canvas.
    if (auto* rect = dynamic_cast<engine::RectTransform*>(target)) {
      const std::array<engine::Vector3, 4> c = rect->GetWorldCorners();
      p.x = (c[1].x + c[2].x) * 0.5f;
      p.y = (c[1].y + c[2].y) * 0.5f;
    }
    finger->SetPosition(p);
  }
  finger->GetGameObject().SetActive(isActive);
}

void TutorialManager::SetGuideFinger(engine::Transform* target) {
  SetGuideTarget(target, true);
  isTouchEnabled = true;
  if (engine::RectTransform* finger = guideFinger.Get()) finger->GetGameObject().SetActive(true);
}

void TutorialManager::SetPopupText(const std::string& str, bool targetSet, bool isTop) {
  engine::GameObject* box = popup.Get();
  if (box == nullptr) return;
  if (auto* label = box->GetComponentInChildren<engine::Text>(true)) label->SetText(str);
  CustomUnmask* mask = customUnmask.Get();
  auto* p = dynamic_cast<engine::RectTransform*>(&box->GetTransform());
  engine::RectTransform* m = mask != nullptr ? mask->Rect() : nullptr;
  if (targetSet && p != nullptr && m != nullptr) {
    p->SetAnchors({0.5f, m->AnchorMin().y}, {0.5f, m->AnchorMax().y});
    const float h = std::max(m->SizeDelta().y, p->SizeDelta().y);
    const float d = isTop ? -150.0f : 25.0f;
    const float k = isTop ? -1.0f : 1.0f;
    const float scale = p->LossyScale().y != 0 ? p->LossyScale().y : 1.0f;
    p->SetAnchoredPosition({0, m->AnchoredPosition().y / scale - d - k * h});
  }
  box->SetActive(true);
}

void TutorialManager::SetTutorialMent(const std::string& mText, bool isActive) {
  engine::Text* line = tutorialText.Get();
  if (line == nullptr) return;
  line->SetText(mText);
  line->GetGameObject().SetActive(isActive);
}

void TutorialManager::SetTutorialIcon(std::string_view path, bool isActive) {
  engine::Image* icon = foodIcon.Get();
  if (icon == nullptr) return;
  if (auto sprite = engine::Assets::LoadSprite(path)) icon->SetSprite(sprite);
  icon->GetGameObject().SetActive(isActive);
}

void TutorialManager::UpdateTutorialMent() {
  DataManager* data = DataManager::CheckInstance();
  const Stage_Data* stage = data != nullptr ? data->GetCurrentStageData() : nullptr;
  const OrderManager* orders = OrderManager::CheckInstance();
  if (stage == nullptr || orders == nullptr || stage->local_num != 1 || stage->stage_num != 1) {
    return;
  }
  std::shared_ptr<Food_Data> dish = orders->GetCurrentFoodData(kFirstDish);
  if (dish && dish->foodLevel <= 9) SetTutorialMent(LanguageData::LoadStr("tutorial_2"), true);
}

void TutorialManager::SetTutorialGuide(std::string_view unloadText, std::string_view unloadImgPath,
                                       bool isActive) {
  engine::GameObject* bar = guide.Get();
  if (bar == nullptr) return;
  if (auto* label = bar->GetComponentInChildren<engine::Text>(true)) {
    label->SetText(LanguageData::LoadStr(unloadText));
  }
  engine::Image* picture = nullptr;
  for (engine::Transform* child : bar->GetTransform().Children()) {
    if ((picture = child->GetGameObject().GetComponent<engine::Image>()) != nullptr) break;
  }
  if (picture != nullptr) {
    if (!unloadImgPath.empty()) {
      Extensions::SetImgSprite(*picture, unloadImgPath, static_cast<int>(kGuideIconSize));
    }
    picture->GetGameObject().SetActive(!unloadImgPath.empty());
  }
  bar->SetActive(isActive);
}

void TutorialManager::StartGuideNotice() {
  if (IsRunningTutorial() || IsGroupB()) {
    Show(guide.Get(), false);
    return;
  }
  const DataManager* data = DataManager::CheckInstance();
  const Stage_Data* stage = data != nullptr ? data->GetCurrentStageData() : nullptr;
  const int stageNum = stage != nullptr ? stage->stage_num : 0;
  const OrderManager* orders = OrderManager::CheckInstance();
  auto dishLevel = [&](int foodNum) {
    std::shared_ptr<Food_Data> dish = orders ? orders->GetCurrentFoodData(foodNum) : nullptr;
    return dish ? dish->foodLevel : 0;
  };
  constexpr const char* kUpgrade = "UI/menu_upgrade";
  constexpr const char* kUpgradeAll = "UI/Upgrade/ui_icon_upgrade_all";
  auto show = [&](const char* key, const char* path) { SetTutorialGuide(key, path, true); };
  switch (tStep) {
    case 2:
      show("tutorial_guide_102", "Food/food_1");
      break;
    case 3:
      show(dishLevel(1) < 10 ? "tutorial_guide_103" : "tutorial_guide_104", "Food/food_1");
      break;
    case 5:
      show("tutorial_guide_105", kUpgrade);
      break;
    case 7:
      if (stageNum == 3) {
        show("tutorial_guide_108", kUpgrade);
      } else if (stageNum == 2) {
        if (dishLevel(2) < 50) {
          show("tutorial_guide_106", "Food/food_2");
        } else {
          show("tutorial_guide_107", kUpgradeAll);
        }
      }
      break;
    case 8:
      show("tutorial_guide_108", kUpgrade);
      break;
    case 9:
      if (stageNum == 3) show("tutorial_guide_109", kUpgradeAll);
      break;
    case 11:
    case 12:
      show("tutorial_guide_111", kUpgrade);
      break;
    case 13:
    case 14:
    case 19:
      show("tutorial_share_103", kUpgradeAll);
      break;
    case 15:
      if (stageNum == 5) {
        show("tutorial_share_103", kUpgradeAll);
      } else {
        show("tutorial_guide_112", kUpgrade);
      }
      break;
    case 17:
      if (stageNum == 6) show("tutorial_share_103", kUpgradeAll);
      break;
    case 18:
      show("tutorial_guide_113", kUpgrade);
      break;
    default:
      Show(guide.Get(), false);
      break;
  }
}

void TutorialManager::StartAbGroupTest(int testNum) {
  const DataManager* data = DataManager::CheckInstance();
  const std::string group = data != nullptr ? data->AbGroup : std::string();
  engine::Services::GetAnalytics().LogEvent("ABGroupTest", fmt::format("{}_{}", group, testNum));
  if (testNum != 1 || group == kScriptBGroup) return;
  engine::GameObject* banner = SlotObject(15);
  if (banner == nullptr) return;
  if (auto* label = banner->GetComponentInChildren<engine::Text>(true)) {
    label->SetText(LanguageData::LoadStr("tutorial_20"));
  }
  banner->SetActive(true);
}

engine::Routine TutorialManager::Spot(std::size_t slot, float endSize, bool isTouch) {
  SpotStart(slot < targets.size() ? targets[slot].Get() : nullptr, endSize, isTouch);
  co_await engine::WaitUntil([this] { return MaskDone(); });
}

void TutorialManager::SpotStart(engine::Transform* target, float endSize, bool isTouch) {
  CustomUnmask* mask = customUnmask.Get();
  // A slot the scene left empty lights nothing: the step's waits still decide.
  if (mask == nullptr || target == nullptr) return;
  spotTarget = target;
  ++spotCount;
  mask->FitToTargetStart(target, endSize, 0, isTouch);
}

bool TutorialManager::MaskDone() const {
  const CustomUnmask* mask = customUnmask.Get();
  return mask == nullptr || mask->isMoveEnd || !mask->GetGameObject().ActiveInHierarchy();
}

engine::Transform* TutorialManager::LitTarget() const {
  const CustomUnmask* mask = customUnmask.Get();
  engine::Transform* target = spotTarget.Get();
  if (mask == nullptr || target == nullptr || !isTouchEnabled) return nullptr;
  if (!mask->GetGameObject().ActiveInHierarchy() || !mask->isMoveEnd) return nullptr;
  return target->GetGameObject().ActiveInHierarchy() ? target : nullptr;
}

bool TutorialManager::BubbleWaiting() const {
  const PopupTutorialText* bubble = popupTutorialText.Get();
  if (bubble == nullptr || !bubble->GetGameObject().ActiveInHierarchy()) return false;
  const PopupButton* panel = bubble->touchPanel.Get();
  return panel != nullptr && panel->GetGameObject().ActiveInHierarchy();
}

bool TutorialManager::WordsShown() const {
  const PopupTutorialText* bubble = popupTutorialText.Get();
  const engine::GameObject* said = bubble != nullptr ? bubble->popup.Get() : nullptr;
  for (const engine::GameObject* words :
       std::initializer_list<const engine::GameObject*>{said, popup.Get(), note.Get()}) {
    if (words != nullptr && words->ActiveInHierarchy()) return true;
  }
  return false;
}

engine::Routine TutorialManager::CameraTo(float height) {
  while (MainCamera* cam = Camera()) {
    const float before = cam->Height();
    if (before == height) break;
    cam->MoveCamera(height);
    if (cam->Height() == before) break;
    co_await engine::NextFrame{};
  }
}

StageManager* TutorialManager::Stage() const {
  return stageMgr != nullptr ? stageMgr : StageManager::CheckInstance();
}

void TutorialManager::ShowSlot(std::size_t slot, bool on) {
  Show(SlotObject(slot), on);
}

void TutorialManager::ShowMask(bool on) {
  if (CustomUnmask* mask = customUnmask.Get()) mask->GetGameObject().SetActive(on);
  if (!on) spotTarget = {};
}

void TutorialManager::CameraDrag(bool on) {
  if (MainCamera* cam = Camera()) cam->isTouchEnabled = on;
}

void TutorialManager::Save(int n) {
  tStep = n;
  if (DataManager* data = DataManager::CheckInstance()) data->SetTutorialStep(n);
}

void TutorialManager::Finish() {
  CameraDrag(true);
  runningTutorial = {};
  isTouchEnabled = true;
}

engine::Transform* TutorialManager::MaskTransform() const {
  CustomUnmask* mask = customUnmask.Get();
  return mask != nullptr ? &mask->GetTransform() : nullptr;
}

void TutorialManager::Finger() {
  SetGuideTarget(MaskTransform(), true);
}

void TutorialManager::FingerPlus() {
  SetGuideFinger(MaskTransform());
}

void TutorialManager::Text(const char* key, bool isTop) {
  SetPopupText(LanguageData::LoadStr(key), true, isTop);
}

void TutorialManager::Bubble(bool isRight, std::initializer_list<const char*> keys) {
  PopupTutorialText* bubble = popupTutorialText.Get();
  if (bubble == nullptr) return;
  // An unmask hides the whole bubble; its lines run on its own object.
  bubble->GetGameObject().SetActive(true);
  bubble->SetString(isRight, std::vector<std::string>(keys.begin(), keys.end()));
}

bool TutorialManager::BubbleDone() const {
  const PopupTutorialText* bubble = popupTutorialText.Get();
  return bubble == nullptr || bubble->IsEndString;
}

engine::Routine TutorialManager::BubbleThenMask() {
  co_await engine::WaitUntil([this] { return BubbleDone(); });
  if (!MaskDone()) co_await engine::WaitUntil([this] { return MaskDone(); });
}

engine::Routine TutorialManager::WaitMask() {
  co_await engine::WaitUntil([this] { return MaskDone(); });
}

engine::Routine TutorialManager::CloseTheOpenScreen() {
  if (!SlotShown(2)) co_return;
  co_await engine::WaitUntil([this] { return SlotShown(1); });
  co_await engine::WaitUntil([this] { return AnimationDone(1, false, true); });
  co_await Spot(1, kSpotSize, true);
  Finger();
  co_await engine::WaitUntil([this] { return SlotHidden(2); });
  UnMasked();
}

engine::Routine TutorialManager::CloseTheUpgradeList() {
  if (ScreenAboveHidden<UIUpgrade>(1)) co_return;
  co_await engine::WaitUntil([this] { return UpgradeAnimationDone(1); });
  co_await Spot(1, kSpotSize, true);
  Finger();
  co_await engine::WaitUntil([this] { return ScreenAboveHidden<UIUpgrade>(1); });
  UnMasked();
}

engine::Routine TutorialManager::PlaceTheTip() {
  if (StageManager* stage = Stage()) stage->SetTipTutorial();
  ShowSlot(8, false);
  ShowSlot(9, false);
  co_await engine::WaitUntil([this] { return SlotSet(7); });
}

engine::Routine TutorialManager::TakeTheRoamingReward() {
  RestartAdReward();
  UnMasked();
  co_await engine::WaitUntil([this] { return SlotSet(6); });
  co_await Spot(6, kSpotSize, true);
  Finger();
  co_await engine::WaitUntil([this] { return !SlotSet(6); });
  UnMasked();
  Save(9);
}

bool TutorialManager::GrandparentShown(std::size_t slot) const {
  const engine::GameObject* go = SlotObject(slot);
  const engine::Transform* parent = go != nullptr ? go->GetTransform().Parent() : nullptr;
  const engine::Transform* grand = parent != nullptr ? parent->Parent() : nullptr;
  return grand != nullptr && grand->GetGameObject().ActiveSelf();
}

bool TutorialManager::AnimationDone(std::size_t slot, bool own, bool past) const {
  const engine::GameObject* go = SlotObject(slot);
  if (go == nullptr) return true;
  const engine::Animator* animator =
      own ? go->GetComponent<engine::Animator>() : go->GetComponentInParent<engine::Animator>(true);
  if (animator == nullptr) return true;
  const float t = animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
  return past ? t > 1 : t >= 1;
}

void TutorialManager::Scrolling(std::size_t slot, bool on, bool under) {
  const engine::GameObject* go = SlotObject(slot);
  if (go == nullptr) return;
  engine::ScrollRect* scroll = under ? go->GetComponentInChildren<engine::ScrollRect>(true)
                                     : go->GetComponentInParent<engine::ScrollRect>(true);
  if (scroll != nullptr) scroll->SetVertical(on);
}

template <class T>
bool TutorialManager::ScreenAboveHidden(std::size_t slot) const {
  const engine::GameObject* go = SlotObject(slot);
  const T* screen = go != nullptr ? go->GetComponentInParent<T>(true) : nullptr;
  return screen == nullptr || !screen->GetGameObject().ActiveSelf();
}

template bool TutorialManager::ScreenAboveHidden<UIUpgrade>(std::size_t) const;
template bool TutorialManager::ScreenAboveHidden<UIManagement>(std::size_t) const;

bool TutorialManager::UpgradeAnimationDone(std::size_t slot) const {
  const engine::GameObject* go = SlotObject(slot);
  const UIUpgrade* screen = go != nullptr ? go->GetComponentInParent<UIUpgrade>(true) : nullptr;
  const engine::Animator* animator =
      screen != nullptr ? screen->GetGameObject().GetComponent<engine::Animator>() : nullptr;
  return animator == nullptr || animator->GetCurrentAnimatorStateInfo(0).normalizedTime >= 1;
}

void TutorialManager::RestartAdReward() {
  engine::GameObject* go = SlotObject(5);
  UIMain* hud = go != nullptr ? go->GetComponent<UIMain>() : nullptr;
  if (hud == nullptr && Stage() != nullptr) hud = Stage()->GetMainUI();
  if (hud != nullptr) hud->AdRewardReset(false);
}

bool TutorialManager::AdBoostRuns() const {
  const DataManager* data = DataManager::CheckInstance();
  if (data == nullptr) return false;
  std::shared_ptr<AdBoostData> boost = data->GetUserAdData<AdBoostData>();
  return boost != nullptr && boost->endTime > GetWorld().GetClock().UtcNow();
}

bool TutorialManager::IncomeItemPays() const {
  const StageManager* stage = Stage();
  return stage == nullptr || stage->GetAllFoodNormalPrice().has_value();
}

bool TutorialManager::DishAboveLevel(int foodNum, int level) const {
  const OrderManager* orders = OrderManager::CheckInstance();
  std::shared_ptr<Food_Data> dish = orders ? orders->GetCurrentFoodData(foodNum) : nullptr;
  return dish && dish->foodLevel > level;
}

}  // namespace game
