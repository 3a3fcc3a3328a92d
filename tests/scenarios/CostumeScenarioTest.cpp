#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/Costume.h"
#include "data/Upgrade_Type.h"
#include "economy/CostumeDataManager.h"
#include "scenarios/SampleStage.h"
#include "stage/CostumeLayersFixture.h"
#include "stage/StageManager.h"
#include "stage/characters/CharacterCostume.h"
#include "stage/characters/Server.h"
#include "stage/characters/TargetMove.h"

namespace game::testing {
namespace {

// Stage 1-1 of the sample data resumed with its dish learned and one server bought, and no
// guests, so that the server walks only where the test sends it.
class CostumeScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    s.Start();
    s.MoveTo(1, 1, 19);
    s.SaveMenu(1, 1, true);
    s.SaveUpgrade(1, Upgrade_Type::servCount, 1);
    costumes = CostumeDataManager::getInstance();
  }

  StageManager* Enter() {
    StageManager* stage = s.Enter(/*asNew=*/false);
    stage->Customer_Cnt = 0;
    return stage;
  }

  // Frames a walk of the server to the anchor takes.
  int Walk(Server& server, engine::Transform* to) {
    server.ActionStart<TargetMove>(&server.GetGameObject(), to, Character_State::move);
    int frames = 0;
    while (server.state == Character_State::move && frames < 3600) {
      s.h.world->Tick(1);
      ++frames;
    }
    return frames;
  }
  // Frames the server takes to walk from its rest slot to the far table's order point; it
  // walks back afterwards.
  int WalkFrames(StageManager& stage, Server& server) {
    engine::Transform* rest = stage.Serv_Start_Position->GetChild(0);
    EXPECT_EQ(server.GetTransform().Position(), rest->Position());
    const int frames = Walk(server, stage.Chairs.back()->OPosition.Get());
    Walk(server, rest);
    EXPECT_EQ(server.GetTransform().Position(), rest->Position());
    return frames;
  }

  // The main character's costume layers: the first child of the figures' parent.
  CharacterCostume& MainWardrobe(StageManager& stage) {
    return *stage.Characters->GetChild(0)->GetGameObject().GetComponent<CharacterCostume>();
  }

  SampleStage s;
  CostumeDataManager* costumes = nullptr;
};

TEST_F(CostumeScenario, AWornSpeedCostumeShortensAServersWalkByItsFactor) {
  StageManager* stage = Enter();
  ASSERT_NE(stage, nullptr);
  ASSERT_EQ(stage->servers.size(), 1u);
  auto* server = dynamic_cast<Server*>(stage->servers.front().Get());
  ASSERT_NE(server, nullptr);
  const int plain = WalkFrames(*stage, *server);
  ASSERT_GT(plain, 100);

  // The sample lasso (costume 9, an accessory) at grade 3 makes every member of staff 2 %
  // faster and servers 6 % more; granted from the catalogue and put on in the wardrobe, whose
  // closing re-dresses the main character.
  const Costume_Data* lasso = costumes->GetCostumeDataByNum(9, 3, 0);
  ASSERT_NE(lasso, nullptr);
  costumes->GiveCostume(lasso->idx);
  std::shared_ptr<Costume> worn = s.data->GetUserDataList<Costume>()->back();
  worn->isEquip = true;
  stage->CostumeUpdate();
  const int all = costumes->GetUserAbilityData(CostumeAbilityType::all_speed)->value;
  const int own = costumes->GetUserAbilityData(CostumeAbilityType::server_speed)->value;
  ASSERT_EQ(all + own, 8);

  const int dressed = WalkFrames(*stage, *server);
  // Each cell of the path ends on a whole frame, so a walk may take one frame a cell longer.
  const double cells = static_cast<double>(server->GetTargetMove()->FinalNodeList.size());
  EXPECT_LT(dressed, plain);
  EXPECT_GE(dressed, plain / 1.08);
  EXPECT_LE(dressed, plain / 1.08 + cells) << plain << " frames plain over " << cells << " cells";
  const std::string look =
      std::string(CharacterCostume::kPicturePath) + costumes->GetCostumeInfo(9, 3).img;
  EXPECT_EQ(Picture(MainWardrobe(*stage).costumeSpAcc.Get()), look);

  // Taken off again: the old pace.
  worn->isEquip = false;
  stage->CostumeUpdate();
  EXPECT_EQ(WalkFrames(*stage, *server), plain);
  EXPECT_EQ(Picture(MainWardrobe(*stage).costumeSpAcc.Get()), "");
}

TEST_F(CostumeScenario, TheMainCharacterEntersTheStageInTheSavedCostumes) {
  // A hat with a back part, a tunic with a front part, and a second hat left in the drawer.
  for (int num : {1, 2, 4}) costumes->GiveCostume(costumes->GetCostumeDataByNum(num, 1, 0)->idx);
  auto saved = s.data->GetUserDataList<Costume>();
  (*saved)[0]->isEquip = (*saved)[1]->isEquip = true;

  StageManager* stage = Enter();
  ASSERT_NE(stage, nullptr);
  CharacterCostume& wardrobe = MainWardrobe(*stage);
  auto look = [&](int num, const char* part = "") {
    return std::string(CharacterCostume::kPicturePath) + costumes->GetCostumeInfo(num, 1).img +
           part;
  };
  EXPECT_EQ(Picture(wardrobe.costumeSpHat.Get()), look(1));
  EXPECT_EQ(Picture(wardrobe.costumeSpHatBack.Get()), look(1, "_Back"));
  EXPECT_EQ(Picture(wardrobe.costumeSpTunic.Get()), look(2));
  EXPECT_EQ(Picture(wardrobe.costumeSpTunicFront.Get()), look(2, "_Front"));
  EXPECT_EQ(Picture(wardrobe.costumeSpTunicBack.Get()), look(2));  // no cape: the tunic itself
  EXPECT_EQ(Picture(wardrobe.costumeSpAcc.Get()), "");
  // Every layer's picture fits the costume box: the hat's 340 x 200 by half.
  EXPECT_FLOAT_EQ(wardrobe.costumeSpHat->GetTransform().LocalScale().x, 0.5f);

  // Wearing the other hat instead, as the wardrobe does: its look has no back part, so the
  // main picture shows behind the head too.
  (*saved)[0]->isEquip = false;
  (*saved)[2]->isEquip = true;
  stage->CostumeUpdate();
  EXPECT_EQ(Picture(wardrobe.costumeSpHat.Get()), look(4));
  EXPECT_EQ(Picture(wardrobe.costumeSpHatBack.Get()), look(4));
}

}  // namespace
}  // namespace game::testing
