// The start-up stage on worker threads: the calling thread hands out the programs, fills the slots in
// order from what the workers made, and runs the programs that must be its own.
#include "texgen/stage_workers.h"

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/memory_pages.h"
#include "texgen/program_inputs.h"
#include "texgen/texture_programs.h"
#include "texgen/texture_stage.h"

namespace {

// A worker's step history and scratch buffer, laid out as the stage's own: zeros below the origin
// and wherever nothing has been written. The history is packed (texgen/step_slots.h); both blocks
// hold no more pages than the running program needs, and none once the worker has finished.
struct WorkerBlocks {
    struct Free {
        void operator()(uint8_t* block) const { std::free(block); }
    };
    std::unique_ptr<uint8_t, Free> history{static_cast<uint8_t*>(std::calloc(STEP_HISTORY_BLOCK_BYTES, 1))};
    std::unique_ptr<uint8_t, Free> scratch{static_cast<uint8_t*>(std::calloc(SCRATCH_BLOCK_BYTES, 1))};
    // Bytes from each origin that programs may have touched since pages were last given back.
    size_t historyHeld = 0, scratchHeld = 0;
    bool allocated() const { return history && scratch; }
    uint8_t* stepHistory() const { return history.get() + WORK_BLOCK_ORIGIN; }
    uint8_t* scratchBuffer() const { return scratch.get() + WORK_BLOCK_ORIGIN; }
};

// What the calling thread and the workers share. Programs are handed out in slot order, so that the
// calling thread, which fills the slots in that order, waits as little as it can.
struct Stage {
    const TexProgramTable& table;
    const std::vector<TexProgramInputs>& programs;
    std::vector<uint32_t> queue;  // the programs the workers run, fixed before they start
    // Guarded by `mutex`, with `finished` told of each program done.
    std::mutex mutex;
    std::condition_variable finished;
    size_t taken = 0;                           // of the queue
    std::vector<bool> done;                     // per program: its worker finished it, or gave up
    std::vector<std::vector<uint8_t>> results;  // per program: the bitmap its slot gets, when wanted
};

bool runsOnCallingThread(const Stage& stage, size_t k) {
    return !stage.programs[k].captures.empty() || k + 1 == stage.programs.size();
}

// A program starts from the registers the programs before it leave, wherever those ran.
void loadEntryRegisters(const TexProgramInputs& in) {
    std::copy(in.entryRegisters, in.entryRegisters + TEX_MAX_OPERANDS, texgen.opArgs);
}

// Only the slot's bitmap leaves the worker, and only when something takes it.
std::vector<uint8_t> result(const TexProgramInputs& in) {
    if (texStageStopped() || (in.header.slotMode != 0 && !texResultHook)) return {};
    return std::vector<uint8_t>(texgen.currentBitmap, texgen.currentBitmap + bitmapBytes());
}

// Scratch bitmaps a program keeps between programs: the smear blurs, its largest user, take three
// and some rows.
constexpr size_t SCRATCH_BITMAPS_KEPT = 4;

void shed(uint8_t* origin, size_t& held, size_t keep) {
    if (held > keep) os::releasePages(origin + keep, held - keep);
    held = keep;
}

// What a larger program before this one touched goes back to the system, so that the two workers
// together hold little more than their running programs need. (Pages given back read as zeros, as
// the blocks did when new; a result reads nothing a program before it left.)
// Never past a block's end (at side 1024 the scratch buffer holds fewer bitmaps than a program keeps).
void fitBlocks(WorkerBlocks& blocks, size_t historyBytes, size_t scratchBytes) {
    shed(blocks.stepHistory(), blocks.historyHeld, std::min(historyBytes, TEX_STEP_HISTORY_BYTES));
    shed(blocks.scratchBuffer(), blocks.scratchHeld, std::min(scratchBytes, TEX_SCRATCH_BYTES));
}

void fitBlocks(WorkerBlocks& blocks, const TexProgramInputs& in) {
    const auto side = static_cast<size_t>(texSideOf(in.header.sizeCode));
    const size_t bytes = side * side * 4;
    fitBlocks(blocks, in.packed.bitmaps * bytes, SCRATCH_BITMAPS_KEPT * bytes);
}

void work(Stage& stage, WorkerBlocks& blocks, uint8_t* font) {
    texMemory = TexMemory{nullptr, blocks.stepHistory(), blocks.scratchBuffer(), font};
    for (;;) {
        uint32_t k = 0;
        {
            const std::lock_guard lock(stage.mutex);
            if (stage.taken == stage.queue.size()) break;
            k = stage.queue[stage.taken++];
        }
        const TexProgramInputs& in = stage.programs[k];
        // Once stopped, the rest is only marked done, so that nothing waits for it.
        if (!texStageStopped()) {
            loadEntryRegisters(in);
            fitBlocks(blocks, in);
            texgen.stepPlaces = in.packed.place.data();
            paintTextureProgram(stage.table.stream + in.header.offset, static_cast<uint8_t>(k), stage.table.opArgCount);
            texgen.stepPlaces = nullptr;
        }
        std::vector<uint8_t> bitmap = result(in);
        {
            const std::lock_guard lock(stage.mutex);
            stage.results[k] = std::move(bitmap);
            stage.done[k] = true;
        }
        stage.finished.notify_one();
    }
    // The stage's thread may run programs of its own for a while yet.
    fitBlocks(blocks, 0, 0);
}

// The calling thread's part: every slot in order, painting its own programs and waiting for the rest.
bool fillSlots(Stage& stage) {
    const auto total = static_cast<uint32_t>(stage.programs.size());
    for (uint32_t k = 0; k < total; ++k) {
        const TexProgramHeader& header = stage.programs[k].header;
        const auto slot = static_cast<uint8_t>(k);
        if (runsOnCallingThread(stage, k)) {
            loadEntryRegisters(stage.programs[k]);
            runTextureProgram(stage.table.stream + header.offset, slot, stage.table.opArgCount);
        } else {
            createTextureSlot(slot, static_cast<uint16_t>(texSideOf(header.sizeCode)), header.slotMode);
            std::vector<uint8_t> bitmap;
            {
                std::unique_lock lock(stage.mutex);
                stage.finished.wait(lock, [&] { return stage.done[k]; });
                bitmap = std::move(stage.results[k]);
            }
            if (texStageStopped()) return false;
            texgen.texSide = texSideOf(header.sizeCode);
            if (!bitmap.empty()) fillSlot(slot, header.slotMode, bitmap.data());
        }
        if (texStageStopped()) return false;
        if (texProgressHook) texProgressHook(k + 1, total);
    }
    return true;
}

}  // namespace

