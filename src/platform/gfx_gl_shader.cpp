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
// The general pair decides all of this per vertex and per fragment from the uniform block; a
// generated pair (writeFfpMains) unrolls the stage loop for one FfpKey and calls the same functions
// with the key's states as literals, which the compiler folds away, so both give the same bytes.
#include "platform/gfx_gl_shader.h"

#include <cstdio>

#include "platform/gfx_gl_api.h"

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

// The vertex shader's inputs and formulas, shared by the general pair and the generated ones so
// that both compute alike.
const char* const FFP_VERTEX_COMMON = GFX_GLSL_PROLOGUE FFP_BLOCK R"(
layout(location = 0) in vec3 inPosition;
layout(location = 1) in vec3 inNormal;
layout(location = 2) in vec4 inColourBytes;  // inColour: the colour in order (GFX_GLSL_PROLOGUE)
layout(location = 3) in vec2 inTexCoord;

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

vec3 cameraNormal() {
    vec3 n = mat3(normalMatrix) * inNormal;
    if (lighting.z != 0 && dot(n, n) > 0.0) n = normalize(n);
    return n;
}

void lightVertex(vec3 p, vec3 n, vec4 vertexColour, inout vec4 colour, inout vec4 specular) {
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

float fogFactorFor(int mode, float depth) {
    float f = 1.0;
    if (mode == 3) {
        float range = params.z - params.y;
        f = range != 0.0 ? (params.z - depth) / range : (depth < params.z ? 1.0 : 0.0);
    } else if (mode == 1) {
        f = exp(-params.w * depth);
    } else if (mode == 2) {
        f = exp(-(params.w * depth) * (params.w * depth));
    }
    return clamp(f, 0.0, 1.0);
}

// The device's clip space: depth 0..1 and row 0 at the top, pixel centres on integers.
vec4 devicePosition(vec4 camera) {
    vec4 clip = projection * camera;
    return vec4(clip.x + pixelShift.x * clip.w, -clip.y + pixelShift.y * clip.w, 2.0 * clip.z - clip.w, clip.w);
}
)";

const ShaderSource FFP_VERTEX_SHADER = {FFP_VERTEX_COMMON, R"(
out vec4 smoothColour;
out vec4 smoothSpecular;
flat out vec4 flatColour;
flat out vec4 flatSpecular;
out float fogFactor;
out vec2 coord[3];

void main() {
    vec4 camera = worldView * vec4(inPosition, 1.0);
    vec3 p = camera.xyz;
    vec3 n = cameraNormal();
    vec4 colour = inColour;
    vec4 specular = vec4(0.0);
    if (lighting.x != 0) lightVertex(p, n, inColour, colour, specular);
    smoothColour = colour;
    flatColour = colour;
    smoothSpecular = specular;
    flatSpecular = specular;
    fogFactor = fogFactorFor(fog.y, abs(p.z));
    for (int s = 0; s < 3; ++s) coord[s] = generate(stageAlpha[s].w, p, n);
    gl_Position = devicePosition(camera);
}
)"};

// The fragment shader's formulas, shared likewise.
const char* const FFP_FRAGMENT_COMMON = GFX_GLSL_PROLOGUE FFP_BLOCK R"(
uniform sampler2D stageTexture0;
uniform sampler2D stageTexture1;
uniform sampler2D stageTexture2;

out vec4 fragColour;

const int DISABLE = 1, SELECTARG1 = 2, SELECTARG2 = 3, MODULATE = 4, MODULATE2X = 5, MODULATE4X = 6;
const int ADD = 7, ADDSIGNED = 8, ADDSIGNED2X = 9, SUBTRACT = 10, BUMPENVMAP = 22;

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

vec2 bumpOffsetOf(int s, vec4 tex) {
    vec4 m = bumpMatrix[s];
    return vec2(m.x * tex.r + m.z * tex.g, m.y * tex.r + m.w * tex.g);
}

bool alphaPasses(int f, float alpha) {
    int a = int(floor(alpha * 255.0 + 0.5));
    int ref = alphaTest.z;
    if (f == 1) return false;
    if (f == 2) return a < ref;
    if (f == 3) return a == ref;
    if (f == 4) return a <= ref;
    if (f == 5) return a > ref;
    if (f == 6) return a != ref;
    if (f == 7) return a >= ref;
    return true;
}
)";

const ShaderSource FFP_FRAGMENT_SHADER = {FFP_FRAGMENT_COMMON, R"(
in vec4 smoothColour;
in vec4 smoothSpecular;
flat in vec4 flatColour;
flat in vec4 flatSpecular;
in float fogFactor;
in vec2 coord[3];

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
            bumpOffset = bumpOffsetOf(s, tex);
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
    if (alphaTest.x != 0 && !alphaPasses(alphaTest.y, current.a)) discard;
    fragColour = current;
}
)"};

