// Malformed sources: each must stop the build with the message and the position an author needs.
#include <gtest/gtest.h>

#include <cstring>

#include "showc_test_support.h"

namespace {

// One malformed source that must fail to build, with where and how its first error must be
// reported.
struct BadSource {
    // The whole text of main.show, handed to buildText; a case may hold several lines, and the
    // position counts them from 1.
    const char* source;
    // Matched as a prefix of the first error, followed by ": error: ", so the column must be
    // exact.
    const char* position;  // file:line:column
    const char* message;   // part of the message
};

// A minimal show around the broken line keeps each case readable.
const BadSource BAD_SOURCES[] = {
    {"scene a\n  object o SHAPE_TORUS pos=1,0w,0w\nend\n", "main.show:2:28",
     "expected a length in world units (like 1.5w) or stored units (like 96u), found '1'"},
    {"scene a\n  object o SHAPE_TORUS size=0.3w,1w,1w\nend\n", "main.show:2:29", "whole number of stored units"},
    {"scene a\n  object o SHAPE_TORUS size=1w,1w\nend\n", "main.show:2:24", "expected three lengths x,y,z after 'size='"},
    {"scene a\n  object o SHAPE_TORUS pos=600w,0w,0w\nend\n", "main.show:2:28", "a length from -512w"},
    {"scene a\n  object o SHAPE_TORUSS\nend\n", "main.show:2:12", "expected a shape name like SHAPE_TORUS"},
    {"scene a\n  object o SHAPE_TORUS colour=1\nend\n", "main.show:2:24", "unknown setting 'colour' for an object"},
    {"scene a\n  object o SHAPE_TORUS grid=16x\nend\n", "main.show:2:29", "expected columns x rows"},
    // Numbers too large for any field are refused, not overflowed.
    {"scene a\n  object o SHAPE_TORUS grid=99999999999x1\nend\n", "main.show:2:29", "expected columns x rows"},
    {"texture t\n  op99999999999 1\nend\n", "main.show:2:3", "expected a texture operator like FillRct"},
    {"scene a\n  object o SHAPE_TORUS grid=255x255\nend\n", "main.show:2:3", "does not fit the vertex array"},
    {"scene a\n  object o SHAPE_BOX grid=100x100\nend\n", "main.show:2:3", "at most 9102 cells"},
    {"scene a\n  object o SHAPE_TORUS link=p\n  object p SHAPE_TORUS link=q\nend\n", "main.show:3:29",
     "'q', which is not declared"},
    {"scene a\n  object o SHAPE_TORUS link=7\nend\n", "main.show:2:3", "not a live object"},
    {"scene a\n  object o SHAPE_TORUS material=gold\nend\n", "main.show:2:33", "expected a material name"},
    {"scene a\n  mod Bulge radius=1w\nend\n", "main.show:2:3", "expected an object before its first mod"},
    {"scene a\n  object o SHAPE_TORUS\n    mod Bulgy\nend\n", "main.show:3:9", "expected a modifier kind"},
    {"scene a\n  object o SHAPE_TORUS\n    mod Bulge speed=1w\nend\n", "main.show:3:15",
     "unknown setting 'speed' for modifier Bulge"},
    {"scene a\n  object o SHAPE_TORUS\n", "main.show:1:1", "not closed with 'end'"},
    {"end\n", "main.show:1:1", "'end' without"},
    {"scene a b\nend\n", "main.show:1:9", "expected the end of the line after the scene name"},
    {"scene a\nend\nscene a\nend\n", "main.show:3:7", "'a' is declared twice"},
    {"scene a.b\nend\n", "main.show:1:7", "without '.'"},
    {"banana\n", "main.show:1:1", "expected scene, material, preset, texture, path, at, font or include"},
    {"material m diffuse=1.0,2\n", "main.show:1:12", "three colour channels"},
    {"material m diffuse=1.0,2,300\n", "main.show:1:26", "a colour channel"},
    {"material m stage1=shiny,white\n", "main.show:1:19", "expected a stage operation"},
    {"preset p roll=15\n", "main.show:1:15", "an angle in radians"},
    {"texture t size=48\nend\n", "main.show:1:16", "multiple of 32"},
    {"texture t\n  FillRect x=1\nend\n", "main.show:2:3", "expected a texture operator like FillRct"},
    {"texture t\n  FillRct x=256\nend\n", "main.show:2:13", "an operand value 0-255"},
    {"texture t\n  FillRct colour=1\nend\n", "main.show:2:11", "unknown operand 'colour' for FillRct (expected x, y"},
    {"texture t\n  ShfMir 1,2,3,4\nend\n", "main.show:2:16", "ShfMir takes 3 operands"},
    {"texture t\n  TxtOut x=1 y=2 advance=3 text=\"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789\"\nend\n", "main.show:2:33",
     "at most 35 characters, found 36"},
    {"texture t\n  TxtOut x=1 y=2 advance=3\nend\n", "main.show:2:27", "expected text=\"...\" for TxtOut"},
    {"texture t\n  TxtOut x=1 text=\"AB\nend\n", "main.show:2:19", "string is not closed"},
    {"texture t\n  SetAlp\n  MixStp stepA=2 stepB=0\nend\n", "main.show:3:16", "expected an earlier step (0 to 1), this is step 2"},
    {"texture t\n  a: SetAlp\n  a: SetAlp\nend\n", "main.show:3:3", "step label 'a' is used twice"},
    {"texture t size=8160\n  SetAlp\nend\n", "main.show:1:1", "more than the 252 MiB"},
    // The player refuses a program that runs at a side above 1024, so the build does too.
    {"texture t size=1056\nend\n", "main.show:1:1", "more than the 1024 a program that runs may have"},
    {"texture t spare\nend\ntexture u\nend\n", "main.show:3:1", "must come before every spare texture"},
    {"texture h size=32\n  SetAlp\nend\nmaterial m height=h\nscene a\n  object o SHAPE_HEIGHT_PLANE grid=33x8 material=m\nend\n",
     "main.show:6:3", "smaller than the grid 33x8"},
    {"material m height=white\nscene a\n  object o SHAPE_HEIGHT_TORUS material=m\nend\n", "main.show:3:3",
     "which no program paints"},
    {"scene a\n  object g SHAPE_GRAB_FRAME texture=white\nend\n", "main.show:2:3", "needs a render-target texture"},
    {"at bar 1 beat\nend\n", "main.show:1:14", "expected a number"},
    {"at 1:75.000\nend\n", "main.show:1:4", "seconds below 60"},
    {"at 1:05.5\nend\n", "main.show:1:4", "three digits of milliseconds"},
    {"at bars 2\nend\n", "main.show:1:4", "expected a time like 'bar 8'"},
    {"at bar 1\n  SetScn scene=nowhere\nend\n", "main.show:2:16", "'nowhere', which is not declared"},
    {"at bar 1\n  SetScn scene=70\nend\n", "main.show:2:3", "names scene 70, outside 0-63"},
    {"at bar 1\n  SldCam fromPreset=1 for bars 2\nend\n", "main.show:2:32", "expected a duration like '2 bars'"},
    {"at bar 1\n  SetCam preset=1 op7=1\nend\n", "main.show:2:19", "unknown operand 'op7' for SetCam"},
    {"at bar 1\n  SetScn 1 2\nend\n", "main.show:2:12", "SetScn takes 1 named operands"},
    {"at bar 1\n  GetSplCam firstPreset=0 lastPreset=70 path=0\nend\n", "main.show:2:3", "more than 62 presets"},
    {"at bar 1\n  inactive SetScn scene=0\n  SetScn scene=0\nend\n", "main.show:3:3", "must come before every inactive"},
    {"at bar 1\n  Jump\nend\n", "main.show:2:3", "expected a timeline command like SetScn"},
    {"include \"missing.show\"\n", "main.show:1:9", "cannot open missing.show: No such file or directory"},
    {"include \"main.show\"\n", "main.show:1:9", "includes itself"},
    {"scene a\n  object o SHAPE_TORUS pos=1w;\nend\n", "main.show:2:30", "unexpected character ';'"},
    {"font\n  00FF\nend\n", "main.show:1:1", "exactly 1285 bytes, found 2"},
    // A misspelt name says what it found and the nearest names there are.
    {"texture t\n  BlurHorz 1,2\nend\n", "main.show:2:3", "found 'BlurHorz'; did you mean BlurHor?"},
    {"scene a\n  object o SHAPE_TORUS\n    mod Bulgee\nend\n", "main.show:3:9", "found 'Bulgee'; did you mean Bulge?"},
    {"at bar 1\n  SetScm scene=0\nend\n", "main.show:2:3", "found 'SetScm'; did you mean SetScn?"},
    {"scenee a\nend\n", "main.show:1:1", "found 'scenee'; did you mean scene?"},
    {"scene a\n  objet o SHAPE_TORUS\nend\n", "main.show:2:3", "found 'objet'; did you mean object?"},
    {"scene a\n  object o SHAPE_TORSU\nend\n", "main.show:2:12", "found 'SHAPE_TORSU'; did you mean SHAPE_TORUS?"},
    {"scene a\n  object o SHAPE_TORUS materal=1\nend\n", "main.show:2:24", "unknown setting 'materal' for an object"},
    {"scene a\n  object o SHAPE_TORUS materal=1\nend\n", "main.show:2:24", "; did you mean material?"},
    {"scene a\n  object o SHAPE_TORUS blend=ad\nend\n", "main.show:2:30", "found 'ad'; did you mean add?"},
    {"texture t\n  FillRct x=1 wdth=3\nend\n", "main.show:2:15", "unknown operand 'wdth' for FillRct (expected x, y, width, height, r, g, b); did you mean width?"},
    {"at bar 1\n  SetCam preest=1\nend\n", "main.show:2:10", "did you mean preset?"},
    {"scene sky\nend\nat bar 1\n  SetScn scene=skye\nend\n", "main.show:4:16", "found 'skye', which is not declared; did you mean sky?"},
    {"at bar 1 beet 2\nend\n", "main.show:1:10", "found 'beet'; did you mean beat?"},
    // Nothing near: what was found, and no guess.
    {"texture t\n  Xyzzyplugh 1\nend\n", "main.show:2:3", "found 'Xyzzyplugh'"},
    // A block left open names itself and the line it was opened on.
    {"scene a\n  object o SHAPE_TORUS\nscene b\nend\n", "main.show:3:1", "'scene' inside scene 'a' (opened on line 1): is its 'end' missing?"},
    {"# sky\ntexture t\n  ClrAll\nat bar 1\nend\n", "main.show:4:1", "'at' inside texture 't' (opened on line 2)"},
    {"\n\nat bar 2\n  SetScn scene=0\n", "main.show:3:1", "event 'at bar 2' (opened on line 3) is not closed with 'end'"},
    // A rejected value is quoted.
    {"texture t sise=64\nend\n", "main.show:1:11", "found 'sise=64'; did you mean size?"},
    {"at bar 1.5\nend\n", "main.show:1:8", "expected a whole number of bars, found '1.5'"},
    {"at bar\nend\n", "main.show:1:7", "found the end of the line"},
};

// Every case runs even after one fails, because the checks are EXPECTs; the trace names the source
// of each failure.
TEST(Errors, EachMalformedSourceNamesItsPositionAndWhatWasExpected) {
    for (const BadSource& bad : BAD_SOURCES) {
        SCOPED_TRACE(bad.source);
        // The positions in the table all name main.show, which is the name this test expects
        // buildText to give its text.
        auto built = showc_test::buildText(bad.source);
        EXPECT_FALSE(built.ok) << bad.source;
        const std::string error = built.firstError();
        // rfind with a start of 0 can only match at offset 0, so this is a prefix test: the error
        // must begin with the position, not merely contain it.
        EXPECT_EQ(error.rfind(std::string(bad.position) + ": error: ", 0), 0u) << bad.source << "\n-> " << error;
        EXPECT_NE(error.find(bad.message), std::string::npos) << bad.source << "\n-> " << error;
    }
}

// Sources too large to write out: each built by a small generator, each past a limit by one.
struct OverLimit {
    // Label for the trace and the failure messages.
    const char* what;
    // A generator called once per case; captureless lambdas convert to this plain function
    // pointer, so the table can fix arguments such as manyPaths(257).
    showc_test::Files (*files)();
    // Expected file:line:column, matched as a prefix like in BAD_SOURCES.
    const char* position;
    // Part of the expected message.
    const char* message;
};

showc_test::Files manyPaths(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "path q" + std::to_string(i) + "\n";
    return {{"main.show", text + "scene a\nend\nscene b\nend\nscene c\nend\n"}};
}

// 16 files, each including the next three times: 3^15 loads unless the inclusions are counted.
showc_test::Files fanningIncludes() {
    // Maps each file name to its text; only the files built here exist.
    showc_test::Files files;
    // File i is main.show for i = 0 and f<i>.show otherwise. Each of the first fifteen includes
    // the next file three times, and f15.show is a leaf.
    for (int i = 0; i < 16; ++i) {
        const std::string next = "f" + std::to_string(i + 1) + ".show";
        // Loaded depth first with main.show counted as one, the count reaches 1025 at f13.show's
        // first include, where column 9 is the opening quote after "include ".
        files[i ? "f" + std::to_string(i) + ".show" : "main.show"] =
            i < 15 ? "include \"" + next + "\"\ninclude \"" + next + "\"\ninclude \"" + next + "\"\n" : "# leaf\n";
    }
    // Sixteen files in all, main.show and f1.show to f15.show.
    return files;
}

// A file of 1 MB included again and again: each inclusion counts towards the sources' total.
showc_test::Files repeatedBigInclude() {
    std::string include;
    for (int i = 0; i < 40; ++i) include += "include \"big.show\"\n";
    // 2^20 - 1 '#' bytes plus the newline make big.show exactly 1 MiB, a single comment line.
    return {{"main.show", include}, {"big.show", std::string((1u << 20) - 1, '#') + "\n"}};
}

showc_test::Files textures(int count, bool lastIsSpare) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "texture t" + std::to_string(i) + " size=32" + (lastIsSpare && i == count - 1 ? " spare" : "") + "\n  ClrAll\nend\n";
    // The object names the last texture, so whether that texture has a slot decides the build.
    return {{"main.show", text + "scene a\n  object o SHAPE_TORUS texture=t" + std::to_string(count - 1) + "\nend\n"}};
}

