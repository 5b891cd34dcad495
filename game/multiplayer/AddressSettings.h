#pragma once

#include <string>

#include "engine/net/lobby/RegionSettings.h"

namespace game {

// The addresses a player sets without touching the installation: the room server (and its chat
// server), the trusted clock and the content server. The file "settings.json" in the data folder
// is read before the built-in settings, and `tinker --server` comes before the file.
struct AddressSettings {
  static constexpr const char* kFileName = "settings.json";
  static constexpr uint16_t kDefaultPort = 41050;

  // "host[:port[:chatPort]]"; empty leaves the built-in server.
  std::string server;
  // http(s) addresses; empty leaves the built-in ones.
  std::string timeServer, checkPage, content;

  // A server given as "host", "host:port" or "host:port:chatPort": the room port defaults to the
  // dedicated server's, the chat port to the one after the room port.
  static bool ParseServer(const std::string& text, engine::ServerAddress& out);
  // Reads the JSON of the settings file; false with the reason for anything it cannot use.
  static bool Parse(const std::string& json, AddressSettings& out, std::string* error);
  // The file in the data folder, or nothing when there is none; a bad file is reported and ignored.
  static AddressSettings Load();
  // A content address naming only a server ("http://host:8090") gets the forest bundle's path.
  static std::string ContentUrl(const std::string& address);

  // Puts every set address in place of the built-in one.
  void Apply() const;
};

}  // namespace game
