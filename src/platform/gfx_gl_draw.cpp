// Drawing on the GL back end: the stored states are resolved into GL state and the shader's
// uniform block at each draw, and the caller's vertices are streamed into one buffer.
#include <cmath>
#include <cstring>

#include "platform/gfx_gl_api.h"
#include "platform/gfx_gl_shader.h"
#include "platform/gfx_gl_state.h"
#include "platform/gfx_internal.h"

namespace gfx::detail::gl {
namespace {

// Turns the device's stored states into one draw. fillUniforms copies matrices, material, lights,
// fog, alpha test and stage states into the uniform block. shaderKey reduces that block to the key
// that picks a program, and applyPipelineState and bindTextures set the fixed GL state and the
// textures. drawStreamed runs these in that order, then copies the vertices into the shared vertex
// buffer and draws. Matrices are row-vector, 16 floats, and state words that hold floats are
// reinterpreted bit for bit. Because the key is read from the filled uniforms, the uniforms must
// be filled first.
float bitsToFloat(uint32_t u) {
    float f;
    std::memcpy(&f, &u, sizeof f);
    return f;
}

void colourToVec(const Colour& c, float out[4]) {
    out[0] = c.r;
    out[1] = c.g;
    out[2] = c.b;
    out[3] = c.a;
}

// Converts to red, green, blue and alpha in 0..1: 0xFF336699 gives 0.2, 0.4, 0.6 and 1.
void argbToVec(uint32_t argb, float out[4]) {
    out[0] = static_cast<float>((argb >> 16) & 255) / 255.0f;
    out[1] = static_cast<float>((argb >> 8) & 255) / 255.0f;
    out[2] = static_cast<float>(argb & 255) / 255.0f;
    out[3] = static_cast<float>(argb >> 24) / 255.0f;
}

// Row-vector matrices: out = a * b.
void multiply(const float a[16], const float b[16], float out[16]) {
    // Element (r, c) is row r of a dotted with column c of b. out is written while a and b are
    // still being read, so it must not share memory with either.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += a[r * 4 + k] * b[k * 4 + c];
            out[r * 4 + c] = sum;
        }
}

// Inverse transpose of the upper 3x3, as a 4x4 whose memory GLSL reads column by column.
void normalMatrix(const float m[16], float out[16]) {
    const double a = m[0], b = m[1], c = m[2], d = m[4], e = m[5], f = m[6], g3 = m[8], h = m[9], i = m[10];
    const double det = a * (e * i - f * h) - b * (d * i - f * g3) + c * (d * h - e * g3);
    // A singular matrix (det 0) gives an all-zero 3x3, so normals come out zero rather than
    // infinite.
    const double k = det != 0.0 ? 1.0 / det : 0.0;
    // Rows of the inverse of the row-vector matrix; the normal is then n * inverse^T, which in
    // column-major memory is the inverse itself laid out row by row.
    const double inv[9] = {(e * i - f * h) * k, (c * h - b * i) * k, (b * f - c * e) * k,
                           (f * g3 - d * i) * k, (a * i - c * g3) * k, (c * d - a * f) * k,
                           (d * h - e * g3) * k, (b * g3 - a * h) * k, (a * e - b * d) * k};
    std::memset(out, 0, 16 * sizeof(float));
    // Fills the upper-left 3x3 of out from inv; the rest stays zero apart from the final 1.
    for (int r = 0; r < 3; ++r)
        for (int col = 0; col < 3; ++col) out[r * 4 + col] = static_cast<float>(inv[col * 3 + r]);
    out[15] = 1.0f;
}

void transformPoint(const float m[16], const Vec3& v, float out[3]) {
    // The point is a row vector times m: rows 0 to 2 scale x, y and z, and elements 12 to 14 add
    // the translation. transformDirection leaves that translation out.
    for (int c = 0; c < 3; ++c) out[c] = v.x * m[c] + v.y * m[4 + c] + v.z * m[8 + c] + m[12 + c];
}

void transformDirection(const float m[16], const Vec3& v, float out[3]) {
    for (int c = 0; c < 3; ++c) out[c] = v.x * m[c] + v.y * m[4 + c] + v.z * m[8 + c];
}

int materialSource(uint32_t source, bool colourVertex) {
    // 1 reads the vertex colour and 0 the material; it is 1 only when RS_COLORVERTEX is on and the
    // source is MCS_COLOR1.
    return colourVertex && source == MCS_COLOR1 ? 1 : 0;
}

int texCoordGeneration(uint32_t index) {
    // Only the upper 16 bits choose a generation mode; the lower bits, the coordinate index, play
    // no part here.
    switch (index & 0xFFFF0000u) {
        case TCI_CAMERASPACENORMAL: return 1;
        case TCI_CAMERASPACEPOSITION: return 2;
        case TCI_CAMERASPACEREFLECTIONVECTOR: return 3;
        case TCI_SPHEREMAP: return 4;
        default: return 0;
    }
}

void fillLights(FfpUniforms& u) {
    int n = 0;
    // Enabled lights are packed into the first slots in index order. With lights 0 and 3 enabled,
    // they land in slots 0 and 1, and the count (2) goes to fog[2].
    for (int i = 0; i < LIGHT_COUNT; ++i) {
        if (!dev.lightEnabled[i]) continue;
        const Light& l = dev.lights[i];
        colourToVec(l.diffuse, u.lightDiffuse[n]);
        colourToVec(l.specular, u.lightSpecular[n]);
        colourToVec(l.ambient, u.lightAmbient[n]);
        transformPoint(dev.view, l.position, u.lightPosition[n]);
        // The position's fourth component carries the light type.
        u.lightPosition[n][3] = static_cast<float>(l.type);
        float d[3];
        transformDirection(dev.view, l.direction, d);
        const float len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        // Stored as the unit vector pointing back towards the light, opposite its direction of
        // travel. A zero direction stays zero instead of dividing by zero.
        for (int c = 0; c < 3; ++c) u.lightDirection[n][c] = len > 0 ? -d[c] / len : 0.0f;
        u.lightAttenuation[n][0] = l.attenuation0;
        u.lightAttenuation[n][1] = l.attenuation1;
        u.lightAttenuation[n][2] = l.attenuation2;
        // The range rides in the fourth attenuation slot.
        u.lightAttenuation[n][3] = l.range;
        ++n;
    }
    u.fog[2] = n;
}

void fillStages(FfpUniforms& u) {
    for (int s = 0; s < FFP_STAGES; ++s) {
        const uint32_t* st = dev.stageStates[s];
        u.stageColour[s][0] = static_cast<int32_t>(st[TSS_COLOROP]);
        u.stageColour[s][1] = static_cast<int32_t>(st[TSS_COLORARG1]);
        u.stageColour[s][2] = static_cast<int32_t>(st[TSS_COLORARG2]);
        // The fourth colour entry flags a stage with a texture bound; the fourth alpha entry holds
        // its coordinate generation mode.
        u.stageColour[s][3] = record(dev.stageTextures[s]) ? 1 : 0;
        u.stageAlpha[s][0] = static_cast<int32_t>(st[TSS_ALPHAOP]);
        u.stageAlpha[s][1] = static_cast<int32_t>(st[TSS_ALPHAARG1]);
        u.stageAlpha[s][2] = static_cast<int32_t>(st[TSS_ALPHAARG2]);
        u.stageAlpha[s][3] = texCoordGeneration(st[TSS_TEXCOORDINDEX]);
        // The four bump-matrix states hold float bits and are reinterpreted, not converted.
        for (int k = 0; k < 4; ++k) u.bumpMatrix[s][k] = bitsToFloat(st[TSS_BUMPENVMAT00 + static_cast<uint32_t>(k)]);
    }
}

void fillUniforms(FfpUniforms& u) {
    const uint32_t* states = dev.renderStates;
    float worldView[16];
    // World then view, as row vectors take them: a vertex v becomes v * world * view.
    multiply(dev.world, dev.view, worldView);
    std::memcpy(u.worldView, worldView, sizeof worldView);
    std::memcpy(u.projection, dev.projection, sizeof u.projection);
    normalMatrix(worldView, u.normalMatrix);
    colourToVec(dev.material.diffuse, u.matDiffuse);
    colourToVec(dev.material.ambient, u.matAmbient);
    colourToVec(dev.material.specular, u.matSpecular);
    colourToVec(dev.material.emissive, u.matEmissive);
    argbToVec(states[RS_AMBIENT], u.globalAmbient);
    argbToVec(states[RS_FOGCOLOR], u.fogColour);
    u.params[0] = dev.material.power;
    // Fog start, end and density are floats stored bit for bit in the state words.
    u.params[1] = bitsToFloat(states[RS_FOGSTART]);
    u.params[2] = bitsToFloat(states[RS_FOGEND]);
    u.params[3] = bitsToFloat(states[RS_FOGDENSITY]);
    // One pixel as a fraction of the viewport; 0 for an empty viewport, so there is no division by
    // zero.
    u.pixelShift[0] = dev.viewport.width ? 1.0f / static_cast<float>(dev.viewport.width) : 0.0f;
    u.pixelShift[1] = dev.viewport.height ? 1.0f / static_cast<float>(dev.viewport.height) : 0.0f;
    u.lighting[0] = states[RS_LIGHTING] != 0;
    u.lighting[1] = states[RS_SPECULARENABLE] != 0;
    u.lighting[2] = states[RS_NORMALIZENORMALS] != 0;
    u.lighting[3] = states[RS_LOCALVIEWER] != 0;
    u.fog[0] = states[RS_FOGENABLE] != 0;
    // The table fog mode wins when it is set; otherwise the vertex fog mode is used.
    u.fog[1] = static_cast<int32_t>(states[RS_FOGTABLEMODE] != FOG_NONE ? states[RS_FOGTABLEMODE]
                                                                    : states[RS_FOGVERTEXMODE]);
    u.fog[3] = states[RS_SHADEMODE] == SHADE_FLAT;
    u.alphaTest[0] = states[RS_ALPHATESTENABLE] != 0;
    u.alphaTest[1] = static_cast<int32_t>(states[RS_ALPHAFUNC]);
    // Only the low byte of the alpha reference counts.
    u.alphaTest[2] = static_cast<int32_t>(states[RS_ALPHAREF] & 255);
    const bool colourVertex = states[RS_COLORVERTEX] != 0;
    u.sources[0] = materialSource(states[RS_DIFFUSEMATERIALSOURCE], colourVertex);
    u.sources[1] = materialSource(states[RS_SPECULARMATERIALSOURCE], colourVertex);
    u.sources[2] = materialSource(states[RS_AMBIENTMATERIALSOURCE], colourVertex);
    u.sources[3] = materialSource(states[RS_EMISSIVEMATERIALSOURCE], colourVertex);
    fillLights(u);
    fillStages(u);
}

// The ops the shaders name; any other combines as SELECTARG1 in both shaders.
uint8_t keyOp(uint32_t op, bool colour) {
    const bool named = (op >= TOP_DISABLE && op <= TOP_SUBTRACT) || (colour && op == TOP_BUMPENVMAP);
    // An alpha BUMPENVMAP, like any op above TOP_SUBTRACT, therefore keys and combines as
    // SELECTARG1.
    return static_cast<uint8_t>(named ? op : TOP_SELECTARG1);
}

// The shaders' argument classes: the low four bits select, and all but three read CURRENT.
uint8_t keyArgument(uint32_t a) {
    // Bits above the low four are dropped, so an argument carrying them keys as its bare class.
    switch (a & 15) {
        case TA_DIFFUSE: return 0;
        case TA_TEXTURE: return 2;
        case 4: return 3;  // specular
        default: return 1;
    }
}

FfpStageKey stageKey(const FfpUniforms& u, int s) {
    // Zero-filled first, so any field an early return skips holds 0 in every key that skips it.
    FfpStageKey k{};
    k.colourOp = keyOp(static_cast<uint32_t>(u.stageColour[s][0]), true);
    k.textured = static_cast<uint8_t>(u.stageColour[s][3]);
    // An untextured stage keys its coordinate mode as 0, so the mode cannot split keys where no
    // texture is read.
    k.texCoord = k.textured ? static_cast<uint8_t>(u.stageAlpha[s][3]) : 0;
    if (k.colourOp == TOP_BUMPENVMAP) return k;  // only the texel's red and green count
    // An argument the op ignores stays CURRENT, so such stages share a key.
    k.colourArg1 = k.colourOp == TOP_SELECTARG2 ? 1 : keyArgument(static_cast<uint32_t>(u.stageColour[s][1]));
    k.colourArg2 = k.colourOp == TOP_SELECTARG1 ? 1 : keyArgument(static_cast<uint32_t>(u.stageColour[s][2]));
    k.alphaOp = keyOp(static_cast<uint32_t>(u.stageAlpha[s][0]), false);
    // With the alpha op disabled, its arguments stay 0.
    if (k.alphaOp == TOP_DISABLE) return k;
    k.alphaArg1 = k.alphaOp == TOP_SELECTARG2 ? 1 : keyArgument(static_cast<uint32_t>(u.stageAlpha[s][1]));
    k.alphaArg2 = k.alphaOp == TOP_SELECTARG1 ? 1 : keyArgument(static_cast<uint32_t>(u.stageAlpha[s][2]));
    return k;
}

// The key of the states just written into the uniforms.
FfpKey shaderKey(const FfpUniforms& u) {
    FfpKey key{};
    // Stages are counted up to the first disabled colour op. Later stages, whatever they hold, do
    // not enter the key.
    while (key.stageCount < FFP_STAGES && static_cast<uint32_t>(u.stageColour[key.stageCount][0]) != TOP_DISABLE) {
        key.stages[key.stageCount] = stageKey(u, key.stageCount);
        ++key.stageCount;
    }
    key.lighting = static_cast<uint8_t>(u.lighting[0]);
    key.specular = static_cast<uint8_t>(u.lighting[1]);
    key.flat = static_cast<uint8_t>(u.fog[3]);
    // A fog mode the shaders do not name leaves the factor 1; a compare function they do not name passes.
    const auto fogMode = static_cast<uint32_t>(u.fog[1]);
    const bool namedFog = fogMode >= FOG_EXP && fogMode <= FOG_LINEAR;
    // 0 means fog off; otherwise the key is 1 plus the mode, and a mode the shaders do not name
    // keys as 1 + FOG_NONE.
    key.fog = u.fog[0] ? static_cast<uint8_t>(1 + (namedFog ? fogMode : FOG_NONE)) : 0;
    const auto alphaFunc = static_cast<uint32_t>(u.alphaTest[1]);
    const bool decides = alphaFunc >= CMP_NEVER && alphaFunc < CMP_ALWAYS;
    // A disabled test and CMP_ALWAYS, which always passes, both key as 0.
    key.alphaFunc = u.alphaTest[0] && decides ? static_cast<uint8_t>(alphaFunc) : 0;
    return key;
}

GLenum compareFunction(uint32_t f) {
    static const GLenum table[] = {GL_ALWAYS, GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL,
                                   GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
    // Index 0 and values of 8 and above give GL_ALWAYS.
    return f < 9 ? table[f] : GL_ALWAYS;
}

GLenum blendFactor(uint32_t b) {
    static const GLenum table[] = {GL_ONE, GL_ZERO, GL_ONE, GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR,
                                   GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_DST_ALPHA,
                                   GL_ONE_MINUS_DST_ALPHA, GL_DST_COLOR, GL_ONE_MINUS_DST_COLOR,
                                   GL_SRC_ALPHA_SATURATE};
    // Values of 12 and above fall back to GL_ONE.
    return b < 12 ? table[b] : GL_ONE;
}

GLenum blendEquation(uint32_t op) {
    static const GLenum table[] = {GL_FUNC_ADD, GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT,
                                   GL_MIN, GL_MAX};
    // Values of 6 and above fall back to GL_FUNC_ADD.
    return op < 6 ? table[op] : GL_FUNC_ADD;
}

// Any filter at or above TEXF_LINEAR samples linearly. Mipmap filters play no part, since
// createTexture limits textures to level 0.
GLint filter(uint32_t f) { return f >= TEXF_LINEAR ? GL_LINEAR : GL_NEAREST; }

void applyPipelineState() {
    const uint32_t* states = dev.renderStates;
    const Viewport& v = dev.viewport;
    // Set at every draw, because present's overlay leaves the viewport at the window's size.
    glViewport(static_cast<GLint>(v.x), static_cast<GLint>(v.y), static_cast<GLsizei>(v.width),
               static_cast<GLsizei>(v.height));
    depthRange(v.minZ, v.maxZ);
    if (states[RS_ZENABLE]) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(compareFunction(states[RS_ZFUNC]));
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    // The depth write mask is set even with the test off, which undoes clear's forced GL_TRUE.
    glDepthMask(states[RS_ZWRITEENABLE] ? GL_TRUE : GL_FALSE);
    if (states[RS_ALPHABLENDENABLE]) {
        glEnable(GL_BLEND);
        glBlendEquation(blendEquation(states[RS_BLENDOP]));
        glBlendFunc(blendFactor(states[RS_SRCBLEND]), blendFactor(states[RS_DESTBLEND]));
    } else {
        glDisable(GL_BLEND);
    }
    // Only CULL_CW and CULL_CCW cull: CULL_NONE and any other value a caller passes cull nothing.
    if (states[RS_CULLMODE] == CULL_CW || states[RS_CULLMODE] == CULL_CCW) {
        glEnable(GL_CULL_FACE);
        // create's glFrontFace(GL_CCW) makes GL's front faces the device's clockwise ones, so
        // CULL_CW culls GL_FRONT.
        glCullFace(states[RS_CULLMODE] == CULL_CW ? GL_FRONT : GL_BACK);
    } else {
        glDisable(GL_CULL_FACE);
    }
    setFillMode(states[RS_FILLMODE]);
}

void bindTextures(const GLuint samplers[FFP_STAGES]) {
    for (int s = 0; s < FFP_STAGES; ++s) {
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(s));
        const TextureRecord* t = record(dev.stageTextures[s]);
        // Every stage is bound at each draw. A stage with no texture gets 0, so no texture from an
        // earlier draw lingers on its unit.
        glBindTexture(GL_TEXTURE_2D, t ? t->glTexture : 0);
        const uint32_t* ss = dev.samplerStates[s];
        glSamplerParameteri(samplers[s], GL_TEXTURE_MAG_FILTER, filter(ss[SAMP_MAGFILTER]));
        glSamplerParameteri(samplers[s], GL_TEXTURE_MIN_FILTER, filter(ss[SAMP_MINFILTER]));
        // Wrapping is always repeat, and the sampler objects override the textures' own
        // parameters.
        glSamplerParameteri(samplers[s], GL_TEXTURE_WRAP_S, GL_REPEAT);
        glSamplerParameteri(samplers[s], GL_TEXTURE_WRAP_T, GL_REPEAT);
        glBindSampler(static_cast<GLuint>(s), samplers[s]);
    }
    // Unit 0 is left active, so the binds in createTexture and uploadTexture land on unit 0.
    glActiveTexture(GL_TEXTURE0);
}

}  // namespace

