// Model to source text. Writes every value the source needs to build the same bytes and nothing
// that the defaults already give, so a decompiled show reads like one an author wrote.
#include "content/showlang/show_printer.h"

#include <cstdio>
#include <cstring>
#include <sstream>

#include "content/showlang/show_lexer.h"
#include "content/showlang/show_names.h"
#include "content/showlang/show_units.h"
#include "mesh/modifier_kinds.h"
#include "scene/texture_slots.h"
#include "sequence/timeline.h"
#include "texgen/opcode_table.h"
#include "sequence/paths.h"

namespace showlang {

namespace {

// Returns the name from a lookup table when it gives one, else the stored number in decimal, so a
// value without a name still prints and builds back to the same byte. For example, a slot mode
// with no name prints as "mode=5".
std::string ownOrNumber(const char* name, int value) { return name ? name : std::to_string(value); }

// An index past the declared scenes prints as its number, so a reference to an undeclared scene
// still builds back to the same index.
std::string sceneName(const Show& show, int i) {
    return i < static_cast<int>(show.scenes.size()) ? show.scenes[i].name : std::to_string(i);
}

// Declared presets win. The keywords "initial" and "saved" are used only for the indices
// PRESET_INITIAL and PRESET_SAVED when no declared preset sits there.
std::string presetName(const Show& show, int i) {
    if (i < static_cast<int>(show.presets.size())) return show.presets[i].name;
    return i == PRESET_INITIAL ? "initial" : i == PRESET_SAVED ? "saved" : std::to_string(i);
}

// Every print method appends to the single stream out_, and each public entry returns the whole
// stream. A Printer therefore gives one record's text only on its first call, which is why the
// free functions below build a new Printer per call.
class Printer {
public:
    explicit Printer(const Show& show) : show_(show) {}

    // Textures, scenes and events each open with their own blank line. Materials and presets
    // instead get one blank line before the whole group, and only when the group is not empty.
    std::string run() {
        out_ << "# Vortelle show source\n";
        printPaths();
        for (const Texture& t : show_.textures) printTexture(t);
        if (!show_.materials.empty()) out_ << "\n";
        for (const Material& m : show_.materials) printMaterial(m);
        if (!show_.presets.empty()) out_ << "\n";
        for (const Preset& p : show_.presets) printPreset(p);
        for (size_t s = 0; s < show_.scenes.size(); ++s) printScene(static_cast<int>(s));
        for (const Event& e : show_.events) printEvent(e);
        printFont();
        return out_.str();
    }

    // One record as its source lines, for pasting back (an object with its modifiers).
    std::string objectLines(int s, int o) {
        printObject(s, show_.scenes[s].objects[o]);
        return out_.str();
    }
    std::string materialLine(int m) {
        printMaterial(show_.materials[m]);
        return out_.str();
    }
    std::string presetLine(int p) {
        printPreset(show_.presets[p]);
        return out_.str();
    }

private:
    // Only a reference is kept, so the Show must outlive the Printer.
    const Show& show_;
    std::ostringstream out_;

    std::string scene(int i) const { return sceneName(show_, i); }
    std::string material(int i) const {
        return i < static_cast<int>(show_.materials.size()) ? show_.materials[i].name : std::to_string(i);
    }
    std::string preset(int i) const { return presetName(show_, i); }
    // WHITE_SLOT and TEX_FINAL_SLOT get keywords only when no declared texture occupies that
    // index.
    std::string texture(int i) const {
        if (i < static_cast<int>(show_.textures.size())) return show_.textures[i].name;
        return i == WHITE_SLOT ? "white" : i == TEX_FINAL_SLOT ? "frame-target" : std::to_string(i);
    }
    // An unnamed path (an empty string or an index past the list) prints as its number.
    std::string path(int i) const { return show_.pathNames.size() > size_t(i) && !show_.pathNames[i].empty() ? show_.pathNames[i] : std::to_string(i); }
    // Outside the declared scenes or objects, only the object index is printed.
    std::string object(int s, int o) const {
        if (s < static_cast<int>(show_.scenes.size()) && o < static_cast<int>(show_.scenes[s].objects.size()))
            return show_.scenes[s].objects[o].name;
        return std::to_string(o);
    }

    // Paths with an empty name are skipped, because references to them print as numbers. Only the
    // first named path is preceded by a blank line.
    void printPaths() {
        bool any = false;
        for (size_t i = 0; i < show_.pathNames.size(); ++i)
            if (!show_.pathNames[i].empty()) {
                if (!any) out_ << "\n";
                any = true;
                out_ << "path " << show_.pathNames[i] << " " << i << "\n";
            }
    }

