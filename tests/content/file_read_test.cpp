// Reading input files: regular files only, never past the limit of what they hold, and a message
// that names the file and the problem. The show directory reader refuses each table the same way.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "content/show_loader.h"
#include "content/table_files.h"
#include "platform/file_read.h"
#include "show_builder.h"

namespace fs = std::filesystem;

namespace {

// Each test gets its own directory, named with the process id, which is wiped first in case an
// earlier run left it behind.
class FileReadTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("vortelle_file_read_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // Writes a file of exactly the given number of bytes, all 'x'.
    void write(const fs::path& path, size_t bytes) { std::ofstream(path, std::ios::binary) << std::string(bytes, 'x'); }
    fs::path dir;
};

}  // namespace

TEST_F(FileReadTest, RegularFilesUpToTheLimitOnly) {
    // The limit's name is the text used in the "the most ... can be" message.
    const FileLimit limit{10, "a test table"};
    write(dir / "ten", 10);
    write(dir / "eleven", 11);
    fs::create_directory(dir / "folder");
    // The link to a regular file is accepted and the link to /dev/zero is refused, so links are
    // followed and the target is what gets judged.
    fs::create_symlink(dir / "ten", dir / "link-to-ten");
    fs::create_symlink("/dev/zero", dir / "zero");
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    struct Case {
        const char* name;
        FileRead result;
        size_t bytes;
        std::string error;  // after the directory's path and a slash
    } cases[] = {
        {"ten", FileRead::Ok, 10, ""},
        {"link-to-ten", FileRead::Ok, 10, ""},
        {"eleven", FileRead::Refused, 0, "eleven is larger than 10 bytes, the most a test table can be"},
        {"folder", FileRead::Refused, 0, "folder is a directory"},
        {"zero", FileRead::Refused, 0, "zero is not a regular file"},
        {"pipe", FileRead::Refused, 0, "pipe is not a regular file"},
        {"missing", FileRead::Missing, 0, "missing: No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The vector starts with stale bytes, so the size check shows that a refused or missing
        // file leaves it empty rather than keeping the old contents.
        std::vector<uint8_t> bytes{1, 2, 3};
        std::string error;
        EXPECT_EQ(readRegularFile((dir / c.name).string(), limit, bytes, error), c.result);
        EXPECT_EQ(bytes.size(), c.bytes);
        if (c.result != FileRead::Ok) {
            // The error begins with the full path, so it is searched for as the directory, a slash
            // and the expected text.
            EXPECT_NE(error.find(dir.string() + "/" + c.error), std::string::npos) << error;
        }
        // Checking without reading gives the same answer.
        std::string checkError;
        EXPECT_EQ(checkRegularFile((dir / c.name).string(), limit, checkError), c.result);
        if (c.result != FileRead::Ok) {
            EXPECT_EQ(checkError, error);
        }
    }
    // Files whose size the system does not report are still cut at the limit.
    std::string text;
    std::string error;
    // Files under /proc report a size of zero, so this case passes only if the limit is also
    // applied while reading. The std::string destination is left empty too.
    EXPECT_EQ(readRegularFile("/proc/self/maps", FileLimit{16, "a map"}, text, error), FileRead::Refused);
    EXPECT_EQ(error, "/proc/self/maps is larger than 16 bytes, the most a map can be");
    EXPECT_TRUE(text.empty());
}

TEST_F(FileReadTest, ShowDirectoryRefusesTablesThatAreNotRegularFilesOrTooLarge) {
    const ShowTables show = makeShow({{plainObject()}});
    // Every table name is removed with remove_all first, because a spoiler may have left a
    // directory or pipe under that name; optional tables are then skipped.
    auto writeShow = [&] {
        for (int i = 0; i < TABLE_FILE_COUNT; ++i) {
            fs::remove_all(dir / TABLE_FILES[i].name);
            if (TABLE_FILES[i].optional) continue;  // the show has no font
            const std::vector<uint8_t>& table = tableOf(show, i);
            std::ofstream(dir / TABLE_FILES[i].name, std::ios::binary)
                .write(reinterpret_cast<const char*>(table.data()), static_cast<std::streamsize>(table.size()));
        }
    };
    const std::string d = dir.string();
    struct Case {
        const char* what;
        std::function<void()> spoil;
        std::string error;
    } cases[] = {
        {"scenes.bin a directory", [&] { fs::remove(dir / "scenes.bin"), fs::create_directory(dir / "scenes.bin"); },
         d + "/scenes.bin is a directory"},
        {"font.bin a link to /dev/zero", [&] { fs::create_symlink("/dev/zero", dir / "font.bin"); },
         d + "/font.bin is not a regular file"},
        {"font.bin a directory", [&] { fs::create_directory(dir / "font.bin"); }, d + "/font.bin is a directory"},
        {"font.bin too long", [&] { write(dir / "font.bin", 1286); },
         d + "/font.bin is larger than 1285 bytes, the most a font can be"},
        {"materials.bin too long", [&] { write(dir / "materials.bin", 4081); },
         d + "/materials.bin is larger than 4080 bytes, the most a material table can be"},
        {"presets.bin too long", [&] { write(dir / "presets.bin", 4065); },
         d + "/presets.bin is larger than 4064 bytes, the most a camera preset table can be"},
        {"timeline.bin past 255 events", [&] { write(dir / "timeline.bin", 4 + 255 * 181 + 1); },
         d + "/timeline.bin is larger than 46159 bytes, the most a timeline can be"},
        // 2 + 64 x (2 + 255 x 23 x 2) + 64 x 255 x (2 + 64 x 12): every scene and every list full.
        {"scenes.bin past the fullest stream", [&] { write(dir / "scenes.bin", 13317251); },
         d + "/scenes.bin is larger than 13317250 bytes, the most a scene stream can be"},
        {"textures.bin a pipe", [&] { fs::remove(dir / "textures.bin"), ::mkfifo((dir / "textures.bin").c_str(), 0600); },
         d + "/textures.bin is not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeShow();
        c.spoil();
        ShowTables kept;
        // A destination seeded with {7} shows that a refused load leaves it as it was.
        kept.scenes = {7};
        std::string error;
        EXPECT_FALSE(loadShowDirectory(d, kept, error));
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(kept.scenes, std::vector<uint8_t>{7});
    }
    // After the last spoiled case, a clean rewrite must load again, which shows that the refusals
    // came from the spoiling.
    writeShow();
    ShowTables read;
    std::string error;
    EXPECT_TRUE(loadShowDirectory(d, read, error)) << error;
    EXPECT_EQ(read.scenes, show.scenes);
}
