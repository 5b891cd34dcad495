/*
 * Holds texture pixels in CPU memory and mirrors them into GL objects built lazily, when a handle
 * is first asked for. Two file-level variables, a current flag and a generation counter, tell each
 * texture whether the GL names it stored still belong to the live context. CPU edits only mark or
 * await a dirty flag; the upload happens inside GLHandle. Render targets go the other way: they
 * are drawn on the GPU and copied back on request. Image and base64 conversion work on plain
 * memory and need no context.
 */
#include "engine/render/Texture.h"

// stb writes only the images the game itself makes (screenshots, blueprint pictures); reading goes
// through ImageDecode, which is built for files from outside.
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/render/GL.h"
#include "engine/render/ImageDecode.h"

namespace engine {

namespace {
int g_glGeneration = 0;
bool g_glCurrent = false;

// stb may call this several times per image, so each chunk is appended rather than replacing what
// came before.
void AppendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(context);
  auto* p = static_cast<uint8_t*>(data);
  out->insert(out->end(), p, p + size);
}

// Files are top row first; textures keep the bottom row first.
std::vector<Color32> FlipRows(const std::vector<Color32>& px, int w, int h) {
  // With h = 3, row 0 lands in row 2 and row 1 stays put. Flipping twice restores the input, so
  // loading and saving share this function.
  std::vector<Color32> out(px.size());
  for (int y = 0; y < h; ++y) std::copy_n(px.begin() + size_t(y) * w, w, out.begin() + size_t(h - 1 - y) * w);
  return out;
}
}  // namespace

namespace gl {
bool ContextCurrent() { return g_glCurrent; }
void SetContextCurrent(bool current) {
  // Only a change from false to true counts as a new context; repeating true keeps existing names
  // valid. The first context gets generation 1, so a texture's initial -1 never matches and its
  // first use always goes through setup.
  if (current && !g_glCurrent) ++g_glGeneration;
  g_glCurrent = current;
}
int ContextGeneration() { return g_glGeneration; }
}  // namespace gl

Texture::~Texture() {
  // Names from an earlier context may have been reused for other objects in the current one, so
  // deletion requires a matching generation.
  if (glName_ && gl::ContextCurrent() && glGeneration_ == gl::ContextGeneration()) glDeleteTextures(1, &glName_);
}

