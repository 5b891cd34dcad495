/*
 * Collects engine log messages while enabled and shows them as rows that open a detail window.
 * Each message passes the type filters in HandleLog, is stored in entries and gets a row under
 * logsList, after which the view scrolls. A row is matched to its entry by position alone, so
 * entries and the children of logsList must be added and removed together.
 */
#include "game/shell/MobileConsole.h"

#include <ctime>

#include "engine/core/GameObject.h"
#include "engine/scene/Singleton.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/shell/Fade.h"

namespace game {

using namespace engine;

Ref<MobileConsole> MobileConsole::Instance;

namespace {
// The text takes eight characters plus the terminator, which fits the buffer. localtime_r fills
// the caller's struct instead of a shared static one.
std::string ClockText() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buf[16];
  std::strftime(buf, sizeof buf, "%H:%M:%S", &local);
  return buf;
}
}  // namespace

void MobileConsole::Awake() { KeepFirstInstance(Instance, this); }

// A nonzero subscription_ means already subscribed, so repeated enabling cannot deliver each
// message twice; OnDisable sets it back to zero.
void MobileConsole::OnEnable() {
  if (subscription_) return;
  subscription_ = Debug::logMessageReceived().Subscribe(
      this, [this](const std::string& text, const std::string& stack, LogType type) { HandleLog(text, stack, type); });
}

void MobileConsole::OnDisable() {
  if (subscription_) Debug::logMessageReceived().Unsubscribe(subscription_);
  subscription_ = 0;
}

void MobileConsole::Open() {
  if (fade) fade->Open();
}

void MobileConsole::Close() {
  if (fade) fade->Close();
}

// The three switches cover only Log, Error and Warning. Other types always pass the filters and
// are drawn in red.
void MobileConsole::HandleLog(const std::string& text, const std::string& stackTrace, LogType type) {
  if (type == LogType::Log && !logs) return;
  if (type == LogType::Error && !errors) return;
  if (type == LogType::Warning && !warnings) return;
  // Building a line may itself log; that line is not collected again.
  if (handling_) return;
  handling_ = true;
  const char* colour = type == LogType::Warning ? "<color=yellow>"
                       : type == LogType::Log   ? "<color=white>"
                                                : "<color=red>";
  // At 200 entries the oldest goes first, leaving 199 before the new one is added.
  if (static_cast<int>(entries.size()) >= kMaxLines) {
    entries.erase(entries.begin());
    if (logsList && logsList->childCount() > 0) {
      Transform* oldest = logsList->GetChild(0);
      // Detaching the row first moves the others up at once, so sibling indices match entries
      // again whenever the destruction takes effect.
      oldest->SetParent(nullptr, false);
      Object::Destroy(oldest->gameObject());
    }
  }
  entries.push_back({text, stackTrace, type});
  if (logsList && logPrefab) {
    if (GameObject* line = Instantiate(logPrefab.path, logsList.get(), false)) {
      if (Text* label = line->GetComponentInChildren<Text>(true))
        label->SetText(label->text() + colour + "[" + ClockText() + "] " + text + "</color>\n");
      if (Button* button = line->GetComponentInChildren<Button>(true)) {
        Ref<MobileConsole> self(this);
        Ref<GameObject> lineRef(line);
        button->onClick.AddPersistentListener(
            [self, lineRef] {
              if (!self || !lineRef || !self->logsList) return;
              // The index is read at the click, not when the row is made, because trimming shifts
              // rows: one created at 199 sits at 198 after the next removal.
              self->ShowDetails(static_cast<size_t>(lineRef->transform()->GetSiblingIndex()));
            },
            this);
      }
    }
    StartRoutine(ScrollToEnd());
  }
  handling_ = false;
}

void MobileConsole::ShowDetails(size_t index) {
  if (index >= entries.size()) return;
  const Entry& e = entries[index];
  if (logHeader) logHeader->SetText(LogTypeName(e.type));
  if (logText) logText->SetText(e.text + "\n\n" + e.stackTrace);
  if (logWindow) logWindow->Open();
}

// The fitter is off for one frame and on for another before the position is set, so the scroll
// comes after the content has had a frame to resize.
Routine MobileConsole::ScrollToEnd() {
  if (fitter) fitter->SetEnabled(false);
  co_await EndOfFrame();
  if (fitter) fitter->SetEnabled(true);
  co_await EndOfFrame();
  if (scrollrect) scrollrect->SetNormalizedPosition({0.f, 0.f});
}

}  // namespace game