    void printTexture(const Texture& t) {
        out_ << "\ntexture " << t.name << " size=" << t.side() << " mode=" << ownOrNumber(SLOT_MODE_NAMES.name(t.slotMode), t.slotMode);
        if (t.spare) out_ << " spare";
        // A zero step count is otherwise implied, so it is written out when the model flags it.
        if (t.emptyWithZero) out_ << " stepcount=0";
        out_ << "\n";
        for (const TexInstruction& ins : t.instructions) out_ << "  " << printTexInstruction(show_, ins) << "\n";
        out_ << "end\n";
    }

    // Each setting is written only when it differs from defaultMaterial(). The colours are three
    // byte triples at offsets 0, 3 and 6, and a triple is written whole when any one of its bytes
    // differs.
    void printMaterial(const Material& m) {
        const Material d = defaultMaterial();
        out_ << "material " << m.name;
        const char* colours[] = {"diffuse", "specular", "ambient"};
        for (int c = 0; c < 3; ++c) {
            int at = c * 3;
            if (!std::equal(m.bytes.begin() + at, m.bytes.begin() + at + 3, d.bytes.begin() + at))
                out_ << " " << colours[c] << "=" << formatColours(&m.bytes[at]);
        }
        if (m.bytes[MAT_POWER] != d.bytes[MAT_POWER]) out_ << " power=" << int(m.bytes[MAT_POWER]);
        // The height texture, height amount and stages are tested against zero, not against the
        // default.
        if (m.bytes[MAT_HEIGHT_TEX]) out_ << " height=" << texture(m.bytes[MAT_HEIGHT_TEX]);
        if (m.bytes[MAT_HEIGHT_AMOUNT]) out_ << " height-amount=" << int(m.bytes[MAT_HEIGHT_AMOUNT]);
        // A stage's operation byte is at `stage` and its texture byte at `stage + 1`. The stage is
        // written when either byte is nonzero, so a zero operation with texture byte 3 still
        // prints and keeps the 3.
        for (int stage : {MAT_STAGE1_OP, MAT_STAGE2_OP})
            if (m.bytes[stage] || m.bytes[stage + 1])
                out_ << (stage == MAT_STAGE1_OP ? " stage1=" : " stage2=")
                     << ownOrNumber(STAGE_OP_NAMES.name(m.bytes[stage]), m.bytes[stage]) << "," << texture(m.bytes[stage + 1]);
        out_ << "\n";
    }

    // Slots 1-3 of s are the target and slots 4-6 the eye. Each triple is written whole when any
    // component differs from defaultPreset().
    void printPreset(const Preset& p) {
        const Preset d = defaultPreset();
        out_ << "preset " << p.name;
        for (int base : {1, 4})
            if (p.s[base] != d.s[base] || p.s[base + 1] != d.s[base + 1] || p.s[base + 2] != d.s[base + 2])
                out_ << (base == 1 ? " target=" : " eye=") << formatLength(p.s[base], true) << ","
                     << formatLength(p.s[base + 1], true) << "," << formatLength(p.s[base + 2], true);
        if (p.s[PRESET_ROLL] != d.s[PRESET_ROLL]) out_ << " roll=" << formatRoll(p.s[PRESET_ROLL]);
        if (p.s[PRESET_SCALE] != d.s[PRESET_SCALE]) out_ << " scale=" << formatScale(p.s[PRESET_SCALE]);
        out_ << "\n";
    }

    void printScene(int s) {
        const Scene& scene = show_.scenes[s];
        out_ << "\nscene " << scene.name << "\n";
        for (const Object& o : scene.objects) printObject(s, o);
        out_ << "end\n";
    }

