// The texture stage: runs the stored texture programs once at start-up, one program per texture
// slot, keeping every intermediate bitmap of the running program in the step history so that later
// instructions can refer back to any earlier step.
//
// Bitmaps are square, texSide x texSide pixels of 4 bytes in memory order B, G, R, A, row 0 first,
// no row padding. Bitmap #k of the running program lies at k * texSide^2 * 4 bytes into
// texMemory.stepHistory; the bitmaps are adjacent, so reading past the end of one reads the next.
// (A worker of the stage may pack them instead, texgen.stepPlaces: then only a step's prev lies
// just before it.)
#pragma once
#include <cstddef>
#include <cstdint>

#include "texgen/glyph_font.h"
#include "texgen/opcode_table.h"
#include "texgen/texture_programs.h"

constexpr int TEX_TEXT_BYTES = TEX_MAX_TEXT_CHARS + 1;  // the characters and the terminating zero
constexpr int TEX_FINAL_SLOT = 140;  // created as a render target after the programs, side 512
constexpr int TEX_FINAL_SIDE = 512;

constexpr uint32_t CAPTURE_IMAGE_BYTES = 4u << 20;    // captured pixels: room for a 1024 x 1024 capture
constexpr uint32_t STEP_HISTORY_BLOCK_BYTES = 256u << 20;  // bitmap store of the running program
constexpr uint32_t SCRATCH_BLOCK_BYTES = 16u << 20;        // operators' work space
constexpr uint32_t WORK_BLOCK_ORIGIN = 4u << 20;           // both stores are addressed from 4 MiB in
// Bytes of the step history available to one program's bitmaps: its block from the origin on.
constexpr size_t TEX_STEP_HISTORY_BYTES = STEP_HISTORY_BLOCK_BYTES - WORK_BLOCK_ORIGIN;
// Bytes of the scratch buffer the operators may use: its block from the origin on.
constexpr size_t TEX_SCRATCH_BYTES = SCRATCH_BLOCK_BYTES - WORK_BLOCK_ORIGIN;

// The stage's long-lived working blocks, allocated once for the whole run and never reset, on the
// thread that runs the stage. Each thread that runs programs has its own step history and scratch
// buffer: a worker of the stage gets blocks of its own for as long as it runs, and shares the font.
struct TexMemory {
    uint8_t* captureImage = nullptr;   // the scene capture's pixels, sampled by the frame
    uint8_t* stepHistory = nullptr;    // 4 MiB into its block
    uint8_t* scratchBuffer = nullptr;  // 4 MiB into its block
    uint8_t* glyphFont = nullptr;
};
extern thread_local constinit TexMemory texMemory;

// Allocates the four working blocks (once; later calls keep them), copies the built-in font and
// gives slots 0-253 their capture side of 32. Exits with a message when memory runs out.
void allocateWorkBlocks();
// The font the text operator draws with from now on: `font` (GLYPH_FONT_BYTES in the stored
// layout, checked by the loader) or, when null, the built-in one. Allocates the working blocks
// when they are not yet.
void useGlyphFont(const uint8_t* font);

// (Re)creates one slot's texture: mode 0 a texture filled by upload, 1 a render target, any other
// value none. The slot becomes the current slot in every case.
void createTextureSlot(uint8_t slot, uint16_t side, uint8_t slotMode);

// The interpreter's state, one per thread that runs programs (the stage's own and its workers').
struct TexGenState {
    int32_t texSide = 32;     // side of the current program's bitmaps
    int32_t currentSlot = 0;  // slot the current program paints
    uint32_t currentOpcode = 0;
    int32_t opArgs[TEX_MAX_OPERANDS] = {};  // operand registers; an instruction overwrites only its own
    char opText[TEX_TEXT_BYTES] = {};       // text of the last TxtOut, zero-terminated
    uint8_t* currentBitmap = nullptr;       // bitmap #currentStep of the step history
    int32_t currentStep = 0;
    // Where each step of the running program lies, in bitmaps from the history's start, when its
    // history is packed (a worker's, texgen/step_slots.h); null: bitmap #k at k, as everywhere else.
    const uint8_t* stepPlaces = nullptr;
};
extern thread_local constinit TexGenState texgen;

// Back to the state at process start.
void resetTexgen();

// Called after each program with the number run so far and the number to run; the player draws its
// start-up progress from it. Null: nothing is called.
using TexProgressHook = void (*)(uint32_t done, uint32_t total);
extern TexProgressHook texProgressHook;

// Draws one frame of scene.currentScene from camera.cameraState and samples it into
// texMemory.captureImage at textureSlots[slot].captureSide (RndScn). The renderer installs it when
// the device starts; null: a capture leaves the capture image as it was.
using SceneCaptureHook = void (*)(uint8_t slot);
extern SceneCaptureHook sceneCaptureHook;

// True once an interrupt (Ctrl-C, SIGTERM; platform/interrupt.h) has arrived. The stage then stops
// where it is, so that a start of a minute can be left at once: the operators that take passes look
// between passes, the stage between steps and between programs. What it leaves is unfinished, for a
// run that is ending. One read of a flag, cheap enough for every pass.
bool texStageStopped();

