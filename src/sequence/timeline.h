// The timeline: events, each a time and up to 16 commands, carried out by the director once the
// show clock reaches them. Stored and in-memory layouts, and the one table of command names and
// operand names that the runner, the show compiler and the disassembler share.
#pragma once
#include <cstdint>

constexpr int EVENT_SLOTS = 256;           // eventDone has one flag per slot; eventCount is a byte
constexpr int MAX_EVENTS = 255;
constexpr int COMMAND_SLOTS = 16;          // every stored event holds all 16
constexpr int COMMAND_OPERANDS = 6;
constexpr int STORED_EVENT_BYTES = 181;    // 5 header bytes + 16 commands of 11 bytes
constexpr int STORED_COMMAND_BYTES = 11;
constexpr int STORED_TIMELINE_HEADER_BYTES = 4;  // 32-bit event count, low byte used

// Byte offsets inside a stored event: its time (minutes, seconds, 16-bit milliseconds), the
// command count, then the 16 command slots; inside a command: its code, its duration as a time,
// then its six operands.
enum StoredEventByte : int {
    EVENT_AT_MINUTES = 0,
    EVENT_AT_SECONDS = 1,
    EVENT_AT_MILLISECONDS = 2,
    EVENT_AT_COMMAND_COUNT = 4,
    EVENT_AT_COMMANDS = 5,
};
enum StoredCommandByte : int {
    COMMAND_AT_KIND = 0,
    COMMAND_AT_MINUTES = 1,
    COMMAND_AT_SECONDS = 2,
    COMMAND_AT_MILLISECONDS = 3,
    COMMAND_AT_OPERANDS = 5,
};
static_assert(COMMAND_AT_OPERANDS + COMMAND_OPERANDS == STORED_COMMAND_BYTES);
static_assert(EVENT_AT_COMMANDS + COMMAND_SLOTS * STORED_COMMAND_BYTES == STORED_EVENT_BYTES);

// Command codes. Codes 0-10 act; 11 and 12 have a name but no effect, and codes from 13 up have
// neither.
enum CommandCode : uint8_t {
    CMD_SET_SCN = 0,
    CMD_SET_CAM = 1,
    CMD_SLD_CAM = 2,
    CMD_SLD_MAT = 3,
    CMD_SLD_OBJ = 4,
    CMD_CAM_CAP = 5,
    CMD_SET_NORM = 6,
    CMD_GET_SPL_OBJ = 7,
    CMD_SPLINE_OBJ = 8,
    CMD_GET_SPL_CAM = 9,
    CMD_SPLINE_CAM = 10,
    CMD_P_CAM_EYE = 11,
    CMD_P_CAM_TGT = 12,
};

struct TimelineCommand {
    uint8_t kind;
    uint8_t durMinutes, durSeconds;
    uint16_t durMilliseconds;
    uint8_t op1, op2, op3, op4, op5, op6;
};

struct TimelineEvent {
    uint8_t minutes, seconds;
    uint16_t milliseconds;
    uint8_t commandCount;  // commands carried out, in stored order; slots beyond it are ignored
    TimelineCommand commands[COMMAND_SLOTS];
};

struct TimelineState {
    uint8_t eventCount;
    TimelineEvent events[EVENT_SLOTS];
};
extern TimelineState timeline;

void resetTimeline();

// Minutes, seconds and milliseconds to milliseconds, summed in integers as stored times always were.
inline double storedTimeMs(uint8_t minutes, uint8_t seconds, uint16_t milliseconds) {
    return static_cast<double>(minutes * 60000 + seconds * 1000 + milliseconds);
}
inline double eventTimeMs(const TimelineEvent& e) { return storedTimeMs(e.minutes, e.seconds, e.milliseconds); }
inline double commandDurationMs(const TimelineCommand& c) {
    return storedTimeMs(c.durMinutes, c.durSeconds, c.durMilliseconds);
}

// The named commands (codes 0-12): their names, their operands in order op1.., and whether the
// duration matters. Codes from 13 up have no entry, no name and no effect.
constexpr int COMMAND_CODE_COUNT = 13;
struct CommandInfo {
    const char* name;
    uint8_t operandCount;
    bool usesDuration;
    const char* operands[COMMAND_OPERANDS];
};
extern const CommandInfo COMMANDS[COMMAND_CODE_COUNT];

// The command code named `name`, or -1.
int commandCodeByName(const char* name);

// Carries out one command of the event whose scheduled time is in director.eventTime.
void runCommand(const TimelineCommand& command);

// Decodes one stored event (181 bytes) into its record; the stored bytes are little-endian.
TimelineEvent decodeStoredEvent(const uint8_t* bytes);
// Encodes a record back into its 181 stored bytes.
void encodeStoredEvent(const TimelineEvent& event, uint8_t* bytes);
