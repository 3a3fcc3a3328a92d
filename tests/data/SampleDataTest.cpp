// The shipped sample data: every table loads into its records, and the tables
// agree with each other the way the game relies on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>

#include "data/LanguageOption.h"
#include "data/LanguageTexts.h"
#include "data/Stage_Data.h"
#include "data/XmlTables.h"
#include "economy/Costume_Data.h"
#include "economy/Package_Data.h"
#include "economy/ShoppingBagData.h"
#include "economy/SpecialShopData.h"
#include "economy/Toy.h"
#include "engine/Assets.h"
#include "engine/Log.h"
#include "stage/Food_Info.h"

namespace game {
namespace {

std::vector<int> Numbers(const std::string& text) {
  std::vector<int> numbers;
  std::stringstream in(text);
  std::string piece;
  while (std::getline(in, piece, ',')) {
    std::int32_t n = 0;
    EXPECT_TRUE(StringHandler::TryParseInt(piece, n)) << "'" << text << "'";
    numbers.push_back(n);
  }
  return numbers;
}

// A money value from its mantissa and letter-suffix columns, as a plain number.
double Money(const XmlRow& row, const char* mantissaColumn, const char* unitColumn) {
  float mantissa = 0;
  std::string unit;
  EXPECT_TRUE(XmlTables::GetData(row, mantissaColumn, mantissa)) << mantissaColumn;
  XmlTables::GetData(row, unitColumn, unit);
  EXPECT_LT(mantissa, 1000.0f);
  int power = 0;
  for (char c : unit) power = power * 26 + (c - 'a' + 1);
  return mantissa * std::pow(1000.0, power);
}

int Int(const XmlRow& row, const char* column) {
  std::int32_t value = 0;
  EXPECT_TRUE(XmlTables::GetData(row, column, value)) << column;
  return value;
}

class SampleData : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    engine::Assets::ResetRoot();
    tables_ = new XmlTables();
    engine::LogCapture log;
    tables_->InitData();
    tables_->InitEtcData();
    for (const auto& entry : log.Entries()) {
      ADD_FAILURE() << "sample data logged: " << entry.message;
    }
  }
  static void TearDownTestSuite() {
    delete tables_;
    tables_ = nullptr;
  }

  // Every column of the table is a field of T and every field has a column, so
  // a misspelt column cannot silently leave a field at its default.
  template <typename T>
  static std::vector<T> Records(const XmlRowList& rows) {
    std::set<std::string> fields;
    std::apply([&](const auto&... f) { (fields.insert(std::string(f.name)), ...); }, T::Fields());
    EXPECT_FALSE(rows.empty());
    for (const auto& row : rows) {
      std::set<std::string> columns;
      for (const auto& [name, value] : row) columns.insert(name);
      EXPECT_EQ(columns, fields);
    }
    return XmlTables::ParseDictionaryToList<T>(rows);
  }

  static XmlTables* tables_;
};

XmlTables* SampleData::tables_ = nullptr;

TEST_F(SampleData, EtcEntriesHoldEveryValueTheirReadersNeed) {
  XmlTables& t = *tables_;
  EXPECT_EQ(t.EtcValue<std::int32_t>(StringHandler::Offline, 1, -1), 300);
  EXPECT_EQ(t.EtcValue<std::int32_t>(StringHandler::Offline, 2, -1), 7200);
  EXPECT_EQ(t.EtcValue<std::int32_t>(StringHandler::Offline, 3, -1), 1);
  EXPECT_EQ(t.EtcValue<float>(StringHandler::Offline, 4, -1), 2.0f);
  EXPECT_EQ(t.EtcValue<std::int32_t>(StringHandler::Ad_boost, 1, -1), 300);
  EXPECT_EQ(t.EtcValue<std::int32_t>(StringHandler::Ad_reawrd, 1, -1), 10);
  EXPECT_EQ(t.EtcValue<std::int32_t>(StringHandler::Ad_reawrd, 2, -1), 1800);
  EXPECT_EQ(t.EtcValue<std::int32_t>(StringHandler::Ad_reawrd, 3, -1), 600);
  EXPECT_EQ(t.EtcValue<std::string>(StringHandler::Ad_reawrd, 4, "?"), "0");
  EXPECT_EQ(t.EtcValue<std::int32_t>(StringHandler::Balloon, 1, -1), 6);
  EXPECT_EQ(t.EtcValue<std::int32_t>(StringHandler::Balloon, 2, -1), 600);
  EXPECT_EQ(t.EtcValue<std::int32_t>(StringHandler::GodOfSales, 1, -1), 300);
  EXPECT_EQ(t.EtcValue<std::int32_t>(StringHandler::GodOfSales, 2, -1), 1800);
  EXPECT_EQ(t.EtcValue<std::int32_t>(StringHandler::BusinessTrip, 1, -1), 12);
  EXPECT_EQ(t.EtcValue<std::int32_t>(StringHandler::Ggacha_shopping_bag, 1, -1), 3);
  EXPECT_EQ(t.EtcValue<std::int32_t>(StringHandler::Ggacha_shopping_bag, 2, -1), 300);
}

