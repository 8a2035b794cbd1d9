/*
 * Checks each step of the loader against the live tables. loadSceneStream decodes 16-bit columns
 * into ObjectRecord fields and modifier lists, loadMaterials turns 16-byte records into colours,
 * power and texture-stage settings, and loadCameraPresets turns 16-byte presets into CameraState
 * values. loadTimeline copies events in stored order. Each test edits the fixture's showTables,
 * runs one step and reads the scene, camera or timeline globals. The last tests cover the show's
 * own font and the little-endian helpers, which read zeros past a table's end.
 */
#include "loader_fixture.h"

#include <algorithm>
#include <cstring>

#include "content/table_format.h"
#include "platform/little_endian.h"
#include "texgen/texture_stage.h"

// Each value is the low byte of the high column times 256 plus the whole low word, taken modulo
// 65536. Positions then subtract 32768 (128·256 + 64 − 32768 = 64); sizes do not (8·256 + 254 =
// 2302).
TEST_F(LoaderTest, SizeAndPositionPairs) {
    struct Case {
        int highColumn;
        uint16_t high, low;
        int16_t expected;
        int16_t ObjectRecord::*field;
    };
    const Case cases[] = {
        {15, 128, 64, 64, &ObjectRecord::posX},
        {17, 127, 192, -64, &ObjectRecord::posY},
        {19, 0, 0, -32768, &ObjectRecord::posZ},
        {15, 255, 255, 32767, &ObjectRecord::posX},
        {15, 0x0180, 0, 0, &ObjectRecord::posX},     // only the high part's low byte counts
        {7, 8, 254, 2302, &ObjectRecord::sizeX},
        {9, 0, 0x1FF, 511, &ObjectRecord::sizeY},    // a whole low word is added
        {11, 255, 0x0100, 0, &ObjectRecord::sizeZ},  // modulo 65536
        {11, 0x7F, 0xFF, 32767, &ObjectRecord::sizeZ},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "column " << c.highColumn << " (" << c.high << ", " << c.low << ")");
        StoredObject o = plainObject();
        o.column(c.highColumn) = c.high;
        o.column(c.highColumn + 1) = c.low;
        // A fresh one-object show for each case, so one case's columns never carry into the next.
        showTables = makeShow({{o}});
        loadSceneStream();
        EXPECT_EQ(object(0, 0).*c.field, c.expected);
    }
}

TEST_F(LoaderTest, ByteColumnsTakeTheLowByte) {
    const std::pair<int, uint8_t ObjectRecord::*> columns[] = {
        {1, &ObjectRecord::texRepU}, {2, &ObjectRecord::texRepV}, {3, &ObjectRecord::matIdx},
        {4, &ObjectRecord::normMode}, {5, &ObjectRecord::segU}, {6, &ObjectRecord::segV},
        {13, &ObjectRecord::texIdx}, {14, &ObjectRecord::shape}, {21, &ObjectRecord::blend},
        {22, &ObjectRecord::linkObj}, {23, &ObjectRecord::linkMode},
    };
    StoredObject a = plainObject(), b = plainObject();
    for (const auto& [column, field] : columns) {
        // Object a's words have a low byte equal to the column number, and b's are 0xFF00 plus 100
        // plus the column. Only the low byte matches the expected values, so any high bits that
        // got through would show.
        a.column(column) = static_cast<uint16_t>(0x1200 + column);
        b.column(column) = static_cast<uint16_t>(0xFF00 + 100 + column);
    }
    showTables = makeShow({{a, b}});
    loadSceneStream();
    for (const auto& [column, field] : columns) {
        SCOPED_TRACE(column);
        EXPECT_EQ(object(0, 0).*field, column) << "column " << column;
        EXPECT_EQ(object(0, 1).*field, 100 + column) << "column " << column;
    }
}

TEST_F(LoaderTest, ScenesFillTheirOwnSlotsAndLeaveTheRest) {
    // Slots past each scene's count are seeded, so the test can show that loading leaves them
    // untouched.
    scene.objects[objectIndex(0, 2)].posX = 99;
    scene.objects[objectIndex(2, 0)].posX = 98;
    StoredObject a = plainObject(), b = plainObject(), c = plainObject();
    a.column(16) = 1;
    b.column(16) = 2;
    c.column(16) = 3;
    showTables = makeShow({{a, b}, {}, {c}});
    loadSceneStream();
    EXPECT_EQ(scene.objectCount[0], 2);
    EXPECT_EQ(scene.objectCount[1], 0);
    EXPECT_EQ(scene.objectCount[2], 1);
    EXPECT_EQ(scene.objectCount[3], 0);
    EXPECT_EQ(object(0, 0).posX, 1);
    EXPECT_EQ(object(0, 1).posX, 2);
    EXPECT_EQ(object(0, 2).posX, 99);  // beyond the count: untouched
    EXPECT_EQ(object(2, 0).posX, 3);
    // Loading ends with scene 0 current, whichever scenes were stored.
    EXPECT_EQ(scene.currentScene, 0);
}

