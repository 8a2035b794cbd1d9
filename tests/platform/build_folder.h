// The build folder of the test program and the programs and files the same build makes there
// (vortelle, showc, synth, vortelle.ogg). A test that needs one fails when it is missing: a broken
// build layout must not pass as a skipped test.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace build_folder {

// Where CMake builds the programs; baked in so that a test program run by hand finds them too.
inline std::filesystem::path path() { return std::filesystem::absolute(VORTELLE_BUILD_DIR); }

inline std::filesystem::path file(const std::string& name) { return path() / name; }

// For ASSERT_TRUE(build_folder::has("showc")): fails naming the file and the folder.
inline ::testing::AssertionResult has(const std::string& name) {
    if (std::filesystem::exists(file(name))) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the build made no " << name << " in " << path().string();
}

}  // namespace build_folder