TEST_F(SampleData, StagesDishesAndUpgradesAgree) {
  auto stages = Records<Stage_Data>(tables_->StageList);
  auto areas = Records<Local_Area>(tables_->LocalAreaList);
  auto infos = Records<Food_Info>(tables_->foodInfoList);
  auto stars = Records<Star_Grade>(tables_->starGradeList);
  std::set<int> dishes;
  for (const auto& info : infos) dishes.insert(info.food_num);
  EXPECT_EQ(infos[0].food_name, "food_1");
  EXPECT_FALSE(infos[0].kitchen_hall_sortation);
  EXPECT_TRUE(infos[1].kitchen_hall_sortation);  // integer 1 read into a bool
  EXPECT_EQ(stages[0].stage_name, "stage_name_1_1");
  EXPECT_EQ(stages[0].food_num, "1,2");
  EXPECT_EQ(stages[0].reward_type, 2);

  std::set<int> locations;
  for (const auto& area : areas) locations.insert(area.local_num);
  ASSERT_TRUE(locations.count(1) && locations.count(2));

  double lastFirstPrice = 0;
  for (int loc : locations) {
    SCOPED_TRACE("location " + std::to_string(loc));
    std::vector<Stage_Data> own;
    for (const auto& s : stages) {
      if (s.local_num == loc) own.push_back(s);
    }
    ASSERT_EQ(own.size(), 7u);
    XmlTables perLocation;
    perLocation.LoadLocateStageData(loc);
    const XmlRowList& food = perLocation.FoodDataList;
    const XmlRowList& upgrades = perLocation.UpgradeDataList;
    ASSERT_FALSE(food.empty());
    ASSERT_FALSE(upgrades.empty());

    for (int n = 1; n <= 7; ++n) {
      const Stage_Data& stage = own[n - 1];
      SCOPED_TRACE("stage " + std::to_string(n));
      EXPECT_EQ(stage.stage_num, n);
      EXPECT_GT(stage.def_customer, 0);
      if (stage.reward_type == 2) {
        EXPECT_GT(Numbers(stage.quantity)[0], 0);
      }
      if (stage.reward_type == 3) {
        EXPECT_EQ(Numbers(stage.quantity).size(), 2u);
      }

      // Each dish of the stage has its info row and levels 1..top with rising prices.
      const std::vector<int> stageDishes = Numbers(stage.food_num);
      std::map<int, std::vector<const XmlRow*>> levels;
      for (const auto& row : food) {
        if (Int(row, "stage_num") == n) levels[Int(row, "product_num")].push_back(&row);
      }
      EXPECT_EQ(levels.size(), stageDishes.size());
      for (int dish : stageDishes) {
        SCOPED_TRACE("dish " + std::to_string(dish));
        EXPECT_TRUE(dishes.count(dish));
        const auto& rows = levels[dish];
        ASSERT_GE(rows.size(), 10u);
        for (std::size_t i = 0; i < rows.size(); ++i) {
          EXPECT_EQ(Int(*rows[i], "level"), static_cast<int>(i) + 1);
          EXPECT_GT(Int(*rows[i], "time"), 0);
          if (i == 0) continue;
          EXPECT_GT(Money(*rows[i], "price_2", "unit_2"), Money(*rows[i - 1], "price_2", "unit_2"));
          if (i >= 2) {
            EXPECT_GT(Money(*rows[i], "need_coin_2", "unit_1"),
                      Money(*rows[i - 1], "need_coin_2", "unit_1"));
          }
        }
        // The star grades reach the dish's top level.
        EXPECT_GE(stars.back().menu_level, static_cast<int>(rows.size()));
      }
      // The first dish's starting price rises from stage to stage, and across locations.
      const double firstPrice = Money(*levels[stageDishes[0]][0], "price_2", "unit_2");
      EXPECT_GT(firstPrice, lastFirstPrice);
      lastFirstPrice = firstPrice;

      // All nine upgrade kinds, on the stage's own dishes, at rising prices.
      std::set<int> kinds;
      double lastPrice = 0;
      for (const auto& row : upgrades) {
        if (Int(row, "stage_num") != n) continue;
        int kind = Int(row, "target_num");
        kinds.insert(kind);
        int product = Int(row, "product_num");
        if (kind == 7 || kind == 8) {
          EXPECT_TRUE(std::count(stageDishes.begin(), stageDishes.end(), product));
        }
        if (kind == 9) {
          EXPECT_EQ(product, 99999);
        }
        float option = 0;
        EXPECT_TRUE(XmlTables::GetData(row, "option", option));
        std::string name;
        EXPECT_TRUE(XmlTables::GetData(row, "upgrade_name", name));
        double price = Money(row, "price_3", "unit");
        // A new stage starts with just its first dish's price, so a later stage's first chef
        // and first server are free; every other price rises.
        const bool firstHire = (kind == 1 || kind == 2) && kinds.size() <= 2;
        if (firstHire && !(loc == 1 && n == 1)) {
          EXPECT_EQ(price, 0);
          continue;
        }
        EXPECT_GT(price, lastPrice);
        lastPrice = price;
      }
      EXPECT_EQ(kinds.size(), 9u);
    }
  }
}

