#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/CustomNumeric.h"
#include "data/Stage_Data.h"
#include "engine/Vector2.h"
#include "ui/common/UIButton.h"

namespace game {

struct Upgrade_Data;

// The button of nearly every screen: per-phase sounds, a toggled object, a bound operation
// upgrade (a tap buys it) or stage row (a tap closes the stage map), a cost with an
// affordability look, label and picture helpers, the standard close behaviour, and the
// timed gem bubble left where a cover was removed in the restaurant.
class UIMenuButton : public UIButton {
 public:
  static constexpr int kGemBubbleSeconds = 30;
  static constexpr int kGemBubbleGems = 10;

  // Shown and hidden in turn by each tap.
  engine::Ref<engine::GameObject> purpose;
  // The cost the button shows; zero when none is set.
  CustomNumeric costNumeric;
  std::shared_ptr<Upgrade_Data> upData;
  std::optional<Stage_Data> sData;
  // The gem bubble's fill gauge and its seconds left.
  engine::Ref<engine::Image> gauge;
  int remainTime = 0;
  std::shared_ptr<const engine::Material> fontMtrl;
  bool isDownSound = false;
  bool isClickSound = false;
  bool isUpSound = false;
  bool isAwake = false;
  // A free tag (the options screen keeps a language's code in it).
  std::string commonTextData;

  // Runs the creation step now, so that a cell can fill the button before it woke; the
  // engine's own creation step then does nothing.
  void PreSetting();

  void OnPointerClick(engine::PointerEventData& eventData) override;
  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;
  void SetSoundEnable(bool enable, ClickType type) override;

  // Buys the bound upgrade: the cut price is tested and paid first, then the upgrade is
  // applied on the floor and marked bought; with too little money nothing changes. Inside the
  // upgrade list, the list is rebuilt after.
  void UpgradeProcess();
  // Stores the cost; with a bound upgrade and the check asked, grays the button when the
  // money is below it. Whether it is affordable (always true without the check).
  bool SetCost(const CustomNumeric& cost, bool isGrayCheck);
  void SetUpgradeData(std::shared_ptr<Upgrade_Data> data) { upData = std::move(data); }
  void SetStageData(const Stage_Data& data) { sData = data; }
  void SetPurpose(engine::GameObject* object) { purpose = object; }

  // The first label among the children, hidden ones included; "0" reads as the localised
  // "free". A colour is 0xRRGGBBAA.
  void SetText(std::string_view text, std::optional<std::uint32_t> color = std::nullopt);
  // The first shown image under the direct children.
  void SetImage(std::string_view path, bool reSizing,
                std::optional<engine::Vector2> size = std::nullopt);
  void SetImage(std::string_view path, float scale);

  // Gray as UIButton's, and the button's own picture gray or green (a stage-map button
  // keeps its yellow).
  void SetGray(bool set) override;
  // With childImg the child image keeps its colours on a gray button, and turns plain white
  // when the gray look is cleared.
  void SetGray(bool set, bool childImg);
  void ChangeImgColor(bool set);
  // The own image and first shown label in the gray materials, or back.
  void SetGrayMtrl(bool set);
  void ButtonEnable(bool enable) { isTouchEnabled = enable; }
  void SetOptionButton(bool isActive);

  // The standard close button: its sounds off, and an action that (while the tutorial lets
  // touches through) plays the close sound, puts the scale back and hides `panel`. A second
  // call adds a second such action.
  void SetCloseUI(engine::GameObject* panel);
  // Two actions: put the scale back, then hide `panel`.
  void SetActiveFalse(engine::GameObject* panel);
  void ImageActive(bool active);

  // Turns the button into the timed gem bubble: its gauge runs down over 30 s, after which
  // the bubble goes; a tap takes the gems.
  void StartGaugeBar();
  void OnClickDia();

 protected:
  void Awake() override;
  void Start() override { UIButton::Start(); }
  // A menu button has nothing to do at a frame, and a floor holds many: the frame stops
  // visiting it. A subclass with work of its own must not call this.
  void Update() override { LeaveUpdates(); }

 private:
  engine::Image* FirstChildImage() const;
  // The child image in its recorded material and colour, or plain white.
  void ChildLook(bool recorded);
  engine::Routine GaugeBar(int addTime);
};

}  // namespace game
