#pragma once

#include <filesystem>
#include <string>

#include "render/Pixels.h"

namespace render {

// Writes RGBA pictures as PNG files (8 bits a channel, no interlace), compressed with
// zlib; enough for screenshots, with no image library behind it.
class PngWriter {
 public:
  // The whole file's bytes. Throws std::invalid_argument when the size and the pixel
  // buffer disagree or the picture is empty.
  static std::string Encode(const Pixels& pixels);
  // Replaces the file whole, so a failed write never leaves half a picture; throws
  // std::runtime_error naming the path on failure.
  static void Write(const std::filesystem::path& path, const Pixels& pixels);
};

}  // namespace render
