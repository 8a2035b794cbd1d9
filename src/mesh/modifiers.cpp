// The modifier list walk: animators, the point-mask gate, the link shift and the dispatch on kind.
#include "mesh/modifiers.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "mesh/mesh_builder.h"
#include "mesh/modifier_effects.h"

ModifierClock modifierClock;

void resetModifierClock() { modifierClock = ModifierClock{}; }

namespace {

constexpr double DEG = 0.017453292519943295;
constexpr double SAW_SCALE = 1.0 / (1 << 21);  // 2^-21

// Low 16 bits of the phase truncated toward zero; phases beyond 64-bit range count as 0.
double sawPosition(double phase) {
    if (!(std::fabs(phase) < 9.2e18)) return 0;
    return static_cast<double>(static_cast<uint64_t>(static_cast<int64_t>(phase)) & 0xFFFFu);
}

// What the animators add to working value i. Only the animator state and the frame's phase enter, so
// it is computed once per animator change instead of for every entry.
double animationDelta(const ModifierPass& m, int i) {
    const double phase = modifierClock.animPhase;
    switch (m.wave) {
    case Wave::Sine:
        return std::sin(DEG * m.offset[i] * 1.40625 + phase * m.speed[i] / 256) * m.amplitude[i] / 64;
    case Wave::AbsSine:
        return std::fabs(std::sin(DEG * m.offset[i] * 1.40625 + phase * m.speed[i] / 256) / 64) * m.amplitude[i];
    case Wave::Sawtooth: {
        // The offset moves the position part a whole 256 per unit, the radius and amount parts 1.40625.
        const double k = i < 3 ? 256 : 1.40625;
        const double u = sawPosition(phase * m.speed[i] * 64 + m.offset[i] * k);
        return u * m.amplitude[i] * SAW_SCALE - m.amplitude[i] / 64;
    }
    }
    return 0;
}

// The deltas depend only on the animator state and the frame's phase, which stay the same for every
// point of every build in a frame; a few remembered states spare the sines for all but the first point.
struct DeltaMemo {
    double speed[MODIFIER_PARAM_COUNT], offset[MODIFIER_PARAM_COUNT], amplitude[MODIFIER_PARAM_COUNT];
    double phase;
    Wave wave;
    bool valid;
    double delta[MODIFIER_PARAM_COUNT];
};
constexpr int DELTA_MEMO_SIZE = 8;
struct DeltaMemos {
    DeltaMemo entries[DELTA_MEMO_SIZE];
    int next;
};
DeltaMemos deltaMemos;

bool sameState(const DeltaMemo& d, const ModifierPass& m) {
    return d.valid && d.wave == m.wave && std::memcmp(&d.phase, &modifierClock.animPhase, sizeof d.phase) == 0 &&
           std::memcmp(d.amplitude, m.amplitude, sizeof d.amplitude) == 0 &&
           std::memcmp(d.speed, m.speed, sizeof d.speed) == 0 && std::memcmp(d.offset, m.offset, sizeof d.offset) == 0;
}

void computeDeltas(ModifierPass& m) {
    for (const DeltaMemo& d : deltaMemos.entries)
        if (sameState(d, m)) {
            std::memcpy(m.delta, d.delta, sizeof m.delta);
            return;
        }
    // A zero amplitude adds exactly nothing, whatever the wave.
    for (int i = 0; i < MODIFIER_PARAM_COUNT; ++i) m.delta[i] = m.amplitude[i] != 0 ? animationDelta(m, i) : 0;
    DeltaMemo& d = deltaMemos.entries[deltaMemos.next];
    deltaMemos.next = (deltaMemos.next + 1) % DELTA_MEMO_SIZE;
    std::memcpy(d.speed, m.speed, sizeof d.speed);
    std::memcpy(d.offset, m.offset, sizeof d.offset);
    std::memcpy(d.amplitude, m.amplitude, sizeof d.amplitude);
    d.phase = modifierClock.animPhase;
    d.wave = m.wave;
    std::memcpy(d.delta, m.delta, sizeof d.delta);
    d.valid = true;
}

void workingValues(ModifierPass& m, const Modifier& e) {
    m.raw[0] = e.param0;
    m.raw[1] = e.param1;
    m.raw[2] = e.param2;
    m.raw[3] = e.param3;
    m.raw[4] = e.param4;
    for (int i = 0; i < MODIFIER_PARAM_COUNT; ++i) m.w[i] = m.raw[i] / 64.0;
    if (m.animated) {
        if (!m.deltasValid) {
            computeDeltas(m);
            m.deltasValid = true;
        }
        for (int i = 0; i < MODIFIER_PARAM_COUNT; ++i) m.w[i] += m.delta[i];
    }
    m.qx = m.w[0];
    m.qy = m.w[1];
    m.qz = m.w[2];
    m.r = m.w[3];
    m.a = m.w[4];
}

void shiftPoint(const ObjectRecord& by, double sign) {
    meshEval.evalX += sign * (by.posX / 64.0);
    meshEval.evalY += sign * (by.posY / 64.0);
    meshEval.evalZ += sign * (by.posZ / 64.0);
}

void carryOut(ModifierPass& m, uint8_t kind) {
    const ModifierKindOp& op = MODIFIER_KIND_OPS[kind];
    m.dx = meshEval.evalX - m.qx;
    m.dy = meshEval.evalY - m.qy;
    m.dz = meshEval.evalZ - m.qz;
    if (op.needsDistance) {
        m.dist = std::sqrt(m.dx * m.dx + m.dy * m.dy + m.dz * m.dz);
        m.inside = std::fabs(m.r) > m.dist;
    }
    // A point switched off in the mask is reached only by the mask kinds.
    if (!op.maskExempt && currentMaskByte() == 0) return;
    op.run(m);
}

}  // namespace

void applyModifiers() {
    ModifierList& list = currentModifiers();
    const ObjectRecord& object = currentObject();
    const bool shifted = meshEval.linkShift == 1;
    if (list.count) {
        const ObjectRecord& base = scene.objects[objectIndex(scene.currentScene, meshEval.baseObject & 0xFF)];
        ModifierPass m;
        std::memset(&m, 0, offsetof(ModifierPass, delta));  // the animator state; the rest is set per entry
        m.wave = Wave::Sine;
        m.list = &list;
        m.object = &object;
        const int count = list.count < MODIFIER_SLOTS ? list.count : MODIFIER_SLOTS;
        for (int k = 0; k < count; ++k) {
            const Modifier& e = list.entries[k];
            // In a mode-2 chain the entry acts in the base object's frame.
            if (shifted) shiftPoint(base, 1);
            m.index = k;
            workingValues(m, e);
            if (e.kind < MODIFIER_KIND_COUNT) carryOut(m, e.kind);
            if (shifted) shiftPoint(base, -1);
        }
    }
    if (shifted) shiftPoint(object, 1);
}
