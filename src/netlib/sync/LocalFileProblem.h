#pragma once

#include <string>

namespace AppSync {

// A local file that could not be read: what it was, why, and where it was put aside
// ("" when it could not be moved).
struct LocalFileProblem {
  std::string file;
  std::string error;
  std::string setAsideAs;
};

}  // namespace AppSync
