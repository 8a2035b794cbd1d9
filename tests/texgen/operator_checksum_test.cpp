// Bitmaps of the operators that were made faster, bit for bit: the checksums were recorded from the
// straightforward loops (a division per cloud sample, the mix mode chosen at every channel), so the
// table-driven loops must paint exactly the same bytes.
#include <cstdint>
#include <initializer_list>

#include "texgen_fixture.h"

namespace {

constexpr uint32_t CLD_NSE = 7, MIX_STP = 40;

struct OperatorCase {
    uint32_t opcode;
    int side;
    int32_t operands[5];
    uint64_t checksum;  // FNV-1a of the current bitmap's bytes
};

const OperatorCase CASES[] = {
    {CLD_NSE, 32, {255, 1, 255}, 17329683104559424050ull},
    {CLD_NSE, 64, {32, 7, 32}, 3481193811187972034ull},
    {CLD_NSE, 128, {0, 255, 200}, 17295582135094187887ull},
    {CLD_NSE, 256, {100, 3, 5}, 4895627482983526858ull},
    {CLD_NSE, 512, {60, 12345, 128}, 3875846505480359155ull},
    {CLD_NSE, 96, {7, 0, 2}, 16483581782973782264ull},
    {MIX_STP, 64, {0, 1, 200, 100, 0}, 2544285656067194225ull},
    {MIX_STP, 64, {1, 0, 255, 255, 1}, 6224426244276662337ull},
    {MIX_STP, 64, {0, 1, 17, 230, 2}, 3362015086420606908ull},
    {MIX_STP, 64, {0, 1, 255, 128, 3}, 16154104690126368972ull},
    {MIX_STP, 64, {1, 0, 90, 140, 4}, 4904642213093610522ull},
    {MIX_STP, 64, {0, 1, 90, 140, 5}, 5796544178400256788ull},
    {MIX_STP, 64, {0, 1, 90, 140, 6}, 2912827130877660291ull},
    {MIX_STP, 128, {1, 1, 0, 77, 0}, 370023202481539943ull},
};

uint64_t checksum(const Bitmap& b) {
    uint64_t h = 1469598103934665603ull;
    for (uint8_t v : b) h = (h ^ v) * 1099511628211ull;
    return h;
}

class OperatorChecksumTest : public TexgenTest {};

// Step 0 and step 1 (prev) hold different patterns with alpha; the operator runs at step 2.
TEST_F(OperatorChecksumTest, BitmapsMatchTheRecordedOnes) {
    for (const OperatorCase& c : CASES) {
        SetUp();
        texgen.texSide = c.side;
        uint8_t* first = stepBitmap(0);
        for (int k = 0; k < c.side * c.side; ++k) {
            uint8_t* p = first + 4 * k;
            // k * k wraps past 2^32 at side 512: unsigned, so the bits kept are defined.
            const uint32_t square = static_cast<uint32_t>(k) * static_cast<uint32_t>(k);
            setRgb(p, static_cast<uint8_t>(k * 7), static_cast<uint8_t>(k >> 3), static_cast<uint8_t>(square >> 5));
            p[3] = static_cast<uint8_t>(k * 3);
        }
        beginPattern(c.side, 2);
        run(c.opcode, {c.operands[0], c.operands[1], c.operands[2], c.operands[3], c.operands[4]});
        EXPECT_EQ(checksum(current()), c.checksum) << "opcode " << c.opcode << " side " << c.side << " case "
                                                   << (&c - CASES);
    }
}

}  // namespace
