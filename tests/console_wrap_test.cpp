// The breaking of lines for a console that wraps at its last column.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host_console_wrap.h"

namespace {

// The text must not be empty: a length of 0 is how BreakForConsole reports too little room, and
// the check below would fail.
std::string Broken(const std::string& text, int columns, int column = 0) {
  // Breaking can lengthen a text by line ends and indentation, so the room is well above the
  // text's own size.
  std::vector<char> out(text.size() * 3 + 256);
  size_t length =
      BreakForConsole(text.data(), text.size(), columns, column, out.data(), out.size());
  EXPECT_GT(length, 0u) << text;
  return std::string(out.data(), length);
}

// Adds up the widths of the line's characters, decoding the UTF-8 by hand. The line must hold
// whole characters, since the lead byte alone says how many bytes are read.
int ColumnsOf(const std::string& line) {
  int columns = 0;
  for (size_t at = 0; at < line.size();) {
    unsigned char lead = static_cast<unsigned char>(line[at]);
    size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // The mask keeps the lead byte's payload: for three bytes 0x7F >> 3 is 0x0F. E3 80 82 thus
    // starts as 3, becomes 0xC0 and ends as 0x3002.
    unsigned codePoint = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) codePoint = (codePoint << 6) | (line[at + i] & 0x3F);
    columns += ConsoleColumnsOf(codePoint);
    at += length;
  }
  return columns;
}

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t at; (at = text.find('\n', start)) != std::string::npos; start = at + 1) {
    lines.push_back(text.substr(start, at - start));
  }
  // A last line without a line end still counts, but a final line end opens no empty line:
  // "a\nb\n" gives two lines.
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

