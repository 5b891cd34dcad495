#pragma once

#include <string>

namespace game {

// The file names of saved blueprints: "<name>.txt" in the data folder's "Blueprints".
struct BlueprintNames {
  static std::string Folder();
  // The typed name made into one safe file name: no separators, "..", control characters or
  // leading dots, at most 100 bytes. An empty name stays empty (the file is then ".txt").
  static std::string Sanitise(const std::string& typed);
  // The first name not taken in `folder`: base, base1 ... base100, then the next free number, so
  // an existing file is never written over. Empty when no number is free.
  static std::string FreeName(const std::string& folder, const std::string& typed);
};

}  // namespace game
