/*
 * Fetches bundles by URL and version hash and stores them in folders named after the hash. Request
 * looks for a stored copy on a worker thread and falls back to Download, whose bytes go through
 * CheckAndStore on a worker. WhenDone brings either result back to the main thread, where Finish
 * completes the request. Finish also notes the bundles handed out, so that Clear can spare their
 * files.
 */
#include "engine/web/BundleCache.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Files.h"
#include "engine/platform/MainThread.h"
#include "engine/platform/ThreadPool.h"
#include "engine/web/Web.h"

namespace engine {

namespace {

// Bundles handed out from the cache, so that a clear keeps the files of those in use.
std::vector<std::weak_ptr<AssetBundle>>& InUse() {
  // Weak references, so that listing a bundle does not keep it alive. No lock guards the list, so
  // its users must stay on one thread.
  static std::vector<std::weak_ptr<AssetBundle>> list;
  return list;
}

// Drops expired references, then looks for a live bundle with this hash. One that was unloaded
// does not count, even if someone still holds it.
bool IsInUse(const std::string& hashText) {
  auto& list = InUse();
  list.erase(std::remove_if(list.begin(), list.end(), [](auto& w) { return w.expired(); }), list.end());
  for (auto& w : list)
    if (auto b = w.lock(); b && b->isLoaded() && b->hash().ToString() == hashText) return true;
  return false;
}

std::string Trim(std::string_view s) {
  const auto b = s.find_first_not_of(" \t\r\n");
  if (b == std::string_view::npos) return {};
  return std::string(s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1));
}

// The text of the "check" file: for 1000 bytes, a line "1000" and a line with the SHA-256 in
// hexadecimal.
std::string Record(const std::string& bytes) { return std::to_string(bytes.size()) + "\n" + Sha256Hex(bytes) + "\n"; }

void Discard(const std::string& folder) {
  // The bundle file goes first: if the rest is cut short, ReadComplete finds no "bundle" and
  // treats the copy as not stored.
  Files::Delete(folder + "/bundle");
  Files::Delete(folder + "/check");
  Files::Delete(folder);
}

// The stored bytes when they are complete; a copy that fails the check is removed. File work and
// hashing: safe on a worker thread.
std::optional<std::string> ReadComplete(const std::string& folder, const Hash128& hash) {
  if (!Files::Exists(folder + "/bundle")) return std::nullopt;
  const auto record = Files::ReadText(folder + "/check");
  const auto bytes = Files::ReadBytes(folder + "/bundle");
  std::string data = bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
  // A missing "check" file fails here too, which catches a store that stopped between its two
  // writes.
  if (!record || !bytes || *record != Record(data) || !(Hash128::OfBundle(data) == hash)) {
    Debug::LogWarning("[BundleCache]: stored bundle " + hash.ToString() + " is incomplete; removed");
    Discard(folder);
    return std::nullopt;
  }
  return data;
}

std::shared_ptr<AssetBundle> Track(std::shared_ptr<AssetBundle> b) {
  if (b) InUse().push_back(b);
  return b;
}

// Cuts off query and fragment before looking for the last slash, so "packs/trees.bundle?from=a/b"
// passes on "trees.bundle" and not "b".
std::string NameFromUrl(const std::string& url) {
  std::string path = url.substr(0, url.find_first_of("?#"));
  const auto slash = path.find_last_of('/');
  return Files::SafeFileName(slash == std::string::npos ? path : path.substr(slash + 1), "bundle");
}

struct Outcome {
  std::shared_ptr<AssetBundle> bundle;
  std::string error;
};

// Checks downloaded bytes against the version asked for, opens them and stores them. Worker thread.
Outcome CheckAndStore(std::string bytes, Hash128 hash, uint32_t crc, std::string name, std::string folder) {
  const Hash128 got = Hash128::OfBundle(bytes);
  if (!(got == hash))
    return {nullptr, "Bundle " + name + " has version " + got.ToString() + ", expected " + hash.ToString()};
  // A `crc` of 0 skips this check.
  if (crc && Crc32(bytes) != crc) return {nullptr, "Bundle " + name + " fails its checksum"};
  std::string why;
  const std::string record = Record(bytes);
  // Opened before it is stored, so bytes that do not open as a bundle never reach the cache.
  // `bytes` is not moved because the file is written from it afterwards.
  auto bundle = AssetBundle::FromBytes(bytes, name, &why);
  if (!bundle) return {nullptr, why};
  // The record goes last: a copy without it is never taken for complete.
  FileResult stored = Files::CreateFolder(folder);
  if (stored) stored = Files::WriteAtomic(folder + "/bundle", bytes);
  if (stored) stored = Files::WriteAtomic(folder + "/check", record);
  // A failed store costs only the caching; the opened bundle is still returned.
  if (!stored) Debug::LogWarning("[BundleCache]: bundle " + name + " not stored: " + stored.error);
  return {bundle, {}};
}

// Calls `then` on the main thread once the worker's result is in.
void WhenDone(Future<Outcome> future, std::function<void(Outcome)> then) {
  // The poller answers false until the future is done. A future without a value becomes an Outcome
  // with an error, so `then` gets an Outcome either way.
  MainThread::AddPoller([future, then] {
    if (!future.IsDone()) return false;
    auto value = future.value();
    then(value ? std::move(*value) : Outcome{nullptr, "Bundle check failed: " + future.error()});
    return true;
  });
}

}  // namespace

float BundleRequest::progress() const {
  if (done_) return 1.f;
  return web_ ? web_->progress() : 0.f;
}

