#pragma once

#include <string>
#include <string_view>

#include "economy/Costume_Data.h"
#include "engine/Behaviour.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/SpriteRenderer.h"
#include "engine/Vector2.h"

namespace engine {
class Animator;
}

namespace game {

class CostumeDataManager;

// Dresses one character picture in costume parts, one per slot (1 hat, 2 tunic,
// 3 accessory): a figure of the restaurant through its sprite layers, or a character picture
// on a screen through its interface images. Which layers a picture carries is the scene's
// business; every one may be empty. It keeps nothing beyond the layers.
class CharacterCostume : public engine::Behaviour {
 public:
  // Where the costume pictures are, and the suffixes of a picture's back and front parts.
  static constexpr std::string_view kPicturePath = "Object/Costume/";
  static constexpr std::string_view kBackSuffix = "_Back";
  static constexpr std::string_view kFrontSuffix = "_Front";
  // A world layer's picture fits this box (see Extensions::SetImgSprite).
  static constexpr engine::Vector2 kLayerBox{170, 125};

  engine::Ref<engine::Animator> animator;
  // Screen pictures.
  engine::Ref<engine::Image> costumeHat;
  engine::Ref<engine::Image> costumeTunic;
  engine::Ref<engine::Image> costumeTunicFront;
  engine::Ref<engine::Image> costumeAcc;
  // World layers; the back parts draw behind the body.
  engine::Ref<engine::SpriteRenderer> costumeSpHat;
  engine::Ref<engine::SpriteRenderer> costumeSpHatBack;
  engine::Ref<engine::SpriteRenderer> costumeSpTunic;
  engine::Ref<engine::SpriteRenderer> costumeSpTunicFront;
  engine::Ref<engine::SpriteRenderer> costumeSpTunicBack;
  engine::Ref<engine::SpriteRenderer> costumeSpAcc;
  CostumeDataManager* costumeMgr = nullptr;

  // Dresses the world layers of the row's slot in its look at its grade; no row changes
  // nothing. A back or front part the look lacks leaves its layer without the previous
  // costume's part: a back layer then shows the main picture.
  void SetCostume(const Costume_Data* costumeData);
  // Clears the pictures of all six world layers; they stay shown.
  void UnEquip();
  // Dresses the screen images of the row's slot, each shown once it has a picture.
  void SetUICostume(const Costume_Data* costumeData);
  // Takes the slot's part off the screen images and hides them.
  void UnEquipUI(int slot);

  // The world layer of a slot (1 hat, 2 tunic, 3 accessory) and its extra layer (1 hat back,
  // 2 tunic back, 3 tunic front); null for any other slot or an empty layer.
  engine::SpriteRenderer* SelectSlot(int slot) const;
  engine::SpriteRenderer* SelectOtherSlot(int slot) const;
  // The screen image of a slot, and its extra image (3: the tunic front; none otherwise).
  engine::Image* SelectUISlot(int slot) const;
  engine::Image* SelectUIOtherSlot(int slot) const;

 protected:
  void Awake() override;

 private:
  CostumeDataManager* Manager();
  // "Object/Costume/" + the look's picture name at the row's grade; empty without a look.
  std::string PicturePath(const Costume_Data& costumeData);
};

}  // namespace game
