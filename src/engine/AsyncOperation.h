#pragma once

#include <string>

namespace engine {

// A scene load in the background. Loading ends at progress 0.9; the scene
// replaces the current one only once activation is allowed, and then the
// operation is done at progress 1.
class AsyncOperation {
 public:
  explicit AsyncOperation(std::string sceneName) : sceneName_(std::move(sceneName)) {}

  float Progress() const { return progress_; }
  bool IsDone() const { return done_; }
  bool AllowSceneActivation() const { return allowActivation_; }
  void SetAllowSceneActivation(bool allow) { allowActivation_ = allow; }
  const std::string& SceneName() const { return sceneName_; }

 private:
  friend class World;
  std::string sceneName_;
  float progress_ = 0;
  bool done_ = false;
  bool allowActivation_ = true;
};

}  // namespace engine
