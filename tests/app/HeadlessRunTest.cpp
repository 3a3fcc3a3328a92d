#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/AutoPlayer.h"
#include "app/HeadlessRun.h"
#include "app/StartSave.h"
#include "core/Extensions.h"
#include "data/DataManager.h"
#include "data/DataManagerHarness.h"
#include "engine/EventSystem.h"
#include "engine/Log.h"
#include "engine/ScratchDisk.h"
#include "engine/TimeSpan.h"
#include "scenes/HeadlessPlayer.h"
#include "stage/Interect_Object.h"
#include "stage/StageManager.h"
#include "stage/Tip.h"
#include "ui/UIMain.h"
#include "ui/shop/UIEfficient.h"
#include "ui/special/UIReview.h"
#include "ui/special/UISpecial.h"

namespace game {
namespace {

using testing::DataManagerHarness;

double Amount(const CustomNumeric& money) {
  return CustomNumeric::ToTotalValue(money.NumericPart(), money.AlphaIndex()).ToDouble();
}

CustomNumeric Money(const char* text) {
  return Extensions::ToNumeric(text);
}

// Runs on a fresh data directory with recording services, on the simulated clock.
class HeadlessRun : public ::testing::Test {
 protected:
  HeadlessRunOptions Options(double minutes, engine::TimeSpan later = engine::TimeSpan::Zero) {
    HeadlessRunOptions o;
    o.minutes = minutes;
    o.useStartSave = true;
    o.seed = 7;
    o.utcNow = DataManagerHarness::Morning() + later;
    o.print = [this](std::string_view line) { lines.emplace_back(line); };
    return o;
  }
  // Lines that start with `start`, or (timed) whose text after the time does.
  int Count(std::string_view start, bool timed = false) const {
    int n = 0;
    for (const auto& l : lines) {
      const std::string_view text = timed && l.size() > 12 ? std::string_view(l).substr(12) : l;
      n += text.rfind(start, 0) == 0 ? 1 : 0;
    }
    return n;
  }
  // A session on the start save whose stage only the test's auto-player plays: the boot's
  // taps open it.
  struct Alone {
    std::unique_ptr<HeadlessSession> session;
    // Made after the session and gone before it.
    std::unique_ptr<HeadlessPlayer> boot;
    engine::World& GetWorld() { return session->GetWorld(); }
  };
  Alone BootAlone() {
    HeadlessRunOptions o = Options(0);
    o.autoPlay = false;
    Alone alone;
    alone.session = std::make_unique<HeadlessSession>(o);
    alone.boot = std::make_unique<HeadlessPlayer>(alone.GetWorld(), [](std::string_view) {});
    EXPECT_TRUE(alone.session->Boot());
    return alone;
  }
  // Ticks until the auto-player's taps are over.
  static void Settle(engine::World& world, const AutoPlayer& player) {
    for (int frame = 0; frame < 600 && player.Busy(); ++frame) world.Tick();
    EXPECT_FALSE(player.Busy());
    // The frame that delivers the last lift.
    world.Tick();
  }
  // One round of moves and its taps.
  static void Round(engine::World& world, AutoPlayer& player) {
    player.Act();
    Settle(world, player);
  }

  DataManagerHarness h;
  std::vector<std::string> lines;
};

TEST_F(HeadlessRun, PlaysFromTheStartSaveSavesAndASecondRunResumes) {
  const HeadlessReport first = RunHeadlessMinutes(Options(2));
  ASSERT_TRUE(first.reachedStage);
  EXPECT_EQ(first.scene, "Stage_1_1");
  EXPECT_EQ(Count("no save yet: starting from the start save"), 1);
  EXPECT_GT(first.guests, 0);
  EXPECT_GE(first.dishes, first.guests);
  // Every coin is accounted for: what the dishes and tips paid less what the moves cost.
  EXPECT_GT(Amount(first.earned), 0);
  EXPECT_NEAR(Amount(first.endMoney),
              Amount(first.startMoney) + Amount(first.earned) - Amount(first.spent), 0.5);
  EXPECT_GT(first.moves.learned + first.moves.levelled + first.moves.upgrades, 0);
  EXPECT_EQ(Count("minute "), 2);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), fmt::format("served {} guests and {} dishes, earned {}", first.guests,
                                      first.dishes, first.earned.ToString()));

