#pragma once

#include <string>
#include <tuple>

#include "data/FieldDescriptor.h"

namespace game {

// A row of the language table: one selectable language.
struct LanguageOption {
  std::string language;  // the code in the language file's name
  std::string country;

  static constexpr auto Fields() {
    return std::tuple{ORVESSA_FIELD(LanguageOption, language),
                      ORVESSA_FIELD(LanguageOption, country)};
  }
};

}  // namespace game
