// How each fixed-function state maps onto the shader (see gfx_gl_shader.h for the block):
//   lighting       per vertex in camera space; colour = Ce + Ca*(Ga + sum La*att) + Cd*sum Ld*(N.L)*att,
//                  alpha = Cd.a; specular = Cs * sum Ls*(N.H)^P*att, only where N.L > 0 and N.H > 0;
//                  H = normalize(L - normalize(P)) with a local viewer, L + (0,0,-1) without.
//                  Point lights: att = 1/(a0 + a1 d + a2 d^2) inside Range, 0 beyond it; all three
//                  terms zero is treated as an unbounded factor. Both outputs clamp to [0, 1].
//   lighting off   colour = vertex colour, specular = black.
//   stages 0-2     ops SELECTARG1/2, MODULATE(2X/4X), ADD, ADDSIGNED, SUBTRACT, BUMPENVMAP; DISABLE ends
//                  the cascade; arguments DIFFUSE, CURRENT, TEXTURE, SPECULAR; CURRENT is DIFFUSE at
//                  stage 0. A bump stage leaves CURRENT as it is and offsets the next stage's
//                  coordinates by its matrix times (red, green).
//   coordinates    0 vertex (u, v); 1 camera-space normal; 2 camera-space position; 3 reflection
//                  vector R = I - 2(N.I)N with I = normalize(P), used as (Rx, Ry); 4 sphere map
//                  (Rx/m + 0.5, Ry/m + 0.5), m = 2|R + (0,0,1)|.
//   specular add   after the last stage, before fog, colour only.
//   fog            vertex, linear/exp/exp2 on |z| in camera space, after the specular add.
//   alpha test     on round(alpha * 255) against the reference.
//   flat shading   colour and specular from the first vertex of each triangle.
#include "platform/gfx_gl_shader.h"

namespace gfx::detail::gl {

#define FFP_BLOCK                                                                        \
    "layout(std140) uniform Ffp {\n"                                                     \
    "  mat4 worldView; mat4 projection; mat4 normalMatrix;\n"                            \
    "  vec4 matDiffuse; vec4 matAmbient; vec4 matSpecular; vec4 matEmissive;\n"          \
    "  vec4 globalAmbient; vec4 fogColour; vec4 params; vec4 pixelShift;\n"             \
    "  ivec4 lighting; ivec4 fog; ivec4 alphaTest; ivec4 sources;\n"                     \
    "  vec4 lightDiffuse[8]; vec4 lightSpecular[8]; vec4 lightAmbient[8];\n"             \
    "  vec4 lightPosition[8]; vec4 lightDirection[8]; vec4 lightAttenuation[8];\n"       \
    "  ivec4 stageColour[3]; ivec4 stageAlpha[3]; vec4 bumpMatrix[3];\n"                 \
    "};\n"

const char* const FFP_VERTEX_SHADER =
    "#version 330 core\n" FFP_BLOCK
    R"(
layout(location = 0) in vec3 inPosition;
layout(location = 1) in vec3 inNormal;
layout(location = 2) in vec4 inColour;
layout(location = 3) in vec2 inTexCoord;

out vec4 smoothColour;
out vec4 smoothSpecular;
flat out vec4 flatColour;
flat out vec4 flatSpecular;
out float fogFactor;
out vec2 coord[3];

const float BIG = 3.402823466e38;

float attenuation(int i, float d) {
    vec4 a = lightAttenuation[i];
    if (d > a.w) return 0.0;
    float denominator = a.x + a.y * d + a.z * d * d;
    return denominator > 0.0 ? 1.0 / denominator : BIG;
}

vec2 generate(int mode, vec3 p, vec3 n) {
    if (mode == 0) return inTexCoord;
    if (mode == 1) return n.xy;
    if (mode == 2) return p.xy;
    vec3 i = normalize(p);
    vec3 r = i - 2.0 * dot(n, i) * n;
    if (mode == 3) return r.xy;
    float m = 2.0 * length(r + vec3(0.0, 0.0, 1.0));
    return m > 0.0 ? r.xy / m + 0.5 : vec2(0.5);
}

void main() {
    vec4 camera = worldView * vec4(inPosition, 1.0);
    vec3 p = camera.xyz;
    vec3 n = mat3(normalMatrix) * inNormal;
    if (lighting.z != 0 && dot(n, n) > 0.0) n = normalize(n);

    vec4 vertexColour = inColour;
    vec4 colour = vertexColour;
    vec4 specular = vec4(0.0);
    if (lighting.x != 0) {
        vec4 cd = sources.x == 1 ? vertexColour : matDiffuse;
        vec4 cs = sources.y == 1 ? vertexColour : matSpecular;
        vec4 ca = sources.z == 1 ? vertexColour : matAmbient;
        vec4 ce = sources.w == 1 ? vertexColour : matEmissive;
        vec3 ambient = vec3(0.0), diffuse = vec3(0.0), spec = vec3(0.0);
        for (int i = 0; i < 8; ++i) {
            if (i >= fog.z) break;
            vec3 l;
            float att = 1.0;
            if (lightPosition[i].w == 3.0) {
                l = lightDirection[i].xyz;
            } else {
                vec3 toLight = lightPosition[i].xyz - p;
                float d = length(toLight);
                l = d > 0.0 ? toLight / d : vec3(0.0);
                att = attenuation(i, d);
            }
            ambient += lightAmbient[i].rgb * att;
            float nl = dot(n, l);
            if (nl > 0.0) {
                diffuse += lightDiffuse[i].rgb * nl * att;
                vec3 h = lighting.w != 0 ? normalize(l - normalize(p)) : normalize(l + vec3(0.0, 0.0, -1.0));
                float nh = dot(n, h);
                if (nh > 0.0) spec += lightSpecular[i].rgb * pow(nh, params.x) * att;
            }
        }
        colour.rgb = ce.rgb + ca.rgb * (globalAmbient.rgb + ambient) + cd.rgb * diffuse;
        colour.a = cd.a;
        specular = vec4(cs.rgb * spec, 0.0);
        colour = clamp(colour, 0.0, 1.0);
        specular = clamp(specular, 0.0, 1.0);
    }
    smoothColour = colour;
    flatColour = colour;
    smoothSpecular = specular;
    flatSpecular = specular;

    float depth = abs(p.z);
    float f = 1.0;
    if (fog.y == 3) {
        float range = params.z - params.y;
        f = range != 0.0 ? (params.z - depth) / range : (depth < params.z ? 1.0 : 0.0);
    } else if (fog.y == 1) {
        f = exp(-params.w * depth);
    } else if (fog.y == 2) {
        f = exp(-(params.w * depth) * (params.w * depth));
    }
    fogFactor = clamp(f, 0.0, 1.0);

    for (int s = 0; s < 3; ++s) coord[s] = generate(stageAlpha[s].w, p, n);

    // The device's clip space: depth 0..1 and row 0 at the top, pixel centres on integers.
    vec4 clip = projection * camera;
    gl_Position = vec4(clip.x + pixelShift.x * clip.w, -clip.y + pixelShift.y * clip.w,
                       2.0 * clip.z - clip.w, clip.w);
}
)";

