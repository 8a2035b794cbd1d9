// Warnings about shows that build and play but surely do not show what their author meant: text the
// font cannot draw, a camera never set, black or missing materials, flat shapes turned away from
// every camera, texture programs that paint over another program's leftovers, a texture stage that
// keeps the audience waiting, and slides that run past the end of the show.
#include "content/showlang/show_warnings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <vector>

#include "content/showlang/show_lexer.h"
#include "content/showlang/show_names.h"
#include "content/tempo.h"
#include "scene/camera.h"
#include "scene/scene_tables.h"
#include "sequence/timeline.h"
#include "texgen/opcode_table.h"
#include "texgen/tex_operators.h"
#include "texgen/texture_cost.h"

namespace showlang {

namespace {

// Whether a program's first instruction paints over all it starts from: what an earlier program
// left. FillRct does when its rectangle covers the bitmap.
bool coversBitmap(const TexInstruction& ins) {
    if (ins.opcode != TEX_OP_FILLRCT) return TEX_OPS[ins.opcode].coversBitmap;
    int32_t operands[TEX_MAX_OPERANDS] = {};
    for (size_t i = 0; i < ins.operands.size() && i < TEX_MAX_OPERANDS; ++i) operands[i] = ins.operands[i];
    // At the largest side, where rounding loses the most.
    return fillRctCovers(operands, 8160);
}

// The texture stage runs before the first frame with only a progress bar on the screen: past this
// many seconds (on the machine the rates were measured on) the author hears of it, with the
// textures that cost the most.
constexpr double LONG_STAGE_SECONDS = 5.0;
constexpr size_t LONG_STAGE_NAMED = 3;

std::string seconds(double s, const char* format) {
    char text[32];
    std::snprintf(text, sizeof text, format, s);
    return text;
}

bool setsCamera(uint8_t kind) {
    return kind == CMD_SET_CAM || kind == CMD_SLD_CAM || kind == CMD_CAM_CAP || kind == CMD_SPLINE_CAM;
}

// Which side of a flat shape the front normal mode draws. Triangles run (i, j), (i, j + 1),
// (i + 1, j) over the grid, and the device culls by their winding on screen: a screen rectangle's
// columns run right and its rows down, so its front faces the viewer; a plane's and a billboard's
// columns run left, so their back does. A negative size mirrors the grid.
enum class Facing { Unknown, FrontShows, BackShows };

class Warner {
public:
    Warner(const Show& show, Diagnostics& diags) : show_(show), diags_(diags) {}

    void run() {
        collectTimeline();
        warnNoCamera();
        for (const Scene& s : show_.scenes)
            for (size_t i = 0; i < s.objects.size(); ++i) {
                warnMaterial(s, s.objects[i]);
                warnCulled(s, static_cast<int>(&s - show_.scenes.data()), static_cast<int>(i));
            }
        bool earlierProgram = false;
        for (const Texture& t : show_.textures) {
            if (t.spare) continue;
            warnTexture(t, earlierProgram);
            earlierProgram = earlierProgram || !t.instructions.empty();
        }
        warnLongStage();
        for (const Event& e : show_.events) warnPastEnd(e);
    }

private:
    const Show& show_;
    Diagnostics& diags_;
    std::set<int> slidMaterials_;                       // destinations of SldMat
    std::set<std::pair<int, int>> movedObjects_;        // destinations of SldObj, SplineObj
    std::map<std::pair<int, int>, std::set<std::pair<int, int>>> slideSources_;  // SldObj: destination -> sources
    std::map<std::pair<int, int>, std::set<int>> normModes_;  // modes SetNorm gives an object
    bool cameraFromObjects_ = false;                    // CamCap puts the camera where objects are

    void collectTimeline() {
        for (const Event& e : show_.events)
            for (int i = 0; i < e.commandCount; ++i) {
                const Command& c = e.commands[i];
                if (c.kind == CMD_SLD_MAT) slidMaterials_.insert(c.ops[0]);
                if (c.kind == CMD_SLD_OBJ) {
                    movedObjects_.insert({c.ops[0], c.ops[1]});
                    slideSources_[{c.ops[0], c.ops[1]}].insert({c.ops[2], c.ops[3]});
                }
                if (c.kind == CMD_SPLINE_OBJ) movedObjects_.insert({c.ops[0], c.ops[1]});
                if (c.kind == CMD_SET_NORM) normModes_[{c.ops[0], c.ops[1]}].insert(c.ops[2]);
                if (c.kind == CMD_CAM_CAP) cameraFromObjects_ = true;
            }
    }