// Works on whichever texture is bound to target, so the caller must bind its own first.
void Texture::ApplyGLParams(unsigned target) {
  const GLint wrap = wrap_ == TextureWrapMode::Clamp    ? GL_CLAMP_TO_EDGE
                     : wrap_ == TextureWrapMode::Mirror ? GL_MIRRORED_REPEAT
                                                        : GL_REPEAT;
  const bool point = filter_ == FilterMode::Point;
  glTexParameteri(target, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(target, GL_TEXTURE_WRAP_T, wrap);
  glTexParameteri(target, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
  // Only mip level 0 is uploaded, so the minifying filter must be one without mipmaps or the
  // texture would be incomplete. Trilinear therefore samples like Bilinear.
  glTexParameteri(target, GL_TEXTURE_MIN_FILTER, point ? GL_NEAREST : GL_LINEAR);
  paramsDirty_ = false;
}

Texture2D::Texture2D(int width, int height, Color32 fill) {
  // At least one pixel per side keeps the upper bound of the clamps in GetPixel from going below
  // zero.
  width_ = std::max(1, width);
  height_ = std::max(1, height);
  pixels_.assign(size_t(width_) * height_, fill);
}

bool Texture2D::LoadImage(const uint8_t* data, size_t size) {
  DecodedImage image;
  // Returning before any member changes leaves the old image intact when decoding fails.
  if (!DecodeImage(data, size, image)) return false;
  const int w = image.width, h = image.height;
  std::vector<Color32> px(size_t(w) * size_t(h));
  std::memcpy(px.data(), image.rgba.data(), px.size() * 4);
  width_ = w;
  height_ = h;
  pixels_ = FlipRows(px, w, h);
  dirty_ = true;
  return true;
}

bool Texture2D::LoadImage(const std::vector<uint8_t>& bytes) { return LoadImage(bytes.data(), bytes.size()); }

std::shared_ptr<Texture2D> Texture2D::FromBytes(const std::vector<uint8_t>& bytes) {
  auto t = std::make_shared<Texture2D>();
  if (!t->LoadImage(bytes)) return nullptr;
  return t;
}

std::shared_ptr<Texture2D> Texture2D::FromFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto t = FromBytes(bytes);
  if (t) {
    const auto slash = path.find_last_of('/');
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    // The name loses its folder and last extension: "art/hull.v2.png" becomes "hull.v2".
    t->SetName(base.substr(0, base.find_last_of('.')));
  }
  return t;
}

Color Texture2D::GetPixel(int x, int y) const {
  // Out of range coordinates clamp, as a clamped sampler would read them.
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  return pixels_[size_t(y) * width_ + x];
}

void Texture2D::SetPixel(int x, int y, const Color& c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  // The GPU copy stays as it was until Apply; the same holds for SetPixels, SetPixels32 and Fill.
  pixels_[size_t(y) * width_ + x] = Color32(c);
}

Color Texture2D::GetPixelBilinear(float u, float v) const {
  // Texel centres sit at half positions. With width 4, u = 0.5 gives fx = 1.5, an even blend of
  // texels 1 and 2. At u = 0, fx is -0.5 and floor gives -1, which GetPixel clamps to 0; edges
  // clamp whatever the wrap mode.
  const float fx = u * width_ - 0.5f, fy = v * height_ - 0.5f;
  const int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
  const float tx = fx - x0, ty = fy - y0;
  const Color a = Color::LerpUnclamped(GetPixel(x0, y0), GetPixel(x0 + 1, y0), tx);
  const Color b = Color::LerpUnclamped(GetPixel(x0, y0 + 1), GetPixel(x0 + 1, y0 + 1), tx);
  return Color::LerpUnclamped(a, b, ty);
}

std::vector<Color> Texture2D::GetPixels() const { return {pixels_.begin(), pixels_.end()}; }

void Texture2D::SetPixels32(const std::vector<Color32>& pixels) {
  if (pixels.size() != pixels_.size()) return;
  pixels_ = pixels;
}

void Texture2D::SetPixels(const std::vector<Color>& pixels) {
  if (pixels.size() != pixels_.size()) return;
  for (size_t i = 0; i < pixels.size(); ++i) pixels_[i] = Color32(pixels[i]);
}

void Texture2D::Fill(Color32 c) { std::fill(pixels_.begin(), pixels_.end(), c); }

void Texture2D::Reinitialize(int width, int height) {
  width_ = std::max(1, width);
  height_ = std::max(1, height);
  pixels_.assign(size_t(width_) * height_, Color32());
  dirty_ = true;
}

std::vector<uint8_t> Texture2D::EncodeToPNG() const {
  std::vector<uint8_t> out;
  const auto top = FlipRows(pixels_, width_, height_);
  stbi_write_png_to_func(AppendBytes, &out, width_, height_, 4, top.data(), width_ * 4);
  return out;
}

std::vector<uint8_t> Texture2D::EncodeToJPG(int quality) const {
  std::vector<uint8_t> out;
  const auto top = FlipRows(pixels_, width_, height_);
  stbi_write_jpg_to_func(AppendBytes, &out, width_, height_, 4, top.data(), std::clamp(quality, 1, 100));
  return out;
}

unsigned Texture2D::GLHandle() {
  if (!gl::ContextCurrent()) return 0;
  // Also taken on first use. Pixels and parameters must both be sent again, since a new name
  // starts with neither.
  if (glGeneration_ != gl::ContextGeneration()) {
    glName_ = 0;  // the context that owned it is gone
    glGeneration_ = gl::ContextGeneration();
    dirty_ = paramsDirty_ = true;
  }
  if (!glName_) glGenTextures(1, &glName_);
  if (dirty_ || paramsDirty_) {
    glBindTexture(GL_TEXTURE_2D, glName_);
    if (dirty_) {
      // Rows are tightly packed. A leftover alignment of 8 would make GL expect 16 bytes for a
      // 3-pixel row that has 12.
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
      dirty_ = false;
    }
    ApplyGLParams(GL_TEXTURE_2D);
  }
  return glName_;
}

std::shared_ptr<Texture2D> Texture2D::whiteTexture() {
  // Built once on the first call and shared, so editing its pixels affects every holder.
  static auto white = [] {
    auto t = std::make_shared<Texture2D>(4, 4, Color32(255, 255, 255, 255));
    t->SetName("white");
    return t;
  }();
  return white;
}

RenderTexture* RenderTexture::active = nullptr;

RenderTexture::RenderTexture(int width, int height, int depth) : depth_(depth) {
  width_ = std::max(1, width);
  height_ = std::max(1, height);
  cpu_.assign(size_t(width_) * height_, Color32(0, 0, 0, 0));
}

RenderTexture::~RenderTexture() {
  // active is a plain pointer that owns nothing, so it must not outlive its target.
  if (active == this) active = nullptr;
  DestroyGL();
}

void RenderTexture::DestroyGL() {
  if (gl::ContextCurrent() && glGeneration_ == gl::ContextGeneration()) {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (depthRb_) glDeleteRenderbuffers(1, &depthRb_);
    if (glName_) glDeleteTextures(1, &glName_);
  }
  // Zeroed even when nothing could be deleted, which makes the next use rebuild and stops the base
  // destructor from deleting the texture again. Clearing drawnOnGPU_ sends ReadPixels back to the
  // CPU image.
  fbo_ = depthRb_ = glName_ = 0;
  drawnOnGPU_ = false;
}

void RenderTexture::SetSize(int width, int height) {
  width = std::max(1, width);
  height = std::max(1, height);
  // Compared after clamping, so asking for the current size keeps the contents.
  if (width == width_ && height == height_) return;
  DestroyGL();
  width_ = width;
  height_ = height;
  cpu_.assign(size_t(width_) * height_, Color32(0, 0, 0, 0));
}

bool RenderTexture::Create() { return GLFramebuffer() != 0; }
void RenderTexture::Release() { DestroyGL(); }

unsigned RenderTexture::GLFramebuffer() {
  if (!gl::ContextCurrent()) return 0;
  if (glGeneration_ != gl::ContextGeneration()) {
    fbo_ = depthRb_ = glName_ = 0;
    glGeneration_ = gl::ContextGeneration();
  }
  if (fbo_) return fbo_;
  // The caller's framebuffer is remembered and rebound below, so building a target does not
  // redirect drawing already under way. The 2D texture binding is not restored.
  GLint prevFbo = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &prevFbo);
  glGenTextures(1, &glName_);
  glBindTexture(GL_TEXTURE_2D, glName_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  ApplyGLParams(GL_TEXTURE_2D);
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, glName_, 0);
  // Any positive depth gets the same 24-bit depth and 8-bit stencil buffer; zero or less gets
  // none.
  if (depth_ > 0) {
    glGenRenderbuffers(1, &depthRb_);
    glBindRenderbuffer(GL_RENDERBUFFER, depthRb_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width_, height_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthRb_);
  }
  const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, GLuint(prevFbo));
  if (!ok) {
    DestroyGL();
    return 0;
  }
  return fbo_;
}