const char* const FFP_FRAGMENT_SHADER =
    "#version 330 core\n" FFP_BLOCK
    R"(
in vec4 smoothColour;
in vec4 smoothSpecular;
flat in vec4 flatColour;
flat in vec4 flatSpecular;
in float fogFactor;
in vec2 coord[3];

uniform sampler2D stageTexture0;
uniform sampler2D stageTexture1;
uniform sampler2D stageTexture2;

out vec4 fragColour;

const int DISABLE = 1, SELECTARG1 = 2, SELECTARG2 = 3, MODULATE = 4, MODULATE2X = 5, MODULATE4X = 6;
const int ADD = 7, ADDSIGNED = 8, ADDSIGNED2X = 9, SUBTRACT = 10, BUMPENVMAP = 22;

vec4 sampleStage(int s, vec2 uv) {
    if (stageColour[s].w == 0) return vec4(1.0);  // no texture samples as opaque white
    if (s == 0) return texture(stageTexture0, uv);
    if (s == 1) return texture(stageTexture1, uv);
    return texture(stageTexture2, uv);
}

vec4 argument(int a, vec4 diffuse, vec4 current, vec4 tex, vec4 specular) {
    a = a & 15;
    if (a == 0) return diffuse;
    if (a == 2) return tex;
    if (a == 4) return specular;
    return current;
}

vec4 combine(int op, vec4 a1, vec4 a2) {
    if (op == SELECTARG1) return a1;
    if (op == SELECTARG2) return a2;
    if (op == MODULATE) return a1 * a2;
    if (op == MODULATE2X) return clamp(a1 * a2 * 2.0, 0.0, 1.0);
    if (op == MODULATE4X) return clamp(a1 * a2 * 4.0, 0.0, 1.0);
    if (op == ADD) return clamp(a1 + a2, 0.0, 1.0);
    if (op == ADDSIGNED) return clamp(a1 + a2 - 0.5, 0.0, 1.0);
    if (op == ADDSIGNED2X) return clamp((a1 + a2 - 0.5) * 2.0, 0.0, 1.0);
    if (op == SUBTRACT) return clamp(a1 - a2, 0.0, 1.0);
    return a1;
}

bool alphaPasses(float alpha) {
    int a = int(floor(alpha * 255.0 + 0.5));
    int ref = alphaTest.z;
    int f = alphaTest.y;
    if (f == 1) return false;
    if (f == 2) return a < ref;
    if (f == 3) return a == ref;
    if (f == 4) return a <= ref;
    if (f == 5) return a > ref;
    if (f == 6) return a != ref;
    if (f == 7) return a >= ref;
    return true;
}

void main() {
    vec4 diffuse = fog.w != 0 ? flatColour : smoothColour;
    vec4 specular = fog.w != 0 ? flatSpecular : smoothSpecular;
    vec4 current = diffuse;
    vec2 bumpOffset = vec2(0.0);
    for (int s = 0; s < 3; ++s) {
        int colourOp = stageColour[s].x;
        if (colourOp == DISABLE) break;
        vec4 tex = sampleStage(s, coord[s] + bumpOffset);
        bumpOffset = vec2(0.0);
        if (colourOp == BUMPENVMAP) {
            vec4 m = bumpMatrix[s];
            bumpOffset = vec2(m.x * tex.r + m.z * tex.g, m.y * tex.r + m.w * tex.g);
            continue;
        }
        vec3 rgb = combine(colourOp, argument(stageColour[s].y, diffuse, current, tex, specular),
                           argument(stageColour[s].z, diffuse, current, tex, specular)).rgb;
        float alpha = current.a;
        int alphaOp = stageAlpha[s].x;
        if (alphaOp != DISABLE)
            alpha = combine(alphaOp, argument(stageAlpha[s].y, diffuse, current, tex, specular),
                            argument(stageAlpha[s].z, diffuse, current, tex, specular)).a;
        current = vec4(rgb, alpha);
    }
    if (lighting.y != 0) current.rgb = clamp(current.rgb + specular.rgb, 0.0, 1.0);
    if (fog.x != 0) current.rgb = mix(fogColour.rgb, current.rgb, fogFactor);
    if (alphaTest.x != 0 && !alphaPasses(current.a)) discard;
    fragColour = current;
}
)";

#undef FFP_BLOCK

}  // namespace gfx::detail::gl
