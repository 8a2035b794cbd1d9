/*
 * Holds the one timeline record, the table of command names and operand names indexed by command
 * code, and the conversion of a stored event to and from its record. Decoding and encoding walk
 * the same offsets in the same order and together cover all 181 bytes, so an event decoded and
 * encoded again gives back its stored bytes.
 */
#include "sequence/timeline.h"

#include <cstring>

#include "platform/little_endian.h"

TimelineState timeline;

// Zeroes everything: eventCount becomes 0, and every event's time, command count and commands
// become 0.
void resetTimeline() { std::memset(&timeline, 0, sizeof timeline); }

// Each row's operandCount equals the number of names it lists, and the names go to op1, op2 and on
// in order; e.g. SldObj's five run from op1 destScene to op5 restart.
const CommandInfo COMMANDS[COMMAND_CODE_COUNT] = {
    /* 0 */ {"SetScn", 1, false, {"scene"}},
    /* 1 */ {"SetCam", 1, false, {"preset"}},
    /* 2 */ {"SldCam", 2, true, {"fromPreset", "toPreset"}},
    /* 3 */ {"SldMat", 3, true, {"material", "targetMaterial", "restart"}},
    /* 4 */ {"SldObj", 5, true, {"destScene", "destObject", "srcScene", "srcObject", "restart"}},
    /* 5 */ {"CamCap", 4, false, {"eyeScene", "eyeObject", "targetScene", "targetObject"}},
    /* 6 */ {"SetNorm", 3, false, {"scene", "object", "normMode"}},
    /* 7 */ {"GetSplObj", 3, false, {"path", "scene", "object"}},
    /* 8 */ {"SplineObj", 3, true, {"scene", "object", "path"}},
    /* 9 */ {"GetSplCam", 3, false, {"firstPreset", "lastPreset", "path"}},
    /* 10 */ {"SplineCam", 3, true, {"path", "firstSegment", "segmentLimit"}},
    /* 11 */ {"pCamEye", 0, false, {}},
    /* 12 */ {"pCamTgt", 0, false, {}},
};

int commandCodeByName(const char* name) {
    // A linear search with a case-sensitive match; the 13 names all differ, so the first match is
    // the only one.
    for (int code = 0; code < COMMAND_CODE_COUNT; ++code)
        if (std::strcmp(COMMANDS[code].name, name) == 0) return code;
    return -1;
}

TimelineEvent decodeStoredEvent(const uint8_t* bytes) {
    TimelineEvent e{};
    e.minutes = bytes[EVENT_AT_MINUTES];
    e.seconds = bytes[EVENT_AT_SECONDS];
    e.milliseconds = readLe16(bytes + EVENT_AT_MILLISECONDS);
    e.commandCount = bytes[EVENT_AT_COMMAND_COUNT];
    // All 16 slots are decoded, even those past commandCount, so encoding the record writes each
    // slot back as it was.
    for (int i = 0; i < COMMAND_SLOTS; ++i) {
        const uint8_t* c = bytes + EVENT_AT_COMMANDS + i * STORED_COMMAND_BYTES;
        TimelineCommand& cmd = e.commands[i];
        cmd.kind = c[COMMAND_AT_KIND];
        cmd.durMinutes = c[COMMAND_AT_MINUTES];
        cmd.durSeconds = c[COMMAND_AT_SECONDS];
        cmd.durMilliseconds = readLe16(c + COMMAND_AT_MILLISECONDS);
        cmd.op1 = c[COMMAND_AT_OPERANDS + 0];
        cmd.op2 = c[COMMAND_AT_OPERANDS + 1];
        cmd.op3 = c[COMMAND_AT_OPERANDS + 2];
        cmd.op4 = c[COMMAND_AT_OPERANDS + 3];
        cmd.op5 = c[COMMAND_AT_OPERANDS + 4];
        cmd.op6 = c[COMMAND_AT_OPERANDS + 5];
    }
    return e;
}

// Writes every one of the 181 bytes, so the buffer's earlier contents don't matter.
void encodeStoredEvent(const TimelineEvent& e, uint8_t* bytes) {
    bytes[EVENT_AT_MINUTES] = e.minutes;
    bytes[EVENT_AT_SECONDS] = e.seconds;
    writeLe16(bytes + EVENT_AT_MILLISECONDS, e.milliseconds);
    bytes[EVENT_AT_COMMAND_COUNT] = e.commandCount;
    for (int i = 0; i < COMMAND_SLOTS; ++i) {
        uint8_t* c = bytes + EVENT_AT_COMMANDS + i * STORED_COMMAND_BYTES;
        const TimelineCommand& cmd = e.commands[i];
        c[COMMAND_AT_KIND] = cmd.kind;
        c[COMMAND_AT_MINUTES] = cmd.durMinutes;
        c[COMMAND_AT_SECONDS] = cmd.durSeconds;
        writeLe16(c + COMMAND_AT_MILLISECONDS, cmd.durMilliseconds);
        c[COMMAND_AT_OPERANDS + 0] = cmd.op1;
        c[COMMAND_AT_OPERANDS + 1] = cmd.op2;
        c[COMMAND_AT_OPERANDS + 2] = cmd.op3;
        c[COMMAND_AT_OPERANDS + 3] = cmd.op4;
        c[COMMAND_AT_OPERANDS + 4] = cmd.op5;
        c[COMMAND_AT_OPERANDS + 5] = cmd.op6;
    }
}
