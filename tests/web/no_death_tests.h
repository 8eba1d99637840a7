// no_death_tests.h -- Node cannot fork, so GoogleTest built for it has no death tests: a test
// that asks for one is skipped, saying why.
#pragma once

#include <gtest/gtest.h>

#ifndef EXPECT_EXIT
#define EXPECT_EXIT(statement, predicate, regex) GTEST_SKIP() << "no death tests without fork"
#define ASSERT_EXIT(statement, predicate, regex) GTEST_SKIP() << "no death tests without fork"
#define EXPECT_DEATH(statement, regex) GTEST_SKIP() << "no death tests without fork"
#define ASSERT_DEATH(statement, regex) GTEST_SKIP() << "no death tests without fork"
#endif
