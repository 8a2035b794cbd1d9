// The GL back end's context in the browser: a WebGL 2 context on the page's canvas (emscripten's
// html5 API), and WebGL's side of gfx_gl_api.h. WebGL 2 has no B, G, R, A pixel transfers, no
// polygon modes and takes flat values from a triangle's last vertex; the functions below make up for
// each, so the pictures are the desktop's.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <vector>

#include "platform/gfx_gl_api.h"
#include "platform/os_web.h"

namespace gfx::detail::gl {
namespace {

struct WebContext {
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    bool presents = false;  // a device on the main window; offscreen, the canvas only carries the context
    GLuint flatIndices = 0;      // 3k+1, 3k+2, 3k: each triangle's first vertex last, in the same turn
    GLsizei flatIndexCount = 0;
    std::vector<uint8_t> pixels;  // a texture's or a frame's bytes in the other order
};
WebContext web;

// B, G, R, A to R, G, B, A and back: the same exchange of the first and third byte.
void swapRedBlue(const uint8_t* from, uint8_t* to, size_t pixels) {
    for (size_t i = 0; i < pixels * 4; i += 4) {
        const uint8_t b = from[i];
        to[i] = from[i + 2];
        to[i + 1] = from[i + 1];
        to[i + 2] = b;
        to[i + 3] = from[i + 3];
    }
}

uint8_t* scratch(size_t bytes) {
    if (web.pixels.size() < bytes) web.pixels.resize(bytes);
    return web.pixels.data();
}

// The index buffer grows to the largest flat draw met and stays.
void prepareFlatIndices(GLsizei vertexCount) {
    if (!web.flatIndices) glGenBuffers(1, &web.flatIndices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, web.flatIndices);
    if (vertexCount <= web.flatIndexCount) return;
    std::vector<GLuint> indices(static_cast<size_t>(vertexCount));
    for (GLuint k = 0; k + 2 < static_cast<GLuint>(vertexCount); k += 3) {
        indices[k] = k + 1;
        indices[k + 1] = k + 2;
        indices[k + 2] = k;
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)), indices.data(),
                 GL_STATIC_DRAW);
    web.flatIndexCount = vertexCount;
}

// Tells the page a picture was shown (it counts frames a second).
EM_JS(void, pagePresented, (), {
    if (Module.page && Module.page.presented) Module.page.presented();
});

}  // namespace

bool openContext(const DeviceDesc& desc, std::string& error) {
    web = WebContext{};
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    // The back buffer is a framebuffer object with its own depth; the canvas only receives the blit.
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_FALSE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    web.context = emscripten_webgl_create_context(os::CANVAS, &attributes);
    if (web.context <= 0) {
        error = "cannot create a WebGL 2 context on the page's canvas (the browser may not offer WebGL 2)";
        web = WebContext{};
        return false;
    }
    web.presents = desc.window != 0;
    makeCurrent();
    return true;
}

void closeContext() {
    if (web.context > 0) {
        makeCurrent();
        if (web.flatIndices) glDeleteBuffers(1, &web.flatIndices);
        emscripten_webgl_destroy_context(web.context);
    }
    web = WebContext{};
}

void makeCurrent() {
    if (emscripten_webgl_get_current_context() != web.context) emscripten_webgl_make_context_current(web.context);
}

bool presentsToWindow() { return web.presents; }

void drawableSize(int& width, int& height) { os::canvasDrawableSize(width, height); }

// The browser shows the canvas when the pass returns.
void swapBuffers() { pagePresented(); }

void startContextStates() {}

void textureImage(int side, const uint8_t* bgra, bool allocate) {
    const uint8_t* rgba = nullptr;
    if (bgra) {
        const size_t pixels = static_cast<size_t>(side) * static_cast<size_t>(side);
        uint8_t* out = scratch(pixels * 4);
        swapRedBlue(bgra, out, pixels);
        rgba = out;
    }
    if (allocate) glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, side, side, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    else glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, side, side, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

// WebGL gives a texture made without data zeros.
void zeroTextureImage(GLuint, int side) { textureImage(side, nullptr, true); }

void readBgra(int width, int height, uint8_t* out) {
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out);
    swapRedBlue(out, out, static_cast<size_t>(width) * static_cast<size_t>(height));
}

void readPixels(PixelOrder order, int width, int height, uint8_t* out) {
    if (order == PixelOrder::Rgba) {
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out);
        return;
    }
    // WebGL reads R, G, B, A only: pack the rows to three bytes a pixel.
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    uint8_t* rgba = scratch(pixels * 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    for (size_t i = 0; i < pixels; ++i)
        for (size_t c = 0; c < 3; ++c) out[i * 3 + c] = rgba[i * 4 + c];
}

void vertexColourAttribute(GLuint index, GLsizei stride, const void* offset) {
    glVertexAttribPointer(index, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, offset);
}

// WebGL has no polygon modes: everything is drawn solid (only the authoring mode, which does not run
// in the browser, asks for another).
void setFillMode(uint32_t) {}

void drawTriangles(GLsizei vertexCount, bool flat) {
    if (!flat) {
        glDrawArrays(GL_TRIANGLES, 0, vertexCount);
        return;
    }
    prepareFlatIndices(vertexCount);
    glDrawElements(GL_TRIANGLES, vertexCount, GL_UNSIGNED_INT, nullptr);
}

void clearDepth(float z) { glClearDepthf(z); }

void depthRange(float nearZ, float farZ) { glDepthRangef(nearZ, farZ); }

}  // namespace gfx::detail::gl
