#pragma once

#include <string_view>

namespace game {

// One saved field of a record: its JSON key, the member, and the converter attached to it
// (void: the value's own form).
template <class Owner, class Member, class Converter>
struct SaveField {
  using owner_type = Owner;
  using member_type = Member;
  using converter_type = Converter;

  std::string_view key;
  Member Owner::*member;
};

template <class Converter = void, class Owner, class Member>
constexpr SaveField<Owner, Member, Converter> SaveKey(std::string_view key, Member Owner::*member) {
  return {key, member};
}

// The ordered field list of a saved record, specialised per record in SaveSchema.h; the
// writer and the reader both walk it, so the two cannot drift apart.
template <class T>
struct SaveSchema;

}  // namespace game
