/*
 * Ties each saved record to an ordered tuple of keys and member pointers. SaveCodec writes the
 * tuple from first to last and, on reading, looks each key up in the parsed object, so the order
 * of the text does not matter there. A field without a named converter takes the form of its
 * member's type. Keys need to be unique only within one record; a key used twice there would load
 * one value into both members. Renaming a key loses the old value silently, because the reader
 * ignores keys that are not listed.
 */
#pragma once

#include <tuple>

#include "data/AdBoostData.h"
#include "data/AdDataConverter.h"
#include "data/AdRewardData.h"
#include "data/All_Data.h"
#include "data/AuthData.h"
#include "data/Costume.h"
#include "data/CustomNumericConverter.h"
#include "data/DailyResetDataConverter.h"
#include "data/Efficient.h"
#include "data/Food_Data.h"
#include "data/Help_Character.h"
#include "data/Option_Data.h"
#include "data/Package_Buy_Data.h"
#include "data/Pass.h"
#include "data/RBusinessTrip.h"
#include "data/RShopBag.h"
#include "data/SaveField.h"
#include "data/ShoppingBag.h"
#include "data/SpecialRewardData.h"
#include "data/SpecialShop.h"
#include "data/Toy_Data.h"
#include "data/Upgrade_Data.h"
#include "data/UserSpecialShop.h"
#include "data/User_Data.h"

