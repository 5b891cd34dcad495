#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/web/AssetBundle.h"
#include "engine/web/BundleHash.h"
#include "engine/web/WebRequest.h"

namespace engine {

// A bundle asked of the cache: served from it, or downloaded, checked and added to it.
class BundleRequest {
 public:
  const std::string& url() const { return url_; }
  const Hash128& hash() const { return hash_; }
  bool isDone() const { return done_; }
  // Empty on success; otherwise why no bundle came.
  const std::string& error() const { return error_; }
  std::shared_ptr<AssetBundle> bundle() const { return bundle_; }
  bool fromCache() const { return fromCache_; }
  float progress() const;
  uint64_t downloadedBytes() const;
  // Stops a download; the request ends with an error at the next frame.
  void Cancel() {
    cancelled_ = true;
    if (web_) web_->Cancel();
  }

 private:
  friend class BundleCache;
  std::string url_;
  std::string name_;
  std::string folder_;
  bool cancelled_ = false;
  Hash128 hash_;
  uint32_t crc_ = 0;
  bool done_ = false;
  bool fromCache_ = false;
  std::string error_;
  std::shared_ptr<AssetBundle> bundle_;
  std::shared_ptr<WebRequest> web_;
};

// Downloaded bundles in the data folder, one folder per version hash holding the bundle and a
// record of its size and SHA-256. Only hashes name anything on disk, so nothing a server sends
// becomes a path; a bundle is stored only after it has passed every check.
class BundleCache {
 public:
  // "BundleCache" in the data folder.
  static std::string Folder();
  // The cache can be used (its folder exists or was made).
  static bool ready();
  // A complete copy of that version is stored: right size and SHA-256. Reads the whole copy; a
  // damaged one is removed.
  static bool IsCached(const Hash128& hash);
  // Deletes every stored bundle except those loaded from the cache and still in use; false when
  // some were kept (or could not be deleted).
  static bool Clear();

  // The bundle of version `hash` from the cache, or from `url` when the cache has no complete copy.
  // A downloaded bundle must have that hash (and `crc`, unless 0) and open as a bundle; otherwise it
  // is refused with an error and the cache is left as it was. Ends at once without a valid hash.
  // Checking, reading and storing run on the thread pool, so no frame waits for the disk.
  static std::shared_ptr<BundleRequest> Request(const std::string& url, const Hash128& hash, uint32_t crc = 0,
                                                double timeoutSeconds = 600.0);

  // The version hash a manifest names: its sixth line, after the first ":", trimmed. Nothing when
  // the manifest has fewer lines, no ":" there, or no 32 hexadecimal digits; `why` then says which.
  static std::optional<Hash128> ManifestHash(std::string_view manifest, std::string* why = nullptr);

 private:
  static void Download(const std::shared_ptr<BundleRequest>& request, double timeoutSeconds);
  static void Finish(const std::shared_ptr<BundleRequest>& request, std::shared_ptr<AssetBundle> bundle,
                     std::string error);
};

}  // namespace engine
