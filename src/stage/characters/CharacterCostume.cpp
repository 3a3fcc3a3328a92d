/*
 * Turns a costume row into a picture path and puts that picture on the layers of the row's slot.
 * World figures go through SetCostume and UnEquip, screen pictures through SetUICostume and
 * UnEquipUI; both dressing paths share PicturePath, and an empty path from it means that nothing
 * is changed. The slot number picks the layer, and a layer the scene left empty is skipped.
 */
#include "stage/characters/CharacterCostume.h"

#include <string>

#include "core/Extensions.h"
#include "economy/CostumeDataManager.h"
#include "engine/GameObject.h"

namespace game {
namespace {

constexpr int kHat = 1;
constexpr int kTunic = 2;
constexpr int kAccessory = 3;

// A part the look may lack: the layer loses the previous costume's part first, so that a
// missing part never shows another costume's.
void SetPart(engine::SpriteRenderer& layer, const std::string& path) {
  layer.SetSprite(nullptr);
  Extensions::SetImgSprite(layer, path, CharacterCostume::kLayerBox);
}

// Hides the whole object along with dropping its picture, since a screen image is shown only while
// it has one. SetUICostume turns it on again.
void TakeOff(engine::Image* image) {
  if (image == nullptr) return;
  image->SetSprite(nullptr);
  image->GetGameObject().SetActive(false);
}

}  // namespace

void CharacterCostume::Awake() {
  costumeMgr = CostumeDataManager::CheckInstance();
}

CostumeDataManager* CharacterCostume::Manager() {
  // Looks the manager up again when Awake found none, so a costume can still be set once the
  // manager exists.
  if (costumeMgr == nullptr) costumeMgr = CostumeDataManager::CheckInstance();
  return costumeMgr;
}

std::string CharacterCostume::PicturePath(const Costume_Data& costumeData) {
  CostumeDataManager* costumes = Manager();
  if (costumes == nullptr) return {};
  const Costume_Info look = costumes->GetCostumeInfo(costumeData.costume_num, costumeData.grade);
  // An empty picture name must not get the folder prefix, or callers would take the bare folder
  // for a valid path.
  if (look.img.empty()) return {};
  return std::string(kPicturePath) + look.img;
}

engine::SpriteRenderer* CharacterCostume::SelectSlot(int slot) const {
  switch (slot) {
    case kHat:
      return costumeSpHat.Get();
    case kTunic:
      return costumeSpTunic.Get();
    case kAccessory:
      return costumeSpAcc.Get();
    default:
      return nullptr;
  }
}

engine::SpriteRenderer* CharacterCostume::SelectOtherSlot(int slot) const {
  switch (slot) {
    case kHat:
      return costumeSpHatBack.Get();
    case kTunic:
      return costumeSpTunicBack.Get();
    case kAccessory:
      // The accessory's extra layer is the tunic's front part, so SetCostume asks for an extra
      // layer only for hat and tunic; otherwise an accessory would overwrite the tunic.
      return costumeSpTunicFront.Get();
    default:
      return nullptr;
  }
}

engine::Image* CharacterCostume::SelectUISlot(int slot) const {
  switch (slot) {
    case kHat:
      return costumeHat.Get();
    case kTunic:
      return costumeTunic.Get();
    case kAccessory:
      return costumeAcc.Get();
    default:
      return nullptr;
  }
}

engine::Image* CharacterCostume::SelectUIOtherSlot(int slot) const {
  return slot == kAccessory ? costumeTunicFront.Get() : nullptr;
}

void CharacterCostume::SetCostume(const Costume_Data* costumeData) {
  if (costumeData == nullptr) return;
  const int slot = costumeData->slot;
  // Without a look there is no picture to load, and the layers keep theirs.
  const std::string path = PicturePath(*costumeData);
  if (path.empty()) return;
  if (engine::SpriteRenderer* layer = SelectSlot(slot)) {
    // Unlike the back and front parts, the main layer is not cleared before its picture is set.
    Extensions::SetImgSprite(*layer, path, kLayerBox);
  }
  if (slot == kHat || slot == kTunic) {
    if (engine::SpriteRenderer* back = SelectOtherSlot(slot)) {
      SetPart(*back, path + std::string(kBackSuffix));
      // SetPart has just cleared the layer, so an empty sprite here means the look has no back
      // picture. For a look named "cap", "Object/Costume/cap_Back" is tried first, then
      // "Object/Costume/cap".
      if (!back->GetSprite()) Extensions::SetImgSprite(*back, path, kLayerBox);
    }
  }
  if (slot == kTunic) {
    if (engine::SpriteRenderer* front = costumeSpTunicFront.Get()) {
      SetPart(*front, path + std::string(kFrontSuffix));
    }
  }
}

void CharacterCostume::UnEquip() {
  for (engine::SpriteRenderer* layer :
       {costumeSpHat.Get(), costumeSpHatBack.Get(), costumeSpTunic.Get(), costumeSpTunicBack.Get(),
        costumeSpTunicFront.Get(), costumeSpAcc.Get()}) {
    if (layer != nullptr) layer->SetSprite(nullptr);
  }
}

void CharacterCostume::SetUICostume(const Costume_Data* costumeData) {
  if (costumeData == nullptr) return;
  const std::string path = PicturePath(*costumeData);
  if (path.empty()) return;
  if (engine::Image* image = SelectUISlot(costumeData->slot)) {
    Extensions::SetImgSprite(*image, path, false);
    // Shown only with a picture.
    if (image->GetSprite()) image->GetGameObject().SetActive(true);
  }
  if (costumeData->slot == kTunic) {
    if (engine::Image* front = costumeTunicFront.Get()) {
      // Cleared first so that the test below sees this tunic's front part and not the last one's;
      // a tunic without one hides the image.
      front->SetSprite(nullptr);
      Extensions::SetImgSprite(*front, path + std::string(kFrontSuffix), false);
      front->GetGameObject().SetActive(front->GetSprite() != nullptr);
    }
  }
}

void CharacterCostume::UnEquipUI(int slot) {
  TakeOff(SelectUISlot(slot));
  // The front part belongs to the tunic and has to go with it.
  if (slot == kTunic) TakeOff(costumeTunicFront.Get());
}

}  // namespace game
