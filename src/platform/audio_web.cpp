// The audio layer in the browser, over Web Audio: the soundtrack (which the page has put in the
// player's file system) is decoded by the browser into one buffer and played from a buffer source.
// A page may make sound only after a click, so the context runs from the first play (Start is a
// click); a play asked for while the file is still being decoded starts, once it is, where the sound
// would be had it started at the request. Every failure leaves the show silent with one line on
// stderr, as on the desktop.
#include <emscripten.h>

#include <string>
#include <vector>

#include "platform/audio.h"

namespace audio {
namespace {

// The layer"s state lives on the JavaScript side, in Module.soundtrack.
EM_JS(int, webAudioInit, (), {
    var a = Module.soundtrack = {context: null, buffer: null, source: null, pending: null, playing: false,
                                 paused: false, pausedAt: 0, startTime: 0, startOffset: 0, warned: false};
    a.warn = function(what, detail) {
        if (a.warned) return;
        a.warned = true;
        err("vortelle: " + what + " (" + detail + "); the show runs without sound");
    };
    a.stop = function() {
        if (a.source) {
            a.source.onended = null;
            try { a.source.stop(); } catch (e) {}
            a.source.disconnect();
        }
        a.source = null;
        a.playing = false;
        a.pending = null;
    };
    a.start = function(offset) {
        a.stop();
        var source = a.context.createBufferSource();
        source.buffer = a.buffer;
        source.connect(a.context.destination);
        source.onended = function() { if (a.source === source) a.playing = false; };
        source.start(0, Math.max(0, offset));
        a.source = source;
        a.startTime = a.context.currentTime;
        a.startOffset = Math.max(0, offset);
        a.playing = true;
        a.paused = false;
    };
    // The context"s time of the sound leaving the speakers now.
    a.heardTime = function() {
        var c = a.context;
        if (c.getOutputTimestamp) {
            var t = c.getOutputTimestamp();
            if (t.performanceTime > 0) return t.contextTime + (performance.now() - t.performanceTime) / 1000;
        }
        return c.currentTime - (c.outputLatency || c.baseLatency || 0);
    };
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) {
        a.warn("no audio device", "this browser has no Web Audio");
        return 0;
    }
    try {
        a.context = new Context();
    } catch (e) {
        a.warn("cannot open the audio device", e.message);
        return 0;
    }
    return 1;
});

EM_JS(void, webAudioWarn, (const char* what, const char* detail), {
    if (Module.soundtrack) Module.soundtrack.warn(UTF8ToString(what), UTF8ToString(detail));
});

EM_JS(void, webAudioShutdown, (), {
    var a = Module.soundtrack;
    if (!a) return;
    a.stop();
    a.buffer = null;
    if (a.context) a.context.close();
    Module.soundtrack = null;
});

// Decodes a copy of the file's bytes; the decoder answers later.
EM_JS(int, webAudioLoad, (const char* pathText, const uint8_t* bytes, double size), {
    var a = Module.soundtrack;
    if (!a || !a.context) return 0;
    var path = UTF8ToString(pathText);
    a.stop();
    a.buffer = null;
    var copy = HEAPU8.slice(bytes, bytes + size).buffer;
    a.context.decodeAudioData(copy).then(function(buffer) {
        a.buffer = buffer;
        var p = a.pending;
        if (p) a.start(p.offset + (performance.now() - p.at) / 1000);
    }).catch(function(e) {
        a.pending = null;
        a.warn("cannot open the soundtrack", path + ": not a sound the browser can decode (" + (e && e.message || e) + ")");
    });
    return 1;
});

EM_JS(void, webAudioPlayFrom, (double seconds), {
    var a = Module.soundtrack;
    if (!a || !a.context) return;
    if (a.context.state === "suspended") a.context.resume();
    if (Module.page && Module.page.soundtrackStarted) Module.page.soundtrackStarted();
    if (a.buffer) {
        a.start(seconds);
    } else {
        a.stop();
        a.pending = {offset: Math.max(0, seconds), at: performance.now()};
    }
});

EM_JS(int, webAudioResume, (), {
    var a = Module.soundtrack;
    if (!a || !a.context || !a.paused || !a.buffer) return 0;
    if (a.context.state === "suspended") a.context.resume();
    a.start(a.pausedAt);
    return 1;
});

EM_JS(void, webAudioPause, (), {
    var a = Module.soundtrack;
    if (!a || !a.context) return;
    if (a.playing) a.pausedAt = a.startOffset + a.heardTime() - a.startTime;
    var wasPlaying = a.playing;
    a.stop();
    a.paused = wasPlaying;
});

EM_JS(int, webAudioPlaying, (), {
    var a = Module.soundtrack;
    return a && a.playing ? 1 : 0;
});

EM_JS(int, webAudioMove, (double seconds), {
    var a = Module.soundtrack;
    if (!a || !a.playing) return 0;
    a.start(seconds);
    return 1;
});

// Negative while nothing is heard: not playing, or a context the browser has not let run.
EM_JS(double, webAudioPosition, (), {
    var a = Module.soundtrack;
    if (!a || !a.playing || a.context.state !== "running") return -1;
    return a.startOffset + Math.max(0, a.heardTime() - a.startTime);
});

EM_JS(int, webAudioClock, (double* consumed, double* at), {
    var a = Module.soundtrack;
    if (!a || !a.context || a.context.state !== "running" || !a.context.getOutputTimestamp) return 0;
    var t = a.context.getOutputTimestamp();
    HEAPF64[consumed >> 3] = t.contextTime;
    HEAPF64[at >> 3] = t.performanceTime / 1000;
    return 1;
});

bool open = false;

}  // namespace

bool init(int) {
    if (!open) open = webAudioInit() != 0;
    return open;
}

void shutdown() {
    webAudioShutdown();
    open = false;
}

Stream streamCreateFile(const char* path) {
    if (!open) return 0;
    std::vector<uint8_t> bytes;
    std::string error;
    if (readRegularFile(path, STREAM_FILE_LIMIT, bytes, error) != FileRead::Ok) {
        webAudioWarn("cannot open the soundtrack", error.c_str());
        return 0;
    }
    return webAudioLoad(path, bytes.data(), static_cast<double>(bytes.size())) ? 1 : 0;
}

void channelPlayFrom(Stream stream, double seconds) {
    if (stream == 1) webAudioPlayFrom(seconds);
}

void channelPlay(Stream stream, bool restart) {
    if (stream != 1) return;
    if (restart || !webAudioResume()) webAudioPlayFrom(0.0);
}

void channelPause(Stream stream) {
    if (stream == 1) webAudioPause();
}

bool channelSetPosition(Stream stream, double seconds) { return stream == 1 && webAudioMove(seconds) != 0; }

double channelPosition(Stream stream) { return stream == 1 ? webAudioPosition() : -1.0; }

bool channelPlaying(Stream stream) { return stream == 1 && webAudioPlaying() != 0; }

// The device"s clock is the context"s: seconds of sound it has played, read with the page"s clock.
bool deviceClock(DeviceClock& clock) { return open && webAudioClock(&clock.consumedSeconds, &clock.atSeconds) != 0; }

}  // namespace audio
