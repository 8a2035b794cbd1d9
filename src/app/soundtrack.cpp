/*
 * Decides which soundtrack file a run plays and records it on the shell. soundtrackPlaces builds
 * the ordered candidate paths, each place listed once. findSoundtrack takes the named file or the
 * first candidate that exists. openSoundtrack initialises audio, measures that file and creates a
 * stream, storing both through setSoundtrack, or leaves the stream at zero when any step fails.
 * soundtrackHasSoundAt and playSoundtrackFrom read that shell state, so sound is started only
 * before the file's end.
 */
#include "app/soundtrack.h"

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>

#include "app/shell.h"
#include "platform/audio.h"
#include "platform/audio_peaks.h"

namespace fs = std::filesystem;

namespace {

bool anythingAt(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

void addPlace(std::vector<SoundtrackPlace>& places, const fs::path& folder, const std::string& where) {
    // Normalising lets one place reached by two spellings match: a --show directory of "." gives
    // the same path as the current directory, so that place is listed once, under the --show name
    // that came first.
    const std::string path = (folder / SOUNDTRACK_NAME).lexically_normal().string();
    for (const SoundtrackPlace& p : places)
        if (p.path == path) return;
    places.push_back({path, where});
}

}  // namespace

std::vector<SoundtrackPlace> soundtrackPlaces(const SoundtrackSource& source) {
    std::vector<SoundtrackPlace> places;
    if (!source.showDir.empty()) addPlace(places, source.showDir, source.showDir);
    addPlace(places, ".", "the current directory");
    // Only a '/' in argv[0] names a folder; a bare program name adds no place. The folder keeps
    // its slash, so "bin/vortelle" gives "bin/".
    const size_t slash = source.executablePath.rfind('/');
    if (slash != std::string::npos) {
        const std::string folder = source.executablePath.substr(0, slash + 1);
        addPlace(places, folder, "beside the program (" + folder + ")");
    }
    return places;
}

std::string findSoundtrack(const SoundtrackSource& source) {
    if (!source.named.empty()) return source.named;
    for (const SoundtrackPlace& place : soundtrackPlaces(source))
        if (anythingAt(place.path)) return place.path;
    return {};
}

std::string soundtrackNotFound(const SoundtrackSource& source) {
    const std::vector<SoundtrackPlace> places = soundtrackPlaces(source);
    std::string list;
    for (size_t i = 0; i < places.size(); ++i)
        list += (i == 0 ? "" : i + 1 == places.size() ? " or " : ", ") + places[i].where;
    return std::string(SOUNDTRACK_NAME) + " is not in " + list;
}

bool checkNamedSoundtrack(const std::string& path, std::string& error) {
    double seconds = 0;
    if (audio::fileSeconds(path, seconds, error)) return true;
    error = "--soundtrack: " + error;
    return false;
}

void noteSoundtrackEnd(const std::string& path, double soundSeconds, double untilSeconds) {
    if (soundSeconds + SOUNDTRACK_END_SLACK_S >= untilSeconds) return;
    std::fprintf(stderr, "vortelle: note: the soundtrack %s ends at %.1f s; the rest of the show plays in silence\n",
                 path.c_str(), soundSeconds);
}

void openSoundtrack(const SoundtrackSource& source) {
    // Cleared first so that every early return below leaves the show silent rather than holding an
    // earlier stream.
    setSoundtrack(0, 0);
    if (!audio::init(44100)) return;
    const std::string path = findSoundtrack(source);
    if (path.empty()) {
        std::fprintf(stderr, "vortelle: no soundtrack (%s); the show runs without sound\n",
                     soundtrackNotFound(source).c_str());
        return;
    }
    double seconds = 0;
    std::string error;
    if (!audio::fileSeconds(path, seconds, error)) {
        std::fprintf(stderr, "vortelle: cannot open the soundtrack (%s); the show runs without sound\n", error.c_str());
        return;
    }
    const audio::Stream stream = audio::streamCreateFile(path.c_str());
    if (stream == 0) return;
    setSoundtrack(stream, seconds);
    noteSoundtrackEnd(path, seconds, SHOW_LENGTH_MS / 1000.0);
}

// Times at or past the file's length have no sound: a 90 s file has sound only below 90000 ms.
bool soundtrackHasSoundAt(double ms) { return shell.soundtrackStream != 0 && ms < shell.soundtrackSeconds * 1000.0; }

void playSoundtrackFrom(double seconds) {
    if (soundtrackHasSoundAt(seconds * 1000.0)) audio::channelPlayFrom(shell.soundtrackStream, seconds);
}
