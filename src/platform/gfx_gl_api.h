// The GL that the GL back end draws with: OpenGL 3.3 core through libepoxy on the desktop, WebGL 2
// (OpenGL ES 3.0) in the browser. The back end's files include this in place of a GL header and use
// only what both have; the context, and the few things one of them lacks, are the functions below,
// written once for each GL: gfx_gl_sdl.cpp (SDL2's window and context, desktop GL) and gfx_gl_web.cpp
// (the page's canvas, WebGL 2). The build compiles one of the two.
#pragma once
#include <cstdint>
#include <string>

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
// GLSL ES 3.00 at full precision (a fragment shader has no float precision of its own). WebGL has
// no B, G, R, A vertex format: the colour's bytes arrive in memory order and are put in order here.
#define GFX_GLSL_PROLOGUE                                                                \
    "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2D;\n" \
    "#define inColour inColourBytes.bgra\n"
#else
#include <epoxy/gl.h>
// The vertex format reads the colour's B, G, R, A bytes in order itself.
#define GFX_GLSL_PROLOGUE "#version 330 core\n#define inColour inColourBytes\n"
#endif

#include "platform/gfx.h"

namespace gfx::detail::gl {

// ---- The context ----------------------------------------------------------------------------------
// Creates the context for `desc` (on its window, or offscreen) and makes it current. False with the
// reason in `error`, leaving nothing open.
bool openContext(const DeviceDesc& desc, std::string& error);
void closeContext();
void makeCurrent();
// Whether present has a window to show the picture in (false offscreen).
bool presentsToWindow();
// The window's framebuffer in pixels (framebuffer 0), as present fills it.
void drawableSize(int& width, int& height);
// Shows what present drew into framebuffer 0.
void swapBuffers();

// ---- What one of the two GLs lacks ----------------------------------------------------------------
// States set once on a new context (and what the GL offers, in glState).
void startContextStates();
// Level 0 of the bound 2D texture, `side` square, from B, G, R, A bytes with row 0 first; `allocate`
// makes the level (its content undefined where `bgra` is null), otherwise it is overwritten.
void textureImage(int side, const uint8_t* bgra, bool allocate);
// Makes level 0 of `texture`, the bound 2D texture, `side` square, all zeros, with no zeros of its
// own to read.
void zeroTextureImage(GLuint texture, int side);
// Reads the bound read framebuffer as B, G, R, A bytes, rows packed, row 0 first.
void readBgra(int width, int height, uint8_t* out);
// Reads it in `order` (3 or 4 bytes a pixel), rows packed.
void readPixels(PixelOrder order, int width, int height, uint8_t* out);
// The vertex colour attribute: 0xAARRGGBB stored as bytes B, G, R, A at `offset`.
void vertexColourAttribute(GLuint index, GLsizei stride, const void* offset);
// RS_FILLMODE's point, wireframe or solid.
void setFillMode(uint32_t fill);
// Draws the triangle list of the bound vertex array; `flat`: each triangle's colour is its first
// vertex's, which flat-shaded content is made for (GL's own rule takes the last).
void drawTriangles(GLsizei vertexCount, bool flat);
void clearDepth(float z);
void depthRange(float nearZ, float farZ);

}  // namespace gfx::detail::gl
