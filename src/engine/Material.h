#pragma once

#include <memory>
#include <string>

namespace engine {

enum class StencilOp { Keep, Zero, Replace, IncrementSaturate, DecrementSaturate, Invert };
enum class CompareFunction { Disabled, Never, Less, Equal, LessEqual, Greater, NotEqual, Always };
// Bits of the colour channels a material writes.
enum ColorWriteMask : int { None = 0, Alpha = 1, Blue = 2, Green = 4, Red = 8, All = 15 };

// How a material reads and writes the stencil buffer when the renderer draws it.
struct StencilState {
  int reference = 0;
  StencilOp operation = StencilOp::Keep;
  CompareFunction comparison = CompareFunction::Always;
  int readMask = 255;
  int writeMask = 255;
  int colorWriteMask = ColorWriteMask::All;
  bool operator==(const StencilState&) const = default;
};

// A material asset by name; the rendering records keep their own per-graphic state. A
// graphic that needs its own copy (a gray look) takes an instance, which is named after
// its source and changes nothing shared.
struct Material {
  std::string name;
  StencilState stencil{};
  // The asset this one was copied from; empty for an asset itself.
  std::string sourceName{};
  // Drawn desaturated and dimmed: the gray look of a switched-off button.
  bool grayscale = false;

  bool IsInstance() const { return !sourceName.empty(); }

  static std::shared_ptr<Material> Instantiate(const Material& source) {
    auto copy = std::make_shared<Material>(source);
    copy->sourceName = source.IsInstance() ? source.sourceName : source.name;
    copy->name = source.name + " (Instance)";
    return copy;
  }
};

}  // namespace engine