showc_test::Files objects(int count) {
    std::string text = "scene big\n";
    for (int i = 0; i < count; ++i) text += "  object o" + std::to_string(i) + " SHAPE_TORUS\n";
    return {{"main.show", text + "end\n"}};
}

// Each generator produces one item more than the limit that its message names.
const OverLimit OVER_LIMITS[] = {
    {"257 unnumbered paths", [] { return manyPaths(257); }, "main.show:257:1", "more than 256 paths"},
    {"an include graph that fans out", fanningIncludes, "f13.show:1:9",
     "more than 1024 includes in all (a file included again counts again), reached at main.show → f1.show → f2.show"},
    {"one big file included 40 times", repeatedBigInclude, "main.show:8:9",
     "the show's sources come to more than 8 MiB in all (a file included again counts again), reached at main.show → "
     "big.show"},
    {"a spare 257th texture named by an object", [] { return textures(257, true); }, "main.show:773:32",
     "texture 't256' is program 257, and only the first 256 have a slot (0-255)"},
    {"256 objects in a scene", [] { return objects(256); }, "main.show:257:3", "more than 255 objects in scene 'big'"},
};

// Builds each generated source and checks the first error the same way as the malformed-source
// test.
TEST(Errors, EachLimitOfALargeSourceIsNamedAtThePlaceItIsPassed) {
    for (const OverLimit& c : OVER_LIMITS) {
        SCOPED_TRACE(c.what);
        auto built = showc_test::buildFiles(c.files());
        EXPECT_FALSE(built.ok) << c.what;
        const std::string error = built.firstError();
        EXPECT_EQ(error.rfind(std::string(c.position) + ": error: ", 0), 0u) << c.what << "\n-> " << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << "\n-> " << error;
    }
    // One below each limit builds.
    EXPECT_TRUE(showc_test::buildFiles(manyPaths(256)).ok);
    // With 256 textures none spare, the texture the object names is program 256 and takes the last
    // slot, 255.
    EXPECT_TRUE(showc_test::buildFiles(textures(256, false)).ok);
}

