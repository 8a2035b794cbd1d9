// The GL back end's objects, in one instance shared by its files: gfx_gl.cpp creates, binds and
// releases them; gfx_gl_draw.cpp draws with them. Not for the device front end.
#pragma once
#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <cstdint>

#include "platform/gfx_gl_shader.h"

namespace gfx::detail::gl {

struct GlState {
    SDL_Window* window = nullptr;     // the window presented into; null renders offscreen
    SDL_Window* ownWindow = nullptr;  // hidden window that carries an offscreen context
    SDL_GLContext context = nullptr;
    GLuint backFramebuffer = 0, backColour = 0, backDepth = 0;
    GLuint program = 0, uniformBuffer = 0;
    GLuint vertexArray = 0, vertexBuffer = 0;
    GLuint samplers[FFP_STAGES] = {};
    GLsizeiptr vertexBufferSize = 0;  // bytes the vertex buffer holds; it only grows
    FfpUniforms uniforms;
};
extern GlState glState;

// Resolves the stored states and draws the caller's vertices with glState's program, buffers and
// samplers, into whatever framebuffer is bound; the context must be current.
void drawStreamed(uint32_t primitive, uint32_t primitiveCount, const void* vertices, uint32_t stride);

}  // namespace gfx::detail::gl
