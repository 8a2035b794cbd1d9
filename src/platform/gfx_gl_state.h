// The GL back end's objects, in one instance shared by its files: gfx_gl.cpp creates, binds and
// releases them; gfx_gl_program.cpp builds the shader programs; gfx_gl_draw.cpp draws with them.
// The context itself belongs to the file of the GL built (gfx_gl_api.h).
// Not for the device front end.
#pragma once
#include <cstdint>
#include <string>

#include "platform/gfx_gl_api.h"
#include "platform/gfx_gl_shader.h"

namespace gfx::detail::gl {

// The generated programs, one per key met so far; a key past the last slot draws with the general
// program. The built-in show meets a few dozen keys.
constexpr int FFP_PROGRAM_SLOTS = 96;
struct ProgramCache {
    FfpKey keys[FFP_PROGRAM_SLOTS];
    GLuint programs[FFP_PROGRAM_SLOTS];  // 0: the pair did not build; the general program draws the key
    int size = 0;
    int last = -1;     // the slot the previous draw used, tried first
    int compiles = 0;  // pairs built since the device was created
};

struct GlState {
    bool contextOpen = false;
    GLuint backFramebuffer = 0, backColour = 0, backDepth = 0;
    GLuint program = 0, uniformBuffer = 0;  // the general program: 0 until a draw needs it
    bool programTried = false;               // its build was tried (it stays 0 when that failed)
    GLuint vertexArray = 0, vertexBuffer = 0;
    GLuint samplers[FFP_STAGES] = {};
    GLsizeiptr vertexBufferSize = 0;  // bytes the vertex buffer holds; it only grows
    FfpUniforms uniforms;
    ProgramCache programs;
    bool generalOnly = false;  // every draw with the general program (tests compare the two)
    bool clearTexture = false;  // desktop GL clears a new texture itself (GL 4.4 or ARB_clear_texture)
};
extern GlState glState;

// Compiles and links a vertex and a fragment source into a program bound to the uniform block and
// the stage samplers; 0 with `error` set when either fails.
GLuint buildFfpProgram(const ShaderSource& vertex, const ShaderSource& fragment, std::string& error);
// The program that draws `key`: the cached one, built on first use (a few tens of milliseconds on
// llvmpipe), or the general program when the key has no slot or its pair did not build.
GLuint programFor(const FfpKey& key);
// The general program, built the first time it is asked for: a device whose keys all have their own
// program never compiles it. 0 when it does not build.
GLuint generalProgram();
void releasePrograms();

// Resolves the stored states and draws the caller's vertices with glState's program, buffers and
// samplers, into whatever framebuffer is bound; the context must be current.
void drawStreamed(uint32_t primitive, uint32_t primitiveCount, const void* vertices, uint32_t stride);

}  // namespace gfx::detail::gl