// Three includes of one file must cost one read, which this test counts through a loader of its
// own.
TEST(Errors, AFileIncludedManyTimesIsReadOnce) {
    int reads = 0;
    // The loader fills the text for a path and reports success; it answers every path, giving any
    // file other than main.show a comment line.
    const showlang::SourceLoader loader = [&reads](const std::string& path, std::string& text) {
        if (path == "part.show") ++reads;
        // main.show includes part.show three times; part.show is a single comment.
        text = path == "main.show" ? "include \"part.show\"\ninclude \"part.show\"\ninclude \"part.show\"\n" : "# shared\n";
        return true;
    };
    ShowTables tables;
    showlang::Diagnostics diags;
    // The build's result and diagnostics go unchecked: only the number of reads of part.show
    // matters.
    showlang::compileShow("main.show", tables, diags, loader);
    EXPECT_EQ(reads, 1);
}

// Builds the same show with LF, CR LF and lone CR line ends and expects identical tables and line
// numbers.
TEST(Errors, LineEndsOfEveryKindReadTheSameAndKeepTheirNumbers) {
    // Seven lines, each ended by LF; the first one is a comment.
    const std::string lf = "# lf\nscene a\n  object o SHAPE_TORUS\nend\nat bar 1\n  SetScn scene=a\nend\n";
    auto reference = showc_test::buildText(lf);
    ASSERT_TRUE(reference.ok) << reference.firstError();
    for (const char* end : {"\r\n", "\r"}) {
        // end[1] is non-zero only for "\r\n", which picks the label.
        SCOPED_TRACE(end[1] ? "CR LF line ends" : "CR line ends");
        std::string text = lf;
        // The next search starts past the inserted end. Otherwise the '\n' of each new "\r\n"
        // would be found and replaced again without end.
        for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + std::strlen(end)))
            text.replace(at, 1, end);
        auto built = showc_test::buildText(text);
        ASSERT_TRUE(built.ok) << built.firstError();
        EXPECT_EQ(built.tables.scenes, reference.tables.scenes);
        EXPECT_EQ(built.tables.timeline, reference.tables.timeline);
        // The appended line is the eighth, so an error at 8:1 shows that a CR LF counts as one
        // line end and a lone CR counts as one too.
        auto broken = showc_test::buildText(text + "banana" + end);
        EXPECT_EQ(broken.firstError().rfind("main.show:8:1: error: ", 0), 0u) << broken.firstError();
    }
    // The three bytes are the UTF-8 byte order mark; the show must build as though it were absent.
    // Only the scenes are compared here.
    auto bom = showc_test::buildText("\xEF\xBB\xBF" + lf);
    ASSERT_TRUE(bom.ok) << bom.firstError();
    EXPECT_EQ(bom.tables.scenes, reference.tables.scenes);
}

