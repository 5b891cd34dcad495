#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace engine {

// Where a region's servers are: the room server and its chat service.
struct ServerAddress {
  std::string host;
  uint16_t port = 0;
  uint16_t chatPort = 0;
  bool valid() const { return !host.empty() && port != 0; }
};

// The client's table of region labels and their server addresses. Labels are compared in upper
// case; "RU" and "RU/*" are served by "EU", and a trailing "/*" (any server of the region) is
// ignored.
class RegionSettings {
 public:
  static std::string Normalize(const std::string& region);
  // "host:port" or "host:port:chatPort"; without a chat port the one after the room port is used.
  static bool ParseAddress(const std::string& text, ServerAddress& out);

  void Set(const std::string& region, const ServerAddress& address);
  void SetDefault(const ServerAddress& address) { default_ = address; }
  const ServerAddress& defaultAddress() const { return default_; }
  // Lines "LABEL = host:port[:chatPort]"; "default" names the address for an empty or unknown
  // region; blank lines and '#' notes are skipped. Returns the number of lines that did not parse.
  int LoadText(const std::string& text);

  // The address for a region: its own, else the default one. False when neither is set.
  bool Resolve(const std::string& region, ServerAddress& out) const;
  bool Has(const std::string& region) const { return regions_.count(Normalize(region)) != 0; }

 private:
  std::map<std::string, ServerAddress> regions_;
  ServerAddress default_;
};

}  // namespace engine