TEST_F(LoaderTest, ModifierListsFollowTheColumnsSceneByScene) {
    scene.modifiers[objectIndex(2, 0)].entries[1].param0 = 555;  // past the count: untouched
    StoredObject a = plainObject(), b = plainObject(), c = plainObject();
    a.modifiers = {{1, 2, 3, 4, 5, 6}};
    // Parameters are read as signed words (0xFFA0 gives −96, 0x8000 gives −32768, 0xFFFF gives
    // −1), while kind keeps only the low byte, 0x34 of 0x1234.
    c.modifiers = {{0xFFA0, 0x8000, 0x7FFF, 0, 0xFFFF, 0x1234}};
    showTables = makeShow({{a, b}, {}, {c}});
    loadSceneStream();
    EXPECT_EQ(modifiers(0, 0).count, 1);
    EXPECT_EQ(modifiers(0, 0).entries[0].param4, 5);
    EXPECT_EQ(modifiers(0, 0).entries[0].kind, 6);
    EXPECT_EQ(modifiers(0, 1).count, 0);
    const ModifierList& list = modifiers(2, 0);
    ASSERT_EQ(list.count, 1);
    EXPECT_EQ(list.entries[0].param0, -96);
    EXPECT_EQ(list.entries[0].param1, -32768);
    EXPECT_EQ(list.entries[0].param2, 32767);
    EXPECT_EQ(list.entries[0].param4, -1);
    EXPECT_EQ(list.entries[0].kind, 0x34);
    EXPECT_EQ(list.entries[1].param0, 555);
}

TEST_F(LoaderTest, NoScenesLeavesTheDefaultObject) {
    for (int count : {0, -3}) {
        SCOPED_TRACE(count);
        std::vector<uint8_t> stream;
        putWord(stream, static_cast<uint16_t>(count));
        putWord(stream, 5);  // whatever follows is not read
        showTables.scenes = stream;
        loadSceneStream();
        EXPECT_EQ(scene.objectCount[0], 1);
        // These are the fixture's default-object values, from writeDefaultObject.
        EXPECT_EQ(object(0, 0).segU, 32);
        EXPECT_EQ(object(0, 0).sizeX, 64);
        EXPECT_EQ(modifiers(0, 0).count, 0);
    }
}

TEST_F(LoaderTest, StoredSceneZeroReplacesTheDefaultObject) {
    showTables = makeShow({{}});
    loadSceneStream();
    EXPECT_EQ(scene.objectCount[0], 0);
}

TEST_F(LoaderTest, MaterialRecords) {
    // Alpha, emissive and power are seeded so the test can tell which fields loadMaterials writes
    // and which it leaves alone.
    for (MaterialRecord& m : scene.materials) {
        m.Diffuse.a = m.Ambient.a = m.Specular.a = 0.5f;
        m.Emissive = {0.25f, 0.25f, 0.25f, 0.25f};
        m.Power = 7.0f;
    }
    // Record layout as checked below. Bytes 0–2 are diffuse, 3–5 specular and 6–8 ambient, each
    // divided by 64 (128 gives 2.0). Byte 9 is power, taken as is. Bytes 10–11 are the
    // displacement texture and amount, and 12–15 are the two stage ops and textures.
    const uint8_t first[16] = {64, 255, 0, 1, 2, 3, 128, 32, 16, 255, 12, 200, 5, 6, 7, 8};
    std::memcpy(showTables.materials.data(), first, 16);
    // Record 254 is the last one stored, so material 255 keeps its seeded power.
    showTables.materials[254 * 16 + 9] = 3;
    loadMaterials();
    const MaterialRecord& m = scene.materials[0];
    EXPECT_EQ(m.Diffuse.r, 1.0f);
    EXPECT_EQ(m.Diffuse.g, 255.0f / 64);
    EXPECT_EQ(m.Diffuse.b, 0.0f);
    EXPECT_EQ(m.Specular.r, 1.0f / 64);
    EXPECT_EQ(m.Specular.b, 3.0f / 64);
    EXPECT_EQ(m.Ambient.r, 2.0f);
    EXPECT_EQ(m.Ambient.b, 0.25f);
    EXPECT_EQ(m.Power, 255.0f);
    EXPECT_EQ(m.Diffuse.a, 0.5f);
    EXPECT_EQ(m.Ambient.a, 0.5f);
    EXPECT_EQ(m.Specular.a, 0.5f);
    EXPECT_EQ(m.Emissive.g, 0.25f);
    EXPECT_EQ(scene.displaceTexture[0], 12);
    EXPECT_EQ(scene.displaceAmount[0], 200);
    EXPECT_EQ(scene.stage1Op[0], 5);
    EXPECT_EQ(scene.stage1Tex[0], 6);
    EXPECT_EQ(scene.stage2Op[0], 7);
    EXPECT_EQ(scene.stage2Tex[0], 8);
    EXPECT_EQ(scene.materials[254].Power, 3.0f);
    EXPECT_EQ(scene.materials[255].Power, 7.0f);  // never stored
}

