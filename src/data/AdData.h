#pragma once

namespace game {

// Marker base of the records kept together in the saved ad list; the list's reader tells
// them apart by their keys.
class AdData {
 public:
  virtual ~AdData() = default;

 protected:
  AdData() = default;
  AdData(const AdData&) = default;
  AdData& operator=(const AdData&) = default;
};

}  // namespace game
