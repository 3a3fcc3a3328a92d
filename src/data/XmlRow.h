#pragma once

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace game {

// One column value of a table row: empty, text, 32-bit integer or single float.
using XmlValue = std::variant<std::monostate, std::string, std::int32_t, float>;

// A table row: column name (case-sensitive) to value.
using XmlRow = std::map<std::string, XmlValue, std::less<>>;

// The rows of one table document, in document order.
using XmlRowList = std::vector<XmlRow>;

// A table document or a row that cannot be read.
class XmlTableError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace game
