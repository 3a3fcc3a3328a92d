/*
 * Starts new options in the device's language, cut from the culture name.
 */
#include "data/Option_Data.h"

#include "data/SaveEnvironment.h"

namespace game {

Option_Data::Option_Data() : language(DeviceLanguage()) {}

std::string Option_Data::DeviceLanguage() {
  std::string culture = SaveEnvironment::CultureName();
  // Without a hyphen find returns npos, so "ko" is kept whole.
  return culture.substr(0, culture.find('-'));
}

}  // namespace game