    // A view object keeps a scene index in pos[0] and a preset index in pos[1]. With both in range
    // and pos[2] == 0, "pos=" is dropped and "scene=" and "preset=" carry the values. For example,
    // pos {3,10,0} prints "scene=NAME3 preset=NAME10".
    void printObject(int s, const Object& o) {
        const Object d = defaultObject(o.shape);
        const ShapeTraits shape = shapeTraits(o.shape);
        out_ << "  object " << o.name << " " << ownOrNumber(shape.name, o.shape);
        const bool view = o.shape == SHAPE_VIEW;
        const bool viewScene = view && o.pos[0] >= 0 && o.pos[0] < SCENE_COUNT;
        const bool viewPreset = view && o.pos[1] >= 0 && o.pos[1] < 256;
        if (o.pos != d.pos && !(viewScene && viewPreset && o.pos[2] == 0))
            out_ << " pos=" << formatLength(o.pos[0], true) << "," << formatLength(o.pos[1], true) << ","
                 << formatLength(o.pos[2], true);
        if (viewScene) out_ << " scene=" << scene(o.pos[0]);
        if (viewPreset) out_ << " preset=" << preset(o.pos[1]);
        if (o.size != d.size)
            out_ << " size=" << formatLength(o.size[0], true) << "," << formatLength(o.size[1], true) << ","
                 << formatLength(o.size[2], true);
        if (o.segU != d.segU || o.segV != d.segV) out_ << " grid=" << int(o.segU) << "x" << int(o.segV);
        if (o.texRepU != d.texRepU || o.texRepV != d.texRepV) out_ << " repeat=" << int(o.texRepU) << "x" << int(o.texRepV);
        if (o.matIdx != d.matIdx) out_ << " material=" << material(o.matIdx);
        if (o.texIdx != d.texIdx) out_ << " texture=" << texture(o.texIdx);
        if (o.blend != d.blend) out_ << " blend=" << ownOrNumber(BLEND_NAMES.name(o.blend), o.blend);
        if (o.normMode != d.normMode) out_ << " normals=" << ownOrNumber(NORMAL_NAMES.name(o.normMode), o.normMode);
        // Link mode 1 is what "link=" alone means, so "linkmode=" is written only for other modes.
        // Values of 3 and above print as numbers: linkObj 0 with linkMode 2 prints "link=NAME0
        // linkmode=shifted".
        if (o.linkObj || o.linkMode) {
            out_ << " link=" << object(s, o.linkObj);
            static const char* const modes[] = {"none", "plain", "shifted"};
            if (o.linkMode != 1) out_ << " linkmode=" << (o.linkMode < 3 ? modes[o.linkMode] : std::to_string(o.linkMode));
        }
        out_ << "\n";
        for (const Modifier& m : o.modifiers) printModifier(m);
    }

    // An unknown kind has no info, so its parameters print as param0, param1 and so on. Only kinds
    // below 58 format their used parameters as lengths; any other parameter prints through
    // formatLength with the length flag off. Zero parameters are skipped.
    void printModifier(const Modifier& m) {
        out_ << "    mod " << modifierKindName(m.kind);
        const ModifierKindInfo* info = m.kind < MODIFIER_KIND_COUNT ? &MODIFIER_KINDS[m.kind] : nullptr;
        const bool world = m.kind < 58;  // the animators and the kinds after them take stored integers
        int first = 0;
        // Kinds whose first parameter is centreX fold the first three parameters into
        // "centre=X,Y,Z" when any of them is nonzero. The loop then starts at index 3.
        if (info && !std::strcmp(info->params[0], "centreX") && (m.param[0] || m.param[1] || m.param[2])) {
            out_ << " centre=" << formatLength(m.param[0], true) << "," << formatLength(m.param[1], true) << ","
                 << formatLength(m.param[2], true);
            first = 3;
        }
        for (int i = first; i < MODIFIER_PARAM_COUNT; ++i) {
            if (!m.param[i]) continue;
            bool used = info && (info->usedParams >> i & 1);
            std::string name = info ? info->params[i] : "param" + std::to_string(i);
            out_ << " " << name << "=" << formatLength(m.param[i], world && used);
        }
        out_ << "\n";
    }

    void printEvent(const Event& e) {
        out_ << "\nat " << formatTime(e.time) << "\n";
        // Stored commands at or past commandCount are printed with "inactive", so they survive a
        // rebuild.
        for (int i = 0; i < e.storedCommands; ++i) printCommand(e.commands[i], i >= e.commandCount);
        out_ << "end\n";
    }

    // Matches "scene", "preset" and "material" case-insensitively anywhere in the operand name, so
    // "fromPreset" and "targetMaterial" are named. "path" and "normMode" must match exactly.
    std::string operandValue(const char* name, int v) const {
        std::string n = name;
        std::string lower;
        for (char c : n) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (lower.find("scene") != std::string::npos) return scene(v);
        if (lower.find("preset") != std::string::npos) return preset(v);
        if (lower.find("material") != std::string::npos) return material(v);
        if (n == "path") return path(v);
        if (n == "normMode") return ownOrNumber(NORMAL_NAMES.name(v), v);
        return std::to_string(v);
    }

