// Content bundles and their manifests come from a content server: the first byte picks the reader.
#include "engine/web/AssetBundle.h"
#include "engine/web/BundleCache.h"
#include "fuzz/FuzzSupport.h"

TINKER_FUZZ_QUIET

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  if (data[0] % 2 == 0) {
    std::string error;
    // Every asset a bundle lists is decoded, as a map's loader would.
    if (auto bundle = engine::AssetBundle::FromBytes(std::move(bytes), "fuzz", &error))
      for (const std::string& name : bundle->GetAllAssetNames()) (void)bundle->LoadAsset(name);
  } else {
    std::string why;
    (void)engine::BundleCache::ManifestHash(bytes, &why);
  }
  return 0;
}