// One step of a program as the step hook sees it, just made. Instruction k makes step k (1..n);
// step 0, the cleared start, is made by none and not reported.
struct TexStep {
    uint8_t slot = 0;          // the slot the program paints
    int32_t step = 0;          // 1..instructions
    int32_t instructions = 0;  // the program's count: its last step, whose bitmap becomes the slot's
    int32_t side = 0;          // pixels; texSide while the program runs
    // side x side pixels of 4 bytes B, G, R, A: the step's bitmap in the step history, where it
    // stays unchanged until the next program starts.
    const uint8_t* bitmap = nullptr;
    TexInstructionView instruction;      // points into the table being run
    const int32_t* registers = nullptr;  // the TEX_MAX_OPERANDS operand values the operator read
};

// Called after every instruction of every program, once its step is made, to show each step of a
// program (the authoring mode's thumbnails, showc texture --steps). The hook may keep the bitmap
// pointer until the next program starts and copies what it keeps longer; it must not change the
// stage's state. Null (the default): nothing is called and the stage does nothing more.
using TexStepHook = void (*)(const TexStep& step);
extern TexStepHook texStepHook;

// Called with each program's result, the bitmap its slot gets (uploaded in mode 0), side x side pixels
// of 4 bytes B, G, R, A, once the program has run to its end: in slot order, on the thread that runs
// the stage, before the upload. The bitmap is valid during the call only. Null (the default):
// nothing is called. showc texture --hashes prints a hash of each.
using TexResultHook = void (*)(uint8_t slot, uint8_t slotMode, int32_t side, const uint8_t* bitmap);
extern TexResultHook texResultHook;

// Runs the first `count` programs of a stored texture table (the show's textures.bin), which the
// content loader has validated (texture_programs.h), creating and filling slots 0, 1, ..., with
// texProgressHook after each; a count past texProgramCount - 2 runs them all. Afterwards the step
// history holds every step of the last program run (stepBitmap(k) at its side, texSide), as
// texStepHook saw them. False, running nothing, when the table is shorter than its fixed tail, and
// with the later programs not run when texStageStopped().
bool runTexturePrograms(const uint8_t* table, size_t size, uint32_t count);

// The same run a few programs at a time, for a host that must get control back between them (the
// browser shows nothing until the program returns to it): begin, then continue until it says done.
struct TexStageRun {
    TexProgramTable table;
    const uint8_t* cursor = nullptr;  // the next program
    uint32_t done = 0;                // programs run so far
    uint32_t total = 0;               // programs to run
};
// Prepares a run of the first `count` programs (all of them for a count past texProgramCount - 2).
// False, with nothing to run, when the table is shorter than its fixed tail.
bool beginTexturePrograms(const uint8_t* table, size_t size, uint32_t count, TexStageRun& run);
// Runs up to `programs` more of them, with texProgressHook after each. True once every program has
// run; false while some remain, or when texStageStopped() left them unrun.
bool continueTexturePrograms(TexStageRun& run, uint32_t programs);
// What buildTextures does after the programs: slot 140 as a 512 render target, texSide 512.
void finishTextures();
// The stage as a whole start leaves it: the final slot current, at its side.
void setStageAtFinalSlot();

// Worker threads the start-up stage runs programs on (texgen/stage_workers.h): 2 by default, for
// the two cores the show is made for. Below 2, whenever texStepHook is set, and on a platform without
// threads, every program runs on the calling thread in slot order, as runTexturePrograms runs them.
// Either way each slot gets the same bitmap.
extern int texStageWorkers;

// The start-up stage: runs every program (texProgramCount - 2 of them), on texStageWorkers threads
// or with runTexturePrograms, then finishTextures. The slots are created and filled, and
// texProgressHook and texResultHook called, on the calling thread in slot order. Afterwards the step history holds the last program's steps and the operand
// registers are as it left them; what lies beyond its bitmaps depends on where the others ran.
// False when texStageStopped().
bool buildTextures(const uint8_t* table, size_t size);

// Runs one stored program as `slot` and returns the byte after it: creates the slot, paints the
// program's steps (paintTextureProgram) and fills the slot (fillSlot).
const uint8_t* runTextureProgram(const uint8_t* program, uint8_t slot, const uint32_t* opArgCount);

// Runs one stored program's instructions as `slot` in this thread's step history, leaving its slot
// alone, and returns the byte after it. Afterwards currentBitmap is the program's result (#n, or #0
// without instructions) and texSide its side. The program must have passed validation. Once
// texStageStopped(), the remaining instructions are read but not run.
const uint8_t* paintTextureProgram(const uint8_t* program, uint8_t slot, const uint32_t* opArgCount);

// A program's end: hands its result (side texSide) to texResultHook unless texStageStopped(), and
// uploads it in slot mode 0.
void fillSlot(uint8_t slot, uint8_t slotMode, const uint8_t* bitmap);

// Hands the current instruction (currentOpcode, opArgs, opText) to its operator; opcodes without an
// operator do nothing.
void runTexOp();

// Uploads a bitmap of side texSide into level 0 of the slot's texture (nothing if it has none).
void uploadBitmap(const uint8_t* bitmap, uint8_t slot);

// ---- Addressing shared by the operators ----------------------------------------------------------
inline size_t bitmapBytes() {
    return static_cast<size_t>(texgen.texSide) * static_cast<size_t>(texgen.texSide) * 4u;
}
uint8_t* stepBitmap(int step);  // bitmap #step of the step history
uint8_t* scratchArea(int area);  // bitmap-sized area `area` from the scratch origin