    void warnNoCamera() {
        const Event* first = nullptr;
        for (const Event& e : show_.events) {
            if (!first || e.time.totalMs() < first->time.totalMs()) first = &e;
            if (e.time.totalMs() != 0) continue;
            for (int i = 0; i < e.commandCount; ++i)
                if (setsCamera(e.commands[i].kind)) return;
        }
        const SrcPos where = first ? first->where : !show_.scenes.empty() ? show_.scenes.front().where : SrcPos{};
        diags_.warn(where, "no camera is set at 0 ms, when the first frame is drawn: it shows the start-up camera "
                           "(give an 'at 0:00.000' event a SetCam)");
    }

    void warnMaterial(const Scene& s, const Object& o) {
        if (shapeTraits(o.shape).kind != ShapeKind::Mesh || o.normMode == NORM_HIDDEN) return;
        if (o.matIdx >= show_.materials.size()) {
            diags_.warn(o.where, objectLabel(s, o) + " uses material " + std::to_string(o.matIdx) +
                                     ", which the show does not declare: it draws black (give it material=NAME)");
            return;
        }
        const Material& m = show_.materials[o.matIdx];
        for (int b = MAT_DIFFUSE; b < MAT_POWER; ++b)
            if (m.bytes[b]) return;
        if (slidMaterials_.count(o.matIdx)) return;
        diags_.warn(o.where, objectLabel(s, o) + " uses material '" + m.name +
                                 "', whose diffuse, specular and ambient colours are all zero: it draws black");
    }

    Facing screenRectFacing(const Object& o) const {
        const long sizeSign = long(o.size[0]) * o.size[1];
        if (sizeSign == 0 || !o.modifiers.empty()) return Facing::Unknown;
        const bool mirrored = sizeSign < 0;
        if (o.shape == SHAPE_SCREEN_RECT) return mirrored ? Facing::BackShows : Facing::FrontShows;
        return Facing::Unknown;
    }

    // A plane without modifiers lies in x-y at its z. The viewer stands 4 view units (4 / scale
    // world units) from the look-at point, toward the eye; from the +z side the front mode draws it.
    Facing planeFacing(const Object& o) const {
        const long sizeSign = long(o.size[0]) * o.size[1];
        if (sizeSign == 0 || !o.modifiers.empty() || o.linkMode != 0 || cameraFromObjects_) return Facing::Unknown;
        bool above = false, below = false, unsure = false;
        auto look = [&](double target[3], double eye[3], double scale) {
            const double d[3] = {eye[0] - target[0], eye[1] - target[1], eye[2] - target[2]};
            const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
            if (length == 0 || scale <= 0) {
                unsure = true;
                return;
            }
            const double z = target[2] + d[2] / length * 256 / scale;  // stored units
            (z > o.pos[2] ? above : z < o.pos[2] ? below : unsure) = true;
        };
        const CameraState start = INITIAL_CAMERA;
        double startTarget[3] = {start.targetX, start.targetY, start.targetZ};
        double startEye[3] = {start.eyeX, start.eyeY, start.eyeZ};
        look(startTarget, startEye, start.scale);
        for (const Preset& p : show_.presets) {
            double target[3], eye[3];
            for (int k = 0; k < 3; ++k) target[k] = p.s[PRESET_TARGET_X + k], eye[k] = p.s[PRESET_EYE_X + k];
            look(target, eye, p.s[PRESET_SCALE] / 64.0);
        }
        if (unsure || above == below) return Facing::Unknown;
        return above != (sizeSign < 0) ? Facing::FrontShows : Facing::BackShows;
    }

    // Modifiers and paths move only a billboard's centre, so they cannot turn it; a slide takes the
    // source's size, which turns it only when the sign of sizeX x sizeY changes.
    Facing billboardFacing(const Object& o, int scene, int index) const {
        const long sign = long(o.size[0]) * o.size[1];
        if (sign == 0) return Facing::Unknown;
        auto sources = slideSources_.find({scene, index});
        if (sources != slideSources_.end())
            for (const auto& [srcScene, srcObject] : sources->second) {
                const Object* src = objectAt(srcScene, srcObject);
                if (!src || slideSources_.count({srcScene, srcObject})) return Facing::Unknown;
                if ((long(src->size[0]) * src->size[1] > 0) != (sign > 0)) return Facing::Unknown;
            }
        return sign < 0 ? Facing::FrontShows : Facing::BackShows;
    }

    const Object* objectAt(int scene, int index) const {
        if (scene >= static_cast<int>(show_.scenes.size())) return nullptr;
        const Scene& s = show_.scenes[scene];
        return index < static_cast<int>(s.objects.size()) ? &s.objects[index] : nullptr;
    }

