// The raw tables directory on disk. Writing never removes what it did not write: it goes into a new
// directory, an empty one, or one that holds nothing but table files (a directory an earlier build
// wrote), and there it replaces only the table files.
#include <cstring>
#include <filesystem>

#include "content/showlang/show_tables_format.h"
#include "content/table_files.h"
#include "platform/file_write.h"

namespace showlang {

namespace fs = std::filesystem;

namespace {

// Each table is written under this name beside its final one and then renamed over it.
std::string tempName(const char* table) { return std::string(".") + table + ".showc-new"; }

bool isTableFileName(const std::string& name) {
    for (const TableFile& file : TABLE_FILES)
        if (name == file.name || name == tempName(file.name)) return true;
    return false;
}

std::string tableNameList() {
    std::string list;
    for (const TableFile& file : TABLE_FILES) list += std::string(list.empty() ? "" : ", ") + file.name;
    return list;
}

// Empty when the directory holds only regular table files (and perhaps the show's soundtrack);
// otherwise why it may not be written.
std::string foreignEntry(const fs::path& dir) {
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!isTableFileName(name) && name != SOUNDTRACK_NAME)
            return "it holds " + name + ", which is not a table (" + tableNameList() + ")";
        if (!fs::is_regular_file(it->symlink_status()))
            return "it holds " + name + ", which is not a regular file";
    }
    if (ec) return "it cannot be listed: " + ec.message();
    return {};
}

// Saved when `dir` can receive the tables, creating it when it does not exist; otherwise says why not.
SaveResult prepareDirectory(const fs::path& dir, std::string& error) {
    std::error_code ec;
    const fs::file_status link = fs::symlink_status(dir, ec);
    if (link.type() == fs::file_type::not_found) {
        fs::create_directories(dir, ec);
        if (ec) return error = "cannot create " + dir.string() + ": " + ec.message(), SaveResult::Failed;
        return SaveResult::Saved;
    }
    const fs::file_status target = fs::status(dir, ec);
    std::string why;
    if (target.type() == fs::file_type::not_found) why = "it is a symbolic link to nothing";
    else if (target.type() == fs::file_type::regular) why = "it is a file, not a directory";
    else if (target.type() != fs::file_type::directory) why = "it is not a directory";
    else why = foreignEntry(dir);
    if (why.empty()) return SaveResult::Saved;
    error = "will not write the tables into " + dir.string() + ": " + why +
            "; give a new directory, an empty one, or one that holds only tables (and its " + std::string(SOUNDTRACK_NAME) + ")";
    return SaveResult::Refused;
}

void removeTemps(const fs::path& dir) {
    std::error_code ec;
    for (const TableFile& file : TABLE_FILES) fs::remove(dir / tempName(file.name), ec);
}

}  // namespace

SaveResult saveTablesDir(const std::string& dirName, const ShowTables& tables, std::string& error) {
    const fs::path dir(dirName);
    const SaveResult prepared = prepareDirectory(dir, error);
    if (prepared != SaveResult::Saved) return prepared;
    // Every table is complete on disk before the first old one is replaced.
    for (int i = 0; i < TABLE_FILE_COUNT; ++i) {
        if (TABLE_FILES[i].optional && tableOf(tables, i).empty()) continue;
        const std::vector<uint8_t>& bytes = tableOf(tables, i);
        if (const int err = writeNewFile((dir / tempName(TABLE_FILES[i].name)).string(), bytes.data(), bytes.size())) {
            error = "cannot write " + (dir / TABLE_FILES[i].name).string() + ": " + std::strerror(err);
            removeTemps(dir);
            return SaveResult::Failed;
        }
    }
    std::error_code ec;
    for (int i = 0; i < TABLE_FILE_COUNT; ++i) {
        const fs::path target = dir / TABLE_FILES[i].name;
        if (TABLE_FILES[i].optional && tableOf(tables, i).empty()) fs::remove(target, ec);  // a font an earlier build wrote
        else fs::rename(dir / tempName(TABLE_FILES[i].name), target, ec);
        if (ec) {
            error = "cannot replace " + target.string() + ": " + ec.message();
            removeTemps(dir);
            return SaveResult::Failed;
        }
    }
    removeTemps(dir);  // one an interrupted earlier build left, for a table this show does not have
    return SaveResult::Saved;
}

}  // namespace showlang