TEST_F(SampleData, CostumesBagsAndBoxesAgree) {
  auto costumes = Records<Costume_Data>(tables_->CostumeDataList);
  auto infos = Records<Costume_Info>(tables_->CostumeInfoList);
  auto grades = Records<Costume_Grade>(tables_->CostumeGradeList);
  auto rules = Records<Costume_Synthesize>(tables_->CostumeSynthesizeList);
  auto bags = Records<ShoppingBagData>(tables_->ShoppingBagList);
  auto items = Records<Item_Box_Data>(tables_->ItemBoxList);
  Records<Item_Data>(tables_->ItemList);

  std::map<int, const Costume_Data*> byIdx;
  for (const auto& c : costumes) EXPECT_TRUE(byIdx.emplace(c.idx, &c).second) << c.idx;
  std::map<std::pair<int, int>, const Costume_Grade*> ladder;
  for (std::size_t i = 0; i < grades.size(); ++i) {
    EXPECT_EQ(grades[i].idx, static_cast<int>(i) + 1);
    ladder[{grades[i].grade, grades[i].sub_grade}] = &grades[i];
  }
  EXPECT_GE(grades.size(), 12u);
  std::set<std::pair<int, int>> slotsAndGrades;
  for (const auto& c : costumes) {
    EXPECT_TRUE(ladder.count({c.grade, c.sub_grade})) << c.idx;
    EXPECT_TRUE(c.slot >= 1 && c.slot <= 3);
    EXPECT_TRUE(c.option_num >= 0 && c.option_num <= 16);
    bool hasLook = std::any_of(infos.begin(), infos.end(), [&](const Costume_Info& i) {
      return i.costume_num == c.costume_num && i.img_change_grade <= 1;
    });
    EXPECT_TRUE(hasLook) << c.costume_num;
    slotsAndGrades.insert({c.slot, c.grade * 10 + c.sub_grade});
  }
  // The help character rolls grade indexes 2..11 in every slot from three different sets.
  for (int slot = 1; slot <= 3; ++slot) {
    for (int gi = 2; gi <= 11; ++gi) {
      const Costume_Grade& g = grades[gi - 1];
      std::set<int> sets;
      for (const auto& c : costumes) {
        if (c.slot != slot || c.grade != g.grade || c.sub_grade != g.sub_grade) continue;
        for (const auto& i : infos) {
          if (i.costume_num == c.costume_num) sets.insert(i.cos_set_num);
        }
      }
      EXPECT_GE(sets.size(), 3u) << "slot " << slot << " grade index " << gi;
    }
  }
  for (const auto& r : rules) {
    EXPECT_TRUE(ladder.count({r.target_grade, r.sub_grade}));
    EXPECT_TRUE(ladder.count({r.goal_num, r.sub_num}));
    EXPECT_GT(r.goal_num * 10 + r.sub_num, r.target_grade * 10 + r.sub_grade);
  }

  // Normal bag: ten levels with idx = level; each other type has a row.
  std::set<int> boxes;
  for (const auto& item : items) {
    boxes.insert(item.box_num);
    EXPECT_GT(item.rate_point, 0);
    if (item.reward_type == 4) {
      EXPECT_TRUE(byIdx.count(item.reward_value)) << item.reward_value;
    }
    EXPECT_TRUE(item.reward_type == 2 || item.reward_type == 4);
  }
  int level = 0;
  std::set<int> types;
  for (const auto& bag : bags) {
    types.insert(bag.shopping_bag_type);
    if (bag.shopping_bag_type == 1) {
      EXPECT_EQ(bag.idx, ++level);
      EXPECT_GT(bag.levelup_condition, 0);
    } else {
      EXPECT_GT(bag.price, 0);
    }
    EXPECT_TRUE(boxes.count(bag.item_box_num)) << bag.idx;
    if (bag.shopping_bag_type >= 3) {
      EXPECT_TRUE(boxes.count(bag.benefit_box_num)) << bag.idx;
    }
  }
  EXPECT_EQ(level, 10);
  EXPECT_EQ(types, (std::set<int>{1, 2, 3, 4}));
  // The tutorial's first bag always gives costume row 19.
  EXPECT_TRUE(std::any_of(items.begin(), items.end(), [](const Item_Box_Data& i) {
    return i.box_num == 1 && i.reward_type == 4 && i.reward_value == 19;
  }));

  // Stage rewards name existing bags and costumes.
  for (const auto& s : Records<Stage_Data>(tables_->StageList)) {
    if (s.reward_type == 3) {
      EXPECT_TRUE(types.count(Numbers(s.quantity)[0]));
    }
    if (s.reward_type == 4) {
      EXPECT_TRUE(byIdx.count(Numbers(s.quantity)[0]));
    }
  }
}

