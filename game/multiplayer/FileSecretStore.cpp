/*
 * Keeps key and value pairs in one text file, without a copy in memory: each Load, Remove and
 * accepted Save reads the whole file again, and a change writes the whole file back. Values pass
 * through Hex and FromHex, while keys are written as they are and so must pass ValidKey in Save.
 */
#include "game/multiplayer/FileSecretStore.h"

#include <map>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Files.h"

namespace game {

using namespace engine;

namespace {

// Lines of "key hex-of-value": any byte of a secret survives, and nothing of it reads as text.
std::string Hex(const std::string& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  // Unsigned, because a negative char would index before the digits. Byte 74 gives 74 >> 4 = 4 and
  // 74 & 15 = 10, so "4a".
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

std::optional<std::string> FromHex(const std::string& hex) {
  if (hex.size() % 2) return std::nullopt;
  auto nibble = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    // Capital digits are refused too, as Hex writes small ones only.
    return -1;
  };
  std::string out;
  for (size_t i = 0; i < hex.size(); i += 2) {
    const int hi = nibble(hex[i]), lo = nibble(hex[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out += static_cast<char>(hi * 16 + lo);
  }
  return out;
}

std::map<std::string, std::string> ReadAll(const std::string& path) {
  std::map<std::string, std::string> values;
  const std::optional<std::string> text = Files::ReadText(path);
  if (!text) return values;
  std::istringstream lines(*text);
  std::string line;
  while (std::getline(lines, line)) {
    const size_t space = line.find(' ');
    // A line without a space or with bad hex is left out of the map, and so out of the file after
    // the next write; of two lines with one key the later wins.
    if (space == std::string::npos) continue;
    if (auto value = FromHex(line.substr(space + 1))) values[line.substr(0, space)] = *value;
  }
  return values;
}

bool WriteAll(const std::string& path, const std::map<std::string, std::string>& values) {
  std::string text;
  for (const auto& [key, value] : values) text += key + " " + Hex(value) + "\n";
  const FileResult written = Files::WritePrivate(path, text);
  // The reason names the file only, never what was in it.
  if (!written) Debug::LogWarning("[SecretStore]: " + written.error);
  return written.ok;
}

// A space ends the key and a line break ends the entry, so a key holding either could not be read
// back.
bool ValidKey(const std::string& key) { return !key.empty() && key.find_first_of(" \n\r") == std::string::npos; }

}  // namespace

FileSecretStore::FileSecretStore(std::string path)
    : path_(path.empty() ? DataFolder::Path() + "/" + kFileName : std::move(path)) {}

bool FileSecretStore::Save(const std::string& key, const std::string& value) {
  if (!ValidKey(key)) return false;
  std::map<std::string, std::string> values = ReadAll(path_);
  values[key] = value;
  return WriteAll(path_, values);
}

std::optional<std::string> FileSecretStore::Load(const std::string& key) {
  std::map<std::string, std::string> values = ReadAll(path_);
  auto it = values.find(key);
  if (it == values.end()) return std::nullopt;
  return it->second;
}

void FileSecretStore::Remove(const std::string& key) {
  std::map<std::string, std::string> values = ReadAll(path_);
  // The file is rewritten only if the key was there.
  if (values.erase(key)) WriteAll(path_, values);
}

}  // namespace game
