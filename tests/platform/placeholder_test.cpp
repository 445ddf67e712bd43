#include <gtest/gtest.h>
#include "platform/Numbers.h"
TEST(Numbers, Truncates) { EXPECT_EQ(idle::trunc_int(-2.5), -2); }