TEST_F(SampleData, ToysBoostsPassesHelpersShopAndPackagesAgree) {
  auto toys = Records<Toy>(tables_->ToyList);
  ASSERT_EQ(toys.size(), 9u);
  EXPECT_EQ(toys[2].value, 2.0f);
  EXPECT_EQ(toys[2].upgrade_value, 0.2f);
  EXPECT_EQ(toys[2].toy_explain, "toy_explain_3");
  for (std::size_t i = 0; i < toys.size(); ++i) {
    EXPECT_EQ(toys[i].idx, static_cast<int>(i) + 1);
    EXPECT_GT(toys[i].max_level, 1);
    EXPECT_GT(toys[i].value, 0.0f);
  }
  auto boosts = Records<Efficient_Data>(tables_->EfficientList);
  EXPECT_EQ(boosts.size(), 5u);
  auto passes = Records<Pass_Data>(tables_->PassList);
  for (const auto& p : passes) EXPECT_TRUE(p.target_stage >= 1 && p.target_stage <= 7);
  auto helpers = Records<Help_Data>(tables_->HelpList);
  ASSERT_EQ(helpers.size(), 5u);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(helpers[i].boss_num, i + 1);

  auto packages = Records<Package_Data>(tables_->PackageList);
  auto lines = Records<Package_list>(tables_->RewardList);
  std::set<int> numbers;
  for (const auto& p : packages) numbers.insert(p.platform_share_num);
  std::set<int> costumeIdx;
  for (const auto& c : XmlTables::ParseDictionaryToList<Costume_Data>(tables_->CostumeDataList)) {
    costumeIdx.insert(c.idx);
  }
  for (const auto& p : packages) {
    SCOPED_TRACE("package " + std::to_string(p.platform_share_num));
    EXPECT_EQ(p.start.size(), 19u);
    EXPECT_EQ(p.end.size(), 19u);
    for (int a : Numbers(p.antecedent_package)) EXPECT_TRUE(a == 0 || numbers.count(a));
    bool hasLine = false;
    for (const auto& l : lines) {
      if (l.box_num != p.package_box) continue;
      hasLine = true;
      auto q = Numbers(l.type == 9 || l.type == 10 ? "0" : l.quantity);
      if (l.type == 3) {
        EXPECT_TRUE(q.size() == 2 && q[0] >= 1 && q[0] <= 4);
      }
      if (l.type == 4) {
        EXPECT_TRUE(q.size() == 2 && costumeIdx.count(q[0]));
      }
      if (l.type == 11) {
        EXPECT_TRUE(q[0] == 1 || q[0] == 2);
      }
    }
    EXPECT_TRUE(hasLine);
  }

  auto slots = Records<SpecialShopData>(tables_->MerchantList);
  std::set<int> boxes;
  for (const auto& i : XmlTables::ParseDictionaryToList<Item_Box_Data>(tables_->ItemBoxList)) {
    boxes.insert(i.box_num);
  }
  for (const auto& s : slots) {
    if (s.slot_type == 1) continue;
    EXPECT_EQ(Numbers(s.rate).size(), Numbers(s.discount).size()) << s.product_slot;
    if (s.slot_type == 2) {
      EXPECT_GE(Numbers(s.slot_value).size(), Numbers(s.rate).size());
      for (int n : Numbers(s.slot_value)) EXPECT_TRUE(numbers.count(n)) << n;
    }
    if (s.slot_type == 4) {
      EXPECT_TRUE(boxes.count(Numbers(s.slot_value)[0]));
    }
  }
}

