/*
 * Turns worlds and blueprints into file text and back, leaving the records to SaveJson and the
 * picture to Base64. The map id can also be had without parsing: ReadMapName loads the start of a
 * file and MapNameFromLines picks the id out of the third line. That shortcut depends on the exact
 * indented layout WriteWorld produces.
 */
#include "game/persistence/WorldFileFormat.h"

#include <fstream>

#include "game/persistence/Base64.h"
#include "game/persistence/SaveJson.h"

namespace game {

// The indentation is part of the format: compact output would have no third line for
// MapNameFromLines to find.
std::string WorldFileFormat::WriteWorld(const LevelSave& save) { return SaveJson::Write(save, JsonStyle::Indented); }

std::optional<LevelSave> WorldFileFormat::ReadWorld(std::string_view text, std::string* error) {
  return SaveJson::Read<LevelSave>(text, error);
}

std::string WorldFileFormat::WriteBlueprint(const ObjectSave& save, const std::vector<uint8_t>& jpeg) {
  return SaveJson::Write(save, JsonStyle::Compact) + "|" + Base64::Encode(jpeg);
}

std::optional<WorldFileFormat::Blueprint> WorldFileFormat::ReadBlueprint(std::string_view text, std::string* error) {
  const size_t bar = text.rfind('|');
  if (bar == std::string_view::npos) {
    if (error) *error = "the blueprint has no picture";
    return std::nullopt;
  }
  const std::string_view picture = text.substr(bar + 1);
  // Checked before decoding, so an oversized picture costs no decoding work. The limit is
  // 4,194,304 characters, about 3 MiB of picture.
  if (picture.size() > kMaxPictureBase64) {
    if (error) *error = "the blueprint's picture is too large";
    return std::nullopt;
  }
  auto bytes = Base64::Decode(picture);
  if (!bytes) {
    if (error) *error = "the blueprint's picture is not Base64";
    return std::nullopt;
  }
  auto save = SaveJson::Read<ObjectSave>(text.substr(0, bar), error);
  if (!save) return std::nullopt;
  return Blueprint{std::move(*save), std::move(*bytes)};
}

std::optional<std::string> WorldFileFormat::MapNameFromLines(std::string_view text) {
  size_t start = 0;
  // Skips two line ends, leaving start at the third line; a text with fewer has no map line.
  for (int line = 0; line < 2; ++line) {
    start = text.find('\n', start);
    if (start == std::string_view::npos) return std::nullopt;
    ++start;
  }
  size_t end = text.find('\n', start);
  std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  // Fourteen characters of `  "MapName": "` before the id, the closing quote and comma after it.
  constexpr std::string_view kPrefix = "  \"MapName\": \"";
  // The 2 covers the closing quote and comma. `  "MapName": "Yard",` has 20 characters, so 20 - 14
  // - 2 = 4 are returned: Yard. An empty id gives an empty string, not nullopt, and JSON escapes
  // are returned as written.
  if (line.size() < kPrefix.size() + 2 || line.substr(0, kPrefix.size()) != kPrefix ||
      line.substr(line.size() - 2) != "\",")
    return std::nullopt;
  return std::string(line.substr(kPrefix.size(), line.size() - kPrefix.size() - 2));
}

std::optional<std::string> WorldFileFormat::ReadMapName(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "Could not find file '" + path + "'";
    return std::nullopt;
  }
  // The three lines are short; a map id longer than this is not one the game wrote.
  std::string head(4096, '\0');
  in.read(head.data(), std::streamsize(head.size()));
  // A file shorter than the buffer makes the read stop early; gcount tells how much arrived, and
  // the zero padding is cut off.
  head.resize(size_t(in.gcount()));
  auto name = MapNameFromLines(head);
  if (!name && error) *error = "the third line of '" + path + "' is not the map line";
  return name;
}

}  // namespace game
