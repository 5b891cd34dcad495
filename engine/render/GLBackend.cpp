/*
 * Draws frames with OpenGL: BeginFrame clears the window, DrawCamera and DrawUI add to it, and
 * EndFrame presents it. One mesh program, driven by uniforms, shades batches, particles, labels
 * and debug lines alike, while smaller programs handle shadow depth, the sky and the UI.
 * DrawCamera fills the shadow map from the sun's view first, because the colour pass samples it.
 * GL state outlives each call, so a pass sets what it depends on and puts back what the next one
 * takes for granted, such as depth writes. The Impl struct holds the GL names, and they are usable
 * only while the context is current.
 */
#include "engine/render/GLBackend.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/GL.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

// Shared by the colour and depth programs, so a mesh lands in the same place in both. A mat4
// attribute takes four slots, so aModel fills locations 4 to 7, which DrawGeometry sets up. The
// normal is not unit length after a scaling matrix; the fragment shader normalises it.
const char* kMeshVS = R"(#version 330 core
layout(location=0) in vec3 aPos;
layout(location=1) in vec3 aNormal;
layout(location=2) in vec2 aUV;
layout(location=3) in vec4 aColor;
layout(location=4) in mat4 aModel;
uniform mat4 uViewProj;
uniform mat4 uModel;
uniform bool uInstanced;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUV;
out vec4 vColor;
void main() {
  mat4 m = uInstanced ? aModel : uModel;
  vec4 w = m * vec4(aPos, 1.0);
  vWorld = w.xyz;
  vNormal = mat3(m) * aNormal;
  vUV = aUV;
  vColor = aColor;
  gl_Position = uViewProj * w;
}
)";

// Light applies to kinds 0 and 2 only; emission is added after it, then fog, then colour
// correction. Lamps fade with the square of the remaining range: at distance 5 with range 10 the
// factor is 0.5 * 0.5 = 0.25. A lamp cosine below -1 turns the cone test off. Fog keeps exp(-f *
// f) of the surface colour, so density 0.02 at distance 50 gives f = 1 and keeps about 37%. The
// lamp arrays have eight slots, so uLampCount must not exceed 8.
const char* kMeshFS = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;
out vec4 fragColor;
uniform int uKind;  // 0 lit, 1 unlit, 2 transparent, 3 emissive, 4 gradient
uniform vec4 uColor;
uniform vec4 uDark;
uniform vec4 uEmission;
uniform float uAlpha;
uniform sampler2D uTex;
uniform bool uHasTex;  // untextured materials skip the lookup (most of a block's pixels)
uniform vec4 uST;
uniform bool uHasSun;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform int uLampCount;
uniform vec3 uLampPos[8];
uniform vec3 uLampColor[8];
uniform float uLampRange[8];
uniform vec3 uLampDir[8];
uniform float uLampCos[8];
uniform bool uFog;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform vec3 uCamPos;
uniform bool uColorCorrection;
uniform bool uBloom;
uniform bool uShadows;
uniform bool uSoftShadows;
uniform float uShadowStrength;
uniform float uShadowNormalOffset;
uniform mat4 uLightViewProj;
uniform sampler2DShadow uShadowMap;
// 1 in full sun, 0 in full shadow.
float SunVisibility(vec3 n) {
  vec4 p = uLightViewProj * vec4(vWorld + n * uShadowNormalOffset, 1.0);
  vec3 c = p.xyz / p.w * 0.5 + 0.5;
  if (c.x <= 0.0 || c.x >= 1.0 || c.y <= 0.0 || c.y >= 1.0 || c.z >= 1.0) return 1.0;
  float ref = c.z - 0.0008;
  if (!uSoftShadows) return texture(uShadowMap, vec3(c.xy, ref));
  vec2 texel = 1.0 / vec2(textureSize(uShadowMap, 0));
  float sum = 0.0;
  for (int y = -1; y <= 1; ++y)
    for (int x = -1; x <= 1; ++x) sum += texture(uShadowMap, vec3(c.xy + vec2(x, y) * texel, ref));
  return sum / 9.0;
}
void main() {
  vec4 tex = uHasTex ? texture(uTex, vUV * uST.xy + uST.zw) : vec4(1.0);
  vec4 base = uColor * tex * vColor;
  if (uKind == 4) base = mix(uDark, uColor, clamp(vUV.y, 0.0, 1.0)) * tex;
  vec3 rgb = base.rgb;
  if (uKind == 0 || uKind == 2) {
    vec3 n = normalize(vNormal);
    vec3 light = uAmbient;
    if (uHasSun) {
      float lambert = max(dot(n, -uSunDir), 0.0);
      float vis = 1.0;
      if (uShadows && lambert > 0.0) vis = mix(1.0, SunVisibility(n), uShadowStrength);
      light += uSunColor * lambert * vis;
    }
    for (int i = 0; i < uLampCount; ++i) {
      vec3 d = uLampPos[i] - vWorld;
      float dist = length(d);
      vec3 l = d / max(dist, 1e-4);
      float att = clamp(1.0 - dist / uLampRange[i], 0.0, 1.0);
      att *= att;
      if (uLampCos[i] >= -1.0 && dot(-l, uLampDir[i]) < uLampCos[i]) att = 0.0;
      light += uLampColor[i] * max(dot(n, l), 0.0) * att;
    }
    rgb = base.rgb * light;
  }
  vec3 emission = uEmission.rgb * (uBloom ? 1.6 : 1.0);
  rgb += emission;
  if (uFog) {
    float f = uFogDensity * length(vWorld - uCamPos);
    rgb = mix(uFogColor, rgb, clamp(exp(-f * f), 0.0, 1.0));
  }
  if (uColorCorrection) {
    float luma = dot(rgb, vec3(0.299, 0.587, 0.114));
    rgb = mix(vec3(luma), rgb, 1.15);
    rgb = (rgb - 0.5) * 1.08 + 0.5;
  }
  float alpha = base.a * (uKind == 2 ? uAlpha : 1.0);
  fragColor = vec4(rgb, alpha);
}
)";

