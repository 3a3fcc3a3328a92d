#include "app/AutoPlayer.h"

#include <fmt/format.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "data/DataManager.h"
#include "engine/FramePhase.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PointerEventData.h"
#include "engine/UIDriver.h"
#include "stage/Cover_Button.h"
#include "stage/Interect_Object.h"
#include "stage/OrderManager.h"
#include "stage/StageManager.h"
#include "stage/Tip.h"
#include "stage/WorkBenchButton.h"
#include "tutorial/TutorialManager.h"
#include "ui/UIMain.h"
#include "ui/common/PopupButton.h"
#include "ui/common/PopupTutorialText.h"
#include "ui/common/UIMenuButton.h"
#include "ui/costume/UICostume.h"
#include "ui/option/UIOption.h"
#include "ui/package/UIGacha.h"
#include "ui/package/UIPackageShop.h"
#include "ui/shop/UIEfficient.h"
#include "ui/shop/UIHelpShop.h"
#include "ui/shop/UIManagement.h"
#include "ui/special/UIReview.h"
#include "ui/special/UISpecial.h"
#include "ui/special/UISpecialBase.h"
#include "ui/special/UISpecialReward.h"
#include "ui/special/UISubscribe.h"
#include "ui/stage/PopupMenu.h"
#include "ui/stage/UILocationPass.h"
#include "ui/stage/UIOpenClear.h"
#include "ui/stage/UIStage.h"
#include "ui/stage/UIStageDP.h"
#include "ui/stage/UIUpgrade.h"
#include "ui/stage/UIUpgradeDP.h"

