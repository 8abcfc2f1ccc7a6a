// Which encoding and language a stream gets: decided per stream, from what it
// is, the locale's character set and the user's language; and how a name is
// shown to a person.
#include <gtest/gtest.h>

#include <string>

#include "console.h"
#include "host_console_window.h"
#include "host_terminal.h"

namespace {

using Encoding = TextEncoding;
using Form = TextForm;

TEST(ConsoleRuleTest, EachStreamGetsTheEncodingAndTheLanguageItCanShow) {
  struct Case {
    const char* codeset;
    StreamKind kind;
    Language language;
    Encoding encoding;
    Form form;
    bool forAPerson;
  };
  constexpr StreamKind kTerminal = StreamKind::kTerminal, kPipe = StreamKind::kFileOrPipe,
                       kConsole = StreamKind::kWindowsConsole;
  constexpr Language kJa = Language::kJapanese, kEn = Language::kEnglish;
  const Case cases[] = {
      {"UTF-8", kTerminal, kJa, Encoding::kUtf8, Form::kJapanese, true},
      {"UTF-8", kTerminal, kEn, Encoding::kUtf8, Form::kEnglish, true},
      {"utf8", kTerminal, kEn, Encoding::kUtf8, Form::kEnglish, true},
      // The C locale: Japanese as always for a Japanese reader, else ASCII.
      {"ANSI_X3.4-1968", kTerminal, kJa, Encoding::kShiftJis, Form::kAsOnPipes, true},
      {"ANSI_X3.4-1968", kTerminal, kEn, Encoding::kShiftJis, Form::kEnglish, true},
      {"EUC-JP", kTerminal, kJa, Encoding::kShiftJis, Form::kAsOnPipes, true},
      {nullptr, kTerminal, kEn, Encoding::kShiftJis, Form::kEnglish, true},
      {nullptr, kTerminal, kJa, Encoding::kShiftJis, Form::kAsOnPipes, true},
      // A pipe or a file, whatever the locale.
      {"UTF-8", kPipe, kEn, Encoding::kShiftJis, Form::kAsOnPipes, false},
      {"UTF-8", kPipe, kJa, Encoding::kShiftJis, Form::kAsOnPipes, false},
      {nullptr, kPipe, kEn, Encoding::kShiftJis, Form::kAsOnPipes, false},
      // A console, whatever the locale.
      {nullptr, kConsole, kEn, Encoding::kWideConsole, Form::kEnglish, true},
      {nullptr, kConsole, kJa, Encoding::kWideConsole, Form::kJapanese, true},
      {"UTF-8", kConsole, kJa, Encoding::kWideConsole, Form::kJapanese, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.codeset ? c.codeset : "(none)") +
                 (c.kind == kTerminal  ? " terminal"
                  : c.kind == kConsole ? " console"
                                       : " pipe") +
                 (c.language == kJa ? " ja" : " en"));
    Presentation chosen = ChoosePresentation(c.kind, c.codeset, c.language);
    EXPECT_EQ(chosen.encoding, c.encoding);
    EXPECT_EQ(chosen.form, c.form);
    EXPECT_EQ(chosen.forAPerson, c.forAPerson);
  }
}

// A text for a person wherever it goes (the list's) gets on a pipe or a file
// what a terminal of the same codeset gets; a terminal and a console get
// what they get for any text.
TEST(ConsoleRuleTest, APersonsPipeOrFileIsWrittenAsTheirTerminal) {
  struct Case {
    const char* codeset;
    StreamKind kind;
    Language language;
    Encoding encoding;
    Form form;
  };
  constexpr StreamKind kTerminal = StreamKind::kTerminal, kPipe = StreamKind::kFileOrPipe,
                       kConsole = StreamKind::kWindowsConsole;
  constexpr Language kJa = Language::kJapanese, kEn = Language::kEnglish;
  const Case cases[] = {
      {"UTF-8", kPipe, kEn, Encoding::kUtf8, Form::kEnglish},
      {"UTF-8", kPipe, kJa, Encoding::kUtf8, Form::kJapanese},
      {"utf8", kPipe, kJa, Encoding::kUtf8, Form::kJapanese},
      {"SHIFT_JIS", kPipe, kJa, Encoding::kShiftJis, Form::kAsOnPipes},
      {"ANSI_X3.4-1968", kPipe, kEn, Encoding::kShiftJis, Form::kEnglish},
      {"ANSI_X3.4-1968", kPipe, kJa, Encoding::kShiftJis, Form::kAsOnPipes},
      {nullptr, kPipe, kEn, Encoding::kShiftJis, Form::kEnglish},
      {"UTF-8", kTerminal, kJa, Encoding::kUtf8, Form::kJapanese},
      {"ANSI_X3.4-1968", kTerminal, kEn, Encoding::kShiftJis, Form::kEnglish},
      {nullptr, kConsole, kJa, Encoding::kWideConsole, Form::kJapanese},
  };
  for (const Case& c : cases) {
    const std::string kind = c.kind == kTerminal  ? " terminal"
                             : c.kind == kConsole ? " console"
                                                  : " pipe";
    SCOPED_TRACE(std::string(c.codeset ? c.codeset : "(none)") + kind +
                 (c.language == kJa ? " ja" : " en"));
    const Presentation chosen = ChoosePresentation(c.kind, c.codeset, c.language, Reader::kAPerson);
    EXPECT_EQ(chosen.encoding, c.encoding);
    EXPECT_EQ(chosen.form, c.form);
    EXPECT_TRUE(chosen.forAPerson);
    const Presentation onATerminal = ChoosePresentation(c.kind == kPipe ? kTerminal : c.kind,
                                                        c.codeset, c.language, Reader::kByStream);
    EXPECT_EQ(chosen.encoding, onATerminal.encoding);
    EXPECT_EQ(chosen.form, onATerminal.form);
  }
}

