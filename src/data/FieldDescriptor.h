#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>

#include "data/XmlRow.h"

namespace game {

// One public field of a record, by name. A table row record lists its fields
// in `static constexpr auto Fields()` as a tuple of these; the table converter
// fills a record by column name through that list.
template <typename T, typename M>
struct Field {
  using Record = T;
  using Member = M;
  std::string_view name;
  M T::*member;
};

template <typename T, typename M>
constexpr Field<T, M> MakeField(std::string_view name, M T::*member) {
  return Field<T, M>{name, member};
}

#define ORVESSA_FIELD(Type, member) ::game::MakeField(#member, &Type::member)

template <typename T>
concept DescribedRecord = requires {
  T::Fields();
};

// Stores one column value into a field of the given type, converting it the
// way the tables need (integers widen to float, floats round half to even into
// ints, text parses into numbers, numbers become invariant text, non-zero is
// true). Throws XmlTableError naming the column when the value does not fit.
void ConvertColumn(const XmlValue& value, std::int32_t& out, std::string_view column);
void ConvertColumn(const XmlValue& value, float& out, std::string_view column);
void ConvertColumn(const XmlValue& value, bool& out, std::string_view column);
void ConvertColumn(const XmlValue& value, std::string& out, std::string_view column);

}  // namespace game