// The save file's keys, in the order they are written. Existing saves and the cloud copy
// depend on every key and on the order: change nothing here without a migration.
namespace game {

// The root of the save. Its keys start the paths in read errors, as in "user.DR".
template <>
struct SaveSchema<All_Data> {
  static constexpr std::tuple fields{
      SaveKey("user", &All_Data::user),
      SaveKey("option", &All_Data::option),
  };
};

// CN, AD and DR name a converter because the member's type alone does not settle the text: CN is
// money text, and AD and DR are lists whose elements stand behind a base class. An element's kind
// there is found from the keys it has, so giving one kind a key that marks another, tested
// earlier, would make it read back as that other kind.
template <>
struct SaveSchema<User_Data> {
  static constexpr std::tuple fields{
      SaveKey("LN", &User_Data::localNum),
      SaveKey("SN", &User_Data::stageNum),
      SaveKey("TS", &User_Data::tutorialStep),
      SaveKey<CustomNumericConverter>("CN", &User_Data::currentMoney),
      SaveKey("CG", &User_Data::currentGem),
      SaveKey("FD", &User_Data::listFoodData),
      SaveKey<AdDataConverter>("AD", &User_Data::listAdData),
      SaveKey("TD", &User_Data::listToyData),
      SaveKey("CS", &User_Data::costumes),
      SaveKey("UD", &User_Data::listUpgradeData),
      SaveKey("SB", &User_Data::listShopBag),
      SaveKey("PC", &User_Data::pickupCount),
      SaveKey("HC", &User_Data::helpCharacter),
      SaveKey("EF", &User_Data::listEfficient),
      SaveKey("PB", &User_Data::listPackageBuy),
      SaveKey("PS", &User_Data::listPass),
      SaveKey<DailyResetDataConverter>("DR", &User_Data::listDailyData),
      SaveKey("AS", &User_Data::adSkip),
      SaveKey("RB", &User_Data::rewardBase),
      SaveKey("LA", &User_Data::lastActiveTime),
      SaveKey("CT", &User_Data::confirmTime),
      SaveKey("RG", &User_Data::reviewGrade),
      SaveKey("RT", &User_Data::reviewTime),
      SaveKey("YS", &User_Data::isSub),
      SaveKey("VS", &User_Data::currentVersion),
  };
};

// Rows run left to right, so new options on an "en-US" device are written as
// {"VR":true,"EF":true,"SD":true,"QS":false,"PS":true,"LG":"en"}.
template <>
struct SaveSchema<Option_Data> {
  static constexpr std::tuple fields{
      SaveKey("VR", &Option_Data::vibrate), SaveKey("EF", &Option_Data::effect),
      SaveKey("SD", &Option_Data::sound),   SaveKey("QS", &Option_Data::quality),
      SaveKey("PS", &Option_Data::push),    SaveKey("LG", &Option_Data::language),
  };
};

// Written as a text of its own, apart from the save tree, so these two keys are the whole object.
template <>
struct SaveSchema<AuthData> {
  static constexpr std::tuple fields{
      SaveKey("OS", &AuthData::os),
      SaveKey("KY", &AuthData::key),
  };
};

// ET also appears in SpecialRewardData, so it cannot by itself tell the two records apart.
template <>
struct SaveSchema<AdBoostData> {
  static constexpr std::tuple fields{
      SaveKey("ET", &AdBoostData::endTime),
      SaveKey("PM", &AdBoostData::priceM),
      SaveKey("BT", &AdBoostData::baseTime),
  };
};

// TP and LT are shared with SpecialRewardData; RW, GW, CT and ER occur neither there nor in
// AdBoostData.
template <>
struct SaveSchema<AdRewardData> {
  static constexpr std::tuple fields{
      SaveKey("TP", &AdRewardData::type),       SaveKey("RW", &AdRewardData::reward),
      SaveKey("GW", &AdRewardData::gem_reward), SaveKey("LT", &AdRewardData::limit_time),
      SaveKey("CT", &AdRewardData::cool_time),  SaveKey("ER", &AdRewardData::event_reward),
  };
};

// Of these keys only QT is absent from both AdBoostData and AdRewardData, so it alone marks this
// record among the three. The member's spelling does not reach the file and can change without
// touching saves; the key cannot.
template <>
struct SaveSchema<SpecialRewardData> {
  static constexpr std::tuple fields{
      SaveKey("TP", &SpecialRewardData::type),
      SaveKey("QT", &SpecialRewardData::quantitiy),
      SaveKey("LT", &SpecialRewardData::limit_time),
      SaveKey("ET", &SpecialRewardData::endTime),
  };
};

// Right after a reset the counts are written as "FC":1 and "AC":3. When the keys are missing the
// members stay 0, since reading does not run ResetData.
template <>
struct SaveSchema<RShopBag> {
  static constexpr std::tuple fields{
      SaveKey("FC", &RShopBag::freeCount),
      SaveKey("AC", &RShopBag::adCount),
      SaveKey("PT", &RShopBag::adPickTime),
  };
};

// One field still forms a tuple, so the codec needs no special case; a reset record is written as
// {"TR":false}.
template <>
struct SaveSchema<RBusinessTrip> {
  static constexpr std::tuple fields{
      SaveKey("TR", &RBusinessTrip::tripReward),
  };
};

// AD takes its member's own form here; the same key in User_Data goes through AdDataConverter.
template <>
struct SaveSchema<UserSpecialShop> {
  static constexpr std::tuple fields{
      SaveKey("LS", &UserSpecialShop::listSpecialShop),
      SaveKey("DT", &UserSpecialShop::dataTime),
      SaveKey("AD", &UserSpecialShop::adReward),
  };
};

// PR is written in the member type's own form, unlike PR in Upgrade_Data, which is money text.
template <>
struct SaveSchema<SpecialShop> {
  static constexpr std::tuple fields{
      SaveKey("ID", &SpecialShop::idx),         SaveKey("RT", &SpecialShop::rewardType),
      SaveKey("RV", &SpecialShop::rewardValue), SaveKey("BT", &SpecialShop::buyType),
      SaveKey("PR", &SpecialShop::price),       SaveKey("DS", &SpecialShop::discount),
      SaveKey("IB", &SpecialShop::isBuy),
  };
};

// The type is under TT here, not TP as in the two reward records.
template <>
struct SaveSchema<Toy_Data> {
  static constexpr std::tuple fields{
      SaveKey("TT", &Toy_Data::type),
      SaveKey("LV", &Toy_Data::level),
      SaveKey("VL", &Toy_Data::value),
  };
};

// CS also occurs in User_Data. The two are read independently, so an object held by both before
// saving would come back as two copies.
template <>
struct SaveSchema<Help_Character> {
  static constexpr std::tuple fields{
      SaveKey("CI", &Help_Character::charIdx),  SaveKey("ET", &Help_Character::endTime),
      SaveKey("CT", &Help_Character::coolTime), SaveKey("CS", &Help_Character::costumes),
      SaveKey("CO", &Help_Character::count),
  };
};

// CT is a cool time here and in Help_Character, but confirmTime in User_Data.
template <>
struct SaveSchema<Efficient> {
  static constexpr std::tuple fields{
      SaveKey("ID", &Efficient::idx),       SaveKey("RT", &Efficient::remainTime),
      SaveKey("CT", &Efficient::coolTime),  SaveKey("CO", &Efficient::count),
      SaveKey("IS", &Efficient::isSpecial),
  };
};

// A new pass is written as {"LN":0,"FS":0,"PS":0,"IP":false}.
template <>
struct SaveSchema<Pass> {
  static constexpr std::tuple fields{
      SaveKey("LN", &Pass::localNum),
      SaveKey("FS", &Pass::rewardFreeStage),
      SaveKey("PS", &Pass::rewardPremiumStage),
      SaveKey("IP", &Pass::isPremium),
  };
};

// PC is pickCount here, pickupCount in User_Data and packageCode in Package_Buy_Data, so a key
// means nothing without its record.
template <>
struct SaveSchema<ShoppingBag> {
  static constexpr std::tuple fields{
      SaveKey("BT", &ShoppingBag::bagType),
      SaveKey("QT", &ShoppingBag::quantity),
      SaveKey("PC", &ShoppingBag::pickCount),
  };
};

// GI and GD are separate fields, gradeIdx and grade. With two fields to a row the text begins GI,
// CN, GD, SG.
template <>
struct SaveSchema<Costume> {
  static constexpr std::tuple fields{
      SaveKey("GI", &Costume::gradeIdx), SaveKey("CN", &Costume::costumeNum),
      SaveKey("GD", &Costume::grade),    SaveKey("SG", &Costume::subGrade),
      SaveKey("LV", &Costume::level),    SaveKey("SL", &Costume::slot),
      SaveKey("EQ", &Costume::isEquip),  SaveKey("ST", &Costume::isSynthesizable),
      SaveKey("CH", &Costume::isCheck),
  };
};

// A missing PR leaves processResult at -1 rather than 0, and a missing PC leaves the code absent;
// a new record writes the two as -1 and null.
template <>
struct SaveSchema<Package_Buy_Data> {
  static constexpr std::tuple fields{
      SaveKey("PN", &Package_Buy_Data::packageNum),
      SaveKey("PC", &Package_Buy_Data::packageCode),
      SaveKey("BT", &Package_Buy_Data::buyTime),
      SaveKey("IB", &Package_Buy_Data::isBenefit),
      SaveKey("RC", &Package_Buy_Data::rewardCheck),
      SaveKey("PR", &Package_Buy_Data::processResult),
  };
};

// UP and SP go through the money converter, the other fields through their types' own forms. The
// converter is part of the saved format, so it must stay with both keys.
template <>
struct SaveSchema<Food_Data> {
  static constexpr std::tuple fields{
      SaveKey("SN", &Food_Data::stageNum),
      SaveKey("FN", &Food_Data::foodNum),
      SaveKey<CustomNumericConverter>("UP", &Food_Data::upPrice),
      SaveKey("FL", &Food_Data::foodLevel),
      SaveKey<CustomNumericConverter>("SP", &Food_Data::sellPrice),
      SaveKey("MK", &Food_Data::makeTime),
      SaveKey("RT", &Food_Data::rewardType),
      SaveKey("RQ", &Food_Data::rewardQty),
      SaveKey("NT", &Food_Data::nRewardType),
      SaveKey("NQ", &Food_Data::nRewardQty),
      SaveKey("MP", &Food_Data::magProfit),
      SaveKey("WB", &Food_Data::workBenchAdd),
      SaveKey("IP", &Food_Data::isPerfect),
      SaveKey("IL", &Food_Data::isLearn),
  };
};

// PR is money text, like UP and SP in Food_Data. SN holds stageNum here, in Food_Data and in
// User_Data.
template <>
struct SaveSchema<Upgrade_Data> {
  static constexpr std::tuple fields{
      SaveKey("SN", &Upgrade_Data::stageNum),
      SaveKey("UN", &Upgrade_Data::upgradeName),
      SaveKey("UT", &Upgrade_Data::upgradeType),
      SaveKey("PN", &Upgrade_Data::product_num),
      SaveKey("OP", &Upgrade_Data::option),
      SaveKey<CustomNumericConverter>("PR", &Upgrade_Data::price),
      SaveKey("IA", &Upgrade_Data::isActive),
      SaveKey("DU", &Upgrade_Data::directUpgrade),
  };
};

}  // namespace game
