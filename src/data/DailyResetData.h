#pragma once

namespace game {

// A saved record that goes back to its start-of-day state on a new UTC day.
class DailyResetData {
 public:
  virtual ~DailyResetData() = default;
  virtual void ResetData() = 0;

 protected:
  DailyResetData() = default;
  DailyResetData(const DailyResetData&) = default;
  DailyResetData& operator=(const DailyResetData&) = default;
};

}  // namespace game