unsigned RenderTexture::GLHandle() {
  // Building the framebuffer also creates the colour texture, so this must come before glName_ is
  // used.
  if (!GLFramebuffer()) return 0;
  if (paramsDirty_) {
    glBindTexture(GL_TEXTURE_2D, glName_);
    ApplyGLParams(GL_TEXTURE_2D);
  }
  return glName_;
}

std::vector<Color32> RenderTexture::ReadPixels() {
  // Otherwise cpu_ is returned as it stands: the initial transparent pixels, the last read-back or
  // what was written through cpuPixels.
  if (drawnOnGPU_ && fbo_ && gl::ContextCurrent() && glGeneration_ == gl::ContextGeneration()) {
    GLint prevFbo = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &prevFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    cpu_.resize(size_t(width_) * height_);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, cpu_.data());
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(prevFbo));
  }
  return cpu_;
}

std::shared_ptr<Texture2D> RenderTexture::ToTexture2D() {
  auto t = std::make_shared<Texture2D>(width_, height_);
  t->SetPixels32(ReadPixels());
  t->Apply();
  return t;
}

namespace {
const char kB64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
}

std::string Base64Encode(const std::vector<uint8_t>& bytes) {
  std::string out;
  // Every started group of three bytes takes four characters: 4 bytes give (4 + 2) / 3 * 4 = 8.
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    // Three bytes form 24 bits, cut into four 6-bit indexes, with '=' where a byte is absent. The
    // single byte 0x4D gives indexes 19 and 16, so "TQ==".
    uint32_t v = uint32_t(bytes[i]) << 16;
    if (i + 1 < bytes.size()) v |= uint32_t(bytes[i + 1]) << 8;
    if (i + 2 < bytes.size()) v |= bytes[i + 2];
    out += kB64[(v >> 18) & 63];
    out += kB64[(v >> 12) & 63];
    out += i + 1 < bytes.size() ? kB64[(v >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? kB64[v & 63] : '=';
  }
  return out;
}

bool Base64Decode(const std::string& text, std::vector<uint8_t>& out) {
  out.clear();
  uint32_t acc = 0;
  int bits = 0;
  for (char c : text) {
    if (c == '=') break;
    if (c == '\n' || c == '\r') continue;
    const char* p = std::strchr(kB64, c);
    // strchr also matches the terminating zero, so a zero character in the text needs the second
    // test to be refused. On failure, out keeps the bytes decoded so far.
    if (!p || !*p) return false;
    acc = (acc << 6) | uint32_t(p - kB64);
    bits += 6;
    // For "TQ==", 19 and 16 make 1232 in 12 bits; shifting right by 4 yields 77, or 0x4D, and the
    // 4 leftover bits are dropped. Older bits falling off the top of acc do no harm, as only the
    // lowest ones are still needed.
    if (bits >= 8) {
      bits -= 8;
      out.push_back(uint8_t((acc >> bits) & 0xFF));
    }
  }
  return true;
}

}  // namespace engine
