// The JSON files a player or a download may change: input settings, game settings and the
// language tables. The first byte picks the loader.
#include <unistd.h>

#include <filesystem>

#include "engine/platform/Files.h"
#include "engine/platform/Localization.h"
#include "fuzz/FuzzSupport.h"
#include "game/settings/GameSettings.h"
#include "game/settings/InputSettings.h"

TINKER_FUZZ_QUIET

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  std::string error;
  switch (data[0] % 3) {
    case 0:
      game::InputSettings::FromJson(text, &error);
      break;
    case 1:
      game::GameSettings::FromJson(text, &error);
      break;
    default: {
      static const std::string folder =
          (std::filesystem::temp_directory_path() / ("tinker-fuzz-lang-" + std::to_string(::getpid()))).string();
      std::filesystem::create_directories(folder);
      // The language list and one table from the same text, as either may be broken.
      (void)engine::Files::WriteAtomic(folder + "/languages.json", text);
      (void)engine::Files::WriteAtomic(folder + "/English.json", text);
      engine::Localization::Load(folder);
      (void)engine::Localization::Get("Play");
      std::error_code ec;
      std::filesystem::remove_all(folder, ec);
      break;
    }
  }
  return 0;
}
