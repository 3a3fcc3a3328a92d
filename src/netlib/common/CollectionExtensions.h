/*
 * Builds hash maps from ranges and shuffled copies of vectors, reading the source without changing
 * it. The SafeToDictionary overloads all end in the pointer version with both selectors; the
 * others take the address of a reference or supply a selector that copies the element itself.
 * Shuffle draws its keys from GlobalRandom and sorts indices, not elements.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "netlib/common/GlobalRandom.h"

namespace Pallomir::Common {

class CollectionExtensions {
 public:
  // A later element with an equal key replaces the earlier one, so duplicate keys
  // never fail. An absent source (nullptr) gives an empty map.
  template <class Range, class KeySelector, class ElementSelector,
            class Hash = std::hash<
                std::decay_t<std::invoke_result_t<KeySelector, const typename Range::value_type&>>>,
            class Equal = std::equal_to<
                std::decay_t<std::invoke_result_t<KeySelector, const typename Range::value_type&>>>>
  static auto SafeToDictionary(const Range* source, KeySelector keySelector,
                               ElementSelector elementSelector, Hash hash = {}, Equal equal = {}) {
    using Elem = typename Range::value_type;
    using Key = std::decay_t<std::invoke_result_t<KeySelector, const Elem&>>;
    using Value = std::decay_t<std::invoke_result_t<ElementSelector, const Elem&>>;
    std::unordered_map<Key, Value, Hash, Equal> out(0, hash, equal);
    if (source == nullptr) return out;
    // With an Equal that ignores case, "A" followed by "a" leaves the key "A" with the later
    // value, since insert_or_assign replaces only the value.
    for (const auto& e : *source) out.insert_or_assign(keySelector(e), elementSelector(e));
    return out;
  }

  template <class Range, class KeySelector>
  static auto SafeToDictionary(const Range* source, KeySelector keySelector) {
    return SafeToDictionary(source, keySelector, [](const auto& e) { return e; });
  }

  // Without the constraint, a pointer to a non-const range would match this overload better than
  // the const Range* one, with the pointer itself taken as Range.
  template <class Range, class KeySelector>
  requires(!std::is_pointer_v<Range>) static auto SafeToDictionary(const Range& source,
                                                                   KeySelector keySelector) {
    return SafeToDictionary(&source, keySelector, [](const auto& e) { return e; });
  }

  template <class Range, class KeySelector, class ElementSelector>
  requires(!std::is_pointer_v<Range>) static auto SafeToDictionary(
      const Range& source, KeySelector keySelector, ElementSelector elementSelector) {
    return SafeToDictionary(&source, keySelector, elementSelector);
  }

  // A new list ordered by one random key per element; equal keys keep their order.
  template <class T>
  static std::vector<T> Shuffle(const std::vector<T>& list) {
    std::vector<std::pair<int32_t, size_t>> keys;
    keys.reserve(list.size());
    for (size_t i = 0; i < list.size(); ++i) keys.emplace_back(GlobalRandom::Next(), i);
    // Keys 7, 2, 7 for {a, b, c} sort to the pairs (2,1), (7,0), (7,2), giving {b, a, c}.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<T> out;
    out.reserve(list.size());
    for (const auto& k : keys) out.push_back(list[k.second]);
    return out;
  }
};

}  // namespace Pallomir::Common
