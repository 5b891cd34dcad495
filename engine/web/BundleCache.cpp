#include "engine/web/BundleCache.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Files.h"
#include "engine/web/Web.h"

namespace engine {

namespace {

// Bundles handed out from the cache, so that a clear keeps the files of those in use.
std::vector<std::weak_ptr<AssetBundle>>& InUse() {
  static std::vector<std::weak_ptr<AssetBundle>> list;
  return list;
}

bool IsInUse(const std::string& hashText) {
  auto& list = InUse();
  list.erase(std::remove_if(list.begin(), list.end(), [](auto& w) { return w.expired(); }), list.end());
  for (auto& w : list)
    if (auto b = w.lock(); b && b->isLoaded() && b->hash().ToString() == hashText) return true;
  return false;
}

std::string EntryFolder(const Hash128& hash) { return BundleCache::Folder() + "/" + hash.ToString(); }

std::string Trim(std::string_view s) {
  const auto b = s.find_first_not_of(" \t\r\n");
  if (b == std::string_view::npos) return {};
  return std::string(s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1));
}

void Discard(const Hash128& hash) {
  const std::string folder = EntryFolder(hash);
  Files::Delete(folder + "/bundle");
  Files::Delete(folder + "/check");
  Files::Delete(folder);
}

// The stored bytes when they are complete; a copy that fails the check is removed.
std::optional<std::string> ReadComplete(const Hash128& hash) {
  const std::string folder = EntryFolder(hash);
  if (!Files::Exists(folder + "/bundle")) return std::nullopt;
  const auto record = Files::ReadText(folder + "/check");
  const auto bytes = Files::ReadBytes(folder + "/bundle");
  std::string data = bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
  const std::string expected = std::to_string(data.size()) + "\n" + Sha256Hex(data) + "\n";
  if (!record || !bytes || *record != expected || !(Hash128::OfBundle(data) == hash)) {
    Debug::LogWarning("[BundleCache]: stored bundle " + hash.ToString() + " is incomplete; removed");
    Discard(hash);
    return std::nullopt;
  }
  return data;
}

std::shared_ptr<AssetBundle> Track(std::shared_ptr<AssetBundle> b) {
  if (b) InUse().push_back(b);
  return b;
}

std::string NameFromUrl(const std::string& url) {
  std::string path = url.substr(0, url.find_first_of("?#"));
  const auto slash = path.find_last_of('/');
  return Files::SafeFileName(slash == std::string::npos ? path : path.substr(slash + 1), "bundle");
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

bool BundleCache::IsCached(const Hash128& hash) { return hash.isValid() && ReadComplete(hash).has_value(); }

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
    Discard(*hash);
    if (Files::Exists(root + "/" + name)) all = false;
  }
  return all;
}

std::optional<Hash128> BundleCache::ManifestHash(std::string_view manifest) {
  size_t at = 0;
  for (int line = 0; line < 5; ++line) {
    at = manifest.find('\n', at);
    if (at == std::string_view::npos) return std::nullopt;
    ++at;
  }
  std::string_view line = manifest.substr(at, manifest.find('\n', at) - at);
  const auto colon = line.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  line.remove_prefix(colon + 1);
  const std::string piece = Trim(line.substr(0, line.find(':')));
  if (piece.size() != 32) return std::nullopt;
  return Hash128::Parse(piece);
}

std::shared_ptr<BundleRequest> BundleCache::Request(const std::string& url, const Hash128& hash, uint32_t crc,
                                                    double timeoutSeconds) {
  auto r = std::make_shared<BundleRequest>();
  r->url_ = url;
  r->hash_ = hash;
  r->crc_ = crc;
  auto finish = [](BundleRequest& req, std::string error) {
    req.error_ = std::move(error);
    req.done_ = true;
    if (!req.error_.empty()) Debug::LogWarning("[BundleCache]: " + req.error_);
  };
  if (!hash.isValid()) {
    finish(*r, "No version hash for " + url);
    return r;
  }
  const std::string name = NameFromUrl(url);
  if (auto stored = ReadComplete(hash)) {
    std::string why;
    r->bundle_ = Track(AssetBundle::FromBytes(std::move(*stored), name, &why));
    r->fromCache_ = true;
    if (r->bundle_) {
      finish(*r, {});
      return r;
    }
    Discard(hash);
  }

  r->web_ = std::make_shared<WebRequest>(WebRequest::Method::Get, url, timeoutSeconds);
  std::weak_ptr<BundleRequest> weak = r;
  r->web_->onDone = [weak, finish, name](WebRequest& web) {
    auto req = weak.lock();
    if (!req) return;
    if (!web.ok()) return finish(*req, web.error());
    std::string bytes(web.data().begin(), web.data().end());
    const Hash128 got = Hash128::OfBundle(bytes);
    if (!(got == req->hash_))
      return finish(*req, "Bundle " + name + " has version " + got.ToString() + ", expected " + req->hash_.ToString());
    if (req->crc_ && Crc32(bytes) != req->crc_) return finish(*req, "Bundle " + name + " fails its checksum");
    std::string why;
    auto bundle = AssetBundle::FromBytes(bytes, name, &why);
    if (!bundle) return finish(*req, why);
    const std::string folder = EntryFolder(req->hash_);
    const std::string record = std::to_string(bytes.size()) + "\n" + Sha256Hex(bytes) + "\n";
    // The record goes last: a copy without it is never taken for complete.
    FileResult stored = Files::CreateFolder(folder);
    if (stored) stored = Files::WriteAtomic(folder + "/bundle", bytes);
    if (stored) stored = Files::WriteAtomic(folder + "/check", record);
    if (!stored) Debug::LogWarning("[BundleCache]: bundle " + name + " not stored: " + stored.error);
    req->bundle_ = Track(bundle);
    finish(*req, {});
  };
  Web::Send(r->web_);
  return r;
}

}  // namespace engine
