// The shader programs of the GL back end: the general pair and one generated pair per key, each
// built the first time a draw needs it and kept until the device goes.
#include <cstdio>
#include <cstring>

#include "platform/gfx_gl_api.h"
#include "platform/gfx_gl_shader.h"
#include "platform/gfx_gl_state.h"

namespace gfx::detail::gl {
namespace {

// Compiles, links and caches the back end's shader programs. programFor turns an FfpKey into a
// program: it checks the last key hit, then searches the cache linearly, and on a miss generates
// sources with writeFfpMains and builds them. A key whose program cannot be built, or that finds
// the cache full, falls back to the general program, which is built once from the shared sources.
// Each program built here has its Ffp block on binding 0 and its three stage samplers on units 0
// to 2, matching what the device binds at each draw.
GLuint compile(GLenum type, const ShaderSource& source, std::string& error) {
    GLuint shader = glCreateShader(type);
    const char* const texts[] = {source.common, source.main};
    glShaderSource(shader, 2, texts, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    // Only the first failure's log is kept; a later failure finds error already set and leaves it.
    if (!ok && error.empty()) {
        char log[2048];
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = std::string("shader compilation failed: ") + log;
    }
    return shader;
}

GLuint buildForKey(const FfpKey& key) {
    // Static: a draw never nests, and the frame path allocates nothing.
    static char vertex[FFP_SOURCE_CAPACITY], fragment[FFP_SOURCE_CAPACITY];
    // A failed write gives 0, which programFor stores and answers with the general program.
    if (!writeFfpMains(key, vertex, fragment)) return 0;
    std::string error;
    ++glState.programs.compiles;
    return buildFfpProgram({FFP_VERTEX_SHADER.common, vertex}, {FFP_FRAGMENT_SHADER.common, fragment}, error);
}

}  // namespace

GLuint buildFfpProgram(const ShaderSource& vertexSource, const ShaderSource& fragmentSource, std::string& error) {
    GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, error);
    // Both stages are compiled even when the first fails, but linking is skipped once error is
    // set.
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    GLuint program = 0;
    if (error.empty()) {
        program = glCreateProgram();
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        glLinkProgram(program);
    }
    // The shaders are only flagged here; GL frees them once no program holds them.
    glDeleteShader(vs);
    glDeleteShader(fs);
    if (!program) return 0;
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        error = std::string("shader link failed: ") + log;
        glDeleteProgram(program);
        return 0;
    }
    glUseProgram(program);
    glUniformBlockBinding(program, glGetUniformBlockIndex(program, "Ffp"), 0);
    // A generated program declares every sampler, used or not, so each location exists.
    glUniform1i(glGetUniformLocation(program, "stageTexture0"), 0);
    glUniform1i(glGetUniformLocation(program, "stageTexture1"), 1);
    glUniform1i(glGetUniformLocation(program, "stageTexture2"), 2);
    return program;
}

GLuint generalProgram() {
    // The build is tried once: a failed build is not retried and returns 0 from then on.
    if (glState.programTried) return glState.program;
    glState.programTried = true;
    std::string error;
    glState.program = buildFfpProgram(FFP_VERTEX_SHADER, FFP_FRAGMENT_SHADER, error);
    if (!glState.program) std::fprintf(stderr, "vortelle: the general shader program: %s\n", error.c_str());
    return glState.program;
}

GLuint programFor(const FfpKey& key) {
    ProgramCache& c = glState.programs;
    if (glState.generalOnly) return generalProgram();
    // Repeated draws with the same key skip the search.
    if (c.last >= 0 && std::memcmp(&c.keys[c.last], &key, sizeof key) == 0)
        return c.programs[c.last] ? c.programs[c.last] : generalProgram();
    int slot = 0;
    while (slot < c.size && std::memcmp(&c.keys[slot], &key, sizeof key) != 0) ++slot;
    // Once the cache is full, nothing more is built, and new keys use the general program.
    if (slot == FFP_PROGRAM_SLOTS) return generalProgram();
    if (slot == c.size) {
        c.keys[slot] = key;
        // A failed build stores 0, so that key is never built again.
        c.programs[slot] = buildForKey(key);
        ++c.size;
    }
    c.last = slot;
    return c.programs[slot] ? c.programs[slot] : generalProgram();
}

void releasePrograms() {
    ProgramCache& c = glState.programs;
    for (int i = 0; i < c.size; ++i)
        if (c.programs[i]) glDeleteProgram(c.programs[i]);
    // The general program is not deleted here; release deletes it.
    c = ProgramCache{};
}

}  // namespace gfx::detail::gl
