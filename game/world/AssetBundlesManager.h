#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/web/BundleHash.h"

namespace engine {
class AssetBundle;
class AudioClip;
class BundleRequest;
class BundleTemplate;
class Mesh;
class Object;
class Texture;
class WebRequest;
}  // namespace engine

namespace game {

// The downloadable content: one bundle from the content server, kept in the engine's bundle cache
// under the version hash the server's manifest names, and handed out by asset name. A successful
// download also marks the map "forest" as present ("forest_cache"). Persistent: the first manager
// lives for the whole run. Main thread only.
class AssetBundlesManager : public engine::Behaviour {
  TINKER_COMPONENT(AssetBundlesManager)
 public:
  static engine::Ref<AssetBundlesManager> Instance;
  // The content address the player set (data folder settings); empty: the built-in one.
  static std::string configuredUrl;
  static constexpr const char* kHashKey = "cachedHash";
  static constexpr const char* kCachedKey = "forest_cache";
  static constexpr const char* kCarrierQuestion = "Application need to download N mb. Do you want to continue?";

  // The bundle's address: the content server's address followed by "/content/…".
  std::string url;
  // Empty: `url` + ".manifest".
  std::string manifestUrl;
  // Checksum handed to the cache with the hash; 0 checks none.
  uint32_t version = 0;
  // Bytes from the server's answer to a HEAD request; -1 until one gives a length.
  int64_t contentLength = -1;
  float totalMegabytes = -1.f;
  std::string errorText = "Can't connect to server. Check your internet connection";
  bool debug = false;

  struct AssetRecord {
    std::string name;
    std::shared_ptr<engine::Object> asset;
  };
  // Assets already taken from a bundle, in the order they were first asked for; kept when the
  // bundle goes.
  std::vector<AssetRecord> assetRecords;
  std::vector<std::string> assetNames;

  // Whether the internet answers. Unset: the trusted clock's check when the services run, otherwise
  // the device's reachability.
  static std::function<bool()> isConnected;

  // Gets the bundle anew: from the cache without network, after the player's yes on carrier data,
  // otherwise through the manifest as soon as a connection comes.
  void Init();
  void StartDownloading();
  void ClearCache();

  // The current bundle, or nothing.
  std::shared_ptr<engine::AssetBundle> assetBundle();
  void SetAssetBundle(std::shared_ptr<engine::AssetBundle> bundle);
  bool isReady() const { return isReady_; }

  std::shared_ptr<engine::BundleTemplate> GetPrefab(const std::string& name);
  std::shared_ptr<engine::Mesh> GetMesh(const std::string& name);
  std::shared_ptr<engine::Texture> GetTexture(const std::string& name);
  std::shared_ptr<engine::AudioClip> GetClip(const std::string& name);

  // The size estimate in megabytes: whole tenths of a megabyte plus a tenth (no length gives 0.1).
  static float EstimateMegabytes(int64_t bytes);
  // Downloaded bytes in whole tenths of a megabyte.
  static float DownloadedMegabytes(uint64_t bytes);
  // Numbers in the window's texts: at most seven significant digits, no trailing zeros.
  static std::string FormatNumber(float value);
  // Why a manifest names no hash, or empty when it does.
  static std::string ManifestProblem(const std::string& manifest);

  // Whether the free space holds the bundle; too little tells the player.
  bool HasFreeSpace();

  void Awake() override;

 private:
  engine::Routine LoadCachedBundle();
  engine::Routine WaitAndDownload();
  engine::Routine GetConntentLength(std::string address);
  engine::Routine DownloadAndCache();
  void OnBundleReady();
  void Warn(const std::string& text);
  void CloseWindow();
  std::shared_ptr<engine::Object> LookUp(const std::string& name);
  void Log(const std::string& text) const;
  void StartRoutineOnce(engine::Routine routine);

  std::shared_ptr<engine::AssetBundle> bundle_;
  bool isReady_ = false;
  // The player closed the window of a wait that has no way to end on its own.
  bool windowClosed_ = false;
  engine::RoutineHandle running_;
  std::shared_ptr<engine::BundleRequest> request_;
};

}  // namespace game
