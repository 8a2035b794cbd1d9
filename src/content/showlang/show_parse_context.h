// The parser's shared state and helpers: lines, declared names, `key=value` arguments, values with
// their units, and references resolved to indices. The statement readers are split by topic over
// show_parse_records.cpp (scenes, materials, presets) and show_parse_program.cpp (textures, timeline).
#pragma once
#include <map>
#include <string>
#include <vector>

#include "content/showlang/show_lexer.h"
#include "content/showlang/show_model.h"

namespace showlang {

struct ParseError {
    SrcPos where;
    std::string message;
};

struct Line {
    std::string file;
    int number;
    std::vector<Token> tokens;
};

// One argument: `key=v1,v2` or a positional `v1,v2` (empty key).
struct Arg {
    std::string key;
    SrcPos where;
    std::vector<Token> values;
};

using NameMap = std::map<std::string, int>;

class ParseContext {
public:
    const std::vector<ParseError>& warnings() const { return warnings_; }

protected:
    explicit ParseContext(Show& show) : show_(show) {}

    Show& show_;
    std::vector<Line> lines_;
    NameMap sceneNames_, materialNames_, presetNames_, textureNames_, pathNames_;
    std::vector<NameMap> objectNames_;  // per scene
    SrcPos blockStart_;
    mutable std::vector<ParseError> warnings_;  // legal but surely unintended, found while reading

    void warn(const SrcPos& where, const std::string& message) const { warnings_.push_back({where, message}); }

    [[noreturn]] static void fail(const SrcPos& where, const std::string& message);
    static SrcPos at(const Line& l, size_t token);
    static SrcPos at(const Line& l, const Token& t) { return {l.file, l.number, t.column}; }
    static std::string keyword(const Line& l);

    std::string declaredName(const Line& l);
    void declareName(const Line& l, NameMap& names, int limit, const std::string& what);

    std::vector<Arg> parseArgs(const Line& l, size_t from, size_t to) const;
    static void expectCount(const Arg& a, size_t count, const std::string& what);

    // Values.
    int intToken(const Token& t, const Line& l, int min, int max, const std::string& what) const;
    int16_t lengthToken(const Token& t, const Line& l) const;
    int nameOrNumber(const Token& t, const Line& l, const struct NameTable& names, int max,
                     const std::string& what) const;

    // References: a declared name, or a number.
    int sceneRef(const Token& t, const Line& l) const;
    int objectRef(int scene, const std::string& text, const Token& t, const Line& l) const;
    void sceneObjectRef(const Token& t, const Line& l, int& scene, int& object) const;
    int materialRef(const Token& t, const Line& l) const;
    int presetRef(const Token& t, const Line& l) const;
    int textureRef(const Token& t, const Line& l) const;
    int pathRef(const Token& t, const Line& l) const;
    int resolve(const NameMap& names, const Token& t, const Line& l, int max, const std::string& what,
                const NameMap* builtins = nullptr) const;

    // Name lists for "did you mean".
    static std::vector<std::string> namesOf(const NameMap& names, const NameMap* more = nullptr);
    static std::vector<std::string> namesOf(const struct NameTable& table);

    // Statements.
    void parseObject(int scene, int index, const Line& l);
    void parseModifier(Object& object, const Line& l);
    void parseMaterial(Material& m, const Line& l);
    void parsePreset(Preset& p, const Line& l);
    void parseTextureHeader(Texture& t, const Line& l);
    void parseTextureBody(Texture& t, int slot, size_t from, size_t to);
    void parseEvent(Event& e, size_t header, size_t end);

private:
    void parseInstruction(Texture& t, const Line& l, NameMap& labels);
    void parseCommand(Command& c, const Line& l, size_t from);
    int64_t parseTimeTokens(const Line& l, size_t from, size_t to, bool duration) const;
    Clock clockTokens(const Line& l, size_t from, size_t to, bool duration) const;
};

}  // namespace showlang
