#pragma once

#include "TempDir.h"
#include "engine/Assets.h"
#include "engine/Services.h"

namespace engine::testing {

// Services over a fresh data directory for one test; everything is reset when it ends,
// before the directory goes.
class ServicesScope {
 public:
  ServicesScope() {
    Services::Reset();
    Assets::Reset();
    Services::SetDataDirectory(dir_.Path());
  }
  ~ServicesScope() {
    Services::Reset();
    Assets::Reset();
  }
  ServicesScope(const ServicesScope&) = delete;
  ServicesScope& operator=(const ServicesScope&) = delete;

  const TempDir& Dir() const { return dir_; }

 private:
  TempDir dir_;
};

}  // namespace engine::testing
