/*
 * Implements the parser's shared helpers: placing error positions on tokens, reading declared
 * names, splitting a token range into keyed or positional arguments, checking numbers and lengths,
 * and resolving references to indices. Every failed check goes through fail, which throws
 * ParseError, so a helper that returns has produced a value in range. References go through
 * resolve, which looks a word up in the declared NameMap, then in an optional builtins map, and
 * otherwise reads a number bounded by max. Object names are kept per scene, so sceneObjectRef
 * resolves the scene first and then looks the object up in that scene's own map.
 */
#include "content/showlang/show_parse_context.h"

#include "content/showlang/show_names.h"
#include "content/showlang/show_units.h"
#include "content/suggest.h"
#include "scene/texture_slots.h"
#include "sequence/paths.h"
#include "texgen/texture_programs.h"

namespace showlang {

void ParseContext::fail(const SrcPos& where, const std::string& message) { throw ParseError{where, message}; }

// Past the last token the position falls just after it, so a missing value is marked where it
// should stand: a last token "size" at column 5 gives column 9. An empty line gives column 1.
SrcPos ParseContext::at(const Line& l, size_t token) {
    int column = 1;
    if (token < l.tokens.size()) {
        column = l.tokens[token].column;
    } else if (!l.tokens.empty()) {
        const Token& last = l.tokens.back();
        column = last.column + static_cast<int>(last.text.size());
    }
    return {l.file, l.number, column};
}

// Returns an empty string when the first token is not a word; tokens[0] is read without a size
// check, so the line must hold at least one token.
std::string ParseContext::keyword(const Line& l) {
    return l.tokens[0].kind == TokenKind::Word ? l.tokens[0].text : std::string();
}

// The name must be the second token and a word; a '.' is refused because sceneObjectRef splits
// references at the first '.'.
std::string ParseContext::declaredName(const Line& l) {
    if (l.tokens.size() < 2 || l.tokens[1].kind != TokenKind::Word)
        fail(at(l, 1), "expected a name after " + l.tokens[0].text);
    const std::string& name = l.tokens[1].text;
    if (name.find('.') != std::string::npos)
        fail(at(l, 1), "expected a name without '.' ('.' joins a scene and an object name)");
    return name;
}

// Indices follow declaration order, since the map's size before insertion becomes the new index:
// the first name gets 0, the next 1. Duplicates are checked before the limit, so a repeated name
// is reported as such even when the table is full.
void ParseContext::declareName(const Line& l, NameMap& names, int limit, const std::string& what) {
    std::string name = declaredName(l);
    if (names.count(name)) fail(at(l, 1), "'" + name + "' is declared twice");
    if (static_cast<int>(names.size()) >= limit)
        fail(at(l, 0), "more than " + std::to_string(limit) + " " + what);
    int index = static_cast<int>(names.size());
    names[name] = index;
}

// Splits tokens [i, to) into arguments: a word directly followed by '=' starts a keyed argument,
// any other value token a positional one, and commas chain further values into the same argument.
// For example `size=4,5 x` gives key size with values 4 and 5, then a positional x. A '=', ',' or
// ':' where a value belongs fails.
std::vector<Arg> ParseContext::parseArgs(const Line& l, size_t i, size_t to) const {
    std::vector<Arg> args;
    auto isValue = [](const Token& t) {
        return t.kind != TokenKind::Equals && t.kind != TokenKind::Comma && t.kind != TokenKind::Colon;
    };
    while (i < to) {
        Arg a;
        a.where = at(l, i);
        if (l.tokens[i].kind == TokenKind::Word && i + 1 < to && l.tokens[i + 1].kind == TokenKind::Equals) {
            a.key = l.tokens[i].text;
            i += 2;
            if (i >= to || !isValue(l.tokens[i])) fail(at(l, i), "expected a value after '" + a.key + "='");
        } else if (!isValue(l.tokens[i])) {
            fail(at(l, i), std::string("expected a setting or a value, found ") + tokenKindName(l.tokens[i].kind));
        }
        a.values.push_back(l.tokens[i++]);
        while (i < to && l.tokens[i].kind == TokenKind::Comma) {
            if (i + 1 >= to || !isValue(l.tokens[i + 1])) fail(at(l, i + 1), "expected a value after ','");
            a.values.push_back(l.tokens[i + 1]);
            i += 2;
        }
        args.push_back(std::move(a));
    }
    return args;
}

void ParseContext::expectCount(const Arg& a, size_t count, const std::string& what) {
    if (a.values.size() != count)
        fail(a.where, "expected " + what + " after '" + a.key + "=' (" + std::to_string(count) +
                          (count == 1 ? " value" : " values separated by ','") + ")");
}

// Only Number tokens are parsed, and the range check runs before the cast to int, so a value
// beyond int is refused rather than truncated.
int ParseContext::intToken(const Token& t, const Line& l, int min, int max, const std::string& what) const {
    auto v = t.kind == TokenKind::Number ? parseInteger(t.text) : std::nullopt;
    if (!v || *v < min || *v > max) fail(at(l, t), "expected " + what + ", found '" + t.text + "'");
    return static_cast<int>(*v);
}

// parseLength may fill expected with a more precise description; the generic one is used only when
// it stays empty.
int16_t ParseContext::lengthToken(const Token& t, const Line& l) const {
    std::string expected;
    auto v = t.kind == TokenKind::Number ? parseLength(t.text, expected) : std::nullopt;
    if (!v) {
        if (expected.empty()) expected = "a length in world units (like 1.5w) or stored units (like 96u)";
        fail(at(l, t), "expected " + expected + ", found '" + t.text + "'");
    }
    return *v;
}

// A word must be one of the table's names and yields its index, and the error lists every name. A
// number is accepted from 0 to max, which may exceed the table's count, so codes without a name
// can still be written.
int ParseContext::nameOrNumber(const Token& t, const Line& l, const NameTable& names, int max,
                               const std::string& what) const {
    if (t.kind == TokenKind::Word) {
        int v = names.find(t.text);
        if (v < 0) {
            std::string list;
            for (int i = 0; i < names.count; ++i) list += std::string(i ? ", " : "") + names.names[i];
            fail(at(l, t), "expected " + what + " (" + list + "), " + suggest::foundSuggesting(t.text, namesOf(names)));
        }
        return v;
    }
    return intToken(t, l, 0, max, what + " or a number 0-" + std::to_string(max));
}

// Declared names are tried before builtins, so a declared name shadows a builtin of the same
// spelling. Numbers skip both maps and are bounded only by max, so they need not match any
// declaration.
int ParseContext::resolve(const NameMap& names, const Token& t, const Line& l, int max, const std::string& what,
                          const NameMap* builtins) const {
    if (t.kind == TokenKind::Word) {
        auto it = names.find(t.text);
        if (it != names.end()) return it->second;
        if (builtins) {
            auto b = builtins->find(t.text);
            if (b != builtins->end()) return b->second;
        }
        fail(at(l, t), "expected " + what + ", found '" + t.text + "', which is not declared" +
                           suggest::didYouMean(t.text, namesOf(names, builtins)));
    }
    return intToken(t, l, 0, max, what + " or a number 0-" + std::to_string(max));
}

// Names come out in the map's alphabetical order, declared ones before the extra ones.
std::vector<std::string> ParseContext::namesOf(const NameMap& names, const NameMap* more) {
    std::vector<std::string> out;
    for (const auto& [name, index] : names) out.push_back(name);
    if (more)
        for (const auto& [name, index] : *more) out.push_back(name);
    return out;
}

std::vector<std::string> ParseContext::namesOf(const NameTable& table) {
    std::vector<std::string> out;
    for (int i = 0; i < table.count; ++i) out.push_back(table.names[i]);
    return out;
}

int ParseContext::sceneRef(const Token& t, const Line& l) const {
    return resolve(sceneNames_, t, l, 255, "a scene name");
}

// The part after the dot has no token of its own, so one is built at the outer token's column: a
// Number when it starts with a digit, a Word otherwise. A scene index with no object map of its
// own uses the empty map, so there only numbers resolve.
int ParseContext::objectRef(int scene, const std::string& text, const Token& t, const Line& l) const {
    Token part{TokenKind::Number, text, t.column};
    if (!text.empty() && !std::isdigit(static_cast<unsigned char>(text[0]))) part.kind = TokenKind::Word;
    static const NameMap none;
    const NameMap& names = scene < static_cast<int>(objectNames_.size()) ? objectNames_[scene] : none;
    return resolve(names, part, l, 255, "an object name of the scene");
}

// Splits at the first '.': 'intro.cube' gives scene 'intro' and object 'cube', and '2.5' lexed as
// a Number gives scene 2 and object 5.
void ParseContext::sceneObjectRef(const Token& t, const Line& l, int& scene, int& object) const {
    size_t dot = t.text.find('.');
    if (dot == std::string::npos || (t.kind != TokenKind::Word && t.kind != TokenKind::Number))
        fail(at(l, t), "expected scene.object, found '" + t.text + "'");
    Token scenePart{TokenKind::Word, t.text.substr(0, dot), t.column};
    if (!scenePart.text.empty() && std::isdigit(static_cast<unsigned char>(scenePart.text[0])))
        scenePart.kind = TokenKind::Number;
    scene = sceneRef(scenePart, l);
    object = objectRef(scene, t.text.substr(dot + 1), t, l);
}

int ParseContext::materialRef(const Token& t, const Line& l) const {
    return resolve(materialNames_, t, l, 255, "a material name");
}

int ParseContext::presetRef(const Token& t, const Line& l) const {
    static const NameMap builtins{{"initial", PRESET_INITIAL}, {"saved", PRESET_SAVED}};
    return resolve(presetNames_, t, l, 255, "a camera preset name", &builtins);
}

int ParseContext::textureRef(const Token& t, const Line& l) const {
    static const NameMap builtins{{"white", WHITE_SLOT}, {"frame-target", TEX_FINAL_SLOT}};
    // The max bounds only numbers; a declared name can map to an index past it, which the check
    // below refuses.
    const int index = resolve(textureNames_, t, l, TEX_MAX_PROGRAMS - 1, "a texture name", &builtins);
    // A spare program declared past the 256 that run has a name but no slot to be read from.
    if (index >= TEX_MAX_PROGRAMS)
        fail(at(l, t), "texture '" + t.text + "' is program " + std::to_string(index + 1) + ", and only the first " +
                           std::to_string(TEX_MAX_PROGRAMS) + " have a slot (0-" + std::to_string(TEX_MAX_PROGRAMS - 1) + ")");
    return index;
}

int ParseContext::pathRef(const Token& t, const Line& l) const {
    return resolve(pathNames_, t, l, SPLINE_PATH_COUNT - 1, "a path name");
}

}  // namespace showlang
