// Checks of our own invariants: what the code relies on once the loader has validated the content
// (an index within its table, a count within its limit). A failed check is a mistake of ours, not of
// the show, so it names the file, line and condition and aborts. Checked in Debug builds and in the
// checked build (VORTELLE_CHECKS, set by -DVORTELLE_SANITIZE=ON); compiled out of release builds,
// where the condition is not even evaluated. Not for the innermost pixel loops.
#pragma once

#if !defined(NDEBUG) && !defined(VORTELLE_CHECKS)
#define VORTELLE_CHECKS 1
#endif

#if defined(VORTELLE_CHECKS)
#include <cstdio>
#include <cstdlib>

namespace check_detail {
[[noreturn]] inline void failed(const char* condition, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: internal check failed: %s\n", file, line, condition);
    std::abort();
}
}  // namespace check_detail

#define VORTELLE_CHECK(condition) \
    ((condition) ? static_cast<void>(0) : ::check_detail::failed(#condition, __FILE__, __LINE__))
#else
// Unevaluated, but still compiled: a check cannot rot in release builds, nor leave a variable unused.
#define VORTELLE_CHECK(condition) static_cast<void>(sizeof((condition) ? 1 : 0))
#endif
