#pragma once

#include <string>
#include <typeinfo>

namespace engine {

// The unqualified class name ("game::SoundManager" -> "SoundManager"), used to
// name objects made on demand and to say whose step failed in the log.
std::string TypeName(const std::type_info& type);

template <typename T>
std::string TypeName() {
  return TypeName(typeid(T));
}

}  // namespace engine
