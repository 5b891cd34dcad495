/*
 * Opens a zip archive held in memory, checks its declared sizes and its index once, and then
 * decodes single assets by name on request. FromBytes does the checking and fills the index;
 * LoadAsset looks a name up there and has Decode read the entry through ReadEntry and build the
 * object for its kind. The archive reads straight from `bytes_`, so those bytes must outlive it
 * and Unload closes the archive first. Index, name and hash survive an Unload; the assets' data
 * does not.
 */
#include "engine/web/AssetBundle.h"

#include <zip.h>

#include <atomic>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "engine/web/BundleMesh.h"

namespace engine {

namespace {

constexpr size_t kMaxIndexBytes = 4u << 20;
constexpr size_t kMaxAssetBytes = 256u << 20;
constexpr size_t kMaxAssets = 100000;
constexpr size_t kDefaultMaxUnpackedBytes = size_t(512) << 20;
// Atomic because bundles may be opened on worker threads while another thread changes the limit.
std::atomic<size_t> g_maxUnpackedBytes{kDefaultMaxUnpackedBytes};

zip_t* Archive(void* p) { return static_cast<zip_t*>(p); }

}  // namespace

const char* BundleAssetKindName(BundleAssetKind kind) {
  switch (kind) {
    case BundleAssetKind::Texture:
      return "texture";
    case BundleAssetKind::Mesh:
      return "mesh";
    case BundleAssetKind::Template:
      return "template";
    case BundleAssetKind::Clip:
      return "clip";
  }
  return "";
}

// Compares with the names BundleAssetKindName gives, so both directions agree. The match is exact
// ("Mesh" is refused), and a new kind must join this list too, or indexes naming it are rejected.
std::optional<BundleAssetKind> ParseBundleAssetKind(std::string_view text) {
  for (auto k : {BundleAssetKind::Texture, BundleAssetKind::Mesh, BundleAssetKind::Template, BundleAssetKind::Clip})
    if (text == BundleAssetKindName(k)) return k;
  return std::nullopt;
}

AssetBundle::~AssetBundle() { Unload(); }

std::shared_ptr<AssetBundle> AssetBundle::FromFile(const std::string& path, std::string* error) {
  auto bytes = Files::ReadBytes(path);
  if (!bytes) {
    if (error) *error = "Cannot read " + path;
    return nullptr;
  }
  const auto slash = path.find_last_of('/');
  return FromBytes(std::string(bytes->begin(), bytes->end()),
                   slash == std::string::npos ? path : path.substr(slash + 1), error);
}

std::shared_ptr<AssetBundle> AssetBundle::FromBytes(std::string bytes, std::string name, std::string* error) {
  auto fail = [&](const std::string& why) -> std::shared_ptr<AssetBundle> {
    if (error) *error = why;
    return nullptr;
  };
  // The constructor is private, so make_shared cannot reach it.
  std::shared_ptr<AssetBundle> b(new AssetBundle());
  b->name_ = std::move(name);
  b->bytes_ = std::move(bytes);
  b->hash_ = Hash128::OfBundle(b->bytes_);
  zip_error_t zerr;
  zip_error_init(&zerr);
  // The 0 leaves ownership of the buffer with the bundle and libzip reads it in place, which is
  // why the bytes are moved into `b` first.
  zip_source_t* src = zip_source_buffer_create(b->bytes_.data(), b->bytes_.size(), 0, &zerr);
  if (!src) {
    zip_error_fini(&zerr);
    return fail("Bundle " + b->name_ + " cannot be read");
  }
  zip_t* za = zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &zerr);
  if (!za) {
    // The message belongs to `zerr`, so it is copied before that is released. A failed open does
    // not take the source, so it is freed here.
    const std::string why = zip_error_strerror(&zerr);
    zip_source_free(src);
    zip_error_fini(&zerr);
    return fail("Bundle " + b->name_ + " is no archive: " + why);
  }
  zip_error_fini(&zerr);
  // From here on the destructor closes the archive, so the failure returns below need no cleanup.
  b->archive_ = za;

  // The sizes the archive declares are the most its entries are ever read to.
  const size_t maxUnpacked = maxUnpackedBytes();
  uint64_t unpacked = 0;
  const zip_int64_t entries = zip_get_num_entries(za, 0);
  for (zip_int64_t i = 0; i < entries; ++i) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(za, zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
      return fail("Bundle " + b->name_ + " has an unreadable entry");
    unpacked += st.size;
    if (unpacked > maxUnpacked)
      return fail("Bundle " + b->name_ + " unpacks to more than " + std::to_string(maxUnpacked) + " bytes");
  }