TEST_F(SampleData, EveryLanguageKeyTheTablesAndTheGameNameHasAnEnglishText) {
  auto options = Records<LanguageOption>(tables_->LanguageList);
  XmlRowList rows = tables_->LanguageList;
  LanguageTexts texts;
  texts.InitLangOption(rows);
  ASSERT_EQ(texts.Load("en"), "en");
  std::vector<std::string> keys = {"anywhere_touch",
                                   "tutorial_19",
                                   "tutorial_100_1",
                                   "tutorial_share_101",
                                   "tutorial_guide_102",
                                   "loading_stage",
                                   "push_01_ment",
                                   "cos_option_16",
                                   "god_work_in_3",
                                   "eff_op_explain_4_5",
                                   "shopping_bag_explain_info_4"};
  for (const auto& s : Records<Stage_Data>(tables_->StageList)) keys.push_back(s.stage_name);
  for (const auto& a : Records<Local_Area>(tables_->LocalAreaList)) keys.push_back(a.local_name);
  for (const auto& f : Records<Food_Info>(tables_->foodInfoList)) keys.push_back(f.food_name);
  for (const auto& c : Records<Costume_Info>(tables_->CostumeInfoList))
    keys.push_back(c.costume_name);
  for (const auto& g : Records<Costume_Grade>(tables_->CostumeGradeList))
    keys.push_back(g.cos_grade);
  for (const auto& t : Records<Toy>(tables_->ToyList)) keys.push_back(t.toy_explain);
  for (const auto& e : Records<Efficient_Data>(tables_->EfficientList)) keys.push_back(e.item_name);
  for (const auto& b : Records<ShoppingBagData>(tables_->ShoppingBagList)) {
    keys.push_back(b.shopping_bag_name);
  }
  for (const auto& p : Records<Package_Data>(tables_->PackageList)) keys.push_back(p.package_name);
  for (const auto& h : Records<Help_Data>(tables_->HelpList)) keys.push_back(h.boss_name);
  for (int loc = 1; loc <= 2; ++loc) {
    XmlTables perLocation;
    perLocation.LoadLocateStageData(loc);
    for (const auto& row : perLocation.UpgradeDataList) {
      std::string name;
      XmlTables::GetData(row, "upgrade_name", name);
      keys.push_back(name);
    }
  }
  for (const auto& key : keys) {
    EXPECT_EQ(std::count_if(texts.defaultContainer.begin(), texts.defaultContainer.end(),
                            [&](const auto& e) { return e.first == key; }),
              1)
        << key;
  }
  // Every offered language has its file, and it answers in its own words.
  for (const auto& option : options) {
    EXPECT_TRUE(texts.ReloadLanguage(option.language)) << option.language;
  }
  texts.ReloadLanguage("fr");
  EXPECT_EQ(texts.LoadStr("food_2"), "Citronnade");
  EXPECT_EQ(texts.LoadStr("push_01_sub"), "Offline earnings are at their limit");
}

}  // namespace
}  // namespace game
