/*
 * Joins the JSON parser to the record codec. ToJson walks a record's schema into a string;
 * FromJson parses the text, then fills a new record from the document. The templates are defined
 * here and instantiated for the listed types, which keeps nlohmann and the schema out of the
 * callers' includes.
 */
#include "data/SaveJson.h"

#include <nlohmann/json.hpp>

#include "data/JsonSerializationError.h"
#include "data/SaveCodec.h"
#include "data/SaveSchema.h"

namespace game {

template <class T>
std::string SaveJson::ToJson(const T& record) {
  std::string out;
  SaveCodec::WriteRecord(out, record);
  return out;
}

template <class T>
T SaveJson::FromJson(std::string_view text) {
  nlohmann::json document;
  // Only parser errors are translated here; errors from reading the fields pass through as thrown.
  try {
    document = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    throw JsonSerializationError(e.what());
  }
  // Starts from the defaults, so an Option_Data text without "LG" keeps the device language.
  T record;
  SaveCodec::ReadRecord(document, record, JsonPath());
  return record;
}

#define GAME_SAVE_JSON_RECORD(T)                             \
  template std::string SaveJson::ToJson<T>(const T& record); \
  template T SaveJson::FromJson<T>(std::string_view text);

// A type left off this list compiles in callers but fails to link.
GAME_SAVE_JSON_RECORD(All_Data)
GAME_SAVE_JSON_RECORD(AuthData)
GAME_SAVE_JSON_RECORD(User_Data)
GAME_SAVE_JSON_RECORD(Option_Data)
GAME_SAVE_JSON_RECORD(AdBoostData)
GAME_SAVE_JSON_RECORD(AdRewardData)
GAME_SAVE_JSON_RECORD(SpecialRewardData)
GAME_SAVE_JSON_RECORD(RShopBag)
GAME_SAVE_JSON_RECORD(RBusinessTrip)
GAME_SAVE_JSON_RECORD(UserSpecialShop)
GAME_SAVE_JSON_RECORD(SpecialShop)
GAME_SAVE_JSON_RECORD(Toy_Data)
GAME_SAVE_JSON_RECORD(Help_Character)
GAME_SAVE_JSON_RECORD(Efficient)
GAME_SAVE_JSON_RECORD(Pass)
GAME_SAVE_JSON_RECORD(ShoppingBag)
GAME_SAVE_JSON_RECORD(Costume)
GAME_SAVE_JSON_RECORD(Package_Buy_Data)
GAME_SAVE_JSON_RECORD(Food_Data)
GAME_SAVE_JSON_RECORD(Upgrade_Data)

#undef GAME_SAVE_JSON_RECORD

}  // namespace game
