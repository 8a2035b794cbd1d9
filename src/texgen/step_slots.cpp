// The smallest history is found by trying sizes upward from what the pinned steps need at the
// busiest moment: a size fails when some step finds no two adjacent free places for its next step
// and that step's prev, which happens only through fragmentation, so few sizes are tried; past a
// few, a program keeps the linear history rather than cost its table's loading more.
#include "texgen/step_slots.h"

#include <algorithm>

namespace {

constexpr uint32_t SIZES_TRIED = 8;

// Whether step t still holds a place when step `made` has been made: something after it reads it.
bool pinned(const std::vector<uint32_t>& lastReader, uint32_t t, uint32_t made) { return lastReader[t] > made; }

// Places the steps in a history of `size` bitmaps; false when some step finds no room.
bool placeSteps(const std::vector<uint32_t>& lastReader, uint32_t size, std::vector<uint8_t>& place) {
    const auto steps = static_cast<uint32_t>(lastReader.size());
    place.assign(steps, 0);
    place[1] = 1;
    std::vector<bool> taken(size);
    for (uint32_t s = 1; s + 1 < steps; ++s) {
        // The places held once step s is made: the steps a later instruction reads.
        std::fill(taken.begin(), taken.end(), false);
        for (uint32_t t = 0; t <= s; ++t)
            if (pinned(lastReader, t, s)) taken[place[t]] = true;
        const uint32_t at = place[s];
        // Step s + 1 takes a free place whose place before is free too, or is step s's own; over
        // step s itself only when nothing reads it any more (it then holds its copy already).
        auto fits = [&](uint32_t next) {
            return next < size && !taken[next] && (next - 1 == at || !taken[next - 1]);
        };
        // After step s where it can stay; else in step s's place with a copy before it; else the
        // lowest free pair: each step costs one copy, a move to another pair two.
        uint32_t next = at + 1;
        if (!fits(next)) next = at;
        if (!fits(next)) {
            next = 1;
            while (next < size && !fits(next)) ++next;
            if (next == size) return false;
        }
        place[s + 1] = static_cast<uint8_t>(next);
    }
    return true;
}

// A bound no plan goes below: at the busiest moment, the places pinned steps hold, and the next
// step's place and its prev's (which may be step s's own, when step s is pinned there).
uint32_t fewestBitmaps(const std::vector<uint32_t>& lastReader) {
    const auto steps = static_cast<uint32_t>(lastReader.size());
    uint32_t most = 2;
    for (uint32_t s = 1; s + 1 < steps; ++s) {
        uint32_t held = 0;
        for (uint32_t t = 0; t < s; ++t) held += pinned(lastReader, t, s);
        most = std::max(most, held + 2);
    }
    return most;
}

}  // namespace

StepSlots packStepSlots(const std::vector<uint32_t>& lastReader) {
    StepSlots plan;
    if (lastReader.size() < 3) {
        plan.place.assign(1, 0);
        return plan;
    }
    const auto linear = static_cast<uint32_t>(lastReader.size());
    const uint32_t fewest = fewestBitmaps(lastReader);
    for (uint32_t size = fewest; size < linear && size < fewest + SIZES_TRIED; ++size) {
        if (placeSteps(lastReader, size, plan.place)) {
            plan.bitmaps = size;
            return plan;
        }
    }
    plan.place.resize(linear);
    for (uint32_t s = 0; s < linear; ++s) plan.place[s] = static_cast<uint8_t>(s);
    plan.bitmaps = linear;
    return plan;
}
