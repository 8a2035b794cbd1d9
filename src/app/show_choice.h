// The show a run plays: the raw tables of a directory (--show DIR) or the built-in show, read and
// checked in full before anything runs.
#pragma once
#include <string>

// Fills showTables from `dir`, or with the built-in show when `dir` is empty, and checks them. False
// with the message the player prints in `error` (naming the file and offset, or the built-in show).
// Only programs that link the built-in show (the player) may call it.
bool chooseShow(const std::string& dir, std::string& error);
