#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

enum class FilterMode { Point, Bilinear, Trilinear };
enum class TextureWrapMode { Repeat, Clamp, Mirror };

// An image the renderer can sample. Textures are shared assets: hold them by shared_ptr.
class Texture : public Object {
 public:
  Texture() = default;
  Texture(const Texture&) = delete;
  ~Texture() override;

  int width() const { return width_; }
  int height() const { return height_; }
  Vector2 texelSize() const { return {width_ ? 1.f / width_ : 0.f, height_ ? 1.f / height_ : 0.f}; }
  FilterMode filterMode() const { return filter_; }
  void SetFilterMode(FilterMode f) {
    filter_ = f;
    paramsDirty_ = true;
  }
  TextureWrapMode wrapMode() const { return wrap_; }
  void SetWrapMode(TextureWrapMode w) {
    wrap_ = w;
    paramsDirty_ = true;
  }
  int anisoLevel() const { return aniso_; }
  void SetAnisoLevel(int a) { aniso_ = a; }

  // The GL texture name to bind, uploading first when needed; 0 without a current GL context.
  virtual unsigned GLHandle() = 0;

 protected:
  void ApplyGLParams(unsigned target);
  int width_ = 0;
  int height_ = 0;
  FilterMode filter_ = FilterMode::Bilinear;
  TextureWrapMode wrap_ = TextureWrapMode::Repeat;
  int aniso_ = 1;
  bool paramsDirty_ = true;
  unsigned glName_ = 0;
  int glGeneration_ = -1;
};

// A texture with its pixels kept on the CPU (bottom row first, like GL). Changes reach the GPU
// after Apply(), at the next draw that uses it.
class Texture2D : public Texture {
 public:
  Texture2D(int width, int height, Color32 fill = Color32(0, 0, 0, 0));
  // A 1x1 texture until LoadImage succeeds.
  Texture2D() : Texture2D(1, 1) {}

  // Decodes PNG or JPEG bytes into this texture (its size changes to the image's); false on bad data.
  bool LoadImage(const std::vector<uint8_t>& bytes);
  bool LoadImage(const uint8_t* data, size_t size);
  static std::shared_ptr<Texture2D> FromBytes(const std::vector<uint8_t>& bytes);
  // Null when the file is missing or not an image.
  static std::shared_ptr<Texture2D> FromFile(const std::string& path);

  Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, const Color& c);
  Color GetPixelBilinear(float u, float v) const;
  const std::vector<Color32>& GetPixels32() const { return pixels_; }
  std::vector<Color> GetPixels() const;
  // Ignored unless `pixels` has width*height entries.
  void SetPixels32(const std::vector<Color32>& pixels);
  void SetPixels(const std::vector<Color>& pixels);
  void Fill(Color32 c);
  void Reinitialize(int width, int height);
  void Apply() { dirty_ = true; }

  std::vector<uint8_t> EncodeToPNG() const;
  std::vector<uint8_t> EncodeToJPG(int quality = 75) const;

  unsigned GLHandle() override;
  // Unsigned versions of white, black and a mid-grey normal map: what an unset texture samples.
  static std::shared_ptr<Texture2D> whiteTexture();

 private:
  std::vector<Color32> pixels_;
  bool dirty_ = true;
};

// A target a camera can draw into: a colour texture (this object itself, as a Texture) and depth.
// Without GL the null renderer fills it with the camera's clear colour so read-back still works.
class RenderTexture : public Texture {
 public:
  RenderTexture(int width, int height, int depth = 24);
  ~RenderTexture() override;

  int depth() const { return depth_; }
  // Resizing drops the GPU copy; it is rebuilt at the next use.
  void SetSize(int width, int height);
  bool IsCreated() const { return glName_ != 0; }
  bool Create();
  void Release();

  // The colour pixels, read back from GL when the frame was drawn there.
  std::vector<Color32> ReadPixels();
  // Copies the contents into a CPU texture of the same size.
  std::shared_ptr<Texture2D> ToTexture2D();

  unsigned GLHandle() override;
  unsigned GLFramebuffer();

  // The CPU image of the null renderer (and the last read-back).
  std::vector<Color32>& cpuPixels() { return cpu_; }

  static RenderTexture* active;

 private:
  void DestroyGL();
  int depth_;
  unsigned fbo_ = 0;
  unsigned depthRb_ = 0;
  bool drawnOnGPU_ = false;
  std::vector<Color32> cpu_;
  friend class Renderer;
  friend class GLBackend;
};

std::string Base64Encode(const std::vector<uint8_t>& bytes);
// False on characters outside the alphabet.
bool Base64Decode(const std::string& text, std::vector<uint8_t>& out);

}  // namespace engine
