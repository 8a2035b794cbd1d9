// The fixed-function emulation: one shader pair whose behaviour is chosen by the uniform block
// below. The layout is std140 and made only of 16-byte members so the C++ mirror matches it
// member for member.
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

extern const char* const FFP_VERTEX_SHADER;
extern const char* const FFP_FRAGMENT_SHADER;

}  // namespace gfx::detail::gl