TEST(ConsoleRuleTest, TheLanguageIsTheFirstOfLcAllLcMessagesAndLangThatIsSet) {
  struct Case {
    const char *lcAll, *lcMessages, *lang;
    bool japanese;
  };
  const Case cases[] = {
      {nullptr, nullptr, nullptr, false},
      {nullptr, nullptr, "ja_JP.UTF-8", true},
      {nullptr, nullptr, "ja", true},
      {nullptr, nullptr, "en_US.UTF-8", false},
      {nullptr, nullptr, "C.UTF-8", false},
      {"C", nullptr, "ja_JP.UTF-8", false},
      {"", nullptr, "ja_JP.UTF-8", true},  // empty counts as unset
      {nullptr, "ja_JP.eucJP", "en_US.UTF-8", true},
      {nullptr, "en_GB.UTF-8", "ja_JP.UTF-8", false},
      {"ja_JP.SJIS", "en_US.UTF-8", "C", true},
      {nullptr, "", "ja_JP.UTF-8", true},
      {nullptr, nullptr, "jp_JP.UTF-8", false},  // not a language code
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.lcAll ? c.lcAll : "-") + " " + (c.lcMessages ? c.lcMessages : "-") +
                 " " + (c.lang ? c.lang : "-"));
    EXPECT_EQ(LocaleIsJapanese(c.lcAll, c.lcMessages, c.lang), c.japanese);
  }
}

// Language identifiers as GetUserDefaultUILanguage returns them.
TEST(ConsoleRuleTest, WindowsReadsJapaneseWhenTheUiLanguageIsJapanese) {
  struct Case {
    unsigned short languageId;
    bool japanese;
  };
  const Case cases[] = {
      {0x0411, true},   // ja-JP
      {0x0011, true},   // Japanese, no sublanguage
      {0x0409, false},  // en-US
      {0x0809, false},  // en-GB
      {0x0404, false},  // zh-TW
      {0x0412, false},  // ko-KR
      {0x0811, true},   // a Japanese sublanguage other than Japan's
      {0x0000, false},  // neutral
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.languageId);
    EXPECT_EQ(UiLanguageIsJapanese(c.languageId), c.japanese);
  }
}

TEST(ConsoleRuleTest, NamesShownToAPersonHaveTheirControlsEscaped) {
  const Presentation utf8 = {Encoding::kUtf8, Form::kEnglish, true};
  const Presentation ascii = {Encoding::kShiftJis, Form::kEnglish, true};
  const Presentation shiftJis = {Encoding::kShiftJis, Form::kAsOnPipes, true};
  const Presentation console = {Encoding::kWideConsole, Form::kJapanese, true};
  struct Case {
    const char* what;
    Presentation presentation;
    std::string name, shown;
  };
  const Case cases[] = {
      {"plain", utf8, "sets/GAME.D88", "sets/GAME.D88"},
      {"escape sequence", utf8, "a\x1b[2Jb.d88", "a\\x1b[2Jb.d88"},
      {"newline, tab, DEL", utf8, "a\nb\tc\x7f", "a\\x0ab\\x09c\\x7f"},
      {"Japanese name", utf8, "\xe3\x82\xbb\xe3\x83\x83\xe3\x83\x88.d88",
       "\xe3\x82\xbb\xe3\x83\x83\xe3\x83\x88.d88"},
      {"C1 in UTF-8 (U+009B)", utf8,
       "a\xc2\x9b"
       "b",
       "a\\xc2\\x9b"
       "b"},
      {"U+00A0 is no control", utf8,
       "a\xc2\xa0"
       "b",
       "a\xc2\xa0"
       "b"},
      {"raw C1 byte, not UTF-8", utf8,
       "a\x9b"
       "b",
       "a\\x9b"
       "b"},
      {"cut-off sequence", utf8, "a\xe3\x82", "a\\xe3\\x82"},
      {"overlong slash", utf8, "\xc0\xaf", "\\xc0\\xaf"},
      {"console like UTF-8", console, "\x1b\xc2\x85", "\\x1b\\xc2\\x85"},
      {"ASCII terminal: C1 bytes", ascii, "a\x9b\xe9", "a\\x9b\xe9"},
      {"Shift_JIS: lead bytes stay", shiftJis, "\x83\x74\x1b\x7f", "\x83\x74\\x1b\\x7f"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    char shown[64];
    ASSERT_TRUE(ShowName(c.name.c_str(), c.presentation, shown, sizeof shown));
    EXPECT_EQ(std::string(shown), c.shown);
  }
  char small[4];
  EXPECT_FALSE(ShowName("\x1b", utf8, small, sizeof small)) << "no room for the zero byte";
  EXPECT_TRUE(ShowName("abc", utf8, small, sizeof small));
}

// Dropped onto the exe in Explorer, the console is the tool's alone; from a
// command prompt or a script the interpreter shares it; a pipe or a file is
// no console at all.
TEST(ConsoleRuleTest, WaitsForAKeyOnlyInAConsoleWindowOfItsOwn) {
  struct Case {
    const char* what;
    unsigned long processes;
    bool inputIsConsole, outputIsConsole;
    bool waits;
  };
  const Case cases[] = {
      {"dropped onto the exe, or double-clicked", 1, true, true, true},
      {"from a command prompt", 2, true, true, false},
      {"from a script run by a prompt", 3, true, true, false},
      {"own console, output into a pipe", 1, true, false, false},
      {"own console, input from a file", 1, false, true, false},
      {"no console at all", 0, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ShouldWaitForKey(c.processes, c.inputIsConsole, c.outputIsConsole), c.waits);
  }
}

}  // namespace
