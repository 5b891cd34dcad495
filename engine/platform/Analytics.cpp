/*
 * Turns events into JSON lines appended to one file per named receiver. A receiver fixes its path
 * when built; each LogEvent then opens, writes and closes the file, so no handle is held between
 * events. The named receivers live in one static map that Receiver fills on demand, LogEventAll
 * walks and Reset empties. SocialEvents shares only the parameter conversion and writes to the
 * debug log.
 */
#include "engine/platform/Analytics.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Files.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
nlohmann::ordered_json ParamsJson(const AnalyticsParams& params) {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  // A repeated key keeps its first position but takes the last value.
  for (auto& [key, value] : params) std::visit([&, &k = key](const auto& v) { out[k] = v; }, value);
  return out;
}

std::map<std::string, std::unique_ptr<AnalyticsReceiver>>& Receivers() {
  static std::map<std::string, std::unique_ptr<AnalyticsReceiver>> receivers;
  return receivers;
}
}  // namespace

AnalyticsReceiver::AnalyticsReceiver(std::string name, std::string folder) : name_(std::move(name)) {
  if (folder.empty()) folder = DataFolder::Path();
  path_ = (fs::path(folder) / ("analytics-" + Files::SafeFileName(name_, "receiver") + ".jsonl")).string();
}

bool AnalyticsReceiver::LogEvent(const std::string& event, const AnalyticsParams& params) {
  if (!enabled) return false;
  nlohmann::ordered_json line;
  line["time"] =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
          .count();
  line["event"] = event;
  line["params"] = ParamsJson(params);
  // Invalid UTF-8 from a caller is replaced rather than thrown about.
  const std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
  std::FILE* f = std::fopen(path_.c_str(), "a");
  bool ok = f && std::fwrite(text.data(), 1, text.size(), f) == text.size();
  // fclose must run even after a short write, so it stands before the && with ok. It also flushes
  // the buffer, so a full disk may show up only here.
  if (f) ok = std::fclose(f) == 0 && ok;
  if (!ok && !warned_) {
    warned_ = true;
    Debug::LogWarning(Str("[Analytics]: cannot write to \"", path_, "\""));
  }
  return ok;
}

AnalyticsReceiver& Analytics::Receiver(const std::string& name) {
  auto& r = Receivers()[name];
  if (!r) r = std::make_unique<AnalyticsReceiver>(name);
  return *r;
}

void Analytics::LogEventAll(const std::string& event, const AnalyticsParams& params) {
  for (auto& [name, r] : Receivers()) r->LogEvent(event, params);
}

// Destroys the receivers, so a reference obtained from Receiver must not be used after this.
void Analytics::Reset() { Receivers().clear(); }

void SocialEvents::LogAppEvent(const std::string& event, double valueToSum, const AnalyticsParams& params) {
  Debug::Log(Str("[Social]: ", event, " ", valueToSum, " ",
                 ParamsJson(params).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)));
}

}  // namespace engine