void drawStreamed(uint32_t primitive, uint32_t primitiveCount, const void* vertices, uint32_t stride) {
    GlState& g = glState;
    // programFor may build a program and bind it along the way; the glUseProgram here binds the
    // one it returns.
    fillUniforms(g.uniforms);
    glUseProgram(programFor(shaderKey(g.uniforms)));
    glBindBuffer(GL_UNIFORM_BUFFER, g.uniformBuffer);
    glBufferSubData(GL_UNIFORM_BUFFER, 0, sizeof(FfpUniforms), &g.uniforms);
    applyPipelineState();
    bindTextures(g.samplers);

    const bool lines = primitive == PT_LINESTRIP;
    // bytes is vertexCount * stride: 30 vertices at stride 36 copy 1080 bytes.
    const GLsizei vertexCount = static_cast<GLsizei>(primitiveVertexCount(primitive, primitiveCount));
    const GLsizeiptr bytes = static_cast<GLsizeiptr>(vertexCount) * stride;
    glBindVertexArray(g.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, g.vertexBuffer);
    // The buffer only grows. A draw that fits reuses the storage and overwrites it from offset 0.
    if (bytes > g.vertexBufferSize) {
        g.vertexBufferSize = bytes;
        glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, vertices);
    const GLsizei s = static_cast<GLsizei>(stride);
    glEnableVertexAttribArray(0);
    // Vertex layout: position at 0, normal at 12, colour bytes at 24 and texture coordinate at 28,
    // so a triangle vertex spans at least 36 bytes of its stride.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, s, reinterpret_cast<const void*>(0));
    if (lines) {
        // Only the positions carry meaning: the rest of the vertex is constant.
        glDisableVertexAttribArray(1);
        glDisableVertexAttribArray(2);
        glDisableVertexAttribArray(3);
        glVertexAttrib3f(1, 0, 0, 0);
        glVertexAttrib4f(2, 1, 1, 1, 1);
        glVertexAttrib2f(3, 0, 0);
        glDrawArrays(GL_LINE_STRIP, 0, vertexCount);
        return;
    }
    // The attributes the line path disabled are enabled again here.
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, s, reinterpret_cast<const void*>(12));
    glEnableVertexAttribArray(2);
    vertexColourAttribute(2, s, reinterpret_cast<const void*>(24));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, s, reinterpret_cast<const void*>(28));
    // flat comes from the shade mode that fillUniforms copied into fog[3].
    drawTriangles(vertexCount, g.uniforms.fog[3] != 0);
}

}  // namespace gfx::detail::gl
