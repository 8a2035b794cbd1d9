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
constexpr double ANIM_PHASE_RATE = 0.0030679618939757347;  // radians per tick
}  // namespace

void setModifierPhase(double tick, int32_t animStartTick) {
    modifierClock.animPhase = (tick * modifierClock.animSpeed * (1.0 / 256.0) - animStartTick) * ANIM_PHASE_RATE;
}

void setModifierClockRate(int32_t animSpeed) { modifierClock.animSpeed = animSpeed; }

namespace {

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
    // The sine waves' angle in radians: the offset in angle steps, the phase in 256ths of a radian.
    const double angle = DEG * m.offset[i] * DEGREES_PER_ANGLE_STEP + phase * m.speed[i] / 256;
    switch (m.wave) {
    case Wave::Sine: return std::sin(angle) * m.amplitude[i] / STORED_UNITS_PER_WORLD_UNIT;
    case Wave::AbsSine: return std::fabs(std::sin(angle) / STORED_UNITS_PER_WORLD_UNIT) * m.amplitude[i];
    case Wave::Sawtooth: {
        // The offset moves the position parts (0-2) by 256 a unit, the radius and amount parts by
        // DEGREES_PER_ANGLE_STEP a unit.
        const double k = i < 3 ? 256 : DEGREES_PER_ANGLE_STEP;
        const double u = sawPosition(phase * m.speed[i] * 64 + m.offset[i] * k);
        return u * m.amplitude[i] * SAW_SCALE - m.amplitude[i] / STORED_UNITS_PER_WORLD_UNIT;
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
    for (int i = 0; i < MODIFIER_PARAM_COUNT; ++i) m.w[i] = m.raw[i] / STORED_UNITS_PER_WORLD_UNIT;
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
    if (e.kind < MODIFIER_KIND_COUNT && MODIFIER_KINDS[e.kind].op.prepare) MODIFIER_KINDS[e.kind].op.prepare(m);
}

void shiftPoint(const ObjectRecord& by, double sign) {
    meshEval.evalX += sign * (by.posX / STORED_UNITS_PER_WORLD_UNIT);
    meshEval.evalY += sign * (by.posY / STORED_UNITS_PER_WORLD_UNIT);
    meshEval.evalZ += sign * (by.posZ / STORED_UNITS_PER_WORLD_UNIT);
}

// A point switched off in the mask (the byte of the current grid point) is reached only by the mask kinds.
[[gnu::always_inline]] inline void carryOut(ModifierPass& m, const ModifierKindOp& op, const uint8_t& mask) {
    m.dx = meshEval.evalX - m.qx;
    m.dy = meshEval.evalY - m.qy;
    m.dz = meshEval.evalZ - m.qz;
    if (op.needsDistance) {
        m.dist = std::sqrt(m.dx * m.dx + m.dy * m.dy + m.dz * m.dz);
        m.inside = std::fabs(m.r) > m.dist;
    }
    if (!op.maskExempt && mask == 0) return;
    op.run(m);
}

void startPass(ModifierPass& m, ModifierList& list, const ObjectRecord& object) {
    std::memset(&m, 0, offsetof(ModifierPass, delta));  // the animator state; the rest is set per entry
    m.wave = Wave::Sine;
    m.list = &list;
    m.object = &object;
}

int entryCount(const ModifierList& list) { return list.count < MODIFIER_SLOTS ? list.count : MODIFIER_SLOTS; }

// Entries from..count - 1, each worked out afresh from the pass the earlier entries left. In a mode-2
// chain (base set) every entry acts in the base object's frame.
void runEntries(ModifierPass& m, const ModifierList& list, int from, const ObjectRecord* base) {
    const int count = entryCount(list);
    for (int k = from; k < count; ++k) {
        const Modifier& e = list.entries[k];
        if (base) shiftPoint(*base, 1);
        m.index = k;
        workingValues(m, e);
        if (e.kind < MODIFIER_KIND_COUNT) carryOut(m, MODIFIER_KINDS[e.kind].op, currentMaskByte());
        if (base) shiftPoint(*base, -1);
    }
}

// ---- Lists made ready once per build ---------------------------------------------------------------------
// Every point of a build walks the same lists with the same phase, so an entry's working values and
// constants are the same at every point as long as the gates in front of the animators are open: the
// pass as entry k sees it is kept for each k, and a point walks the kept passes. A point whose mask
// closes the gate on an animator goes on from that entry's kept pass the slow way, entry by entry.
// A list with an entry whose kind writes into the list (writesList: Proximity) changes
// while it is walked and is always walked the slow way.
enum class StepAction : uint8_t { None, CarryOut, Animator };
struct PreparedStep {
    StepAction action;         // nothing (a kind without an effect), carry the kind out, or an animator
    const ModifierKindOp* op;  // the kind's row; null for a kind without an effect
    ModifierPass pass;         // as the entry sees it, its working values and constants set
};
struct PreparedList {
    const ModifierList* list;
    bool usable;
    int count;
    PreparedStep steps[MODIFIER_SLOTS];
};
constexpr int PREPARED_LIST_COUNT = 8;  // the object and its links; longer chains walk the rest slowly
struct PreparedLists {
    bool building;
    int used;
    PreparedList* last;  // the list asked for last: the next point asks for it first
    PreparedList lists[PREPARED_LIST_COUNT];
};
PreparedLists prepared;

void prepareList(PreparedList& p, ModifierList& list, const ObjectRecord& object) {
    p.list = &list;
    p.count = entryCount(list);
    p.usable = true;
    for (int k = 0; k < p.count; ++k) {
        const uint8_t kind = list.entries[k].kind;
        p.usable &= !(kind < MODIFIER_KIND_COUNT && MODIFIER_KINDS[kind].writesList);
    }
    if (!p.usable) return;
    ModifierPass m;
    startPass(m, list, object);
    for (int k = 0; k < p.count; ++k) {
        const Modifier& e = list.entries[k];
        m.index = k;
        workingValues(m, e);
        PreparedStep& step = p.steps[k];
        step.op = e.kind < MODIFIER_KIND_COUNT ? &MODIFIER_KINDS[e.kind].op : nullptr;
        step.action = !step.op ? StepAction::None : step.op->passOnly ? StepAction::Animator : StepAction::CarryOut;
        step.pass = m;
        if (step.action == StepAction::Animator) step.op->run(m);
    }
}

// The kept passes of the list, made on its first use in the build; null when it is walked slowly.
PreparedList* preparedList(ModifierList& list, const ObjectRecord& object) {
    if (!prepared.building) return nullptr;
    PreparedList* p = prepared.last && prepared.last->list == &list ? prepared.last : nullptr;
    for (int k = 0; !p && k < prepared.used; ++k)
        if (prepared.lists[k].list == &list) p = &prepared.lists[k];
    if (!p) {
        if (prepared.used == PREPARED_LIST_COUNT) return nullptr;
        p = &prepared.lists[prepared.used++];
        prepareList(*p, list, object);
    }
    prepared.last = p;
    return p->usable ? p : nullptr;
}

// Every entry, animators and kinds without an effect included, shifts the point there and back in a
// mode-2 chain (base set), which may round it.
void runPrepared(PreparedList& p, const ModifierList& list, const ObjectRecord* base) {
    const uint8_t& mask = currentMaskByte();
    for (int k = 0; k < p.count; ++k) {
        PreparedStep& step = p.steps[k];
        if (base) shiftPoint(*base, 1);
        if (step.action == StepAction::CarryOut) {
            carryOut(step.pass, *step.op, mask);
        } else if (step.action == StepAction::Animator && mask == 0) {
            // The animator is skipped here, so the later entries see the pass without it.
            ModifierPass m = step.pass;
            if (base) shiftPoint(*base, -1);
            runEntries(m, list, k + 1, base);
            return;
        }
        if (base) shiftPoint(*base, -1);
    }
}

}  // namespace

void beginModifierBuild() {
    prepared.building = true;
    prepared.used = 0;
    prepared.last = nullptr;
}

void endModifierBuild() { prepared.building = false; }

void applyModifiers() {
    ModifierList& list = currentModifiers();
    const ObjectRecord& object = currentObject();
    const bool shifted = meshEval.linkShift == 1;
    if (list.count) {
        const ObjectRecord* base =
            shifted ? &scene.objects[objectIndex(scene.currentScene, meshEval.baseObject & 0xFF)] : nullptr;
        if (PreparedList* p = preparedList(list, object)) {
            runPrepared(*p, list, base);
        } else {
            ModifierPass m;
            startPass(m, list, object);
            runEntries(m, list, 0, base);
        }
    }
    if (shifted) shiftPoint(object, 1);
}