TEST_F(LoaderTest, CameraPresets) {
    // The eight signed words are the scale (64 gives 1.0), target xyz, eye xyz and roll in
    // hundredths.
    const int16_t values[8] = {64, -1, 2, -3, 400, -500, 600, 157};
    for (int k = 0; k < 8; ++k) {
        showTables.presets[2 * k] = static_cast<uint8_t>(values[k] & 0xFF);
        showTables.presets[2 * k + 1] = static_cast<uint8_t>((values[k] >> 8) & 0xFF);
    }
    showTables.presets[16 * 253] = 0x80;  // preset 253: s0 = 128
    camera.cameraPresets[255].eyeZ = 7;
    // Only presets 0 to 253 come from the table: 254 stays equal to INITIAL_CAMERA, 255 keeps its
    // seeded eyeZ, and the live camera becomes preset 0.
    loadCameraPresets();
    const CameraState& p = camera.cameraPresets[0];
    EXPECT_EQ(p.targetX, -1.0);
    EXPECT_EQ(p.targetY, 2.0);
    EXPECT_EQ(p.targetZ, -3.0);
    EXPECT_EQ(p.eyeX, 400.0);
    EXPECT_EQ(p.eyeY, -500.0);
    EXPECT_EQ(p.eyeZ, 600.0);
    EXPECT_EQ(p.roll, 157 * 0.01);
    EXPECT_EQ(p.scale, 1.0);
    EXPECT_EQ(camera.cameraPresets[253].scale, 2.0);
    EXPECT_EQ(camera.cameraPresets[1].eyeZ, 0.0);
    EXPECT_EQ(std::memcmp(&camera.cameraPresets[254], &INITIAL_CAMERA, sizeof(CameraState)), 0);
    EXPECT_EQ(camera.cameraPresets[255].eyeZ, 7.0);
    EXPECT_EQ(std::memcmp(&camera.cameraState, &p, sizeof p), 0);
}

TEST_F(LoaderTest, TimelineIsCopiedInStoredOrderWithItsLeftovers) {
    TimelineEvent late{}, early{};
    late.minutes = 1;
    late.seconds = 2;
    late.milliseconds = 345;
    late.commandCount = 1;
    // The command's 3 and 500 give the 3500 ms duration checked below, and the event time is 1
    // min, 2 s and 345 ms, which is 62345 ms.
    late.commands[0] = {CMD_SLD_CAM, 0, 3, 500, 1, 2, 0, 0, 0, 0};
    late.commands[5] = {CMD_SET_SCN, 0, 0, 0, 9, 0, 0, 0, 0, 0};  // a leftover past the count
    early.commandCount = 0;
    showTables.timeline = packTimeline({late, early});
    // With a count of 2, setting the high byte would read as 258 if the whole word were used.
    showTables.timeline[1] = 0x01;  // only the count's low byte matters to the copy
    loadTimeline();
    ASSERT_EQ(timeline.eventCount, 2);
    EXPECT_EQ(eventTimeMs(timeline.events[0]), 62345.0);
    EXPECT_EQ(commandDurationMs(timeline.events[0].commands[0]), 3500.0);
    EXPECT_EQ(timeline.events[0].commands[0].op2, 2);
    EXPECT_EQ(timeline.events[0].commands[5].op1, 9);
    EXPECT_EQ(timeline.events[1].commandCount, 0);
}

