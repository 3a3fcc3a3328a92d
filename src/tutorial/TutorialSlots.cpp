/*
 * Links a stage scene to the tutorial scripts: it gives the step a player entering the stage is
 * caught up to and writes the scene's objects into the manager's targets. The small helpers turn
 * references, screens and pop-ups into transforms and hand a null on, so Fill can chain them
 * without a check at each slot. What a slot number means is fixed per stage and must match the
 * numbers used by the steps taught there. Slots left out here are filled while a step runs, and
 * the scripts wait for them.
 */
#include "tutorial/TutorialSlots.h"

#include <cstddef>

#include "engine/GameObject.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "stage/StageSceneInfo.h"
#include "stage/WorkBenchButton.h"
#include "tutorial/TutorialManager.h"
#include "ui/UIMain.h"
#include "ui/common/UIMenuButton.h"
#include "ui/costume/PopupCostume.h"
#include "ui/costume/UICostume.h"
#include "ui/package/UIGacha.h"
#include "ui/package/UIPackageShop.h"
#include "ui/package/UIShoppingBag.h"
#include "ui/shop/UIEfficient.h"
#include "ui/shop/UIHelpShop.h"
#include "ui/shop/UIManagement.h"
#include "ui/stage/UILocationPass.h"
#include "ui/stage/UIStage.h"
#include "ui/stage/UIUpgrade.h"
#include "ui/stage/UIUpgradeDP.h"

