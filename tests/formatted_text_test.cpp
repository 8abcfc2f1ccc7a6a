// A text's line as the C library formats it: the conversions the texts use,
// each name escaped for a person before it takes its place (so a width
// counts the escaped bytes), and arguments longer than any fixed buffer.
#include <gtest/gtest.h>

#include <string>

#include "console.h"
#include "formatted_line.h"
#include "hexdump.h"

namespace {

const Presentation kUtf8Person = {TextEncoding::kUtf8, TextForm::kEnglish, true};
const Presentation kShiftJisPerson = {TextEncoding::kShiftJis, TextForm::kAsOnPipes, true};

std::string TextOf(const FormattedLine& line) {
  if (line.Text() == nullptr) return "<no line>";
  EXPECT_EQ(line.Length(), std::string(line.Text()).size());
  return std::string(line.Text(), line.Length());
}

TEST(FormattedTextTest, ConversionsOfTheTexts) {
  EXPECT_EQ(TextOf(FormatText("cutting ... %-12s LoadAdr=%04X ExecAdr=%04X", nullptr, "GAME1",
                              0xB000u, 0xD900u)),
            "cutting ... GAME1        LoadAdr=B000 ExecAdr=D900");
  EXPECT_EQ(
      TextOf(FormatText("%d|%5d|%-5d|%05d|%u|%02X", nullptr, -3, 42, 42, -42, 4000000000u, 0x7u)),
      "-3|   42|42   |-0042|4000000000|07");
  EXPECT_EQ(TextOf(FormatText("100%% %s", nullptr, "done")), "100% done");
  EXPECT_EQ(TextOf(FormatText("no arguments\n", nullptr)), "no arguments\n");
}

TEST(FormattedTextTest, NamesAreEscapedForAPersonBeforeTheyArePadded) {
  struct Case {
    const char* what;
    const Presentation* escapeFor;
    const char* name;
    std::string line;
  };
  const Case cases[] = {
      {"on a pipe, as given", nullptr, "a\x1b-", "[a\x1b-      ]"},
      {"for a person, escaped", &kUtf8Person, "a\x1b-", "[a\\x1b-   ]"},
      {"escaped past the width", &kUtf8Person, "\x01\x02\x03", "[\\x01\\x02\\x03]"},
      {"Shift_JIS kept whole", &kShiftJisPerson, "\x83\x74\x7f", "[\x83\x74\\x7f   ]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(SameBytes(TextOf(FormatText("[%-9s]", c.escapeFor, c.name)), c.line));
  }
  // Every name of a line is escaped, the conversions around them are not.
  EXPECT_EQ(TextOf(FormatText("%s: %s\n", &kUtf8Person, "x\ty", "z\n")), "x\\x09y: z\\x0a\n");
}

TEST(FormattedTextTest, ALineAsLongAsItsArguments) {
  const std::string name(100000, 'N');
  const std::string line = TextOf(
      FormatText("cannot open %s: %s\n", &kUtf8Person, name.c_str(), "no such file or directory"));
  EXPECT_EQ(line, "cannot open " + name + ": no such file or directory\n");
  const std::string controls(30000, '\x1b');
  EXPECT_EQ(TextOf(FormatText("%s", &kUtf8Person, controls.c_str())).size(), 4 * controls.size());
}

TEST(FormattedTextTest, AFormatTheLibraryRefusesGivesNoLine) {
  // A wide character that the C locale cannot write: snprintf fails.
  const FormattedLine refused("%lc", static_cast<wint_t>(0x3042));
  EXPECT_EQ(refused.Text(), nullptr);
  EXPECT_EQ(refused.Length(), 0u);
}

}  // namespace
