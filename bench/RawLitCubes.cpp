/*
 * Draws one batch of cubes through raw GL, with the work split between setup and frame. The
 * constructor compiles the programs, uploads the mesh and the model matrices, and turns the
 * camera, sun and settings into uniforms and a few kept values. Draw then only sets state, binds
 * these objects, issues the draws and reads the picture back. Camera, light or setting changes
 * made after construction therefore do not reach the picture. Construction, Draw and destruction
 * all need the same GL context to be current.
 */
#include "bench/RawLitCubes.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/GLBackend.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderBackend.h"

namespace {

// Builds a linked program from null-terminated sources; the null length pointer passed to
// glShaderSource tells GL to look for the terminator.
GLuint Program(const char* vs, const char* fs) {
  const GLuint p = glCreateProgram();
  for (auto [kind, text] : {std::pair{GL_VERTEX_SHADER, vs}, std::pair{GL_FRAGMENT_SHADER, fs}}) {
    const GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    glAttachShader(p, s);
    // The shader is still attached, so GL only marks it for deletion and frees it together with
    // the program.
    glDeleteShader(s);
  }
  glLinkProgram(p);
  return p;
}

}  // namespace

// The instance count is fixed here from the matrix list, and an empty list gives instanced draws
// of zero cubes. Nothing from the arguments is referenced after the constructor returns.
RawLitCubes::RawLitCubes(const std::vector<engine::Matrix4x4>& models, const engine::Camera& cam,
                         const engine::Light& sun, const engine::Material& mat)
    : count_(GLsizei(models.size())) {
  using namespace engine;
  const auto src = GetEngineShaderSources();
  mesh_ = Program(src.meshVertex, src.meshFragment);
  depth_ = Program(src.meshVertex, src.depthFragment);
  sky_ = Program(src.skyVertex, src.skyFragment);
  glGenVertexArrays(1, &skyVao_);

  const auto cube = Mesh::Primitive("Cube");
  std::vector<float> data;
  for (size_t i = 0; i < cube->vertices.size(); ++i) {
    const Vector3 p = cube->vertices[i], n = cube->normals[i];
    const Vector2 t = cube->uv[i];
    // Each vertex is 12 floats: position 3, normal 3, texture coordinate 2 and a white colour 4.
    // The order must match the sizes and offsets given to the attributes below.
    data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, t.x, t.y, 1.f, 1.f, 1.f, 1.f});
  }
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(3, buffers_);
  glBindBuffer(GL_ARRAY_BUFFER, buffers_[0]);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
  const GLsizei stride = 12 * sizeof(float);
  // Offsets count floats, not bytes: attribute 2 starts at float 6, which is byte 24 of the
  // 48-byte vertex.
  const int sizes[4] = {3, 3, 2, 4}, offsets[4] = {0, 3, 6, 8};
  for (GLuint a = 0; a < 4; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(size_t(offsets[a]) * sizeof(float)));
  }
  // The element buffer binding is stored in the bound vertex array, so Draw gets the indices by
  // binding vao_ alone.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers_[1]);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(cube->triangles.size() * sizeof(unsigned)), cube->triangles.data(),
               GL_STATIC_DRAW);
  indices_ = GLsizei(cube->triangles.size());
  // glVertexAttribPointer captures whichever array buffer is bound when it is called, so this bind
  // must come after the vertex attributes are set and before the matrix ones.
  glBindBuffer(GL_ARRAY_BUFFER, buffers_[2]);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(models.size() * sizeof(Matrix4x4)), models.data(), GL_STATIC_DRAW);
  // A matrix attribute takes four slots of four floats, here 4 to 7, at byte offsets 0, 16, 32 and
  // 48. The divisor of 1 moves them on once per cube instead of once per vertex.
  for (GLuint c = 0; c < 4; ++c) {
    glEnableVertexAttribArray(4 + c);
    glVertexAttribPointer(4 + c, 4, GL_FLOAT, GL_FALSE, sizeof(Matrix4x4),
                          reinterpret_cast<void*>(sizeof(float) * 4 * c));
    glVertexAttribDivisor(4 + c, 1);
  }
  // Unbinding keeps later element buffer binds from changing this vertex array.
  glBindVertexArray(0);

  // The light and shadow settings the engine takes for this camera and sun.
  vp_ = Matrix4x4(glm::mat4(cam.projectionMatrix()) * glm::mat4(cam.worldToCameraMatrix()));
  const Vector3 camPos = cam.transform()->position(), sunDir = sun.transform()->forward();
  const Color sunColor = sun.color * sun.intensity;
  shadows_ = QualitySettings::shadows && sun.shadows != LightShadows::None && QualitySettings::shadowDistance > 0.f;
  // The clamp keeps the texture size valid even for a zero or negative setting, because the map is
  // created whether or not shadows are on.
  shadowSize_ = std::clamp(QualitySettings::mainLightShadowmapResolution, 64, 8192);
  // Half the shadowed depth, limited by the far plane. With a shadow distance of 80 and a far
  // plane of 50 the radius is 25, and the centre passed below lies 25 units ahead of the camera.
  const float radius = std::min(QualitySettings::shadowDistance, cam.farClipPlane) * 0.5f;
  lightVP_ = LightViewProjection(sunDir, camPos + cam.transform()->forward() * radius, radius);
  skyClear_ = cam.clearFlags == CameraClearFlags::Skybox;
  background_ = cam.backgroundColor;
  // background_ serves both as the clear colour and as the sky's top colour. With a skybox clear
  // it comes from the sky material, or from the render settings when there is none.
  if (skyClear_) {
    const auto& sky = RenderSettings::skybox;
    background_ = sky ? sky->color() : RenderSettings::skyColor;
    horizon_ = sky ? sky->GetColor("_DarkColor") : RenderSettings::horizonColor;
  }
  glGenTextures(1, &shadowTex_);
  glBindTexture(GL_TEXTURE_2D, shadowTex_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize_, shadowSize_, 0, GL_DEPTH_COMPONENT, GL_FLOAT,
               nullptr);
  // The texture has a single level, and the default minifying filter expects mipmaps, so without
  // this it would be incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Comparison mode makes a shadow sampler return the result of the depth test instead of the
  // depth: a reference no farther than the stored value passes.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadowFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
  // This framebuffer has depth only, so colour drawing and reading are turned off. Both settings
  // belong to the bound framebuffer and leave the default one alone.
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);

  // Uniforms stay with their program: set once, as the engine sets them each frame.
  glUseProgram(depth_);
  glUniformMatrix4fv(glGetUniformLocation(depth_, "uViewProj"), 1, GL_FALSE, glm::value_ptr(glm::mat4(lightVP_)));
  glUniform1i(glGetUniformLocation(depth_, "uInstanced"), 1);
  glUseProgram(mesh_);
  // glUniform calls act on the program in use, so mesh_ must stay current through this block. A
  // name the linked program does not use gives location -1, which GL ignores.
  auto U = [&](const char* n) { return glGetUniformLocation(mesh_, n); };
  glUniformMatrix4fv(U("uViewProj"), 1, GL_FALSE, glm::value_ptr(glm::mat4(vp_)));
  glUniform1i(U("uInstanced"), 1);
  glUniform1i(U("uHasSun"), 1);
  glUniform3f(U("uSunDir"), sunDir.x, sunDir.y, sunDir.z);
  glUniform3f(U("uSunColor"), sunColor.r, sunColor.g, sunColor.b);
  const Color amb = RenderSettings::ambientSkyColor;
  glUniform3f(U("uAmbient"), amb.r, amb.g, amb.b);
  glUniform1i(U("uLampCount"), 0);
  glUniform1i(U("uFog"), RenderSettings::fog);
  glUniform3f(U("uFogColor"), RenderSettings::fogColor.r, RenderSettings::fogColor.g, RenderSettings::fogColor.b);
  glUniform1f(U("uFogDensity"), RenderSettings::fogDensity);
  glUniform3f(U("uCamPos"), camPos.x, camPos.y, camPos.z);
  glUniform1i(U("uColorCorrection"), QualitySettings::colorCorrection && cam.renderPostProcessing);
  glUniform1i(U("uBloom"), QualitySettings::bloom && cam.renderPostProcessing);
  glUniform1i(U("uShadows"), shadows_);
  glUniform1i(U("uSoftShadows"), sun.shadows == LightShadows::Soft);
  glUniform1f(U("uShadowStrength"), std::clamp(sun.shadowStrength, 0.f, 1.f));
  // The offset follows the world size of a shadow texel: a radius of 50 and a 2048 map give 4 * 50
  // / 2048, about 0.098 units.
  glUniform1f(U("uShadowNormalOffset"), shadows_ ? 4.f * radius / float(shadowSize_) : 0.f);
  glUniformMatrix4fv(U("uLightViewProj"), 1, GL_FALSE, glm::value_ptr(glm::mat4(lightVP_)));
  // Unit 1 must match the unit Draw binds the shadow texture to. The two samplers need separate
  // units, since GL rejects a draw where samplers of different types share one.
  glUniform1i(U("uShadowMap"), 1);
  glUniform1i(U("uTex"), 0);
  glUniform1i(U("uKind"), 0);
  const Color c = mat.color();
  glUniform4f(U("uColor"), c.r, c.g, c.b, c.a);
  glUniform4f(U("uDark"), 0, 0, 0, 1);
  glUniform4f(U("uEmission"), 0, 0, 0, 0);
  glUniform1f(U("uAlpha"), 1.f);
  glUniform1i(U("uHasTex"), 0);
  glUniform4f(U("uST"), 1, 1, 0, 0);
  glUseProgram(sky_);
  glUniformMatrix4fv(glGetUniformLocation(sky_, "uInvViewProj"), 1, GL_FALSE,
                     glm::value_ptr(glm::inverse(glm::mat4(vp_))));
  glUniform3f(glGetUniformLocation(sky_, "uTop"), background_.r, background_.g, background_.b);
  glUniform3f(glGetUniformLocation(sky_, "uHorizon"), horizon_.r, horizon_.g, horizon_.b);
  glUseProgram(0);
}

