/*
 * Builds a small well-formed show, damages one table at a time and checks that validateShowTables
 * refuses each damaged show with a message naming the table file, the byte offset, what was
 * expected there and what was found. wellFormed supplies a fresh show for every case. setWord
 * patches little-endian 16-bit words at offsets that columnWord and the offset notes derive from
 * the scene stream's layout. Each MalformedCase pairs a trace name, a function that spoils the
 * tables and the expected message. A third test shows that high bytes of low-byte words change
 * neither the verdict nor the loaded show.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "content/show_loader.h"
#include "show_builder.h"
#include "showc/loaded_state.h"

namespace {

// Scene 0: two objects, the second with two modifier entries.
ShowTables wellFormed() {
    // Object b gets two modifier entries of six words each, which puts 24 entry bytes after the
    // two modifier counts and makes the scene stream 124 bytes long.
    StoredObject a = plainObject(), b = plainObject();
    b.modifiers = {{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}};
    TimelineEvent e{};
    // Only the first commandCount commands are checked, so command 1 (SldObj) with op3 = 2 is the
    // operand that the "scene operand out of the table" case raises to 64.
    e.commandCount = 2;
    e.commands[0].kind = CMD_SET_SCN;
    e.commands[0].op1 = 63;
    e.commands[1].kind = CMD_SLD_OBJ;
    e.commands[1].op1 = 1;
    e.commands[1].op3 = 2;
    e.commands[5].op1 = 200;  // a leftover past the count is never checked
    // One scene holding both objects, and two copies of the same event, so the timeline is a
    // 4-byte count followed by two 181-byte events.
    return makeShow({{a, b}}, {e, e});
}

// Stores the word low byte first, so setWord(t, 98, 0x0241) leaves 0x41 (65) at offset 98 and 0x02
// at offset 99.
void setWord(std::vector<uint8_t>& t, size_t offset, uint16_t w) {
    t[offset] = static_cast<uint8_t>(w & 0xFF);
    t[offset + 1] = static_cast<uint8_t>(w >> 8);
}

// Offsets in the well-formed scene stream: count word at 0, scene 0's object count at 2, its 23
// columns of two words from 4, then object 0's modifier count at 96 and object 1's at 98.
constexpr size_t COLUMNS_AT = 4;
// Columns are numbered from 1, and each holds one 2-byte word per object, so a column takes 4
// bytes; columnWord(22, 1) = 4 + 21*4 + 2 = 90, the offset the link case expects.
size_t columnWord(int column, int object) { return COLUMNS_AT + static_cast<size_t>((column - 1) * 4 + object * 2); }

// An empty message means the case checks only the table-name prefix of the error, not its full
// text.
struct MalformedCase {
    const char* name;
    std::function<void(ShowTables&)> spoil;
    std::string message;
};

}  // namespace

TEST(ShowTableChecks, WellFormedShowPasses) {
    std::string error;
    // On success the error string is streamed only to explain a failed expectation.
    EXPECT_TRUE(validateShowTables(wellFormed(), error)) << error;
    ShowTables t = wellFormed();
    t.font.assign(FONT_TABLE_BYTES, 1);
    EXPECT_TRUE(validateShowTables(t, error)) << error;
    t = makeShow({});
    setWord(t.scenes, 0, static_cast<uint16_t>(-5));  // no scenes at all is a show too
    EXPECT_TRUE(validateShowTables(t, error)) << error;
}

// Offsets in the messages follow from the layout: 4 + 46 bytes after resize(50) for the short
// columns, 100 + 23 bytes for the modifier entries after one byte is cut, and 4 + 2*181 = 366 for
// a third event that the stream lacks.
TEST(ShowTableChecks, MalformedTablesAreRefusedWithFileOffsetAndExpectation) {
    // Each event is 5 header bytes plus 16 commands of 11 bytes (5 + 176 = 181), so op3 of command
    // 1 of event 0 is at 4 + 5 + 11 + 7 = 27.
    const MalformedCase cases[] = {
        {"empty scene stream", [](ShowTables& t) { t.scenes.clear(); },
         "scenes.bin offset 0: expected the scene count (2 bytes), found 0 bytes"},
        {"65 scenes", [](ShowTables& t) { setWord(t.scenes, 0, 65); },
         "scenes.bin offset 0: expected a scene count of at most 64, found 65"},
        {"scene count past the stream", [](ShowTables& t) { setWord(t.scenes, 0, 2); },
         "scenes.bin offset 124: expected the modifier count of object 1 of scene 0 (2 bytes), found the end of the table"},
        {"object count low byte past the stream", [](ShowTables& t) { setWord(t.scenes, 2, 0x0103); },
         "scenes.bin offset 4: expected 23 columns of 3 words for scene 0 (138 bytes), found 120 bytes"},
        {"columns cut short", [](ShowTables& t) { t.scenes.resize(50); },
         "scenes.bin offset 4: expected 23 columns of 2 words for scene 0 (92 bytes), found 46 bytes"},
        {"link to a missing object", [](ShowTables& t) {
             // Column 22 holds the linked object and column 23 the link mode; linking object 1 to
             // object 2 in a two-object scene is refused at offset 90.
             setWord(t.scenes, columnWord(22, 1), 2);
             setWord(t.scenes, columnWord(23, 1), 1);
         },
         "scenes.bin offset 90: expected a linked object below the scene's object count 2 for object 1 of scene 0 "
         "(link mode 1), found 2"},
        {"65 modifiers", [](ShowTables& t) { setWord(t.scenes, 98, 65); },
         "scenes.bin offset 98: expected a modifier count of at most 64 for object 1 of scene 0, found 65"},
        {"65 modifiers under a high byte", [](ShowTables& t) { setWord(t.scenes, 98, 0x0241); },
         "scenes.bin offset 98: expected a modifier count of at most 64 for object 1 of scene 0, found 65"},
        {"modifier entries cut short", [](ShowTables& t) { t.scenes.resize(t.scenes.size() - 1); },
         "scenes.bin offset 100: expected 2 modifier entries of 12 bytes for object 1 of scene 0, found 23 bytes"},
        {"modifier list missing", [](ShowTables& t) { t.scenes.resize(97); },
         "scenes.bin offset 96: expected the modifier count of object 0 of scene 0 (2 bytes), found the end of the table"},
        {"material table short", [](ShowTables& t) { t.materials.resize(4079); },
         "materials.bin offset 4079: expected 255 material records of 16 bytes (4080 bytes), found the end of the table"},
        {"material table long", [](ShowTables& t) { t.materials.resize(4096); },
         "materials.bin offset 4080: expected the end of the table after 255 material records of 16 bytes, found 16 more bytes"},
        {"preset table short", [](ShowTables& t) { t.presets.resize(4048); },
         "presets.bin offset 4048: expected 254 camera presets of 16 bytes (4064 bytes), found the end of the table"},
        {"timeline without its count", [](ShowTables& t) { t.timeline.resize(3); },
         "timeline.bin offset 0: expected the 32-bit event count, found 3 bytes"},
        {"event count low byte past the events", [](ShowTables& t) { setWord(t.timeline, 2, 0x0100), t.timeline[0] = 3; },
         "timeline.bin offset 366: expected event 2 of 3 (181 bytes), found 0 bytes"},
        {"event cut short", [](ShowTables& t) { t.timeline.resize(4 + 181 + 100); },
         "timeline.bin offset 185: expected event 1 of 2 (181 bytes), found 100 bytes"},
        {"17 commands", [](ShowTables& t) { t.timeline[4 + 181 + 4] = 17; },
         "timeline.bin offset 189: expected a command count of at most 16 for event 1, found 17"},
        {"scene operand out of the table", [](ShowTables& t) { t.timeline[4 + 5 + 11 + 7] = 64; },
         "timeline.bin offset 27: expected a scene below 64 in operand op3 of command 1 (SldObj) of event 0, found 64"},
        {"texture table short", [](ShowTables& t) { t.textures.resize(10); }, ""},
        {"font of the wrong size", [](ShowTables& t) { t.font.assign(1284, 0); },
         "font.bin offset 1284: expected the 1285-byte font (1285 bytes), found the end of the table"},
    };
    // Each case starts from a fresh well-formed show, so damage never carries over from one case
    // to the next.
    for (const MalformedCase& c : cases) {
        SCOPED_TRACE(c.name);
        ShowTables t = wellFormed();
        c.spoil(t);
        std::string error;
        EXPECT_FALSE(validateShowTables(t, error));
        // rfind with position 0 is a starts-with test: only the textures.bin prefix must match.
        if (c.message.empty()) EXPECT_EQ(error.rfind("textures.bin offset ", 0), 0u) << error;
        else EXPECT_EQ(error, c.message);
    }
}

// Count and kind words keep their value in the low byte; a high byte, which stored shows may carry,
// is ignored by the checks exactly as by the loader, so the show loads as if it were zero.
TEST(ShowTableChecks, HighBytesOfLowByteWordsAreIgnored) {
    // The modifier kind case writes at 100 + 10, the sixth word of object 1's first entry (value
    // 6), so 0x7F06 keeps 6 in its low byte.
    const MalformedCase cases[] = {
        {"object count", [](ShowTables& t) { setWord(t.scenes, 2, 0x0102); }, ""},
        {"object count 256 + 2", [](ShowTables& t) { setWord(t.scenes, 2, 0xFF02); }, ""},
        {"modifier count", [](ShowTables& t) { setWord(t.scenes, 98, 0x4002); }, ""},
        {"modifier kind", [](ShowTables& t) { setWord(t.scenes, 100 + 10, 0x7F06); }, ""},
        {"event count", [](ShowTables& t) { setWord(t.timeline, 0, 0x0102), setWord(t.timeline, 2, 0x8000); }, ""},
        {"byte column", [](ShowTables& t) { setWord(t.scenes, columnWord(14, 0), 0x0300); }, ""},
    };
    // The reference show is loaded once; each variant must load to exactly this state, not merely
    // pass validation.
    const LoadedShow expected = loadedShow(wellFormed());
    for (const MalformedCase& c : cases) {
        SCOPED_TRACE(c.name);
        ShowTables t = wellFormed();
        c.spoil(t);
        std::string error;
        EXPECT_TRUE(validateShowTables(t, error)) << error;
        EXPECT_EQ(loadedShow(t), expected);
    }
}
