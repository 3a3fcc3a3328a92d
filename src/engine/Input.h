#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Touch.h"

namespace engine {

class World;

enum class KeyCode { Escape };

// The current world's touches and keys as they stand in this frame. Platform code (or the
// test driver) reports what the fingers and keys did; the frame's input phase turns the
// reports into this frame's touches, before any Update runs. A finger that reports nothing
// new stays down as Stationary; Ended and Canceled touches are seen for one frame.
class Input {
 public:
  static int TouchCount();
  // Touches in the order their fingers went down. std::out_of_range beyond TouchCount.
  static Touch GetTouch(int index);
  static const std::vector<Touch>& Touches();
  // The back key of a phone is Escape.
  static bool GetKeyDown(KeyCode key);
  // The text typed this frame (UTF-8); a backspace reads as '\b' and Enter as '\n'.
  static const std::string& InputString();

  // Reports for the next frame.
  static void ReportTouchDown(int fingerId, Vector2 position);
  static void ReportTouchMove(int fingerId, Vector2 position);
  static void ReportTouchUp(int fingerId, Vector2 position);
  static void ReportTouchCancel(int fingerId);
  static void ReportKeyDown(KeyCode key);
  static void ReportText(std::string_view text);

  struct State {
    explicit State(World& world);
    void Step();

    struct Report {
      int fingerId;
      TouchPhase phase;
      Vector2 position;
    };
    std::vector<Report> reports;
    std::vector<Touch> touches;
    std::vector<KeyCode> keysReported;
    std::vector<KeyCode> keysDown;
    std::string textReported;
    std::string text;
  };
};

}  // namespace engine
