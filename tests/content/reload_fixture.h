// A show kept as text in memory, started fresh as a new player process starts it, played a little,
// reloaded, and the engine state a reload must leave compared with a fresh start's.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "app/shell.h"
#include "content/content_loader.h"
#include "content/show_reload.h"
#include "content/show_tables.h"
#include "content/showlang/show_compiler.h"
#include "platform/gfx.h"
#include "platform/os.h"
#include "render/device.h"
#include "render/frame.h"
#include "scene/camera.h"
#include "scene/scene_tables.h"
#include "scene/texture_slots.h"
#include "sequence/director.h"
#include "sequence/paths.h"
#include "sequence/slides.h"
#include "sequence/start_copies.h"
#include "sequence/timeline.h"
#include "app/engine_reset.h"
#include "texgen/texture_stage.h"

using Sources = std::map<std::string, std::string>;

// Everything a reload must leave as a fresh start leaves it, byte for byte: the tables by region,
// hashed (they come to some 40 MB), and every texture slot's texture.
struct EngineState {
    struct Region {
        const char* name;
        uint64_t hash;
        bool operator==(const Region&) const = default;
    };
    std::vector<Region> tables;
    struct Slot {
        int side = 0;
        bool target = false;
        std::vector<uint8_t> bits;
        bool operator==(const Slot&) const = default;
    };
    std::vector<Slot> slots;

    static uint64_t hash(const void* data, size_t size) {
        const auto* p = static_cast<const uint8_t*>(data);
        uint64_t h = 0x9E3779B97F4A7C15ull ^ size;
        size_t i = 0;
        for (; i + 8 <= size; i += 8) {
            uint64_t w;
            std::memcpy(&w, p + i, 8);
            h = (h ^ w) * 0x100000001B3ull;
            h ^= h >> 29;
        }
        for (; i < size; ++i) h = (h ^ p[i]) * 0x100000001B3ull;
        return h;
    }
    static EngineState read() {
        EngineState s;
        auto add = [&s](const char* name, const void* data, size_t size) { s.tables.push_back({name, hash(data, size)}); };
        add("objects", scene.objects, sizeof scene.objects);
        add("modifier lists", scene.modifiers, sizeof scene.modifiers);
        const auto* rest = reinterpret_cast<const uint8_t*>(&scene.objectCount);
        add("counts, materials and their side tables", rest, sizeof scene - static_cast<size_t>(rest - reinterpret_cast<const uint8_t*>(&scene)));
        add("camera", &camera.cameraState, sizeof camera.cameraState);
        add("camera presets", camera.cameraPresets, sizeof camera.cameraPresets);
        add("timeline", &timeline, sizeof timeline);
        add("start copies", &copies, sizeof copies);
        add("slides", &slides, sizeof slides);
        add("paths", &paths, sizeof paths);
        for (const TextureSlot& slot : textureSlots) s.slots.push_back(readSlot(slot.texture));
        return s;
    }
    static Slot readSlot(gfx::Texture t) {
        Slot slot;
        if (!t) return slot;
        slot.side = gfx::textureSide(t);
        slot.target = gfx::textureIsRenderTarget(t);
        const gfx::LockedRect r = gfx::lockTexture(t, gfx::LOCK_READONLY);
        for (int y = 0; r.bits && y < slot.side; ++y)
            slot.bits.insert(slot.bits.end(), r.bits + y * r.pitch, r.bits + y * r.pitch + slot.side * 4);
        gfx::unlockTexture(t);
        return slot;
    }
};

// Names what differs first.
inline ::testing::AssertionResult sameState(const EngineState& expected, const EngineState& actual) {
    for (size_t i = 0; i < expected.tables.size(); ++i)
        if (!(expected.tables[i] == actual.tables[i]))
            return ::testing::AssertionFailure() << "the " << expected.tables[i].name << " differ";
    for (size_t slot = 0; slot < expected.slots.size(); ++slot)
        if (!(expected.slots[slot] == actual.slots[slot]))
            return ::testing::AssertionFailure() << "texture slot " << slot << " differs";
    return ::testing::AssertionSuccess();
}

class ReloadTest : public ::testing::Test {
protected:
    static constexpr const char* MAIN = "show/main.show";
    Sources files;
    gfx::Backend backend = gfx::Backend::Null;
    DisplaySettings display;

    void SetUp() override { resetShowReload(); }
    void TearDown() override {
        releaseDevice();
        showTables = ShowTables{};
    }

    showlang::SourceLoader loader() const {
        return [this](const std::string& path, std::string& text) {
            const auto it = files.find(path);
            if (it == files.end()) return false;
            text = it->second;
            return true;
        };
    }

    // Replaces the first `from` in `file` (which must hold it) by `to`.
    void edit(const std::string& file, const std::string& from, const std::string& to) {
        std::string& text = files.at(file);
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    }

    // As a new player process starts on the sources: the engine as at process start, with the step
    // history as zero as a new process has it, the device, the content and the clock.
    void startFresh() {
        resetEngine(backend);
        std::memset(texMemory.stepHistory, 0, 8u << 20);
        useDisplaySettings(display);
        ASSERT_TRUE(initDevice(0, display)) << gfx::lastError();
        ShowTables tables;
        showlang::Diagnostics diags;
        ASSERT_TRUE(showlang::compileShow(MAIN, tables, diags, loader()));
        showTables = std::move(tables);
        loadContent();
        showStart();
    }

    // A second of the show, drawn: the director slides tables and frames leave their state.
    static void play() {
        for (uint32_t ms = 100; ms <= 1000; ms += 100) {
            os::advanceVirtualClock(ms);
            renderFrame();
        }
    }

    bool reload() { return reloadShowSource(MAIN, loader()); }

    // The state of a fresh start on the sources as they are now (the engine is started again).
    EngineState freshState() {
        startFresh();
        return EngineState::read();
    }
};
