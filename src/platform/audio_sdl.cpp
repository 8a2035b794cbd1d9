// The audio layer over SDL2_mixer. Every failure leaves the show silent with one line on stderr.
#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio.h"

namespace audio {
namespace {

struct AudioState {
    bool open = false;
    bool warned = false;
    int frequency = 44100;   // frames a second, as the device opened
    int bytesPerFrame = 4;   // one sample of every channel
    std::vector<uint8_t> data;  // the whole file, read by the decoder
    Mix_Music* music = nullptr;
    uint64_t baseFrames = 0;   // device frames taken before the stream started or moved
    double startOffset = 0.0;  // seconds into the stream at that moment
    bool playing = false;
};
AudioState a;
// Set by the mixer when the stream ends, so that asking whether it plays never waits for its lock.
std::atomic<bool> finished{false};
void noteFinished() { finished.store(true, std::memory_order_release); }

// What the device has taken, written by the mixing thread once a buffer and read by the show. The
// sequence is odd while a buffer is being counted, so a reader can tell a torn reading.
struct DeviceCounter {
    std::atomic<uint32_t> sequence{0};
    std::atomic<uint64_t> frames{0};       // since the device opened, through the last buffer
    std::atomic<uint64_t> lastBuffer{0};   // frames of the last buffer
    std::atomic<int64_t> handedAtUs{0};    // steady clock when the device took the last buffer
};
DeviceCounter counter;

struct Count {
    uint32_t sequence;
    uint64_t frames;
    uint64_t lastBuffer;
    int64_t handedAtUs;
};

int64_t steadyMicroseconds() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Runs after the mixer has filled a buffer, on the mixing thread with the device locked.
void countTaken(void*, Uint8*, int length) {
    const uint64_t frames = static_cast<uint64_t>(length / a.bytesPerFrame);
    const uint32_t sequence = counter.sequence.load(std::memory_order_relaxed);
    counter.sequence.store(sequence + 1, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);
    counter.frames.store(counter.frames.load(std::memory_order_relaxed) + frames, std::memory_order_relaxed);
    counter.lastBuffer.store(frames, std::memory_order_relaxed);
    counter.handedAtUs.store(steadyMicroseconds(), std::memory_order_relaxed);
    counter.sequence.store(sequence + 2, std::memory_order_release);
}

Count readCount() {
    for (;;) {
        const uint32_t sequence = counter.sequence.load(std::memory_order_acquire);
        if (sequence & 1u) {
            std::this_thread::yield();  // the mixing thread is between two stores; let it finish
            continue;
        }
        const Count count{sequence, counter.frames.load(std::memory_order_relaxed),
                          counter.lastBuffer.load(std::memory_order_relaxed),
                          counter.handedAtUs.load(std::memory_order_relaxed)};
        std::atomic_thread_fence(std::memory_order_acquire);
        if (counter.sequence.load(std::memory_order_relaxed) == sequence) return count;
    }
}

void resetCounter() {
    counter.sequence.store(0);
    counter.frames.store(0);
    counter.lastBuffer.store(0);
    counter.handedAtUs.store(0);
}

// Starts or moves the stream (`change` takes the mixer's lock) and notes the device's frame count at
// that moment. A buffer counted while `change` ran may hold sound from before or after it, so the
// change is made again until it falls between two buffers; the first attempt nearly always does.
template <class Change>
bool changeBetweenBuffers(Change change, double seconds) {
    Count before{};
    for (int attempt = 0; attempt < 8; ++attempt) {
        before = readCount();
        if (!change()) return false;
        if (counter.sequence.load(std::memory_order_acquire) == before.sequence) break;
    }
    a.baseFrames = before.frames;
    a.startOffset = seconds;
    // Any end the mixer reported came before the change, from the stream as it was.
    finished.store(false, std::memory_order_release);
    return true;
}

void warnOnce(const char* what, const char* detail) {
    if (a.warned) return;
    a.warned = true;
    std::fprintf(stderr, "vortelle: %s (%s); the show runs without sound\n", what, detail);
}

void freeMusic() {
    if (a.music) Mix_FreeMusic(a.music);
    a.music = nullptr;
    a.data = std::vector<uint8_t>();
    a.playing = false;
}

}  // namespace

bool init(int frequency) {
    if (a.open) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        warnOnce("no audio device", SDL_GetError());
        return false;
    }
    if (Mix_OpenAudio(frequency, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
        warnOnce("cannot open the audio device", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_Init(MIX_INIT_OGG);
    int channels = 2;
    Uint16 format = MIX_DEFAULT_FORMAT;
    Mix_QuerySpec(&a.frequency, &format, &channels);
    a.bytesPerFrame = std::max(1, static_cast<int>(SDL_AUDIO_BITSIZE(format)) / 8 * channels);
    resetCounter();
    finished.store(false);
    Mix_SetPostMix(countTaken, nullptr);
    Mix_HookMusicFinished(noteFinished);
    a.open = true;
    return true;
}

void shutdown() {
    if (a.open) {
        Mix_HookMusicFinished(nullptr);
        Mix_HaltMusic();
        Mix_SetPostMix(nullptr, nullptr);
    }
    freeMusic();
    if (a.open) {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    a = AudioState{};
    resetCounter();
}

Stream streamCreateFile(const char* path) {
    if (!a.open) return 0;
    freeMusic();
    std::string error;
    if (readRegularFile(path, STREAM_FILE_LIMIT, a.data, error) != FileRead::Ok) {
        warnOnce("cannot open the soundtrack", error.c_str());
        return 0;
    }
    SDL_RWops* memory = SDL_RWFromConstMem(a.data.data(), static_cast<int>(a.data.size()));
    a.music = memory ? Mix_LoadMUS_RW(memory, 1) : nullptr;
    if (!a.music) {
        warnOnce("cannot open the soundtrack", (path + std::string(": ") + Mix_GetError()).c_str());
        freeMusic();
        return 0;
    }
    return 1;
}

void channelPlayFrom(Stream stream, double seconds) {
    if (stream != 1 || !a.music) return;
    // Starting at the position in one step keeps the device from taking a buffer of the stream's
    // beginning first.
    const double from = std::max(seconds, 0.0);
    a.playing = changeBetweenBuffers([&] { return Mix_FadeInMusicPos(a.music, 0, 0, from) == 0; }, from);
    if (!a.playing) warnOnce("cannot play the soundtrack", Mix_GetError());
}

void channelPlay(Stream stream, bool restart) {
    if (stream != 1 || !a.music) return;
    if (!restart && Mix_PausedMusic()) {
        Mix_ResumeMusic();
        return;
    }
    channelPlayFrom(stream, 0.0);
}

void channelPause(Stream stream) {
    if (stream != 1 || !a.music) return;
    Mix_PauseMusic();
    a.playing = false;
}

bool channelSetPosition(Stream stream, double seconds) {
    if (!channelPlaying(stream)) return false;
    const double to = std::max(seconds, 0.0);
    return changeBetweenBuffers([&] { return Mix_SetMusicPosition(to) == 0; }, to);
}

double channelPosition(Stream stream) {
    if (!channelPlaying(stream)) return -1.0;
    const Count count = readCount();
    if (count.frames <= a.baseFrames) return a.startOffset;  // the device has not taken any of it yet
    // The last buffer began to play when the device took it; the time since then counts through it.
    const double rate = a.frequency;
    const double before = static_cast<double>(count.frames - count.lastBuffer - a.baseFrames) / rate;
    const double since = static_cast<double>(steadyMicroseconds() - count.handedAtUs) / 1e6;
    return a.startOffset + before + std::clamp(since, 0.0, static_cast<double>(count.lastBuffer) / rate);
}

bool channelPlaying(Stream stream) {
    return stream == 1 && a.playing && !finished.load(std::memory_order_acquire);
}

bool deviceClock(DeviceClock& clock) {
    if (!a.open) return false;
    const Count count = readCount();
    if (count.frames == 0) return false;
    clock.consumedSeconds = static_cast<double>(count.frames) / a.frequency;
    clock.atSeconds = static_cast<double>(count.handedAtUs) / 1e6;
    return true;
}

}  // namespace audio
