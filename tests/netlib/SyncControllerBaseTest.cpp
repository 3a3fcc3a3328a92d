#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "netlib/common/CustomJson.h"
#include "netlib/common/LogicException.h"
#include "netlib/sync/Controllers/BaseController.h"
#include "netlib/sync/Controllers/BaseCountController.h"
#include "netlib/sync/Controllers/BaseDataController.h"
#include "netlib/sync/Controllers/BaseListOnlyController.h"
#include "netlib/sync/Datas/CountData.h"

using namespace AppSync;
using namespace AppSync::Controllers;
using AppSync::Datas::ChangeAsset;
using AppSync::Datas::CountData;
using AppSync::Messages::SyncType;

namespace {

std::shared_ptr<CountData> Record(int32_t id, int64_t count) {
  auto r = std::make_shared<CountData>();
  r->Id = id;
  r->Count = count;
  return r;
}

struct Counted : ::testing::Test {
  BaseCountController<CountData> controller{"shops"};
  std::vector<ChangeAsset> changes;
  std::optional<bool> veto;  // what OnCheckRemove answers; unset: no veto hook

  void SetUp() override {
    controller.OnChange.Add([this](const ChangeAsset& c) { changes.push_back(c); });
  }
  void Arm() {
    if (veto) controller.OnCheckRemove = [this](const ChangeAsset&) { return *veto; };
  }
};

struct UpdateCase {
  const char* name;
  std::optional<int64_t> start;  // count held before; unset: no record
  int64_t update;
  std::optional<bool> veto;
  bool throws;
  bool kept;  // the record exists afterwards
  int64_t count;
  int64_t before;
};

class UpdateTable : public Counted, public ::testing::WithParamInterface<UpdateCase> {};

TEST_P(UpdateTable, AppliesRules) {
  const auto& c = GetParam();
  veto = c.veto;
  Arm();
  if (c.start) controller.Add(Record(7, *c.start));

  if (c.throws) {
    try {
      controller.Update(7, c.update, SyncType::UpdateAssetByClient);
      FAIL() << "expected a LogicException";
    } catch (const LogicException& e) {
      EXPECT_EQ(e.ErrorType, ErrorType::NOT_ENOUGH);
      EXPECT_EQ(e.ErrorParam1, 7);
      std::string text = c.start ? "Not Enough shops ... 7 : " + std::to_string(*c.start) + " + " +
                                       std::to_string(c.update)
                                 : "Not Found shops ... 7 : 0 + " + std::to_string(c.update);
      EXPECT_EQ(e.ErrorMessage, text);
    }
    EXPECT_TRUE(changes.empty());
  } else {
    EXPECT_TRUE(controller.Update(7, c.update, SyncType::UpdateAssetByClient));
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].Id, 7);
    EXPECT_EQ(changes[0].Before, c.before);
    EXPECT_EQ(changes[0].Update, c.update);
    EXPECT_EQ(changes[0].SyncType, SyncType::UpdateAssetByClient);
  }
  EXPECT_EQ(controller.Exists(7), c.kept);
  EXPECT_EQ(controller.GetCount(7), c.count);
  EXPECT_EQ(controller.Count(), c.kept ? 1u : 0u);  // list and map agree
}

