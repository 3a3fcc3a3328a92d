/*
 * Resumes the sample stage, then lets costume tests stock the save, tap through the wardrobe and
 * read back what it draws. SetUp fills hud and costumes, and the helpers lean on them. A test
 * usually puts costumes and gems in the save before it calls Open, because the helpers write to
 * the save without redrawing the screen. From there the cell finders and text readers turn the
 * live screen into values to compare.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "economy/CostumeDataManager.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "engine/UIDriver.h"
#include "scenarios/SampleStage.h"
#include "stage/StageManager.h"
#include "ui/UIMain.h"
#include "ui/common/UIMenuButton.h"
#include "ui/costume/PopupCostume.h"
#include "ui/costume/UICostume.h"
#include "ui/costume/UICostumeList.h"
#include "ui/costume/UICostumeListDP.h"

namespace game::testing {

// Rows of the sample tables: costumes 1 and 4 are hats, costume 2 a tunic; grade 1 costs 3
// gems a level step up to level 10 and pays 2 % plus 1 % a level; two grade-1 costumes of one
// number make a grade-2 one; the direct step from grade 1 to 2 costs 50 gems.
constexpr int kHat1 = 1;
constexpr int kTunic2 = 2;
constexpr int kHat4 = 4;

// Stage 1-1 resumed past the tutorial; the wardrobe opened by the HUD's costume button.
class CostumeFixture : public ::testing::Test, protected SampleStage {
 protected:
  void SetUp() override {
    StageManager* stage = ResumeFirstStage();
    ASSERT_NE(stage, nullptr);
    hud = stage->GetMainUI();
    ASSERT_NE(hud, nullptr);
    costumes = CostumeDataManager::getInstance();
  }

  // Relies on the new costume landing at the end of the save's list. The level is written straight
  // onto the record, so no gems are paid for it, and the returned pointer shares the saved object,
  // so a test can change or watch it later.
  std::shared_ptr<Costume> Give(int idx, int level = 1) {
    costumes->GiveCostume(idx);
    std::shared_ptr<Costume> made = data->GetUserDataList<Costume>()->back();
    made->level = level;
    return made;
  }
  void SetGems(int gems) { data->all_data.user->currentGem = gems; }
  engine::UIDriver Finger() { return engine::UIDriver(*h.world); }
  // A null part is a fatal failure, but it only leaves this helper: the calling test goes on
  // without the tap.
  void Tap(const engine::Component* part) {
    ASSERT_NE(part, nullptr);
    Finger().Tap(part->GetGameObject());
  }

  UICostume& Open() {
    Finger().Tap(hud->Costume->GetGameObject());
    UICostume* screen = hud->CostumeObj.Get();
    EXPECT_TRUE(screen->GetGameObject().ActiveInHierarchy());
    return *screen;
  }
  // Cells switched off stay in listDP, so just the active ones count, in list order.
  static std::vector<UICostumeListDP*> Cells(const UICostume& screen) {
    std::vector<UICostumeListDP*> out;
    for (const auto& held : screen.costumeList->listDP) {
      if (held && held->GetGameObject().ActiveSelf()) out.push_back(held.Get());
    }
    return out;
  }
  // Matches by object, not by number or grade, so two equal costumes stay apart; null means that
  // no active cell shows this one.
  static UICostumeListDP* CellOf(const UICostume& screen, const std::shared_ptr<Costume>& c) {
    for (UICostumeListDP* cell : Cells(screen)) {
      if (cell->currentCostume == c) return cell;
    }
    return nullptr;
  }
  static std::string Label(const engine::Component* part) {
    const auto* text = part->GetGameObject().GetComponentInChildren<engine::Text>(true);
    return text != nullptr ? text->GetText() : std::string();
  }
  static std::string Gems(const UICostume& screen) {
    return screen.Dia->GetComponentInChildren<engine::Text>(true)->GetText();
  }
  // Slots count from 1 while costumeBase counts from 0: slot 1 reads entry 0.
  static UIMenuButton* SlotButton(const UICostume& screen, int slot) {
    return screen.costumeBase[static_cast<std::size_t>(slot - 1)]
        ->GetComponentInChildren<UIMenuButton>(true);
  }
  static bool Shown(const engine::Component* part) {
    return part != nullptr && part->GetGameObject().ActiveInHierarchy();
  }
  static bool Shown(const engine::GameObject* part) {
    return part != nullptr && part->ActiveInHierarchy();
  }
  static std::string TextOf(const PopupCostume& popup, std::size_t i) {
    return popup.subText[i]->GetText();
  }

  SaveList<Costume> Owned() { return data->GetUserDataList<Costume>(); }
  static float Height(const PopupCostume& popup) {
    return static_cast<const engine::RectTransform&>(popup.GetTransform()).SizeDelta().y;
  }

  UIMain* hud = nullptr;
  CostumeDataManager* costumes = nullptr;
};

}  // namespace game::testing
