/*
 * Runs the stage HUD: it wires the buttons to the screens they open and keeps money, goal gauge,
 * upgrade notice, boost and offer column up to date. Awake looks up the managers and registers the
 * HUD with the stage manager, Start calls SetMainUI for the one-time wiring, and UpdateMainUI
 * redraws whatever depends on changing data. The tutorial step decides which buttons are visible,
 * and the step scripts show some of them earlier. Ad rewards pass through OfferAd, which marks an
 * offer as taken until its payment is over.
 */
#include "ui/UIMain.h"

#include <fmt/format.h>

#include <string>
#include <utility>

#include "core/Extensions.h"
#include "core/StringHandler.h"
#include "data/DataManager.h"
#include "data/LanguageData.h"
#include "data/RShopBag.h"
#include "data/ShoppingBag.h"
#include "data/XmlLoader.h"
#include "economy/AdManager.h"
#include "economy/AddDataManager.h"
#include "economy/PackageDataManager.h"
#include "engine/Analytics.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Services.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "stage/OrderManager.h"
#include "stage/StageManager.h"
#include "tutorial/TutorialManager.h"
#include "ui/common/UIMenuButton.h"
#include "ui/costume/UICostume.h"
#include "ui/option/UIOption.h"
#include "ui/package/UIGacha.h"
#include "ui/package/UIPackageShop.h"
#include "ui/shop/UIEfficient.h"
#include "ui/shop/UIHelpShop.h"
#include "ui/shop/UIManagement.h"
#include "ui/shop/UISpecialShop.h"
#include "ui/special/UISpecialReward.h"
#include "ui/stage/UIStage.h"
#include "ui/stage/UIUpgrade.h"
#include "ui/stage/UIUpgradeDP.h"

