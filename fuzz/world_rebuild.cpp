// A world file read and, when it reads, rebuilt in the game's own scene with the game's parts, as a
// load from the title does; then the scene is cleared for the next file. Whatever the file holds,
// the rebuild ends and the scene is left whole: bad records are skipped with a log line.
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/FuzzSupport.h"
#include "fuzz/HeadlessGame.h"
#include "game/persistence/WorldFileFormat.h"

namespace {
fuzz::HeadlessGame* g_game = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Quiet();
  g_game = new fuzz::HeadlessGame();
  if (!fuzz::HeadlessGame::Ready()) __builtin_trap();
  // The scene goes before the game's statics it still talks to: registered after them, this
  // runs first at exit.
  std::atexit([] {
    delete g_game;
    g_game = nullptr;
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto save = game::WorldFileFormat::ReadWorld(text, &error);
  if (!save) return 0;
  // A rebuild takes a frame per machine and a few more: one that never ends leaves the player
  // behind the loading screen.
  const int most = int(save->DynamicRoots.size()) + 60;
  if (!g_game->Rebuild(std::move(*save), most)) __builtin_trap();
  g_game->Clear();
  if (!fuzz::HeadlessGame::Ready()) __builtin_trap();
  return 0;
}