// The author's text comes back in messages; its control bytes must not reach a terminal as codes.
TEST(Errors, ControlBytesInMessagesAreEscaped) {
    // Appending the char '\0' to a std::string keeps it in the text, where a literal would end at
    // it. The 23 characters before it put it at column 24.
    auto nul = showc_test::buildText(std::string("scene a\n  object o SHAPE_TORUS ") + '\0' + "\nend\n");
    EXPECT_NE(nul.firstError().find("main.show:2:24: error: unexpected character '\\x00'"), std::string::npos)
        << nul.firstError();
    // The two-byte UTF-8 'é' is refused at its first byte, which is printed in lowercase hex.
    auto utf8 = showc_test::buildText("scene a\n  object o SHAPE_TORUS \xC3\xA9\nend\n");
    EXPECT_NE(utf8.firstError().find("unexpected character '\\xc3'"), std::string::npos) << utf8.firstError();
    // The doubled backslashes leave "\x01" and the like as escapes in the show source, so the
    // string holds control bytes only after showc decodes them.
    auto text = showc_test::buildText(
        "texture t\n  ClrAll\n  TxtOut x=1 y=2 advance=3 text=\"\\x01\\x02\\x1B[2J\\x07W\"\nend\n");
    ASSERT_TRUE(text.ok) << text.firstError();
    // The missing glyphs are listed in order, each control byte escaped and '[' kept; '2', 'J' and
    // 'W' are absent from the list.
    EXPECT_NE(text.warnings().find("the font has no glyph for \"\\x01\\x02\\x1b[\\x07\""), std::string::npos)
        << text.warnings();
    // No byte below 0x20 other than the newline may appear in the printed error or warnings.
    for (const std::string& printed : {nul.firstError(), text.warnings()})
        for (char c : printed) EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 && c != '\n') << int(c);
}

