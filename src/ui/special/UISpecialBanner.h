#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Vector2.h"
#include "ui/common/UIBase.h"

namespace engine {
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {

// The stage's transient notice banner: it slides in, holds a few seconds and slides out by
// itself. One shows at a time; a request while one shows is dropped, not queued. It shows
// what the stage manager asks for (its banner requests) as the requests come.
class UISpecialBanner : public UIBase {
 public:
  engine::Ref<engine::Image> banner;
  engine::Ref<engine::Image> titleImg;
  engine::Ref<engine::Image> dotLine;
  engine::Ref<engine::Text> title;
  engine::Ref<engine::Text> subText;
  engine::Ref<engine::Text> middleText;
  float remainTime = 1;

  // A boost banner: title, optional picture at its native size, optional sub-text.
  void OpenBanner(const std::string& text, const std::string& titlePath, const std::string& subtext,
                  float remainT);
  // A help banner: one or two lines, the picture scaled and placed (at (0, 0) without one).
  void OpenBanner(const std::string& text, bool isTwoText, const std::string& titlePath,
                  const std::string& subtext, float imgScale,
                  std::optional<engine::Vector2> imgPos = std::nullopt);
  bool Showing() const { return sequence_.IsRunning(); }

 protected:
  void Update() override;

 private:
  // Shows the picture and sub-text parts; false when a banner shows already.
  bool Begin(const std::string& subtext);
  void Run();
  engine::Routine ClosePopup();
  engine::RoutineHandle sequence_;
  std::size_t seen_ = 0;
};

// The banner's node tree under a screen canvas; the banner itself hidden.
UISpecialBanner* BuildUISpecialBanner(engine::Transform& parent);

}  // namespace game
