// The GL back end (OpenGL 3.3 core or WebGL 2, gfx_gl_api.h). The back buffer is a framebuffer
// object of the chosen size whose row 0 is the top of the picture (the vertex shader flips y), so
// grabs and read-backs see the picture the way the show expects; present blits it, flipped and
// scaled, into the window.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/gfx_gl_api.h"
#include "platform/gfx_gl_shader.h"
#include "platform/gfx_gl_state.h"
#include "platform/gfx_internal.h"

namespace gfx::detail::gl {

// Runs the device's frames on GL. create opens the context and builds the uniform buffer, the back
// buffer and the vertex input, and most later calls make the context current first. Draws, clears
// and grabs target the back-buffer framebuffer. A call that binds another framebuffer (a
// texture's, or the window's) binds the back buffer again before it returns, so the next draw
// lands there. present copies the back buffer to the window with a blit that flips and scales it,
// and read-backs copy it to memory as it stands. All GL objects live in glState, which release
// deletes and resets.
GlState glState;

namespace {

GlState& g = glState;

// Binding point 0 is the one buildFfpProgram ties each program's Ffp block to. The storage is
// sized once here and rewritten whole at every draw.
void createUniformBuffer() {
    glGenBuffers(1, &g.uniformBuffer);
    glBindBuffer(GL_UNIFORM_BUFFER, g.uniformBuffer);
    glBufferData(GL_UNIFORM_BUFFER, sizeof(FfpUniforms), nullptr, GL_DYNAMIC_DRAW);
    glBindBufferBase(GL_UNIFORM_BUFFER, 0, g.uniformBuffer);
}

// Colour is a nearest-filtered RGBA8 texture, so grab can blit from it and present can scale it;
// depth is 16-bit. The framebuffer stays bound on return, so drawing targets it from the start.
// Returns false when the driver reports the pair incomplete.
bool createBackBuffer(int width, int height) {
    glGenTextures(1, &g.backColour);
    glBindTexture(GL_TEXTURE_2D, g.backColour);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGenRenderbuffers(1, &g.backDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, g.backDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, width, height);
    glGenFramebuffers(1, &g.backFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, g.backFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g.backColour, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, g.backDepth);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

// One vertex array and one buffer serve every draw. There is one sampler object per stage,
// carrying the sampler states that bindTextures writes.
void createVertexInput() {
    glGenVertexArrays(1, &g.vertexArray);
    glBindVertexArray(g.vertexArray);
    glGenBuffers(1, &g.vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, g.vertexBuffer);
    glGenSamplers(FFP_STAGES, g.samplers);
}

}  // namespace

bool create(const DeviceDesc& desc, std::string& error) {
    // Because the state starts empty, release (on the failure below) finds zero names for
    // everything this call has not yet made.
    g = GlState{};
    if (!openContext(desc, error)) return false;
    g.contextOpen = true;
    createUniformBuffer();
    if (!createBackBuffer(desc.width, desc.height)) {
        error = "cannot create the back buffer";
        release();
        return false;
    }
    createVertexInput();
    startContextStates();
    glFrontFace(GL_CCW);  // with y flipped in the shader, this is the device's clockwise front
    // Pixel transfers in both directions use rows packed with no padding to a multiple of 4 bytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    return true;
}

void release() {
    // Deleting needs the context current. Without an open context there is nothing to delete, and
    // the state is only reset. GL ignores deletion of zero names, so a partly built device goes
    // through the same path.
    if (g.contextOpen) {
        makeCurrent();
        releasePrograms();
        if (g.program) glDeleteProgram(g.program);
        glDeleteBuffers(1, &g.uniformBuffer);
        glDeleteBuffers(1, &g.vertexBuffer);
        glDeleteVertexArrays(1, &g.vertexArray);
        glDeleteSamplers(FFP_STAGES, g.samplers);
        glDeleteFramebuffers(1, &g.backFramebuffer);
        glDeleteTextures(1, &g.backColour);
        glDeleteRenderbuffers(1, &g.backDepth);
        closeContext();
    }
    g = GlState{};
}

void createTexture(TextureRecord& t) {
    makeCurrent();
    glGenTextures(1, &t.glTexture);
    glBindTexture(GL_TEXTURE_2D, t.glTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);  // only level 0 is ever sampled
    zeroTextureImage(t.glTexture, t.side);  // defined even where it is sampled before anything is uploaded
    // A render target gets its own framebuffer so grab can blit into it. The back buffer is bound
    // again afterwards so draws keep landing there.
    if (t.renderTarget) {
        glGenFramebuffers(1, &t.glFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, t.glFramebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.glTexture, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, g.backFramebuffer);
    }
}

void releaseTexture(TextureRecord& t) {
    makeCurrent();
    if (t.glFramebuffer) glDeleteFramebuffers(1, &t.glFramebuffer);
    if (t.glTexture) glDeleteTextures(1, &t.glTexture);
    // Zeroed so the record shows it owns no GL objects.
    t.glFramebuffer = t.glTexture = 0;
}

void uploadTexture(TextureRecord& t, const uint8_t* bits) {
    makeCurrent();
    glBindTexture(GL_TEXTURE_2D, t.glTexture);
    textureImage(t.side, bits, false);
}

void readTexture(TextureRecord& t) {
    makeCurrent();
    // A texture no grab writes has no framebuffer of its own: one is made for the read.
    GLuint framebuffer = t.glFramebuffer;
    if (!framebuffer) glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    if (!t.glFramebuffer)
        glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.glTexture, 0);
    readBgra(t.side, t.side, t.pixels.get());
    // The back buffer is restored as the read source, and a framebuffer made only for this read is
    // deleted.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, g.backFramebuffer);
    if (framebuffer != t.glFramebuffer) glDeleteFramebuffers(1, &framebuffer);
}

void clear(uint32_t flags, uint32_t colour, float z) {
    makeCurrent();
    glBindFramebuffer(GL_FRAMEBUFFER, g.backFramebuffer);
    // The scissor limits the clear to the viewport. It is switched off again after, so later draws
    // are not clipped.
    const Viewport& v = dev.viewport;
    glEnable(GL_SCISSOR_TEST);
    glScissor(static_cast<GLint>(v.x), static_cast<GLint>(v.y), static_cast<GLsizei>(v.width), static_cast<GLsizei>(v.height));
    GLbitfield mask = 0;
    if (flags & CLEAR_TARGET) {
        // colour is 0xAARRGGBB: 0x80FF0000 gives red 1, green 0, blue 0 and alpha 128/255.
        glClearColor(static_cast<float>((colour >> 16) & 255) / 255.0f, static_cast<float>((colour >> 8) & 255) / 255.0f,
                     static_cast<float>(colour & 255) / 255.0f, static_cast<float>(colour >> 24) / 255.0f);
        // glClear obeys the write masks, so both are opened here; applyPipelineState sets the
        // depth mask again at the next draw.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (flags & CLEAR_ZBUFFER) {
        clearDepth(z);
        glDepthMask(GL_TRUE);
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    glClear(mask);
    glDisable(GL_SCISSOR_TEST);
}

void beginScene() {
    makeCurrent();
    glBindFramebuffer(GL_FRAMEBUFFER, g.backFramebuffer);
}

void present() {
    // Offscreen there is no window, and the picture stays in the back buffer for read-backs.
    if (!presentsToWindow()) return;
    makeCurrent();
    int w = 0, h = 0;
    drawableSize(w, h);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, g.backFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Whatever the fitted picture does not cover is left black.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    int x0 = 0, y0 = 0, x1 = w, y1 = h;
    if (dev.desc.keepAspect) {
        // The projection is always 4:3: show it at 4:3, centred, whatever the window's shape.
        const int fitW = h * 4 / 3 <= w ? h * 4 / 3 : w;
        // A 1920 x 1080 window: 1080 * 4 / 3 = 1440 fits, so the picture is 1440 x 1080, spanning
        // x 240 to 1680. An 800 x 1000 window gives 800 x 600, spanning y 200 to 800.
        const int fitH = fitW * 3 / 4;
        x0 = (w - fitW) / 2;
        y0 = (h - fitH) / 2;
        x1 = x0 + fitW;
        y1 = y0 + fitH;
    }
    // The window's framebuffer has its first row at the bottom: flip while scaling.
    glBlitFramebuffer(0, 0, dev.desc.width, dev.desc.height, x0, y1, x1, y0, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    // Stored with a top-left origin: the 800 x 1000 case gives y = 1000 - 800 = 200.
    dev.presented = PictureRect{x0, h - y1, x1 - x0, y1 - y0};
    if (dev.presentOverlay) {
        // The overlay draws straight into the window at full size. applyPipelineState resets the
        // viewport at the next draw.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, w, h);
        dev.presentOverlay();
    }
    swapBuffers();
    glBindFramebuffer(GL_FRAMEBUFFER, g.backFramebuffer);
}

void draw(uint32_t primitive, uint32_t primitiveCount, const void* vertices, uint32_t stride) {
    makeCurrent();
    glBindFramebuffer(GL_FRAMEBUFFER, g.backFramebuffer);
    drawStreamed(primitive, primitiveCount, vertices, stride);
}

void grab(TextureRecord& target) {
    makeCurrent();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, g.backFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target.glFramebuffer);
    // The whole back buffer is scaled into the target's side-by-side square with nearest
    // filtering. The target must be a render target, whose framebuffer createTexture made.
    glBlitFramebuffer(0, 0, dev.desc.width, dev.desc.height, 0, 0, target.side, target.side, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, g.backFramebuffer);
}

void readBackBuffer(uint8_t* out) {
    makeCurrent();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, g.backFramebuffer);
    // Row 0 is already the top of the picture, so the bytes need no flip.
    readBgra(dev.desc.width, dev.desc.height, out);
}

void readBackBuffer(PixelOrder order, uint8_t* out) {
    makeCurrent();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, g.backFramebuffer);
    readPixels(order, dev.desc.width, dev.desc.height, out);
}

void finish() {
    makeCurrent();
    glFinish();
}

}  // namespace gfx::detail::gl
