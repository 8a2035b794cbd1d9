// Texture stage speed: every operator's throughput at sides 256 and 1024 (megapixels per second of
// processor time, each pass counted for the operators that take passes: the figures at side 1024
// are the rates of TEX_OPS that the show compiler estimates a stage's time with), and a whole stage
// of 88 programs of mixed sides against the time of copying its steps forward and its estimate.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "app/shell.h"
#include "content/show_tables.h"
#include "render/device.h"
#include "texgen/tex_operators.h"
#include "texgen/texture_cost.h"
#include "texgen/texture_programs.h"
#include "texgen/texture_stage.h"

namespace {

struct OpCase {
    uint8_t opcode;
    std::vector<uint8_t> operands;
};

// Operands like the show's own: stamps from step 1, maps from step 1, content-sized blurs.
const OpCase OP_CASES[] = {
    {1, {30, 128, 30, 232}},  {2, {128, 0, 192, 30}},        {3, {31, 31}},
    {4, {0, 255, 0, 255}},    {5, {160, 40}},                {6, {1, 255, 100, 150, 120, 140, 160}},
    {7, {32, 17, 32}},        {8, {255, 0, 0, 0, 0, 255}},   {11, {127, 127, 255, 255, 1, 2, 3}},
    {12, {128, 128, 100, 255, 200, 100}}, {13, {128, 128, 200, 150, 100, 128, 200}},
    {14, {100, 100, 1, 160, 20}}, {15, {20, 100, 16}},       {17, {10, 10, 255, 0, 0, 10}},
    {18, {60}},               {19, {200, 255}},              {20, {30, 45, 30, 90}},
    {21, {128, 128, 128, 255, 100}}, {22, {128, 128, 60, 100}}, {23, {8, 0}},
    {24, {8, 0}},             {25, {4, 20}},                 {26, {}},
    {27, {3, 3, 3, 0}},       {28, {60, 30, 10, 128}},       {29, {1, 64, 64}},
    {30, {1, 64, 3, 64, 5}},  {31, {}},                      {32, {}},
    {33, {}},                 {34, {}},                      {35, {}},
    {36, {127, 127, 32, 80, 64, 64}}, {37, {0, 0, 1}},       {38, {128, 127, 0, 1}},
    {39, {1}},                {40, {0, 1, 128, 128, 0}},     {41, {64, 0}},
    {42, {}},                 {43, {}},                      {44, {}},
    {45, {}},                 {46, {}},                      {48, {}},
    {49, {200, 128, 64}},     {50, {128, 140, 128}},         {51, {200, 100, 50, 255}},
};
const char BENCH_TEXT[] = "GREETINGS TO ALL";

void setUpDevice() {
    static bool ready = false;
    if (ready) return;
    allocateWorkBlocks();
    chooseDeviceBackend(gfx::Backend::Null, false);
    initDevice(0, shell.displaySettings);
    ready = true;
}

// Step 1 (prev of step 2) holds a plasma-like pattern; step 2 is the current bitmap.
void prepareSteps(int side) {
    texgen.texSide = side;
    uint8_t* prev = stepBitmap(1);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            uint8_t* p = prev + (static_cast<size_t>(y) * side + x) * 4;
            p[0] = static_cast<uint8_t>(x * 5 + y * 3);
            p[1] = static_cast<uint8_t>(x ^ y);
            p[2] = static_cast<uint8_t>((x * y) >> 4);
            p[3] = 255;
        }
    std::memset(stepBitmap(0), 0, bitmapBytes());
    texgen.currentStep = 2;
    texgen.currentBitmap = stepBitmap(2);
    std::memcpy(texgen.currentBitmap, prev, bitmapBytes());
}