  // Quitting saved the game where it ended.
  ASSERT_FALSE(h.SaveFileText().empty());
  const All_Data saved = h.SavedTree();
  EXPECT_EQ(saved.user->currentMoney->ToString(), first.endMoney.ToString());
  EXPECT_EQ(saved.user->tutorialStep, 19);

  lines.clear();
  h.InstallServices();
  const HeadlessReport second = RunHeadlessMinutes(Options(1, engine::TimeSpan::FromMinutes(10)));
  ASSERT_TRUE(second.reachedStage);
  EXPECT_EQ(Count("no save yet"), 0);
  EXPECT_EQ(second.startMoney.ToString(), first.endMoney.ToString());
  EXPECT_GT(second.guests, 0);
}

TEST_F(HeadlessRun, ByDefaultANewPlayerIsTakenThroughTheTutorialByItsLitTargets) {
  HeadlessRunOptions o = Options(0.5);
  o.useStartSave = false;
  const HeadlessReport report = RunHeadlessMinutes(o);
  ASSERT_TRUE(report.reachedStage);
  EXPECT_EQ(Count("no save yet"), 0);
  // A new player: the terms were taken, and the first stage set its money to the first
  // dish's price.
  EXPECT_EQ(report.startMoney.ToString(), "10");
  // The tutorial's first steps were played by tapping what was lit.
  EXPECT_GT(report.moves.litTaps, 2);
  EXPECT_GT(Count("tapped the lit Furniture0", /*timed=*/true), 0);
  EXPECT_GE(h.SavedTree().user->tutorialStep, 2);
}

// The minutes run on a data directory that takes no file: it plays from the start save it
// could not write, and tells the player once that progress is not kept.
TEST_F(HeadlessRun, OnAReadOnlyDiskTheStartSavePlaysUnsaved) {
  engine::testing::ScratchDisk disk(engine::testing::ScratchDisk::Kind::ReadOnly);
  if (disk.Unavailable())
    GTEST_SKIP() << "cannot make a read-only directory: " << *disk.Unavailable();
  engine::Services::SetDataDirectory(disk.Path());
  engine::LogCapture log;
  const HeadlessReport report = RunHeadlessMinutes(Options(1));
  ASSERT_TRUE(report.reachedStage);
  EXPECT_EQ(report.scene, "Stage_1_1");
  EXPECT_EQ(Count("no save yet: starting from the start save"), 1);
  EXPECT_GT(report.guests, 0);
  EXPECT_TRUE(log.Contains("progress cannot be kept", engine::LogLevel::Error));
  EXPECT_FALSE(std::filesystem::exists(disk.Path() / std::string(DataManager::kSaveFile)));
}

TEST(AutoPlayerChoice, TakesTheCheapestAffordableOfferOrNone) {
  auto offers = [](std::vector<const char*> prices) {
    std::vector<AutoPurchase> out;
    for (const char* p : prices) {
      AutoPurchase o;
      o.price = Money(p);
      out.push_back(o);
    }
    return out;
  };
  struct Case {
    std::vector<const char*> prices;
    const char* money;
    std::optional<std::size_t> chosen;
  };
  const Case cases[] = {
      {{"50", "20", "30"}, "100", 1},
      // Across suffixes: 1.2a is 1,200.
      {{"1.2a", "999", "62.5"}, "2a", 2},
      {{"1.2a", "999"}, "1a", 1},
      // The cheapest is out of reach only when all are.
      {{"50", "20", "30"}, "19", std::nullopt},
      {{"20", "20"}, "20", 0},
      {{}, "100", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.money);
    EXPECT_EQ(AutoPlayer::ChooseCheapest(offers(c.prices), Money(c.money)), c.chosen);
  }
}

