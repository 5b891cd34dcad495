#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/persistence/SaveRecords.h"

namespace game {

// The layout of world and blueprint files around their records.
class WorldFileFormat {
 public:
  static constexpr const char* kWorldSuffix = "_brassmoth.txt";
  // Older worlds; read, never written.
  static constexpr const char* kLegacyWorldSuffix = "_2_bmt.txt";
  static constexpr const char* kBlueprintFolder = "Blueprints";
  static constexpr const char* kBlueprintSuffix = ".txt";
  // A 256 by 256 JPEG is far smaller; anything larger is not a blueprint picture.
  static constexpr size_t kMaxPictureBase64 = size_t(4) << 20;

  // Indented: the first three lines are "{", the version and the map id.
  static std::string WriteWorld(const LevelSave& save);
  static std::optional<LevelSave> ReadWorld(std::string_view text, std::string* error = nullptr);

  // Compact JSON, "|", then the picture in Base64.
  static std::string WriteBlueprint(const ObjectSave& save, const std::vector<uint8_t>& jpeg);
  struct Blueprint {
    ObjectSave save;
    std::vector<uint8_t> picture;
  };
  // Split at the last "|": the records' own texts may hold the character, Base64 never does.
  static std::optional<Blueprint> ReadBlueprint(std::string_view text, std::string* error = nullptr);

  // The map id from the third line of a world text, without parsing the rest; nothing when that
  // line is not the "MapName" line of a string (a hand-edited or compact file).
  static std::optional<std::string> MapNameFromLines(std::string_view text);
  // The same from the beginning of a file; nothing when it cannot be read.
  static std::optional<std::string> ReadMapName(const std::string& path, std::string* error = nullptr);
};

}  // namespace game
