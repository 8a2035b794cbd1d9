/*
 * Renders frames sampled at a fixed interval into one RGBA grid image and writes it as a PNG.
 * renderContactSheet sizes the sheet from contactSheetCells and refuses sheets over the pixel cap
 * before any device work. It then starts offscreen rendering and, for each cell, picks a frame
 * with contactSheetFrame, advances the renderer to it and copies its pixels into the cell's slot.
 * Each cell gets a label from contactSheetLabel. Progress is reported per cell, and an interrupt
 * while advancing or writing ends the run without the file.
 */
#include "app/contact_sheet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "app/label_font.h"
#include "app/frame_files.h"
#include "app/offscreen.h"
#include "app/progress_line.h"
#include "content/tempo.h"
#include "platform/interrupt.h"
#include "render/device.h"

namespace {

// Pixels of black between cells and around the edge: a sheet is columns * (width + GAP) + GAP
// wide.
constexpr int GAP = 2;
// Half a gigabyte of RGBA, and within what the PNG encoder's int sizes can take.
constexpr long long MAX_SHEET_PIXELS = 128LL * 1000 * 1000;

}  // namespace

std::string contactSheetLabel(uint32_t showMs) {
    // Whole milliseconds, so a frame on a bar line is labelled with that bar, never the beat before.
    const uint32_t bar = showMs / showTempo::barMs;
    const uint32_t beat = showMs % showTempo::barMs / showTempo::beatMs;
    // The largest output is about 35 bytes: 7 digits of seconds, 3 of milliseconds, up to 10 each
    // for bar and beat, plus the terminator.
    char text[48];
    std::snprintf(text, sizeof text, "%u.%03us %u.%u", showMs / 1000, showMs % 1000, bar, beat);
    return text;
}

int contactSheetCells(double everySeconds, double fromSeconds, double toSeconds) {
    // The + 1 counts the cell at fromSeconds itself, and the 1e-9 keeps an end on an exact
    // multiple from losing its cell to rounding: from 0, end 10 s, every 1 s gives floor(10) + 1 =
    // 11 cells.
    return static_cast<int>(std::floor((stretchEndSeconds(toSeconds) - fromSeconds) / everySeconds + 1e-9)) + 1;
}

uint32_t contactSheetFrame(int cell, double everySeconds, double fromSeconds, int fps) {
    const long long cellMs = std::llround((fromSeconds + cell * everySeconds) * 1000.0);
    // Rounds up to the first frame that starts at or after the cell's millisecond: at 60 fps, 1500
    // ms gives (90000 + 999) / 1000 = 90, which starts exactly at 1500 ms, while 1510 ms gives 91.
    return static_cast<uint32_t>((cellMs * fps + 999) / 1000);
}

int renderContactSheet(const std::string& out, double everySeconds, int columns, int width, int height, int fps,
                       double fromSeconds, double toSeconds) {
    const int cells = contactSheetCells(everySeconds, fromSeconds, toSeconds);
    // Rows round up: 20 cells in 16 columns make 2 rows.
    const int rows = (cells + columns - 1) / columns;
    // The sheet size is held in long long so the product checked below cannot overflow int.
    const long long wide = static_cast<long long>(columns) * (width + GAP) + GAP;
    const long long tall = static_cast<long long>(rows) * (height + GAP) + GAP;
    if (wide * tall > MAX_SHEET_PIXELS) {
        std::fprintf(stderr, "vortelle: --contact-sheet: the sheet would be %lld x %lld pixels, more than %lld million; "
                             "give a smaller --size, fewer --cols or a longer --every\n",
                     wide, tall, MAX_SHEET_PIXELS / 1000000);
        return 2;
    }
    const int sheetW = static_cast<int>(wide), sheetH = static_cast<int>(tall);
    std::vector<uint8_t> sheet(static_cast<size_t>(sheetW) * static_cast<size_t>(sheetH) * 4, 0);
    // The zeroed buffer gets an opaque alpha in every pixel, so the gaps come out as solid black.
    for (size_t i = 3; i < sheet.size(); i += 4) sheet[i] = 255;
    // Started only after the size check, so an oversized request fails before any rendering
    // starts.
    if (!startOffscreenPictures(width, height)) return 1;
    const int scale = width >= 320 ? 2 : 1;
    ProgressLine progress = beginProgressLine(static_cast<uint32_t>(cells));
    for (int n = 0; n < cells; ++n) {
        const uint32_t frame = contactSheetFrame(n, everySeconds, fromSeconds, fps);
        if (!advanceToFrame(frame, fps)) {
            endProgressLine(progress);
            return interruptedRun(out + " is not written");
        }
        const std::vector<uint8_t> cell = readFrameRgba();
        // Cell n sits at column n % columns, row n / columns: with 16 columns and 800-pixel
        // frames, n = 17 starts at x0 = 2 + 802 = 804.
        const int x0 = GAP + (n % columns) * (width + GAP), y0 = GAP + (n / columns) * (height + GAP);
        // Copied row by row, because cell rows are width * 4 bytes apart and sheet rows are sheetW
        // * 4 bytes apart.
        for (int y = 0; y < height; ++y)
            std::copy_n(&cell[static_cast<size_t>(y) * static_cast<size_t>(width) * 4], static_cast<size_t>(width) * 4,
                        &sheet[(static_cast<size_t>(y0 + y) * static_cast<size_t>(sheetW) + static_cast<size_t>(x0)) * 4]);
        // The label time comes from the frame actually drawn, not the requested cell time, so it
        // matches the picture; the text sits 7 * scale pixels above the cell's bottom.
        drawLabel(sheet, sheetW, sheetH, x0, y0 + height - 7 * scale, contactSheetLabel(frameTickMs(frame, fps)), scale);
        reportProgress(progress, static_cast<uint32_t>(n + 1), "contact sheet: %d of %d frames", n + 1, cells);
    }
    endProgressLine(progress);
    const bool written = writePng(out, sheet, PngPixels::Rgba, sheetW, sheetH);
    // A write that fails while an interrupt is signalled is reported as an interrupted run, not as
    // a write error.
    if (!written && os::interruptSignal()) return interruptedRun(out + " is not written");
    releaseDevice();
    if (!written) return 1;
    std::fprintf(stderr, "contact sheet: wrote %s (%d x %d cells)\n", out.c_str(), columns, rows);
    return 0;
}
