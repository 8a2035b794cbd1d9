// The show compiled into the player from content/show/ at build time. Declared here and defined by
// the generated library that only the player links, so the engine, the tools and the tests never
// depend on the generated tables.
#pragma once

// Fills showTables with the built-in show's raw tables.
void useBuiltinShow();

// Writes the built-in show's raw tables into `dir`, byte for byte as showc build wrote them, on the
// same terms as showc build (a new or empty directory, or one holding only tables). Returns the
// process exit code: 0; 2 when `dir` is refused; 1 when writing fails (with a message on stderr).
int dumpBuiltinShow(const char* dir);