// Has no colour output: the shadow framebuffer carries depth alone, which the rasteriser writes
// without help from the shader.
const char* kDepthFS = R"(#version 330 core
void main() {}
)";

// A full-screen triangle shaded from horizon to zenith. The view ray runs linearly across the
// screen (near and far planes map to the world affinely), so its corners are found once here and
// each pixel only normalises what the rasteriser interpolated.
const char* kSkyVS = R"(#version 330 core
uniform mat4 uInvViewProj;
noperspective out vec3 vDir;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vec4 a = uInvViewProj * vec4(p, -1.0, 1.0);
  vec4 b = uInvViewProj * vec4(p, 1.0, 1.0);
  vDir = b.xyz / b.w - a.xyz / a.w;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The 0.6 power makes the zenith colour come in quickly above the horizon: a direction with y =
// 0.5 is already about 66% uTop. Directions below the horizon clamp to 0 and show plain uHorizon.
const char* kSkyFS = R"(#version 330 core
noperspective in vec3 vDir;
out vec4 fragColor;
uniform vec3 uTop;
uniform vec3 uHorizon;
void main() {
  vec3 dir = normalize(vDir);
  float t = pow(clamp(dir.y, 0.0, 1.0), 0.6);
  fragColor = vec4(mix(uHorizon, uTop, t), 1.0);
}
)";

// Takes positions in pixels from the bottom left and maps them to clip space: on a 1280 pixel wide
// screen x = 0 becomes -1, 640 becomes 0 and 1280 becomes 1.
const char* kUiVS = R"(#version 330 core
layout(location=0) in vec2 aPos;
layout(location=1) in vec2 aUV;
layout(location=2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUV;
out vec4 vColor;
void main() {
  vUV = aUV;
  vColor = aColor;
  gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The vertex colour tints the texture, so a plain coloured shape can be drawn with the white
// texture.
const char* kUiFS = R"(#version 330 core
in vec2 vUV;
in vec4 vColor;
out vec4 fragColor;
uniform sampler2D uTex;
void main() { fragColor = texture(uTex, vUV) * vColor; }
)";

// Returns the shader's name even when compiling fails; the error is logged here and the failure
// then shows up as a failed link in Link.
GLuint Compile(GLenum type, const char* src) {
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetShaderInfoLog(s, sizeof(log), nullptr, log);
    Debug::LogError(std::string("[Render]: shader failed: ") + log);
  }
  return s;
}