namespace {

// Appends into a fixed buffer: a new key is met inside a frame, where nothing is allocated.
struct SourceText {
    char* out;
    int size = 0;
    bool overflow = false;
    void add(const char* text) {
        for (; *text; ++text) {
            if (size + 1 >= FFP_SOURCE_CAPACITY) {
                overflow = true;
                break;
            }
            out[size++] = *text;
        }
        out[size] = '\0';
    }
    void add(int value) {
        char digits[16];
        std::snprintf(digits, sizeof digits, "%d", value);
        add(digits);
    }
    void add(const char* a, int value, const char* b) {
        add(a);
        add(value);
        add(b);
    }
};

// The specular colour travels only where a stage or the specular add reads it; without lighting it
// is black, as the general vertex shader leaves it.
bool readsSpecular(const FfpKey& key) {
    if (key.specular) return true;
    for (int s = 0; s < key.stageCount; ++s) {
        const FfpStageKey& k = key.stages[s];
        if (k.colourArg1 == 3 || k.colourArg2 == 3 || k.alphaArg1 == 3 || k.alphaArg2 == 3) return true;
    }
    return false;
}

bool specularVarying(const FfpKey& key) { return key.lighting && readsSpecular(key); }

bool samples(const FfpKey& key, int s) { return s < key.stageCount && key.stages[s].textured; }

void addVaryings(SourceText& t, const FfpKey& key, const char* direction) {
    const char* interpolation = key.flat ? "flat " : "";
    t.add(interpolation);
    t.add(direction);
    t.add(" vec4 vertexDiffuse;\n");
    if (specularVarying(key)) {
        t.add(interpolation);
        t.add(direction);
        t.add(" vec4 vertexSpecular;\n");
    }
    if (key.fog) {
        t.add(direction);
        t.add(" float fogFactor;\n");
    }
    for (int s = 0; s < FFP_STAGES; ++s)
        if (samples(key, s)) {
            t.add(direction);
            t.add(" vec2 coord", s, ";\n");
        }
}

void writeVertex(SourceText& t, const FfpKey& key) {
    addVaryings(t, key, "out");
    t.add("void main() {\n"
          "    vec4 camera = worldView * vec4(inPosition, 1.0);\n"
          "    vec3 p = camera.xyz;\n"
          "    vec3 n = cameraNormal();\n"
          "    vec4 colour = inColour;\n"
          "    vec4 specular = vec4(0.0);\n");
    if (key.lighting) t.add("    lightVertex(p, n, inColour, colour, specular);\n");
    t.add("    vertexDiffuse = colour;\n");
    if (specularVarying(key)) t.add("    vertexSpecular = specular;\n");
    if (key.fog) t.add("    fogFactor = fogFactorFor(", key.fog - 1, ", abs(p.z));\n");
    for (int s = 0; s < FFP_STAGES; ++s)
        if (samples(key, s)) {
            t.add("    coord", s, " = generate(");
            t.add("", key.stages[s].texCoord, ", p, n);\n");
        }
    t.add("    gl_Position = devicePosition(camera);\n}\n");
}

const char* const ARGUMENT_NAMES[] = {"diffuse", "current", "tex", "specular"};

void addCombine(SourceText& t, int op, int arg1, int arg2) {
    t.add("combine(", op, ", ");
    t.add(ARGUMENT_NAMES[arg1 & 3]);
    t.add(", ");
    t.add(ARGUMENT_NAMES[arg2 & 3]);
    t.add(")");
}

// One pass of the general shader's stage loop with the stage's states as constants.
void writeStage(SourceText& t, const FfpKey& key, int s) {
    const FfpStageKey& k = key.stages[s];
    const bool afterBump = s > 0 && key.stages[s - 1].colourOp == 22;
    if (k.textured) {
        t.add("    tex = texture(stageTexture", s, ", coord");
        t.add("", s, afterBump ? " + bumpOffset);\n" : ");\n");
    } else {
        t.add("    tex = vec4(1.0);\n");
    }
    if (k.colourOp == 22) {
        t.add("    bumpOffset = bumpOffsetOf(", s, ", tex);\n");
        return;
    }
    t.add("    current = vec4(");
    addCombine(t, k.colourOp, k.colourArg1, k.colourArg2);
    t.add(".rgb, ");
    if (k.alphaOp == 1) {
        t.add("current.a");
    } else {
        addCombine(t, k.alphaOp, k.alphaArg1, k.alphaArg2);
        t.add(".a");
    }
    t.add(");\n");
}

void writeFragment(SourceText& t, const FfpKey& key) {
    addVaryings(t, key, "in");
    t.add("void main() {\n"
          "    vec4 diffuse = vertexDiffuse;\n");
    t.add(specularVarying(key) ? "    vec4 specular = vertexSpecular;\n" : "    vec4 specular = vec4(0.0);\n");
    t.add("    vec4 current = diffuse;\n"
          "    vec4 tex;\n"
          "    vec2 bumpOffset;\n");
    for (int s = 0; s < key.stageCount; ++s) writeStage(t, key, s);
    if (key.specular) t.add("    current.rgb = clamp(current.rgb + specular.rgb, 0.0, 1.0);\n");
    if (key.fog) t.add("    current.rgb = mix(fogColour.rgb, current.rgb, fogFactor);\n");
    if (key.alphaFunc) t.add("    if (!alphaPasses(", key.alphaFunc, ", current.a)) discard;\n");
    t.add("    fragColour = current;\n}\n");
}

}  // namespace

bool writeFfpMains(const FfpKey& key, char vertex[FFP_SOURCE_CAPACITY], char fragment[FFP_SOURCE_CAPACITY]) {
    SourceText v{vertex};
    SourceText f{fragment};
    writeVertex(v, key);
    writeFragment(f, key);
    return !v.overflow && !f.overflow;
}

#undef FFP_BLOCK

}  // namespace gfx::detail::gl