namespace game {
namespace {

constexpr const char* kCloseButton = "buttonClose";

bool IsZero(const CustomNumeric& amount) {
  return amount.NumericPart().IsZero();
}

int DishOf(const AutoPurchase& offer) {
  const Interect_Object* station = offer.station.Get();
  return station != nullptr ? station->foodNum : 0;
}

int LevelOf(const Interect_Object* station) {
  return station != nullptr && station->currentFoodData ? station->currentFoodData->foodLevel : 0;
}

engine::GameObject* Shown(engine::GameObject* go) {
  return go != nullptr && go->ActiveInHierarchy() ? go : nullptr;
}

template <typename T>
engine::GameObject* ShownObject(const engine::Ref<T>& ref) {
  T* part = ref.Get();
  return part != nullptr ? Shown(&part->GetGameObject()) : nullptr;
}

}  // namespace

AutoPlayer::AutoPlayer(engine::World& world, Printer print)
    : world_(world), print_(std::move(print)), tapper_(world) {
  nextAct_ = world_.GetClock().RealTime() + kActSeconds;
  system_ = world_.AddSystem(engine::FramePhase::Input, [this] { Step(); });
}

AutoPlayer::~AutoPlayer() {
  world_.RemoveSystem(system_);
}

void AutoPlayer::Step() {
  tapper_.Step();
  if (paused) return;
  const bool held = TutorialHolds();
  if (stepHeld_ && !held) stepLetGo_ = true;
  stepHeld_ = held;
  if (!Busy() && PlayTutorial()) return;
  if (Busy()) {
    RunPlan();
    return;
  }
  const double now = world_.GetClock().RealTime();
  if (now < nextAct_) return;
  nextAct_ = now + kActSeconds;
  Act();
}

bool AutoPlayer::TutorialHolds() {
  const TutorialManager* tutorial = TutorialManager::CheckInstance();
  return tutorial != nullptr && tutorial->IsRunningTutorial();
}

std::optional<std::size_t> AutoPlayer::ChooseCheapest(const std::vector<AutoPurchase>& offers,
                                                      const CustomNumeric& money) {
  std::optional<std::size_t> best;
  for (std::size_t i = 0; i < offers.size(); ++i) {
    if (offers[i].price > money) continue;
    if (!best || offers[i].price < offers[*best].price) best = i;
  }
  return best;
}

engine::GameObject* AutoPlayer::FurnitureOf(const Interect_Object& station) {
  for (const engine::Ref<engine::Transform>& piece : station.Furnitures) {
    if (engine::Transform* t = piece.Get()) {
      if (engine::GameObject* shown = Shown(&t->GetGameObject())) return shown;
    }
  }
  return nullptr;
}

engine::GameObject* AutoPlayer::PopupButtonOf(const Interect_Object& station) {
  engine::GameObject* popup = Shown(station.isLearn ? station.menuInfo.Get() : station.learn.Get());
  if (popup == nullptr) return nullptr;
  auto* button = popup->GetComponentInChildren<WorkBenchButton>();
  return button != nullptr ? Shown(&button->GetGameObject()) : nullptr;
}

engine::GameObject* AutoPlayer::HudUpgradeButton(const UIMain& hud) {
  return ShownObject(hud.Upgrade);
}

engine::GameObject* AutoPlayer::ListBuyButton(const UIMain& hud, const Upgrade_Data& up) {
  const UIUpgrade* list = hud.UpgradeObj.Get();
  if (list == nullptr || !list->GetGameObject().ActiveInHierarchy()) return nullptr;
  for (const engine::Ref<UIUpgradeDP>& held : list->_listDp) {
    const UIUpgradeDP* row = held.Get();
    if (row == nullptr || row->upData.get() != &up) continue;
    if (engine::GameObject* shown = ShownObject(row->button)) return shown;
  }
  return nullptr;
}

engine::GameObject* AutoPlayer::ListCloseButton(const UIMain& hud) {
  const UIUpgrade* list = hud.UpgradeObj.Get();
  return list != nullptr ? ShownObject(list->closeButton) : nullptr;
}

Cover_Button* AutoPlayer::WaitingCover(const StageManager& stage) {
  for (const engine::Ref<engine::Transform>* root :
       {&stage.Characters, &stage.Tables, &stage.InterObject}) {
    engine::Transform* at = root->Get();
    if (at == nullptr) continue;
    for (Cover_Button* cover : at->GetGameObject().GetComponentsInChildren<Cover_Button>()) {
      if (cover->IsWaiting()) return cover;
    }
  }
  return nullptr;
}

void AutoPlayer::TapToStationPopup(engine::World& world) {
  StageManager* stage = StageManager::CheckInstance();
  engine::Transform* root = stage != nullptr ? stage->InterObject.Get() : nullptr;
  if (root == nullptr) throw std::runtime_error("no stage with stations is open");
  for (Interect_Object* station :
       root->GetGameObject().GetComponentsInChildren<Interect_Object>()) {
    if (!station->isLearn) continue;
    engine::UIDriver finger(world);
    if (PopupButtonOf(*station) == nullptr) {
      engine::GameObject* furniture = FurnitureOf(*station);
      if (furniture == nullptr) throw std::runtime_error("the station shows no furniture");
      finger.Tap(*furniture);
    }
    finger.Advance(0.5);
    return;
  }
  throw std::runtime_error("no station has a learned dish");
}

void AutoPlayer::TapToUpgradeList(engine::World& world) {
  StageManager* stage = StageManager::CheckInstance();
  UIMain* hud = stage != nullptr ? stage->GetMainUI() : nullptr;
  engine::GameObject* button = hud != nullptr ? HudUpgradeButton(*hud) : nullptr;
  if (button == nullptr) throw std::runtime_error("the HUD shows no upgrade button");
  engine::UIDriver finger(world);
  finger.Tap(*button);
  finger.Advance(1.0);
}

UIMain& AutoPlayer::TapHudButton(engine::World& world, engine::Ref<UIMenuButton> UIMain::*field,
                                 const char* what, double seconds) {
  StageManager* stage = StageManager::CheckInstance();
  UIMain* hud = stage != nullptr ? stage->GetMainUI() : nullptr;
  UIMenuButton* button = hud != nullptr ? (hud->*field).Get() : nullptr;
  if (button == nullptr || !button->GetGameObject().ActiveInHierarchy()) {
    throw std::runtime_error(std::string("the HUD shows no ") + what + " button");
  }
  engine::UIDriver finger(world);
  finger.Tap(button->GetGameObject());
  finger.Advance(seconds);
  return *hud;
}

void AutoPlayer::TapToToys(engine::World& world) {
  TapHudButton(world, &UIMain::Toy, "toy");
}

void AutoPlayer::TapToBoostShop(engine::World& world) {
  TapHudButton(world, &UIMain::efficient, "boost-shop");
}

void AutoPlayer::TapToPackageShop(engine::World& world) {
  TapHudButton(world, &UIMain::packageShop, "shop");
}

void AutoPlayer::TapToSpecialShop(engine::World& world) {
  TapHudButton(world, &UIMain::specialShop, "special-shop");
}

std::vector<AutoPurchase> AutoPlayer::Offers() const {
  std::vector<AutoPurchase> offers;
  StageManager* stage = StageManager::CheckInstance();
  OrderManager* orders = OrderManager::CheckInstance();
  if (stage == nullptr || !stage->IsSetUp() || orders == nullptr) return offers;

  // The station pop-ups stay shut until the stage's first order has been taken, except on a
  // new stage whose first dish is still to be learned: no order comes before it is.
  const bool noneLearned =
      orders->currentFoodDataList &&
      std::none_of(orders->currentFoodDataList->begin(), orders->currentFoodDataList->end(),
                   [](const std::shared_ptr<Food_Data>& dish) { return dish && dish->isLearn; });
  if (!stage->isFirst_Order || noneLearned) {
    if (engine::Transform* root = stage->InterObject.Get()) {
      for (Interect_Object* station :
           root->GetGameObject().GetComponentsInChildren<Interect_Object>()) {
        // The price the station's own mark tests against.
        std::optional<CustomNumeric> price = station->NextPrice();
        if (!price) continue;
        AutoPurchase offer;
        offer.station = engine::Ref<Interect_Object>(station);
        offer.kind =
            station->isLearn ? AutoPurchase::Kind::LevelDish : AutoPurchase::Kind::LearnDish;
        offer.price = *price;
        offers.push_back(std::move(offer));
      }
    }
  }
  // The upgrade list's first row: the first upgrade not bought, in table order.
  if (std::shared_ptr<Upgrade_Data> up = orders->GetFirstUpgradeData(); up && up->price) {
    AutoPurchase offer;
    offer.kind = AutoPurchase::Kind::Upgrade;
    offer.price = orders->GetUpgradePrice(*up);
    offer.upgrade = std::move(up);
    offers.push_back(std::move(offer));
  }
  return offers;
}

void AutoPlayer::Act() {
  StageManager* stage = StageManager::CheckInstance();
  DataManager* data = DataManager::CheckInstance();
  if (stage == nullptr || !stage->IsSetUp() || data == nullptr || Busy()) return;
  if (PlayScreens(*stage)) return;
  // A new stage without its card still waits for the open button's step.
  if (!stage->Enabled()) {
    stage->OpenStage();
    Print("opened the stage");
  }
  // A step may let go with its screen still open (the wardrobe once its costume's pop-up is
  // shut, the boost shop after its item is used): a player shuts it before playing on, and
  // its dim would take every tap on the floor.
  if (!TutorialHolds() && (shops || stepLetGo_)) {
    if (CloseOpenScreen(*stage)) return;
    stepLetGo_ = false;
  }
  // While a step holds the player, only the stage's own cards are played.
  if (TutorialHolds() || !shops) return;
  CollectTips(*stage);
  if (OpenCovers(*stage)) return;
  const std::vector<AutoPurchase> offers = Offers();
  if (std::optional<std::size_t> pick = ChooseCheapest(offers, *data->GetUserDollarData())) {
    Buy(offers[*pick]);
  }
}

bool AutoPlayer::Buy(const AutoPurchase& offer) {
  if (Busy()) return false;
  StageManager* stage = StageManager::CheckInstance();
  if (stage == nullptr) return false;
  const int dish = DishOf(offer);
  engine::Ref<Interect_Object> station = offer.station;
  switch (offer.kind) {
    case AutoPurchase::Kind::LearnDish:
    case AutoPurchase::Kind::LevelDish: {
      Interect_Object* at = station.Get();
      if (at == nullptr) return false;
      const bool learning = offer.kind == AutoPurchase::Kind::LearnDish;
      if (PopupButtonOf(*at) == nullptr) {
        plan_.push_back({fmt::format("the furniture of station {}", dish), [station] {
                           Interect_Object* s = station.Get();
                           return s != nullptr ? FurnitureOf(*s) : nullptr;
                         }});
      }
      plan_.push_back(
          {fmt::format("the {} button of station {}", learning ? "learn" : "level", dish),
           [station] {
             Interect_Object* s = station.Get();
             return s != nullptr ? PopupButtonOf(*s) : nullptr;
           }});
      // A level pop-up stays open over the floor; a second tap on the furniture shuts it.
      plan_.push_back({fmt::format("the furniture of station {}", dish),
                       [station] {
                         Interect_Object* s = station.Get();
                         return s != nullptr && PopupButtonOf(*s) != nullptr ? FurnitureOf(*s)
                                                                             : nullptr;
                       },
                       true});
      break;
    }
    case AutoPurchase::Kind::Upgrade: {
      engine::Ref<UIMain> hud(stage->GetMainUI());
      if (!hud || !offer.upgrade) return false;
      std::weak_ptr<Upgrade_Data> up = offer.upgrade;
      if (ListBuyButton(*hud, *offer.upgrade) == nullptr) {
        plan_.push_back({"the HUD's upgrade button", [hud] {
                           UIMain* h = hud.Get();
                           return h != nullptr ? HudUpgradeButton(*h) : nullptr;
                         }});
      }
      plan_.push_back(
          {fmt::format("the buy button of upgrade {}", offer.upgrade->upgradeName.value_or("?")),
           [hud, up] {
             UIMain* h = hud.Get();
             std::shared_ptr<Upgrade_Data> row = up.lock();
             return h != nullptr && row ? ListBuyButton(*h, *row) : nullptr;
           }});
      plan_.push_back({"the upgrade list's close button", [hud] {
                         UIMain* h = hud.Get();
                         return h != nullptr ? ListCloseButton(*h) : nullptr;
                       }});
      break;
    }
  }
  const Interect_Object* at = offer.station.Get();
  pending_ = Pending{offer, at != nullptr && at->isLearn, LevelOf(at)};
  RunPlan();
  return true;
}

void AutoPlayer::RunPlan() {
  if (tapper_.Busy()) return;
  if (plan_.empty()) {
    // The last tap has lifted: the game has taken it, or not.
    if (pending_) Finish();
    return;
  }
  TapStep step = std::move(plan_.front());
  plan_.pop_front();
  engine::GameObject* target = step.target ? step.target() : nullptr;
  if (target == nullptr && step.optional) {
    RunPlan();
    return;
  }
  if (target == nullptr || !TapButton(*target, step.what)) {
    if (target == nullptr) Print(fmt::format("could not tap {}: it is not shown", step.what));
    plan_.clear();
    pending_.reset();
  }
}

void AutoPlayer::Finish() {
  const Pending done = std::move(*pending_);
  pending_.reset();
  const AutoPurchase& offer = done.offer;
  DataManager* data = DataManager::CheckInstance();
  const std::string money = data != nullptr ? data->GetCurrentDollar() : std::string("?");
  std::string what;
  switch (offer.kind) {
    case AutoPurchase::Kind::LearnDish: {
      const Interect_Object* station = offer.station.Get();
      if (station == nullptr || !station->isLearn || done.learnedBefore) return;
      ++tally_.learned;
      what = fmt::format("learned dish {}", DishOf(offer));
      break;
    }
    case AutoPurchase::Kind::LevelDish: {
      const int level = LevelOf(offer.station.Get());
      if (level <= done.levelBefore) return;
      tally_.levelled += level - done.levelBefore;
      what = fmt::format("levelled dish {} to {}", DishOf(offer), level);
      break;
    }
    case AutoPurchase::Kind::Upgrade:
      if (!offer.upgrade || !offer.upgrade->isActive) return;
      ++tally_.upgrades;
      what = fmt::format("bought upgrade {}", offer.upgrade->upgradeName.value_or("?"));
      break;
  }
  tally_.spent = tally_.spent + offer.price;
  Print(fmt::format("{} for {}; money {}", what, offer.price.ToString(), money));
}

bool AutoPlayer::OpenCovers(StageManager& stage) {
  Cover_Button* cover = WaitingCover(stage);
  if (cover == nullptr) return false;
  const char* kind = cover->IsStaffCover() ? "staff" : cover->IsBenchCover() ? "bench" : "table";
  std::string why;
  if (tapper_.Tap(cover->GetGameObject(), &why)) {
    ++tally_.taps;
    Print(fmt::format("tapped a {} cover", kind));
    return true;
  }
  // Under the fixed camera the HUD's buttons hide parts of the floor, where a player would
  // drag the view: the cover's tap is made for it.
  const int opened = stage.OpenAllCovers();
  Print(fmt::format("opened {} cover(s) a finger cannot reach ({})", opened, why));
  return true;
}

bool AutoPlayer::TapButton(engine::GameObject& button, const std::string& what) {
  std::string why;
  if (!tapper_.Tap(button, &why)) {
    Print(fmt::format("could not tap {}: {}", what, why));
    return false;
  }
  ++tally_.taps;
  Print("tapped " + what);
  return true;
}

void AutoPlayer::CollectTips(StageManager& stage) {
  for (const engine::Ref<Tip>& held : stage.tipList) {
    Tip* tip = held.Get();
    if (tip == nullptr || !tip->GetGameObject().ActiveInHierarchy()) continue;
    if (IsZero(tip->tipPrice)) continue;
    const CustomNumeric amount = tip->tipPrice;
    engine::PointerEventData tap;
    tip->OnPointerClick(tap);
    ++tally_.tips;
    tally_.tipMoney = tally_.tipMoney + amount;
  }
}

bool AutoPlayer::PlayTutorial() {
  TutorialManager* tutorial = TutorialManager::CheckInstance();
  // While nothing waits for a tap the round goes on to Act, which plays only the stage's
  // cards while a step holds the player.
  if (tutorial == nullptr || tapper_.Busy()) return false;
  const double now = world_.GetClock().RealTime();
  if (now < nextTutorialTap_) return false;
  if (tutorial->BubbleWaiting()) {
    PopupTutorialText* bubble = tutorial->popupTutorialText.Get();
    PopupButton* panel = bubble != nullptr ? bubble->touchPanel.Get() : nullptr;
    if (panel != nullptr && tapper_.Tap(panel->GetGameObject())) {
      ++tally_.taps;
      ++tally_.bubbleTaps;
      nextTutorialTap_ = now + kTutorialTapSeconds;
      Print("tapped the tutorial's bubble");
    }
    return true;
  }
  engine::Transform* lit = tutorial->LitTarget();
  if (lit == nullptr) return false;
  const bool again = lit == litTapped_.Get() && tutorial->spotCount == litSpot_;
  if (again && now < litTappedAt_ + kRetapSeconds) return false;
  std::string why;
  const std::string what = "the lit " + lit->GetGameObject().Name();
  if (!tapper_.Tap(lit->GetGameObject(), &why)) {
    Print(fmt::format("could not tap {}: {}", what, why));
    nextTutorialTap_ = now + kRetapSeconds;
    return false;
  }
  litTapped_ = lit;
  litSpot_ = tutorial->spotCount;
  litTappedAt_ = now;
  nextTutorialTap_ = now + kTutorialTapSeconds;
  ++tally_.taps;
  ++tally_.litTaps;
  Print("tapped " + what);
  return true;
}

bool AutoPlayer::CloseOpenScreen(StageManager& stage) {
  const UIMain* hud = stage.GetMainUI();
  if (hud == nullptr) return false;
  for (const UIBase* screen : std::initializer_list<const UIBase*>{
           hud->ToyObj.Get(), hud->CostumeObj.Get(), hud->UpgradeObj.Get(), hud->OptionObj.Get(),
           hud->ShoppingBagObj.Get(), hud->HelpBossObj.Get(), hud->EfficientObj.Get(),
           hud->PackageShopObj.Get()}) {
    if (screen == nullptr || !screen->GetGameObject().ActiveInHierarchy()) continue;
    for (UIMenuButton* button : screen->GetGameObject().GetComponentsInChildren<UIMenuButton>()) {
      if (button->GetGameObject().Name() != kCloseButton) continue;
      return TapButton(button->GetGameObject(),
                       "the close button of " + screen->GetGameObject().Name());
    }
  }
  return false;
}

bool AutoPlayer::PlayScreens(StageManager& stage) {
  if (stage.IsCleared() && clearedBy_.Get() != &stage) {
    clearedBy_ = &stage;
    ++tally_.clears;
    Print(fmt::format("cleared stage {}", clearing_.empty() ? std::string("?") : clearing_));
  }
  if (UIOpenClear* card = world_.FindObjectOfType<UIOpenClear>(true);
      card != nullptr && card->GetGameObject().ActiveInHierarchy()) {
    // The card's button shows once its reveal has played.
    UIMenuButton* button = card->button.Get();
    if (button != nullptr && button->GetGameObject().ActiveInHierarchy()) {
      TapButton(button->GetGameObject(), card->isOpen ? "the open button" : "the next button");
    }
    return true;
  }
  if (UISpecialReward* offer = world_.FindObjectOfType<UISpecialReward>(true);
      offer != nullptr && offer->GetGameObject().ActiveInHierarchy()) {
    // The gems once, by the receive button; when no ad pays, the close button.
    UIMenuButton* button =
        offerTried_.Get() == offer ? offer->buttonClose.Get() : offer->buttonRecive.Get();
    offerTried_ = offer;
    if (button != nullptr) {
      TapButton(button->GetGameObject(), button == offer->buttonClose.Get()
                                             ? "the special reward's close button"
                                             : "the special reward's receive button");
    }
    return true;
  }
  if (UISpecial* host = stage.specialUI.Get()) {
    // The video-channel invitation the tutorial opens and the request for a review: no,
    // thanks. Left open, their dim would take every later tap on the floor.
    const UISubscribe* invite = host->youTubeSub.Get();
    const UIReview* review = host->review.Get();
    for (const auto& [ask, close] : {std::pair<const UIBase*, UIMenuButton*>{
                                         invite, invite ? invite->buttonClose.Get() : nullptr},
                                     std::pair<const UIBase*, UIMenuButton*>{
                                         review, review ? review->buttonClose.Get() : nullptr}}) {
      if (ask == nullptr || !ask->GetGameObject().ActiveInHierarchy()) continue;
      if (close != nullptr) {
        TapButton(close->GetGameObject(), ask == invite ? "the invitation's close button"
                                                        : "the review request's close button");
      }
      return true;
    }
  }
  if (UISpecial* host = stage.specialUI.Get()) {
    // The seventh stage of a location ends at the end-of-location notice, not a clear: it is
    // put away once, and the stage is played on without its clear button.
    const UISpecialBase* notice = host->stageAlertUI.Get();
    if (notice != nullptr && notice->GetGameObject().ActiveInHierarchy()) {
      endOfLocation_ = &stage;
      if (UIMenuButton* confirm = notice->buttonConfirm.Get()) {
        TapButton(confirm->GetGameObject(), "the end-of-location notice's button");
      }
      return true;
    }
  }
  if (stage.IsCleared()) return true;
  UIStage* map = world_.FindObjectOfType<UIStage>(true);
  if (!TutorialHolds() && map != nullptr && stage.Enabled() &&
      map->GetGameObject().ActiveInHierarchy()) {
    // The tutorial's pass step leaves the pass open over the map: both are shut, as a player
    // would, before the stage is played on.
    UILocationPass* pass = world_.FindObjectOfType<UILocationPass>(true);
    if (pass != nullptr && pass->GetGameObject().ActiveInHierarchy()) {
      for (UIMenuButton* button : pass->GetGameObject().GetComponentsInChildren<UIMenuButton>()) {
        if (button->GetGameObject().Name() != kCloseButton) continue;
        TapButton(button->GetGameObject(), "the close button of the location pass");
        passClosed_ = true;
        return true;
      }
    }
    // A map a step opened before the goal is reached has nothing to clear yet, nor has the
    // map of a location's end.
    if (UIMenuButton* close = map->closeButton.Get();
        close != nullptr &&
        (passClosed_ || !stage.IsGoalReached() || endOfLocation_.Get() == &stage)) {
      passClosed_ = false;
      TapButton(close->GetGameObject(), "the close button of the stage map");
      return true;
    }
  }
  if (!stage.Enabled() || !stage.IsGoalReached() || map == nullptr ||
      endOfLocation_.Get() == &stage) {
    return false;
  }
  // A screen left open over the HUD is closed first.
  if (!map->GetGameObject().ActiveInHierarchy() && CloseOpenScreen(stage)) return true;
  if (!map->GetGameObject().ActiveInHierarchy()) {
    // The HUD's map button.
    map->GetGameObject().SetActive(true);
    Print("opened the stage map");
    return true;
  }
  for (const engine::Ref<UIStageDP>& held : map->listStageDP) {
    UIStageDP* dp = held.Get();
    if (dp == nullptr || dp->GetStanding() != UIStageDP::Standing::Current) continue;
    if (UIMenuButton* clear = dp->button.Get()) {
      if (!clear->isTouchEnabled) {
        // The map was opened before the goal was reached: shown again, it reads it anew.
        map->GetGameObject().SetActive(false);
        Print("closed the stage map");
        return true;
      }
      clearing_ = fmt::format("{}-{}", dp->sData.local_num, dp->sData.stage_num);
      TapButton(clear->GetGameObject(), "the clear button");
    }
  }
  return true;
}

void AutoPlayer::Print(const std::string& what) const {
  if (print_) print_(fmt::format("[{:7.2f} s] {}", world_.GetClock().RealTime(), what));
}

}  // namespace game