// Returns 0 on failure, which the constructor turns into ok_ = false.
GLuint Link(const char* vs, const char* fs) {
  GLuint p = glCreateProgram();
  GLuint a = Compile(GL_VERTEX_SHADER, vs), b = Compile(GL_FRAGMENT_SHADER, fs);
  glAttachShader(p, a);
  glAttachShader(p, b);
  glLinkProgram(p);
  // Deleting an attached shader only marks it; GL frees it once the program goes, so the program
  // alone needs to be kept.
  glDeleteShader(a);
  glDeleteShader(b);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetProgramInfoLog(p, sizeof(log), nullptr, log);
    Debug::LogError(std::string("[Render]: shader link failed: ") + log);
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

// The number goes straight into uKind, so the order of ShaderKind and the kind numbers tested in
// the mesh fragment shader must change together.
int KindOf(ShaderKind k) { return int(k); }

// Reads the window's back buffer, bottom row first.
void ReadBackBuffer(int width, int height, Color32* out) {
  // Framebuffer 0 is the window. The caller supplies room for width * height pixels, and the call
  // waits until the GPU has finished drawing them.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out);
}

// Our triangles wind clockwise seen from their front (left-handed space), which GL is told once
// per camera; a batch then leaves out the faces its meshes never show.
void ApplyCull(FaceCull cull) {
  // Sets the state both ways, so a batch does not inherit the culling of the one before it.
  if (cull == FaceCull::None) {
    glDisable(GL_CULL_FACE);
    return;
  }
  glEnable(GL_CULL_FACE);
  glCullFace(cull == FaceCull::Back ? GL_BACK : GL_FRONT);
}

// Draws a batch's copies with the current program: one instanced call, or one call per copy.
int DrawGeometry(const DrawBatch& b, bool instanced, GLuint instanceVbo, GLint instancedLoc, GLint modelLoc) {
  // The caller has already bound the mesh's vertex array and put the program in use. The result is
  // the number of draw calls: 50 copies count as 1 when instanced and as 50 otherwise.
  const GLsizei indices = GLsizei(b.mesh->indexCount());
  if (instanced) {
    glUniform1i(instancedLoc, 1);
    // glVertexAttribPointer records whichever array buffer is bound at that moment, so this bind
    // must come before the loop below.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(b.models.size() * sizeof(Matrix4x4)), b.models.data(), GL_STREAM_DRAW);
    // One slot per matrix column, at byte offsets 0, 16, 32 and 48 within each matrix.
    for (int c = 0; c < 4; ++c) {
      glEnableVertexAttribArray(GLuint(4 + c));
      glVertexAttribPointer(GLuint(4 + c), 4, GL_FLOAT, GL_FALSE, sizeof(Matrix4x4),
                            reinterpret_cast<void*>(sizeof(float) * 4 * size_t(c)));
      // A divisor of 1 moves on to the next matrix once per copy rather than once per vertex.
      glVertexAttribDivisor(GLuint(4 + c), 1);
    }
    glDrawElementsInstanced(GL_TRIANGLES, indices, GL_UNSIGNED_INT, nullptr, GLsizei(b.models.size()));
    // These switches are stored in the mesh's own vertex array. Left on, a later plain draw of the
    // same mesh would still fetch from the instance buffer.
    for (int c = 0; c < 4; ++c) glDisableVertexAttribArray(GLuint(4 + c));
    return 1;
  }
  glUniform1i(instancedLoc, 0);
  for (auto& m : b.models) {
    glUniformMatrix4fv(modelLoc, 1, GL_FALSE, glm::value_ptr(glm::mat4(m)));
    glDrawElements(GL_TRIANGLES, indices, GL_UNSIGNED_INT, nullptr);
  }
  return int(b.models.size());
}

}  // namespace

// The values follow the member order of EngineShaderSources. They point at string literals, so
// they stay valid for the whole run and nobody frees them.
EngineShaderSources GetEngineShaderSources() { return {kMeshVS, kMeshFS, kDepthFS, kSkyVS, kSkyFS}; }

