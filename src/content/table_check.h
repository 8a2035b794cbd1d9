// Checks of the stored tables against the counts they announce and the capacities of the live
// tables, done once before anything runs. Each returns false with a message naming the file, the
// byte offset and what was expected.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

bool checkSceneStream(const uint8_t* data, size_t size, std::string& error);
bool checkMaterialTable(const uint8_t* data, size_t size, std::string& error);
bool checkPresetTable(const uint8_t* data, size_t size, std::string& error);
bool checkTimeline(const uint8_t* data, size_t size, std::string& error);
// An empty font table means the built-in font.
bool checkFontTable(const uint8_t* data, size_t size, std::string& error);