TEST_F(LoaderTest, UncheckedTablesAreNeverReadPastTheirEnd) {
    // The loader proper trusts the checks, but even a table that skipped them cannot make it read
    // or write outside the tables: short reads give zeros and counts stop at the capacities.
    std::vector<uint8_t> stream;
    // 300 scenes are claimed but only scene 0 begins: 2 objects, the first with a column-1 word of
    // 1. The second object is read from missing bytes, so its texRepU is 0.
    putWord(stream, 300);  // more scenes than exist
    putWord(stream, 2);
    putWord(stream, 1);
    showTables.scenes = stream;
    showTables.materials.resize(20);
    showTables.presets.resize(3);
    // The count claims 200 events in a six-byte table, and eventCount still ends at 0.
    showTables.timeline = {200, 0, 0, 0, 1, 2};
    loadSceneStream();
    loadMaterials();
    loadCameraPresets();
    loadTimeline();
    EXPECT_EQ(scene.objectCount[0], 2);
    EXPECT_EQ(object(0, 0).texRepU, 1);
    EXPECT_EQ(object(0, 1).texRepU, 0);
    EXPECT_EQ(timeline.eventCount, 0);
    EXPECT_EQ(scene.currentScene, 0);
}

// Stored words are little-endian: the low byte first, at the edges of each range, and a signed
// value keeps its sign; a table read past its end takes zeros for the missing bytes.
// The text operator draws with the font the show brings (font.bin), and with the built-in one when
// the show brings none, also after a show that brought one.
TEST_F(LoaderTest, TextsAreDrawnWithTheShowsOwnFont) {
    allocateWorkBlocks();
    std::vector<uint8_t> own(fontResource.begin(), fontResource.end());
    // Inverting every byte after the header makes the show's glyphs differ from the built-in ones
    // while keeping the header.
    for (size_t i = FONT_HEADER_BYTES; i < own.size(); ++i) own[i] = static_cast<uint8_t>(~own[i]);
    showTables.font = own;
    loadContentTables();
    EXPECT_EQ(std::memcmp(texMemory.glyphFont, own.data(), GLYPH_FONT_BYTES), 0);
    // Without font.bin, a reload must go back to the built-in font even though the previous load
    // used the show's own.
    showTables.font.clear();
    loadContentTables();
    EXPECT_EQ(std::memcmp(texMemory.glyphFont, fontResource.data(), GLYPH_FONT_BYTES), 0);
}

TEST(LittleEndian, ValuesComeBackAtTheEdges) {
    const struct {
        uint16_t value;
        uint8_t lo, hi;
        int16_t asSigned;
    } words[] = {
        {0x0000, 0x00, 0x00, 0}, {0x00FF, 0xFF, 0x00, 255}, {0x0100, 0x00, 0x01, 256}, {0x1234, 0x34, 0x12, 0x1234},
        {0x7FFF, 0xFF, 0x7F, 32767}, {0x8000, 0x00, 0x80, -32768}, {0xFFFF, 0xFF, 0xFF, -1},
    };
    for (const auto& w : words) {
        SCOPED_TRACE(testing::Message() << "word " << w.value);
        uint8_t bytes[2] = {};
        writeLe16(bytes, w.value);
        EXPECT_EQ(bytes[0], w.lo);
        EXPECT_EQ(bytes[1], w.hi);
        EXPECT_EQ(readLe16(bytes), w.value);
        EXPECT_EQ(readLeS16(bytes), w.asSigned);
        std::vector<uint8_t> appended;
        appendLe16(appended, w.value);
        EXPECT_EQ(appended, (std::vector<uint8_t>{w.lo, w.hi}));
    }
    for (const uint32_t value : {0u, 0xFFu, 0x12345678u, 0x80000000u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(testing::Message() << "32-bit " << value);
        std::vector<uint8_t> bytes;
        appendLe32(bytes, value);
        ASSERT_EQ(bytes.size(), 4u);
        EXPECT_EQ(bytes[0], value & 0xFF);
        EXPECT_EQ(bytes[3], value >> 24);
        EXPECT_EQ(readLe32(bytes.data()), value);
        uint8_t written[4] = {};
        writeLe32(written, value);
        EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), written));
        // A size of 3 leaves the top byte unread, so it comes back as zero.
        EXPECT_EQ(tableU32(bytes.data(), 3, 0), value & 0xFFFFFFu) << "the missing fourth byte reads as zero";
    }
    const uint8_t last[] = {0xAB};
    // With one byte, offset 0 gives that byte as the low half with a zero high half, and offset 1
    // lies wholly past the end and gives 0.
    EXPECT_EQ(tableWord(last, 1, 0), 0x00AB);
    EXPECT_EQ(tableWord(last, 1, 1), 0);
}
