/*
 * Dresses one figure from a small costume table and checks which picture ends up on which layer.
 * SetUp fills the table and registers the sprites, then builds the figure with its world layers
 * and screen images. The tests pass costume rows to SetCostume for the world layers or
 * SetUICostume for the screen images, and read the result back through World, Scale and Shown.
 * Later calls in a test build on what earlier ones left on the figure, so their order matters.
 */
#include <gtest/gtest.h>

#include <string>

#include "CostumeLayersFixture.h"
#include "data/DataManagerHarness.h"
#include "economy/CostumeDataManager.h"
#include "engine/Assets.h"
#include "engine/Image.h"

namespace game::testing {
namespace {

// A figure with every world layer and every screen image, dressed from a costume table of
// the test's own looks: "tc_hat" with a back part, "tc_cap" without, "tc_shirt" with a
// front and a back part, "tc_vest" with neither, "tc_ring", and "tc_hat_4" from grade 4.
class CharacterCostumeTest : public ::testing::Test {
 protected:
  // The harness has to start before the costume manager is fetched. Both lists are then emptied so
  // that no other look can match the test's numbers.
  void SetUp() override {
    h.Start();
    costumes = CostumeDataManager::getInstance();
    costumes->listCostumeData.clear();
    costumes->listCostumeInfo.clear();
    Look(1, 1, "tc_hat");
    Look(1, 4, "tc_hat_4");
    Look(2, 1, "tc_cap");
    Look(3, 1, "tc_shirt");
    Look(4, 1, "tc_vest");
    Look(5, 1, "tc_ring");
    // A part counts as missing when its sprite is not registered here: there is no tc_cap_Back,
    // tc_vest_Back or tc_vest_Front. The sizes are picked for the scale checks, with wide, tall
    // and square pictures among them.
    const std::pair<const char*, std::pair<int, int>> sprites[] = {
        {"tc_hat", {340, 200}},        {"tc_hat_Back", {340, 300}}, {"tc_hat_4", {170, 100}},
        {"tc_cap", {200, 100}},        {"tc_shirt", {200, 250}},    {"tc_shirt_Front", {100, 250}},
        {"tc_shirt_Back", {250, 250}}, {"tc_vest", {125, 250}},     {"tc_ring", {50, 50}}};
    for (const auto& [name, size] : sprites) {
      engine::Assets::RegisterSprite(std::string(CharacterCostume::kPicturePath) + name, size.first,
                                     size.second);
    }
    figure = h.world->CreateGameObject("Figure");
    wardrobe = AddCostumeLayers(*h.world, *figure);
    auto image = [&](const char* name) {
      engine::GameObject* go =
          h.world->CreateGameObjectWith<engine::RectTransform>(name, &figure->GetTransform());
      // No registered sprite is 40 x 40, so a picture that resized its image would show up in the
      // size check.
      static_cast<engine::RectTransform&>(go->GetTransform()).SetSizeDelta({40, 40});
      // Starts hidden, so an image that shows later was switched on by SetUICostume.
      go->SetActive(false);
      return engine::Ref<engine::Image>(go->AddComponent<engine::Image>());
    };
    wardrobe->costumeHat = image("UIHat");
    wardrobe->costumeTunic = image("UITunic");
    wardrobe->costumeTunicFront = image("UITunicFront");
    wardrobe->costumeAcc = image("UIAcc");
  }

  // One number may have several looks: costume 1 has tc_hat from grade 1 and tc_hat_4 from grade
  // 4, and a row of grade 4 takes the latter.
  void Look(int num, int fromGrade, const char* img) {
    Costume_Info info;
    info.costume_num = num;
    info.img_change_grade = fromGrade;
    info.img = img;
    costumes->listCostumeInfo.push_back(info);
  }
  // Slot 1 is the hat, 2 the tunic and 3 the accessory. The row is not added to the manager's
  // list; tests hand its address to the wardrobe directly.
  static Costume_Data Row(int num, int slot, int grade = 1) {
    Costume_Data row;
    row.costume_num = num;
    row.slot = slot;
    row.grade = grade;
    return row;
  }
  static std::string Path(const std::string& name) {
    return std::string(CharacterCostume::kPicturePath) + name;
  }
  // The six world layers' pictures: hat, hat back, tunic, tunic back, tunic front, accessory.
  std::vector<std::string> World() const {
    // Tests rely on this order by index, as with expected[5] for the accessory. A layer without a
    // sprite gives an empty string.
    return {
        Picture(wardrobe->costumeSpHat.Get()),        Picture(wardrobe->costumeSpHatBack.Get()),
        Picture(wardrobe->costumeSpTunic.Get()),      Picture(wardrobe->costumeSpTunicBack.Get()),
        Picture(wardrobe->costumeSpTunicFront.Get()), Picture(wardrobe->costumeSpAcc.Get())};
  }
  static float Scale(const engine::SpriteRenderer* layer) {
    return layer->GetTransform().LocalScale().x;
  }
  // A screen image's picture, or "hidden".
  static std::string Shown(const engine::Image* image) {
    // Checked before the sprite, so a hidden image reports "hidden" even if it still holds a
    // picture.
    if (!image->GetGameObject().ActiveSelf()) return "hidden";
    return image->GetSprite() ? image->GetSprite()->path : "";
  }

