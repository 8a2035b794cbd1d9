// Two passes over the included lines: the first gives every declared name its index (so a scene can
// name a material or a view declared further down), the second reads every statement into the model.
#include "content/showlang/show_parser.h"

#include <map>
#include <sstream>

#include "content/showlang/show_lexer.h"
#include "content/showlang/show_names.h"
#include "content/showlang/show_parse_context.h"
#include "content/suggest.h"
#include "platform/file_read.h"
#include "sequence/paths.h"

namespace showlang {

// The default SourceLoader. On failure it returns false with the reason left in text, as
// SourceLoader expects.
bool readSourceFile(const std::string& path, std::string& text) {
    std::string error;
    // On success text already holds the file's contents.
    if (readRegularFile(path, SOURCE_FILE_LIMIT, text, error) == FileRead::Ok) return true;
    text = error;
    return false;
}

namespace {

// The main file is depth 0, so up to 16 nested levels may sit below it.
constexpr int MAX_INCLUDE_DEPTH = 16;
// A file included again counts again, in both limits: they bound the work and memory of include
// graphs that fan out (16 files each including the next three times would be 3^15 loads).
constexpr int MAX_INCLUSIONS = 1024;
// Twice the per-file limit: with 4 MiB per file this is 8 MiB of text over all inclusions, the
// figure that >> 20 prints in the message.
constexpr size_t SOURCE_TOTAL_LIMIT = 2 * SOURCE_FILE_LIMIT.maxBytes;

// The loader's reason when it gave one.
std::string unreadable(const std::string& path, const std::string& reason) {
    // Falls back to a generic message when the loader left text empty.
    return reason.empty() ? "cannot read '" + path + "'" : reason;
}

std::string directoryOf(const std::string& path) {
    // Keeps the trailing slash, so "shows/main.show" gives "shows/". A bare name gives an empty
    // prefix, and its includes are then joined to nothing.
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Which block declare() is inside. There is only one level, since a block opening is never
// accepted inside another block.
enum class Block { Top, Scene, Texture, Event, Font };

class ShowParser : public ParseContext {
public:
    // loader_ is held by reference, so the loader must outlive the parser; parseShow keeps it
    // alive for the whole run.
    ShowParser(Show& show, const SourceLoader& loader) : ParseContext(show), loader_(loader) {}

    // Includes are expanded into lines_ first, then both passes run over that flat list.
    void run(const std::string& path) {
        loadFile(path, SrcPos{path, 0, 0}, 0);  // the main file: its own name stands for the place
        declare();
        define();
    }

private:
    const SourceLoader& loader_;
    // Files currently being expanded, outermost first. Used for cycle detection and for limit
    // messages.
    std::vector<std::string> includeStack_;
    std::map<std::string, std::string> texts_;  // each file read once, however often it is included
    // Counts every load, the main file and repeats included, against MAX_INCLUSIONS.
    int inclusions_ = 0;
    // Sum of text sizes over every load, repeats included, against SOURCE_TOTAL_LIMIT.
    size_t sourceBytes_ = 0;

    // "main.show → a.show → b.show": how a limit's message shows where it was reached.
    std::string includeChain(const std::string& next) const {
        std::string chain;
        // With main.show and a.show open and b.show next, this gives "main.show → a.show →
        // b.show".
        for (const std::string& file : includeStack_) chain += file + " → ";
        return chain + next;
    }

    const std::string& readOnce(const std::string& path, const SrcPos& from) {
        auto cached = texts_.find(path);
        // A repeated include reuses the cached text without calling the loader again. Returned
        // references stay valid because std::map nodes do not move.
        if (cached != texts_.end()) return cached->second;
        std::string text;
        // fail throws, so nothing is cached for a file that could not be read.
        if (!loader_(path, text)) fail(from, unreadable(path, text));
        return texts_.emplace(path, std::move(text)).first->second;
    }

    void loadFile(const std::string& path, const SrcPos& from, int depth) {
        // A path already open further up the chain means a cycle. This is checked first, so a
        // cycle is reported as such rather than as a depth or count limit.
        for (const std::string& open : includeStack_)
            if (open == path) fail(from, "'" + path + "' includes itself");
        if (depth > MAX_INCLUDE_DEPTH)
            fail(from, "includes nested deeper than " + std::to_string(MAX_INCLUDE_DEPTH) + " files: " +
                           includeChain(path));
        // Counted before reading, so the limit holds even when every load hits the cache.
        if (++inclusions_ > MAX_INCLUSIONS)
            fail(from, "more than " + std::to_string(MAX_INCLUSIONS) +
                           " includes in all (a file included again counts again), reached at " + includeChain(path));
        const std::string& text = readOnce(path, from);
        // Bytes are counted per inclusion, not per file, so a cached file still adds its size.
        sourceBytes_ += text.size();
        if (sourceBytes_ > SOURCE_TOTAL_LIMIT)
            fail(from, "the show's sources come to more than " + std::to_string(SOURCE_TOTAL_LIMIT >> 20) +
                           " MiB in all (a file included again counts again), reached at " + includeChain(path));
        // Pushed only after every check has passed, and popped once its lines are done, so the
        // stack mirrors the nesting.
        includeStack_.push_back(path);
        const std::vector<std::string> raw = sourceLines(text);
        for (size_t n = 0; n < raw.size(); ++n) {
            // Line numbers start at 1. The column from lexLine places a lexing error.
            const int number = static_cast<int>(n) + 1;
            Line line{path, number, {}};
            std::string error;
            int column = 0;
            if (!lexLine(raw[n], line.tokens, error, column)) fail(SrcPos{path, number, column}, error);
            // Lines that lex to no tokens are dropped and never reach either pass.
            if (line.tokens.empty()) continue;
            const Token& first = line.tokens[0];
            // An include is replaced in place by the included file's lines, so later passes see
            // one flat list in reading order and never see include itself.
            if (first.kind == TokenKind::Word && first.text == "include") {
                if (line.tokens.size() != 2 || line.tokens[1].kind != TokenKind::String)
                    fail(at(line, 1), "expected a quoted file name after include");
                // The name is relative to the including file's directory, and errors in the
                // included file point back at the quoted name.
                loadFile(directoryOf(path) + line.tokens[1].text, at(line, 1), depth + 1);
                continue;
            }
            lines_.push_back(std::move(line));
        }
        includeStack_.pop_back();
    }

    // Pass 1: names and indices of scenes, objects, materials, presets, textures and paths.
    void declare() {
        // Only block openings and lines inside scenes are checked here. Lines in texture, event
        // and font blocks pass through to define().
        Block block = Block::Top;
        for (const Line& l : lines_) {
            const std::string word = keyword(l);
            if (block != Block::Top) {
                if (word == "end") {
                    block = Block::Top;
                } else if (block == Block::Scene && word == "object") {
                    // Objects belong to the most recent scene.
                    declareObject(l);
                } else if (isTopKeyword(word) && (block != Block::Scene || word != "mod")) {
                    // A statement that only stands outside blocks: the block above lacks its end.
                    fail(at(l, 0), "'" + word + "' inside " + openBlockName_ + " " + openedOn(l) +
                                       ": is its 'end' missing?");
                } else if (block == Block::Scene && word != "mod") {
                    // Scenes hold only object and mod lines, which lets define() read a scene with
                    // no further checks.
                    fail(at(l, 0), "expected object, mod or end inside " + openBlockName_ + ", " +
                                       suggest::foundSuggesting(l.tokens[0].text, {"object", "mod", "end"}));
                }
                continue;
            }
            // Taken before the branch so the block's opening place is kept for the unclosed-block
            // message.
            const SrcPos opened = at(l, 0);
            if (word == "scene") {
                declareScene(l);
                block = Block::Scene;
            } else if (word == "material") {
                declareName(l, materialNames_, STORED_MATERIALS, "materials");
                // A placeholder per declared material keeps show_.materials in declaration order,
                // and define() fills them with a counter in that same order.
                show_.materials.push_back(Material{});
            } else if (word == "preset") {
                declareName(l, presetNames_, STORED_PRESETS, "camera presets");
                // Same placeholder scheme as materials, for presets.
                show_.presets.push_back(Preset{});
            } else if (word == "texture") {
                // One more texture than TEX_MAX_PROGRAMS may be declared; checkSpareOrder limits
                // how many of them run.
                declareName(l, textureNames_, TEX_MAX_PROGRAMS + 1, "texture programs");
                show_.textures.push_back(Texture{});
                block = Block::Texture;
            } else if (word == "path") {
                declarePath(l);
            } else if (word == "at") {
                // The event limit is checked here, where each event is counted.
                if (show_.events.size() == MAX_EVENTS) fail(at(l, 0), "more than " + std::to_string(MAX_EVENTS) + " events");
                show_.events.push_back(Event{});
                block = Block::Event;
            } else if (word == "font") {
                // Only a bare font line opens a block. A font line with a file name stands alone.
                if (l.tokens.size() == 1) block = Block::Font;
            } else if (word == "end") {
                fail(at(l, 0), "'end' without a scene, texture, at or font block to close");
            } else {
                fail(at(l, 0), "expected scene, material, preset, texture, path, at, font or include, " +
                                   suggest::foundSuggesting(l.tokens[0].text, TOP_KEYWORDS));
            }
            // Remembered for messages about this block: where it opened and how it is named.
            if (block != Block::Top) {
                blockStart_ = opened;
                openBlockName_ = blockName(l);
            }
        }
        // Input ended with a block still open, so the error points at the block's opening line.
        if (block != Block::Top)
            fail(blockStart_, openBlockName_ + " (opened on line " + std::to_string(blockStart_.line) +
                                  ") is not closed with 'end'");
    }

    inline static const std::vector<std::string> TOP_KEYWORDS{"scene", "material", "preset", "texture",
                                                              "path",  "at",       "font",   "include"};
    std::string openBlockName_;

    // include is in TOP_KEYWORDS for suggestions only. Include lines never reach lines_, so it is
    // excluded here.
    static bool isTopKeyword(const std::string& word) {
        for (const std::string& k : TOP_KEYWORDS)
            if (word == k && word != "include") return true;
        return false;
    }

    // "scene 'a'", "event 'at bar 8'", "font block": how an error names the block it is in.
    static std::string blockName(const Line& l) {
        // "at bar 8" gives "event 'at bar 8'", and "scene a" gives "scene 'a'".
        const std::string& word = l.tokens[0].text;
        if (word == "font") return "the font block";
        if (word == "at") {
            std::string time;
            for (const Token& t : l.tokens) time += (time.empty() ? "" : " ") + t.text;
            return "event '" + time + "'";
        }
        return word + " '" + (l.tokens.size() > 1 ? l.tokens[1].text : std::string()) + "'";
    }

    std::string openedOn(const Line& here) const {
        // Names the block's file only when the error is in another file, as when a block's lines
        // continue in an included file.
        return "(opened on line " + std::to_string(blockStart_.line) +
               (blockStart_.file == here.file ? std::string() : " of " + blockStart_.file) + ")";
    }

    void declareScene(const Line& l) {
        declareName(l, sceneNames_, SCENE_COUNT, "scenes");
        show_.scenes.push_back(Scene{});
        show_.scenes.back().name = l.tokens[1].text;  // early, for the messages of its objects
        // Each scene gets a new name table, so object names are scoped to their scene and
        // objectNames_.back() is always the current scene's table.
        objectNames_.emplace_back();
    }

    void declareObject(const Line& l) {
        // Object lines are routed here only inside a scene block, so a scene has already been
        // pushed.
        Scene& scene = show_.scenes.back();
        declareName(l, objectNames_.back(), MAX_OBJECTS, "objects in scene '" + scene.name + "'");
        scene.objects.push_back(Object{});
    }

    void declarePath(const Line& l) {
        std::string name = declaredName(l);
        // Without an explicit number, a path takes the next index, the count of paths named so
        // far: after two paths, 2.
        int index = static_cast<int>(pathNames_.size());
        if (l.tokens.size() > 2) index = intToken(l.tokens[2], l, 0, SPLINE_PATH_COUNT - 1, "a path number 0-" + std::to_string(SPLINE_PATH_COUNT - 1));
        else if (index >= SPLINE_PATH_COUNT) fail(at(l, 0), "more than " + std::to_string(SPLINE_PATH_COUNT) + " paths");
        if (l.tokens.size() > 3) fail(at(l, 3), "expected the end of the line after the path number");
        if (pathNames_.count(name)) fail(at(l, 1), "path '" + name + "' is declared twice");
        pathNames_[name] = index;
        // parseShow sized pathNames to SPLINE_PATH_COUNT, so any index that passed the checks
        // above is in range.
        show_.pathNames[index] = name;
    }

    // Pass 2: every statement.
    void define() {
        // Counters follow declaration order, matching the placeholders declare() pushed, so each
        // statement fills its own slot.
        int scene = -1, material = 0, preset = 0, texture = 0, event = 0;
        for (size_t i = 0; i < lines_.size(); ++i) {
            const Line& l = lines_[i];
            const std::string word = keyword(l);
            if (word == "scene") {
                ++scene;
                show_.scenes[scene].name = l.tokens[1].text;
                show_.scenes[scene].where = at(l, 0);
                if (l.tokens.size() > 2) fail(at(l, 2), "expected the end of the line after the scene name");
                int object = 0;
                // Scanning for end needs no bound, because declare() already failed on any
                // unclosed block.
                for (++i; keyword(lines_[i]) != "end"; ++i) {
                    if (keyword(lines_[i]) == "object") {
                        parseObject(scene, object++, lines_[i]);
                    } else {
                        // Each mod applies to the latest object before it.
                        if (object == 0) fail(at(lines_[i], 0), "expected an object before its first mod");
                        parseModifier(show_.scenes[scene].objects[object - 1], lines_[i]);
                    }
                }
            } else if (word == "material") {
                parseMaterial(show_.materials[material++], l);
            } else if (word == "preset") {
                parsePreset(show_.presets[preset++], l);
            } else if (word == "texture") {
                Texture& t = show_.textures[texture++];
                parseTextureHeader(t, l);
                // The body is the half-open range from the line after the header up to end. i then
                // jumps to end so the body is not read as top level.
                size_t end = i + 1;
                while (keyword(lines_[end]) != "end") ++end;
                parseTextureBody(t, texture - 1, i + 1, end);
                i = end;
            } else if (word == "at") {
                Event& e = show_.events[event++];
                size_t end = i + 1;
                while (keyword(lines_[end]) != "end") ++end;
                // An event is handed its header line index i as well as its end, while a texture
                // gets only its body.
                parseEvent(e, i, end);
                i = end;
            } else if (word == "font") {
                // parseFont returns the index of its last line: the block's end, or the font line
                // itself.
                i = parseFont(i);
            }
        }
        checkSpareOrder();
    }

    size_t parseFont(size_t i) {
        const Line& l = lines_[i];
        // show_.font stays empty until a font is read, so a second font statement fails here.
        if (!show_.font.empty()) fail(at(l, 0), "the font is given twice");
        if (l.tokens.size() > 1) {
            if (l.tokens.size() != 2 || l.tokens[1].kind != TokenKind::String)
                fail(at(l, 1), "expected a quoted file name, or nothing to open a block of hex lines");
            std::string text;
            // Relative to the file holding the font line. It is read through the loader directly,
            // outside the include limits.
            std::string path = directoryOf(l.file) + l.tokens[1].text;
            if (!loader_(path, text)) fail(at(l, 1), unreadable(path, text));
            show_.font.assign(text.begin(), text.end());
        } else {
            for (++i; keyword(lines_[i]) != "end"; ++i) appendHex(lines_[i]);
        }
        // Both forms must give exactly FONT_TABLE_BYTES bytes.
        if (show_.font.size() != FONT_TABLE_BYTES)
            fail(at(l, 0), "the font must be exactly " + std::to_string(FONT_TABLE_BYTES) + " bytes, found " + std::to_string(show_.font.size()));
        return i;
    }

    void appendHex(const Line& l) {
        for (size_t t = 0; t < l.tokens.size(); ++t) {
            const std::string& s = l.tokens[t].text;
            // Each token must be an even count of hex digits, whether the lexer made it a Number
            // or a Word.
            bool ok = s.size() % 2 == 0 && (l.tokens[t].kind == TokenKind::Number || l.tokens[t].kind == TokenKind::Word);
            for (char c : s) ok = ok && std::isxdigit(static_cast<unsigned char>(c));
            if (!ok) fail(at(l, t), "expected hex bytes like 00FF3C");
            // Two digits per byte, so 00FF3C appends 0x00, 0xFF and 0x3C.
            for (size_t k = 0; k < s.size(); k += 2)
                show_.font.push_back(static_cast<uint8_t>(std::stoi(s.substr(k, 2), nullptr, 16)));
        }
    }

    void checkSpareOrder() {
        bool spareSeen = false;
        // Running textures must all come first: run, spare, run fails at the third texture.
        for (const Texture& t : show_.textures) {
            if (spareSeen && !t.spare)
                fail(t.where, "a texture that runs must come before every spare texture");
            spareSeen = spareSeen || t.spare;
        }
        // Since running textures come before spare ones, textures[TEX_MAX_PROGRAMS] is the first
        // running texture past the limit, which is where the error is placed.
        if (show_.runTextureCount() > TEX_MAX_PROGRAMS)
            fail(show_.textures[TEX_MAX_PROGRAMS].where, "more than " + std::to_string(TEX_MAX_PROGRAMS) + " texture programs run (slots 0-" +
                                                          std::to_string(TEX_MAX_PROGRAMS - 1) + ")");
    }
};

}  // namespace

bool parseShow(const std::string& path, Show& show, Diagnostics& diags, const SourceLoader& loader) {
    // Resets the show, and sizes pathNames so declarePath can store names by index.
    show = Show{};
    show.pathNames.resize(SPLINE_PATH_COUNT);
    ShowParser parser(show, loader);
    bool ok = true;
    // Only ParseError is caught. The first one ends parsing and becomes the single error.
    try {
        parser.run(path);
    } catch (const ParseError& e) {
        diags.error(e.where, e.message);
        ok = false;
    }
    // Warnings are passed on even after an error.
    for (const ParseError& w : parser.warnings()) diags.warn(w.where, w.message);
    return ok;
}

}  // namespace showlang