// The error is reported against the included file's own name and line, not against the include
// line in main.show.
TEST(Errors, PositionsInIncludedFilesNameThatFile) {
    auto built = showc_test::buildFiles({{"main.show", "# top\ninclude \"parts/scene.show\"\n"},
                                         {"parts/scene.show", "scene a\n  object o SHAPE_TORUS blend=glass\nend\n"}});
    EXPECT_FALSE(built.ok);
    // "  object o SHAPE_TORUS blend=" is 29 characters, so the rejected 'glass' starts at column
    // 30.
    EXPECT_EQ(built.firstError().rfind("parts/scene.show:2:30: error: expected a blend mode (opaque, add", 0), 0u)
        << built.firstError();
}

// One show that builds yet draws three warnings, and no warning for the scene that opens it.
TEST(Warnings, LegalButSurelyUnintended) {
    // Texture slot 7 has no program, the event at 2:40.000 is 160000 ms, and scene b is never set.
    auto built = showc_test::buildText(
        "scene a\n  object o SHAPE_TORUS texture=7\nend\nscene b\nend\nscene c\nend\n"
        "at 2:40.000\n  SetScn scene=a\nend\n");
    ASSERT_TRUE(built.ok) << built.firstError();
    const std::string w = built.warnings();
    EXPECT_NE(w.find("main.show:2:3: warning: texture slot 7 is used but no program paints it"), std::string::npos) << w;
    EXPECT_NE(w.find("main.show:8:1: warning: this event at 160000 ms comes after the show ends"), std::string::npos) << w;
    EXPECT_NE(w.find("main.show:4:1: warning: scene 'b' is never shown"), std::string::npos) << w;
    // EXPECT_EQ against npos: the text must not appear anywhere in the warnings.
    EXPECT_EQ(w.find("scene 'c' is never shown"), std::string::npos) << "scene 2 opens the show\n" << w;
}

