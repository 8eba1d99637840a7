// shell_fixture.h -- the whole game afresh for each test (testing/game_reset.h), the base of
// every game fixture, with the pages at hand
#pragma once

#include <gtest/gtest.h>

#include "game_reset.h"
#include "platform/headless/headless.h"
#include "shell/glyph_tables.h"
#include "shell/keyboard.h"
#include "shell/pictures.h"
#include "shell/text_screen.h"
#include "support/screen_reader.h"

namespace glyphcave::test {

struct ShellTest : ::testing::Test {
    void SetUp() override { resetGame(); }
    static const uint32_t* page(int n) { return pagePicture(n); }
};

}  // namespace glyphcave::test