void BM_Operator(benchmark::State& state) {
    setUpDevice();
    const OpCase& op = OP_CASES[state.range(0)];
    const int side = static_cast<int>(state.range(1));
    prepareSteps(side);
    std::strcpy(texgen.opText, BENCH_TEXT);
    texgen.currentOpcode = op.opcode;
    for (size_t i = 0; i < op.operands.size(); ++i) texgen.opArgs[i] = op.operands[i];
    state.SetLabel(TEX_OPS[op.opcode].name);
    for (auto _ : state) {
        runTexOp();
        benchmark::ClobberMemory();
    }
    const int passOperand = texPassOperand(op.opcode);
    const int passes = passOperand < 0 ? 1 : op.operands[static_cast<size_t>(passOperand)];
    state.counters["Mpx/s"] = benchmark::Counter(side * side * passes / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

void operatorArguments(benchmark::internal::Benchmark* b) {
    for (int i = 0; i < static_cast<int>(std::size(OP_CASES)); ++i)
        for (int side : {256, 1024}) b->Args({i, side});
}
BENCHMARK(BM_Operator)->Apply(operatorArguments)->MinTime(0.1)->Unit(benchmark::kMillisecond);

// The operators that take passes at the most passes at side 1024, as a long stage has them: per pass
// they run faster than a few passes show, where each call's set-up weighs in. TEX_OPS takes their
// rates from here.
void BM_ManyPasses(benchmark::State& state) {
    setUpDevice();
    const auto opcode = static_cast<uint8_t>(state.range(0));
    const int passOperand = texPassOperand(opcode);
    prepareSteps(1024);
    texgen.currentOpcode = opcode;
    for (int i = 0; i < TEX_MAX_OPERANDS; ++i) texgen.opArgs[i] = i == passOperand ? 255 : 20;
    state.SetLabel(TEX_OPS[opcode].name);
    for (auto _ : state) {
        runTexOp();
        benchmark::ClobberMemory();
    }
    state.counters["Mpx/s"] = benchmark::Counter(1024.0 * 1024.0 * 255 / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

void passOperators(benchmark::internal::Benchmark* b) {
    for (int op = 0; op < TEX_OPCODE_COUNT; ++op)
        if (texPassOperand(op) >= 0) b->Arg(op);
}
BENCHMARK(BM_ManyPasses)->Apply(passOperators)->Unit(benchmark::kMillisecond);

// ---- A whole stage ----------------------------------------------------------------------------------

struct Stage {
    std::vector<uint8_t> table;
    std::vector<std::pair<int, int>> steps;  // (side, instruction count) per program
};

// 88 programs with the show's proportions: 508 instructions, of which 120 StmpAdd, 46 FillRct,
// 43 HueBrt, 41 TxtOut, 40 ShfMir and 35 AddLgt, the rest spread over the other opcodes the show
// uses; one program of side 1024 with 16 instructions, two empty programs, five render targets.
Stage makeStage() {
    std::vector<uint8_t> bag;
    auto add = [&bag](uint8_t op, int count) {
        for (int i = 0; i < count; ++i) bag.push_back(op);
    };
    add(14, 120), add(11, 46), add(50, 43), add(15, 41), add(37, 40), add(13, 35);
    const uint8_t others[] = {1, 3, 5, 6, 7, 8, 12, 18, 19, 23, 24, 25, 26, 27, 29, 30, 32, 34, 35, 36, 38,
                              40, 41, 42, 44, 48, 49, 51};
    for (size_t i = 0; i < std::size(others); ++i) add(others[i], i < 15 ? 7 : 6);
    std::mt19937 random(2026);
    std::shuffle(bag.begin(), bag.end(), random);

    std::vector<int> sides;
    for (auto [side, count] : {std::pair{512, 8}, {256, 34}, {128, 25}, {64, 12}, {32, 8}})
        sides.insert(sides.end(), static_cast<size_t>(count), side);
    std::shuffle(sides.begin(), sides.end(), random);
    sides.insert(sides.begin() + 40, 1024);

    Stage stage;
    std::vector<uint8_t> stream;
    size_t next = 0;
    const int empty[] = {0, 81}, targets[] = {6, 7, 26, 29, 80};
    const int withInstructions = 88 - 7;
    for (int slot = 0; slot < 88; ++slot) {
        const bool isEmpty = std::find(std::begin(empty), std::end(empty), slot) != std::end(empty);
        const bool isTarget = std::find(std::begin(targets), std::end(targets), slot) != std::end(targets);
        const int side = sides[static_cast<size_t>(slot)];
        int count = 0;
        if (!isEmpty && !isTarget) {
            const size_t left = bag.size() - next;
            count = side == 1024 ? 16 : static_cast<int>(std::min<size_t>(left, (bag.size() - 16) / (withInstructions - 1) + (slot % 7 == 0)));
            if (slot == 87) count = static_cast<int>(left);
        }
        stream.push_back(static_cast<uint8_t>(count + 1));
        stream.push_back(isTarget ? 1 : 0);
        stream.push_back(static_cast<uint8_t>(side / 32));
        for (int i = 0; i < count; ++i) {
            const uint8_t op = bag[next++];
            const auto& c = *std::find_if(std::begin(OP_CASES), std::end(OP_CASES), [op](const OpCase& o) { return o.opcode == op; });
            std::vector<uint8_t> operands = c.operands;
            if (op == 40) operands[1] = 1;  // steps 0 and 1 exist in every program
            appendTexInstruction(stream, op, operands, BENCH_TEXT);
        }
        stage.steps.emplace_back(side, count);
    }
    stage.table = makeTextureTable(stream.data(), stream.size(), 88);
    return stage;
}

// What the stage must copy anyway: each step's bitmap forward once per instruction.
void copyForward(const Stage& stage) {
    for (auto [side, count] : stage.steps) {
        const size_t bytes = static_cast<size_t>(side) * side * 4;
        std::memset(texMemory.stepHistory, 0, bytes);
        for (int k = 1; k <= count; ++k) std::memcpy(texMemory.stepHistory + k * bytes, texMemory.stepHistory + (k - 1) * bytes, bytes);
    }
}

template <class F>
double bestSeconds(F f, int runs) {
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        f();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

const Stage& benchStage() {
    static const Stage stage = [] {
        Stage s = makeStage();
        std::string error;
        if (!validateTexturePrograms(s.table.data(), s.table.size(), error)) std::fprintf(stderr, "%s\n", error.c_str());
        return s;
    }();
    return stage;
}

void BM_Stage(benchmark::State& state) {
    setUpDevice();
    showTables.textures = benchStage().table;
    for (auto _ : state) buildTextures(showTables.textures.data(), showTables.textures.size());
    size_t instructions = 0;
    for (auto [side, count] : benchStage().steps) instructions += static_cast<size_t>(count);
    state.counters["instructions"] = static_cast<double>(instructions);
}
// On the clock: the stage runs programs on worker threads too (those of this stage start from what
// earlier programs left, so they run on one).
BENCHMARK(BM_Stage)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

void BM_CopyForward(benchmark::State& state) {
    setUpDevice();
    for (auto _ : state) copyForward(benchStage());
    double bytes = 0;
    for (auto [side, count] : benchStage().steps) bytes += static_cast<double>(side) * side * 4 * count;
    state.counters["bytes"] = bytes;
    state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
    // The step copy's rate in the units of the operators', for the stage estimate.
    state.counters["Mpx/s"] = benchmark::Counter(bytes / 4 / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_CopyForward)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
    // --dump-stage FILE writes the stage's textures.bin, to profile it or run it with showc.
    if (argc == 3 && std::strcmp(argv[1], "--dump-stage") == 0) {
        FILE* out = std::fopen(argv[2], "wb");
        if (!out) return 1;
        std::fwrite(benchStage().table.data(), 1, benchStage().table.size(), out);
        return std::fclose(out) == 0 ? 0 : 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    setUpDevice();
    showTables.textures = benchStage().table;
    const double stage = bestSeconds([] { buildTextures(showTables.textures.data(), showTables.textures.size()); }, 5);
    const double copy = bestSeconds([] { copyForward(benchStage()); }, 5);
    std::printf("whole stage (88 programs): %.1f ms; copying its steps forward: %.1f ms; ratio %.2f (limit 4)\n",
                stage * 1e3, copy * 1e3, stage / copy);
    std::printf("the show compiler's estimate of the whole stage: %.1f ms\n",
                texStageSeconds(showTables.textures.data(), showTables.textures.size()) * 1e3);
    return 0;
}
