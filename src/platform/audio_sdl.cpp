// The audio layer over SDL2_mixer. Every failure leaves the show silent with one line on stderr.
#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <cstdio>

#include "platform/audio.h"

namespace audio {
namespace {

struct AudioState {
    bool open = false;
    bool warned = false;
    Mix_Music* music = nullptr;
    uint32_t startTick = 0;    // SDL ticks when playback started
    double startOffset = 0.0;  // seconds into the stream at that moment
    bool playing = false;
};
AudioState a;

void warnOnce(const char* what, const char* detail) {
    if (a.warned) return;
    a.warned = true;
    std::fprintf(stderr, "vortelle: %s (%s); the show runs without sound\n", what, detail);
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
    a.open = true;
    return true;
}

void shutdown() {
    if (a.music) Mix_FreeMusic(a.music);
    if (a.open) {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    a = AudioState{};
}

Stream streamCreateFile(const char* path) {
    if (!a.open) return 0;
    if (a.music) Mix_FreeMusic(a.music);
    a.music = Mix_LoadMUS(path);
    if (!a.music) {
        warnOnce("cannot open the soundtrack", Mix_GetError());
        return 0;
    }
    return 1;
}

void channelPlayFrom(Stream stream, double seconds) {
    if (stream != 1 || !a.music) return;
    if (Mix_PlayMusic(a.music, 0) != 0) {
        warnOnce("cannot play the soundtrack", Mix_GetError());
        return;
    }
    if (seconds > 0.0) Mix_SetMusicPosition(seconds);
    a.startTick = SDL_GetTicks();
    a.startOffset = seconds;
    a.playing = true;
}

void channelPlay(Stream stream, bool restart) {
    if (stream != 1 || !a.music) return;
    if (!restart && Mix_PausedMusic()) {
        Mix_ResumeMusic();
        return;
    }
    channelPlayFrom(stream, 0.0);
}

double channelPosition(Stream stream) {
    if (stream != 1 || !a.playing || !Mix_PlayingMusic()) return -1.0;
    // The decoder's own position; where the format cannot tell, the time since playback started.
    const double decoded = Mix_GetMusicPosition(a.music);
    if (decoded >= 0.0) return decoded;
    return a.startOffset + static_cast<double>(SDL_GetTicks() - a.startTick) / 1000.0;
}

bool channelPlaying(Stream stream) { return stream == 1 && a.playing && Mix_PlayingMusic(); }

}  // namespace audio
