#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/scene/TemplateRegistry.h"

namespace engine {
class ContentSizeFitter;
class ScrollRect;
class Text;
}  // namespace engine

namespace game {

class Fade;

// The on-device debug console: the engine's log messages as coloured, time-stamped lines; a
// touched line shows the message with its stack trace.
class MobileConsole : public engine::Behaviour {
  TINKER_COMPONENT(MobileConsole)
 public:
  static engine::Ref<MobileConsole> Instance;
  // Lines kept; the oldest go first, so a chatty session cannot grow the list without end.
  static constexpr int kMaxLines = 200;

  engine::Ref<Fade> fade;
  engine::Ref<engine::Transform> logsList;
  // One line: a text label and a button, in or under it.
  engine::Template logPrefab;
  engine::Ref<engine::ScrollRect> scrollrect;
  engine::Ref<engine::ContentSizeFitter> fitter;
  engine::Ref<Fade> logWindow;
  engine::Ref<engine::Text> logHeader, logText;
  bool logs = true, errors = true, warnings = true;

  struct Entry {
    std::string text, stackTrace;
    engine::LogType type = engine::LogType::Log;
  };
  // The collected messages, oldest first, one per line under logsList.
  std::vector<Entry> entries;

  void Open();
  void Close();
  void HandleLog(const std::string& text, const std::string& stackTrace, engine::LogType type);
  void ShowDetails(size_t index);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine ScrollToEnd();
  int subscription_ = 0;
  bool handling_ = false;
};

}  // namespace game
