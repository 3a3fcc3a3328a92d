#pragma once

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Transform.h"
#include "engine/World.h"

namespace game {

// The stage's object templates, by asset path, and the shapes of their builders: the floor
// instantiates them by these names, the scene recipes register what each one builds.
struct StageTemplates {
  // Builds a new object under the given parent (none: at the root).
  using Builder = engine::GameObject*(engine::World&, engine::Transform* parent);
  // The tip and the money pop-up, made at the root and placed by their caller.
  using EffectBuilder = engine::Ref<engine::GameObject>(engine::World&);

  static constexpr const char* kCustomer = "Character/Customer";
  static constexpr const char* kDriver = "Character/Driver";
  static constexpr const char* kServer = "Character/Server";
  static constexpr const char* kChef = "Character/Chef";
  static constexpr const char* kHelp = "Character/Help";
  // The box over a table a bought upgrade will open.
  static constexpr const char* kTableCover = "Object/Cover";
  // The box where a bought staff member will appear.
  static constexpr const char* kStaffCover = "Object/Lugg";
  // The boxes over a menu station's new bench, plain and with the new dish's gem offer.
  static constexpr const char* kBenchCover = "Object/cover_new";
  static constexpr const char* kBenchGemCover = "Object/cover_new_gem";
  // The gem bubble a new dish's gem cover leaves behind when it opens.
  static constexpr const char* kGemOffer = "Object/dia";
  // The tip and the sale pop-up are world effects the stage manager places itself: their
  // builders take no parent.
  static constexpr const char* kTip = "Object/Tip";
  static constexpr const char* kMoney = "Object/money";
  // A flying reward icon (ObjectEffect), made under its pool's parent.
  static constexpr const char* kGoods = "Object/goods";
};

}  // namespace game
