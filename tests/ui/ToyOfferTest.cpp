#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "ui/shop/ToyOffer.h"

namespace game {
namespace {

Toy Row(int idx, int maxLevel = 5) {
  Toy row;
  row.idx = idx;
  row.max_level = maxLevel;
  row.open_price = 100;
  row.up_def_price = 20;
  row.up_plus_price = 30;
  return row;
}

TEST(ToyOffer, TheChainOpensToyByToyAndPricesFollowTheLevel) {
  using Kind = ToyOffer::Kind;
  struct Case {
    const char* name;
    int idx;
    std::optional<int> ownedLevel;
    bool prerequisite;
    bool giftToy2;
    Kind kind;
    int price;
    bool free;
  };
  const std::vector<Case> cases = {
      {"first toy is the gift", 1, std::nullopt, false, false, Kind::Buy, 0, true},
      {"next toy waits for the one before", 2, std::nullopt, false, false, Kind::Locked, 0, false},
      {"open price once the one before is owned", 3, std::nullopt, true, false, Kind::Buy, 100,
       false},
      {"tutorial gives toy 2", 2, std::nullopt, true, true, Kind::Buy, 0, true},
      {"the gift is toy 2 only", 3, std::nullopt, true, true, Kind::Buy, 100, false},
      {"level L costs L times the step", 4, 3, true, false, Kind::LevelUp, 90, false},
      {"level 1", 4, 1, false, false, Kind::LevelUp, 30, false},
      {"top level", 4, 5, true, false, Kind::Max, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Toy_Data owned;
    owned.type = static_cast<Toy_Type>(c.idx);
    owned.level = c.ownedLevel.value_or(0);
    const ToyOffer offer =
        ToyOffer::For(Row(c.idx), c.ownedLevel ? &owned : nullptr, c.prerequisite, c.giftToy2);
    EXPECT_EQ(offer.kind, c.kind);
    EXPECT_EQ(offer.price, c.price);
    EXPECT_EQ(offer.free, c.free);
    EXPECT_EQ(offer.level, c.ownedLevel.value_or(0));
  }
}

TEST(ToyOffer, GuestSpeedFollowsOfflineTimeWithTheAdFreePurchase) {
  EXPECT_EQ(ToyOffer::Prerequisite(8, false), 7);
  EXPECT_EQ(ToyOffer::Prerequisite(8, true), 6);
  EXPECT_EQ(ToyOffer::Prerequisite(7, true), 6);
  EXPECT_EQ(ToyOffer::Prerequisite(2, true), 1);
}

TEST(ToyOffer, IncreaseReadsAsAFactorOrFromTenAsAPercentage) {
  EXPECT_EQ(ToyOffer::IncreaseText(1.5f, 2.0f), "x1.5 -> <color=#FEA5A9> x2");
  EXPECT_EQ(ToyOffer::IncreaseText(9.5f, 10.5f), "x9.5 -> <color=#FEA5A9> x10.5");
  EXPECT_EQ(ToyOffer::IncreaseText(10.0f, 12.0f), "10% -> <color=#FEA5A9> 12%");
  EXPECT_EQ(ToyOffer::EffectText(2.2f), "2.2");
}

}  // namespace
}  // namespace game
