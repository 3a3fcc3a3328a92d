#pragma once

#include <string>
#include <string_view>

#include "netlib/sync/Controllers/BaseDataController.h"
#include "netlib/sync/Datas/InGameData.h"
#include "netlib/sync/UtcClock.h"

namespace AppSync::Controllers {

// The game's own save text, kept exactly as handed over, with its MD5 so an unchanged
// save is not sent again. Its file holds the text itself, not a JSON record.
class InGameController : public BaseDataController<Datas::InGameData> {
 public:
  explicit InGameController(UtcClock clock);

  // The current text; "" before the first load.
  std::string ToData() const;
  // The text as held; "{}" when there is none.
  std::string Serialize() override;
  // Stores the text unchanged (it is not parsed).
  void Deserialize(std::string_view json) override;
  void OnDeserialize() override;

  // Takes a new save text when it is at least minLength long and differs from the
  // held one; true when it was taken.
  bool ChangeSyncData(std::string_view after, int minLength);

  const std::string& DataHash() const { return dataHash; }

 private:
  std::string dataHash;
  UtcClock clock_;
};

}  // namespace AppSync::Controllers
