/*
 * Gathers events from several sources into one capped file of JSON lines. AnalyticsPlugin holds
 * its events in a static buffer and passes them on in batches, EngineAnalytics passes them
 * straight through, and SocialService passes them only once its delayed start-up has finished. All
 * three end in Append on the journal returned by Main, which trims the file when it outgrows its
 * cap. The journal, the buffer and the social state are function-local statics without locks, so
 * calls must stay on one thread.
 */
#include "engine/platform/AnalyticsJournal.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Files.h"
#include "engine/platform/MainThread.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
std::unique_ptr<AnalyticsJournal>& MainSlot() {
  static std::unique_ptr<AnalyticsJournal> journal;
  return journal;
}

struct Buffered {
  std::string event;
  AnalyticsParams params;
};
std::vector<Buffered>& PluginBuffer() {
  static std::vector<Buffered> buffer;
  return buffer;
}

struct Social {
  bool initialized = false;
  bool initializing = false;
  std::vector<std::function<void()>> waiting;
};
Social& SocialState() {
  static Social s;
  return s;
}
}  // namespace

AnalyticsJournal::AnalyticsJournal(std::string folder, uint64_t capBytes) : cap_(capBytes) {
  if (folder.empty()) folder = DataFolder::Path();
  path_ = (fs::path(folder) / kFileName).string();
}

bool AnalyticsJournal::Append(const std::string& receiver, const std::string& event, const AnalyticsParams& params,
                              double valueToSum) {
  nlohmann::ordered_json line;
  line["time"] =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
          .count();
  line["receiver"] = receiver;
  line["event"] = event;
  // The field is left out for zero, so a reader cannot tell an explicit 0 from no value given.
  if (valueToSum != 0.0) line["value"] = valueToSum;
  nlohmann::ordered_json p = nlohmann::ordered_json::object();
  for (auto& [key, value] : params) std::visit([&, &k = key](const auto& v) { p[k] = v; }, value);
  line["params"] = std::move(p);
  // Invalid UTF-8 from a caller is replaced rather than thrown about.
  const std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
  std::FILE* f = std::fopen(path_.c_str(), "a");
  bool ok = f && std::fwrite(text.data(), 1, text.size(), f) == text.size();
  if (f) ok = std::fclose(f) == 0 && ok;
  if (!ok) {
    if (!warned_) Debug::LogWarning(Str("[Analytics]: cannot write to \"", path_, "\""));
    warned_ = true;
    return false;
  }
  std::error_code ec;
  // On failure file_size returns the largest possible value, which would pass the size test; the
  // ec check keeps that from starting a trim.
  if (fs::file_size(path_, ec) > cap_ && !ec) Trim();
  return true;
}

void AnalyticsJournal::Trim() {
  std::ifstream in(path_, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  const std::string text = all.str();
  // Keep whole lines from the middle on, so the file stays at about half its cap.
  size_t from = text.size() > cap_ / 2 ? text.size() - cap_ / 2 : 0;
  if (from > 0) {
    // The search starts one byte early so that a cut landing exactly on a line start keeps that
    // line. With a cap of 10 and the 12 bytes "aaaaaa\nbbbb\n", from is 7, the newline is found at
    // 6, and "bbbb\n" survives whole.
    const size_t nl = text.find('\n', from - 1);
    from = nl == std::string::npos ? text.size() : nl + 1;
  }
  const FileResult r = Files::WriteAtomic(path_, text.substr(from));
  if (!r.ok && !warned_) {
    warned_ = true;
    Debug::LogWarning(Str("[Analytics]: cannot trim \"", path_, "\": ", r.error));
  }
}

AnalyticsJournal& AnalyticsJournal::Main() {
  auto& j = MainSlot();
  if (!j) j = std::make_unique<AnalyticsJournal>();
  return *j;
}

// Destroys the previous journal, so references taken from Main become invalid. After a null
// pointer, the next Main call builds the default journal again.
void AnalyticsJournal::SetMain(std::unique_ptr<AnalyticsJournal> journal) { MainSlot() = std::move(journal); }

void AnalyticsPlugin::ReportEvent(const std::string& event, const AnalyticsParams& params) {
  PluginBuffer().push_back({event, params});
  // The twentieth event is written within its own ReportEvent call, together with the nineteen
  // before it.
  if (PluginBuffer().size() >= 20) Flush();
}

void AnalyticsPlugin::Flush() {
  auto events = std::move(PluginBuffer());
  // A moved-from vector has unspecified contents, so it is cleared explicitly before new events
  // arrive.
  PluginBuffer().clear();
  for (auto& e : events) AnalyticsJournal::Main().Append("plugin", e.event, e.params);
}

int AnalyticsPlugin::Buffered() { return int(PluginBuffer().size()); }

void AnalyticsPlugin::Discard() { PluginBuffer().clear(); }

void EngineAnalytics::CustomEvent(const std::string& event, const AnalyticsParams& params) {
  AnalyticsJournal::Main().Append("engine", event, params);
}

double SocialService::readyDelay = 1.0;

void SocialService::Init(std::function<void()> done) {
  Social& s = SocialState();
  if (s.initialized) {
    // Posted rather than called, so that done does not run inside Init even when the service is
    // already up.
    if (done) MainThread::Post(std::move(done));
    return;
  }
  if (done) s.waiting.push_back(std::move(done));
  // A start-up is already pending; its timer will run this callback with the others, in the order
  // they were added.
  if (s.initializing) return;
  s.initializing = true;
  MainThread::PostAfter(readyDelay, [] {
    Social& st = SocialState();
    if (!st.initializing) return;  // reset meanwhile
    st.initializing = false;
    st.initialized = true;
    // The list is taken out first because a callback may call Init or Reset, which change the
    // shared one. The service already counts as initialized here, so callbacks can log events at
    // once.
    auto waiting = std::move(st.waiting);
    st.waiting.clear();
    for (auto& fn : waiting) fn();
  });
}

bool SocialService::IsInitialized() { return SocialState().initialized; }

void SocialService::ActivateApp() {
  if (IsInitialized()) AnalyticsJournal::Main().Append("social", "activate_app", {});
}

void SocialService::LogAppEvent(const std::string& event, double valueToSum, const AnalyticsParams& params) {
  // Events logged before the service is ready are dropped, not queued.
  if (!IsInitialized()) return;
  AnalyticsJournal::Main().Append("social", event, params, valueToSum);
}

void SocialService::Reset() {
  Social& s = SocialState();
  s.initialized = false;
  s.initializing = false;
  s.waiting.clear();
}

}  // namespace engine