namespace game {
namespace {

// The tutorial highlight slot of the bag slot at step 9.
constexpr int kBagSlotTarget = 0;
// UpdatePackage writes the slot only at this step, because in other stages the same slot number
// stands for another object.
constexpr int kBagSlotStep = 9;

// Lets the helpers below take a HUD part that the scene does not have.
engine::GameObject* ObjectOf(const engine::Component* part) {
  return part != nullptr ? &part->GetGameObject() : nullptr;
}

void SetShown(const engine::Component* part, bool shown) {
  if (engine::GameObject* go = ObjectOf(part)) go->SetActive(shown);
}

// Flips the object's own flag, not its visibility in the hierarchy, so two calls bring it back to
// where it was even under a hidden parent.
void Toggle(const engine::Component* screen) {
  if (engine::GameObject* go = ObjectOf(screen)) go->SetActive(!go->ActiveSelf());
}

void Show(const engine::Component* screen) {
  SetShown(screen, true);
}

// Asks the whole hierarchy: a screen whose parent is inactive is not shown, though its own flag
// may be set.
bool IsShown(const engine::Component* screen) {
  return screen != nullptr && screen->GetGameObject().ActiveInHierarchy();
}

// The first image under the direct children, hidden ones included: a button's notice mark or
// badge.
engine::Image* MarkOf(const engine::Component* button) {
  if (button == nullptr) return nullptr;
  return Extensions::GetComponentInOnlyChildren<engine::Image>(button->GetTransform(), true);
}

// The button's own picture; a path that names no sprite leaves it as it is.
void SetPicture(UIMenuButton& button, std::string_view path) {
  if (auto* image = button.GetComponent<engine::Image>()) {
    Extensions::SetImgSprite(*image, path, false);
  }
}

// "2" for 2, "1.5" for 1.5: the multipliers as the HUD writes them.
std::string Multiplier(float m) {
  // The value has to reach the formatter as a float. Then 1.1f is written "1.1"; widened to double
  // it would come out as 1.100000023841858.
  return fmt::format("{}", m);
}

// The ad bag's cool-down: the second value of the bag-shop entry as a whole number.
int AdBagCoolSeconds() {
  // A missing entry gives the default, while an entry that is there but unusable gives 0, which
  // means no waiting at all. So {"1", "30"} gives 30, and {"1"} or {"1", "30s"} gives 0.
  XmlLoader* tables = XmlLoader::CheckInstance();
  auto values = tables != nullptr ? tables->LoadEtc(StringHandler::Ggacha_shopping_bag)
                                  : std::optional<std::vector<std::string>>();
  if (!values) return UIMain::kDefaultAdBagCoolSeconds;
  if (values->size() < 2) return 0;
  int seconds = 0;
  try {
    std::size_t used = 0;
    // stoi stops at the first character that is no digit, so "30s" would pass as 30. The count of
    // characters read, 2 of 3, turns it down; text without a number or out of range throws and
    // ends in the catch.
    seconds = std::stoi((*values)[1], &used);
    if (used != (*values)[1].size()) return 0;
  } catch (const std::exception&) {
    return 0;
  }
  return seconds;
}

}  // namespace

// The managers may not exist yet, in which case the pointers stay null and later methods look
// again.
void UIMain::Awake() {
  UIBase::Awake();
  addDataMgr = AddDataManager::CheckInstance();
  orderMgr = OrderManager::CheckInstance();
  tutorialMgr = TutorialManager::CheckInstance();
  lastAdBoostAlertTime = Now();
  StageManager::getInstance()->SetMainUI(this);
}

void UIMain::Start() {
  SetMainUI();
}

// The one time source of the HUD, so the boost's end and the ad bag's cool-down are measured on
// the same clock.
engine::DateTime UIMain::Now() const {
  return GetWorld().GetClock().UtcNow();
}

// Without a user the answer is 0, the step of a new player, which keeps the gated buttons hidden.
int UIMain::TutorialStep() const {
  DataManager* data = dataMgr.Get();
  return data != nullptr && data->all_data.user ? data->GetTutorialStep() : 0;
}

// The lookup covers a manager that was made after Awake; the method is const, so the pointer found
// is not stored.
bool UIMain::TutorialRunning() const {
  TutorialManager* tutorial =
      tutorialMgr != nullptr ? tutorialMgr : TutorialManager::CheckInstance();
  return tutorial != nullptr && tutorial->IsRunningTutorial();
}

// Both must hold: a saved step that nobody is playing does not count as running.
bool UIMain::TutorialStepRuns(int step) const {
  return TutorialRunning() && TutorialStep() == step;
}

bool UIMain::AdSkip() const {
  DataManager* data = dataMgr.Get();
  return data != nullptr && data->all_data.user && data->GetAdSkip();
}

// Gives the reward directly when atOnce is set, otherwise after the ad. The offer stays pending
// when this method returns; the paying routine releases it with EndOffer, as AdBagGrant does.
void UIMain::OfferAd(AdOffer& offer, bool atOnce, std::function<void()> grant) {
  // From the reward to the payment the offer is taken: a tap meanwhile pays nothing more.
  // While the ad itself is pending the ad manager refuses a second one.
  if (offer.pending) return;
  // The flag is set before the grant, so a call that comes back here from inside the grant finds
  // the offer taken.
  if (atOnce) {
    offer.pending = true;
    grant();
    return;
  }
  // The HUD can be destroyed while the ad plays. The offer pointer leads to a member of the HUD,
  // as with bagOffer_, so the callback must test self before it reads the offer.
  engine::Ref<UIMain> self(this);
  AdOffer* taken = &offer;
  AdManager::getInstance()->ShowAd([self, taken, grant = std::move(grant)] {
    if (!self || taken->pending) return;
    taken->pending = true;
    grant();
  });
}

// Wires the HUD for the loaded user. Visibility follows the step read once at the start, while the
// actions ask for the step again when they are tapped. Without a user it returns before any button
// is wired.
void UIMain::SetMainUI() {
  ManagerCheck();
  DataManager* data = dataMgr.Get();
  if (data == nullptr || !data->all_data.user) return;
  if (addDataMgr == nullptr) addDataMgr = AddDataManager::getInstance();
  if (orderMgr == nullptr) orderMgr = OrderManager::CheckInstance();
  if (tutorialMgr == nullptr) tutorialMgr = TutorialManager::CheckInstance();
  const int s = TutorialStep();

  effectPool.clear();
  if (engine::Text* money = dollar.Get()) {
    money->SetText(data->GetCurrentDollar());
    // At step 0 the money panel stays hidden; the script of that step shows it after the first
    // purchase.
    if (s <= 0) {
      if (engine::Transform* panel = money->GetTransform().Parent()) {
        panel->GetGameObject().SetActive(false);
      }
    }
  }
  if (engine::Text* gems = dia.Get()) {
    if (engine::Transform* panel = gems->GetTransform().Parent()) {
      // Looks only at direct children that are active, so a plus button that is hidden at this
      // moment gets no action.
      if (auto* plus = Extensions::GetComponentInOnlyChildren<UIMenuButton>(*panel, false)) {
        plus->SetAction([this] {
          if (UIPackageShop* shop = PackageShopObj.Get()) shop->OpenGemFocus();
        });
      }
    }
  }

  // Kept for UpdateGoalGage, which divides by it on each refresh.
  if (StageManager* stage = stageMgr.Get()) goalLevel = stage->GetGoalLevel();
  if (engine::Image* goal = energy.Get()) goal->SetFillAmount(0);
  UpdateTextData();

  if (UIMenuButton* b = Toy.Get()) {
    // Hidden through step 5, whose own script shows the button when it is needed.
    if (s <= 5) b->GetGameObject().SetActive(false);
    b->SetAction([this] { Toggle(ToyObj.Get()); });
  }
  if (UIMenuButton* b = Costume.Get()) {
    b->SetAction([this] { Toggle(CostumeObj.Get()); });
    // A second action beside the toggle above. It checks the step at the tap, so it does nothing
    // except at step 10, where it continues from the light that step 9 left on this button.
    b->SetAction([this] {
      if (TutorialStep() != 10) return;
      if (TutorialManager* tutorial = TutorialManager::CheckInstance()) tutorial->PlayStep(10);
    });
  }
  if (UIMenuButton* b = Upgrade.Get()) {
    // At step 2 the button is hidden only if no tutorial runs. A running step 2 lights this very
    // button, and hiding it would leave the player with nothing to tap.
    if (s < 2 || (s == 2 && !TutorialRunning())) b->GetGameObject().SetActive(false);
    b->SetAction([this] { Toggle(UpgradeObj.Get()); });
  }
  // Opens the same screen as the stage info button. Both use Show, so a second tap does not close
  // it.
  if (UIMenuButton* b = Gift.Get()) b->SetAction([this] { Show(StageObj.Get()); });
  if (UIMenuButton* b = StageInfo.Get()) {
    if (s <= 2) b->GetGameObject().SetActive(false);
    b->SetAction([this] { Show(StageObj.Get()); });
  }
  if (UIMenuButton* b = Option.Get()) {
    if (s <= 2) b->GetGameObject().SetActive(false);
    b->SetAction([this] { Toggle(OptionObj.Get()); });
  }
  if (UIMenuButton* b = shoppingBag.Get()) {
    b->SetAction([this] {
      if (UIGacha* gacha = ShoppingBagObj.Get()) gacha->StartCostumeGacha();
    });
  }
  if (UIMenuButton* b = helpBoss.Get()) {
    // Set in both directions, unlike the buttons above, which are only ever hidden here: 12 hides
    // it, 13 shows it.
    b->GetGameObject().SetActive(s > 12);
    b->SetAction([this] { OpenHelpBoss(); });
  }
  if (UIMenuButton* b = efficient.Get()) {
    b->SetAction([this] { Show(EfficientObj.Get()); });
    b->GetGameObject().SetActive(s > 16);
  }

  UpdateEfficient();
  if (engine::Transform* panel = BoostListPanel()) {
    if (auto* arrow = panel->GetGameObject().GetComponentInChildren<UIMenuButton>(true)) {
      arrow->SetAction([this] { MoveEfficientPool(); });
    }
  }

  if (UIMenuButton* b = Boost.Get()) {
    if (s <= 4) b->GetGameObject().SetActive(false);
    // With ads skipped the boost has no end, so neither a tap action nor a countdown is set up.
    if (AdSkip()) {
      SetBoostInfinite();
    } else {
      b->SetAction([this] { StartAdBoost(); });
      // The old countdown is stopped first, otherwise a second wiring would leave two of them
      // running on one label.
      StopCoroutine(boostCoroutine);
      boostCoroutine = StartCoroutine(SetBoostTime());
    }
    if (auto record = data->GetUserAdData<AdBoostData>()) {
      if (engine::Text* label = BoostPriceM.Get()) label->SetText(Multiplier(record->priceM));
    }
  }

  if (UIMenuButton* b = AdReward.Get()) {
    b->SetSoundEnable(false, UIButton::ClickType::down);
    // Up to step 8 the roaming reward is left to the tutorial.
    if (s > 8) AdRewardStart(false);
  }
  if (UIMenuButton* b = specialReward.Get()) {
    b->SetAction([this] {
      // The reward screen is not a member of the HUD, so it is searched under the HUD's parent at
      // the tap, inactive objects included. A HUD without a parent searches itself.
      engine::Transform* parent = GetTransform().Parent();
      engine::GameObject& root = parent != nullptr ? parent->GetGameObject() : GetGameObject();
      Show(root.GetComponentInChildren<UISpecialReward>(true));
    });
  }
  if (UIMenuButton* b = packageShop.Get()) b->SetAction([this] { Show(PackageShopObj.Get()); });
  if (UIMenuButton* b = LastStage.Get()) {
    b->SetAction([this] {
      if (StageManager* stage = stageMgr.Get()) stage->ClearAction();
    });
  }
  // Comes last, because it fills in the values of the parts wired above.
  UpdateMainUI();
}

void UIMain::UpdateTextData() {
  DataManager* data = dataMgr.Get();
  engine::Text* name = stageName.Get();
  if (data == nullptr || name == nullptr) return;
  // Without a row for the current stage the old name stays.
  if (const Stage_Data* row = data->GetCurrentStageData()) {
    name->SetText(LanguageData::LoadStr(row->stage_name));
  }
}

// Redraws the HUD from the data and may be called any number of times: where it sets an action it
// clears the button first.
void UIMain::UpdateMainUI() {
  ManagerCheck();
  DataManager* data = dataMgr.Get();
  if (data == nullptr || !data->all_data.user) return;
  if (engine::Text* money = dollar.Get()) money->SetText(data->GetCurrentDollar());
  if (engine::Text* gems = dia.Get()) gems->SetText(std::to_string(data->GetCurrentGem()));

  UpdateGoalGage();

  if (orderMgr == nullptr) orderMgr = OrderManager::CheckInstance();
  if (UIMenuButton* b = Upgrade.Get(); b != nullptr && orderMgr != nullptr) {
    const bool available = orderMgr->IsUpgradeAvailable();
    if (engine::Image* notice = MarkOf(b)) notice->GetGameObject().SetActive(available);
    UIUpgradeDP* panel = upgradePanel.Get();
    if (available) {
      std::shared_ptr<Upgrade_Data> first = orderMgr->GetFirstUpgradeData();
      UIMenuButton* buy = panel != nullptr ? panel->button.Get() : nullptr;
      // Through step 2 the panel is neither filled nor raised, so it cannot offer an upgrade while
      // the first steps teach one.
      if (first && TutorialStep() > 2 && panel != nullptr) {
        // The order matters. Clearing after SetDirectDP would wipe any action it had put on the
        // button, and the action that hides the panel is added last so that it joins the buying
        // instead of replacing it.
        if (buy != nullptr) buy->ClearAction();
        panel->SetDirectDP(first);
        if (buy != nullptr) {
          buy->SetAction([this] {
            if (UIUpgradeDP* shown = upgradePanel.Get()) shown->GetGameObject().SetActive(false);
          });
        }
        // During a tutorial the panel is filled but not raised, so it does not come up over a lit
        // slot.
        if (!TutorialRunning()) panel->GetGameObject().SetActive(true);
      }
    } else if (panel != nullptr) {
      panel->GetGameObject().SetActive(false);
    }
  }

  if (auto record = data->GetUserAdData<AdBoostData>()) {
    if (engine::Text* label = BoostPriceM.Get()) label->SetText("x" + Multiplier(record->priceM));
    // Looked at on each refresh: a boost whose end has passed makes the HUD call for a new one.
    if (record->endTime < Now()) PlayBoostAlert();
  }
  // Repeated here and not only in the wiring, so an ad skip gained during the stage takes effect
  // at the next refresh.
  if (AdSkip()) SetBoostInfinite();

  if (engine::Text* total = priceM.Get()) {
    // A total of 1.5 is written "x1.5". A total of 1, also used when there is no stage, hides the
    // label.
    const float m = stageMgr ? stageMgr->GetTotalBoost() : 1.0f;
    if (m > 1) total->SetText("x" + Multiplier(m));
    total->GetGameObject().SetActive(m > 1);
  }

  UpdatePackage();

  // Closed lists are left alone; only an open one is redrawn.
  if (UIUpgrade* list = UpgradeObj.Get(); IsShown(list)) list->UpdateOperationDP();
  if (UIEfficient* shop = EfficientObj.Get(); IsShown(shop)) shop->UpdateEfficientGoods();
}

// Sets the gauge and what follows from it. With a goal of 40 and 30 food levels the fill is 0.75;
// the cast keeps the fraction that whole-number division would drop. From 1 upward the goal counts
// as reached.
void UIMain::UpdateGoalGage() {
  engine::Image* goal = energy.Get();
  if (orderMgr == nullptr) orderMgr = OrderManager::CheckInstance();
  // A stage without a goal (no menu rows) shows an empty gauge rather than dividing by 0.
  const float fill = orderMgr != nullptr && goalLevel > 0
                         ? static_cast<float>(orderMgr->GetCurrentAllFoodLevel()) / goalLevel
                         : 0.0f;
  if (goal != nullptr) goal->SetFillAmount(fill);
  engine::Image* notice = MarkOf(Gift.Get());
  if (fill >= 1) {
    StageManager* stage = stageMgr.Get();
    // In the last stage there is nothing to move on to, so the gift button gives way to the one
    // that calls ClearAction. In other stages the gift button only gets its notice mark.
    if (stage != nullptr && stage->GetIsLastStage()) {
      SetShown(Gift.Get(), false);
      SetShown(LastStage.Get(), true);
    } else if (notice != nullptr) {
      notice->GetGameObject().SetActive(true);
    }
    TutorialManager* tutorial =
        tutorialMgr != nullptr ? tutorialMgr : TutorialManager::CheckInstance();
    // The guide is hidden on each refresh while the goal is met, even if a step has shown it again
    // in between.
    if (tutorial != nullptr) {
      if (engine::GameObject* guide = tutorial->guide.Get()) guide->SetActive(false);
    }
  } else if (notice != nullptr) {
    notice->GetGameObject().SetActive(false);
  }
}

// Deals the direct offers out to the buttons in order, at most one for each group from 1 to 3,
// then gives the next button to the shopping bag and hides the rest. With four buttons and one
// offer, button 0 shows the offer, button 1 is the bag slot, and buttons 2 and 3 are hidden.
void UIMain::UpdatePackage() {
  if (directPackages.empty()) return;
  PackageDataManager* packages = PackageDataManager::getInstance();
  int lastGroup = 0;
  std::size_t bound = 0;
  for (const engine::Ref<UIMenuButton>& ref : directPackages) {
    UIMenuButton* button = ref.Get();
    if (button == nullptr) continue;
    std::shared_ptr<Package_Data> package;
    // Starts after the last group used. If group 1 is empty and group 2 has an offer, the loop
    // leaves group at 3 because the increment still runs, so lastGroup becomes 2 and the next
    // button starts at 3.
    int group = lastGroup + 1;
    for (; group <= 3 && !package; ++group) package = packages->GetDirectPackageByEps(group);
    if (!package) break;
    lastGroup = group - 1;
    // The column is redrawn often and a button may have carried another offer or the bag before,
    // so its old action has to go.
    button->ClearAction();
    SetPicture(*button, "UI/package/icon/" + package->icon_image);
    // The action holds the package by shared pointer, so the offer stays alive as long as the
    // button can be tapped.
    button->SetAction([this, package] { OpenShopPackage(*package); });
    button->GetGameObject().SetActive(true);
    if (engine::Image* badge = MarkOf(button)) badge->GetGameObject().SetActive(false);
    ++bound;
  }
  // The slot after the last offer is the bag slot; a column without one has no bag slot.
  if (bound >= directPackages.size()) return;
  UIMenuButton* bagSlot = directPackages[bound].Get();
  UpdateShoppingBag(bagSlot);
  // Step 9 of the tutorial waits for this write before it lights the bag slot.
  if (bagSlot != nullptr && TutorialStep() == kBagSlotStep) {
    TutorialManager* tutorial =
        tutorialMgr != nullptr ? tutorialMgr : TutorialManager::CheckInstance();
    if (tutorial != nullptr) tutorial->targets[kBagSlotTarget] = &bagSlot->GetTransform();
  }
  for (std::size_t i = bound + 1; i < directPackages.size(); ++i)
    SetShown(directPackages[i].Get(), false);
}

// Shows one of three things: an owned bag with its count, the day's ad bag, or nothing. A bag
// record comes before the ad offer even when its quantity is 0, and the slot is then hidden.
void UIMain::UpdateShoppingBag(UIMenuButton* button) {
  if (button == nullptr) return;
  DataManager* data = dataMgr.Get();
  if (data == nullptr) return;
  // Cleared before the cases split, so a slot that turns from an owned bag into an ad offer does
  // not keep the old action.
  button->ClearAction();
  engine::Image* badge = MarkOf(button);
  if (std::shared_ptr<ShoppingBag> bag = data->GetFirstShopBag()) {
    if (bag->quantity > 0) {
      if (badge != nullptr) badge->GetGameObject().SetActive(true);
      SetPicture(*button, "UI/costume/shopping_icon_" + std::to_string(bag->bagType));
      button->SetText(std::to_string(bag->quantity));
      button->SetAction([this] {
        if (UIGacha* gacha = ShoppingBagObj.Get()) gacha->StartCostumeGacha();
      });
      button->GetGameObject().SetActive(true);
    } else {
      button->GetGameObject().SetActive(false);
    }
    return;
  }
  std::shared_ptr<RShopBag> today = data->GetDailyData<RShopBag>();
  // No daily record means no offer. With a cool-down of 600 seconds, a bag taken 599 seconds ago
  // keeps the slot hidden and one taken 600 seconds ago shows it. This is worked out only on a
  // refresh, so the slot does not appear by itself at that moment.
  const bool offered = today != nullptr && today->adCount > 0 &&
                       (Now() - today->adPickTime).TotalSeconds() >= AdBagCoolSeconds();
  if (!offered) {
    button->GetGameObject().SetActive(false);
    return;
  }
  if (badge != nullptr) badge->GetGameObject().SetActive(false);
  SetPicture(*button, "UI/costume/shopping_icon_ad");
  button->SetAction([this] { StartAdGacha(); });
  button->GetGameObject().SetActive(true);
}

void UIMain::StartAdGacha() {
  DataManager* data = dataMgr.Get();
  if (data == nullptr) return;
  // Read again at the tap, as the slot shows the state of the last refresh.
  std::shared_ptr<RShopBag> today = data->GetDailyData<RShopBag>();
  if (today == nullptr || today->adCount <= 0) {
    // The day's ad bags are gone since the slot was drawn: the refresh hides it.
    UpdateMainUI();
    return;
  }
  engine::Ref<UIMain> self(this);
  // With ads skipped the grant starts right away, otherwise after the ad. The payment runs as a
  // coroutine of the HUD, so it is started only if the HUD still exists.
  OfferAd(bagOffer_, AdSkip(), [self] {
    if (UIMain* hud = self.Get()) hud->StartCoroutine(hud->AdBagGrant());
  });
}

// The offer is released only after the payment, so further taps during the pause are turned away
// by OfferAd.
engine::Routine UIMain::AdBagGrant() {
  co_await engine::WaitForSeconds(0.2);
  GrantAdBag();
  EndOffer(bagOffer_);
}

void UIMain::GrantAdBag() {
  DataManager* data = dataMgr.Get();
  if (data == nullptr || !data->all_data.user) return;
  // Counted again at the grant: another road may have taken the day's last ad bag meanwhile.
  std::shared_ptr<RShopBag> today = data->GetDailyData<RShopBag>();
  // Nothing is paid or counted here; the refresh brings the slot in line with the record.
  if (today == nullptr || today->adCount <= 0) {
    engine::Log::Warning("Ad bag granted with none left today");
    UpdateMainUI();
    return;
  }
  // Ad bags are always of type 1. A player without such a record gets one, added to the user data
  // before it is counted up.
  std::shared_ptr<ShoppingBag> bag = data->GetShopBagByType(1);
  if (bag == nullptr) {
    engine::Log::Warning("ShopBagNullError: the type-1 bag record is made");
    bag = std::make_shared<ShoppingBag>();
    bag->bagType = 1;
    data->AddUserData<ShoppingBag>(bag);
  }
  // The day's count, the start of the next cool-down and the bag itself change together, before
  // the opening begins, so GachaStart is handed a record that already holds the new bag.
  today->adCount -= 1;
  today->adPickTime = Now();
  bag->quantity += 1;
  if (StageManager* stage = stageMgr.Get()) {
    stage->GachaStart(bag, true);
  } else {
    // Without a stage there is no opening; the bag stays in the record and the refresh shows it in
    // the slot.
    UpdateMainUI();
  }
}

// The analytics event is sent whether or not a stage is there to open the page.
void UIMain::OpenShopPackage(const Package_Data& package) {
  if (StageManager* stage = stageMgr.Get()) stage->OpenPackageInfo(package.page_os_share);
  engine::Services::GetAnalytics().LogEvent("package", "direct");
}

void UIMain::OpenHelpBoss() {
  Show(HelpBossObj.Get());
}

// One open screen is enough, and a screen the HUD does not have counts as closed. A new screen has
// to be added to this list to be noticed.
bool UIMain::CheckActiveUI() const {
  return IsShown(ToyObj.Get()) || IsShown(CostumeObj.Get()) || IsShown(UpgradeObj.Get()) ||
         IsShown(StageObj.Get()) || IsShown(OptionObj.Get()) || IsShown(ShoppingBagObj.Get()) ||
         IsShown(HelpBossObj.Get()) || IsShown(EfficientObj.Get()) || IsShown(SpecialShopObj.Get());
}

}  // namespace game
