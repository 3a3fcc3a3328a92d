#pragma once

namespace AppSync::Datas {

// The marker of every record of the sync model.
struct IBaseData {
  virtual ~IBaseData() = default;
};

}  // namespace AppSync::Datas