    void printCommand(const Command& c, bool inactive) {
        out_ << "  " << (inactive ? "inactive " : "");
        const CommandInfo* info = c.kind < COMMAND_CODE_COUNT ? &COMMANDS[c.kind] : nullptr;
        out_ << (info ? std::string(info->name) : "cmd" + std::to_string(c.kind));
        const int named = info ? info->operandCount : 0;
        for (int k = 0; k < named; ++k) {
            std::string name = info->operands[k];
            // A "scene" or "…Scene" operand followed by an operand containing "bject" is written
            // as one pair, PREFIX=SCENE.OBJECT. "destScene" gives "dest="; plain "scene" has no
            // prefix left, so it becomes "object=". The scene byte selects which scene's object
            // names are used.
            bool pair = k + 1 < named && (name == "scene" || (name.size() > 5 && name.compare(name.size() - 5, 5, "Scene") == 0)) &&
                        std::string(info->operands[k + 1]).find("bject") != std::string::npos;
            if (pair) {
                std::string prefix = name.size() > 5 ? name.substr(0, name.size() - 5) : "object";
                out_ << " " << prefix << "=" << scene(c.ops[k]) << "." << object(c.ops[k], c.ops[k + 1]);
                ++k;
            } else {
                out_ << " " << name << "=" << operandValue(info->operands[k], c.ops[k]);
            }
        }
        // Operand bytes past the named ones, up to six, print one-based as opN, and only when
        // nonzero.
        for (int k = named; k < 6; ++k)
            if (c.ops[k]) out_ << " op" << k + 1 << "=" << int(c.ops[k]);
        if (c.duration.totalMs() || c.duration.seconds || c.duration.millis) out_ << " for " << formatDuration(c.duration);
        out_ << "\n";
    }

    // Prints 32 hex bytes per line, each line beginning with a space and each group of 8 with
    // another. A 40-byte font gives one line of 32 and one of 8.
    void printFont() {
        if (show_.font.empty()) return;
        out_ << "\nfont\n";
        for (size_t i = 0; i < show_.font.size(); i += 32) {
            out_ << " ";
            for (size_t k = i; k < std::min(i + 32, show_.font.size()); ++k) {
                char buf[4];
                std::snprintf(buf, sizeof buf, "%02X", show_.font[k]);
                out_ << ((k - i) % 8 == 0 ? " " : "") << buf;
            }
            out_ << "\n";
        }
        out_ << "end\n";
    }
};

}  // namespace

std::string texOpSourceName(uint8_t opcode) {
    return texOpOwnsName(opcode) ? TEX_OPS[opcode].name : "op" + std::to_string(opcode);
}

// An operator without a name of its own writes its operands as a list, such as "op16 1,2,3". Named
// operators write name=value, with scene and preset operands named from `show`.
std::string printTexInstruction(const Show& show, const TexInstruction& ins) {
    const TexOpInfo& info = TEX_OPS[ins.opcode];
    std::string out = texOpSourceName(ins.opcode);
    if (!texOpOwnsName(ins.opcode)) {
        // No operand names: the operands in order.
        for (size_t i = 0; i < ins.operands.size(); ++i) out += (i ? "," : " ") + std::to_string(ins.operands[i]);
    } else {
        for (size_t i = 0; i < ins.operands.size(); ++i) {
            const std::string name = info.operands[i];
            const int v = ins.operands[i];
            out += " " + name + "=" + (name == "scene" ? sceneName(show, v) : name == "preset" ? presetName(show, v) : std::to_string(v));
        }
    }
    if (info.text) out += " text=" + quoteString(ins.text);
    return out;
}

// Resets every path name to empty, then names each path any stored command refers to, inactive
// ones included, as "pathN". Paths nobody uses stay empty, and printPaths skips them.
void nameForPrinting(Show& show) {
    show.pathNames.assign(SPLINE_PATH_COUNT, "");
    for (const Event& e : show.events)
        for (int i = 0; i < e.storedCommands; ++i) {
            const Command& c = e.commands[i];
            if (c.kind >= COMMAND_CODE_COUNT) continue;
            for (int k = 0; k < COMMANDS[c.kind].operandCount; ++k)
                if (!std::strcmp(COMMANDS[c.kind].operands[k], "path"))
                    show.pathNames[c.ops[k]] = "path" + std::to_string(c.ops[k]);
        }
}

std::string printShow(const Show& show) { return Printer(show).run(); }
std::string printObjectLines(const Show& show, int scene, int object) { return Printer(show).objectLines(scene, object); }
std::string printMaterialLine(const Show& show, int material) { return Printer(show).materialLine(material); }
std::string printPresetLine(const Show& show, int preset) { return Printer(show).presetLine(preset); }

}  // namespace showlang
