#pragma once

#include <string_view>

#include "engine/Ref.h"
#include "ui/common/UIBase.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class UIBusinessTrip;
class UIReview;
class UISpecialBase;
class UISubscribe;
class UI_offline;

// The kinds of special pop-up; the value name goes into the "open_popup" analytics item.
enum class SpUIType {
  None = 0,
  Offline = 1,
  NewClient = 2,
  LastStage = 3,
  RewardBox = 4,
  ShopBagLevel = 5,
  Review = 6,
  Subscribe = 7,
  BusinessTrip = 8,
};

// The kind's value name ("Offline", "BusinessTrip", ...); empty for a value outside 0-8.
std::string_view SpUITypeName(SpUIType type);

// The stage scene's one host of the special pop-ups: it shows one pop-up at a time over an
// optional blurred backdrop. The stage manager opens a kind with OpenUI; each pop-up closes
// itself, the backdrops and the host with CloseUI. There is no queue: opening never hides
// another child, and any close hides the whole host.
class UISpecial : public UIBase {
 public:
  engine::Ref<UI_offline> offlineUI;
  engine::Ref<UISpecialBase> newClientUI;
  engine::Ref<UISpecialBase> stageAlertUI;
  // The stage's reward box (a RewardBox) and the shopping-bag level-up, another screen's
  // object; the host only shows and hides them.
  engine::Ref<engine::GameObject> rewardBox;
  engine::Ref<engine::GameObject> shopBagLevelUp;
  engine::Ref<UIReview> review;
  engine::Ref<UISubscribe> youTubeSub;
  engine::Ref<UIBusinessTrip> businessTrip;
  // Backdrops; either may be absent.
  engine::Ref<engine::GameObject> bgBlur;
  engine::Ref<engine::GameObject> bgImg;

  // Shows the host, the blurred backdrop when asked and the kind's pop-up (with the backdrop
  // picture for Offline and Review). A kind outside 1-8 throws std::out_of_range naming
  // "type" before anything is shown; a kind whose pop-up is not in the scene shows nothing.
  // isImg is not read.
  void OpenUI(SpUIType type, bool isBlur = false, bool isImg = false);
  // Hides `obj` (a pop-up of the host), the backdrops and the host.
  void CloseUI(engine::GameObject* obj);
  // Whether the host is shown (a pop-up is open): the back key then does not ask to quit.
  bool IsShown() const;
  // A pop-up closing itself: through its host when it has one, else it only hides.
  static void Close(UISpecial* host, engine::GameObject& popup);
};

// The host's node tree under `parent` (a screen canvas), hidden, with every pop-up of this
// group built in it.
UISpecial* BuildUISpecial(engine::Transform& parent);

}  // namespace game
