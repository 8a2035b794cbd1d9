// The texture operators, one function per opcode, grouped by family in tex_<family>.cpp; each is
// the handler in its opcode's row of TEX_OPS (texgen/opcode_table.h).
//
// Every operator runs on the current bitmap #k of the step history, which on entry already equals
// prev (#k - 1, the bitmap just before it in memory), and receives the operand registers a[0..6]
// (values 0..255). Unless an operator says otherwise it writes B, G and R and leaves alpha as prev
// had it. Division between integers truncates toward zero; "/256-scaled" is (a * texSide) / 256.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "texgen/opcode_table.h"
#include "texgen/texture_stage.h"

// Fills, shapes and patterns.
void ConeMin(uint8_t* bitmap, const int32_t* a);
void SinPls(uint8_t* bitmap, const int32_t* a);
void ChkBrd(uint8_t* bitmap, const int32_t* a);
void GrdVer(uint8_t* bitmap, const int32_t* a);
void FillRct(uint8_t* bitmap, const int32_t* a);
// Whether FillRct with operands `a` paints every pixel of a bitmap of side `side`.
bool fillRctCovers(const int32_t* a, int side);
void FillCrc(uint8_t* bitmap, const int32_t* a);
void AddLgt(uint8_t* bitmap, const int32_t* a);
void DotSin(uint8_t* bitmap, const int32_t* a);
// Noise and fractals.
void Mandel(uint8_t* bitmap, const int32_t* a);
void JulSet(uint8_t* bitmap, const int32_t* a);
void IfsFrn(uint8_t* bitmap, const int32_t* a);
void CldNse(uint8_t* bitmap, const int32_t* a);
void AddNse(uint8_t* bitmap, const int32_t* a);
// Text.
void TxtOut(uint8_t* bitmap, int32_t x, int32_t y, int32_t advance, const char* text);
void drawGlyph(uint8_t* bitmap, int glyph, int x, int y);
int glyphIndex(char c);  // -1 for characters the font has no glyph for
// Rotation, zoom and repetition.
void RotZm(uint8_t* bitmap, const int32_t* a);
void StmpAdd(uint8_t* bitmap, const int32_t* a);
void ShfMir(uint8_t* bitmap, const int32_t* a);
void RotRep(uint8_t* bitmap, const int32_t* a);
void TileRep(uint8_t* bitmap, const int32_t* a);
// Neighbourhood filters.
void BlurUp(uint8_t* bitmap, const int32_t* a);
void BlurHor(uint8_t* bitmap, const int32_t* a);
void BlurZm(uint8_t* bitmap, const int32_t* a);
void ShrpFlt(uint8_t* bitmap, const int32_t* a);
void RankFlt(uint8_t* bitmap, const int32_t* a);
void MaxFlt(uint8_t* bitmap, const int32_t* a);
void MinFlt(uint8_t* bitmap, const int32_t* a);
void EdgeVer(uint8_t* bitmap, const int32_t* a);
void EdgeMag(uint8_t* bitmap, const int32_t* a);
void SeamFix(uint8_t* bitmap, const int32_t* a);
// Colour operations, step mixing, flood fill and scene capture.
void ClrAll(uint8_t* bitmap, const int32_t* a);
void ClrRgb(uint8_t* bitmap, const int32_t* a);
void AlpFrmB(uint8_t* bitmap, const int32_t* a);
void InvAlp(uint8_t* bitmap, const int32_t* a);
void SetAlp(uint8_t* bitmap, const int32_t* a);
void InvRgb(uint8_t* bitmap, const int32_t* a);
void SclRgb(uint8_t* bitmap, const int32_t* a);
void HueBrt(uint8_t* bitmap, const int32_t* a);
void SinRgb(uint8_t* bitmap, const int32_t* a);
void MixStp(uint8_t* bitmap, const int32_t* a);
void FillFld(uint8_t* bitmap, const int32_t* a);
void RndScn(uint8_t* bitmap, const int32_t* a);
// RndScn's last step: the colour of the texSide x texSide capture in CaptureImage, alpha kept.
void copyCaptureImage(uint8_t* bitmap);
// Displacement warps.
void SinWav(uint8_t* bitmap, const int32_t* a);
void TwlDst(uint8_t* bitmap, const int32_t* a);
void LensDst(uint8_t* bitmap, const int32_t* a);
void ChnDsp(uint8_t* bitmap, const int32_t* a);
void ChnZm(uint8_t* bitmap, const int32_t* a);
void DspMap(uint8_t* bitmap, const int32_t* a);
void DspMapOfs(uint8_t* bitmap, const int32_t* a);

// ---- Helpers shared by the families ---------------------------------------------------------------
namespace tex {

inline int side() { return texgen.texSide; }
inline int scale256(int operand) { return operand * texgen.texSide / 256; }
inline int scale255(int operand) { return operand * texgen.texSide / 255; }
inline size_t pixelCount() { return static_cast<size_t>(side()) * static_cast<size_t>(side()); }
inline uint8_t* prevOf(uint8_t* bitmap) { return bitmap - bitmapBytes(); }
inline uint8_t* pixel(uint8_t* bitmap, int x, int y) {
    return bitmap + (static_cast<size_t>(y) * static_cast<size_t>(side()) + static_cast<size_t>(x)) * 4;
}
inline const uint8_t* pixel(const uint8_t* bitmap, int x, int y) {
    return bitmap + (static_cast<size_t>(y) * static_cast<size_t>(side()) + static_cast<size_t>(x)) * 4;
}
inline uint8_t clampByte(int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }
inline uint8_t saturatingAdd(uint8_t x, uint8_t y) { return static_cast<uint8_t>(std::min(255, x + y)); }
inline void writeRgb(uint8_t* p, uint8_t b, uint8_t g, uint8_t r) {
    p[0] = b;
    p[1] = g;
    p[2] = r;
}
// Copies B, G, R of `from` into `to`, keeping `to`'s alpha.
inline void copyRgb(uint8_t* to, const uint8_t* from) {
    to[0] = from[0];
    to[1] = from[1];
    to[2] = from[2];
}
// Wraps a coordinate into 0..side-1 however far outside it lies.
inline int wrap(int v, int n) {
    v %= n;
    return v < 0 ? v + n : v;
}
// The runtime library's pseudo-random generator (values 0..32767), re-seeded per operator call so
// a program paints the same texture on every run.
void srandTex(uint32_t seed);
int randTex();

}  // namespace tex