uint64_t BundleRequest::downloadedBytes() const { return web_ ? web_->downloadedBytes() : 0; }

std::string BundleCache::Folder() { return DataFolder::Sub("BundleCache"); }

bool BundleCache::ready() {
  const std::string f = Folder();
  return !f.empty() && Files::IsFolder(f);
}

// Reads and hashes the whole stored copy, and removes it when it fails the check, so this is no
// cheap lookup.
bool BundleCache::IsCached(const Hash128& hash) {
  return hash.isValid() && ready() && ReadComplete(Folder() + "/" + hash.ToString(), hash).has_value();
}

// Returns false when there is no cache folder or a stored bundle is left, be it in use or not
// deletable. Entries that are not folders named by a valid hash are left alone and do not affect
// the result.
bool BundleCache::Clear() {
  const std::string root = Folder();
  if (root.empty()) return false;
  bool all = true;
  std::error_code ec;
  for (auto& e : std::filesystem::directory_iterator(root, ec)) {
    const std::string name = e.path().filename().string();
    const auto hash = Hash128::Parse(name);
    if (!e.is_directory() || !hash || !hash->isValid()) continue;
    if (IsInUse(name)) {
      all = false;
      continue;
    }
    Discard(root + "/" + name);
    if (Files::Exists(root + "/" + name)) all = false;
  }
  return all;
}

std::optional<Hash128> BundleCache::ManifestHash(std::string_view manifest, std::string* why) {
  auto refuse = [why](const char* reason) -> std::optional<Hash128> {
    if (why) *why = reason;
    return std::nullopt;
  };
  size_t at = 0;
  for (int line = 0; line < 5; ++line) {
    at = manifest.find('\n', at);
    if (at == std::string_view::npos) return refuse("has fewer than six lines");
    ++at;
  }
  std::string_view line = manifest.substr(at, manifest.find('\n', at) - at);
  const auto colon = line.find(':');
  if (colon == std::string_view::npos) return refuse("has no \":\" on its sixth line");
  line.remove_prefix(colon + 1);
  // Takes the text up to a second colon or the line's end, so "  BundleHash: X" gives "X". Trim
  // also drops the carriage return of a CRLF line.
  const std::string field = Trim(line.substr(0, line.find(':')));
  const auto hash = field.size() == 32 ? Hash128::Parse(field) : std::nullopt;
  if (!hash) return refuse("has no hash of 32 hexadecimal digits on its sixth line");
  return hash;
}

void BundleCache::Finish(const std::shared_ptr<BundleRequest>& request, std::shared_ptr<AssetBundle> bundle,
                         std::string error) {
  request->bundle_ = Track(std::move(bundle));
  request->error_ = std::move(error);
  request->done_ = true;
  if (!request->error_.empty()) Debug::LogWarning("[BundleCache]: " + request->error_);
}

void BundleCache::Download(const std::shared_ptr<BundleRequest>& request, double timeoutSeconds) {
  request->web_ = std::make_shared<WebRequest>(WebRequest::Method::Get, request->url_, timeoutSeconds);
  // The request owns `web_`, which owns this callback; a strong reference would be a cycle that is
  // never freed. If nobody holds the request by then, the result is dropped.
  std::weak_ptr<BundleRequest> weak = request;
  request->web_->onDone = [weak](WebRequest& web) {
    auto req = weak.lock();
    if (!req) return;
    if (!web.ok()) return Finish(req, nullptr, web.error());
    std::string bytes(web.data().begin(), web.data().end());
    auto checked = ThreadPool::Shared().Run(
        [bytes = std::move(bytes), hash = req->hash_, crc = req->crc_, name = req->name_,
         folder = req->folder_]() mutable { return CheckAndStore(std::move(bytes), hash, crc, name, folder); });
    WhenDone(checked, [req](Outcome o) { Finish(req, std::move(o.bundle), std::move(o.error)); });
  };
  Web::Send(request->web_);
}

std::shared_ptr<BundleRequest> BundleCache::Request(const std::string& url, const Hash128& hash, uint32_t crc,
                                                    double timeoutSeconds) {
  auto r = std::make_shared<BundleRequest>();
  r->url_ = url;
  r->hash_ = hash;
  r->crc_ = crc;
  r->name_ = NameFromUrl(url);
  if (!hash.isValid()) {
    Finish(r, nullptr, "No version hash for " + url);
    return r;
  }
  if (!Engine::HasCurrent()) {
    Finish(r, nullptr, "No engine to run bundle requests");
    return r;
  }
  if (!ready()) {
    Finish(r, nullptr, "No folder for downloaded bundles");
    return r;
  }
  r->folder_ = Folder() + "/" + hash.ToString();
  // Reading and hashing a stored copy can take longer than a frame: a worker does it.
  auto stored = ThreadPool::Shared().Run([folder = r->folder_, hash, name = r->name_]() -> Outcome {
    auto bytes = ReadComplete(folder, hash);
    if (!bytes) return {};
    std::string why;
    auto bundle = AssetBundle::FromBytes(std::move(*bytes), name, &why);
    // A copy that passes the check but does not open is removed, and the null bundle leads to a
    // fresh download.
    if (!bundle) Discard(folder);
    return {bundle, why};
  });
  WhenDone(stored, [r, timeoutSeconds](Outcome o) {
    if (o.bundle) {
      r->fromCache_ = true;
      return Finish(r, std::move(o.bundle), {});
    }
    // Looked at only when no stored copy was usable; it keeps the download from starting.
    if (r->cancelled_) return Finish(r, nullptr, "Request cancelled");
    Download(r, timeoutSeconds);
  });
  return r;
}

}  // namespace engine