RawLitCubes::~RawLitCubes() {
  glDeleteProgram(mesh_);
  glDeleteProgram(depth_);
  glDeleteProgram(sky_);
  glDeleteVertexArrays(1, &vao_);
  glDeleteVertexArrays(1, &skyVao_);
  glDeleteBuffers(3, buffers_);
  glDeleteFramebuffers(1, &shadowFbo_);
  glDeleteTextures(1, &shadowTex_);
}

// Sets all the state it relies on, since other code may have changed it, then runs the shadow
// pass, the sky, the cubes and the readback in that order.
void RawLitCubes::Draw(int width, int height, std::vector<engine::Color32>& pixels) {
  glDisable(GL_BLEND);
  // A scissor rectangle would also cut the clears below, and a depth mask left off would stop the
  // depth clears.
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glFrontFace(GL_CW);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glBindVertexArray(vao_);
  if (shadows_) {
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, shadowSize_, shadowSize_);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Clamping keeps casters that lie outside the light's near or far plane in the map instead of
    // clipping them away.
    glEnable(GL_DEPTH_CLAMP);
    glUseProgram(depth_);
    glDrawElementsInstanced(GL_TRIANGLES, indices_, GL_UNSIGNED_INT, nullptr, count_);
    glDisable(GL_DEPTH_CLAMP);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  glClearColor(background_.r, background_.g, background_.b, 1.f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (skyClear_) {
    // With the depth test off GL writes no depth either, so the sky leaves the cleared depth
    // intact and every cube can draw over it.
    glDisable(GL_DEPTH_TEST);
    glUseProgram(sky_);
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glEnable(GL_DEPTH_TEST);
    glBindVertexArray(vao_);
  }
  glUseProgram(mesh_);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowTex_);
  // Unit 0 is made active again so that later texture binds do not replace the shadow map on unit
  // 1.
  glActiveTexture(GL_TEXTURE0);
  glDrawElementsInstanced(GL_TRIANGLES, indices_, GL_UNSIGNED_INT, nullptr, count_);
  glBindVertexArray(0);
  glDisable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // Widening before the multiplication keeps it out of int range limits. GL fills the rows from
  // the bottom of the picture upwards.
  pixels.resize(size_t(width) * height);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());  // waits for the frame
}