INSTANTIATE_TEST_SUITE_P(
    Counts, UpdateTable,
    ::testing::Values(
        UpdateCase{"MissingAdded", std::nullopt, 5, std::nullopt, false, true, 5, 0},
        UpdateCase{"MissingZeroRemovedAgain", std::nullopt, 0, std::nullopt, false, false, 0, 0},
        UpdateCase{"MissingZeroVetoKeeps", std::nullopt, 0, false, false, true, 0, 0},
        UpdateCase{"MissingNegativeThrows", std::nullopt, -1, std::nullopt, true, false, 0, 0},
        UpdateCase{"Grows", 3, 4, std::nullopt, false, true, 7, 3},
        UpdateCase{"ToZeroRemoved", 3, -3, std::nullopt, false, false, 0, 3},
        UpdateCase{"ToZeroVetoAllowsRemoval", 3, -3, true, false, false, 0, 3},
        UpdateCase{"ToZeroVetoed", 3, -3, false, false, true, 0, 3},
        UpdateCase{"BelowZeroThrows", 3, -4, std::nullopt, true, true, 3, 0},
        UpdateCase{"OverflowRefused", INT64_MAX, 1, std::nullopt, true, true, INT64_MAX, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ListControllers, MappedRefusesDuplicateListOnlyAppends) {
  BaseListOnlyController<CountData, int32_t> listOnly("l");
  BaseController<CountData, int32_t> mapped("m");
  EXPECT_TRUE(listOnly.Add(Record(1, 10)));
  EXPECT_TRUE(listOnly.Add(Record(1, 20)));
  EXPECT_TRUE(mapped.Add(Record(1, 10)));
  EXPECT_FALSE(mapped.Add(Record(1, 20)));

  std::shared_ptr<CountData> found;
  ASSERT_TRUE(listOnly.TryGetValue(1, found));
  EXPECT_EQ(found->Count, 10);
  EXPECT_EQ(listOnly.Count(), 2u);
  EXPECT_EQ(mapped.Count(), 1u);
  EXPECT_EQ(listOnly.Remove(1), 2);
  EXPECT_EQ(mapped.Remove(1), 1);
  EXPECT_FALSE(mapped.Exists(1));
  EXPECT_FALSE(mapped.TryGetValue(1, found));
  EXPECT_EQ(found, nullptr);
}

TEST(ListControllers, EmptyFormsAndRoundTripInOrder) {
  BaseController<CountData, int32_t> c("m");
  EXPECT_EQ(c.Serialize(), "[]");
  c.Deserialize("");
  EXPECT_FALSE(c.Any());

  c.Add(Record(3, 1));
  c.Add(Record(1, 2));
  c.Add(Record(2, 0));
  const std::string text = c.Serialize();
  EXPECT_EQ(text, R"([{"Id":3,"Count":1},{"Id":1,"Count":2},{"Id":2}])");

  BaseController<CountData, int32_t> back("m");
  back.Deserialize(text);
  ASSERT_EQ(back.Count(), 3u);
  EXPECT_EQ(back.ToList()[0]->Id, 3);
  EXPECT_EQ(back.ToList()[2]->Id, 2);
  std::shared_ptr<CountData> found;
  ASSERT_TRUE(back.TryGetValue(1, found));
  EXPECT_EQ(found.get(), back.ToList()[1].get());  // the index holds the list's records
}

TEST(ListControllers, UnreadableTextKeepsContent) {
  BaseCountController<CountData> c("m");
  c.Add(Record(1, 5));
  for (const char* bad : {"[{\"Id\":1,", "{\"Id\":1}", "[{\"Id\":2,\"Count\":1.5}]",
                          "[{\"Id\":2,\"Count\":\"3\"}]", "[null]"}) {
    EXPECT_THROW(c.Deserialize(bad), std::runtime_error) << bad;
    ASSERT_EQ(c.Count(), 1u) << bad;
    EXPECT_EQ(c.GetCount(1), 5) << bad;
  }
}

TEST(ListControllers, DuplicateIdInLoadedListKeepsPreviousListWhole) {
  BaseCountController<CountData> c("assets");
  c.Add(Record(1, 5));
  c.Add(Record(2, 6));
  try {
    c.Deserialize(R"([{"Id":9,"Count":1},{"Id":9,"Count":2},{"Id":4,"Count":3}])");
    FAIL() << "expected a duplicate to be refused";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Duplicate Id 9 in assets");
  }
  ASSERT_EQ(c.Count(), 2u);
  EXPECT_EQ(c.GetCount(1), 5);
  EXPECT_EQ(c.GetCount(2), 6);
  EXPECT_FALSE(c.Exists(9));
  // Still consistent: an update goes through the map and the list alike.
  c.Update(2, -6, SyncType::None);
  EXPECT_EQ(c.Count(), 1u);
}

struct Pair {
  int32_t A = 0;
  std::string B;
  template <class V>
  void Fields(V& v) {
    v("A", A);
    v("B", B);
  }
};

TEST(DataController, AbsentUntilLoadedAndKeepsOnBadText) {
  BaseDataController<Pair> c("pair");
  EXPECT_EQ(c.Serialize(), "{}");
  c.Deserialize("");
  ASSERT_NE(c.Data(), nullptr);
  c.Deserialize(R"({"A":3,"B":"x"})");
  EXPECT_EQ(c.Serialize(), R"({"A":3,"B":"x"})");
  EXPECT_THROW(c.Deserialize(R"({"A":"three"})"), std::runtime_error);
  EXPECT_EQ(c.Data()->A, 3);
}

}  // namespace