// One source appended to WARNING_HEADER, with the warning it must give or an empty message for
// none.
struct Warned {
    const char* source;  // after a header: a lit material, and the camera and scene 0 set at 0 ms
    // Matched anywhere in the warnings, since one build may print several.
    const char* position;
    const char* message;  // part of the warning; empty: the source gives no warning at all
};

// Thirty blurs of every pass over a 1024 bitmap: a quarter of a minute or so.
#define LONG_BLURS_5 "  BlurHor passes=255 bias=0\n  BlurHor passes=255 bias=0\n  BlurHor passes=255 bias=0\n" \
                     "  BlurHor passes=255 bias=0\n  BlurHor passes=255 bias=0\n"
// Six groups of five lines give the thirty BlurHor steps. Literal concatenation makes them part of
// one string, so each is a source line that moves the positions after it.
#define LONG_BLURS LONG_BLURS_5 LONG_BLURS_5 LONG_BLURS_5 LONG_BLURS_5 LONG_BLURS_5 LONG_BLURS_5

const char* WARNING_HEADER =
    "material lit diffuse=1.0,1.0,1.0\npreset p eye=0w,0w,4w\nat 0:00.000\n  SetCam preset=p\n  SetScn scene=0\nend\n";

// Each case sets its own expected position, counted from the header's six lines.
const Warned WARNED[] = {
    {"", "", ""},
    {"texture t\n  ClrAll\n  TxtOut x=1 y=2 advance=12 text=\"Hi there\"\nend\n", "main.show:9:3",
     "the font has no glyph for \"ither\""},
    {"texture t\n  ClrAll\n  TxtOut x=1 y=2 advance=12 text=\"HI, THERE 2!\"\nend\n", "", ""},
    {"scene a\n  object o SHAPE_TORUS material=7\nend\n", "main.show:8:3",
     "object 'a.o' uses material 7, which the show does not declare"},
    {"material dark diffuse=0,0,0 specular=0,0,0 ambient=0,0,0\nscene a\n  object o SHAPE_TORUS material=dark\nend\n",
     "main.show:9:3", "whose diffuse, specular and ambient colours are all zero"},
    // A material slid to other colours later is not black for good.
    {"material dark diffuse=0,0,0 specular=0,0,0 ambient=0,0,0\nscene a\n  object o SHAPE_TORUS material=dark\nend\n"
     "at bar 1\n  SldMat material=dark targetMaterial=lit restart=1 for 1 bar\nend\n", "", ""},
    {"scene a\n  object s SHAPE_SCREEN_RECT material=lit normals=back\nend\n", "main.show:8:3",
     "object 'a.s' has normals=back, which culls the side the camera sees"},
    {"scene a\n  object s SHAPE_SCREEN_RECT material=lit size=-1w,1w,0w normals=front\nend\n", "main.show:8:3",
     "has normals=front"},
    {"scene a\n  object b SHAPE_BILLBOARD material=lit\nend\n", "main.show:8:3", "has normals=front, which culls"},
    {"scene a\n  object b SHAPE_BILLBOARD material=lit normals=back\nend\n", "", ""},
    // Shown with another mode later: not culled from every view.
    {"scene a\n  object b SHAPE_BILLBOARD material=lit\nend\nat bar 1\n  SetNorm object=a.b normMode=back\nend\n", "",
     ""},
    // Modifiers may turn a shape round: no warning when that is not sure.
    {"scene a\n  object s SHAPE_SCREEN_RECT material=lit normals=back\n    mod FlipX\nend\n", "", ""},
    // A billboard always faces the viewer: modifiers and paths move only its centre, and a slide turns
    // it only when the source's size has the other sign.
    {"scene a\n  object b SHAPE_BILLBOARD material=lit\n    mod Bulge\n    mod FlipX\nend\n", "main.show:8:3",
     "object 'a.b' has normals=front, which culls the side the camera sees"},
    {"scene a\n  object b SHAPE_BILLBOARD material=lit\n  object c SHAPE_BILLBOARD size=2w,2w,1w\nend\n"
     "at bar 1\n  SldObj dest=a.b src=a.c for 1 bar\nend\n", "main.show:8:3", "object 'a.b' has normals=front"},
    {"scene a\n  object b SHAPE_BILLBOARD material=lit\n  object c SHAPE_BILLBOARD size=-2w,2w,1w normals=front\nend\n"
     "at bar 1\n  SldObj dest=a.b src=a.c for 1 bar\nend\n", "", ""},
    // Every preset (and the start-up camera) looks from above the plane: back culls it.
    {"scene a\n  object f SHAPE_PLANE pos=0w,0w,-1w material=lit normals=back\nend\n", "main.show:8:3",
     "culls the side every camera preset of the show looks at"},
    {"scene a\n  object f SHAPE_PLANE pos=0w,0w,-1w material=lit\nend\n", "", ""},
    {"preset under eye=0w,0w,-4w\nscene a\n  object f SHAPE_PLANE material=lit normals=back\nend\n", "", ""},
    {"texture a size=64\n  ClrAll\nend\ntexture b size=64\n  FillCrc 1,2,3,4,5,6\nend\n", "main.show:11:3",
     "texture 'b' starts with FillCrc, which draws over what an earlier program left"},
    {"texture a size=64\n  ClrAll\nend\ntexture b size=64\n  FillRct 127,127,255,255,9,9,9\n  FillCrc 1,2,3,4,5,6\nend\n",
     "", ""},
    {"texture a size=64\n  ClrAll\nend\ntexture b size=64\n  FillRct 127,127,200,255,9,9,9\nend\n", "main.show:11:3",
     "starts with FillRct"},
    {"at bar 3 beat 4\nend\n", "main.show:7:15", "beat 4 is past the last beat of a bar"},
    {"at bar 3 beat 3.5\nend\n", "", ""},
    {"at bar 79\n  SldCam fromPreset=p toPreset=p for 3 bars\nend\n", "main.show:8:3",
     "SldCam runs until 157440 ms, past the end of the show at 154000 ms"},
    {"at bar 78\n  SldCam fromPreset=p toPreset=p for 2 bars\nend\n", "", ""},
    // A start of many seconds before the first frame, named at the texture that costs the most.
    {"texture small size=256\n  ClrAll\n  BlurHor passes=255 bias=0\nend\ntexture big size=1024\n  ClrAll\n" LONG_BLURS "end\n",
     "main.show:11:1",
     ", more than 5 s (estimated from each step's operator, size and passes); the longest textures are 'big' "},
    {"texture one size=1024\n  ClrAll\n  BlurHor passes=255 bias=0\nend\n", "", ""},
    // A spare program never runs.
    {"texture a size=32\n  ClrAll\nend\ntexture big size=1024 spare\n  ClrAll\n" LONG_BLURS "end\n", "", ""},
};

