// The fixed-function emulation: a general shader pair whose behaviour is chosen by the uniform
// block below, and pairs written for one key of the states that decide the shaders' code (which
// run the general pair's formulas in the same order with those states as constants). The layout is
// std140 and made only of 16-byte members so the C++ mirror matches it member for member.
#pragma once
#include <cstdint>

namespace gfx::detail::gl {

constexpr int FFP_LIGHTS = 8;
constexpr int FFP_STAGES = 3;

struct alignas(16) FfpUniforms {
    float worldView[16];     // position to camera space
    float projection[16];
    float normalMatrix[16];  // inverse transpose of worldView's 3x3 (in a 4x4)
    float matDiffuse[4], matAmbient[4], matSpecular[4], matEmissive[4];
    float globalAmbient[4];
    float fogColour[4];
    // x power, y fog start, z fog end, w fog density
    float params[4];
    // x 1/viewport width, y 1/viewport height: the half-pixel shift in clip units
    float pixelShift[4];
    // x lighting, y specular enable, z normalize normals, w local viewer
    int32_t lighting[4];
    // x fog enable, y fog vertex mode, z light count, w flat shading
    int32_t fog[4];
    // x alpha test enable, y alpha func, z alpha ref, w unused
    int32_t alphaTest[4];
    // material sources: x diffuse, y specular, z ambient, w emissive (0 material, 1 vertex colour;
    // the vertex has no specular colour, so a second-colour source falls back to the material)
    int32_t sources[4];
    float lightDiffuse[FFP_LIGHTS][4];
    float lightSpecular[FFP_LIGHTS][4];
    float lightAmbient[FFP_LIGHTS][4];
    float lightPosition[FFP_LIGHTS][4];   // camera space; w = type
    float lightDirection[FFP_LIGHTS][4];  // camera space, toward the light, normalised
    float lightAttenuation[FFP_LIGHTS][4];  // a0, a1, a2, range
    // per stage: x colour op, y colour arg1, z colour arg2, w texture bound
    int32_t stageColour[FFP_STAGES][4];
    // per stage: x alpha op, y alpha arg1, z alpha arg2, w texture-coordinate generation (0-4)
    int32_t stageAlpha[FFP_STAGES][4];
    float bumpMatrix[FFP_STAGES][4];  // 00, 01, 10, 11
};

// A shader is compiled from two texts: the declarations and formulas every pair shares, then a main.
struct ShaderSource {
    const char* common;
    const char* main;
};
// The general pair, which reads every state from the uniform block.
extern const ShaderSource FFP_VERTEX_SHADER;
extern const ShaderSource FFP_FRAGMENT_SHADER;

// The states that decide a generated pair's code, canonical so that states drawing alike share a
// key: stages from the first DISABLE colour op on are zero, unknown ops are SELECTARG1 (which the
// general shader makes of them), an alpha test that passes everything is no test. All members are
// bytes, so keys compare with memcmp once zero-initialised.
struct FfpStageKey {
    uint8_t colourOp, colourArg1, colourArg2;  // arguments: 0 diffuse, 1 current, 2 texture, 3 specular
    uint8_t alphaOp, alphaArg1, alphaArg2;     // alpha op DISABLE keeps the current alpha
    uint8_t textured;                          // 0: samples as opaque white
    uint8_t texCoord;                          // generation 0-4, as stageAlpha[s].w
};
struct FfpKey {
    FfpStageKey stages[FFP_STAGES];
    uint8_t stageCount;  // stages before the cascade ends (0-3)
    uint8_t lighting;    // 0 off: colour = vertex colour, specular = black
    uint8_t specular;    // specular added after the last stage
    uint8_t flat;        // colour and specular from the first vertex
    uint8_t fog;         // 0 off, else 1 + the vertex mode (0 none, 1 exp, 2 exp2, 3 linear)
    uint8_t alphaFunc;   // 0 no test, else the compare function 1-7
    uint8_t unused[2];
};
static_assert(sizeof(FfpKey) == 32, "keys compare as bytes");

// Writes the mains of the pair for `key` (to follow the general pair's common texts) into the
// buffers, null-terminated; false when a buffer is too small.
constexpr int FFP_SOURCE_CAPACITY = 4096;
bool writeFfpMains(const FfpKey& key, char vertex[FFP_SOURCE_CAPACITY], char fragment[FFP_SOURCE_CAPACITY]);

}  // namespace gfx::detail::gl
