#pragma once
#include "core/scene/registry.h"

namespace trivium {

// Every component kind the game's scene files may use: the engine's and the game's.
ComponentRegistry GameRegistry();

}  // namespace trivium
