/*
 * Opens shopping bags and plays the reveal of what was drawn. StartCostumeGacha resets and
 * activates the screen, then SetGacha makes all the draws at once and starts a coroutine that only
 * displays the results, so skipping the effect changes nothing about what was granted. One result
 * grows in a single cell; several go through a scrolling grid. _gachaEffectCoroutine holds the
 * running reveal and _listCostume the grid cells that belong to it, and both must be cleared
 * before another opening.
 */
#include "ui/package/UIGacha.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>
#include <utility>

#include "core/Extensions.h"
#include "data/DataManager.h"
#include "data/LanguageData.h"
#include "data/SoundManager.h"
#include "economy/CostumeDataManager.h"
#include "engine/Analytics.h"
#include "engine/Animator.h"
#include "engine/Assets.h"
#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/RectTransform.h"
#include "engine/ScrollRect.h"
#include "engine/Services.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "stage/StageManager.h"
#include "stage/StageTemplates.h"
#include "tutorial/TutorialManager.h"
#include "ui/UIMain.h"
#include "ui/common/UIMenuButton.h"
#include "ui/costume/UICostumeList.h"
#include "ui/costume/UICostumeListDP.h"

namespace game {
namespace {

constexpr int kCostumeReward = 4;
constexpr engine::Color kBackgroundTint{210 / 255.0f, 210 / 255.0f, 208 / 255.0f, 1};

// Null is passed over, so callers can hand in parts that may not be set.
void SetShown(engine::Component* part, bool shown) {
  if (part != nullptr) part->GetGameObject().SetActive(shown);
}

void SetShown(engine::GameObject* object, bool shown) {
  if (object != nullptr) object->SetActive(shown);
}

engine::Animator* AnimatorIn(engine::Component* part) {
  return part != nullptr ? part->GetGameObject().GetComponentInChildren<engine::Animator>(true)
                         : nullptr;
}

// Every image under the cell, hidden ones included, white at that alpha.
void Whiten(UICostumeListDP& cell, float alpha) {
  for (auto* image : cell.GetGameObject().GetComponentsInChildren<engine::Image>(true)) {
    image->SetColor({1, 1, 1, alpha});
  }
}

}  // namespace

UIGacha::UIGacha() {
  scrollDirection = ScrollDirection::TopToBottom;
  direction = MoveDirection::Bottom;
}

void UIGacha::Awake() {
  UIScrollView::Awake();
  costumeMgr = CostumeDataManager::CheckInstance();
  tutorialMgr = TutorialManager::CheckInstance();
}

void UIGacha::Start() {
  UIMenuButton* button = confirm.Get();
  // Wired once: the flag stops a second call from adding the same actions again.
  if (button == nullptr || confirmBound_) return;
  confirmBound_ = true;
  button->SetActiveFalse(&GetGameObject());
  engine::Ref<UIGacha> self(this);
  button->SetAction([self] {
    if (UIGacha* screen = self.Get()) screen->ResetObject();
  });
  // Works after ResetObject because that leaves _bagLevel alone; clearing the level there would
  // lose the value this check compares.
  button->SetAction([self] {
    if (UIGacha* screen = self.Get()) screen->CheckBagLevelUp();
  });
}

void UIGacha::OnEnable() {
  if (UIMenuButton* button = confirm.Get()) button->SetText(LanguageData::LoadStr("check"));
}

// Opens the first bag the player has. ResetObject has cleared the ad flag, so this never counts as
// an ad reward.
void UIGacha::StartCostumeGacha() {
  ResetObject();
  GetGameObject().SetActive(true);
  DataManager* data = dataMgr.Get();
  if (data == nullptr) data = DataManager::CheckInstance();
  SetGacha(data != nullptr ? data->GetFirstShopBag() : nullptr);
}

void UIGacha::StartCostumeGacha(std::shared_ptr<ShoppingBag> bag, bool isAd) {
  ResetObject();
  // Must follow ResetObject, which sets the flag to false.
  _isAdReward = isAd;
  // Activated before SetGacha, which starts the reveal coroutine on this object.
  GetGameObject().SetActive(true);
  SetGacha(std::move(bag));
}

void UIGacha::ResetObject() {
  _isAdReward = false;
  // Stopped before the parts are hidden, or a reveal still running could switch them on again.
  StopCoroutine(_gachaEffectCoroutine);
  _gachaEffectCoroutine = {};
  SetShown(title.Get(), false);
  SetShown(DP.Get(), false);
  SetShown(particle.Get(), false);
  for (const auto& animation : bag) SetShown(animation.Get(), false);
  for (const auto& cell : DPs) SetShown(cell.Get(), false);
  // A single result is shown without the grid's window over it.
  SetShown(GridWindow(), false);
  _listCostume.clear();
  // The skip action belongs to the previous reveal and must not outlive it.
  if (UIMenuButton* skip = SkipButton()) skip->ClearAction();
  if (UIMenuButton* button = confirm.Get()) button->ImageActive(false);
}

void UIGacha::Hide() {
  StopCoroutine(_gachaEffectCoroutine);
  _gachaEffectCoroutine = {};
  GetGameObject().SetActive(false);
}

void UIGacha::RefreshHud() {
  ManagerCheck();
  StageManager* stage = stageMgr.Get();
  if (stage == nullptr) stage = StageManager::CheckInstance();
  if (stage != nullptr) stage->UpdateMainUI();
}

// The whole background acts as the skip button; null when there is no background or it carries no
// button.
UIMenuButton* UIGacha::SkipButton() const {
  engine::Image* background = mainBg.Get();
  return background != nullptr ? background->GetGameObject().GetComponent<UIMenuButton>() : nullptr;
}

engine::GameObject* UIGacha::GridWindow() const {
  engine::ScrollRect* scroll = scrollRect.Get();
  return scroll != nullptr ? &scroll->GetGameObject() : nullptr;
}

// While this is off the grid's window does not catch taps, which can then reach the skip button on
// the background. It is on again once the reveal is over.
void UIGacha::SetGridTouch(bool on) {
  engine::GameObject* window = GridWindow();
  if (window == nullptr) return;
  if (auto* image = window->GetComponent<engine::Image>()) image->SetRaycastTarget(on);
}

void UIGacha::MoveContent(float y) {
  engine::ScrollRect* scroll = scrollRect.Get();
  if (engine::RectTransform* content = scroll != nullptr ? scroll->Content() : nullptr) {
    content->SetAnchoredPosition({0, y});
  }
}

void UIGacha::SetGacha(std::shared_ptr<ShoppingBag> shopBag) {
  if (costumeMgr == nullptr) costumeMgr = CostumeDataManager::CheckInstance();
  // No bag, or a stack with none left to open: nothing may be drawn for free.
  if (!shopBag || shopBag->quantity <= 0 || costumeMgr == nullptr) {
    Hide();
    RefreshHud();
    return;
  }
  const int bagType = shopBag->bagType;
  // Records the row index before any draw, so that CheckBagLevelUp can tell afterwards whether the
  // draws changed it. 0 stands for a bag that has no levels.
  _bagLevel = 0;
  if (bagType == CostumeDataManager::kLevelledBag) {
    const ShoppingBagData* row = costumeMgr->GetBagDataByType(bagType);
    _bagLevel = row != nullptr ? row->idx : 0;
  }
  ReSetScroll(engine::Vector2{0, 0}, false);

  if (tutorialMgr == nullptr) tutorialMgr = TutorialManager::CheckInstance();
  const bool tutorial = tutorialMgr != nullptr && tutorialMgr->IsRunningTutorial();
  const bool one = tutorial || _isAdReward;
  // A stack of 12 is opened with 12 draws in one go; the tutorial and an ad reward draw once,
  // however large the stack is.
  const int draws = one ? 1 : shopBag->quantity;
  engine::Analytics& analytics = engine::Services::GetAnalytics();
  std::vector<CostumeDataManager::GachaResult> results;
  for (int i = 0; i < draws; ++i) {
    // An ad draw and an ordinary draw are logged under different events, and a tutorial draw that
    // is not an ad reward is not logged. Logging comes before the draw, so an attempt that then
    // fails is counted too.
    if (_isAdReward) {
      analytics.LogEvent("ad_process", "gacha_" + std::to_string(bagType));
    } else if (!one) {
      analytics.LogEvent("gacha", std::to_string(bagType));
    }
    try {
      CostumeDataManager::GachaResult result = costumeMgr->StartCostumeGacha(*shopBag);
      // An empty box took no bag; the bags after it would draw from it again.
      if (!result.first) break;
      results.push_back(std::move(result));
    } catch (const std::exception& e) {
      // The failed draw took no bag: what was drawn before it is the player's and is shown.
      engine::Log::Error("Bag opening stopped: {}", e.what());
      break;
    }
  }
  // Done before the results are examined, so the main screen is updated on every way out below.
  RefreshHud();
  _listCostume.clear();

  if (results.empty()) {
    engine::Log::Error("Item is Null");
    Hide();
    return;
  }
  // Goes by the results, not the stack: a larger stack whose drawing stopped after one success
  // also lands here.
  if (results.size() == 1) {
    const Item_Box_Data& item = *results.front().first;
    if (item.reward_type != kCostumeReward) {
      engine::Log::Error("Item is Null{}", item.reward_type);
      Hide();
      return;
    }
    ShowSingle(costumeMgr->GetCostumeByIdx(item.reward_value));
    _gachaEffectCoroutine = StartCoroutine(OpenShoppingBagEffect(bagType, 0));
    return;
  }
  // Parallel lists: costumes[i] and bonus[i] come from the same draw, so an item without a cell
  // must be left out of both.
  std::vector<std::shared_ptr<Costume>> costumes;
  std::vector<bool> bonus;
  for (const CostumeDataManager::GachaResult& result : results) {
    // Granted like any other draw; only costumes have a cell to show.
    if (result.first->reward_type != kCostumeReward) {
      engine::Log::Warning("Bag opening: an item of reward type {} has no cell to show",
                           result.first->reward_type);
      continue;
    }
    costumes.push_back(costumeMgr->GetCostumeByIdx(result.first->reward_value));
    bonus.push_back(result.second);
  }
  // Happens when every draw gave something other than a costume. A single costume left among
  // several results still goes to the grid.
  if (costumes.empty()) {
    Hide();
    return;
  }
  ShowGrid(costumes, bonus, bagType);
  _gachaEffectCoroutine = StartCoroutine(OpenShoppingBagsEffect(_listCostume, 0, bagType));
}

void UIGacha::ShowSingle(const std::shared_ptr<Costume>& costume) {
  UICostumeListDP* cell = DP.Get();
  if (cell == nullptr) return;
  cell->SetDP(costume, true, CostumeListUI_Type::none);
  if (engine::Text* name = title.Get()) {
    name->SetText(LanguageData::LoadStr(
        costumeMgr->GetCostumeInfo(costume->costumeNum, costume->grade).costume_name));
  }
  // Filled but fully transparent; OpenShoppingBagEffect fades it in while it grows.
  Whiten(*cell, 0);
}

UICostumeListDP* UIGacha::GridCell(std::size_t i) {
  // Cells are kept from one opening to the next, and new ones are made only when the grid needs
  // more than before.
  if (i < DPs.size() && DPs[i]) return DPs[i].Get();
  // Made outside the content: placing a cell counts the cells shown in it.
  auto made =
      engine::Assets::Instantiate<StageTemplates::Builder>(preDP, GetWorld(), &GetTransform());
  engine::GameObject* go = made ? *made : nullptr;
  UICostumeListDP* cell = go != nullptr ? go->GetComponent<UICostumeListDP>() : nullptr;
  if (cell == nullptr) {
    engine::Log::Error("Bag opening: no costume cell template {}", preDP);
    return nullptr;
  }
  SetVerticalHorizonDP(*go, kColumns, ScrollDirection::TopToBottom, kCellStart, kCellGap);
  // Centred as the wardrobe's cells are, so that the reveal grows each cell about its middle.
  if (auto* rect = dynamic_cast<engine::RectTransform*>(&go->GetTransform())) {
    Extensions::SetPivot(*rect, {0.5f, 0.5f}, true);
  }
  // A cell that no longer exists is replaced at its own index, so the positions of the others do
  // not shift.
  if (i < DPs.size()) {
    DPs[i] = cell;
  } else {
    DPs.emplace_back(cell);
  }
  return cell;
}

void UIGacha::ShowGrid(const std::vector<std::shared_ptr<Costume>>& costumes,
                       const std::vector<bool>& bonus, int bagType) {
  engine::GameObject* window = GridWindow();
  SetShown(window, true);
  // Off until the reveal ends or is skipped.
  SetGridTouch(false);
  const int n = static_cast<int>(costumes.size());
  if (window != nullptr) {
    if (auto* rect = dynamic_cast<engine::RectTransform*>(&window->GetTransform())) {
      // A result that does not fill one row is shifted by one kGridShift for each empty column:
      // with one column missing that is a single step, and from a full row on it is 0.
      const float x = n <= kColumns - 1 ? static_cast<float>(kColumns - n) * kGridShift : 0;
      rect->SetAnchoredPosition({x, kGridTop});
    }
  }
  if (engine::Text* heading = title.Get()) heading->SetText(LanguageData::LoadStr("new_costume"));
  for (std::size_t i = 0; i < costumes.size(); ++i) {
    // A reused cell is shown before the next new one is placed after it.
    if (i < DPs.size() && DPs[i]) SetShown(DPs[i].Get(), true);
    UICostumeListDP* cell = GridCell(i);
    // The remaining costumes have been granted already; they just get no cell.
    if (cell == nullptr) break;
    cell->SetRewardDP(costumes[i], bonus[i], bagType);
    cell->GetGameObject().SetActive(true);
    _listCostume.emplace_back(cell);
  }
  // All cells of this opening are on while the scroll range is worked out, and only then hidden
  // again. The reveal brings them up one at a time.
  for (const auto& cell : _listCostume) SetShown(cell.Get(), true);
  SetVerticalHorizonScroll(kColumns, kCellStart.x, kCellStart.y);
  for (const auto& cell : DPs) SetShown(cell.Get(), false);
}

engine::Routine UIGacha::OpenBag(int bagType) {
  if (engine::Image* background = mainBg.Get()) background->SetColor(kBackgroundTint);
  // Bag types count from 1 and the list from 0, so type 1 plays bag[0]. A type outside the list
  // has no animation.
  engine::GameObject* animation =
      bagType >= 1 && bagType <= static_cast<int>(bag.size()) ? bag[bagType - 1].Get() : nullptr;
  SetShown(animation, true);
  if (SoundManager* sound = soundMgr.Get()) sound->PlaySound(EffectSoundType::effectShoppingBag);
  engine::Animator* opening =
      animation != nullptr ? animation->GetComponentInChildren<engine::Animator>(true) : nullptr;
  // Both reveals wait here until the opening animation has reached kBagOpenedAt.
  co_await engine::WaitForNormalizedTime(engine::Ref<engine::Animator>(opening), kBagOpenedAt);
}

engine::Routine UIGacha::OpenShoppingBagEffect(int bagNum, int /*grade*/) {
  co_await OpenBag(bagNum);
  if (engine::ParticleSystem* effect = particle.Get()) {
    effect->GetGameObject().SetActive(true);
    effect->Play();
  }
  UICostumeListDP* cell = DP.Get();
  if (cell != nullptr) {
    cell->GetGameObject().SetActive(true);
    // Kept as a Ref and read again after each wait, because the animator may disappear between
    // frames.
    const engine::Ref<engine::Animator> growth(AnimatorIn(cell));
    float t = 0;
    while (true) {
      const engine::Animator* animator = growth.Get();
      // Without a playing growth the cell is grown at once rather than waiting for ever.
      t = animator != nullptr && animator->HasController() && animator->IsActiveAndEnabled()
              ? animator->GetCurrentAnimatorStateInfo(0).normalizedTime
              : 2.0f;
      if (t > 1) break;
      // The animation's progress drives both values: at t = 0.5 the pictures are half opaque and
      // the cell has half of its final width and height.
      Whiten(*cell, t);
      cell->GetTransform().SetLocalScale({kSingleGrowth * t, kSingleGrowth * t, 1});
      co_await engine::NextFrame{};
    }
    // Sets the exact end state, since the last frame inside the loop may stop anywhere short of 1.
    Whiten(*cell, 1);
    cell->GetTransform().SetLocalScale({kSingleGrowth, kSingleGrowth, kSingleGrowth});
  }
  SetShown(title.Get(), true);
  co_await engine::WaitForSeconds(kTitleToConfirm);
  if (UIMenuButton* button = confirm.Get()) button->ImageActive(true);
  co_await engine::NextFrame{};
}

// Takes its own copy of the list, so clearing _listCostume does not disturb the loop over the
// cells.
engine::Routine UIGacha::OpenShoppingBagsEffect(
    std::vector<engine::Ref<UICostumeListDP>> listRewardCostume, int /*maxGrade*/, int bagType) {
  co_await OpenBag(bagType);
  if (engine::ParticleSystem* effect = particle.Get()) {
    effect->GetGameObject().SetActive(true);
    effect->Play();
  }
  SetShown(title.Get(), true);
  engine::Ref<UIGacha> self(this);
  if (UIMenuButton* skip = SkipButton()) {
    // Cleared first so that one tap runs SkipEffect once.
    skip->ClearAction();
    skip->SetAction([self] {
      if (UIGacha* screen = self.Get()) screen->SkipEffect();
    });
  }
  int count = 0;
  co_await engine::WaitForSeconds(kRevealWait);
  const int n = static_cast<int>(listRewardCostume.size());
  while (count < n) {
    // A cell that is gone is passed over, but its turn still takes the usual wait.
    if (UICostumeListDP* cell = listRewardCostume[count].Get()) cell->StartReward();
    co_await engine::WaitForSeconds(kRevealWait);
    ++count;
    // From the fourth row on the grid follows the reveal row by row.
    if (count >= kColumns * 3 && count % kColumns == 1) {
      // At 3 * kColumns + 1 cells the division gives 3, so the content moves one row step as the
      // fourth row begins; a row later it moves two.
      MoveContent(static_cast<float>(count / kColumns - 2) * kRowStep);
    }
  }
  if (UIMenuButton* button = confirm.Get()) button->ImageActive(true);
  if (UIMenuButton* skip = SkipButton()) skip->ClearAction();
  SetGridTouch(true);
  co_await engine::NextFrame{};
}

// Jumps to the end of a grid reveal and leaves the screen as the coroutine would have: title and
// confirm button shown, grid touchable, skip action gone.
void UIGacha::SkipEffect() {
  if (_listCostume.empty()) return;
  SetShown(title.Get(), true);
  if (UIMenuButton* button = confirm.Get()) button->ImageActive(true);
  // Stopped before the cells are finished, so that the loop cannot start another cell's reveal
  // afterwards.
  StopCoroutine(_gachaEffectCoroutine);
  _gachaEffectCoroutine = {};
  for (const auto& cell : _listCostume) {
    if (UICostumeListDP* c = cell.Get()) c->SkipEffect();
  }
  const int n = static_cast<int>(_listCostume.size());
  // Rounds up, so a partly filled row counts: 3 * kColumns + 1 cells make 4 rows and move the
  // content by one step, the same place the unskipped reveal reaches.
  const int rows = (n + kColumns - 1) / kColumns;
  // A grid of three rows or fewer stays at its top: nothing springs a content moved past its
  // top back into the window.
  MoveContent(std::max(0.0f, static_cast<float>(rows - 3) * kRowStep));
  SetGridTouch(true);
  // An empty list makes a further call return at the top.
  _listCostume.clear();
  if (UIMenuButton* skip = SkipButton()) skip->ClearAction();
}

void UIGacha::CheckBagLevelUp() {
  if (_bagLevel == 0) return;
  if (costumeMgr == nullptr) costumeMgr = CostumeDataManager::CheckInstance();
  const ShoppingBagData* row = costumeMgr != nullptr
                                   ? costumeMgr->GetBagDataByType(CostumeDataManager::kLevelledBag)
                                   : nullptr;
  // Compares the row now in force with the one recorded before the draws: if 3 was recorded and
  // the row is now 4, the level-up screen opens with 3 and 4. An unchanged row opens nothing.
  if (row == nullptr || row->idx == _bagLevel) return;
  ManagerCheck();
  StageManager* stage = stageMgr.Get();
  if (stage == nullptr) stage = StageManager::CheckInstance();
  if (stage != nullptr) stage->OpenShopBagLevelUp(_bagLevel, row->idx);
}

}  // namespace game
