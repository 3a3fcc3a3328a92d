/*
 * Runs a menu button from tap to effect, and keeps its look in step with its state. A click first
 * runs the actions bound through SetAction, then this class's own steps: sound, toggled object,
 * bound upgrade, closing of the stage map. The look helpers work on two pictures, the button's own
 * image and the first image among its children. The gem bubble is a mode of its own: StartGaugeBar
 * starts the countdown in GaugeBar and binds the tap to OnClickDia.
 */
#include "ui/common/UIMenuButton.h"

#include "core/Extensions.h"
#include "data/DataManager.h"
#include "data/LanguageData.h"
#include "data/SoundManager.h"
#include "data/Upgrade_Data.h"
#include "engine/Assets.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "stage/OrderManager.h"
#include "stage/StageManager.h"
#include "ui/common/Palette.h"
#include "ui/special/PopupOpenReward.h"
#include "ui/stage/UIStage.h"
#include "ui/stage/UIUpgrade.h"

namespace game {

namespace {

// The highest byte is red and the lowest is alpha: 0xFF8000FF gives red 1, green 128/255 (about
// 0.5), blue 0 and alpha 1.
engine::Color FromRgba(std::uint32_t rgba) {
  auto byte = [rgba](int shift) { return static_cast<float>((rgba >> shift) & 0xFFu) / 255.0f; };
  return {byte(24), byte(16), byte(8), byte(0)};
}

// The palette's assets are registered before the load, because the path passed in is one of the
// palette's own.
std::shared_ptr<const engine::Material> Material(std::string_view path) {
  ui::Palette::RegisterAssets();
  return engine::Assets::LoadMaterial(path);
}

}  // namespace

void UIMenuButton::Awake() {
  // Only PreSetting sets this flag. It does so after its own call, so that call runs in full and
  // later ones return here.
  if (isAwake) return;
  UIButton::Awake();
  // A default-made amount is already zero with no suffix: nothing to fill in.
}

void UIMenuButton::PreSetting() {
  Awake();
  isAwake = true;
}

void UIMenuButton::OnPointerDown(engine::PointerEventData& eventData) {
  UIButton::OnPointerDown(eventData);
  if (isDownSound) PlayButtonSound(ButtonSoundType::buttonDown);
}

void UIMenuButton::OnPointerUp(engine::PointerEventData& eventData) {
  UIButton::OnPointerUp(eventData);
  if (isUpSound) PlayButtonSound(ButtonSoundType::buttonUp);
}

void UIMenuButton::OnPointerClick(engine::PointerEventData& eventData) {
  // The tap's own actions come first; they may close this button's screen.
  engine::Ref<UIMenuButton> self(this);
  UIButton::OnPointerClick(eventData);
  // Tested after the bound actions, so an action that destroys the button or turns its touch off
  // also stops the steps below.
  if (!self || !isTouchEnabled || !TutorialTouchEnabled()) return;
  if (isClickSound) PlayButtonSound(ButtonSoundType::buttonClick);
  if (engine::GameObject* target = purpose.Get()) target->SetActive(!target->ActiveSelf());
  if (upData) UpgradeProcess();
  if (sData) {
    if (UIStage* map = GetComponentInParent<UIStage>()) map->GetGameObject().SetActive(false);
  }
}

void UIMenuButton::UpgradeProcess() {
  if (!upData) return;
  OrderManager* orders = OrderManager::CheckInstance();
  StageManager* stage = StageManager::CheckInstance();
  if (orders == nullptr || stage == nullptr) return;
  // Paid before it is applied: a button whose cost went out of reach buys nothing.
  if (!orders->PayUpgradeMoney(upData)) return;
  // A share of its own keeps the row alive to the end, even if upData is bound to another row
  // while the upgrade is applied.
  std::shared_ptr<Upgrade_Data> bought = upData;
  stage->OperationUpgrade(bought);
  bought->isActive = true;
  if (UIUpgrade* list = GetComponentInParent<UIUpgrade>()) {
    StopAllCoroutines();
    list->ResetDP();
  }
}

bool UIMenuButton::SetCost(const CustomNumeric& cost, bool isGrayCheck) {
  costNumeric = cost;
  if (!upData || !isGrayCheck) return true;
  ManagerCheck();
  DataManager* data = dataMgr.Get();
  // Money equal to the cost is enough: 100 against a cost of 100 passes, against 101 it grays the
  // button. Without a data manager the cost counts as out of reach.
  const bool affordable = data != nullptr && *data->GetUserDollarData() >= cost;
  SetGray(!affordable);
  return affordable;
}

void UIMenuButton::SetText(std::string_view value, std::optional<std::uint32_t> color) {
  engine::Text* label = GetComponentInChildren<engine::Text>(true);
  if (label == nullptr) return;
  // Only the exact text "0" is swapped; "00" or "0.0" would be shown as it is.
  std::string shown = value == "0" ? LanguageData::LoadStr("free") : std::string(value);
  if (color) label->SetColor(FromRgba(*color));
  label->SetText(std::move(shown));
}

// The button's own image is its background, which SetGray looks after, so the search leaves it
// out. Null when no child has a picture; the setters then do nothing.
engine::Image* UIMenuButton::FirstChildImage() const {
  return Extensions::GetComponentInOnlyChildren<engine::Image>(GetTransform());
}

void UIMenuButton::SetImage(std::string_view path, bool reSizing,
                            std::optional<engine::Vector2> size) {
  if (engine::Image* image = FirstChildImage())
    Extensions::SetImgSprite(*image, path, reSizing, size);
}

void UIMenuButton::SetImage(std::string_view path, float scale) {
  if (engine::Image* image = FirstChildImage()) Extensions::SetImgSprite(*image, path, scale);
}

void UIMenuButton::SetGray(bool set) {
  UIButton::SetGray(set);
  auto* own = GetComponent<engine::Image>();
  if (own == nullptr) return;
  ui::Palette::RegisterAssets();
  // A stage button keeps the yellow sprite in both states, and only clearing the gray resets the
  // material. With an upgrade bound as well, the green and gray pair below applies.
  if (sData && !upData) {
    Extensions::SetImgSprite(*own, ui::Palette::kButtonYellowSprite, false);
    if (!set) own->SetMaterial(nullptr);
    return;
  }
  Extensions::SetImgSprite(
      *own, set ? ui::Palette::kButtonGraySprite : ui::Palette::kButtonGreenSprite, false);
}

void UIMenuButton::SetGray(bool set, bool childImg) {
  SetGray(set);
  if (childImg) ChildLook(set);
}

// Does nothing while childImage is unset; ChangeImgColor looks the image up, SetGray does not.
void UIMenuButton::ChildLook(bool recorded) {
  engine::Image* image = childImage.Get();
  if (image == nullptr) return;
  if (recorded) {
    image->SetMaterial(preChildMtrl);
    image->SetColor(preChildColor);
  } else {
    image->SetMaterial(nullptr);
    image->SetColor(engine::Color::White());
  }
}

void UIMenuButton::ChangeImgColor(bool set) {
  if (!childImage) {
    if (engine::Image* image = FirstChildImage()) {
      childImage = image;
      const engine::Color c = preChildColor;
      // A colour already held in preChildColor wins. The image's current one is recorded only
      // while all four channels are zero, and before ChildLook can paint the image white.
      if (c.r == 0 && c.g == 0 && c.b == 0 && c.a == 0 && image->GetColor() != c) {
        preChildColor = image->GetColor();
      }
    }
  }
  ChildLook(set);
}

void UIMenuButton::SetGrayMtrl(bool set) {
  auto* own = GetComponent<engine::Image>();
  engine::Text* label = GetComponentInChildren<engine::Text>();
  if (set) {
    if (label != nullptr) {
      // The material the label has at this moment is kept before the gray one replaces it; the
      // call with false puts back what is held here.
      fontMtrl = label->FontMaterial();
      Extensions::SetTextMtrl(*label, ui::Palette::kGrayFontMaterialSpaced);
    }
    if (own != nullptr) own->SetMaterial(Material(ui::Palette::kGrayMaterial));
    return;
  }
  if (own != nullptr) own->SetMaterial(nullptr);
  if (label != nullptr) label->SetFontMaterial(fontMtrl);
}

// isSound takes the value of the latest call whatever the phase, and the close type changes
// nothing else.
void UIMenuButton::SetSoundEnable(bool enable, ClickType type) {
  isSound = enable;
  switch (type) {
    case ClickType::down:
      isDownSound = enable;
      break;
    case ClickType::click:
      isClickSound = enable;
      break;
    case ClickType::up:
      isUpSound = enable;
      break;
    case ClickType::close:
      break;
  }
}

void UIMenuButton::SetOptionButton(bool isActive) {
  if (auto* own = GetComponent<engine::Image>()) {
    Extensions::SetImgSprite(
        *own, isActive ? "UI/ui_img_settings_True" : "UI/ui_img_settings_False", false);
  }
  for (engine::Transform* child : GetTransform().Children()) {
    if (child->GetGameObject().GetComponent<engine::Image>() != nullptr) {
      child->GetGameObject().SetActive(!isActive);
      return;
    }
  }
}

void UIMenuButton::SetCloseUI(engine::GameObject* panel) {
  isSound = false;
  isDownSound = false;
  isClickSound = false;
  isUpSound = false;
  ManagerCheck();
  engine::Ref<UIMenuButton> self(this);
  engine::Ref<engine::GameObject> target(panel);
  SetAction([self, target] {
    UIMenuButton* b = self.Get();
    // The tutorial check sits in the action itself, because OnPointerClick makes its own check
    // only after the bound actions have run.
    if (b == nullptr || !TutorialTouchEnabled()) return;
    b->PlayButtonSound(ButtonSoundType::buttonClose);
    b->ResetSize();
    if (engine::GameObject* p = target.Get()) p->SetActive(false);
  });
}

void UIMenuButton::SetActiveFalse(engine::GameObject* panel) {
  engine::Ref<UIMenuButton> self(this);
  engine::Ref<engine::GameObject> target(panel);
  // The scale and the panel have an action each, so the panel is still hidden when the first one
  // has no button to reset.
  SetAction([self] {
    if (UIMenuButton* b = self.Get()) b->ResetSize();
  });
  SetAction([target] {
    if (engine::GameObject* p = target.Get()) p->SetActive(false);
  });
}

void UIMenuButton::ImageActive(bool active) {
  if (auto* own = GetComponent<engine::Image>()) own->SetRaycastTarget(active);
  GetGameObject().SetActive(active);
}

void UIMenuButton::StartGaugeBar() {
  StartCoroutine(GaugeBar(kGemBubbleSeconds));
  if (SoundManager* sound = soundMgr.Get()) sound->PlaySound(EffectSoundType::effectNReward);
  engine::Ref<UIMenuButton> self(this);
  SetAction([self] {
    if (UIMenuButton* b = self.Get()) b->OnClickDia();
  });
}

void UIMenuButton::OnClickDia() {
  ManagerCheck();
  DataManager* data = dataMgr.Get();
  if (data == nullptr) return;
  // With the ad skip the gems are credited at once and the bubble goes; otherwise the reward
  // pop-up gets the seconds left, the amount and the bubble itself.
  if (data->GetAdSkip()) {
    data->SetUserGemData(kGemBubbleGems);
    // The gems' flight to the HUD's counter comes with the HUD's reward flights.
    engine::Destroy(&GetGameObject());
    return;
  }
  PopupOpenReward::getInstance()->SetMenuReward(remainTime, kGemBubbleGems, &GetGameObject());
}

engine::Routine UIMenuButton::GaugeBar(int addTime) {
  engine::Image* found = nullptr;
  for (engine::Transform* child : GetTransform().Children()) {
    engine::Image* image = child->GetGameObject().GetComponentInChildren<engine::Image>();
    // The search does not stop at a match, so the last child with a filled image becomes the
    // gauge.
    if (image != nullptr && image->GetType() == engine::Image::Type::Filled) found = image;
  }
  gauge = found;
  // Without a gauge the routine ends before the countdown, and no timer removes the bubble.
  if (found == nullptr) co_return;
  remainTime = addTime;
  found->SetFillAmount(static_cast<float>(remainTime) / static_cast<float>(addTime));
  co_await engine::WaitForSeconds(1);
  // One step a second: with 30 seconds the fill goes from 1 to 29/30, 28/30 and so on, and the
  // thirtieth step destroys the bubble instead of drawing an empty gauge.
  while (true) {
    remainTime -= 1;
    if (remainTime <= 0) {
      engine::Destroy(&GetGameObject());
      co_return;
    }
    if (engine::Image* g = gauge.Get()) {
      g->SetFillAmount(static_cast<float>(remainTime) / static_cast<float>(addTime));
    }
    co_await engine::WaitForSeconds(1);
  }
}

}  // namespace game
