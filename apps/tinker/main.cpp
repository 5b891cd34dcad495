// The game: parses the command line and runs the frame loop.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/DataFolder.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneRegistry.h"
#include "game/content/GameContent.h"

namespace {

struct Options {
  bool headless = false;
  long frames = -1;
  std::string dataDir;
};

void PrintHelp() {
  std::puts(
      "Usage: tinker [options]\n"
      "  --help          show this help and exit\n"
      "  --headless      run without a window or sound (also chosen when there is no display)\n"
      "  --frames N      quit after N frames\n"
      "  --data DIR      keep saves, blueprints and preferences in DIR");
}

bool ParseArgs(int argc, char** argv, Options& o, int& exitCode) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto next = [&](const char* what) -> const char* {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "tinker: %s needs %s\n", a.c_str(), what);
        exitCode = 2;
        return nullptr;
      }
      return argv[++i];
    };
    if (a == "--help" || a == "-h") {
      PrintHelp();
      exitCode = 0;
      return false;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--frames") {
      const char* v = next("a number");
      if (!v) return false;
      char* end = nullptr;
      o.frames = std::strtol(v, &end, 10);
      if (!end || *end || o.frames < 0) {
        std::fprintf(stderr, "tinker: --frames needs a number of frames, not \"%s\"\n", v);
        exitCode = 2;
        return false;
      }
    } else if (a == "--data") {
      const char* v = next("a folder");
      if (!v) return false;
      o.dataDir = v;
    } else {
      std::fprintf(stderr, "tinker: unknown option \"%s\" (see --help)\n", a.c_str());
      exitCode = 2;
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  int exitCode = 0;
  if (!ParseArgs(argc, argv, options, exitCode)) return exitCode;
  if (!options.headless && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    std::fprintf(stderr, "tinker: no display found, running headless\n");
    options.headless = true;
  }

  if (!options.dataDir.empty()) engine::DataFolder::Set(options.dataDir);

  engine::Engine engine;
  engine.headless = options.headless;
  game::RegisterGameContent();
  // The title scene is build index 0; an empty one stands in until the game registers its own.
  if (!engine::SceneRegistry::Find(0)) engine::SceneRegistry::Register("Menu", 0, [] {});
  engine::SceneManager::LoadScene(0);

  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  const double headlessFrame = 1.0 / 60.0;
  for (long frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
    if (engine.quitting) break;
    double dt = headlessFrame;
    if (!options.headless) {
      const auto now = Clock::now();
      dt = std::chrono::duration<double>(now - last).count();
      last = now;
    }
    engine.Frame(dt);
    if (options.headless && options.frames < 0)
      std::this_thread::sleep_for(std::chrono::duration<double>(headlessFrame));
  }
  engine.NotifyQuit();
  return 0;
}
