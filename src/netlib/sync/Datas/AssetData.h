#pragma once

#include <string>
#include <string_view>

#include "netlib/common/CustomJson.h"
#include "netlib/sync/Datas/CountData.h"

namespace AppSync::Datas {

// A counted asset with its options, a JSON text of their own ("{}" when none).
struct AssetData : CountData {
  static constexpr std::string_view EmptyOptions = "{}";

  std::string Options{EmptyOptions};

  template <class T>
  T GetOption() const {
    return Pallomir::Common::CustomJson::DeserializeObject<T>(Options);
  }
  template <class T>
  void SetOption(const T& setData) {
    Options = Pallomir::Common::CustomJson::SerializeObject(setData);
  }
  // Takes a text that may still carry the escaped quotes of the wire form.
  void SetOption(std::string_view setString);
  void SetOption(const char* setString) { SetOption(std::string_view(setString)); }

  // True for an empty or blank text and for exactly "{}".
  bool IsOptionsEmpty() const;

  template <class V>
  void Fields(V& v) {
    CountData::Fields(v);
    v("Options", Options);
  }
};

}  // namespace AppSync::Datas

// Wherever an AssetData is written or read, its converter is used.
#include "netlib/sync/Datas/AssetDataConverter.h"