TEST_F(HeadlessRun, OnTheStageTheAutoPlayerBuysTheCheapestOfferAndNothingWhenBroke) {
  Alone session = BootAlone();
  engine::World& world = session.GetWorld();
  // The stations open once the first order is taken.
  world.Advance(15);
  StageManager* stage = StageManager::CheckInstance();
  ASSERT_NE(stage, nullptr);
  ASSERT_FALSE(stage->isFirst_Order);
  DataManager* data = DataManager::CheckInstance();

  AutoPlayer probe(world);
  const std::vector<AutoPurchase> offers = probe.Offers();
  // Dish 1 to level, dish 2 to learn, the next upgrade.
  ASSERT_EQ(offers.size(), 3u);
  const std::optional<std::size_t> cheapest = AutoPlayer::ChooseCheapest(offers, Money("1z"));
  ASSERT_TRUE(cheapest);

  data->SetUserDollarData(CustomNumeric());
  Round(world, probe);
  EXPECT_EQ(probe.GetTally().learned + probe.GetTally().levelled + probe.GetTally().upgrades, 0);
  EXPECT_EQ(probe.GetTally().taps, 0);
  EXPECT_EQ(data->GetCurrentDollar(), "0");

  data->SetUserDollarData(offers[*cheapest].price);
  Round(world, probe);
  const AutoPlayer::Tally& t = probe.GetTally();
  EXPECT_EQ(t.learned + t.levelled + t.upgrades, 1);
  switch (offers[*cheapest].kind) {
    case AutoPurchase::Kind::LearnDish:
      EXPECT_EQ(t.learned, 1);
      break;
    case AutoPurchase::Kind::LevelDish:
      EXPECT_EQ(t.levelled, 1);
      break;
    case AutoPurchase::Kind::Upgrade:
      EXPECT_EQ(t.upgrades, 1);
      break;
  }
  EXPECT_EQ(data->GetCurrentDollar(), "0");
  // What the purchase won is tapped open in the next round: no bench waits under a cover.
  Round(world, probe);
  for (Interect_Object* station :
       stage->InterObject->GetGameObject().GetComponentsInChildren<Interect_Object>()) {
    EXPECT_TRUE(station->WaitingCovers().empty()) << station->foodNum;
  }
  // Money at index 0 is whole once it has been through arithmetic.
  EXPECT_NEAR(Amount(t.spent), Amount(offers[*cheapest].price), 0.5);
}

TEST_F(HeadlessRun, TheAutoPlayerLearnsThroughTheStationAndTapsTheBenchOpen) {
  Alone session = BootAlone();
  engine::World& world = session.GetWorld();
  world.Advance(15);
  StageManager* stage = StageManager::CheckInstance();
  DataManager* data = DataManager::CheckInstance();
  ASSERT_TRUE(stage != nullptr && !stage->isFirst_Order);

  AutoPlayer probe(world, [this](std::string_view line) { lines.emplace_back(line); });
  std::optional<AutoPurchase> learn;
  for (const AutoPurchase& o : probe.Offers()) {
    if (o.kind == AutoPurchase::Kind::LearnDish) learn = o;
  }
  ASSERT_TRUE(learn);
  Interect_Object* station = learn->station.Get();
  ASSERT_NE(station, nullptr);
  // The offer's price is the one the station's mark tests.
  EXPECT_EQ(learn->price.ToString(), station->NextPrice()->ToString());
  const auto benches = [&] {
    int n = 0;
    for (const auto& b : stage->Benches) n += b->order->food->foodNum == station->foodNum;
    return n;
  };
  ASSERT_EQ(benches(), 0);

  data->SetUserDollarData(learn->price);
  ASSERT_TRUE(probe.Buy(*learn));
  Settle(world, probe);
  EXPECT_TRUE(station->isLearn);
  EXPECT_EQ(data->GetCurrentDollar(), "0");
  EXPECT_EQ(probe.GetTally().learned, 1);
  // The station's furniture, then its pop-up's learn button; the bench waits under a cover
  // until the next round taps it.
  EXPECT_EQ(Count(fmt::format("tapped the furniture of station {}", station->foodNum), true), 1);
  EXPECT_EQ(Count(fmt::format("tapped the learn button of station {}", station->foodNum), true), 1);
  EXPECT_EQ(benches(), 0);
  Round(world, probe);
  EXPECT_EQ(benches(), 1);
  EXPECT_TRUE(station->WaitingCovers().empty());
  // Learned already: a second learning takes nothing and counts nothing.
  ASSERT_TRUE(probe.Buy(*learn));
  Settle(world, probe);
  EXPECT_EQ(probe.GetTally().learned, 1);
  EXPECT_EQ(data->GetCurrentDollar(), "0");
}

