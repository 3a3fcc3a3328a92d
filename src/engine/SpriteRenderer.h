#pragma once

#include <memory>
#include <optional>

#include "engine/Color.h"
#include "engine/Renderer.h"
#include "engine/Sprite.h"
#include "engine/Vector2.h"

namespace engine {

enum class SpriteDrawMode { Simple, Sliced, Tiled };

// A sprite drawn at its object's place: the picture, a tint with alpha, mirroring and the
// size it is drawn at.
class SpriteRenderer : public Renderer {
 public:
  const std::shared_ptr<const Sprite>& GetSprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<const Sprite> sprite) { sprite_ = std::move(sprite); }

  Color GetColor() const { return color_; }
  void SetColor(Color c) { color_ = c; }

  bool FlipX() const { return flipX_; }
  void SetFlipX(bool flip) { flipX_ = flip; }
  bool FlipY() const { return flipY_; }
  void SetFlipY(bool flip) { flipY_ = flip; }

  SpriteDrawMode DrawMode() const { return drawMode_; }
  void SetDrawMode(SpriteDrawMode mode) { drawMode_ = mode; }
  // Draw size in world units before the object's scale: the sprite's own size unless set.
  Vector2 Size() const {
    if (size_) return *size_;
    return sprite_ ? sprite_->WorldSize() : Vector2::Zero();
  }
  void SetSize(Vector2 size) { size_ = size; }

 private:
  std::shared_ptr<const Sprite> sprite_;
  Color color_;
  bool flipX_ = false;
  bool flipY_ = false;
  SpriteDrawMode drawMode_ = SpriteDrawMode::Simple;
  std::optional<Vector2> size_;
};

}  // namespace engine
