/*
 * Fetches one content bundle, remembers its hash in PlayerPrefs and serves its assets by name.
 * Awake tries the remembered bundle, while Init chooses by reachability between that, a question
 * to the player and WaitAndDownload, which runs the size request, the space check and
 * DownloadAndCache in turn. Routes that end with content, or with the cached copy given up, go
 * through OnBundleReady, which closes the window and starts LoadFromAssetBundle. The routines
 * share `running_` and `request_`, so they are started through StartRoutineOnce.
 */
#include "game/world/AssetBundlesManager.h"

#include <cmath>
#include <cstdio>
#include <optional>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "engine/scene/Singleton.h"
#include "engine/web/AssetBundle.h"
#include "engine/web/BundleCache.h"
#include "engine/web/Web.h"
#include "game/services/InternetConnection.h"
#include "game/services/TimeManager.h"
#include "game/shell/Fade.h"
#include "game/shell/WarningWindow.h"
#include "game/world/AssetsLoadingWindow.h"
#include "game/world/LoadFromAssetBundle.h"

namespace game {

using namespace engine;

Ref<AssetBundlesManager> AssetBundlesManager::Instance;
std::string AssetBundlesManager::configuredUrl;
std::function<bool()> AssetBundlesManager::isConnected;

namespace {

constexpr int64_t kMegabyte = 1048576;

// WaitAndDownload asks this on each frame of its wait, so an `isConnected` hook has to answer
// without blocking.
bool Connected() {
  if (AssetBundlesManager::isConnected) return AssetBundlesManager::isConnected();
  if (TimeManager::instance) return InternetConnection::IsConnected();
  return Device::internetReachability() != NetworkReachability::NotReachable;
}

}  // namespace

void AssetBundlesManager::Awake() {
  // A second manager stops here and starts no routine of its own.
  if (!KeepFirstInstance(Instance, this)) return;
  StartRoutineOnce(LoadCachedBundle());
}

void AssetBundlesManager::Log(const std::string& text) const {
  if (debug) Debug::Log("[AssetBundle] " + text);
}

void AssetBundlesManager::StartRoutineOnce(Routine routine) {
  // One way of getting the bundle at a time: a new start ends the one before.
  if (running_) StopRoutine(running_);
  // The request is held apart from the routine that polls it, so it is cancelled separately.
  if (request_ && !request_->isDone()) request_->Cancel();
  request_.reset();
  running_ = StartRoutine(std::move(routine));
}

std::shared_ptr<AssetBundle> AssetBundlesManager::assetBundle() {
  // A missing bundle is logged but still returned as null, so callers must test the result.
  if (!bundle_) Log("AssetBundle is null!");
  return bundle_;
}

void AssetBundlesManager::SetAssetBundle(std::shared_ptr<AssetBundle> bundle) { bundle_ = std::move(bundle); }

void AssetBundlesManager::Init() {
  // Clears what an earlier CloseWindow left; otherwise WaitAndDownload would return on its first
  // pass.
  windowClosed_ = false;
  // The bundle in use and the cache stay until a new one has arrived whole, so a failed attempt
  // leaves the map playable with what it had.
  if (AssetsLoadingWindow* window = AssetsLoadingWindow::Instance.get()) {
    window->ShowCloseButton(false);
    if (Fade* f = window->fade()) f->Open();
  }
  switch (Device::internetReachability()) {
    case NetworkReachability::NotReachable:
      StartRoutineOnce(LoadCachedBundle());
      break;
    case NetworkReachability::ReachableViaCarrierDataNetwork: {
      // The listener may be called after this manager is gone, so it holds a Ref and tests it.
      Ref<AssetBundlesManager> self(this);
      Warn(kCarrierQuestion);
      if (WarningWindow* w = WarningWindow::Instance.get(); w && w->warningContinueButton) {
        // Without this, each further Init would add one more StartDownloading to the same click.
        w->warningContinueButton->onClick.RemoveAllListeners();
        w->warningContinueButton->onClick.AddListener([self] {
          if (self) self->StartDownloading();
        });
      }
      break;
    }
    case NetworkReachability::ReachableViaLocalAreaNetwork:
      StartRoutineOnce(WaitAndDownload());
      break;
  }
}

void AssetBundlesManager::StartDownloading() { StartRoutineOnce(WaitAndDownload()); }

void AssetBundlesManager::ClearCache() { BundleCache::Clear(); }

Routine AssetBundlesManager::LoadCachedBundle() {
  // A missing or malformed entry becomes the default hash, which the isValid() test below takes as
  // nothing downloaded.
  const auto hash = Hash128::Parse(PlayerPrefs::GetString(kHashKey, "")).value_or(Hash128{});
  // The wanted version is already loaded, so no request is made.
  if (bundle_ && bundle_->isLoaded() && bundle_->hash() == hash) {
    OnBundleReady();
    co_return;
  }
  if (!hash.isValid()) {
    // Nothing was ever downloaded: ready, without a bundle.
    OnBundleReady();
    co_return;
  }
  auto request = BundleCache::Request(url, hash, version);
  // Shared with StartRoutineOnce, which cancels it when another routine takes over.
  request_ = request;
  while (!request->isDone()) co_await NextFrame();
  if (request->bundle()) {
    // The request may hand back the very bundle in use, which must not be unloaded.
    if (bundle_ && bundle_ != request->bundle()) bundle_->Unload();
    bundle_ = request->bundle();
    OnBundleReady();
    co_return;
  }
  // The remembered bundle could not be had, neither from the cache nor again from the server (a
  // copy that fails its check is never used): the player is told, and the forest asks for its
  // download again instead of opening without its content.
  const std::string error = request->error().empty() ? "no bundle" : request->error();
  Log("No cached bundle " + hash.ToString() + ": " + error);
  // Just the flag is cleared: the hash stays, so a later attempt asks for the same version. It is
  // saved before OnBundleReady so that whatever runs from there reads the new value.
  PlayerPrefs::SetInt(kCachedKey, 0);
  PlayerPrefs::Save();
  // Called on failure too, so isReady() means that the attempt is over, not that there is a
  // bundle.
  OnBundleReady();
  Warn("Bundle " + error);
}

Routine AssetBundlesManager::WaitAndDownload() {
  float waited = 0.f;
  while (true) {
    // Tested on each pass, so closing the window ends the wait by the next frame.
    if (windowClosed_) co_return;
    if (Connected()) break;
    // Unscaled, so the time-out still runs while the game's time scale is zero.
    waited += Time::unscaledDeltaTime();
    AssetsLoadingWindow* window = AssetsLoadingWindow::Instance.get();
    const float timeOut = window ? window->timeOut : 2.f;
    // The shown text doubles as the mark that the time-out was handled, which keeps this block
    // from running each frame. With a time-out of 2 and frames of 0.5 s, 2.0 is not yet past it
    // and the block runs at 2.5.
    if (waited > timeOut && (!window || window->text() != errorText)) {
      if (window) window->SetText(errorText);
      if (!PlayerPrefs::GetString(kHashKey, "").empty()) {
        // Awaited rather than started anew, as StartRoutineOnce would stop the very routine that
        // is running here.
        co_await LoadCachedBundle();
        co_return;
      }
      // Nothing to fall back on: keep waiting for the connection, and let the player leave.
      if (window) window->ShowCloseButton(true);
    }
    co_await NextFrame();
  }
  Log("Is connected. Try to download bundle");
  if (AssetsLoadingWindow* window = AssetsLoadingWindow::Instance.get()) window->ShowCloseButton(false);
  // Has to finish before HasFreeSpace, which works from `contentLength`. A failed HEAD warns but
  // doesn't end the download: the previous length stays, and the initial -1 gives an estimate of
  // 0.1 MB.
  co_await GetConntentLength(url);
  if (!HasFreeSpace()) co_return;
  co_await DownloadAndCache();
}

Routine AssetBundlesManager::GetConntentLength(std::string address) {
  auto head = Web::Head(address);
  while (!head->isDone()) co_await NextFrame();
  if (!head->ok()) {
    Warn(head->error());
    co_return;
  }
  contentLength = head->contentLength();
}

float AssetBundlesManager::EstimateMegabytes(int64_t bytes) {
  // 5,000,000 bytes are 47 whole tenths, so 4.7, and the added tenth makes 4.8.
  const int64_t tenths = bytes * 10 / kMegabyte;  // truncated toward zero, as -1 gives 0
  return float(tenths) / 10.f + 0.1f;
}

float AssetBundlesManager::DownloadedMegabytes(uint64_t bytes) {
  // Multiplying before the integer division keeps the tenth: 1,572,864 bytes give 15, so 1.5.
  return float(bytes * 10 / uint64_t(kMegabyte)) / 10.f;
}

std::string AssetBundlesManager::FormatNumber(float value) {
  char text[32];
  // Seven digits hide the float's rounding error, so 4.8f prints as "4.8"; the longest result,
  // exponent included, fits the buffer easily.
  std::snprintf(text, sizeof text, "%.7g", double(value));
  return text;
}

bool AssetBundlesManager::HasFreeSpace() {
  totalMegabytes = EstimateMegabytes(contentLength);
  const int64_t free = Device::FreeStorageMegabytes();
  Log(FormatNumber(totalMegabytes) + "mb / " + std::to_string(free) + "mb");
  // The estimate must be strictly below the free space: 4.8 passes with 5 free and fails with 4. A
  // negative reading fails as well and is shown to the player as 0.
  if (double(totalMegabytes) < double(free)) return true;
  Warn("Not enough free space: " + FormatNumber(totalMegabytes) + " mb needed, " + std::to_string(free < 0 ? 0 : free) +
       " mb free");
  return false;
}

std::string AssetBundlesManager::ManifestProblem(const std::string& manifest) {
  std::string why;
  return BundleCache::ManifestHash(manifest, &why) ? std::string() : why;
}

// The manifest comes first because its hash is what the cache is asked for. Each failure returns
// before `bundle_` and the saved hash are touched, so the previous content stays in use.
Routine AssetBundlesManager::DownloadAndCache() {
  while (!BundleCache::ready()) co_await NextFrame();
  auto manifest = Web::Get(manifestUrl.empty() ? url + ".manifest" : manifestUrl);
  while (!manifest->isDone()) co_await NextFrame();
  if (!manifest->ok()) {
    Warn("Manifest " + manifest->error());
    if (debug) Debug::Log("[Manifest] " + manifest->error());
    co_return;
  }
  std::string problem;
  const std::optional<Hash128> named = BundleCache::ManifestHash(manifest->text(), &problem);
  if (!named) {
    Warn("Manifest " + problem);
    if (debug) Debug::Log("[Manifest] " + problem);
    co_return;
  }
  const Hash128 hash = *named;
  // Differs from a manifest without a hash, which is an error: a hash that was read but isn't
  // valid means there is nothing to fetch, and the current state is declared ready.
  if (!hash.isValid()) {
    Log("Bundle is already downloaded");
    OnBundleReady();
    co_return;
  }
  auto request = BundleCache::Request(url, hash, version);
  request_ = request;
  while (!request->isDone()) {
    if (AssetsLoadingWindow* window = AssetsLoadingWindow::Instance.get()) {
      // Reads like "1.5/4.8mb"; the total is the estimate made by HasFreeSpace.
      window->SetText(FormatNumber(DownloadedMegabytes(request->downloadedBytes())) + "/" +
                      FormatNumber(totalMegabytes) + "mb");
      window->SetValue(request->progress());
    }
    co_await NextFrame();
  }
  if (!request->error().empty() || !request->bundle()) {
    const std::string error = request->error().empty() ? "no bundle" : request->error();
    Warn("Bundle " + error);
    if (debug) Debug::Log("[Bundle] " + error);
    co_return;
  }
  // Held so that old and new can be compared after the swap; when both are the same object,
  // nothing is unloaded or cleared.
  std::shared_ptr<AssetBundle> previous = bundle_;
  bundle_ = request->bundle();
  if (previous && previous != bundle_) {
    // Assets already handed out stay; the old version leaves the cache, which keeps one bundle.
    previous->Unload();
    previous.reset();
    BundleCache::Clear();
  }
  if (AssetsLoadingWindow* window = AssetsLoadingWindow::Instance.get()) window->SetValue(1.f);
  PlayerPrefs::SetInt(kCachedKey, 1);
  Log(bundle_->name() + " bundle downloaded!");
  // Written once the bundle has arrived, so LoadCachedBundle never looks for a version whose
  // download failed. Both keys are saved before OnBundleReady lets other code run.
  PlayerPrefs::SetString(kHashKey, hash.ToString());
  PlayerPrefs::Save();
  OnBundleReady();
}

void AssetBundlesManager::OnBundleReady() {
  // Set before Init below, so code called from there already finds the manager ready.
  isReady_ = true;
  if (AssetsLoadingWindow* window = AssetsLoadingWindow::Instance.get()) {
    window->SetText(FormatNumber(totalMegabytes) + "/" + FormatNumber(totalMegabytes) + "mb");
    window->ShowCloseButton(false);
    if (Fade* f = window->fade()) f->Close();
  }
  if (LoadFromAssetBundle* fill = GetComponent<LoadFromAssetBundle>()) fill->Init();
}

void AssetBundlesManager::CloseWindow() {
  // WaitAndDownload reads this while it waits for a connection; a transfer already under way goes
  // on.
  windowClosed_ = true;
  if (AssetsLoadingWindow* window = AssetsLoadingWindow::Instance.get()) {
    window->ShowCloseButton(false);
    if (Fade* f = window->fade()) f->Close();
  }
}

void AssetBundlesManager::Warn(const std::string& text) {
  // The window keeps the callback for later, so it holds a Ref instead of a bare `this`.
  Ref<AssetBundlesManager> self(this);
  auto close = [self] {
    if (self) self->CloseWindow();
  };
  if (WarningWindow* w = WarningWindow::Instance.get())
    w->ShowWarning(text, close);
  else
    Debug::LogWarning("[AssetBundle] " + text);
}

std::shared_ptr<Object> AssetBundlesManager::LookUp(const std::string& name) {
  // Comes before the search, so remembered assets are handed out only while a bundle is set.
  std::shared_ptr<AssetBundle> bundle = assetBundle();
  if (!bundle) return nullptr;
  // `assetNames` and `assetRecords` share their indices, so an entry must be added to both or
  // neither.
  for (size_t i = 0; i < assetNames.size(); ++i)
    if (assetNames[i] == name) {
      Log("Get " + name + " from cache");
      return assetRecords[i].asset;
    }
  std::shared_ptr<Object> asset = bundle->LoadAsset(name);
  // A miss isn't remembered, so the next call asks the bundle again.
  if (!asset) {
    Log(name + " not founded in " + bundle->ToString() + " bundle!");
    return nullptr;
  }
  assetRecords.push_back({name, asset});
  assetNames.push_back(name);
  return asset;
}

std::shared_ptr<BundleTemplate> AssetBundlesManager::GetPrefab(const std::string& name) {
  // Null for an asset of another type as well as for an unknown name; the getters for textures and
  // clips behave alike.
  return std::dynamic_pointer_cast<BundleTemplate>(LookUp(name));
}

std::shared_ptr<Mesh> AssetBundlesManager::GetMesh(const std::string& name) {
  auto prefab = GetPrefab(name);
  // `name` is the template's name, not that of the mesh inside it.
  return prefab ? prefab->mesh : nullptr;
}

std::shared_ptr<Texture> AssetBundlesManager::GetTexture(const std::string& name) {
  return std::dynamic_pointer_cast<Texture>(LookUp(name));
}

std::shared_ptr<AudioClip> AssetBundlesManager::GetClip(const std::string& name) {
  return std::dynamic_pointer_cast<AudioClip>(LookUp(name));
}

}  // namespace game
