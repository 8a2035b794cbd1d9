#include "mesh/modifier_kinds.h"

#include <cstdio>
#include <cstring>

// Parameter conventions: centreX/Y/Z and radius are the sphere the "inside" test uses (stored / 64);
// amount is the fifth parameter (stored / 64). Rotation kinds are named by the axis they turn about.
// Animator kinds (58-62) and the raw-parameter kinds (63-67) take the stored integers unscaled.
#define P0 "param0"
#define P1 "param1"
#define P2 "param2"
#define P3 "param3"
#define P4 "param4"
#define SPHERE "centreX", "centreY", "centreZ", "radius"

const ModifierKindInfo MODIFIER_KINDS[MODIFIER_KIND_COUNT] = {
    /* 0 */ {"Bulge", {SPHERE, "amount"}, 0x1F},
    /* 1 */ {"Clamp", {SPHERE, P4}, 0x0F},
    /* 2 */ {"SwirlX", {SPHERE, "amount"}, 0x1F},
    /* 3 */ {"SwirlY", {SPHERE, "amount"}, 0x1F},
    /* 4 */ {"SwirlZ", {SPHERE, "amount"}, 0x1F},
    /* 5 */ {"WaveTurnY", {SPHERE, "amount"}, 0x1F},
    /* 6 */ {"WaveTurnZ", {SPHERE, "amount"}, 0x1F},
    /* 7 */ {"WaveTurnX", {SPHERE, "amount"}, 0x1F},
    /* 8 */ {"LocalTurnX", {SPHERE, "quarterTurns"}, 0x1F},
    /* 9 */ {"LocalTurnY", {SPHERE, "quarterTurns"}, 0x1F},
    /* 10 */ {"LocalTurnZ", {SPHERE, "quarterTurns"}, 0x1F},
    /* 11 */ {"TurnX", {P0, P1, P2, P3, "quarterTurns"}, 0x10},
    /* 12 */ {"TurnY", {P0, P1, P2, P3, "quarterTurns"}, 0x10},
    /* 13 */ {"TurnZ", {P0, P1, P2, P3, "quarterTurns"}, 0x10},
    /* 14 */ {"FlipX", {P0, P1, P2, P3, P4}, 0x00},
    /* 15 */ {"FlipY", {P0, P1, P2, P3, P4}, 0x00},
    /* 16 */ {"FlipZ", {P0, P1, P2, P3, P4}, 0x00},
    /* 17 */ {"LocalScale", {SPHERE, "scale"}, 0x1F},
    /* 18 */ {"ScaleInside", {SPHERE, "factor"}, 0x1F},
    /* 19 */ {"Scale", {P0, P1, P2, P3, "factor"}, 0x10},
    /* 20 */ {"ScaleX", {P0, P1, P2, P3, "factor"}, 0x10},
    /* 21 */ {"ScaleY", {P0, P1, P2, P3, "factor"}, 0x10},
    /* 22 */ {"ScaleZ", {P0, P1, P2, P3, "factor"}, 0x10},
    /* 23 */ {"TaperAlongY", {P0, P1, P2, "rateZ", "rateX"}, 0x18},
    /* 24 */ {"TaperAlongX", {P0, P1, P2, "rateZ", "rateY"}, 0x18},
    /* 25 */ {"TaperAlongZ", {P0, P1, P2, "rateX", "rateY"}, 0x18},
    /* 26 */ {"ShearXByY", {P0, P1, P2, P3, "rate"}, 0x10},
    /* 27 */ {"ShearYByX", {P0, P1, P2, P3, "rate"}, 0x10},
    /* 28 */ {"ShearZByY", {P0, P1, P2, P3, "rate"}, 0x10},
    /* 29 */ {"WobbleY", {SPHERE, "amount"}, 0x1F},
    /* 30 */ {"WobbleZ", {SPHERE, "amount"}, 0x1F},
    /* 31 */ {"WobbleX", {SPHERE, "amount"}, 0x1F},
    /* 32 */ {"Bowl", {SPHERE, "amount"}, 0x1F},
    /* 33 */ {"BowlOver", {P0, "offsetY", P2, P3, "amount"}, 0x12},
    /* 34 */ {"Move", {"x", "y", "z", P3, P4}, 0x07},
    /* 35 */ {"Orbit", {P0, P1, P2, "frequency", "amount"}, 0x18},
    /* 36 */ {"OrbitMirrored", {P0, P1, P2, "frequency", "amount"}, 0x18},
    /* 37 */ {"WaveXZ", {"frequencyX", P1, "frequencyZ", "amountZ", "amountX"}, 0x1D},
    /* 38 */ {"RadialWave", {"centreX", P1, "centreZ", "frequency", "amount"}, 0x1D},
    /* 39 */ {"MaskOnInside", {SPHERE, P4}, 0x0F},
    /* 40 */ {"MaskOffInside", {SPHERE, P4}, 0x0F},
    /* 41 */ {"MaskOn", {P0, P1, P2, P3, P4}, 0x00},
    /* 42 */ {"MaskOff", {P0, P1, P2, P3, P4}, 0x00},
    /* 43 */ {"MaskToggle", {P0, P1, P2, P3, P4}, 0x00},
    /* 44 */ {"MaskOddGrid", {P0, P1, P2, P3, P4}, 0x00},
    /* 45 */ {"MaskInside", {SPHERE, P4}, 0x0F},
    /* 46 */ {"TexTurn", {P0, P1, P2, "face", "quarterTurns"}, 0x18},
    /* 47 */ {"TexSwirl", {P0, P1, P2, "frequency", "amount"}, 0x18},
    /* 48 */ {"TexRipple", {P0, P1, P2, "frequency", "amount"}, 0x18},
    /* 49 */ {"TexPulse", {P0, P1, P2, "frequency", "amount"}, 0x18},
    /* 50 */ {"TexWaveU", {P0, P1, P2, "frequency", "amount"}, 0x18},
    /* 51 */ {"TexWaveV", {P0, P1, P2, "frequency", "amount"}, 0x18},
    /* 52 */ {"TexFromXY", {P0, P1, P2, "scaleU", "scaleV"}, 0x18},
    /* 53 */ {"TexFromXZ", {P0, P1, P2, "scaleU", "scaleV"}, 0x18},
    /* 54 */ {"TexFromYZ", {P0, P1, P2, "scaleU", "scaleV"}, 0x18},
    /* 55 */ {"TexScale", {P0, P1, P2, "scaleU", "scaleV"}, 0x18},
    /* 56 */ {"TexScroll", {P0, P1, P2, "shiftU", "shiftV"}, 0x18},
    /* 57 */ {"Nop", {P0, P1, P2, P3, P4}, 0x00},
    /* 58 */ {"AnimSpeed", {"speed0", "speed1", "speed2", "speed3", "speed4"}, 0x1F},
    /* 59 */ {"AnimOffset", {"offset0", "offset1", "offset2", "offset3", "offset4"}, 0x1F},
    /* 60 */ {"AnimSine", {"amp0", "amp1", "amp2", "amp3", "amp4"}, 0x1F},
    /* 61 */ {"AnimAbsSine", {"amp0", "amp1", "amp2", "amp3", "amp4"}, 0x1F},
    /* 62 */ {"AnimSaw", {"amp0", "amp1", "amp2", "amp3", "amp4"}, 0x1F},
    /* 63 */ {"ClockRate", {P0, P1, P2, "rate", P4}, 0x08},
    /* 64 */ {"Proximity", {"objectCount", P1, P2, "firstObject", "scale"}, 0x19, true},
    /* 65 */ {"MaskRows", {P0, P1, P2, "firstRow", "rowCount"}, 0x18},
    /* 66 */ {"MaskColumn", {P0, P1, P2, "column", P4}, 0x08},
    /* 67 */ {"MaskRect", {"firstColumn", "firstRow", P2, "rowSpan", "columnSpan"}, 0x1B},
};