  // Holds the world in which the figure and its wardrobe live; the pointers below own nothing.
  DataManagerHarness h;
  CostumeDataManager* costumes = nullptr;
  engine::GameObject* figure = nullptr;
  CharacterCostume* wardrobe = nullptr;
};

TEST_F(CharacterCostumeTest, WorldLayersTakeTheLookAndItsPartsFittedToTheCostumeBox) {
  const Costume_Data hat = Row(1, 1), shirt = Row(3, 2), ring = Row(5, 3);
  wardrobe->SetCostume(&hat);
  wardrobe->SetCostume(&shirt);
  wardrobe->SetCostume(&ring);
  EXPECT_EQ(World(), (std::vector<std::string>{Path("tc_hat"), Path("tc_hat_Back"),
                                               Path("tc_shirt"), Path("tc_shirt_Back"),
                                               Path("tc_shirt_Front"), Path("tc_ring")}));
  // Wide pictures span 170, tall ones 125: 340 x 200 and 100 x 250 both by 0.5.
  EXPECT_FLOAT_EQ(Scale(wardrobe->costumeSpHat.Get()), 0.5f);
  EXPECT_FLOAT_EQ(Scale(wardrobe->costumeSpTunicFront.Get()), 0.5f);
  // A square picture counts as wide: 250 x 250 is fitted by 170 / 250 = 0.68, not 125 / 250 = 0.5.
  EXPECT_FLOAT_EQ(Scale(wardrobe->costumeSpTunicBack.Get()), 170.0f / 250.0f);
  EXPECT_FLOAT_EQ(Scale(wardrobe->costumeSpAcc.Get()), 170.0f / 50.0f);

  // The look follows the grade.
  const Costume_Data grown = Row(1, 1, 4);
  wardrobe->SetCostume(&grown);
  EXPECT_EQ(Picture(wardrobe->costumeSpHat.Get()), Path("tc_hat_4"));
  // 170 x 100 is already as wide as the box, so the scale is 1. It must be worked out anew, since
  // the former hat left 0.5 on this layer.
  EXPECT_FLOAT_EQ(Scale(wardrobe->costumeSpHat.Get()), 1.0f);

  // Taking off clears all six pictures but leaves the hat layer's object active.
  wardrobe->UnEquip();
  EXPECT_EQ(World(), std::vector<std::string>(6));
  EXPECT_TRUE(wardrobe->costumeSpHat->GetGameObject().ActiveSelf());
}

TEST_F(CharacterCostumeTest, AMissingPartNeverShowsThePreviousCostumes) {
  const Costume_Data hat = Row(1, 1), cap = Row(2, 1), shirt = Row(3, 2), vest = Row(4, 2);
  // Over a hat with a back part, a cap without one shows the cap behind the head too.
  wardrobe->SetCostume(&hat);
  wardrobe->SetCostume(&cap);
  EXPECT_EQ(Picture(wardrobe->costumeSpHat.Get()), Path("tc_cap"));
  EXPECT_EQ(Picture(wardrobe->costumeSpHatBack.Get()), Path("tc_cap"));
  // A vest without front or back part over a shirt with both.
  wardrobe->SetCostume(&shirt);
  wardrobe->SetCostume(&vest);
  EXPECT_EQ(Picture(wardrobe->costumeSpTunic.Get()), Path("tc_vest"));
  EXPECT_EQ(Picture(wardrobe->costumeSpTunicBack.Get()), Path("tc_vest"));
  // The front layer has no fall-back to the main picture as the back one has; it would cover the
  // vest with a second copy.
  EXPECT_EQ(Picture(wardrobe->costumeSpTunicFront.Get()), "");
}

TEST_F(CharacterCostumeTest, OnlyTheRowsSlotChangesAndNothingElseDoes) {
  // odd has a look but a slot without a layer, and lookless has a valid slot but a number the
  // table doesn't know. Neither may change a layer, nor may a null row.
  const Costume_Data hat = Row(1, 1), ring = Row(5, 3), odd = Row(1, 5), lookless = Row(9, 1);
  wardrobe->SetCostume(&hat);
  const auto dressed = World();
  wardrobe->SetCostume(nullptr);
  wardrobe->SetCostume(&odd);
  wardrobe->SetCostume(&lookless);  // no look: the layers keep their pictures
  EXPECT_EQ(World(), dressed);
  wardrobe->SetCostume(&ring);
  auto expected = dressed;
  expected[5] = Path("tc_ring");
  EXPECT_EQ(World(), expected);

  // The slot look-ups, world and screen.
  EXPECT_EQ(wardrobe->SelectSlot(3), wardrobe->costumeSpAcc.Get());
  EXPECT_EQ(wardrobe->SelectOtherSlot(1), wardrobe->costumeSpHatBack.Get());
  EXPECT_EQ(wardrobe->SelectOtherSlot(2), wardrobe->costumeSpTunicBack.Get());
  // For the second parts, 3 means the tunic's front, not the accessory as in SelectSlot.
  EXPECT_EQ(wardrobe->SelectOtherSlot(3), wardrobe->costumeSpTunicFront.Get());
  EXPECT_EQ(wardrobe->SelectUIOtherSlot(3), wardrobe->costumeTunicFront.Get());
  // The values on either side of the valid range 1 to 3.
  for (int slot : {0, 4}) {
    EXPECT_EQ(wardrobe->SelectSlot(slot), nullptr);
    EXPECT_EQ(wardrobe->SelectOtherSlot(slot), nullptr);
    EXPECT_EQ(wardrobe->SelectUISlot(slot), nullptr);
  }
  // The tunic's back has a world layer but no screen image.
  EXPECT_EQ(wardrobe->SelectUIOtherSlot(2), nullptr);
}

TEST_F(CharacterCostumeTest, ScreenImagesShowTheSlotsPartsUntilTakenOff) {
  const Costume_Data shirt = Row(3, 2), vest = Row(4, 2), ring = Row(5, 3);
  wardrobe->SetUICostume(&shirt);
  EXPECT_EQ(Shown(wardrobe->costumeTunic.Get()), Path("tc_shirt"));
  EXPECT_EQ(Shown(wardrobe->costumeTunicFront.Get()), Path("tc_shirt_Front"));
  EXPECT_EQ(Shown(wardrobe->costumeHat.Get()), "hidden");
  // Screen pictures keep their rectangle's size.
  EXPECT_EQ(wardrobe->costumeTunic->GetRectTransform()->SizeDelta(), (engine::Vector2{40, 40}));

  wardrobe->SetUICostume(&ring);
  EXPECT_EQ(Shown(wardrobe->costumeAcc.Get()), Path("tc_ring"));
  EXPECT_EQ(Shown(wardrobe->costumeTunic.Get()), Path("tc_shirt"));

  // A tunic without a front part hides the previous one's.
  wardrobe->SetUICostume(&vest);
  EXPECT_EQ(Shown(wardrobe->costumeTunic.Get()), Path("tc_vest"));
  // On screen a missing front part hides its image, where the world layer merely loses its
  // picture.
  EXPECT_EQ(Shown(wardrobe->costumeTunicFront.Get()), "hidden");

  wardrobe->SetUICostume(&shirt);
  // Slot 2 covers both tunic images, while the accessory stays on.
  wardrobe->UnEquipUI(2);
  EXPECT_EQ(Shown(wardrobe->costumeTunic.Get()), "hidden");
  EXPECT_EQ(Shown(wardrobe->costumeTunicFront.Get()), "hidden");
  // Read directly because Shown stops at "hidden" and would not reveal a picture left behind.
  EXPECT_EQ(wardrobe->costumeTunic->GetSprite(), nullptr);
  EXPECT_EQ(Shown(wardrobe->costumeAcc.Get()), Path("tc_ring"));
  // A slot without an image is ignored.
  wardrobe->UnEquipUI(7);
  EXPECT_EQ(Shown(wardrobe->costumeAcc.Get()), Path("tc_ring"));
}

}  // namespace
}  // namespace game::testing
