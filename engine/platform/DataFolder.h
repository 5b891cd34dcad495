#pragma once

#include <string>

namespace engine {

// Where the game keeps what it writes: saves, blueprints, preferences, shared files, analytics.
// $XDG_DATA_HOME/brassmoth-tinker (or ~/.local/share/brassmoth-tinker), or the folder given with --data.
class DataFolder {
 public:
  // The folder, created on first use. Empty only when it cannot be created (logged).
  static std::string Path();
  // Selects another folder (--data DIR, tests); takes effect for later calls.
  static void Set(std::string folder);
  // A folder inside the data folder ("Blueprints", "Shared"), created on first use.
  static std::string Sub(const std::string& name);
  // The folder asked for (--data DIR or the default), whether or not it could be made.
  static std::string Wanted();
  // Why Path() is empty (the system's reason), or empty when the folder is usable.
  static std::string Problem();
  // The default location, without creating it.
  static std::string DefaultPath();
};

}  // namespace engine
