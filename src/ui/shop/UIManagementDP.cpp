/*
 * Fills one toy cell and carries out its purchase. SetDP turns a toy row, the saved toys and the
 * gem count into a ToyOffer, draws the cell for that kind of offer and binds the button to Buy
 * when there is something to buy. Buy takes the gems and starts ManagementProcess, which changes
 * the toy, plays the animations and has the parent screen refilled. The shared state is toyPrice,
 * set by SetDP and charged by Buy, paid_, which allows a refund until the toy has changed, and
 * open, which blocks a second purchase while one runs.
 */
#include "ui/shop/UIManagementDP.h"

#include <algorithm>
#include <exception>
#include <string>

#include "core/Extensions.h"
#include "data/DataManager.h"
#include "data/LanguageData.h"
#include "data/SoundManager.h"
#include "economy/AddDataManager.h"
#include "engine/Animator.h"
#include "engine/Assets.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/RectTransform.h"
#include "engine/SpriteRenderer.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "tutorial/CustomUnmask.h"
#include "tutorial/TutorialManager.h"
#include "ui/common/Palette.h"
#include "ui/common/UIMenuButton.h"
#include "ui/shop/ToyOffer.h"
#include "ui/shop/UIManagement.h"

namespace game {
namespace {

// A part that was not bound is skipped, so a cell lacking some labels can still be filled.
void Show(engine::Component* part, bool shown) {
  if (part != nullptr) part->GetGameObject().SetActive(shown);
}

void Show(engine::GameObject* object, bool shown) {
  if (object != nullptr) object->SetActive(shown);
}

// A template because sprites, images and texts share GetColor and SetColor; red, green and blue
// are kept and just the alpha changes.
template <class G>
void SetAlpha(G& graphic, float alpha) {
  engine::Color c = graphic.GetColor();
  c.a = alpha;
  graphic.SetColor(c);
}

// The label is activated even at alpha 0. SetDP passes 1 to show it at once, while the unlock
// sequence passes 0 and lets SetOpacity fade it in later.
void ShowFaded(engine::Text* label, const std::string& value, float alpha) {
  if (label == nullptr) return;
  label->SetText(value);
  SetAlpha(*label, alpha);
  label->GetGameObject().SetActive(true);
}

}  // namespace

void UIManagementDP::Awake() {
  UIBase::Awake();
  tutorialMgr = TutorialManager::CheckInstance();
  adddataMgr = AddDataManager::CheckInstance();
}

// The saved step number alone is not enough: the tutorial must also be running, so a player whose
// step merely has that value gets no scripted offer.
bool UIManagementDP::StepScriptRuns(int step) const {
  const DataManager* data = dataMgr.Get();
  return data != nullptr && data->GetTutorialStep() == step && tutorialMgr != nullptr &&
         tutorialMgr->IsRunningTutorial();
}

// The animator sits on the picture's parent, not on the picture. Null comes back when the picture,
// its parent or the animator is absent, so callers test the result.
engine::Animator* UIManagementDP::IconAnimator() const {
  const engine::Image* picture = icon.Get();
  engine::Transform* parent = picture != nullptr ? picture->GetTransform().Parent() : nullptr;
  return parent != nullptr ? parent->GetGameObject().GetComponent<engine::Animator>() : nullptr;
}

engine::Animator* UIManagementDP::LockAnimator() const {
  engine::GameObject* lock = iconLock.Get();
  return lock != nullptr ? lock->GetComponent<engine::Animator>() : nullptr;
}

// Draws the cell from scratch for this row. The same cell is refilled after each purchase, so
// whatever one kind of offer hides, grays or disables has to be put back before the next kind is
// drawn.
void UIManagementDP::SetDP(const Toy& row) {
  ManagerCheck();
  // Looked up again here so that a cell whose Awake found no instance, or has not run yet, can
  // still be filled.
  if (tutorialMgr == nullptr) tutorialMgr = TutorialManager::CheckInstance();
  if (adddataMgr == nullptr) adddataMgr = AddDataManager::CheckInstance();
  DataManager* data = dataMgr.Get();
  UIMenuButton* b = button.Get();
  if (data == nullptr || b == nullptr) return;
  toy = row;
  b->PreSetting();
  // These three labels belong to some offers and not to others; they start hidden and the branches
  // below turn on what they need.
  Show(text.Get(), false);
  Show(increase.Get(), false);
  Show(level.Get(), false);
  // Max and Locked leave without binding an action, so the former one must go first or a tap would
  // still buy the earlier row.
  b->ClearAction();
  b->SetGray(false);
  b->ButtonEnable(true);
  if (engine::Image* picture = icon.Get()) {
    Extensions::SetImgSprite(*picture, "UI/Toy/" + row.image, true);
    picture->SetMaterial(nullptr);
  }

  const int gems = data->GetCurrentGem();
  // Finds the saved record of one toy type; null means that toy is not owned.
  auto savedToy = [data](int type) {
    return data->GetUserData<Toy_Data>(
        [type](const Toy_Data& t) { return static_cast<int>(t.type) == type; });
  };
  const std::shared_ptr<Toy_Data> owned = savedToy(row.idx);
  // The toy that must be owned first also depends on the ad-skip state, so it is worked out anew
  // on each fill.
  const bool preOwned = savedToy(ToyOffer::Prerequisite(row.idx, data->GetAdSkip())) != nullptr;
  const ToyOffer offer =
      ToyOffer::For(row, owned.get(), preOwned, StepScriptRuns(UIManagement::kSecondToyStep));
  // Buy charges this field, which keeps the charge equal to the price drawn here.
  toyPrice = offer.price;

  engine::Image* priceIcon =
      Extensions::GetComponentInOnlyChildren<engine::Image>(b->GetTransform(), true);
  engine::Text* priceText = b->GetComponentInChildren<engine::Text>(true);
  auto setButtonSprite = [b](std::string_view path) {
    if (auto* own = b->GetComponent<engine::Image>()) Extensions::SetImgSprite(*own, path, false);
  };
  // Undoes what Max and Locked did on an earlier fill: the disabled standard button and the hidden
  // price mark and text.
  if (auto* standard = b->button.Get()) standard->SetEnabled(true);
  Show(priceIcon, true);
  Show(priceText, true);
  Show(cost.Get(), true);

  switch (offer.kind) {
    case ToyOffer::Kind::LevelUp:
      Show(iconLock.Get(), false);
      if (engine::Image* picture = icon.Get()) {
        // This holder carries the picture's animator, so its scale and position are put back to
        // rest here instead of staying where an animation left them.
        if (engine::Transform* holder = picture->GetTransform().Parent()) {
          holder->SetLocalScale({1, 1, 1});
          holder->SetLocalPosition({0, 0, 0});
        }
      }
      setButtonSprite(ui::Palette::kButtonGreenSprite);
      // Gray is a look, not a lock: the action is still bound below and Buy compares the gems
      // again. With a price of 300, 299 gems give gray and 300 do not.
      if (gems < toyPrice) b->SetGray(true, true);
      if (engine::Text* t = level.Get()) {
        t->SetText("Lv" + std::to_string(offer.level));
        t->GetGameObject().SetActive(true);
      }
      if (engine::Text* t = cost.Get()) t->SetText(std::to_string(toyPrice));
      // Compares this level with the next: at level 3 the texts come from ValueAt(3) and
      // ValueAt(4). Max is a separate case, so no level past the top is asked for here.
      ShowFaded(increase.Get(),
                ToyOffer::IncreaseText(row.ValueAt(offer.level), row.ValueAt(offer.level + 1)), 1);
      break;
    case ToyOffer::Kind::Max:
      Show(iconLock.Get(), false);
      if (engine::Text* t = level.Get()) {
        t->SetText(Extensions::WithValue("Lv.{0}", std::to_string(row.max_level)));
        t->GetGameObject().SetActive(true);
      }
      setButtonSprite(kMaxSprite);
      // A toy at its top level cannot be bought again: the toy manager would refuse it.
      if (auto* standard = b->button.Get()) standard->SetEnabled(false);
      b->ButtonEnable(false);
      if (engine::Text* t = cost.Get()) {
        t->SetText(LanguageData::LoadStr("max"));
        // The gem mark beside the label is hidden below, so the word moves onto its anchor point.
        if (auto* rect = dynamic_cast<engine::RectTransform*>(&t->GetTransform())) {
          rect->SetAnchoredPosition({0, 0});
        }
      }
      Show(priceIcon, false);
      break;
    case ToyOffer::Kind::Buy:
      if (engine::Image* picture = icon.Get()) {
        picture->SetMaterial(engine::Assets::LoadMaterial(ui::Palette::kGrayUIMaterial));
      }
      setButtonSprite(ui::Palette::kButtonGreenSprite);
      // A free toy skips the gem comparison, so it is not grayed for a player without gems.
      if (!offer.free && gems < toyPrice) b->SetGray(true, true);
      // A free toy shows no gem mark beside its word.
      if (offer.free) Show(priceIcon, false);
      if (engine::Text* t = cost.Get()) {
        t->SetText(offer.free ? LanguageData::LoadStr("free") : std::to_string(toyPrice));
      }
      break;
    case ToyOffer::Kind::Locked:
      if (engine::Image* picture = icon.Get()) {
        picture->SetMaterial(engine::Assets::LoadMaterial(ui::Palette::kGrayUIMaterial));
      }
      b->ButtonEnable(false);
      setButtonSprite(kLockedSprite);
      Show(priceText, false);
      Show(priceIcon, false);
      break;
  }

  // The explanation carries the value at the owned level, so a toy not yet owned keeps it hidden.
  if (owned != nullptr) {
    ShowFaded(text.Get(),
              Extensions::WithValue(LanguageData::LoadStr(row.toy_explain),
                                    ToyOffer::EffectText(row.ValueAt(offer.level))),
              1);
    b->SetAllColor(engine::Color::White());
  }

  // LevelUp and Buy alone go on to get an action. It holds a copy of the row, since the reference
  // may be gone by the time of the tap, and a Ref that is tested in case the cell is gone too.
  if (offer.kind == ToyOffer::Kind::Max || offer.kind == ToyOffer::Kind::Locked) return;
  engine::Ref<UIManagementDP> self(this);
  b->SetAction([self, row] {
    if (UIManagementDP* cell = self.Get()) cell->Buy(row);
  });
}

// The gems are taken before the toy changes. The order matters: refuse while a purchase runs,
// check the gems, charge, note the sum for a refund, then start the routine.
void UIManagementDP::Buy(const Toy& row) {
  DataManager* data = dataMgr.Get();
  if (data == nullptr || open.IsRunning()) return;
  // A tap that slips past a gray button buys nothing; there is no shortage box here.
  if (data->GetCurrentGem() < toyPrice) return;
  // The amount is a change, not a new total: a price of 300 passes -300, and a refund passes +300.
  // A price of 0 skips the call.
  if (toyPrice > 0 && !data->SetUserGemData(-toyPrice)) return;
  paid_ = toyPrice;
  open = StartCoroutine(ManagementProcess(row));
}

// During the fade-out `texts` is false, because the explanation and increase were just set to
// alpha 0 and must stay there until the fade-in.
void UIManagementDP::SetOpacity(float alpha, bool texts) {
  if (UIMenuButton* b = button.Get()) {
    engine::GameObject& go = b->GetGameObject();
    for (engine::SpriteRenderer* r : go.GetComponentsInChildren<engine::SpriteRenderer>(true))
      SetAlpha(*r, alpha);
    for (engine::Text* t : go.GetComponentsInChildren<engine::Text>(true)) SetAlpha(*t, alpha);
    for (engine::Image* i : go.GetComponentsInChildren<engine::Image>(true)) SetAlpha(*i, alpha);
  }
  if (!texts) return;
  if (engine::Text* t = text.Get()) SetAlpha(*t, alpha);
  if (engine::Text* t = increase.Get()) SetAlpha(*t, alpha);
}

// The row is taken by value because the routine outlives the call that started it. The button
// stays disabled while it runs and is enabled again on both ways out.
engine::Routine UIManagementDP::ManagementProcess(Toy row) {
  if (UIMenuButton* b = button.Get()) b->ButtonEnable(false);
  if (tutorialMgr != nullptr && (StepScriptRuns(UIManagement::kSecondToyStep) ||
                                 StepScriptRuns(UIManagement::kFirstToyStep))) {
    if (CustomUnmask* mask = tutorialMgr->customUnmask.Get())
      mask->GetGameObject().SetActive(false);
    tutorialMgr->isTouchEnabled = false;
  }

  // ToyManagement's answer picks the path: true plays the unlock sequence, false goes straight to
  // the upgrade effect. A null manager throws inside the try so that it shares the refund below.
  bool unlocked = false;
  try {
    if (adddataMgr == nullptr) throw std::runtime_error("no toy manager");
    unlocked = adddataMgr->ToyManagement(row.idx);
  } catch (const std::exception& e) {
    // The gems were charged for a toy that could not change: they go back.
    engine::Log::Error("Toy {} not bought: {}", row.idx, e.what());
    if (DataManager* data = dataMgr.Get(); data != nullptr && paid_ > 0)
      data->SetUserGemData(paid_);
    paid_ = 0;
    if (UIMenuButton* b = button.Get()) b->ButtonEnable(true);
    open = {};
    ReloadDP(row.idx);
    co_return;
  }
  // The toy has changed, so the charge is final and there is nothing left to hand back.
  paid_ = 0;
  SoundManager* sound = soundMgr.Get();

  if (unlocked) {
    if (engine::Animator* lock = LockAnimator()) lock->SetEnabled(true);
    if (sound != nullptr) sound->PlaySound(EffectSoundType::effectUnlock);
    ShowFaded(text.Get(),
              Extensions::WithValue(LanguageData::LoadStr(row.toy_explain),
                                    ToyOffer::EffectText(row.ValueAt(1))),
              0);
    ShowFaded(increase.Get(), ToyOffer::IncreaseText(row.ValueAt(1), row.ValueAt(2)), 0);
    float elapsed = 0;
    // Frame times are summed and the share is capped at 1: after 0.25 of 1.0 seconds the opacity
    // is 0.75, and a last frame that overshoots still ends at exactly 0.
    while (elapsed < kFadeOutSeconds) {
      elapsed += static_cast<float>(GetWorld().GetClock().DeltaTime());
      SetOpacity(1 - std::min(elapsed / kFadeOutSeconds, 1.0f), false);
      co_await engine::NextFrame{};
    }
    // The lock's animation began before the fade, so this waits just for what remains of it.
    co_await engine::WaitForNormalizedTime(engine::Ref<engine::Animator>(LockAnimator()), 1.0f);
    Show(cost.Get(), false);
    DataManager* data = dataMgr.Get();
    // The toy is owned now, so the next tap would be a level-up: the gems are held against
    // up_def_price, as toyPrice still has the buying price.
    if (UIMenuButton* b = button.Get();
        b != nullptr && data != nullptr && data->GetCurrentGem() < row.up_def_price) {
      b->SetGray(true, true);
    }
    if (engine::Animator* shown = IconAnimator()) shown->SetEnabled(true);
    elapsed = 0;
    // The same sum runs upwards, now with the explanation and increase: 0.2 of 0.8 seconds gives
    // an opacity of 0.25.
    while (elapsed < kFadeInSeconds) {
      elapsed += static_cast<float>(GetWorld().GetClock().DeltaTime());
      SetOpacity(std::min(elapsed / kFadeInSeconds, 1.0f), true);
      co_await engine::NextFrame{};
    }
    co_await engine::WaitForNormalizedTime(engine::Ref<engine::Animator>(IconAnimator()),
                                           kIconShownAt);
    // The gray material of an unowned toy comes off before the refill draws the cell as owned.
    if (engine::Image* picture = icon.Get()) picture->SetMaterial(nullptr);
    ReloadDP(row.idx);
  }

  // Both paths meet here. The level is read from the saved toy because the row is table data;
  // without a particle system the sound and this label update are skipped too.
  if (engine::ParticleSystem* particle = upgradeParticle.Get()) {
    particle->Play();
    if (sound != nullptr) sound->PlaySound(EffectSoundType::effectToy);
    if (adddataMgr != nullptr) {
      if (std::shared_ptr<Toy_Data> now = adddataMgr->GetUserToy(static_cast<Toy_Type>(row.idx))) {
        if (engine::Text* t = level.Get()) {
          t->SetText("Lv" + std::to_string(now->level));
          t->GetGameObject().SetActive(true);
        }
      }
    }
  }
  // Switched off before the last refill, so that the animators do not go on driving what SetDP
  // lays out.
  if (engine::Animator* a = LockAnimator()) a->SetEnabled(false);
  if (engine::Animator* a = IconAnimator()) a->SetEnabled(false);
  if (tutorialMgr != nullptr) {
    // The slot this step pointed at is emptied once the toy is bought. The second step needs its
    // script running; for the first, the saved step number is enough.
    if (StepScriptRuns(UIManagement::kSecondToyStep)) {
      tutorialMgr->targets[UIManagement::kSecondBuySlot] = nullptr;
    } else if (DataManager* data = dataMgr.Get();
               data != nullptr && data->GetTutorialStep() == UIManagement::kFirstToyStep) {
      tutorialMgr->targets[UIManagement::kBuySlot] = nullptr;
    }
  }
  open = {};
  // Enabled before the refill, not after: a toy that has just reached its top level must end up
  // disabled, which SetDP does for Max.
  if (UIMenuButton* b = button.Get()) b->ButtonEnable(true);
  ReloadDP(row.idx);
  co_await engine::NextFrame{};
}

// One purchase can touch other cells, since it changes the gems left and may provide the toy
// another one requires; hence the whole screen and not this cell.
void UIManagementDP::ReloadDP(int /*idx*/) {
  if (UIManagement* screen = GetComponentInParent<UIManagement>()) screen->ResetDP(0);
}

}  // namespace game
