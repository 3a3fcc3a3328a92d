#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "data/Costume.h"
#include "data/LanguageData.h"
#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Sprite.h"
#include "engine/Text.h"
#include "ui/costume/PopupCostume.h"
#include "ui/costume/UIAbilityDP.h"

namespace game::testing {

// The contrast of two colours as screens rate text on a background: 1 for the same
// luminance, 21 for black on white.
inline double Contrast(engine::Color a, engine::Color b) {
  auto channel = [](float c) {
    return c <= 0.03928f ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  auto luminance = [&](engine::Color c) {
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
  };
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A shown costume info as a player reads it: the grade's name (with its sub-grade) on the
// title plate in a colour that stands out from the plate, and every ability row inside the
// pop-up's panel.
inline void ExpectGradeAndAbilitiesReadable(const PopupCostume& popup, const Costume& costume) {
  ASSERT_FALSE(popup.espObject.empty());
  const engine::GameObject* plate = popup.espObject[0].Get();
  ASSERT_NE(plate, nullptr);
  const auto* label = plate->GetComponentInChildren<engine::Text>(true);
  ASSERT_NE(label, nullptr);
  std::string grade = LanguageData::LoadStr("cos_grade_" + std::to_string(costume.grade));
  if (costume.subGrade != 0) grade += "+" + std::to_string(costume.subGrade);
  EXPECT_TRUE(label->GetGameObject().ActiveInHierarchy());
  EXPECT_EQ(label->GetText(), grade);
  // What a picture draws: its shape's fill under the image's tint.
  const auto drawn = [](const engine::Image& picture) {
    const engine::Color fill = picture.GetSprite()->shape.fill;
    const engine::Color tint = picture.GetColor();
    return engine::Color{fill.r * tint.r, fill.g * tint.g, fill.b * tint.b, 1};
  };
  const auto* picture = plate->GetComponent<engine::Image>();
  ASSERT_TRUE(picture != nullptr && picture->GetSprite());
  EXPECT_GE(Contrast(label->GetColor(), drawn(*picture)), 3.0)
      << grade << " is hard to read on its plate";

  const auto corners = [](const engine::Component& part) {
    return static_cast<const engine::RectTransform&>(part.GetTransform()).GetWorldCorners();
  };
  const auto panel = corners(popup);
  int rows = 0;
  for (const auto& held : popup.listAbilityDP) {
    const UIAbilityDP* row = held.Get();
    if (row == nullptr || !row->GetGameObject().ActiveInHierarchy()) continue;
    ++rows;
    const auto box = corners(*row);
    // Bottom-left and top-right corners, within the panel's less its border.
    EXPECT_GT(box[0].x, panel[0].x) << "row " << rows;
    EXPECT_GT(box[0].y, panel[0].y) << "row " << rows << " leaves the panel's bottom edge";
    EXPECT_LT(box[2].x, panel[2].x) << "row " << rows;
    EXPECT_LT(box[2].y, panel[2].y) << "row " << rows;
    // An unlocked row's words, in their grade's colour, read on the row's own backing.
    const engine::GameObject* blur = row->blurImg.Get();
    const engine::Text* words = row->explain.Get();
    if ((blur != nullptr && blur->ActiveSelf()) || words == nullptr) continue;
    const engine::Image* backing = nullptr;
    for (const engine::Image* image :
         row->GetGameObject().GetComponentsInChildren<engine::Image>()) {
      if (image->GetGameObject().Name() == "plate") backing = image;
    }
    ASSERT_TRUE(backing != nullptr && backing->GetSprite()) << "row " << rows << " has no backing";
    EXPECT_GE(Contrast(words->GetColor(), drawn(*backing)), 3.0)
        << "row " << rows << " (" << words->GetText() << ") is hard to read";
  }
  EXPECT_GT(rows, 0);
}

}  // namespace game::testing