TEST_F(HeadlessRun, TheAutoPlayersPurchasesAreTapsThatOnlyTheEventSystemDelivers) {
  const HeadlessReport report = RunHeadlessMinutes(Options(4));
  const AutoPlayer::Tally& t = report.moves;
  ASSERT_GT(t.levelled, 0);
  ASSERT_GT(t.upgrades, 0);
  // Every purchase line follows the tap on the button that made it, with no other purchase
  // between them.
  std::string lastButton;
  int purchases = 0;
  for (const std::string& line : lines) {
    const std::string what = line.size() > 12 ? line.substr(12) : line;
    if (what.rfind("tapped the level button", 0) == 0 ||
        what.rfind("tapped the learn button", 0) == 0 ||
        what.rfind("tapped the buy button", 0) == 0) {
      lastButton = what;
      continue;
    }
    const bool level = what.rfind("levelled dish", 0) == 0;
    const bool learned = what.rfind("learned dish", 0) == 0;
    const bool bought = what.rfind("bought upgrade", 0) == 0;
    if (!level && !learned && !bought) continue;
    ++purchases;
    SCOPED_TRACE(line);
    if (level) {
      EXPECT_EQ(lastButton.rfind("tapped the level button", 0), 0u);
    }
    if (learned) {
      EXPECT_EQ(lastButton.rfind("tapped the learn button", 0), 0u);
    }
    if (bought) {
      EXPECT_EQ(lastButton,
                "tapped the buy button of upgrade " + what.substr(15, what.find(' ', 15) - 15));
    }
    lastButton.clear();
  }
  EXPECT_EQ(purchases, t.learned + t.levelled + t.upgrades);
  EXPECT_GE(t.taps, 2 * purchases);

  // With the event system off the same taps land nowhere: nothing is bought.
  lines.clear();
  h.InstallServices();
  HeadlessSession session(Options(0));
  ASSERT_TRUE(session.Boot());
  session.GetWorld().Extension<engine::EventSystem>().SetEnabled(false);
  session.Play(2);
  const AutoPlayer::Tally& off = session.Report().moves;
  EXPECT_GT(off.taps, 0);
  EXPECT_EQ(off.learned + off.levelled + off.upgrades, 0);
}

TEST_F(HeadlessRun, TheAutoPlayerOpensAClosedStageAndCollectsTips) {
  HeadlessSession session(Options(0));
  ASSERT_TRUE(session.Boot());
  engine::World& world = session.GetWorld();
  world.Advance(5);
  StageManager* stage = StageManager::CheckInstance();
  DataManager* data = DataManager::CheckInstance();
  ASSERT_TRUE(stage != nullptr && !stage->Chairs.empty());
  // Out of money, so the round is only the stage and the tip.
  data->SetUserDollarData(CustomNumeric());
  stage->SetEnabled(false);
  const Chair& chair = *stage->Chairs.front();
  stage->SetTip(chair.TPosition.Get(), Money("25"), chair.TipOrder);

  AutoPlayer probe(world);
  probe.Act();
  EXPECT_TRUE(stage->Enabled());
  EXPECT_EQ(probe.GetTally().tips, 1);
  EXPECT_EQ(probe.GetTally().tipMoney.ToString(), "25");
  EXPECT_EQ(data->GetCurrentDollar(), "25");
  // A collected tip is not collected twice.
  probe.Act();
  EXPECT_EQ(probe.GetTally().tips, 1);
}

