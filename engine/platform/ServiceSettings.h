#pragma once

#include <string>

namespace engine {

// Web addresses and ids of the game's online services, read from the "ServicesSettings" asset at
// start-up. Both addresses only need a plain web server: the clock reads the Date header of its
// answer, the reachability check only whether it answered.
class ServiceSettings {
 public:
  static std::string timeServer();
  static std::string checkPage();
  static void SetTimeServer(std::string url);
  static void SetCheckPage(std::string url);
  // Takes the entries "time_server" and "check_page" of a JSON object; the others stay. False
  // (with the reason) when the text is no JSON object or an entry is not an http(s) address.
  static bool Apply(const std::string& jsonText, std::string* error = nullptr);
  // Back to the built-in addresses.
  static void Reset();
};

}  // namespace engine
