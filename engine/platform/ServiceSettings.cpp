/*
 * Holds the two service addresses in one mutex-guarded state that starts with the built-in values.
 * Getters return copies, so a caller keeps its text while another thread changes the address.
 * Apply checks a whole JSON text first and then goes through the setters.
 */
#include "engine/platform/ServiceSettings.h"

#include <mutex>
#include <nlohmann/json.hpp>

namespace engine {

namespace {
const char* kTimeServer = "https://example.com/";
const char* kCheckPage = "https://example.org/";

struct State {
  std::mutex mutex;
  std::string timeServer = kTimeServer;
  std::string checkPage = kCheckPage;
};
State& S() {
  static State s;
  return s;
}
bool IsWebAddress(const std::string& url) { return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0; }
}  // namespace

std::string ServiceSettings::timeServer() {
  std::lock_guard lock(S().mutex);
  return S().timeServer;
}
std::string ServiceSettings::checkPage() {
  std::lock_guard lock(S().mutex);
  return S().checkPage;
}
void ServiceSettings::SetTimeServer(std::string url) {
  std::lock_guard lock(S().mutex);
  S().timeServer = std::move(url);
}
void ServiceSettings::SetCheckPage(std::string url) {
  std::lock_guard lock(S().mutex);
  S().checkPage = std::move(url);
}
void ServiceSettings::Reset() {
  std::lock_guard lock(S().mutex);
  S().timeServer = kTimeServer;
  S().checkPage = kCheckPage;
}

bool ServiceSettings::Apply(const std::string& jsonText, std::string* error) {
  auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(jsonText);
  } catch (const std::exception& e) {
    return fail(e.what());
  }
  if (!j.is_object()) return fail("not a JSON object");
  std::string time, check;
  // Results are collected in locals first, so a bad "check_page" leaves a good "time_server"
  // unapplied too.
  for (auto [key, out] : {std::pair{"time_server", &time}, std::pair{"check_page", &check}}) {
    auto it = j.find(key);
    if (it == j.end()) continue;
    if (!it->is_string() || !IsWebAddress(it->get<std::string>()))
      return fail(std::string("\"") + key + "\" is not an http or https address");
    *out = it->get<std::string>();
  }
  // Empty means the key was absent, because an empty entry fails the prefix check. The setters
  // lock the mutex themselves, so it must not be held here.
  if (!time.empty()) SetTimeServer(time);
  if (!check.empty()) SetCheckPage(check);
  return true;
}

}  // namespace engine