namespace game {

namespace {

// Compared with the object's whole name. If a screen names its button otherwise, CloseOf finds
// nothing and the slot stays unwritten.
constexpr const char* kCloseButton = "buttonClose";

// The overload the others lead to: a missing component becomes a null transform, which Fill's
// setter ignores.
engine::Transform* Of(const engine::Component* c) {
  return c != nullptr ? &c->GetTransform() : nullptr;
}

template <class T>
engine::Transform* Of(const engine::Ref<T>& ref) {
  return Of(ref.Get());
}

// For a reference to a game object this overload wins over the template above, since a
// non-template is preferred when both match equally well.
engine::Transform* Of(const engine::Ref<engine::GameObject>& ref) {
  engine::GameObject* go = ref.Get();
  return go != nullptr ? &go->GetTransform() : nullptr;
}

// The close button of a HUD screen: the one the screen builders name so.
template <class T>
engine::Transform* CloseOf(const engine::Ref<T>& screen) {
  const T* s = screen.Get();
  if (s == nullptr) return nullptr;
  // The search includes inactive objects, because a screen is usually closed when its slots are
  // filled.
  for (UIMenuButton* b : s->GetGameObject().template GetComponentsInChildren<UIMenuButton>(true)) {
    if (b->GetGameObject().Name() == kCloseButton) return &b->GetTransform();
  }
  return nullptr;
}

// The panel a screen shows its content on: its child named "panel".
template <class T>
engine::Transform* PanelOf(const engine::Ref<T>& screen) {
  const T* s = screen.Get();
  if (s == nullptr) return nullptr;
  // Only direct children are compared, so a "panel" deeper inside the screen is not found.
  for (engine::Transform* child : s->GetTransform().Children()) {
    if (child->GetGameObject().Name() == "panel") return child;
  }
  // A finished screen has no stand-in panel; the screen itself is then what the step lights,
  // so the step never waits for a slot that no screen fills.
  return &const_cast<T*>(s)->GetTransform();
}

// The first WorkBenchButton in the pop-up, inactive ones included: a pop-up with several such
// buttons always gives the first.
engine::Transform* ButtonIn(const engine::Ref<engine::GameObject>& popup) {
  engine::GameObject* go = popup.Get();
  return go != nullptr ? Of(go->GetComponentInChildren<WorkBenchButton>(true)) : nullptr;
}

// Null for a missing transform, and also null where the transform has no parent.
engine::Transform* ParentOf(engine::Transform* t) {
  return t != nullptr ? t->Parent() : nullptr;
}

// Looks one level down only and returns the first child of that name.
engine::Transform* ChildNamed(engine::Transform* parent, const char* name) {
  if (parent == nullptr) return nullptr;
  for (engine::Transform* child : parent->Children()) {
    if (child->GetGameObject().Name() == name) return child;
  }
  return nullptr;
}

}  // namespace

// Stages count from 1, so entry 0 is only padding. SceneStep(1, 4) gives 9, stages 5 and 6 both
// give 15, and SceneStep(1, 8) or any other location gives 0. The first stage also gives 0, which
// there is the first step itself.
int TutorialSlots::SceneStep(int location, int stage) {
  if (location != 1) return 0;
  // Steps 13 and 14 teach nothing: the fifth stage moves a player on to 15.
  static constexpr int kSteps[] = {0, 0, 4, 7, 9, 15, 15, 17};
  return stage >= 1 && stage <= 7 ? kSteps[stage] : 0;
}

// Call it again for each new scene, since the slots point at that scene's objects. It only writes
// what it finds and never clears a slot.
void TutorialSlots::Fill(TutorialManager& tutorial, engine::World& world, int location, int stage) {
  if (location != 1) return;
  auto& slots = tutorial.targets;
  // A null leaves the slot as it was, so a missing part of the scene cannot erase what a screen
  // has already written there.
  auto set = [&slots](std::size_t k, engine::Transform* t) {
    if (t != nullptr) slots[k] = t;
  };
  UIMain* hud = world.FindObjectOfType<UIMain>(true);
  StageSceneInfo* info = world.FindObjectOfType<StageSceneInfo>(true);
  // Points into the scene's own station list and is used only during this call. With no station,
  // or no furniture in it, the slots built from them are skipped.
  const StageSceneInfo::Station* first =
      info != nullptr && !info->stations.empty() ? &info->stations.front() : nullptr;
  engine::Transform* furniture =
      first != nullptr && !first->furniture.empty() ? first->furniture.front().Get() : nullptr;
  engine::Transform* note =
      tutorial.note.Get() != nullptr ? &tutorial.note->GetTransform() : nullptr;
  // Nothing is written without a HUD, not even the slots that need only the floor, such as the
  // furniture of the first stage.
  if (hud == nullptr) return;
  // Worked out once, as each stage handled below uses the upgrade list's close button, though
  // under different slot numbers.
  const UIUpgrade* list = hud->UpgradeObj.Get();
  engine::Transform* listClose = list != nullptr ? Of(list->closeButton) : nullptr;

  // Changing a number here means changing it in the steps of that stage as well: 0 to 3 for stage
  // 1, 4 to 6 for stage 2, 7 and 8 for stage 3, 9 to 12 for stage 4, 16 for stage 6, 17 and 18 for
  // stage 7.
  switch (stage) {
    // Slots 2, 7 and 9 are left out; steps 0 and 2 wait on them while they run.
    case 1:
      set(0, furniture);
      if (first != nullptr) {
        set(1, ButtonIn(first->learn));
        set(4, ButtonIn(first->menuInfo));
        set(5, Of(first->menuInfo));
      }
      set(3, ParentOf(Of(hud->dollar)));
      set(6, Of(hud->Upgrade));
      set(8, listClose);
      set(10, Of(hud->StageInfo));
      set(11, Of(hud->Gift));
      set(12, Of(hud->StageObj));
      set(13, Of(hud->Option));
      set(14, Of(tutorial.banners[0]));
      set(15, Of(tutorial.banners[1]));
      break;
    // Slot 4, which step 5 waits for, and slot 7, which step 6 lights, are not written here. The
    // note stands in two slots, 9 and 10.
    case 2:
      set(0, Of(hud->Boost));
      set(1, listClose);
      set(2, Of(hud->UpgradeObj));
      set(3, Of(hud->Toy));
      set(5, CloseOf(hud->ToyObj));
      set(6, Of(hud->ToyObj));
      set(8, Of(hud->upgradePanel));
      set(9, note);
      set(10, note);
      set(12, furniture);
      if (first != nullptr) set(13, ButtonIn(first->learn));
      set(15, ChildNamed(PanelOf(hud->ToyObj), "ment"));
      break;
    // Slot 3 is left out: step 8 waits for it after lighting the toy button in slot 2.
    case 3:
      set(0, note);
      set(1, listClose);
      set(2, Of(hud->Toy));
      set(4, CloseOf(hud->ToyObj));
      set(5, Of(hud));
      break;
    // Slot 0 is missing on purpose of this split: UIMain::UpdatePackage writes the bag slot there.
    case 4:
      set(1, Of(hud->ShoppingBagObj));
      // The bag opening's confirm button, and its single result, whose growth the step awaits.
      set(2, hud->ShoppingBagObj ? Of(hud->ShoppingBagObj.Get()->confirm) : nullptr);
      set(3, Of(hud->Costume));
      set(4, Of(hud->CostumeObj));
      // Slot 5, the wardrobe's first costume cell, is written by the costume list once the
      // player owns a costume; the step then lights the costume's pop-up and its close button.
      {
        // Without a wardrobe the reference is empty, and the three slots taken from it stay as
        // they were.
        const UICostume* wardrobe = hud->CostumeObj.Get();
        const engine::Ref<PopupCostume> popup =
            wardrobe != nullptr ? wardrobe->equipPopup : engine::Ref<PopupCostume>();
        set(6, Of(popup));
        set(7, CloseOf(popup));
        set(13, PanelOf(popup));
      }
      set(8, listClose);
      set(9, Of(hud->UpgradeObj));
      set(10, Of(hud->helpBoss));
      set(11, Of(hud->HelpBossObj));
      set(12, CloseOf(hud->HelpBossObj));
      // The help character's costume cells, which the step's words are about.
      if (const UIHelpShop* help = hud->HelpBossObj.Get(); help && !help->costumeDPs.empty()) {
        set(14, ParentOf(Of(help->costumeDPs.front())));
      }
      set(15, hud->ShoppingBagObj ? Of(hud->ShoppingBagObj.Get()->DP) : nullptr);
      break;
    // The same button goes into slots 2 and 4, one for lighting it and one for showing it. Slot 3
    // is awaited by step 16.
    case 6:
      set(0, listClose);
      set(1, Of(hud->UpgradeObj));
      set(2, Of(hud->efficient));
      set(4, Of(hud->efficient));
      set(5, PanelOf(hud->EfficientObj));
      break;
    case 7:
      set(0, Of(hud->StageInfo));
      set(1, Of(hud->StageObj));
      // The track, the first claim and its result come from the location pass inside the map
      // screen. If the map, the pass object or its component is missing, slots 4 to 6 are left
      // unwritten.
      if (const UIStage* map = hud->StageObj.Get()) {
        set(2, Of(map->passButton));
        if (engine::GameObject* shown = map->locationPass.Get()) {
          if (const auto* pass = shown->GetComponent<UILocationPass>()) {
            set(4, pass->TutorialTrack());
            set(5, pass->TutorialFirstClaim());
            set(6, pass->TutorialResult());
          }
        }
      }
      set(7, listClose);
      set(8, Of(hud->UpgradeObj));
      set(9, Of(hud->packageShop));
      set(10, Of(hud->PackageShopObj));
      set(11, CloseOf(hud->PackageShopObj));
      // The shop's first section, its shopping bags.
      if (const UIPackageShop* shop = hud->PackageShopObj.Get()) set(12, Of(shop->uiShoppingBag));
      break;
    // Also covers the fifth stage, whose step 15 lights no slot.
    default:
      break;
  }
}

}  // namespace game