// An ASSERT stops the whole test at the first case that fails to build, since none of the later
// checks would mean anything.
TEST(Warnings, EachSurelyUnintendedShowIsNamed) {
    for (const Warned& c : WARNED) {
        SCOPED_TRACE(c.source);
        auto built = showc_test::buildText(std::string(WARNING_HEADER) + c.source);
        ASSERT_TRUE(built.ok) << c.source << "\n-> " << built.firstError();
        const std::string w = built.warnings();
        // An empty message means the case must print no warning at all, not merely lack one
        // particular warning.
        if (!*c.message) {
            EXPECT_EQ(w, "") << c.source;
            continue;
        }
        EXPECT_NE(w.find(std::string(c.position) + ": warning: "), std::string::npos) << c.source << "\n-> " << w;
        EXPECT_NE(w.find(c.message), std::string::npos) << c.source << "\n-> " << w;
    }
}

// No header here: the only SetCam comes at bar 1, so nothing sets the camera at 0 ms.
TEST(Warnings, NoCameraAtTheFirstFrame) {
    auto built = showc_test::buildText("scene a\nend\nscene b\nend\nscene c\nend\nat bar 1\n  SetCam preset=0\nend\n");
    ASSERT_TRUE(built.ok) << built.firstError();
    // The warning is placed at the event's 'at' line, the seventh line.
    EXPECT_NE(built.warnings().find("main.show:7:1: warning: no camera is set at 0 ms"), std::string::npos)
        << built.warnings();
}

}  // namespace
