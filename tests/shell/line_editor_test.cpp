/*
 * Queues keys, runs readLine over them and checks the line it returns or the cells and mark it
 * leaves on page 0. A test either ends its keys with Enter and takes the result, or leaves Enter
 * out and lets a clock deadline throw out of readLine, so that the screen can be looked at in the
 * middle of an edit. Keys, colours and the starting cell must be set before the call, because
 * readLine keeps control until the entry ends. Tests that edit more than once reset the shell and
 * set the pages again in between.
 */
#include <string>
#include <vector>

#include "shell/clock_random.h"
#include "shell/colours.h"
#include "shell/line_editor.h"
#include "support/shell_fixture.h"

namespace glyphcave {
namespace {

using test::cellShows;
using test::rowText;

const std::string ENTER = "\r";

// The line editor, on page 0 shown as typed, as the text entries use it.
struct ReadLineTest : test::ShellTest {
    void SetUp() override {
        ShellTest::SetUp();
        setPages(0, 0);
    }

    // Queues typed entries: text bytes, a key without a character as 255 and its scan code, and
    // the typed byte 255 as 255 twice.
    static void type(const std::string& text) {
        for (size_t i = 0; i < text.size(); ++i) {
            auto byte = static_cast<uint8_t>(text[i]);
            // A pair is used up in one turn, since ++i steps over its second byte: 255 and 0x4B
            // queue one key, 255 and 255 one typed byte. A 255 at the very end has no partner and
            // is queued as a typed byte.
            if (byte == NO_CHARACTER && i + 1 < text.size()) {
                auto next = static_cast<uint8_t>(text[++i]);
                if (next == NO_CHARACTER) {
                    headless::queueTypedByte(NO_CHARACTER);
                } else {
                    headless::queueTypedKey(next);
                }
            } else {
                headless::queueTypedByte(byte);
            }
        }
    }

    // Edits until the queued keys run out; the mark then shows where the insertion point is.
    static void editUntilKeysRunOut(const std::string& prompt) {
        // The deadline is what ends readLine here, so the queued keys must not contain Enter, or
        // nothing is thrown. With no events pending it is 1, otherwise 60, which leaves time for
        // queued events to fall due.
        headless::setDeadline(headless::pendingEvents() == 0 ? 1 : 60);
        EXPECT_THROW(readLine(prompt), headless::DeadlineReached);
    }

    // The one cell of the row whose bottom pixel row is all foreground, or 0 for none.
    static int markedColumn(int row, uint32_t foreground = WHITE) {
        // More than one such cell gives -1, so a mark left behind by an earlier position fails
        // against both a column and 0. A glyph with a solid bottom pixel row would count as a mark
        // too, so the texts must not use one.
        int found = 0;
        for (int col = 1; col <= SCREEN_COLUMNS; ++col) {
            bool full = true;
            for (int x = 0; x < CELL_WIDTH; ++x) {
                full = full && test::pixelAt(page(0), (col - 1) * CELL_WIDTH + x,
                                             row * CELL_HEIGHT - 1) == foreground;
            }
            if (full) {
                if (found != 0) {
                    return -1;
                }
                found = col;
            }
        }
        return found;
    }

