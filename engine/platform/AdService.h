#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

enum class AdFormat { Banner, Interstitial, Rewarded };

enum class AdEventKind { Loaded, FailedToLoad, Opening, FailedToShow, Closed, LeftApplication, EarnedReward };

struct AdEvent {
  AdEventKind kind = AdEventKind::Loaded;
  std::string message;  // why a load or show failed
  double amount = 0.0;  // of an earned reward
  std::string type;     // of an earned reward

  static AdEvent Of(AdEventKind kind, std::string message = "") {
    AdEvent e;
    e.kind = kind;
    e.message = std::move(message);
    return e;
  }
};

// One advert object of an advertising service: a banner view, an interstitial or a rewarded
// video, for one ad unit. Its listener is called on the service's own thread, so it should only
// record what happened; once released it hears nothing more, unless it is on screen: then it
// reports until it closes.
class AdUnit {
 public:
  AdUnit(AdFormat format, std::string unitId) : format_(format), unitId_(std::move(unitId)) {}
  AdFormat format() const { return format_; }
  const std::string& unitId() const { return unitId_; }
  bool IsLoaded() const { return loaded_.load(); }
  bool released() const { return released_.load(); }
  bool visible() const { return visible_.load(); }
  // A full-screen advert on screen: it keeps reporting until it closes, even once released.
  bool showing() const { return showing_.load(); }

  void SetListener(std::function<void(const AdEvent&)> listener);
  // Called by services, from any thread.
  void Emit(const AdEvent& event);
  void SetLoaded(bool loaded) { loaded_ = loaded; }
  void SetVisible(bool visible) { visible_ = visible; }
  void SetShowing(bool showing) { showing_ = showing; }
  void MarkReleased();

 private:
  AdFormat format_;
  std::string unitId_;
  std::atomic<bool> loaded_{false};
  std::atomic<bool> released_{false};
  std::atomic<bool> visible_{false};
  std::atomic<bool> showing_{false};
  std::mutex mutex_;
  std::function<void(const AdEvent&)> listener_;
};

// An advertising service, as the game uses one: initialise with an application id; a banner at
// the bottom of the screen, full width; interstitials and rewarded videos that load, answer
// whether they are loaded and show. Calls come from the main thread; events arrive on the
// service's thread.
class AdService {
 public:
  virtual ~AdService() = default;
  virtual void Initialize(const std::string& appId) = 0;
  virtual std::shared_ptr<AdUnit> Create(AdFormat format, const std::string& unitId) = 0;
  virtual void Load(const std::shared_ptr<AdUnit>& unit) = 0;
  // Banners become visible; full-screen adverts open when loaded and fail to show otherwise.
  virtual void Show(const std::shared_ptr<AdUnit>& unit) = 0;
  virtual void Hide(const std::shared_ptr<AdUnit>& unit) = 0;
  virtual void Release(const std::shared_ptr<AdUnit>& unit) = 0;

  // The service's published test units.
  static const char* TestUnit(AdFormat format);

  // The game's service: the desktop stand-in unless another is set.
  static AdService& Current();
  static void SetCurrent(std::unique_ptr<AdService> service);
};

// The desktop stand-in. Nothing is fetched: a load succeeds after `latency` seconds; a shown
// full-screen advert stays on screen `showSeconds` (a plain panel the game draws while
// FullScreenShowing), a rewarded one earns its reward just before it closes. Events come from
// its own worker thread.
class DesktopAdService final : public AdService {
 public:
  explicit DesktopAdService(double latency = 0.5, double showSeconds = 3.0);
  ~DesktopAdService() override;

  void Initialize(const std::string& appId) override;
  std::shared_ptr<AdUnit> Create(AdFormat format, const std::string& unitId) override;
  void Load(const std::shared_ptr<AdUnit>& unit) override;
  void Show(const std::shared_ptr<AdUnit>& unit) override;
  void Hide(const std::shared_ptr<AdUnit>& unit) override;
  void Release(const std::shared_ptr<AdUnit>& unit) override;

  bool FullScreenShowing() const { return fullScreen_.load() > 0; }
  const std::string& appId() const { return appId_; }
  double latency;
  double showSeconds;

 private:
  struct Task {
    std::chrono::steady_clock::time_point at;
    std::function<void()> fn;
  };
  void After(double seconds, std::function<void()> fn);
  void Run();

  std::string appId_;
  std::atomic<int> fullScreen_{0};
  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<Task> tasks_;
  bool stop_ = false;
  std::thread worker_;
};

// A service for tests: records every call and completes nothing by itself; the test raises each
// event with Emit (from any thread).
class ScriptedAdService final : public AdService {
 public:
  void Initialize(const std::string& appId) override;
  std::shared_ptr<AdUnit> Create(AdFormat format, const std::string& unitId) override;
  void Load(const std::shared_ptr<AdUnit>& unit) override;
  void Show(const std::shared_ptr<AdUnit>& unit) override;
  void Hide(const std::shared_ptr<AdUnit>& unit) override;
  void Release(const std::shared_ptr<AdUnit>& unit) override;

  // Sets the loaded flag for Loaded (and clears it for Opening, FailedToLoad) before the event.
  static void Emit(const std::shared_ptr<AdUnit>& unit, AdEventKind kind, const std::string& message = "");
  // The newest live unit of a format, or null.
  std::shared_ptr<AdUnit> Latest(AdFormat format) const;

  std::string appId;
  int initializeCalls = 0;
  std::vector<std::shared_ptr<AdUnit>> created;
  // "load banner UNIT", "show interstitial UNIT", "hide ...", "release ..." in call order.
  std::vector<std::string> calls;
};

}  // namespace engine
