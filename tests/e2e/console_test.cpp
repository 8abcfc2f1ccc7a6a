// What a terminal gets: UTF-8 when the locale is UTF-8, Shift_JIS otherwise
// for a Japanese reader, and English (with hints on standard error) for
// anyone else, each stream judged on its own; pipes always get Shift_JIS.
#include <clocale>
#include <filesystem>
#include <sstream>

#include "system_shift_jis.h"
#include "tool_test.h"

namespace e2e {
namespace {

using Terminal = RunOptions::Terminal;

// The same texts in UTF-8, written out on their own.
const std::string kDiskBFoundUtf8 = "1枚めで Disk B を認識しました.\n";
const std::string kCannotReadGame2Utf8 =
    "GAME2 のセクタを読み込めません.\nGAME2.BIN のセクタを読み込めません.\n";
// The hints of that run, WORK standing for the work directory.
const std::string kBlankDiskHintsUtf8 =
    "QDF4GAME.D88 は空のディスクのままです。\n"
    "探した場所: WORK (カレントディレクトリ)\n"
    "GAME2: この実行では切り出せませんでした (上を参照)\n";
const std::string kEnglishErr =
    "The sectors of GAME2 cannot be read.\nThe sectors of GAME2.BIN cannot be read.\n"
    "QDF4GAME.D88 is a blank disk: nothing was written into it\n"
    "looked for in WORK (the current directory)\n"
    "GAME2: this run's cut failed (see above)\n";

class ConsoleTest : public ToolTest {
 protected:
  // A Disk B whose GAME2 cannot be read whole: lines on both streams.
  ToolRun RunWith(Terminal terminal, const std::string& locale) {
    PutBootLoader();
    fixture::DiskImage diskB = fixture::SourceDisk(1, 1);
    diskB.trackEntries[74] = 0;
    RunOptions options;
    options.terminal = terminal;
    options.locale = locale;
    return RunOn(fixture::BuildFile({diskB}), options);
  }
  std::string WithWork(std::string text) const {
    const std::string workPath = std::filesystem::canonical(work).string();
    for (size_t at; (at = text.find("WORK")) != std::string::npos;) text.replace(at, 4, workPath);
    return text;
  }
  // A Disk B and IPL.BIN, but no IPL2.BIN, on a console of the given width:
  // a blank disk, with the hints that point to the boot loader's section.
  ToolRun RunWithoutIpl2(const std::string& locale, int columns) {
    PutBootLoader();
    std::filesystem::remove(work + "/IPL2.BIN");
    RunOptions options;
    options.terminal = Terminal::kBoth;
    options.locale = locale;
    options.terminalColumns = columns;
    return RunOn(fixture::BuildFile({fixture::SourceDisk(1, 1)}), options);
  }
  const std::string lines = kCutGame1 + "\n" + kCutGame1Bin + kWithHeader;
};

TEST_F(ConsoleTest, UnixTerminalGetsUtf8InAUtf8Locale) {
  if (TargetIsWindows()) GTEST_SKIP() << "a Windows console is written in wide characters";
  struct Case {
    Terminal terminal;
    std::string locale;
    std::string out, err;
  };
  const std::string sjisOut = DiskBFound(1) + lines;
  const std::string sjisErr = CannotReadSectors("GAME2") + CannotReadSectors("GAME2.BIN");
  // The same hints in Shift_JIS: "QDF4GAME.D88 は空のディスクのままです。", "探した場所: WORK
  // (カレントディレクトリ)", "GAME2: この実行では切り出せませんでした (上を参照)".
  const std::string sjisHints =
      "QDF4GAME.D88 \x82\xcd\x8b\xf3\x82\xcc\x83\x66\x83\x42\x83\x58\x83\x4e\x82\xcc"
      "\x82\xdc\x82\xdc\x82\xc5\x82\xb7\x81\x42\n"
      "\x92\x54\x82\xb5\x82\xbd\x8f\xea\x8f\x8a: WORK (\x83\x4a\x83\x8c\x83\x93\x83\x67"
      "\x83\x66\x83\x42\x83\x8c\x83\x4e\x83\x67\x83\x8a)\n"
      "GAME2: \x82\xb1\x82\xcc\x8e\xc0\x8d\x73\x82\xc5\x82\xcd\x90\xd8\x82\xe8\x8f\x6f"
      "\x82\xb9\x82\xdc\x82\xb9\x82\xf1\x82\xc5\x82\xb5\x82\xbd (\x8f\xe3\x82\xf0"
      "\x8e\x51\x8f\xc6)\n";
  const std::string englishOut = "Disk B found: disk 1 of the set.\n" + lines;
  const Case cases[] = {
      {Terminal::kBoth, "ja_JP.UTF-8",
       kDiskBFoundUtf8 + lines + kCannotReadGame2Utf8 + kBlankDiskHintsUtf8, ""},
      {Terminal::kBoth, "ja_JP.SJIS", sjisOut + sjisErr + sjisHints, ""},
      {Terminal::kStdout, "ja_JP.UTF-8", kDiskBFoundUtf8 + lines, sjisErr},
      {Terminal::kStderr, "ja_JP.UTF-8", sjisOut, kCannotReadGame2Utf8 + kBlankDiskHintsUtf8},
      {Terminal::kNone, "ja_JP.UTF-8", sjisOut, sjisErr},
      {Terminal::kNone, "C.UTF-8", sjisOut, sjisErr},
      {Terminal::kBoth, "C.UTF-8", englishOut + kEnglishErr, ""},
      {Terminal::kBoth, "C", englishOut + kEnglishErr, ""},
      {Terminal::kStdout, "C", englishOut, sjisErr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale + " terminal " + std::to_string(static_cast<int>(c.terminal)));
    ToolRun run = RunWith(c.terminal, c.locale);
    EXPECT_EQ(run.status, 3);
    EXPECT_TRUE(SameBytes(run.out, WithWork(c.out)));
    EXPECT_TRUE(SameBytes(run.err, WithWork(c.err)));
  }
}

// Wine's console on a Unix terminal: the wide characters appear in the
// terminal's own encoding, with the console's cursor controls around them.
std::string WithoutCursorControls(std::string text) {
  for (const char* control : {"\x1b[?25l", "\x1b[?25h"}) {
    for (size_t at; (at = text.find(control)) != std::string::npos;) text.erase(at, 6);
  }
  return text;
}

TEST_F(ConsoleTest, WindowsConsoleGetsWideCharacters) {
  if (!TargetIsWindows()) GTEST_SKIP() << "a console of Windows";
  // Wine takes the UI language from the locale: English for C.UTF-8, whose
  // wide characters reach the terminal as UTF-8. Standard error is the
  // console too, so the hints follow, with the directory as Windows names it.
  std::string windowsWork = "Z:" + std::filesystem::canonical(work).string();
  for (char& c : windowsWork) c = c == '/' ? '\\' : c;
  std::string shown = "Disk B found: disk 1 of the set.\n" + lines + kEnglishErr;
  shown.replace(shown.find("WORK"), 4, windowsWork);
  ToolRun run = RunWith(Terminal::kBoth, "C.UTF-8");
  EXPECT_EQ(run.status, 3);
  EXPECT_TRUE(SameBytes(WithoutCursorControls(run.out), shown));
}

// Every control sequence of Wine's console taken out, and its carriage
// returns: the text as the lines show it.
std::string WithoutAnyControls(const std::string& text) {
  std::string plain;
  for (size_t at = 0; at < text.size(); ++at) {
    if (text[at] == '\r') continue;
    if (text[at] == '\x1b' && at + 1 < text.size() && text[at + 1] == '[') {
      at += 2;
      while (at < text.size() && !(text[at] >= '@' && text[at] <= '~')) ++at;
      continue;
    }
    plain += text[at];
  }
  return plain;
}

// A console wraps at its last column, inside a word if need be: the tool
// breaks a long hint between words first, and goes on under its label.
TEST_F(ConsoleTest, AConsoleGetsLongLinesBrokenBetweenWords) {
  if (!TargetIsWindows()) GTEST_SKIP() << "a console of Windows";
  ToolRun run = RunWithoutIpl2("C.UTF-8", 50);
  EXPECT_EQ(run.status, 3);
  std::string shown = WithoutAnyControls(run.out);
  EXPECT_NE(shown.find("hint: what the boot loader is and must hold: see\n"
                       "      \"The boot loader: IPL.BIN and IPL2.BIN\" in\n"
                       "      README.txt, in the folder of qdf4game.exe\n"),
            std::string::npos)
      << shown;
  std::istringstream lines(shown);
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 49u) << line;
}

// Japanese text as Wine's console shows it on this host: where the host
// lacks the Japanese locale, each character that the C locale cannot show
// becomes '?'.
std::string AsWineShowsJapanese(const std::string& shown) {
  bool hostHasLocale = std::setlocale(LC_ALL, "ja_JP.UTF-8") != nullptr;
  std::setlocale(LC_ALL, "C");
  if (hostHasLocale) return shown;
  std::string questioned;
  for (unsigned char c : shown) {
    if (c < 0x80) questioned += static_cast<char>(c);
    if (c >= 0xC0) questioned += '?';  // one for each character's lead byte
  }
  return questioned;
}

// Wine takes the UI language from a Japanese locale as Windows would have
// it: the console gets the Japanese forms. Where the host lacks that locale,
// Wine shows each character that the host's C locale cannot as '?'.
TEST_F(ConsoleTest, WindowsConsoleInJapaneseWhenTheUiLanguageIsJapanese) {
  if (!TargetIsWindows()) GTEST_SKIP() << "a console of Windows";
  std::string shown =
      "ファイルをオープンできません.\n"
      "nothere.d88 を開けません: そのようなファイルはありません。\n";
  shown = AsWineShowsJapanese(shown);
  RunOptions options;
  options.terminal = Terminal::kBoth;
  options.locale = "ja_JP.UTF-8";
  ToolRun run = Run({"nothere.d88"}, options);
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(SameBytes(WithoutCursorControls(run.out), shown));
}

// A Japanese user is sent to the Japanese README for the boot loader: the
// English one has no Japanese section.
TEST_F(ConsoleTest, AJapaneseConsoleIsSentToTheJapaneseReadme) {
  if (!TargetIsWindows()) GTEST_SKIP() << "a console of Windows";
  ToolRun run = RunWithoutIpl2("ja_JP.UTF-8", 200);
  EXPECT_EQ(run.status, 3);
  const std::string pointer = AsWineShowsJapanese(
      "ヒント: ブートローダについては、qdf4game.exe と同じフォルダの README-ja.txt の"
      "「ブートローダ: IPL.BIN と IPL2.BIN」を見てください。\n");
  EXPECT_NE(WithoutAnyControls(run.out).find(pointer), std::string::npos)
      << WithoutAnyControls(run.out);
}

// A set dropped onto the exe is run in its own folder: the loader files are
// looked for there and the outputs written there, and the window says so.
// From a command prompt the current directory stays the place.
TEST_F(ConsoleTest, ADroppedSetIsRunInItsOwnFolder) {
  if (!TargetIsWindows()) GTEST_SKIP() << "only Windows makes a console window of its own";
  for (bool fromPrompt : {false, true}) {
    SCOPED_TRACE(fromPrompt ? "from a command prompt" : "dropped onto the exe");
    std::filesystem::remove_all(work + "/sets");
    for (const std::string& name : Listing()) std::filesystem::remove_all(PathOf(name));
    std::filesystem::create_directory(work + "/sets");
    Put("sets/IPL.BIN", fixture::Pattern(501, 0, 0, 256));
    Put("sets/IPL2.BIN", fixture::Pattern(502, 0, 0, 512));
    Put("sets/GAMES.D88", fixture::BuildFile({fixture::SourceDisk(1, 1)}));
    std::string windowsSets = "Z:" + std::filesystem::canonical(work).string() + "/sets";
    for (char& c : windowsSets) c = c == '/' ? '\\' : c;
    RunOptions options;
    options.terminal = Terminal::kAll;
    options.typed = "x";
    options.locale = "C.UTF-8";
    options.terminalColumns = 300;
    if (fromPrompt) options.environment = {"QDF4GAME_WINE_VIA_CMD=1"};
    ToolRun run = Run({windowsSets + "\\GAMES.D88"}, options);
    const std::string shown = WithoutAnyControls(run.out);
    const std::string said = "working in the set's folder, " + windowsSets +
                             ": IPL.BIN and IPL2.BIN are looked for there, and the outputs "
                             "written there\n";
    if (fromPrompt) {
      EXPECT_EQ(run.status, 3);
      EXPECT_EQ(shown.find("working in"), std::string::npos) << shown;
      EXPECT_TRUE(std::filesystem::exists(PathOf("QDF4GAME.D88")));
      EXPECT_FALSE(std::filesystem::exists(work + "/sets/QDF4GAME.D88"));
    } else {
      EXPECT_EQ(run.status, 0) << shown;
      EXPECT_EQ(shown.rfind(said, 0), 0u) << shown;
      for (const char* output : {"GAME1", "GAME1.BIN", "GAME2", "GAME2.BIN", "QDF4GAME.D88"}) {
        EXPECT_TRUE(std::filesystem::exists(work + "/sets/" + output)) << output;
        EXPECT_FALSE(std::filesystem::exists(PathOf(output))) << output;
      }
    }
  }
}

// Under Wine a program started from a Unix terminal has the console to
// itself, as one dropped onto the exe in Explorer has: it waits for a key.
// Started from a command prompt it shares the console and never waits.
TEST_F(ConsoleTest, OnlyAConsoleWindowOfItsOwnWaitsForAKey) {
  if (!TargetIsWindows()) GTEST_SKIP() << "only Windows makes a console window of its own";
  const std::string shown = "Disk B found: disk 1 of the set.\n" +
                            DiskBLines(1).substr(DiskBFound(1).size()) + "QDF4GAME.D88 written.\n";
  for (bool fromPrompt : {false, true}) {
    SCOPED_TRACE(fromPrompt ? "from a command prompt" : "a console of its own");
    RunOptions options;
    options.terminal = Terminal::kAll;
    options.typed = "x";
    options.locale = "C.UTF-8";
    if (fromPrompt) options.environment = {"QDF4GAME_WINE_VIA_CMD=1"};
    PutBootLoader();
    ToolRun run = RunOn(fixture::BuildFile({fixture::SourceDisk(1, 1)}), options);
    EXPECT_EQ(run.status, 0);
    std::string expected = shown + (fromPrompt ? "" : "Press any key to close this window.\n");
    EXPECT_TRUE(SameBytes(WithoutCursorControls(run.out), expected));
  }
}

// No set named: in a console window of its own (the exe started by itself)
// the window says how a set reaches the exe; at a command prompt the usage
// gets the command's example. Either way by the program's name alone.
TEST_F(ConsoleTest, UsageInAWindowOfItsOwnAndAtAPrompt) {
  if (!TargetIsWindows()) GTEST_SKIP() << "only Windows makes a console window of its own";
  struct Case {
    const char* what;
    bool fromPrompt;
    const char* locale;
    std::string shown;
  };
  const Case cases[] = {
      {"a window of its own", false, "C.UTF-8",
       "Usage: qdf4game D88FILE\n"
       "Drop the set (its D88 file) onto qdf4game.exe,\n"
       "or open a command prompt in the folder that holds IPL.BIN and IPL2.BIN\n"
       "and run qdf4game GAMESET.D88 there.\n"
       "Press any key to close this window.\n"},
      {"a window of its own, in Japanese", false, "ja_JP.UTF-8",
       AsWineShowsJapanese(
           "使い方: qdf4game D88FILE\n"
           "セット (D88 ファイル) を qdf4game.exe の上にドロップしてください。\n"
           "または、IPL.BIN と IPL2.BIN のあるフォルダでコマンドプロンプトを開き、\n"
           "qdf4game GAMESET.D88 のように実行してください。\n"
           "何かキーを押すとこのウィンドウを閉じます。\n")},
      {"a command prompt", true, "C.UTF-8",
       "Usage: qdf4game D88FILE\n"
       "hint: name the set's D88 file, as in: qdf4game GAMESET.D88\n"
       "hint: more with: qdf4game --help\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RunOptions options;
    options.terminal = Terminal::kAll;
    options.typed = "x";
    options.locale = c.locale;
    if (c.fromPrompt) options.environment = {"QDF4GAME_WINE_VIA_CMD=1"};
    ToolRun run = Run({}, options);
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(SameBytes(WithoutCursorControls(run.out), c.shown));
    EXPECT_TRUE(Listing().empty());
  }
}

// Windows has no manual pages: the help in a console ends by pointing to
// the texts in the folder of the exe.
TEST_F(ConsoleTest, HelpInAConsolePointsToTheTextsBesideTheExe) {
  if (!TargetIsWindows()) GTEST_SKIP() << "the texts beside the exe are Windows'";
  const std::string ending =
      "\n"
      "The boot loader: see \"The boot loader: IPL.BIN and IPL2.BIN\" in README.txt.\n"
      "More in README.txt and MANUAL.txt, in the folder of qdf4game.exe.\n";
  RunOptions options;
  options.terminal = Terminal::kBoth;
  options.locale = "C.UTF-8";
  ToolRun run = Run({"--help"}, options);
  EXPECT_EQ(run.status, 0);
  std::string shown = WithoutCursorControls(run.out);
  EXPECT_EQ(shown.rfind("Usage: qdf4game D88FILE\n", 0), 0u) << shown;
  ASSERT_GT(shown.size(), ending.size());
  EXPECT_EQ(shown.substr(shown.size() - ending.size()), ending);
  EXPECT_EQ(shown.find("qdf4game(1)"), std::string::npos) << shown;
}

// The help is for people through a pipe too (qdf4game.exe --help | more):
// the whole help in the language of Windows, in the console's code page,
// ending with the texts beside the exe in that language.
TEST_F(ConsoleTest, HelpThroughAPipeIsInTheLanguageOfWindows) {
  if (!TargetIsWindows()) GTEST_SKIP() << "the language and code page of Windows";
  struct Case {
    const char* locale;
    std::string firstLine, ending;
  };
  const Case cases[] = {
      {"C.UTF-8", "Usage: qdf4game D88FILE\n",
       "The boot loader: see \"The boot loader: IPL.BIN and IPL2.BIN\" in README.txt.\n"
       "More in README.txt and MANUAL.txt, in the folder of qdf4game.exe.\n"},
      {"ja_JP.UTF-8", fixture::SystemShiftJis("使い方: qdf4game D88FILE\n"),
       fixture::SystemShiftJis(
           "ブートローダについては README-ja.txt の「ブートローダ: IPL.BIN と\n"
           "IPL2.BIN」を、ほかのことは README-ja.txt と MANUAL-ja.txt を見てください。\n"
           "どれも qdf4game.exe と同じフォルダにあります。\n")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    RunOptions options;
    options.locale = c.locale;
    ToolRun run = Run({"--help"}, options);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out.rfind(c.firstLine, 0), 0u) << run.out;
    EXPECT_NE(run.out.find("--list"), std::string::npos) << run.out;
    ASSERT_GT(run.out.size(), c.ending.size());
    EXPECT_TRUE(SameBytes(run.out.substr(run.out.size() - c.ending.size()), c.ending));
  }
}

}  // namespace
}  // namespace e2e
