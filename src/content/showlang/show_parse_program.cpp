// Statements with a body: texture programs (operator calls) and timeline events (commands).
#include <cmath>
#include <cstring>

#include "content/showlang/show_names.h"
#include "content/showlang/show_parse_context.h"
#include "content/showlang/show_units.h"
#include "content/suggest.h"
#include "content/tempo.h"
#include "sequence/timeline.h"
#include "texgen/opcode_table.h"

namespace showlang {

namespace {

// What an operand of a texture operator or a timeline command refers to, read from its name in the
// shared tables (a step from the opcode's row): the language resolves names for these and takes
// plain numbers for the rest.
enum class OperandKind { Byte, Scene, Object, Preset, Material, Path, Step, NormMode };

// Case-insensitive substring test: only the name is lowered, so part must already be lower case.
// 'targetScene' contains 'scene'.
bool contains(const char* name, const char* part) {
    std::string lower;
    for (const char* c = name; *c; ++c) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
    return lower.find(part) != std::string::npos;
}

// Order decides overlaps: a name holding both 'scene' and 'object' counts as a scene. Scene,
// object, preset and material match anywhere in the name, while path and normMode must match
// exactly.
OperandKind operandKind(const char* name) {
    if (contains(name, "scene")) return OperandKind::Scene;
    if (contains(name, "object")) return OperandKind::Object;
    if (contains(name, "preset")) return OperandKind::Preset;
    if (contains(name, "material")) return OperandKind::Material;
    if (!std::strcmp(name, "path")) return OperandKind::Path;
    if (!std::strcmp(name, "normMode")) return OperandKind::NormMode;
    return OperandKind::Byte;
}

// A name from the opcode table wins; only when none matches is the opN form tried, and N must lie
// in 0..TEX_OPCODE_COUNT-1.
int opcodeByName(const std::string& word) {
    const int named = texOpcodeByName(word.c_str());
    if (named >= 0) return named;
    // Opcodes without a name of their own (and the second and third TexNop) by number: op16.
    if (word.size() > 2 && word.compare(0, 2, "op") == 0) {
        const int op = parseDecimal(word.substr(2));
        if (op >= 0 && op < TEX_OPCODE_COUNT) return op;
    }
    return -1;
}

// Suggestions hold only named opcodes for which texOpOwnsName holds; the rest are reachable
// through the opN form.
std::vector<std::string> opcodeNames() {
    std::vector<std::string> names;
    for (int op = 0; op < TEX_OPCODE_COUNT; ++op)
        if (TEX_OPS[op].name && texOpOwnsName(op)) names.push_back(TEX_OPS[op].name);
    return names;
}

std::vector<std::string> commandNames() {
    std::vector<std::string> names;
    for (const CommandInfo& c : COMMANDS) names.push_back(c.name);
    return names;
}

}  // namespace

// Resets the texture first, so nothing from an earlier use of t survives. Token 1 is taken as the
// name without further checks, and arguments start at token 2. An argument matching none of the
// four forms, including a known key with the wrong number of values, fails with a suggestion.
void ParseContext::parseTextureHeader(Texture& t, const Line& l) {
    t = Texture{};
    t.name = l.tokens[1].text;
    t.where = at(l, 0);
    for (const Arg& a : parseArgs(l, 2, l.tokens.size())) {
        if (a.key.empty() && a.values.size() == 1 && a.values[0].text == "spare") {
            t.spare = true;
        } else if (a.key == "size" && a.values.size() == 1) {
            // The side is bounded by the sides of size codes 1 and 255 and must be a whole
            // multiple of TEX_SIDE_PER_SIZE_CODE; the stored code is the side divided by that
            // step.
            int side = intToken(a.values[0], l, texSideOf(1), texSideOf(255), "a side of " + std::to_string(texSideOf(1)) + " to " + std::to_string(texSideOf(255)) + " pixels");
            if (side % TEX_SIDE_PER_SIZE_CODE)
                fail(at(l, a.values[0]), "expected a side that is a multiple of " + std::to_string(TEX_SIDE_PER_SIZE_CODE) + " pixels");
            t.sizeCode = static_cast<uint8_t>(side / TEX_SIDE_PER_SIZE_CODE);
        } else if (a.key == "mode" && a.values.size() == 1) {
            t.slotMode = static_cast<uint8_t>(nameOrNumber(a.values[0], l, SLOT_MODE_NAMES, 255, "a slot mode"));
        } else if (a.key == "stepcount" && a.values.size() == 1) {
            // The range 0..0 admits only a literal 0; the value is dropped and only the flag kept,
            // which parseTextureBody checks against the instructions read.
            intToken(a.values[0], l, 0, 0, "stepcount=0 (an empty program stored with step count 0)");
            t.emptyWithZero = true;
        } else {
            fail(a.where, "expected size=PIXELS, mode=texture|target|none, spare or stepcount=0, found '" +
                              (a.key.empty() ? std::string() : a.key + "=") + a.values[0].text + "'" +
                              (a.key.empty() ? suggest::didYouMean(a.values[0].text, {"spare"})
                                             : suggest::didYouMean(a.key, {"size", "mode", "stepcount"})));
        }
    }
}

// Labels are local to one program, so each body gets a fresh map. Both checks run after every
// instruction is read, so an error inside an instruction is reported before either.
void ParseContext::parseTextureBody(Texture& t, int, size_t from, size_t to) {
    NameMap labels;
    for (size_t i = from; i < to; ++i) parseInstruction(t, lines_[i], labels);
    if (t.emptyWithZero && !t.instructions.empty())
        fail(t.where, "stepcount=0 is only for a program without instructions");
    if (t.instructions.size() > TEX_MAX_INSTRUCTIONS)
        fail(t.where, "more than " + std::to_string(TEX_MAX_INSTRUCTIONS) + " instructions in one program");
}

void ParseContext::parseInstruction(Texture& t, const Line& l, NameMap& labels) {
    const int step = static_cast<int>(t.instructions.size()) + 1;  // the bitmap this instruction makes
    size_t i = 0;
    // A leading `word :` labels this instruction with its step number for later instructions; it
    // is recorded before the operands are read, so an operand naming the instruction's own label
    // fails the earlier-step check.
    if (l.tokens.size() > 1 && l.tokens[0].kind == TokenKind::Word && l.tokens[1].kind == TokenKind::Colon) {
        if (labels.count(l.tokens[0].text)) fail(at(l, 0), "step label '" + l.tokens[0].text + "' is used twice");
        labels[l.tokens[0].text] = step;
        i = 2;
    }
    if (i >= l.tokens.size() || l.tokens[i].kind != TokenKind::Word)
        fail(at(l, i), "expected a texture operator like FillRct");
    int op = opcodeByName(l.tokens[i].text);
    if (op < 0)
        fail(at(l, i), "expected a texture operator like FillRct or op52, " + suggest::foundSuggesting(l.tokens[i].text, opcodeNames()));
    TexInstruction ins;
    ins.opcode = static_cast<uint8_t>(op);
    ins.where = at(l, 0);
    const TexOpInfo& info = TEX_OPS[op];
    const size_t count = info.operandCount;
    // Every operand starts at 0, so any operand not given is stored as zero.
    ins.operands.assign(count, 0);
    std::vector<bool> given(count, false);
    bool textGiven = false;
    size_t positional = 0;
    for (const Arg& a : parseArgs(l, i + 1, l.tokens.size())) {
        for (const Token& v : a.values) {
            // For an opcode that takes text, a text= argument or any positional string fills the
            // text without using an operand slot, so the string may stand anywhere among the
            // positional values.
            if (info.text && (a.key == "text" || (a.key.empty() && v.kind == TokenKind::String))) {
                if (v.kind != TokenKind::String) fail(at(l, v), "expected the text in double quotes");
                if (textGiven) fail(at(l, v), "the text is given twice");
                if (v.text.size() > TEX_MAX_TEXT_CHARS)
                    fail(at(l, v), "expected a text of at most " + std::to_string(TEX_MAX_TEXT_CHARS) + " characters, found " + std::to_string(v.text.size()));
                if (v.text.find('\0') != std::string::npos) fail(at(l, v), "a text cannot hold a zero byte");
                ins.text = v.text;
                textGiven = true;
                continue;
            }
            size_t slot = positional;
            // A keyed value finds its slot among the opcode's operand names; an opcode without a
            // name in the table has no named operands, so it accepts only positional values.
            if (!a.key.empty()) {
                slot = count;
                for (size_t k = 0; k < count && info.name; ++k)
                    if (a.key == info.operands[k]) slot = k;
                if (slot == count) {
                    std::string keys;
                    for (size_t k = 0; k < count && info.name; ++k) keys += std::string(k ? ", " : "") + info.operands[k];
                    if (info.text) keys += ", text";
                    fail(a.where, "unknown operand '" + a.key + "' for " + l.tokens[i].text +
                                      (keys.empty() ? " (it has no named operands)" : " (expected " + keys + ")") +
                                      suggest::didYouMean(a.key, suggest::namesInList(keys)));
                }
                if (a.values.size() != 1) fail(a.where, "expected one value after '" + a.key + "='");
            } else {
                // Keyed values do not move this counter, so a positional value after a keyed one
                // still takes the next positional slot, and fails as given twice if the key
                // already filled it.
                ++positional;
                if (slot >= count)
                    fail(at(l, v), l.tokens[i].text + " takes " + std::to_string(count) + " operands");
            }
            if (given[slot]) fail(a.where, "operand " + std::to_string(slot) + " is given twice");
            given[slot] = true;
            // texStepOperand is checked before the operand's name, so a step operand is read as a
            // step whatever it is called.
            const OperandKind kind = texStepOperand(op, static_cast<int>(slot)) ? OperandKind::Step
                                     : info.name                                ? operandKind(info.operands[slot])
                                                                                : OperandKind::Byte;
            int value;
            if (kind == OperandKind::Step) {
                // A label gives its step; a word that is no label reaches intToken and fails as
                // not a number. At step 3, labels of steps 1 and 2 or the numbers 0 to 2 are
                // accepted.
                auto it = v.kind == TokenKind::Word ? labels.find(v.text) : labels.end();
                value = it != labels.end() ? it->second : intToken(v, l, 0, 255, "an earlier step label or number");
                if (value >= step)
                    fail(at(l, v), "expected an earlier step (0 to " + std::to_string(step - 1) + "), this is step " +
                                       std::to_string(step));
            } else if (kind == OperandKind::Scene) {
                value = sceneRef(v, l);
            } else if (kind == OperandKind::Preset) {
                value = presetRef(v, l);
            } else {
                // Every kind other than step, scene and preset, object and material included, is
                // read here as a plain byte.
                value = intToken(v, l, 0, 255, "an operand value 0-255");
            }
            ins.operands[slot] = static_cast<uint8_t>(value);
        }
    }
    // Missing text is reported just after the last token, since at places an index past the end
    // there.
    if (info.text && !textGiven) fail(at(l, l.tokens.size()), std::string("expected text=\"...\" for ") + info.name);
    t.instructions.push_back(std::move(ins));
}

// The header's tokens after the keyword give the event time, and each following line up to end is
// one command. Commands marked 'inactive' are stored but not counted: storedCommands counts all,
// while commandCount stops after the last running one. Running commands must come first, so they
// form a prefix of the stored ones.
void ParseContext::parseEvent(Event& e, size_t header, size_t end) {
    const Line& l = lines_[header];
    e.where = at(l, 0);
    e.time = clockTokens(l, 1, l.tokens.size(), false);
    bool inactiveSeen = false;
    for (size_t i = header + 1; i < end; ++i) {
        const Line& c = lines_[i];
        bool inactive = keyword(c) == "inactive";
        if (inactiveSeen && !inactive)
            fail(at(c, 0), "a command that runs must come before every inactive command of the event");
        inactiveSeen = inactiveSeen || inactive;
        // The slot check comes before parseCommand, so commands is never indexed at COMMAND_SLOTS
        // or beyond.
        if (e.storedCommands == COMMAND_SLOTS) fail(at(c, 0), "more than " + std::to_string(COMMAND_SLOTS) + " commands in one event");
        parseCommand(e.commands[e.storedCommands++], c, inactive ? 1 : 0);
        if (!inactive) e.commandCount = static_cast<uint8_t>(e.storedCommands);
    }
}

// The command word sits at token i, which is 1 after 'inactive'. A known name gives its code,
// otherwise cmdN gives N. Codes up to 255 are accepted, but only codes below COMMAND_CODE_COUNT
// have named operands; higher codes take only op1 to op6.
void ParseContext::parseCommand(Command& c, const Line& l, size_t i) {
    c.where = at(l, i);
    if (i >= l.tokens.size() || l.tokens[i].kind != TokenKind::Word)
        fail(at(l, i), "expected a timeline command like SetScn");
    const std::string& word = l.tokens[i].text;
    int code = commandCodeByName(word.c_str());
    if (code < 0 && word.size() > 3 && word.compare(0, 3, "cmd") == 0) code = parseDecimal(word.substr(3));
    if (code < 0 || code > 255)
        fail(at(l, i), "expected a timeline command like SetScn or cmd13, " + suggest::foundSuggesting(word, commandNames()));
    c.kind = static_cast<uint8_t>(code);
    size_t argsEnd = l.tokens.size();
    // A word 'for' not followed by '=' ends the operands and starts a duration reaching to the end
    // of the line, so an operand keyed for= is still read as an operand.
    for (size_t k = i + 1; k < l.tokens.size(); ++k)
        if (l.tokens[k].kind == TokenKind::Word && l.tokens[k].text == "for" &&
            (k + 1 >= l.tokens.size() || l.tokens[k + 1].kind != TokenKind::Equals)) {
            argsEnd = k;
            c.duration = clockTokens(l, k + 1, l.tokens.size(), true);
            break;
        }
    const CommandInfo* info = code < COMMAND_CODE_COUNT ? &COMMANDS[code] : nullptr;
    const int named = info ? info->operandCount : 0;
    // The six raw operand bytes share one set of given flags, so an operand written both by its
    // name and as opN fails as given twice.
    std::vector<bool> given(6, false);
    auto setOp = [&](int slot, int value, const SrcPos& where) {
        if (given[slot]) fail(where, "operand op" + std::to_string(slot + 1) + " is given twice");
        given[slot] = true;
        c.ops[slot] = static_cast<uint8_t>(value);
    };
    // Object operands name objects of the scene operand before them.
    std::vector<std::pair<int, Token>> objects;
    size_t positional = 0;
    for (const Arg& a : parseArgs(l, i + 1, argsEnd)) {
        if (a.values.size() != 1) fail(a.where, "expected one value for each command operand");
        const Token& v = a.values[0];
        int slot = -1;
        bool pair = false;
        if (a.key.empty()) {
            slot = static_cast<int>(positional++);
            if (slot >= named) fail(a.where, word + " takes " + std::to_string(named) + " named operands");
        } else if (a.key.size() == 3 && a.key[0] == 'o' && a.key[1] == 'p' && a.key[2] >= '1' && a.key[2] <= '6') {
            setOp(a.key[2] - '1', intToken(v, l, 0, 255, "a byte 0-255"), a.where);
            continue;
        } else {
            // Besides exact matches, a scene operand followed by an object operand also accepts a
            // key made by dropping the last five characters of its name, or 'object' when the name
            // is five characters or shorter, whose scene.object value fills both. A scene operand
            // named 'targetScene' gives key 'target', so target=intro.cube sets both bytes. Once a
            // pair key matches, a later exact match does not replace it.
            for (int k = 0; k < named; ++k) {
                std::string name = info->operands[k];
                if (a.key == name && !pair) slot = k;
                // A scene operand followed by an object operand also takes both as scene.object.
                bool scenePair = operandKind(name.c_str()) == OperandKind::Scene && k + 1 < named &&
                                 operandKind(info->operands[k + 1]) == OperandKind::Object;
                std::string prefix = name.size() > 5 ? name.substr(0, name.size() - 5) : "object";
                if (scenePair && a.key == prefix) slot = k, pair = true;
            }
            if (slot < 0) {
                std::string keys;
                for (int k = 0; k < named; ++k) keys += std::string(info->operands[k]) + ", ";
                fail(a.where, "unknown operand '" + a.key + "' for " + word + " (expected " + keys + "op1 ... op6)" +
                                  suggest::didYouMean(a.key, suggest::namesInList(keys)));
            }
        }
        OperandKind kind = operandKind(info->operands[slot]);
        if (pair) {
            int scene, object;
            sceneObjectRef(v, l, scene, object);
            setOp(slot, scene, a.where);
            setOp(slot + 1, object, a.where);
            continue;
        }
        int value;
        switch (kind) {
            case OperandKind::Scene: value = sceneRef(v, l); break;
            // Object operands wait until the whole line is read, because they are looked up in the
            // scene given by the operand just before them, which may be written later on the line.
            case OperandKind::Object: objects.push_back({slot, v}); continue;
            case OperandKind::Preset: value = presetRef(v, l); break;
            case OperandKind::Material: value = materialRef(v, l); break;
            case OperandKind::Path: value = pathRef(v, l); break;
            case OperandKind::NormMode: value = nameOrNumber(v, l, NORMAL_NAMES, 255, "a normal mode"); break;
            default: value = intToken(v, l, 0, 255, "a byte 0-255"); break;
        }
        setOp(slot, value, a.where);
    }
    // Each deferred object uses the current scene byte in the slot before it; an object operand in
    // slot 0 is looked up in scene 0.
    for (auto& [slot, token] : objects)
        setOp(slot, objectRef(slot > 0 ? c.ops[slot - 1] : 0, token.text, token, l), at(l, token));
}

// 'raw' takes exactly three numbers stored as given, with no conversion; every other form goes
// through milliseconds, and clockFromMs failing is reported as a time of 256 minutes or more.
Clock ParseContext::clockTokens(const Line& l, size_t from, size_t to, bool duration) const {
    Clock c;
    if (from < to && l.tokens[from].kind == TokenKind::Word && l.tokens[from].text == "raw") {
        if (to - from != 4) fail(at(l, from), "expected raw MINUTES SECONDS MILLISECONDS");
        c.minutes = static_cast<uint8_t>(intToken(l.tokens[from + 1], l, 0, 255, "minutes 0-255"));
        c.seconds = static_cast<uint8_t>(intToken(l.tokens[from + 2], l, 0, 255, "seconds 0-255"));
        c.millis = static_cast<uint16_t>(intToken(l.tokens[from + 3], l, 0, 65535, "milliseconds 0-65535"));
        return c;
    }
    int64_t ms = parseTimeTokens(l, from, to, duration);
    if (!clockFromMs(ms, c)) fail(at(l, from), "expected a time below 256 minutes");
    return c;
}

// A lone Clock token is read by parseClockMs and a lone Number by parseSecondsMs; any other
// sequence is read as bars and beats.
int64_t ParseContext::parseTimeTokens(const Line& l, size_t from, size_t to, bool duration) const {
    const char* form = duration ? "a duration like '2 bars', '3 beats', '1 bar 2 beats', 1:02.500, 1.5s or 250ms"
                                : "a time like 'bar 8', 'bar 8 beat 2', 1:02.500, 61.5s or 'raw M S MS'";
    if (from >= to) fail(at(l, from), std::string("expected ") + form);
    const Token& first = l.tokens[from];
    if (to - from == 1 && first.kind == TokenKind::Clock) {
        std::string expected;
        auto ms = parseClockMs(first.text, expected);
        if (!ms) fail(at(l, first), "expected " + expected + ", found '" + first.text + "'");
        return *ms;
    }
    if (to - from == 1 && first.kind == TokenKind::Number) {
        auto ms = parseSecondsMs(first.text);
        if (!ms) fail(at(l, first), std::string("expected ") + form + ", found '" + first.text + "'");
        return *ms;
    }
    // Musical: times say `bar N beat X`, durations `N bars X beats`; beats may have a fraction.
    double beats = 0;
    bool barSeen = false, beatSeen = false;
    size_t i = from;
    auto found = [&](size_t k) {
        return k < to ? ", found '" + l.tokens[k].text + "'" : std::string(", found the end of the line");
    };
    auto number = [&](size_t k) {
        if (k >= to || l.tokens[k].kind != TokenKind::Number)
            fail(at(l, k), std::string("expected a number in ") + form + found(k));
        double v = std::strtod(l.tokens[k].text.c_str(), nullptr);
        // strtod ignores trailing text, so the token must also hold only digits and dots, which
        // refuses signs and exponents.
        if (v < 0 || l.tokens[k].text.find_first_not_of("0123456789.") != std::string::npos)
            fail(at(l, k), "expected a number of bars or beats, found '" + l.tokens[k].text + "'");
        return v;
    };
    while (i < to) {
        // Times put the unit before its number (bar 8 beat 2), durations after it (2 bars 3
        // beats), and each pair moves two tokens on. A bar must come before any beat, and each
        // unit may appear once.
        size_t unitAt = duration ? i + 1 : i;
        size_t numberAt = duration ? i : i + 1;
        if (unitAt >= to || l.tokens[unitAt].kind != TokenKind::Word)
            fail(at(l, unitAt), std::string("expected ") + form + found(unitAt));
        const std::string& unit = l.tokens[unitAt].text;
        bool bar = duration ? (unit == "bar" || unit == "bars") : unit == "bar";
        bool beat = duration ? (unit == "beat" || unit == "beats") : unit == "beat";
        if ((!bar && !beat) || (bar && (barSeen || beatSeen)) || (beat && beatSeen))
            fail(at(l, unitAt), std::string("expected ") + form + ", " +
                                    suggest::foundSuggesting(unit, duration ? std::vector<std::string>{"bars", "beats"}
                                                                   : std::vector<std::string>{"bar", "beat"}));
        double v = number(numberAt);
        if (bar && v != std::floor(v)) fail(at(l, numberAt), "expected a whole number of bars" + found(numberAt));
        // A bar holds beats 0 to 3: a larger beat lands in a later bar, seldom what was meant.
        if (beat && barSeen && !duration && v >= showTempo::beatsPerBar)
            warn(at(l, numberAt), "beat " + l.tokens[numberAt].text + " is past the last beat of a bar (beats count 0 to 3): "
                                  "this time lies in a later bar");
        // With four beats per bar, as the warning text states, 'bar 8 beat 2' gives 8 × 4 + 2 = 34
        // beats.
        beats += bar ? v * showTempo::beatsPerBar : v;
        (bar ? barSeen : beatSeen) = true;
        i += 2;
    }
    // The limit is the largest time the clock holds, 255 minutes 59.999 seconds; the result is
    // rounded to the nearest millisecond.
    double ms = beats * showTempo::beatMs;
    if (ms > 255 * 60000.0 + 59999) fail(at(l, from), "expected a time below 256 minutes");
    return static_cast<int64_t>(ms + 0.5);
}

}  // namespace showlang
