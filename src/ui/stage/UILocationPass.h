#pragma once

#include <vector>

#include "economy/Toy.h"
#include "engine/Ref.h"
#include "ui/common/UIScrollView.h"

namespace engine {
class Text;
class Transform;
}  // namespace engine

namespace game {

class AddDataManager;
class UIInnerPass;
class UILocationPassDP;
class UIMenuButton;

// The location passes, opened by the stage map's pass button: one cell a location with the
// stage reached and the gems waiting on each track, a lock on locations not reached yet. A
// tap on a reached location opens its track (UIInnerPass), which lies over the list below
// the list's header, so the header's close button shuts the pass from either.
class UILocationPass : public UIScrollView {
 public:
  static constexpr int kTutorialStep = 17;
  static constexpr int kFirstRowSlot = 3;
  // The step then lights the first free reward its track still pays.
  static constexpr int kTutorialClaimSlot = 5;
  static constexpr const char* kCellTemplate = "UI/LocationPassDP";
  static constexpr float kCellGap = 15;

  engine::Ref<engine::Text> title;
  engine::Ref<UIMenuButton> buttonClose;
  engine::Ref<UIInnerPass> innerPass;
  // The backdrop around the list; a tap on it shuts the list too.
  engine::Ref<UIMenuButton> bg;
  engine::Ref<AddDataManager> addDataMgr;
  std::vector<Pass_Data> listPassData;
  // The cells made so far, one a location, refilled at each showing.
  std::vector<engine::Ref<UILocationPassDP>> listPassDP;

  void InitData();
  // The showing step: the title, the cells, the tutorial's scroll lock and the backdrop.
  void Refresh();
  void SetDP();
  void OpenInnerPass(int locationNum);

  // The tutorial's pass step walks through the track: the track itself, the first free
  // claim, and the claim's result.
  engine::Transform* TutorialTrack() const;
  engine::Transform* TutorialFirstClaim() const;
  engine::Transform* TutorialResult() const;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  // The premium track is bought through the store, whose answer comes in a later frame.
  void Update() override;

 private:
  // How many saved passes were premium when the cells were last filled.
  int PremiumCount() const;

  bool init_ = false;
  int premiumSeen_ = 0;
};

}  // namespace game
