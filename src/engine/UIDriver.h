#pragma once

#include <string>
#include <string_view>

#include "engine/InputDriver.h"
#include "engine/Vector2.h"

namespace engine {

class GameObject;
class World;

// Plays the screens as a player does, one frame at a time: finds a node by its path or by
// the text it shows, then taps, holds or drags it with a finger through the input and the
// event system, ticking the world through each gesture. A node that a finger could not reach
// (hidden, covered, taking no taps) is an error naming what is in the way, never a silent
// miss. Finger 0 unless told.
class UIDriver {
 public:
  explicit UIDriver(World& world, int fingerId = 0) : world_(world), input_(world, fingerId) {}

  // Throw std::runtime_error naming the path, or the text and the texts shown instead.
  GameObject& Find(std::string_view path) const;
  GameObject& FindText(std::string_view text) const;
  bool Exists(std::string_view path) const;
  bool Shows(std::string_view text) const;

  // Down this frame, up the next, on the node's screen point. Throws std::runtime_error when a
  // tap there would not reach the node.
  void Tap(const GameObject& node);
  void Tap(std::string_view path) { Tap(Find(path)); }
  void TapText(std::string_view text) { Tap(FindText(text)); }
  // A tap at a screen point, whatever is there (an outside tap, a tap on the world).
  void TapAt(Vector2 screenPoint) { input_.Tap(screenPoint); }
  // Down on the node, held still for the seconds given, then up.
  void Hold(const GameObject& node, double seconds);
  // Down on the node, moved by `by` in even steps over `frames` frames, then up.
  void Drag(const GameObject& node, Vector2 by, int frames = 10);
  // Ticks frames until at least `seconds` of simulated time passed.
  void Advance(double seconds);

  // The screen point of a node a finger can reach; throws as Tap does.
  Vector2 PointOf(const GameObject& node) const;
  InputDriver& Input() { return input_; }

 private:
  World& world_;
  InputDriver input_;
};

// Taps from inside a frame, for code that runs in the frame loop (the headless players): the
// finger goes down in the frame the tap is asked for and lifts in the next one, one tap at a
// time. Step must run once a frame, before any Tap of that frame.
class UITapper {
 public:
  explicit UITapper(World& world, int fingerId = 0) : world_(world), finger_(fingerId) {}

  // Lifts the finger of last frame's tap.
  void Step();
  // Puts the finger down on the node (for a world object half under the interface, on a part
  // that shows); false, with the reason in `why` when given, while the last tap is not over
  // (down, or lifted this frame) or when a tap would not reach it.
  bool Tap(const GameObject& node, std::string* why = nullptr);
  bool Busy() const;

 private:
  World& world_;
  int finger_;
  bool down_ = false;
  Vector2 at_;
  long long liftedFrame_ = -1;
};

}  // namespace engine
