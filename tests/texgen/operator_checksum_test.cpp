// Bitmaps of the operators that were made faster, bit for bit: the checksums were recorded from the
// straightforward loops (a division per cloud sample, the mix mode chosen at every channel in
// integer divisions, the smear blurs two pixels at a time, each reading back what the one before had
// just written), so the faster loops must paint exactly the same bytes. The smear cases take every kind of pass:
// pass 0, passes 1 to 7 and the later ones, with and without a bias, saturating or not.
#include <cstdint>
#include <initializer_list>

#include "texgen_fixture.h"

namespace {

constexpr uint32_t CLD_NSE = 7, BLUR_UP = 23, BLUR_HOR = 24, BLUR_ZM = 25, MIX_STP = 40;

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
    {BLUR_UP, 32, {0, 0}, 18217384566228868803ull},
    {BLUR_UP, 32, {1, 0}, 1560562933365015112ull},
    {BLUR_UP, 64, {2, 7}, 13465332369702409223ull},
    {BLUR_UP, 64, {3, 0}, 9603832172945758606ull},
    {BLUR_UP, 64, {4, 0}, 9610695810992346810ull},
    {BLUR_UP, 96, {5, 30}, 872574879491873896ull},
    {BLUR_UP, 128, {8, 0}, 14336192858908977852ull},
    {BLUR_UP, 256, {12, 0}, 13542905107923218437ull},
    {BLUR_UP, 64, {40, 200}, 17341451418236192643ull},
    {BLUR_UP, 32, {255, 3}, 17341303332696640899ull},
    {BLUR_UP, 256, {6, 0}, 8209476391482782131ull},
    {BLUR_HOR, 32, {0, 0}, 18217384566228868803ull},
    {BLUR_HOR, 32, {1, 0}, 2815775909471499203ull},
    {BLUR_HOR, 64, {2, 7}, 9204776448630516712ull},
    {BLUR_HOR, 64, {3, 0}, 8116112522702671173ull},
    {BLUR_HOR, 64, {4, 0}, 10872524216309644779ull},
    {BLUR_HOR, 96, {5, 30}, 4133654500166090783ull},
    {BLUR_HOR, 128, {8, 0}, 1114328112443950991ull},
    {BLUR_HOR, 256, {12, 0}, 903855204787352904ull},
    {BLUR_HOR, 64, {40, 200}, 17341451418236192643ull},
    {BLUR_HOR, 32, {255, 3}, 12777591406156540018ull},
    {BLUR_HOR, 256, {6, 0}, 15124858967960759944ull},
    {BLUR_ZM, 64, {1, 1}, 8005192057664744990ull},
    {BLUR_ZM, 128, {4, 40}, 7014316936548622611ull},
    {BLUR_ZM, 96, {3, 255}, 7810611231705295379ull},
    {BLUR_ZM, 256, {2, 0}, 11051156288388692792ull},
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
        SCOPED_TRACE("opcode " + std::to_string(c.opcode) + " side " + std::to_string(c.side));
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
