// not_under_node.h -- a test that needs what the unit tests built with Emscripten lack skips
// itself there, saying what
#pragma once

#include <gtest/gtest.h>

// Under Node the tests run on Emscripten's own C library and in-memory file system: no named
// pipes, no child processes (to kill a writer, to wait for a lock, to be another user), no hard
// links or owners, its own words for the system's errors, and sizes of 32 bits. A test that
// needs what is missing opens with NOT_UNDER_NODE("what it needs"); on the desktop the line
// does nothing.
#ifdef __EMSCRIPTEN__
#define NOT_UNDER_NODE(needs) GTEST_SKIP() << "not under Node: it needs " << (needs)
#else
#define NOT_UNDER_NODE(needs) static_cast<void>(0)
#endif
