#pragma once

#include <string>

namespace engine {

// The folder the game's shipped data is read from; the one the game was built with unless set.
// Kept here, below the scene layer, so that platform services (the language tables) and
// `Resources` agree on one folder.
struct AssetsRoot {
  static const std::string& Get();
  static void Set(std::string folder);
};

}  // namespace engine