bool IsNarrowText(const std::string& text) {
  for (char c : text) {
    // Without the cast a signed char would be negative for these bytes and never reach 0x80.
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

// The text without its spaces and line ends: what a break may not change.
std::string WithoutSpaces(const std::string& text) {
  std::string kept;
  for (char c : text) {
    // A break may put a line end in a space's place, or add one with indentation between wide
    // characters, so both are left out.
    if (c != ' ' && c != '\n') kept += c;
  }
  return kept;
}

// The runs of narrow characters between spaces, line ends and wide
// characters: the words a break may not split.
std::vector<std::string> NarrowWordsOf(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  for (char c : text) {
    if (c == ' ' || c == '\n' || static_cast<unsigned char>(c) >= 0x80) {
      // Several separators in a row, such as the bytes of one wide character, must not yield empty
      // words.
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

// An array and not a pointer, so that sizeof gives its length in the last test.
const char kLongHint[] =
    "hint: what the boot loader is and must hold: see \"The boot loader: IPL.BIN and "
    "IPL2.BIN\" in README.txt, in the folder of qdf4game.exe\n";

// The first line takes 78 columns, and the next word would carry it past 79. The rest is indented
// by six, the width of "hint: ".
TEST(ConsoleWrapTest, AnEnglishHintBreaksBetweenWordsUnderItsLabel) {
  std::string broken = Broken(kLongHint, 80);
  EXPECT_EQ(broken,
            "hint: what the boot loader is and must hold: see \"The boot loader: IPL.BIN and\n"
            "      IPL2.BIN\" in README.txt, in the folder of qdf4game.exe\n");
}

TEST(ConsoleWrapTest, NoLineReachesTheLastColumnAndNothingIsLost) {
  const std::string texts[] = {
      kLongHint,
      "     GAME1     LoadAdr=B000 ExecAdr=D900: can be cut, and a few more words to go past "
      "the edge of a narrow console window\n",
      "ヒント: ブートローダーが何で、何を含む必要があるかは、qdf4game.exe のフォルダーにある "
      "README.txt の「ブートローダー: IPL.BIN と IPL2.BIN」を見てください。\n",
      "IPL2.BIN が見つかりません。QDF4GAME.D88 は空のディスクです。何も書き込まれていません。"
      "ブートローダーのファイルをセットのそばに置いてください。\n",
  };
  for (const std::string& text : texts) {
    for (int columns : {20, 33, 40, 80}) {
      std::string broken = Broken(text, columns);
      EXPECT_EQ(WithoutSpaces(broken), WithoutSpaces(text)) << columns << ":\n" << broken;
      // The check before this one would miss a split word, since it ignores line ends:
      // "READ\nME.txt" passes there and fails here.
      EXPECT_EQ(NarrowWordsOf(broken), NarrowWordsOf(text)) << columns << ":\n" << broken;
      for (const std::string& line : LinesOf(broken)) {
        // Indentation is taken off first. A blank line would make substr throw, so none may come
        // out.
        std::string rest = line.substr(line.find_first_not_of(' '));
        // Only a word that cannot break may reach the edge, as it would anyway.
        bool oneWord = rest.find(' ') == std::string::npos && IsNarrowText(rest);
        if (!oneWord) {
          EXPECT_LE(ColumnsOf(line), columns - 1) << columns << ": " << line;
        }
        // Closing marks belong to the text before them and may not begin a line, even after
        // indentation.
        for (const char* closing : {"。", "、", "」", ")", ",", "."}) {
          EXPECT_NE(rest.compare(0, std::strlen(closing), closing), 0) << line;
        }
      }
    }
  }
}

TEST(ConsoleWrapTest, WhatNeedsNoBreakStaysAsItIs) {
  struct Case {
    std::string text;
    int columns;
  } cases[] = {
      {"Disk B found: disk 2 of the set.\n", 80},
      {"a line of exactly seventy-nine columns .................................... end\n", 80},
      {kLongHint, 19},  // too narrow to break for
      {kLongHint, 0},   // the console told no width
      {"two\nlines\n", 40},
  };
  // The width of 19 is left alone, while the test above has lines broken at 20: the limit lies
  // between them.
  for (const Case& c : cases) EXPECT_EQ(Broken(c.text, c.columns), c.text) << c.text;
}

// The path takes 56 columns where 39 are usable. It gets a line to itself, uncut, and breaking
// resumes after it.
TEST(ConsoleWrapTest, AWordWiderThanTheLineStaysWhole) {
  std::string path = "looked for in C:\\Users\\someone\\Documents\\Games\\a-very-long-folder-name";
  std::string broken = Broken(path + " (the current directory)\n", 40);
  EXPECT_EQ(broken,
            "looked for in\n"
            "C:\\Users\\someone\\Documents\\Games\\a-very-long-folder-name\n"
            "(the current directory)\n");
}

// A line written in two pieces: the second goes on where the cursor stands.
TEST(ConsoleWrapTest, APieceGoesOnFromTheCursor) {
  EXPECT_EQ(Broken(" (with BSAVE header)\n", 80, 50), " (with BSAVE header)\n");
  // From column 70 " (with" ends at 76, but " BSAVE" would end at 82, past 79. From 78, below, not
  // even the first word fits, and its leading space gives way to the line end.
  EXPECT_EQ(Broken(" (with BSAVE header)\n", 80, 70), " (with\nBSAVE header)\n");
  EXPECT_EQ(Broken(" (with BSAVE header)\n", 80, 78), "\n(with BSAVE header)\n");
  // The starting column counts for the first line only: "hint: a" ends at 19, the most that 20
  // columns allow, while the second hint starts from 0 and fits.
  EXPECT_EQ(Broken("hint: a b\nhint: c d\n", 20, 12), "hint: a\nb\nhint: c d\n");
}

TEST(ConsoleWrapTest, TooLittleRoomGivesNothing) {
  char out[8];
  // The result is 0 and not a shortened text, so a caller can tell that nothing usable was made.
  // The - 1 leaves out the literal's zero byte.
  EXPECT_EQ(BreakForConsole(kLongHint, sizeof kLongHint - 1, 80, 0, out, sizeof out), 0u);
}

}  // namespace
