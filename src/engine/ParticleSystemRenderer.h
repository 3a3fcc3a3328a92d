#pragma once

#include "engine/Renderer.h"

namespace engine {

// Where a particle system's particles sit in the drawing order.
class ParticleSystemRenderer : public Renderer {};

}  // namespace engine