// A step may let go with its screen still open, and the game may ask for a review: their
// dims would take every tap on the floor, so the auto-player shuts them before it shops.
TEST_F(HeadlessRun, TheAutoPlayerShutsAScreenOrAReviewRequestLeftOverTheFloorBeforeShopping) {
  Alone session = BootAlone();
  engine::World& world = session.GetWorld();
  world.Advance(15);
  StageManager* stage = StageManager::CheckInstance();
  ASSERT_NE(stage, nullptr);
  UIMain* hud = stage->GetMainUI();
  ASSERT_TRUE(hud != nullptr && hud->EfficientObj.Get() != nullptr);
  UISpecial* host = stage->specialUI.Get();
  ASSERT_TRUE(host != nullptr && host->review.Get() != nullptr);
  hud->EfficientObj->GetGameObject().SetActive(true);
  stage->OpenReviewPopup();
  world.Tick();
  ASSERT_TRUE(host->review->GetGameObject().ActiveInHierarchy());
  DataManager::CheckInstance()->SetUserDollarData(Money("1z"));

  AutoPlayer probe(world, [this](std::string_view line) { lines.emplace_back(line); });
  Round(world, probe);
  EXPECT_FALSE(host->review->GetGameObject().ActiveInHierarchy());
  EXPECT_TRUE(hud->EfficientObj->GetGameObject().ActiveInHierarchy());
  Round(world, probe);
  EXPECT_FALSE(hud->EfficientObj->GetGameObject().ActiveInHierarchy());
  EXPECT_EQ(probe.GetTally().learned + probe.GetTally().levelled + probe.GetTally().upgrades, 0);
  // With the floor clear it shops again.
  Round(world, probe);
  EXPECT_EQ(probe.GetTally().learned + probe.GetTally().levelled + probe.GetTally().upgrades, 1);
  EXPECT_EQ(Count("tapped the review request's close button", true), 1);
  EXPECT_EQ(Count("tapped the close button of UIEfficient", true), 1);
}

TEST_F(HeadlessRun, TheStartSaveNeverReplacesASaveAndABrokenOneIsAClearError) {
  const std::string unreadable = "not a save";
  engine::Services::GetData().CreateDirectories(DataManager::kSaveDirectory);
  engine::Services::GetData().WriteText(DataManager::kSaveFile, unreadable);
  EXPECT_FALSE(StartSave::WriteIfNoSave(DataManagerHarness::Morning()));
  EXPECT_EQ(h.SaveFileText(), unreadable);

  engine::testing::TempDir assets;
  std::filesystem::create_directories(assets.Path() / "saves");
  std::ofstream(assets.Path() / "saves" / "StartSave.json") << R"({"user": 3})";
  engine::Assets::SetRoot(assets.Path());
  std::filesystem::remove(h.dir.Path() / std::string(DataManager::kSaveFile));
  try {
    StartSave::WriteIfNoSave(DataManagerHarness::Morning());
    ADD_FAILURE() << "a broken start save was taken";
  } catch (const std::runtime_error& e) {
    EXPECT_THAT(e.what(), ::testing::StartsWith("start save: saves/StartSave.json is not a save"));
  }
  EXPECT_FALSE(engine::Services::GetData().Exists(DataManager::kSaveFile));
}

}  // namespace
}  // namespace game
