#pragma once

// OpenGL 3.3 core entry points straight from libOpenGL (Mesa exports them; no loader).
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

namespace engine::gl {

// Whether a real GL context is current on this thread. The window or offscreen backend sets it;
// textures and meshes upload lazily only while it is true.
bool ContextCurrent();
void SetContextCurrent(bool current);
// Bumped each time a context is made, so objects can tell their GL names belong to a dead one.
int ContextGeneration();

}  // namespace engine::gl