    // The row's text without its trailing blanks. For a blank row find_last_not_of gives npos,
    // npos + 1 wraps to 0, and erase(0) leaves an empty string.
    static std::string shown(int row) {
        std::string text = rowText(page(0), row);
        return text.erase(text.find_last_not_of(' ') + 1);
    }
};

// Builds the two-byte form that type() turns back into one key press. The scan code must not be
// 255, which type() would take as a typed byte.
std::string key(uint8_t scan) {
    return std::string("\xff") + static_cast<char>(scan);
}

// The line is expected twice: on the screen from column 3 on, and as the result once Enter is
// added.
struct EditCase {
    const char* name;
    std::string keys;
    std::string line;
    int markCol;  // the mark's column in row 5; the prompt "> " takes columns 1 and 2
};

TEST_F(ReadLineTest, EveryEditingKey) {
    const std::string L = key(KEY_LEFT), R = key(KEY_RIGHT), HOME = key(KEY_HOME),
                      END = key(KEY_END), DEL = key(KEY_DELETE);
    // The mark's column is 3 plus the number of bytes before the insertion point. In "ab\tc" the
    // tab adds six blanks to reach 8 and c makes nine bytes, so the mark is in column 12; after
    // "abcdefgh" a tab adds eight, giving 16 bytes and column 19.
    const std::vector<EditCase> cases = {
        {"typing", "abc", "abc", 6},
        {"left", "abc" + L + L, "abc", 4},
        {"left stops at the start", "ab" + L + L + L, "ab", 3},
        {"insert in the middle", "abc" + L + L + "X", "aXbc", 5},
        {"right stops at the end", "ab" + L + R + R + R, "ab", 5},
        {"backspace", "abc\b", "ab", 5},
        {"backspace in the middle", "abc" + L + "\b", "ac", 4},
        {"backspace at the start", "abc" + HOME + "\b", "abc", 3},
        {"delete", "abc" + HOME + DEL, "bc", 3},
        {"home and end", "abc" + HOME + "X" + END + "Y", "XabcY", 8},
        {"escape clears",
         "abc\x1b"
         "d",
         "d", 4},
        {"tab to a multiple of 8", "ab\tc", "ab      c", 12},
        {"tab on a multiple of 8", "abcdefgh\t", "abcdefgh        ", 19},
        {"tab in the middle", "abc" + HOME + "\t", "        abc", 11},
        {"other keys ignored", "a" + key(59) + "\x01\x1f" + key(82) + "b", "ab", 5},
        {"bytes 128 to 255", "\x82\xe1\xff\xff", "\x82\xe1\xff", 6},
    };
    // Each case runs twice from a fresh shell: without Enter to see the edit in progress, then
    // with it to see the result, the wiped mark and the cursor on the next row.
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::resetShell();
        setPages(0, 0);
        locate(5, 1);
        type(c.keys);
        editUntilKeysRunOut("> ");
        EXPECT_EQ(markedColumn(5), c.markCol);
        for (size_t i = 0; i < c.line.size(); ++i) {
            // The marked cell is let off, because the mark changes its bottom pixels. In "abc"
            // with Left twice the mark lies over b, in column 4.
            EXPECT_TRUE(cellShows(page(0), 5, 3 + static_cast<int>(i),
                                  static_cast<uint8_t>(c.line[i]), WHITE, BLACK) ||
                        3 + static_cast<int>(i) == c.markCol)
                << i;
        }
        // The rest of the row must be blank, which catches bytes that were removed from the line
        // but not from the screen.
        for (int col = 3 + static_cast<int>(c.line.size()); col <= SCREEN_COLUMNS; ++col) {
            EXPECT_TRUE(col == c.markCol || cellShows(page(0), 5, col, ' ', WHITE, BLACK)) << col;
        }

        test::resetShell();
        setPages(0, 0);
        locate(5, 1);
        type(c.keys + ENTER);
        EXPECT_EQ(readLine("> "), c.line);
        EXPECT_EQ(markedColumn(5), 0) << "the mark is wiped at the end";
        EXPECT_EQ(textScreen.cursorRow, 6);
        EXPECT_EQ(textScreen.cursorCol, 1);
    }
}

TEST_F(ReadLineTest, DeleteAtTheEndBeeps) {
    locate(5, 1);
    // The insertion point is behind b, so Delete finds nothing to remove and the line stays whole.
    // A count of exactly 1 also shows that neither the letters nor Enter beep.
    type("ab" + key(KEY_DELETE) + ENTER);
    EXPECT_EQ(readLine(""), "ab");
    EXPECT_EQ(headless::beepCount(), 1);
}

TEST_F(ReadLineTest, LineFeedEndsTheEntryToo) {
    type("ok\n");
    EXPECT_EQ(readLine(""), "ok");
}

TEST_F(ReadLineTest, RemovedBytesAreWipedFromTheScreen) {
    locate(5, 1);
    // Two Deletes at the start leave "cdef", Escape empties the line and "xy" takes columns 1 and
    // 2. Column 3 holds the mark, so the blanks are checked from column 4.
    type("abcdef" + key(KEY_HOME) + key(KEY_DELETE) + key(KEY_DELETE) + "\x1b" + "xy");
    editUntilKeysRunOut("");
    EXPECT_EQ(rowText(page(0), 5, 1, 2), "xy");
    EXPECT_EQ(markedColumn(5), 3);
    EXPECT_EQ(rowText(page(0), 5, 4, 100), std::string(97, ' '));
}

TEST_F(ReadLineTest, TheLineAndItsMarkTakeTheCurrentColours) {
    setColor(0x00FF00, 0x000080);
    locate(5, 1);
    type("ab");
    editUntilKeysRunOut(">");
    EXPECT_TRUE(cellShows(page(0), 5, 1, '>', 0x00FF00, 0x000080));
    EXPECT_TRUE(cellShows(page(0), 5, 3, 'b', 0x00FF00, 0x000080));
    EXPECT_EQ(markedColumn(5, 0x00FF00), 4);
}

TEST_F(ReadLineTest, UpAndDownMoveByOneRowWhenTheLineReachesThatFar) {
    // From row 5, column 1, 150 bytes fill that row and half of row 6, so the insertion point is
    // at offset 150, in column 51. Up and Down move it by 100 and do nothing when that would leave
    // the line: Up goes to 50, and a second Up would need -50. From Home, Down goes to 100, and a
    // second Down would need 200.
    std::string text(150, 'a');
    const std::string UP = key(KEY_UP), DOWN = key(KEY_DOWN);
    const struct {
        std::string keys;
        int markRow, markCol;
    } cases[] = {
        {"", 6, 51},
        {UP, 5, 51},
        {UP + UP, 5, 51},  // only 50 bytes before it: stays
        {UP + DOWN, 6, 51},
        {DOWN, 6, 51},  // nothing 100 bytes further on
        {key(KEY_HOME) + DOWN, 6, 1},
        {key(KEY_HOME) + DOWN + DOWN, 6, 1},
    };
    for (const auto& c : cases) {
        test::resetShell();
        setPages(0, 0);
        locate(5, 1);
        type(text + c.keys);
        editUntilKeysRunOut("");
        EXPECT_EQ(markedColumn(c.markRow), c.markCol) << c.markRow;
    }
}

TEST_F(ReadLineTest, ThePromptFollowsAPendingScroll) {
    // A glyph in the last cell of the grid only notes the scroll as pending, and the next print
    // carries it out. The assertion makes sure that readLine really starts in that state.
    locate(37, 100);
    printGlyph('X', END_NONE);
    ASSERT_TRUE(textScreen.pendingScroll);
    type("ab" + ENTER);
    EXPECT_EQ(readLine("P>"), "ab");
    EXPECT_TRUE(cellShows(page(0), 35, 100, 'X', WHITE, BLACK));  // scrolled up twice:
    EXPECT_EQ(shown(36), "P>ab");                                 // once by the prompt's
    EXPECT_EQ(shown(37), "");                                     // turn, once by Enter
}

TEST_F(ReadLineTest, EnterHeldAsItStartsDoesNotEndIt) {
    headless::queueKeyDown(KEY_ENTER);
    // This look takes the press into the held flags before readLine starts. No character was
    // queued with it, so only the typed "\r" at 1.0 may end the entry, and the clock check shows
    // that readLine waited for it.
    EXPECT_TRUE(isKeyDown(KEY_ENTER));
    headless::queueKeyUp(KEY_ENTER, 0.5);
    headless::queueTypedText("no\r", 1.0);
    EXPECT_EQ(readLine(""), "no");
    EXPECT_GE(secondsNow(), 1.0);
}

TEST_F(ReadLineTest, KeysTypedBeforeItStartAreTakenFirst) {
    type("old");
    headless::queueTypedText("new\r", 2.0);
    EXPECT_EQ(readLine(""), "oldnew");
}

TEST_F(ReadLineTest, ALongLineWrapsAndScrollsTheGrid) {
    locate(36, 1);
    printText("above", END_LINE);  // row 36, then the line starts on row 37
    std::string text;
    for (int i = 0; i < 250; ++i) {
        text += static_cast<char>('a' + i % 26);
    }
    type(text);
    editUntilKeysRunOut("");
    // 250 bytes from row 37, column 1 need three rows: the grid scrolled up by two.
    EXPECT_EQ(shown(34), "above");
    EXPECT_EQ(rowText(page(0), 35), text.substr(0, 100));
    EXPECT_EQ(rowText(page(0), 36), text.substr(100, 100));
    EXPECT_EQ(rowText(page(0), 37, 1, 50), text.substr(200));
    EXPECT_EQ(markedColumn(37), 51);

    // Home, an insertion at the start, and everything after it moves on by one.
    test::resetShell();
    setPages(0, 0);
    locate(36, 1);
    printText("above", END_LINE);
    // The line of 251 bytes still fits in three rows, so the insertion scrolls nothing; the extra
    // row against the first half comes from Enter alone.
    type(text + key(KEY_HOME) + "#" + ENTER);
    EXPECT_EQ(readLine(""), "#" + text);
    std::string line = "#" + text;
    EXPECT_EQ(shown(33), "above");  // and Enter scrolled once more
    EXPECT_EQ(rowText(page(0), 34), line.substr(0, 100));
    EXPECT_EQ(rowText(page(0), 35), line.substr(100, 100));
    EXPECT_EQ(shown(36), line.substr(200));
    EXPECT_EQ(shown(37), "");
}

TEST_F(ReadLineTest, ALineLongerThanTheScreenKeepsItsVisibleTailRight) {
    std::string text;
    for (int i = 0; i < 4000; ++i) {
        text += static_cast<char>('a' + i % 26);
    }
    // The start of the line has scrolled off the top when Home and the insertion come.
    type(text + key(KEY_HOME) + "#");
    editUntilKeysRunOut("");
    std::string line = "#" + text;
    long scrolled = textScreen.rowsScrolled;
    ASSERT_GT(scrolled, 0);
    for (int row = 1; row <= SCREEN_ROWS; ++row) {
        // The line starts in row 1, column 1, so each row scrolled away hides its next 100 bytes.
        // With 4 rows gone, for example, row 1 starts at byte 400 and row 37 at byte 4000, the
        // last of 4001.
        size_t first = static_cast<size_t>(row - 1 + scrolled) * SCREEN_COLUMNS;
        EXPECT_EQ(shown(row), first < line.size() ? line.substr(first, 100) : "") << row;
        EXPECT_EQ(markedColumn(row), 0) << "the insertion point is off the screen";
    }
}

}  // namespace
}  // namespace glyphcave
