// The show's soundtrack: which file plays, how long it lasts, and playing it only where it has sound.
// A soundtrack shorter than the show is normal: the rest of the show plays in silence.
#pragma once
#include <string>
#include <vector>

#include "content/table_files.h"  // SOUNDTRACK_NAME

// What the run was told about its soundtrack.
struct SoundtrackSource {
    std::string named;           // --soundtrack FILE: that file and no other; empty: look for one
    std::string showDir;         // --show DIR; empty for the built-in show
    std::string executablePath;  // argv[0]
};

// A place SOUNDTRACK_NAME is looked for: the path, and how messages name the place.
struct SoundtrackPlace {
    std::string path;   // "DIR/vortelle.ogg"
    std::string where;  // "DIR", "the current directory", "beside the program (FOLDER)"
};
// The places, in order: the --show directory, the current directory, and beside the program (when
// argv[0] names its folder); a place that is the same as an earlier one is left out.
std::vector<SoundtrackPlace> soundtrackPlaces(const SoundtrackSource& source);
// The file the run plays: the named one, else the first of soundtrackPlaces with anything of that
// name (not opened: that would wait forever on a pipe nobody writes to); empty when there is none.
std::string findSoundtrack(const SoundtrackSource& source);
// "vortelle.ogg is not in DIR, the current directory or beside the program (FOLDER)", for messages.
std::string soundtrackNotFound(const SoundtrackSource& source);
// A named soundtrack is checked before any work: false, with the reason naming it, when it is
// missing, not a readable regular file within the size limit, or not Ogg Vorbis.
bool checkNamedSoundtrack(const std::string& path, std::string& error);

// Opens the soundtrack for playback (on shell.soundtrackStream, its length in shell.soundtrackSeconds).
// One that is missing or cannot be played leaves the show silent, with a warning; one that ends before
// the show says so in a note.
void openSoundtrack(const SoundtrackSource& source);
// A note on stderr when the soundtrack at `path`, `soundSeconds` long, ends before `untilSeconds`:
// the rest plays in silence. One that ends within SOUNDTRACK_END_SLACK_S of it counts as reaching it
// (the built-in song's tail ends a tenth of a second before the show's last millisecond).
void noteSoundtrackEnd(const std::string& path, double soundSeconds, double untilSeconds);
constexpr double SOUNDTRACK_END_SLACK_S = 0.5;

// Whether the open soundtrack has sound at show time `ms`: false when the show is silent and from
// the soundtrack's end on, where nothing is to be kept in step or moved.
bool soundtrackHasSoundAt(double ms);
// Starts the open soundtrack `seconds` into it; from its end on nothing plays.
void playSoundtrackFrom(double seconds);
