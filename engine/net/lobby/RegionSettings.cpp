/*
 * Keeps a table from region label to server address, plus one fallback address, filled from text
 * or by direct calls. Labels go through Normalize on both storing and lookup, so differently
 * written forms of one region meet at the same key. Parsers write their output only on success.
 */
#include "engine/net/lobby/RegionSettings.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <sstream>

#include "engine/net/chat/ChatClient.h"

namespace engine {

namespace {
std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

// The whole string must be digits giving 1 to 65535; from_chars skips no blanks, so " 5055" and
// "5055x" both fail.
bool ParsePort(const std::string& s, uint16_t& out) {
  unsigned v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || v == 0 || v > 65535) return false;
  out = static_cast<uint16_t>(v);
  return true;
}
}  // namespace

std::string RegionSettings::Normalize(const std::string& region) {
  std::string r = ChatRegionFor(Trim(region));
  // Runs after the alias lookup; the size test keeps size() - 2 from wrapping on short labels.
  if (r.size() >= 2 && r.compare(r.size() - 2, 2, "/*") == 0) r.resize(r.size() - 2);
  return r;
}

bool RegionSettings::ParseAddress(const std::string& text, ServerAddress& out) {
  const std::string t = Trim(text);
  const auto first = t.find(':');
  if (first == std::string::npos || first == 0) return false;
  ServerAddress a;
  a.host = t.substr(0, first);
  const auto second = t.find(':', first + 1);
  if (!ParsePort(t.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1), a.port))
    return false;
  if (second != std::string::npos) {
    if (!ParsePort(t.substr(second + 1), a.chatPort)) return false;
  } else {
    // The default chat port is port + 1, so 5055 gives 5056, while 65535 would wrap to 0 and is
    // refused.
    if (a.port == 65535) return false;
    a.chatPort = static_cast<uint16_t>(a.port + 1);
  }
  out = a;
  return true;
}

void RegionSettings::Set(const std::string& region, const ServerAddress& address) {
  regions_[Normalize(region)] = address;
}

int RegionSettings::LoadText(const std::string& text) {
  std::istringstream in(text);
  std::string line;
  int bad = 0;
  while (std::getline(in, line)) {
    line = Trim(line);
    if (line.empty() || line[0] == '#') continue;
    const auto eq = line.find('=');
    ServerAddress a;
    if (eq == std::string::npos || !ParseAddress(line.substr(eq + 1), a)) {
      ++bad;
      continue;
    }
    const std::string label = Trim(line.substr(0, eq));
    // Matched before normalising and in lower case only. A repeated label replaces the earlier
    // address.
    if (label == "default") {
      default_ = a;
    } else if (!label.empty()) {
      Set(label, a);
    } else {
      ++bad;
    }
  }
  return bad;
}

bool RegionSettings::Resolve(const std::string& region, ServerAddress& out) const {
  auto it = regions_.find(Normalize(region));
  if (it != regions_.end()) {
    out = it->second;
    return true;
  }
  // A default that was never set has an empty host and port 0, which valid() rejects.
  if (!default_.valid()) return false;
  out = default_;
  return true;
}

}  // namespace engine