// The sun's view of a sphere around `center`: an orthographic box just holding it.
Matrix4x4 LightViewProjection(const Vector3& sunDir, const Vector3& center, float radius) {
  // The direction must not be zero, as it cannot be normalised.
  const glm::vec3 dir = glm::normalize(glm::vec3(sunDir.x, sunDir.y, sunDir.z));
  const glm::vec3 c(center.x, center.y, center.z);
  // A sun almost straight up or down would be parallel to the usual up vector and leave the view
  // without a defined sideways axis, so Z serves as up instead.
  const glm::vec3 up = std::fabs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  // The eye sits two radii back and the depth range runs from one to three radii, which puts the
  // sphere exactly between the planes. With radius 10 the eye is 20 away, near is 10 and far is
  // 30.
  const glm::mat4 view = glm::lookAtLH(c - dir * radius * 2.f, c, up);
  return glm::orthoLH_NO(-radius, radius, -radius, radius, radius, radius * 3.f) * view;
}

struct GLBackend::Impl {
  GLuint mesh = 0, ui = 0, depth = 0, sky = 0;
  GLuint skyVao = 0;
  GLuint shadowFbo = 0, shadowTex = 0;
  int shadowSize = 0;
  // The depth texture is (re)made at the asked size; a 1-texel one stays bound when shadows are off.
  void EnsureShadowMap(int size) {
    // Called for every camera that casts shadows, so an unchanged size costs nothing.
    if (shadowTex && shadowSize == size) return;
    if (!shadowTex) glGenTextures(1, &shadowTex);
    glBindTexture(GL_TEXTURE_2D, shadowTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The shader reads this map through a sampler2DShadow, which needs comparison mode: a lookup
    // returns how far the reference depth passes the test, not the stored depth. Linear filtering
    // then blends neighbouring results.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    if (!shadowFbo) glGenFramebuffers(1, &shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex, 0);
    // With no colour attachment, both colour buffers are set to none so that the framebuffer
    // counts as complete.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    // Leaves the window bound, so a caller that wants to draw into the map must bind shadowFbo
    // after this call.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    shadowSize = size;
  }
  GLuint instanceVbo = 0;
  GLuint immVao = 0, immVbo = 0;
  GLuint uiVao = 0, uiVbo = 0;
  std::shared_ptr<Texture2D> white = Texture2D::whiteTexture();
  // Looks only in the mesh program, which must also be the one in use when the value is set. An
  // unknown name gives -1, and GL ignores writes to that location.
  GLint U(const char* name) const { return glGetUniformLocation(mesh, name); }
  // A missing or not yet uploaded texture samples as white.
  GLuint TextureOrWhite(Texture* tex) const {
    const GLuint name = tex ? tex->GLHandle() : 0;
    // The white texture's handle is asked for at each use rather than stored, since textures
    // upload lazily.
    return name ? name : white->GLHandle();
  }
};

// A failed program does not stop construction; the caller learns of it through ok().
GLBackend::GLBackend(std::function<void()> swap) : impl_(std::make_unique<Impl>()), swap_(std::move(swap)) {
  // Must come before any texture or mesh is asked for its GL name, because they upload only while
  // this flag is set.
  gl::SetContextCurrent(true);
  impl_->mesh = Link(kMeshVS, kMeshFS);
  impl_->ui = Link(kUiVS, kUiFS);
  impl_->depth = Link(kMeshVS, kDepthFS);
  impl_->sky = Link(kSkyVS, kSkyFS);
  ok_ = impl_->mesh && impl_->ui && impl_->depth && impl_->sky;
  // Stays empty: the sky shader makes its corners from gl_VertexID, but a core context refuses to
  // draw without a vertex array bound.
  glGenVertexArrays(1, &impl_->skyVao);
  // Gives the shadow sampler a valid depth texture before any camera has cast a shadow.
  impl_->EnsureShadowMap(1);
  glGenBuffers(1, &impl_->instanceVbo);
  // Immediate geometry: position 3, uv 2, colour 4, in the mesh layout's slots 0, 2 and 3.
  glGenVertexArrays(1, &impl_->immVao);
  glGenBuffers(1, &impl_->immVbo);
  glBindVertexArray(impl_->immVao);
  glBindBuffer(GL_ARRAY_BUFFER, impl_->immVbo);
  const GLsizei stride = 9 * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
  // Slot 1 has no array here, so every immediate vertex gets this constant upward normal. The
  // value belongs to the context, not to the vertex array.
  glVertexAttrib3f(1, 0.f, 1.f, 0.f);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(5 * sizeof(float)));
  glGenVertexArrays(1, &impl_->uiVao);
  glGenBuffers(1, &impl_->uiVbo);
  glBindVertexArray(impl_->uiVao);
  glBindBuffer(GL_ARRAY_BUFFER, impl_->uiVbo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UIVertex),
                        reinterpret_cast<void*>(offsetof(UIVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UIVertex), reinterpret_cast<void*>(offsetof(UIVertex, uv)));
  glEnableVertexAttribArray(2);
  // Colour bytes are normalised on the way in, so 255 reaches the shader as 1.0.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UIVertex),
                        reinterpret_cast<void*>(offsetof(UIVertex, color)));
  glBindVertexArray(0);
}

