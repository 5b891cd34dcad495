// A preferences file of any content: opened, read, changed and saved without a crash; a broken one
// is moved aside.
#include <unistd.h>

#include <filesystem>

#include "engine/platform/Files.h"
#include "engine/platform/PlayerPrefs.h"
#include "fuzz/FuzzSupport.h"

TINKER_FUZZ_QUIET

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace fs = std::filesystem;
  static const fs::path folder = fs::temp_directory_path() / ("tinker-fuzz-prefs-" + std::to_string(::getpid()));
  std::error_code ec;
  fs::remove_all(folder, ec);
  fs::create_directories(folder, ec);
  const std::string file = (folder / "preferences.sqlite").string();
  if (!engine::Files::WriteAtomic(file, std::string_view(reinterpret_cast<const char*>(data), size))) return 0;
  {
    engine::PreferencesStore store(file);
    (void)store.GetInt("Money");
    (void)store.GetString("Language");
    store.SetInt("Money", 5);
    store.DeleteKey("Language");
    (void)store.Save();
  }
  fs::remove_all(folder, ec);
  return 0;
}