bool runTextureProgramsOnWorkers(const uint8_t* data, size_t size, int workers) {
    TexProgramTable table;
    if (!splitTextureTable(data, size, table)) return false;
    const std::vector<TexProgramInputs> programs = readProgramInputs(data, size);
    const bool leftoversShow = std::any_of(programs.begin(), programs.end(),
                                           [](const TexProgramInputs& in) { return in.resultReadsLeftovers; });
    if (leftoversShow || programs.size() < 2) return runTexturePrograms(data, size, UINT32_MAX);

    Stage stage{table, programs, {}, {}, {}, 0, std::vector<bool>(programs.size()),
                std::vector<std::vector<uint8_t>>(programs.size())};
    for (size_t k = 0; k < programs.size(); ++k)
        if (!runsOnCallingThread(stage, k)) stage.queue.push_back(static_cast<uint32_t>(k));
    std::vector<std::unique_ptr<WorkerBlocks>> blocks;
    std::vector<std::thread> threads;
    for (int w = 0; w < workers; ++w) {
        auto own = std::make_unique<WorkerBlocks>();
        if (!own->allocated()) break;
        try {
            threads.emplace_back(work, std::ref(stage), std::ref(*own), texMemory.glyphFont);
        } catch (const std::system_error&) {
            break;
        }
        blocks.push_back(std::move(own));
    }
    if (threads.empty()) return runTexturePrograms(data, size, UINT32_MAX);
    const bool filled = fillSlots(stage);
    for (std::thread& t : threads) t.join();
    // The workers' pools of freed memory still hold the results they handed over.
    blocks.clear();
    os::releaseFreedMemory();
    return filled;
}