// The context must still be current here. GL ignores a name of 0, so programs that failed to link
// need no check.
GLBackend::~GLBackend() {
  glDeleteProgram(impl_->mesh);
  glDeleteProgram(impl_->ui);
  glDeleteProgram(impl_->depth);
  glDeleteProgram(impl_->sky);
  glDeleteVertexArrays(1, &impl_->skyVao);
  glDeleteFramebuffers(1, &impl_->shadowFbo);
  glDeleteTextures(1, &impl_->shadowTex);
  glDeleteBuffers(1, &impl_->instanceVbo);
  glDeleteBuffers(1, &impl_->immVbo);
  glDeleteBuffers(1, &impl_->uiVbo);
  glDeleteVertexArrays(1, &impl_->immVao);
  glDeleteVertexArrays(1, &impl_->uiVao);
  gl::SetContextCurrent(false);
}

void GLBackend::BeginFrame(int width, int height) {
  // Remembered for EndFrame's capture and for the viewport DrawCamera restores when it finishes.
  width_ = width;
  height_ = height;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  // The scissor box limits glClear too, so one left on would clear only part of the window.
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GLBackend::EndFrame() {
  // Read before the swap, because the back buffer's contents are undefined once it has been
  // presented.
  if (captureFrames) {
    captured_.resize(size_t(width_) * height_);
    ReadBackBuffer(width_, height_, captured_.data());
  }
  if (swap_) swap_();
}

std::vector<Color32> GLBackend::ReadPixels(int width, int height) {
  // A captured frame comes back at the size given to BeginFrame; the arguments matter only when
  // reading the back buffer directly.
  if (captureFrames && !captured_.empty()) return captured_;
  std::vector<Color32> px(size_t(width) * height);
  ReadBackBuffer(width, height, px.data());
  return px;
}

// Runs in a fixed order: shadow map, clear, sky, opaque batches, transparent batches, immediate
// geometry, debug lines. Returns the number of draw calls made, those of the shadow pass included.
int GLBackend::DrawCamera(CameraDraw& d) {
  auto& I = *impl_;
  int calls = 0;
  Matrix4x4 lightVP;
  // No caster in the shadow camera's box: nothing to draw into the map and nothing to darken.
  const bool shadows = d.shadows && d.hasSun && d.shadowRadius > 0.f && !d.shadowCasters.empty();
  glFrontFace(GL_CW);
  if (shadows) {
    // May resize the map and bind the window's framebuffer, so it comes before the bind below.
    I.EnsureShadowMap(d.shadowResolution);
    lightVP = LightViewProjection(d.sunDirection, d.shadowCenter, d.shadowRadius);
    glBindFramebuffer(GL_FRAMEBUFFER, I.shadowFbo);
    glViewport(0, 0, I.shadowSize, I.shadowSize);
    glDisable(GL_SCISSOR_TEST);
    // glClear leaves depth alone while depth writes are off, so they are turned on first.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    // Casters nearer the sun than the box still shadow it: their depth is clamped, not clipped.
    glEnable(GL_DEPTH_CLAMP);
    glUseProgram(I.depth);
    glUniformMatrix4fv(glGetUniformLocation(I.depth, "uViewProj"), 1, GL_FALSE, glm::value_ptr(glm::mat4(lightVP)));
    const GLint inst = glGetUniformLocation(I.depth, "uInstanced"), model = glGetUniformLocation(I.depth, "uModel");
    for (auto& b : d.shadowCasters) {
      const GLuint vao = b.mesh->GLVertexArray();
      // A mesh without a vertex array name, or a batch without copies, is passed over.
      if (!vao || b.models.empty()) continue;
      glBindVertexArray(vao);
      ApplyCull(b.cull);
      // This pass looks at no material, so instancing depends only on the camera's switch and on
      // having more than one copy.
      calls += DrawGeometry(b, d.instancing && b.models.size() > 1, I.instanceVbo, inst, model);
    }
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_CLAMP);
    glBindVertexArray(0);
  }

  GLuint fbo = 0;
  if (d.target) fbo = d.target->GLFramebuffer();
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glViewport(GLint(d.viewport.x), GLint(d.viewport.y), GLsizei(d.viewport.width), GLsizei(d.viewport.height));
  // The viewport does not limit glClear, but the scissor does. Without it, the second of two
  // side-by-side cameras would wipe the first one's half.
  glEnable(GL_SCISSOR_TEST);
  glScissor(GLint(d.viewport.x), GLint(d.viewport.y), GLsizei(d.viewport.width), GLsizei(d.viewport.height));
  GLbitfield clear = 0;
  if (d.clearColor) {
    glClearColor(d.background.r, d.background.g, d.background.b, 1.f);
    clear |= GL_COLOR_BUFFER_BIT;
  }
  if (d.clearDepth) clear |= GL_DEPTH_BUFFER_BIT;
  glDepthMask(GL_TRUE);
  if (clear) glClear(clear);
  glDisable(GL_SCISSOR_TEST);
  // Applied right to left: world to camera, then camera to clip space.
  const Matrix4x4 vp = d.projection * d.view;
  if (d.sky) {
    // The sky ignores depth and goes first, so everything drawn afterwards covers it.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glUseProgram(I.sky);
    glUniformMatrix4fv(glGetUniformLocation(I.sky, "uInvViewProj"), 1, GL_FALSE,
                       glm::value_ptr(glm::inverse(glm::mat4(vp))));
    // The background colour doubles as the colour of the zenith.
    glUniform3f(glGetUniformLocation(I.sky, "uTop"), d.background.r, d.background.g, d.background.b);
    glUniform3f(glGetUniformLocation(I.sky, "uHorizon"), d.skyHorizon.r, d.skyHorizon.g, d.skyHorizon.b);
    glBindVertexArray(I.skyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++calls;
    glDepthMask(GL_TRUE);
  }
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);

  glUseProgram(I.mesh);
  glUniformMatrix4fv(I.U("uViewProj"), 1, GL_FALSE, glm::value_ptr(glm::mat4(vp)));
  glUniform1i(I.U("uHasSun"), d.hasSun);
  glUniform3f(I.U("uSunDir"), d.sunDirection.x, d.sunDirection.y, d.sunDirection.z);
  glUniform3f(I.U("uSunColor"), d.sunColor.r, d.sunColor.g, d.sunColor.b);
  glUniform3f(I.U("uAmbient"), d.ambient.r, d.ambient.g, d.ambient.b);
  const int lamps = int(d.lamps.size());
  glUniform1i(I.U("uLampCount"), lamps);
  for (int i = 0; i < lamps; ++i) {
    const auto& l = d.lamps[size_t(i)];
    // Each array element has its own uniform name, such as uLampPos[0].
    const std::string idx = "[" + std::to_string(i) + "]";
    glUniform3f(I.U(("uLampPos" + idx).c_str()), l.position.x, l.position.y, l.position.z);
    glUniform3f(I.U(("uLampColor" + idx).c_str()), l.color.r, l.color.g, l.color.b);
    glUniform1f(I.U(("uLampRange" + idx).c_str()), l.range);
    glUniform3f(I.U(("uLampDir" + idx).c_str()), l.direction.x, l.direction.y, l.direction.z);
    glUniform1f(I.U(("uLampCos" + idx).c_str()), l.spotCos);
  }
  glUniform1i(I.U("uFog"), d.fog);
  glUniform3f(I.U("uFogColor"), d.fogColor.r, d.fogColor.g, d.fogColor.b);
  glUniform1f(I.U("uFogDensity"), d.fogDensity);
  glUniform3f(I.U("uCamPos"), d.cameraPosition.x, d.cameraPosition.y, d.cameraPosition.z);
  glUniform1i(I.U("uColorCorrection"), d.colorCorrection);
  glUniform1i(I.U("uBloom"), d.bloom);
  glUniform1i(I.U("uShadows"), shadows);
  glUniform1i(I.U("uSoftShadows"), d.softShadows);
  glUniform1f(I.U("uShadowStrength"), d.shadowStrength);
  // About two texels of the map, so lit faces do not shadow themselves.
  glUniform1f(I.U("uShadowNormalOffset"), shadows ? 4.f * d.shadowRadius / float(I.shadowSize) : 0.f);
  glUniformMatrix4fv(I.U("uLightViewProj"), 1, GL_FALSE, glm::value_ptr(glm::mat4(lightVP)));
  // The two samplers have different types, and GL rejects a draw in which both point at one unit.
  // The shadow map therefore keeps unit 1 even when shadows are off.
  glUniform1i(I.U("uShadowMap"), 1);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, I.shadowTex);
  glUniform1i(I.U("uTex"), 0);
  // Unit 0 is made active again because setMaterial binds its textures to the active unit.
  glActiveTexture(GL_TEXTURE0);

  // Loads one material into the mesh program. A null material means unlit white, which leaves the
  // vertex colours as they are.
  auto setMaterial = [&](const Material* m) {
    const ShaderKind kind = m ? m->shader() : ShaderKind::Unlit;
    glUniform1i(I.U("uKind"), KindOf(kind));
    const Color c = m ? m->color() : Color::white;
    glUniform4f(I.U("uColor"), c.r, c.g, c.b, c.a);
    const Color dark = m ? m->GetColor("_DarkColor") : Color::black;
    glUniform4f(I.U("uDark"), dark.r, dark.g, dark.b, dark.a);
    // A material that is neither emissive nor has the property adds no glow.
    const Color e = m && (kind == ShaderKind::Emissive || m->HasProperty("_EmissionColor"))
                        ? m->GetColor("_EmissionColor")
                        : Color(0, 0, 0, 0);
    glUniform4f(I.U("uEmission"), e.r, e.g, e.b, e.a);
    // Without the property the alpha stays 1; the shader multiplies it in for kind 2 only.
    glUniform1f(I.U("uAlpha"), m && m->HasProperty("_Alpha") ? m->GetFloat("_Alpha") : 1.f);
    std::shared_ptr<Texture> tex = m ? m->GetTexture("_MainTex") : nullptr;
    const char* texName = "_MainTex";
    // Falls back to the second name and remembers which one supplied the texture, so that the
    // scale and offset below come from the same slot.
    if (!tex && m && m->GetTexture("_Texture")) {
      tex = m->GetTexture("_Texture");
      texName = "_Texture";
    }
    glBindTexture(GL_TEXTURE_2D, I.TextureOrWhite(tex.get()));
    // Comparing names also catches a texture that has no GL name yet: it resolves to white, and
    // the shader can skip a lookup that would return 1 anyway.
    glUniform1i(I.U("uHasTex"), I.TextureOrWhite(tex.get()) != I.TextureOrWhite(nullptr));
    const Vector2 s = m ? m->GetTextureScale(texName) : Vector2(1, 1), o = m ? m->GetTextureOffset(texName) : Vector2();
    // The shader computes uv * scale + offset: with scale 2 and offset 0.5, a u of 0.25 samples at
    // 1.0.
    glUniform4f(I.U("uST"), s.x, s.y, o.x, o.y);
  };

  auto drawBatch = [&](const DrawBatch& b) {
    GLuint vao = b.mesh->GLVertexArray();
    if (!vao || b.models.empty()) return;
    setMaterial(b.material);
    // Set for each batch, since one that does not receive shadows would otherwise switch them off
    // for those after it.
    glUniform1i(I.U("uShadows"), shadows && b.receiveShadows);
    glBindVertexArray(vao);
    ApplyCull(b.cull);
    // Unlike in the shadow pass, the material has a say here as well.
    const bool instanced = d.instancing && b.material->enableInstancing && b.models.size() > 1;
    calls += DrawGeometry(b, instanced, I.instanceVbo, I.U("uInstanced"), I.U("uModel"));
  };
  glDisable(GL_BLEND);
  for (auto& b : d.opaque) drawBatch(b);

  // Transparent batches are still tested against opaque depth but do not write their own, so they
  // never hide one another. They blend in list order; nothing here sorts them.
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  for (auto& b : d.transparent) drawBatch(b);

  glDisable(GL_CULL_FACE);  // lines, particles and labels show from both sides
  // The last batch may have left instancing on, and the immediate vertex array has no matrices in
  // slots 4 to 7.
  glUniform1i(I.U("uInstanced"), 0);
  glUniform1i(I.U("uShadows"), 0);
  // Immediate vertices are already in world space, so the model matrix is the identity.
  glUniformMatrix4fv(I.U("uModel"), 1, GL_FALSE, glm::value_ptr(glm::mat4(1.f)));
  glBindVertexArray(I.immVao);
  // Batches may have left the instance buffer bound, and the uploads below go to whichever array
  // buffer is current.
  glBindBuffer(GL_ARRAY_BUFFER, I.immVbo);
  std::vector<float> buf;
  // Packs each vertex into the nine floats the constructor described, so 6 vertices make 54 floats
  // or 216 bytes. The staging vector keeps its capacity from one call to the next.
  auto drawImmediate = [&](const std::vector<ImmediateVertex>& verts, GLenum mode) {
    buf.clear();
    buf.reserve(verts.size() * 9);
    for (auto& v : verts)
      buf.insert(buf.end(), {v.position.x, v.position.y, v.position.z, v.uv.x, v.uv.y, v.color.r, v.color.g, v.color.b,
                             v.color.a});
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(buf.size() * sizeof(float)), buf.data(), GL_STREAM_DRAW);
    glDrawArrays(mode, 0, GLsizei(verts.size()));
    ++calls;
  };
  for (auto& im : d.immediate) {
    // Each item chooses whether it hides what is drawn after it; the depth test applies either
    // way.
    glDepthMask(im.depthWrite ? GL_TRUE : GL_FALSE);
    setMaterial(im.material);
    // Lines, particles and labels are not shaded by the lights.
    if (!im.material || im.material->shader() == ShaderKind::Lit) glUniform1i(I.U("uKind"), 1);
    drawImmediate(im.vertices, GL_TRIANGLES);
  }
  if (!d.debugLines.empty()) {
    // Unlit white lets each line show its own vertex colour.
    setMaterial(nullptr);
    drawImmediate(d.debugLines, GL_LINES);
  }
  // BeginFrame clears depth without setting this mask, so leaving it off would carry old depth
  // into the next frame.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glFrontFace(GL_CCW);
  glBindVertexArray(0);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width_, height_);
  return calls;
}

