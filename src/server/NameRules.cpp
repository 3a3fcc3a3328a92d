#include "server/NameRules.h"

namespace server {

bool NameRules::IsValidUniqueId(std::string_view uniqueId) {
  if (uniqueId.empty() || uniqueId.size() > kMaxUniqueIdBytes) return false;
  for (char c : uniqueId) {
    if (c < 0x21 || c > 0x7E) return false;
  }
  return true;
}

bool NameRules::IsValidTableName(std::string_view name) {
  if (name.empty() || name.size() > kMaxTableNameBytes) return false;
  auto alpha = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  if (!alpha(name[0])) return false;
  for (char c : name) {
    if (!alpha(c) && !(c >= '0' && c <= '9') && c != '_') return false;
  }
  return true;
}

}  // namespace server