  auto indexText = b->ReadEntry("index.json", kMaxIndexBytes);
  if (!indexText) return fail("Bundle " + b->name_ + " has no readable index");
  try {
    const auto index = nlohmann::json::parse(*indexText);
    const auto& assets = index.at("assets");
    if (!assets.is_array() || assets.size() > kMaxAssets) return fail("Bundle " + b->name_ + " has a bad index");
    for (const auto& a : assets) {
      const std::string assetName = a.at("name").get<std::string>();
      const auto kind = ParseBundleAssetKind(a.at("kind").get<std::string>());
      const std::string entry = a.at("entry").get<std::string>();
      // One bad line refuses the whole bundle, so an indexed asset is known to have a kind and an
      // entry in the archive.
      if (assetName.empty() || !kind || zip_name_locate(za, entry.c_str(), 0) < 0)
        return fail("Bundle " + b->name_ + " lists a bad asset: " + assetName);
      // For a repeated name the first line wins, and `order_` lists the name once.
      if (b->index_.emplace(assetName, Entry{*kind, entry}).second) b->order_.push_back(assetName);
    }
  } catch (const std::exception& e) {
    return fail("Bundle " + b->name_ + " has a bad index: " + e.what());
  }
  return b;
}

size_t AssetBundle::maxUnpackedBytes() { return g_maxUnpackedBytes.load(); }
void AssetBundle::SetMaxUnpackedBytes(size_t bytes) { g_maxUnpackedBytes.store(bytes); }

void AssetBundle::Unload() {
  if (archive_) zip_discard(Archive(archive_));
  archive_ = nullptr;
  // Swapping with an empty string gives the memory back, which clear() would not have to do.
  std::string().swap(bytes_);
}

bool AssetBundle::Contains(const std::string& assetName) const { return index_.count(assetName) != 0; }

std::optional<BundleAssetKind> AssetBundle::KindOf(const std::string& assetName) const {
  auto it = index_.find(assetName);
  if (it == index_.end()) return std::nullopt;
  return it->second.kind;
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const { return order_; }

std::optional<std::string> AssetBundle::ReadEntry(const std::string& entry, size_t limit) {
  if (!archive_) return std::nullopt;
  zip_t* za = Archive(archive_);
  zip_stat_t st;
  zip_stat_init(&st);
  // The size is held against the limit before the buffer is allocated.
  if (zip_stat(za, entry.c_str(), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) || st.size > limit) return std::nullopt;
  zip_file_t* f = zip_fopen(za, entry.c_str(), 0);
  if (!f) return std::nullopt;
  std::string out(size_t(st.size), '\0');
  // An empty entry yields an empty string, which differs from the nullopt of a failed read.
  const zip_int64_t got = out.empty() ? 0 : zip_fread(f, out.data(), out.size());
  zip_fclose(f);
  if (got < 0 || uint64_t(got) != st.size) return std::nullopt;
  return out;
}

std::shared_ptr<Object> AssetBundle::LoadAsset(const std::string& assetName) {
  auto it = index_.find(assetName);
  if (it == index_.end() || !archive_) return nullptr;
  return Decode(assetName, it->second, 0);
}

// Reads the entry and builds the object; an entry that cannot be read or decoded logs a warning
// and gives null. `depth` is 0 for the asset asked for and 1 for a mesh loaded on behalf of a
// template.
std::shared_ptr<Object> AssetBundle::Decode(const std::string& assetName, const Entry& e, int depth) {
  auto bytes = ReadEntry(e.entry, kMaxAssetBytes);
  if (!bytes) {
    Debug::LogWarning("[AssetBundle]: " + assetName + " cannot be read from " + name_);
    return nullptr;
  }
  std::shared_ptr<Object> asset;
  switch (e.kind) {
    case BundleAssetKind::Texture: {
      // The engine's own image decoding, the one for every image that comes from outside.
      asset = Texture2D::FromBytes(std::vector<uint8_t>(bytes->begin(), bytes->end()));
      break;
    }
    case BundleAssetKind::Mesh:
      asset = DecodeBundleMesh(*bytes);
      break;
    case BundleAssetKind::Clip:
      asset = AudioClip::FromWavBytes(std::vector<uint8_t>(bytes->begin(), bytes->end()), assetName);
      break;
    case BundleAssetKind::Template: {
      try {
        const auto j = nlohmann::json::parse(*bytes);
        auto t = std::make_shared<BundleTemplate>();
        t->templatePath = j.at("template").get<std::string>();
        const std::string meshName = j.value("mesh", std::string());
        if (!meshName.empty() && depth == 0) {
          auto m = index_.find(meshName);
          // A name that is missing or of another kind leaves `mesh` null and the template still
          // loads. The same holds when the mesh fails to decode, apart from the warning that logs.
          if (m != index_.end() && m->second.kind == BundleAssetKind::Mesh)
            t->mesh = std::dynamic_pointer_cast<Mesh>(Decode(meshName, m->second, depth + 1));
        }
        asset = t;
      } catch (const std::exception&) {
        asset = nullptr;
      }
      break;
    }
  }
  if (!asset) {
    Debug::LogWarning("[AssetBundle]: " + assetName + " in " + name_ + " is not a readable " +
                      BundleAssetKindName(e.kind));
    return nullptr;
  }
  asset->SetName(assetName);
  return asset;
}

}  // namespace engine
