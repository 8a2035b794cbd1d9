// showc new DIR: a small show to start from, which builds without warnings and shows something.
#include <cstdio>
#include <filesystem>
#include <string>

#include "commands.h"
#include "platform/file_write.h"

namespace {

// Every part a first show needs, each used once: a preset camera, a light, materials, a textured lit
// object, a ground plane that the camera sees, a text plate, and two scenes cut on a bar.
const char* const TEMPLATE = R"SHOW(# A first show: a lit, textured torus over a tiled ground, a title plate, and a cut to a close view
# on bar 4. Build and play it:
#   showc build main.show -o tables --werror
#   vortelle --show tables
# It plays to vortelle.ogg from the --show directory, else the current directory, else beside the
# player. For a soundtrack of its own, write a song (docs/song-language.md) and give its render:
#   synth render song.song -o song.ogg
#   vortelle --show tables --soundtrack song.ogg
# Bars and beats count from 0 (480 ms a beat, 4 beats a bar) and every show lasts 154 s. The ground
# lies at y=1w: y grows downwards, so the cameras look from negative y.

# The clear colour is always grey 120: a sky ball around everything gives the picture its background.
texture sky size=256
  GrdVer lastR=10 lastG=14 lastB=40 firstR=120 firstG=150 firstB=200
end

texture tiles size=256
  ChkBrd cellWidth=31 cellHeight=31
  SclRgb gainR=90 gainG=110 gainB=140
end

texture stripes size=256
  GrdVer lastR=40 lastG=10 lastB=90 firstR=255 firstG=180 firstB=60
  SinWav ampX=24 freqX=6 ampY=0 freqY=0
end

# Glyphs land upside down in the bitmap; the plate's FlipY turns them back.
texture title size=256
  ClrAll
  TxtOut x=36 y=112 advance=16 text="HELLO SHOW"
end

material sunlight diffuse=1.0,0.95,0.9 specular=0.8,0.8,0.8
material shiny diffuse=0.9,0.9,0.9 specular=0.6,0.6,0.6 ambient=0.2,0.2,0.25 power=24
material ground diffuse=0.8,0.8,0.8 ambient=0.3,0.3,0.35
material plate diffuse=0,0,0 ambient=1.0,1.0,1.0
material glow diffuse=0,0,0 ambient=1.0,1.0,1.0

preset wide target=0w,0w,0w eye=-4w,-3w,-6w
preset close target=0w,0w,0w eye=2.5w,-1.5w,-3w

scene opening
  object sky SHAPE_ELLIPSOID size=20w,20w,20w grid=16x16 texture=sky material=glow normals=back
  object sun SHAPE_DIR_LIGHT pos=-2w,-4w,-3w material=sunlight
  object floor SHAPE_PLANE pos=0w,1w,0w size=6w,6w,1w grid=8x8 repeat=4x4 texture=tiles material=ground normals=zero
    mod TurnX quarterTurns=1w
  object ring SHAPE_TORUS size=0.375w,0.125w,1w grid=48x16 texture=stripes material=shiny
    mod AnimSpeed speed4=24u
    mod AnimSaw amp4=256u
    mod TurnY quarterTurns=0w
  object plate SHAPE_SCREEN_RECT pos=0w,-2w,0w size=192u,96u,0w grid=1x1 texture=title material=plate blend=add normals=zero
    mod FlipY
end

scene closeup
  object sky SHAPE_ELLIPSOID size=20w,20w,20w grid=16x16 texture=sky material=glow normals=back
  object sun SHAPE_DIR_LIGHT pos=-2w,-4w,-3w material=sunlight
  object floor SHAPE_PLANE pos=0w,1w,0w size=6w,6w,1w grid=8x8 repeat=4x4 texture=tiles material=ground normals=zero
    mod TurnX quarterTurns=1w
  object ring SHAPE_TORUS size=0.375w,0.125w,1w grid=48x16 texture=stripes material=shiny
    mod AnimSpeed speed4=24u
    mod AnimSaw amp4=256u
    mod TurnY quarterTurns=0w
end

at bar 0
  SetScn scene=opening
  SetCam preset=wide
end

at bar 4
  SetScn scene=closeup
  SldCam fromPreset=close toPreset=wide for 8 bars
end
)SHOW";

}  // namespace

// Writes TEMPLATE as main.show into DIR, which must be new or an empty directory, then prints the
// commands to build and play it. Returns 2 for a wrong argument count or an occupied path, 1 when
// the directory or file cannot be written, and 0 otherwise.
int commandNew(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: showc new DIR\n", stderr);
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path dir = argv[1];
    std::error_code ec;
    // The error_code overloads never throw. An existing file, or a directory with entries, is
    // refused; an existing empty directory passes and is reused. If exists itself fails it yields
    // false, so the check passes and create_directories reports the problem below.
    if (fs::exists(dir, ec) && !(fs::is_directory(dir, ec) && fs::is_empty(dir, ec))) {
        std::fprintf(stderr, "showc new: %s already exists and is not an empty directory; nothing is written "
                             "(give a new directory)\n", argv[1]);
        return 2;
    }
    // Missing parent directories are created too; for an existing empty directory nothing is
    // created and ec is cleared, so only a real failure reaches the error branch.
    fs::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "showc new: cannot create %s: %s\n", argv[1], ec.message().c_str());
        return 1;
    }
    // The operator/ join uses the platform's path separator, so the printed paths match what was
    // written.
    const std::string path = (dir / "main.show").string();
    // The byte count passed on is the template's length up to its final newline, so the
    // terminating NUL is not written into the file.
    const std::string text = TEMPLATE;
    std::string error;
    if (!writeWholeFile(path, text.data(), text.size(), error)) {
        std::fprintf(stderr, "showc new: %s\n", error.c_str());
        return 1;
    }
    // These two paths are only suggestions printed for the user; nothing is created at either of
    // them here, and the build step creates the tables directory.
    const std::string tables = (dir / "tables").string(), song = (dir / "song").string();
    // The printed steps repeat the template's header comment, but with the real paths under DIR.
    std::printf("wrote %s\nnext:\n  showc build %s -o %s --werror\n  vortelle --show %s\n", path.c_str(),
                path.c_str(), tables.c_str(), tables.c_str());
    // The song stays out of the tables directory, which showc build keeps to tables alone.
    std::printf("soundtrack: vortelle.ogg from %s, else the current directory, else beside the player;\n"
                "for one of its own, write %s.song (docs/song-language.md), then\n  synth render %s.song -o %s.ogg\n"
                "  vortelle --show %s --soundtrack %s.ogg\n",
                tables.c_str(), song.c_str(), song.c_str(), song.c_str(), tables.c_str(), song.c_str());
    // Reached only after main.show has been written in full.
    return 0;
}