// Draws into the window whatever target a camera used last. Every three vertices form a triangle,
// and a null texture gives plain vertex colour.
void GLBackend::DrawUI(const UIVertex* v, size_t count, Texture* texture, const Rect* clip, int screenWidth,
                       int screenHeight) {
  auto& I = *impl_;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, screenWidth, screenHeight);
  // Without depth testing, later calls paint over earlier ones, so call order is the stacking
  // order.
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  if (clip) {
    glEnable(GL_SCISSOR_TEST);
    // GL rejects a negative scissor size and would keep the old box, so an inverted clip becomes
    // an empty one that draws nothing.
    glScissor(GLint(clip->x), GLint(clip->y), GLsizei(std::max(0.f, clip->width)),
              GLsizei(std::max(0.f, clip->height)));
  }
  glUseProgram(I.ui);
  glUniform2f(glGetUniformLocation(I.ui, "uScreen"), float(screenWidth), float(screenHeight));
  glUniform1i(glGetUniformLocation(I.ui, "uTex"), 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, I.TextureOrWhite(texture));
  glBindVertexArray(I.uiVao);
  glBindBuffer(GL_ARRAY_BUFFER, I.uiVbo);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(count * sizeof(UIVertex)), v, GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, GLsizei(count));
  glBindVertexArray(0);
  // Turned off so the clip does not carry over to the next UI call, which may have none.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
}

}  // namespace engine
