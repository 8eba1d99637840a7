// shell_fixture.h -- a fresh text screen, keyboard, and headless platform per test
#pragma once

#include <gtest/gtest.h>

#include "platform/headless/headless.h"
#include "shell/glyph_tables.h"
#include "shell/keyboard.h"
#include "shell/pictures.h"
#include "shell/text_screen.h"
#include "support/screen_reader.h"
#include "game_reset.h"

namespace glyphcave::test {

struct ShellTest : ::testing::Test {
    void SetUp() override { resetShell(); }
    static const uint32_t* page(int n) { return pagePicture(n); }
};

}  // namespace glyphcave::test
