#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/web/BundleHash.h"

namespace engine {

class Mesh;

enum class BundleAssetKind { Texture, Mesh, Template, Clip };

// A template as a bundle carries it: data only. It names a template the game builds in code and,
// optionally, a mesh of the same bundle that the template's mesh filter shows.
class BundleTemplate : public Object {
 public:
  std::string templatePath;
  std::shared_ptr<Mesh> mesh;
};

// A content bundle: a zip archive whose "index.json" lists its assets by name and kind. The archive
// stays in memory; entry names are only looked up inside it, never used as file paths, and nothing
// in it runs.
class AssetBundle {
 public:
  ~AssetBundle();
  AssetBundle(const AssetBundle&) = delete;
  AssetBundle& operator=(const AssetBundle&) = delete;

  // Null (and `error` set) when the bytes are no bundle: not a zip, truncated, or a bad index.
  static std::shared_ptr<AssetBundle> FromBytes(std::string bytes, std::string name, std::string* error = nullptr);
  static std::shared_ptr<AssetBundle> FromFile(const std::string& path, std::string* error = nullptr);

  const std::string& name() const { return name_; }
  // The bundle's text form in messages: its name.
  std::string ToString() const { return name_; }
  const Hash128& hash() const { return hash_; }

  bool Contains(const std::string& assetName) const;
  std::optional<BundleAssetKind> KindOf(const std::string& assetName) const;
  std::vector<std::string> GetAllAssetNames() const;

  // The asset of that name: a Texture2D, Mesh, BundleTemplate or AudioClip; null when missing,
  // unreadable, or after Unload. Each call decodes anew: callers keep what they take.
  std::shared_ptr<Object> LoadAsset(const std::string& assetName);
  // The asset only when it is a T.
  template <class T>
  std::shared_ptr<T> LoadAsset(const std::string& assetName) {
    return std::dynamic_pointer_cast<T>(LoadAsset(assetName));
  }

  // The most the whole archive may unpack to, its entries' sizes summed (512 MB unless set): each
  // asset's own bound alone lets many large entries together fill the memory.
  static size_t maxUnpackedBytes();
  static void SetMaxUnpackedBytes(size_t bytes);

  // Frees the archive. Assets already taken stay usable; later loads give nothing.
  void Unload();
  bool isLoaded() const { return archive_ != nullptr; }

 private:
  AssetBundle() = default;
  struct Entry {
    BundleAssetKind kind;
    std::string entry;
  };
  std::optional<std::string> ReadEntry(const std::string& entry, size_t limit);
  std::shared_ptr<Object> Decode(const std::string& assetName, const Entry& e, int depth);
  friend class BundleCache;

  std::string name_;
  Hash128 hash_;
  std::string bytes_;
  void* archive_ = nullptr;  // zip_t
  std::unordered_map<std::string, Entry> index_;
  std::vector<std::string> order_;
};

// The kinds' names in a bundle's index: "texture", "mesh", "template", "clip".
const char* BundleAssetKindName(BundleAssetKind kind);
std::optional<BundleAssetKind> ParseBundleAssetKind(std::string_view text);

}  // namespace engine
