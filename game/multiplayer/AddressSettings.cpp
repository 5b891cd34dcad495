/*
 * Reads optional server and web addresses from a JSON file in the data folder and hands them to
 * the networking, service and asset bundle code. Load finds the file and passes its text to Parse,
 * which checks each value. Apply then writes the non-empty fields into static settings, so it
 * affects only code that reads those settings afterwards.
 */
#include "game/multiplayer/AddressSettings.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Files.h"
#include "engine/platform/ServiceSettings.h"
#include "game/multiplayer/OnlineSession.h"
#include "game/world/AssetBundlesManager.h"

namespace game {

using namespace engine;

namespace {

constexpr const char* kContentPath = "/content/forest";

bool IsWebAddress(const std::string& url) { return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0; }

}  // namespace

// Refusing a slash keeps out web addresses, and a colon at position 0 means the host is empty. A
// bare host gets kDefaultPort appended before the shared parser sees it; text with a colon goes
// through unchanged.
bool AddressSettings::ParseServer(const std::string& text, ServerAddress& out) {
  if (text.empty() || text.find_first_of(" \t\r\n/") != std::string::npos) return false;
  const size_t colon = text.find(':');
  if (colon == 0) return false;
  std::string full = text;
  if (colon == std::string::npos) full += ":" + std::to_string(kDefaultPort);
  return RegionSettings::ParseAddress(full, out);
}

bool AddressSettings::Parse(const std::string& json, AddressSettings& out, std::string* error) {
  auto fail = [error](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(json);
  } catch (const std::exception& e) {
    return fail(e.what());
  }
  if (!j.is_object()) return fail("not a JSON object");
  // Values collect here first, so a failure on a later key leaves the caller's object untouched.
  AddressSettings read;
  const struct {
    const char* key;
    std::string* field;
    bool web;
  } keys[] = {{"server", &read.server, false},
              {"time_server", &read.timeServer, true},
              {"check_page", &read.checkPage, true},
              {"content", &read.content, true}};
  for (const auto& k : keys) {
    auto it = j.find(k.key);
    // A missing key keeps its default and unknown keys are ignored, but a key present with an
    // empty text fails the whole parse.
    if (it == j.end()) continue;
    if (!it->is_string()) return fail(std::string("\"") + k.key + "\" is not a text");
    const std::string value = it->get<std::string>();
    ServerAddress unused;
    if (k.web ? !IsWebAddress(value) : !ParseServer(value, unused))
      return fail(std::string("\"") + k.key + "\" is not " +
                  (k.web ? "an http or https address" : "host[:port[:chatPort]]"));
    *k.field = value;
  }
  out = read;
  return true;
}

AddressSettings AddressSettings::Load() {
  const std::string folder = DataFolder::Path();
  if (folder.empty()) return {};
  const std::string path = folder + "/" + kFileName;
  // A missing file is normal and gives defaults without a warning.
  if (!Files::Exists(path)) return {};
  AddressSettings settings;
  std::string error;
  const auto text = Files::ReadText(path);
  if (!text || !Parse(*text, settings, &error)) {
    Debug::LogWarning("[Settings]: " + path + " is not used: " + (text ? error : "it cannot be read"));
    return {};
  }
  return settings;
}

std::string AddressSettings::ContentUrl(const std::string& address) {
  const size_t scheme = address.find("://");
  const size_t path = scheme == std::string::npos ? std::string::npos : address.find('/', scheme + 3);
  if (path == std::string::npos) return address + kContentPath;
  if (address.size() == path + 1) return address.substr(0, path) + kContentPath;
  return address;
}

void AddressSettings::Apply() const {
  if (!server.empty()) {
    ServerAddress a;
    // Stores the parsed parts, so the setting spells out both ports even when the file gave only a
    // host.
    if (ParseServer(server, a)) OnlineSession::configuredServer = Str(a.host, ":", a.port, ":", a.chatPort);
  }
  if (!timeServer.empty()) ServiceSettings::SetTimeServer(timeServer);
  if (!checkPage.empty()) ServiceSettings::SetCheckPage(checkPage);
  if (!content.empty()) AssetBundlesManager::configuredUrl = ContentUrl(content);
}

}  // namespace game
