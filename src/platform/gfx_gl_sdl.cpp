// The GL back end's context on the desktop: an OpenGL 3.3 core context from SDL2, on the os window
// or, offscreen, on a hidden window of its own; and desktop GL's side of gfx_gl_api.h.
#include <SDL2/SDL.h>
#include <sys/mman.h>

#include "platform/gfx_gl_api.h"
#include "platform/gfx_gl_state.h"
#include "platform/os_sdl.h"

namespace gfx::detail::gl {
namespace {

struct SdlContext {
    SDL_Window* window = nullptr;     // the window presented into; null renders offscreen
    SDL_Window* ownWindow = nullptr;  // hidden window that carries an offscreen context
    SDL_GLContext context = nullptr;
};
SdlContext sdl;

bool startVideo(std::string& error) {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    if (os::startSdlVideo()) return true;
    // No display: render through EGL without any window system.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (os::startSdlVideo()) return true;
    error = std::string("cannot start video: ") + SDL_GetError();
    return false;
}

void askForCoreContext() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
}

}  // namespace

bool openContext(const DeviceDesc& desc, std::string& error) {
    sdl = SdlContext{};
    sdl.window = os::sdlWindow(desc.window);
    if (!sdl.window) {
        if (!startVideo(error)) return false;
        askForCoreContext();
        sdl.ownWindow = SDL_CreateWindow("vortelle offscreen", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!sdl.ownWindow) {
            error = std::string("cannot create an offscreen GL surface: ") + SDL_GetError();
            return false;
        }
    }
    askForCoreContext();
    sdl.context = SDL_GL_CreateContext(sdl.window ? sdl.window : sdl.ownWindow);
    if (!sdl.context) {
        error = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
        closeContext();
        return false;
    }
    makeCurrent();
    if (sdl.window) SDL_GL_SetSwapInterval(desc.vsync ? 1 : 0);  // may be unsupported; ignored
    return true;
}

void closeContext() {
    if (sdl.context) SDL_GL_DeleteContext(sdl.context);
    if (sdl.ownWindow) SDL_DestroyWindow(sdl.ownWindow);
    sdl = SdlContext{};
}

void makeCurrent() {
    SDL_Window* w = sdl.window ? sdl.window : sdl.ownWindow;
    if (SDL_GL_GetCurrentContext() != sdl.context) SDL_GL_MakeCurrent(w, sdl.context);
}

bool presentsToWindow() { return sdl.window != nullptr; }

void drawableSize(int& width, int& height) { SDL_GL_GetDrawableSize(sdl.window, &width, &height); }

void swapBuffers() { SDL_GL_SwapWindow(sdl.window); }

void startContextStates() {
    glProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
    glState.clearTexture = epoxy_gl_version() >= 44 || epoxy_has_gl_extension("GL_ARB_clear_texture");
}

void textureImage(int side, const uint8_t* bgra, bool allocate) {
    if (allocate) glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, side, side, 0, GL_BGRA, GL_UNSIGNED_BYTE, bgra);
    else glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, side, side, GL_BGRA, GL_UNSIGNED_BYTE, bgra);
}

namespace {

// Zeros to give a new texture its first contents: read-only anonymous pages, which are all the
// system's one zero page, so that even the largest texture's zeros take no memory. Kept for the
// run and grown when a larger texture asks; null only when the mapping fails.
const uint8_t* zeroPixels(size_t bytes) {
    static void* zeros = nullptr;
    static size_t mapped = 0;
    if (bytes <= mapped) return static_cast<const uint8_t*>(zeros);
    if (zeros) munmap(zeros, mapped);
    zeros = mmap(nullptr, bytes, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    mapped = zeros == MAP_FAILED ? 0 : bytes;
    if (zeros == MAP_FAILED) zeros = nullptr;
    return static_cast<const uint8_t*>(zeros);
}

}  // namespace

// The driver's clear where it has one (nothing to read), otherwise an upload of the zero pages.
void zeroTextureImage(GLuint texture, int side) {
    if (glState.clearTexture) {
        textureImage(side, nullptr, true);
        glClearTexImage(texture, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);  // null data: zeros
        return;
    }
    textureImage(side, zeroPixels(static_cast<size_t>(side) * static_cast<size_t>(side) * 4), true);
}

void readBgra(int width, int height, uint8_t* out) {
    glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_BYTE, out);
}

void readPixels(PixelOrder order, int width, int height, uint8_t* out) {
    // Rows of 3-byte pixels are packed, not padded to 4 bytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, order == PixelOrder::Rgb ? GL_RGB : GL_RGBA, GL_UNSIGNED_BYTE, out);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
}

void vertexColourAttribute(GLuint index, GLsizei stride, const void* offset) {
    glVertexAttribPointer(index, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride, offset);
}

void setFillMode(uint32_t fill) {
    glPolygonMode(GL_FRONT_AND_BACK, fill == FILL_POINT ? GL_POINT : fill == FILL_WIREFRAME ? GL_LINE : GL_FILL);
}

// The context draws with the first vertex's flat values (startContextStates).
void drawTriangles(GLsizei vertexCount, bool) { glDrawArrays(GL_TRIANGLES, 0, vertexCount); }

void clearDepth(float z) { glClearDepth(z); }

void depthRange(float nearZ, float farZ) { glDepthRange(nearZ, farZ); }

}  // namespace gfx::detail::gl