    Facing facingOf(const Object& o, int scene, int index) const {
        if (o.shape == SHAPE_BILLBOARD) return billboardFacing(o, scene, index);
        if (movedObjects_.count({scene, index})) return Facing::Unknown;
        return o.shape == SHAPE_PLANE ? planeFacing(o) : screenRectFacing(o);
    }

    void warnCulled(const Scene& s, int scene, int index) {
        const Object& o = s.objects[index];
        if (!shapeTraits(o.shape).flat) return;
        const Facing f = facingOf(o, scene, index);
        if (f == Facing::Unknown) return;
        const uint8_t culling = f == Facing::FrontShows ? NORM_BACK : NORM_FRONT;
        std::set<int> modes{o.normMode};
        auto more = normModes_.find({scene, index});
        if (more != normModes_.end()) modes.insert(more->second.begin(), more->second.end());
        modes.erase(NORM_HIDDEN);
        if (modes.empty()) return;
        for (int m : modes)
            if (m != culling) return;
        const char* shown = f == Facing::FrontShows ? "front" : "back";
        const char* what = o.shape == SHAPE_PLANE ? "every camera preset of the show looks at" : "the camera sees";
        diags_.warn(o.where, objectLabel(s, o) + " has normals=" + NORMAL_NAMES.name(culling) +
                                 ", which culls the side " + what + ": it is never drawn (use normals=" + shown +
                                 ", or zero to draw both sides unlit)");
    }

    void warnTexture(const Texture& t, bool earlierProgram) {
        for (const TexInstruction& ins : t.instructions) {
            if (!TEX_OPS[ins.opcode].text) continue;
            std::string missing;
            std::string seen;
            for (char c : ins.text)
                if (c != ' ' && glyphIndex(c) < 0 && seen.find(c) == std::string::npos) {
                    seen += c;
                    missing += printableByte(c);
                }
            if (!missing.empty())
                diags_.warn(ins.where, "the font has no glyph for \"" + missing + "\" (it draws A-Z, 0-9, ! ? . , "
                                       "and spaces; lowercase letters are skipped): write the text in capitals");
        }
        if (t.slotMode != 0 || t.instructions.empty() || !earlierProgram) return;
        const TexInstruction& first = t.instructions.front();
        if (coversBitmap(first)) return;
        const char* name = TEX_OPS[first.opcode].name;
        diags_.warn(first.where, "texture '" + t.name + "' starts with " + (name ? name : "an opcode without an operator") +
                                     ", which draws over what an earlier program left in its first bitmap; start "
                                     "with an operator that covers the bitmap, like ClrAll or a whole-bitmap FillRct");
    }

    void warnLongStage() {
        std::vector<std::pair<double, const Texture*>> costs;
        double total = 0;
        for (const Texture& t : show_.textures) {
            if (t.spare) continue;
            double cost = 0;
            for (const TexInstruction& ins : t.instructions)
                cost += texStepSeconds(ins.opcode, t.side(), ins.operands.data(), static_cast<uint32_t>(ins.operands.size()));
            costs.emplace_back(cost, &t);
            total += cost;
        }
        if (total <= LONG_STAGE_SECONDS) return;
        std::stable_sort(costs.begin(), costs.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        std::string most;
        for (size_t i = 0; i < costs.size() && i < LONG_STAGE_NAMED; ++i)
            most += (i == 0 ? "" : ", ") + ("'" + costs[i].second->name + "' ") + seconds(costs[i].first, "%.1f") + " s";
        diags_.warn(costs.front().second->where,
                    "the texture stage will take about " + seconds(total, "%.0f") + " s before the first frame, more than " +
                        seconds(LONG_STAGE_SECONDS, "%g") + " s (estimated from each step's operator, size and passes); "
                        "the longest textures are " + most + ": fewer passes or smaller sizes shorten it");
    }

    void warnPastEnd(const Event& e) {
        for (int i = 0; i < e.commandCount; ++i) {
            const Command& c = e.commands[i];
            if (c.kind >= COMMAND_CODE_COUNT || !COMMANDS[c.kind].usesDuration) continue;
            const int64_t end = e.time.totalMs() + c.duration.totalMs();
            if (end > showTempo::showEndMs && e.time.totalMs() <= showTempo::showEndMs)
                diags_.warn(c.where, std::string(COMMANDS[c.kind].name) + " runs until " + std::to_string(end) +
                                         " ms, past the end of the show at " + std::to_string(showTempo::showEndMs) +
                                         " ms: it never finishes");
        }
    }
};

}  // namespace

void warnShow(const Show& show, Diagnostics& diags) { Warner(show, diags).run(); }

}  // namespace showlang
