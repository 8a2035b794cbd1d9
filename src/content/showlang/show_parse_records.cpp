// Statements that fill records: objects and their modifiers, materials, camera presets.
#include <cstring>
#include <set>

#include "content/showlang/show_names.h"
#include "content/showlang/show_parse_context.h"
#include "content/showlang/show_units.h"
#include "content/suggest.h"
#include "mesh/modifier_kinds.h"

namespace showlang {

namespace {

// Messages name the modifier's parameter count in words: a new count needs its word here.
constexpr const char* PARAM_COUNT_WORD = "five";
// Ties PARAM_COUNT_WORD to MODIFIER_PARAM_COUNT, so the build stops if the count changes and the
// word is not updated with it.
static_assert(MODIFIER_PARAM_COUNT == 5);

// Rejects a setting given twice on one line.
struct SeenKeys {
    // Keys already seen on the current line. Each statement makes a fresh SeenKeys, so the same
    // key may appear again on a different line.
    std::set<std::string> keys;
    void add(const Arg& a) {
        // std::set::insert gives false in .second when the key is already present, which is the
        // duplicate case. The error points at the second occurrence.
        if (!keys.insert(a.key).second) throw ParseError{a.where, "'" + a.key + "' is given twice"};
    }
};

void requireKey(const Arg& a, const char* what) {
    // An empty key marks a bare value with no key=. Objects, materials and presets reject it,
    // while parseModifier reads such values by position instead.
    if (a.key.empty()) throw ParseError{a.where, std::string("expected key=value settings for ") + what};
}

// Always throws. keys is the comma-separated list shown in the message, and it also supplies the
// candidates for the did-you-mean hint.
[[noreturn]] void unknownKey(const Arg& a, const std::string& what, const std::string& keys) {
    throw ParseError{a.where, "unknown setting '" + a.key + "' for " + what + " (expected " + keys + ")" +
                                  suggest::didYouMean(a.key, suggest::namesInList(keys))};
}

// Names in code order: none, plain, shifted. The default link mode 1 that parseObject applies is
// plain's position here.
const NameTable LINK_MODE_NAMES = [] {
    static const char* const names[] = {"none", "plain", "shifted"};
    return NameTable{names, 3};
}();

// "UxV" as in grid=32x16 or repeat=2x1.
bool splitPair(const std::string& text, int& a, int& b) {
    // Splits at the first 'x', so "32x16" gives a=32 and b=16. Text with no x is not a pair.
    const size_t x = text.find('x');
    if (x == std::string::npos) return false;
    a = parseDecimal(text.substr(0, x));
    b = parseDecimal(text.substr(x + 1));
    // A negative result from parseDecimal on either side rejects the pair. The caller checks the
    // upper bound of 255.
    return a >= 0 && b >= 0;
}

}  // namespace

void ParseContext::parseObject(int scene, int index, const Line& l) {
    // This is the slot declareObject created in pass one. It is overwritten wholesale below, so
    // only what is set again after the reset survives.
    Object& o = show_.scenes[scene].objects[index];
    // Token layout is object, name, shape, then key=value settings from token 3 on.
    if (l.tokens.size() < 3) fail(at(l, 2), "expected a shape (like SHAPE_TORUS) after the object name");
    const Token& shapeToken = l.tokens[2];
    int shape = -1;
    if (shapeToken.kind == TokenKind::Word) {
        std::vector<std::string> names;
        // Collects every named shape for the suggestion while searching. Entries with no name are
        // gaps that can only be chosen by number.
        for (int s = 0; s < SHAPE_TRAIT_COUNT; ++s) {
            if (SHAPE_TRAITS[s].name && shapeToken.text == SHAPE_TRAITS[s].name) shape = s;
            if (SHAPE_TRAITS[s].name) names.push_back(SHAPE_TRAITS[s].name);
        }
        if (shape < 0) fail(at(l, 2), "expected a shape name like SHAPE_TORUS, " + suggest::foundSuggesting(shapeToken.text, names));
    } else {
        // Any non-word token is read as a raw shape code, so shapes with no name in SHAPE_TRAITS
        // can still be reached.
        shape = intToken(shapeToken, l, 0, 255, "a shape name or a shape code 0-255");
    }
    std::string name = l.tokens[1].text;
    // Defaults depend on the shape, so the shape must be known before any setting is applied. Name
    // and place are set again after the reset.
    o = defaultObject(static_cast<uint8_t>(shape));
    o.name = name;
    o.where = at(l, 0);
    // Records whether link was set without linkmode, for the default applied after the loop.
    bool linkGiven = false, linkModeGiven = false;
    SeenKeys seen;
    for (const Arg& a : parseArgs(l, 3, l.tokens.size())) {
        requireKey(a, "an object");
        seen.add(a);
        const std::string& k = a.key;
        if (k == "pos" || k == "size") {
            // Fog reads only its start and end depths: its size may leave out the third value.
            if (!(k == "size" && shape == SHAPE_FOG && a.values.size() == 2)) expectCount(a, 3, "three lengths x,y,z");
            auto& field = k == "pos" ? o.pos : o.size;
            for (size_t i = 0; i < a.values.size(); ++i) field[i] = lengthToken(a.values[i], l);
            // When two values were taken, z is set to 0. For example, fog size=10,40 stores
            // 10,40,0.
            if (a.values.size() == 2) field[2] = 0;
        } else if (k == "grid" || k == "repeat") {
            // A single token holds both numbers. grid sets segment counts and repeat sets texture
            // repeats, each from 0 to 255 so it fits a byte.
            expectCount(a, 1, "columns x rows, like 32x16");
            int u, v;
            if (!splitPair(a.values[0].text, u, v) || u > 255 || v > 255)
                fail(at(l, a.values[0]), "expected columns x rows from 0x0 to 255x255, like 32x16, found '" +
                                             a.values[0].text + "'");
            (k == "grid" ? o.segU : o.texRepU) = static_cast<uint8_t>(u);
            (k == "grid" ? o.segV : o.texRepV) = static_cast<uint8_t>(v);
        } else if (k == "material") {
            expectCount(a, 1, "a material");
            // materialRef resolves names declared in pass one, so a material written further down
            // the file is accepted. The index is narrowed to a byte.
            o.matIdx = static_cast<uint8_t>(materialRef(a.values[0], l));
        } else if (k == "texture") {
            expectCount(a, 1, "a texture");
            o.texIdx = static_cast<uint8_t>(textureRef(a.values[0], l));
        } else if (k == "blend") {
            expectCount(a, 1, "a blend mode");
            o.blend = static_cast<uint8_t>(nameOrNumber(a.values[0], l, BLEND_NAMES, 255, "a blend mode"));
        } else if (k == "normals") {
            expectCount(a, 1, "a normal mode");
            o.normMode = static_cast<uint8_t>(nameOrNumber(a.values[0], l, NORMAL_NAMES, 255, "a normal mode"));
        } else if (k == "link") {
            expectCount(a, 1, "an object of this scene");
            // The name is resolved only among the objects of this scene, through objectRef with
            // the scene index.
            o.linkObj = static_cast<uint8_t>(objectRef(scene, a.values[0].text, a.values[0], l));
            linkGiven = true;
        } else if (k == "linkmode") {
            expectCount(a, 1, "a link mode");
            o.linkMode = static_cast<uint8_t>(nameOrNumber(a.values[0], l, LINK_MODE_NAMES, 255, "a link mode"));
            linkModeGiven = true;
        } else if (k == "scene" && shape == SHAPE_VIEW) {
            expectCount(a, 1, "the scene the view draws");
            // A view reuses pos: pos[0] holds the scene index and pos[1] the preset index. A pos
            // setting later on the same line overwrites them. For other shapes these keys fall
            // through to unknownKey.
            o.pos[0] = static_cast<int16_t>(sceneRef(a.values[0], l));
        } else if (k == "preset" && shape == SHAPE_VIEW) {
            expectCount(a, 1, "the camera preset of the view");
            o.pos[1] = static_cast<int16_t>(presetRef(a.values[0], l));
        } else {
            // The list of keys offered depends on the shape, since scene and preset exist only for
            // views.
            unknownKey(a, "an object", shape == SHAPE_VIEW
                                           ? "pos, size, grid, repeat, material, texture, blend, normals, link, "
                                             "linkmode, scene, preset"
                                           : "pos, size, grid, repeat, material, texture, blend, normals, link, "
                                             "linkmode");
        }
    }
    // A link with no linkmode gets mode 1 (plain). An explicit linkmode, even none, is kept.
    if (linkGiven && !linkModeGiven) o.linkMode = 1;
}

void ParseContext::parseModifier(Object& object, const Line& l) {
    // The check runs before parsing, so the error lands on the line that adds one modifier too
    // many.
    if (object.modifiers.size() == MODIFIER_SLOTS) fail(at(l, 0), "more than " + std::to_string(MODIFIER_SLOTS) + " modifiers on one object");
    if (l.tokens.size() < 2 || l.tokens[1].kind != TokenKind::Word)
        fail(at(l, 1), "expected a modifier kind like SwirlY after mod");
    // findModifierKind may give codes past the MODIFIER_KIND_COUNT table, as the Kind68 form in
    // the message shows. Those codes have no parameter names.
    int kind = findModifierKind(l.tokens[1].text.c_str());
    if (kind < 0) {
        std::vector<std::string> names;
        for (int k = 0; k < MODIFIER_KIND_COUNT; ++k) names.push_back(MODIFIER_KINDS[k].name);
        fail(at(l, 1), "expected a modifier kind like SwirlY or Kind68, " + suggest::foundSuggesting(l.tokens[1].text, names));
    }
    Modifier m;
    m.kind = static_cast<uint8_t>(kind);
    m.where = at(l, 0);
    // info is null for such unnamed kinds, so the keys below fall back to param0 through param4.
    const ModifierKindInfo* info = kind < MODIFIER_KIND_COUNT ? &MODIFIER_KINDS[kind] : nullptr;
    SeenKeys seen;
    size_t positional = 0;
    for (const Arg& a : parseArgs(l, 2, l.tokens.size())) {
        // Bare values fill parameters in order and may be spread over several groups. A keyed
        // setting later on the line overwrites what they set.
        if (a.key.empty()) {  // values in parameter order
            for (const Token& t : a.values) {
                // The first value past the fifth fails at its own token.
                if (positional >= MODIFIER_PARAM_COUNT) fail(at(l, t), std::string("a modifier has ") + PARAM_COUNT_WORD + " parameters");
                m.param[positional++] = lengthToken(t, l);
            }
            continue;
        }
        seen.add(a);
        // p sets all five parameters at once. centre sets the first three and is offered only for
        // kinds whose first parameter is centreX.
        if (a.key == "p" || (a.key == "centre" && info && !std::strcmp(info->params[0], "centreX"))) {
            const bool all = a.key == "p";
            const size_t n = all ? MODIFIER_PARAM_COUNT : 3;
            expectCount(a, n, all ? std::string(PARAM_COUNT_WORD) + " parameters" : "three lengths x,y,z");
            for (size_t i = 0; i < n; ++i) m.param[i] = lengthToken(a.values[i], l);
            continue;
        }
        int param = -1;
        // Matches the key against the kind's parameter names, or against paramN when the kind has
        // no names.
        for (int i = 0; i < MODIFIER_PARAM_COUNT; ++i) {
            const char* name = info ? info->params[i] : nullptr;
            std::string fallback = "param" + std::to_string(i);
            if (a.key == (name ? name : fallback.c_str())) param = i;
        }
        if (param < 0) {
            // Builds the list of valid keys for the message: p, then centre where it applies, then
            // each parameter name.
            std::string keys = "p";
            if (info && !std::strcmp(info->params[0], "centreX")) keys += ", centre";
            for (int i = 0; i < MODIFIER_PARAM_COUNT; ++i) keys += ", " + (info ? std::string(info->params[i]) : "param" + std::to_string(i));
            unknownKey(a, "modifier " + l.tokens[1].text, keys);
        }
        expectCount(a, 1, "a length");
        m.param[param] = lengthToken(a.values[0], l);
    }
    // Appended only after every setting parsed, so a failing line adds no modifier.
    object.modifiers.push_back(m);
}

void ParseContext::parseMaterial(Material& m, const Line& l) {
    // Starts from defaults so only the settings given change anything. Name and place are set
    // after the reset.
    m = defaultMaterial();
    m.name = l.tokens[1].text;
    m.where = at(l, 0);
    SeenKeys seen;
    for (const Arg& a : parseArgs(l, 2, l.tokens.size())) {
        requireKey(a, "a material");
        seen.add(a);
        const std::string& k = a.key;
        // Index of the first of three consecutive bytes in m.bytes, or -1 when the key is not a
        // colour.
        int colour = k == "diffuse" ? MAT_DIFFUSE : k == "specular" ? MAT_SPECULAR : k == "ambient" ? MAT_AMBIENT : -1;
        if (colour >= 0) {
            expectCount(a, 3, "three colour channels r,g,b");
            for (int i = 0; i < 3; ++i) {
                std::string expected;
                // parseColour reports what it wanted in expected, which the message uses when it
                // returns nothing.
                auto v = a.values[i].kind == TokenKind::Number ? parseColour(a.values[i].text, expected) : std::nullopt;
                if (!v) fail(at(l, a.values[i]), "expected " + expected + ", found '" + a.values[i].text + "'");
                // Channel i goes to colour+i, so diffuse=r,g,b fills three bytes starting at
                // MAT_DIFFUSE.
                m.bytes[colour + i] = *v;
            }
        } else if (k == "power" || k == "height-amount") {
            expectCount(a, 1, "a number 0-255");
            m.bytes[k == "power" ? MAT_POWER : MAT_HEIGHT_AMOUNT] =
                static_cast<uint8_t>(intToken(a.values[0], l, 0, 255, "a number 0-255"));
        } else if (k == "height") {
            expectCount(a, 1, "a texture");
            m.bytes[MAT_HEIGHT_TEX] = static_cast<uint8_t>(textureRef(a.values[0], l));
        } else if (k == "stage1" || k == "stage2") {
            // One or two values are accepted. expectCount is reached only for zero or more than
            // two values, to report the count.
            if (a.values.empty() || a.values.size() > 2) expectCount(a, 2, "an operation and a texture");
            int base = k == "stage1" ? MAT_STAGE1_OP : MAT_STAGE2_OP;
            m.bytes[base] = static_cast<uint8_t>(nameOrNumber(a.values[0], l, STAGE_OP_NAMES, 255, "a stage operation"));
            // With only an operation given, the stage's texture byte at base+1 keeps its default.
            if (a.values.size() == 2) m.bytes[base + 1] = static_cast<uint8_t>(textureRef(a.values[1], l));
        } else {
            unknownKey(a, "a material", "diffuse, specular, ambient, power, height, height-amount, stage1, stage2");
        }
    }
}

void ParseContext::parsePreset(Preset& p, const Line& l) {
    // Starts from defaults so only the settings given change anything.
    p = defaultPreset();
    p.name = l.tokens[1].text;
    p.where = at(l, 0);
    SeenKeys seen;
    for (const Arg& a : parseArgs(l, 2, l.tokens.size())) {
        requireKey(a, "a camera preset");
        seen.add(a);
        // Filled by parseRoll or parseScale to explain a rejected value.
        std::string expected;
        if (a.key == "target" || a.key == "eye") {
            expectCount(a, 3, "three lengths x,y,z");
            // Layout of p.s: s[0] is the scale, s[1..3] the target, s[4..6] the eye and s[7] the
            // roll.
            int base = a.key == "target" ? 1 : 4;
            for (int i = 0; i < 3; ++i) p.s[base + i] = lengthToken(a.values[i], l);
        } else if (a.key == "roll" || a.key == "scale") {
            expectCount(a, 1, a.key == "roll" ? "an angle" : "a scale");
            const Token& t = a.values[0];
            // Only number tokens are parsed, with parseRoll for roll and parseScale for scale.
            auto v = t.kind != TokenKind::Number ? std::nullopt
                     : a.key == "roll"           ? parseRoll(t.text, expected)
                                                 : parseScale(t.text, expected);
            if (!v) fail(at(l, t), "expected " + expected + ", found '" + t.text + "'");
            p.s[a.key == "roll" ? 7 : 0] = *v;
        } else {
            unknownKey(a, "a camera preset", "target, eye, roll, scale");
        }
    }
}

}  // namespace showlang