int findModifierKind(const char* name) {
    for (int k = 0; k < MODIFIER_KIND_COUNT; ++k)
        if (!std::strcmp(MODIFIER_KINDS[k].name, name)) return k;
    int code = 0;
    int used = 0;
    // Kinds without an effect still round-trip by number.
    if (std::sscanf(name, "Kind%d%n", &code, &used) == 1 && name[used] == '\0' &&
        code >= MODIFIER_KIND_COUNT && code <= 255)
        return code;
    return -1;
}

const char* modifierKindName(int kind) {
    static const char* const UNUSED_NAMES[] = {
#define N10(d) "Kind" #d "0", "Kind" #d "1", "Kind" #d "2", "Kind" #d "3", "Kind" #d "4", \
               "Kind" #d "5", "Kind" #d "6", "Kind" #d "7", "Kind" #d "8", "Kind" #d "9"
        "Kind68", "Kind69", N10(7), N10(8), N10(9), N10(10), N10(11), N10(12), N10(13), N10(14),
        N10(15), N10(16), N10(17), N10(18), N10(19), N10(20), N10(21), N10(22), N10(23), N10(24),
        "Kind250", "Kind251", "Kind252", "Kind253", "Kind254", "Kind255",
#undef N10
    };
    static_assert(sizeof UNUSED_NAMES / sizeof UNUSED_NAMES[0] == 256 - MODIFIER_KIND_COUNT);
    if (kind < 0 || kind > 255) return nullptr;
    if (kind < MODIFIER_KIND_COUNT) return MODIFIER_KINDS[kind].name;
    return UNUSED_NAMES[kind - MODIFIER_KIND_COUNT];
}
