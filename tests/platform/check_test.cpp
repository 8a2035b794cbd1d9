// A failed check of our own invariants stops the program at once, naming where and what. Checks are
// compiled out of release builds; this file turns them on for itself to see one fail.
#define VORTELLE_CHECKS 1
#include "platform/check.h"

#include <gtest/gtest.h>

namespace {

int checkedIndex(int index, int count) {
    VORTELLE_CHECK(index >= 0 && index < count);
    return index;
}

TEST(CheckDeathTest, AFailedCheckAbortsNamingTheFileLineAndCondition) {
    EXPECT_EQ(checkedIndex(3, 4), 3);
    EXPECT_DEATH(checkedIndex(4, 4), "check_test.cpp:11: internal check failed: index >= 0 && index < count");
}

}  // namespace
