// What a person at a terminal reads, through a pseudo-terminal: the language
// of their locale, the terminal's encoding, the reason and the next step
// after each failure, and names with their control characters escaped. The
// same runs through pipes keep the bytes that pipes have always carried.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <utility>

#include "system_shift_jis.h"
#include "tool_test.h"

namespace e2e {
namespace {

using Terminal = RunOptions::Terminal;

// What standard error is expected to show under a locale. EachFailureInEachLocale takes
// Failure::english for kEnglish and Failure::japanese for the other two; kJapaneseShiftJis then
// goes through fixture::SystemShiftJis, because the expected texts are kept in UTF-8 here.
enum class Shown { kJapaneseUtf8, kEnglish, kJapaneseShiftJis };

// One row of the locale matrix. A row is run against each entry of Failures(), so adding one here
// adds as many runs as there are failures.
struct LocaleCase {
  const char* what;
  // NAME=value strings that become RunOptions::environment. An empty list means that the run has
  // none of kLocaleVariables set, which is the "nothing set" row.
  std::vector<std::string> variables;
  Shown shown;
};

// The variables that could say otherwise are taken out first; LANGUAGE is
// no part of the rule.
const LocaleCase kLocales[] = {
    {"LC_ALL=ja_JP.UTF-8", {"LC_ALL=ja_JP.UTF-8"}, Shown::kJapaneseUtf8},
    {"LC_ALL=C.UTF-8", {"LC_ALL=C.UTF-8"}, Shown::kEnglish},
    {"LANG=en_US.UTF-8", {"LANG=en_US.UTF-8"}, Shown::kEnglish},
    {"LC_ALL=C", {"LC_ALL=C"}, Shown::kEnglish},
    {"nothing set", {}, Shown::kEnglish},
    {"LANGUAGE=ja does not count", {"LANG=en_US.UTF-8", "LANGUAGE=ja"}, Shown::kEnglish},
    {"LANGUAGE=en does not count", {"LANG=ja_JP.UTF-8", "LANGUAGE=en"}, Shown::kJapaneseUtf8},
    {"LC_MESSAGES=ja_JP.UTF-8 over LANG",
     {"LANG=C.UTF-8", "LC_MESSAGES=ja_JP.UTF-8"},
     Shown::kJapaneseUtf8},
    {"LC_MESSAGES=en_US.UTF-8 over LANG",
     {"LANG=ja_JP.UTF-8", "LC_MESSAGES=en_US.UTF-8"},
     Shown::kEnglish},
    {"LC_ALL=C over LANG", {"LC_ALL=C", "LANG=ja_JP.UTF-8"}, Shown::kEnglish},
    {"LANG=ja_JP.SJIS: Japanese as always", {"LANG=ja_JP.SJIS"}, Shown::kJapaneseShiftJis},
};

// Names handed to RunOptions::unsetVariables, so that the locale of the machine that runs the
// tests cannot change an expected text. LC_CTYPE is in the list although no row sets it. The rows
// set some of these same names again through environment, so they count on the removal coming
// before the additions.
const std::vector<std::string> kLocaleVariables = {"LC_ALL", "LC_CTYPE", "LC_MESSAGES", "LANG",
                                                   "LANGUAGE"};

// One failure: how to bring it about, and what standard error shows, to a
// terminal in each language (UTF-8) and to a pipe. WORK stands for the
// work directory.
struct Failure {
  // Label for SCOPED_TRACE; it tells which entry failed and plays no part in the run.
  const char* what;
  // Runs on a work directory that Clear has just emptied, and once for each run of the entry, so
  // it must be repeatable. An ASSERT inside it leaves the lambda but not RunFailure: the failure
  // is recorded and the tool is still run.
  std::function<void()> setUp;
  std::vector<std::string> args;
  // Set for the entries whose outcome hangs on permission bits. Root passes such checks whatever
  // the mode says, so when the tests run as root the tool would open the file all the same.
  bool unprivileged;
  // Empty in the entries that need no limit; the file-size entry sets 300000.
  std::optional<uint64_t> fileSizeLimit;
  // Expected exit status, the same in any locale and with pipes. In this table 1 goes with a set
  // that is not named, not opened or the same file as the output, 2 with an output that could not
  // be written, and 3 with a disk left blank for want of a file.
  int status;
  // The bytes of the two streams when both are pipes. pipeOut is also what standard output must
  // hold when standard error alone is a terminal, and pipeErr what standard error must hold when
  // standard output alone is one. pipeErr can be empty where a terminal is told a good deal, as
  // for an empty loader file.
  std::string pipeOut, pipeErr;
  // The whole of standard error on a terminal, first line and hints together, compared byte for
  // byte once WithWork has filled in the directory.
  std::string english, japanese;
  // What a Japanese terminal that is not UTF-8 shows, where that is not the
  // Japanese form: the form that pipes carry, for the texts that have one.
  std::string japaneseNotUtf8{};
};

// Adds to ToolTest a table of failures and a way to run one entry of it in a fresh work directory.
// The two table tests go through RunFailure; the loader-length test calls Clear itself, and the
// other tests set up their own files and options.
class TerminalHintsTest : public ToolTest {
 protected:
  // Empties the work directory between the runs of one test, so that no output, loader file or
  // directory of the run before changes what the tool says next. The mode is set first, because
  // entries cannot be removed from a directory that its owner may not write to.
  void Clear() {
    ASSERT_EQ(chmod(work.c_str(), 0755), 0);
    // remove_all and not remove, since some setups create directories, such as SETS or an IPL2.BIN
    // that is one.
    for (const std::string& name : Listing()) std::filesystem::remove_all(PathOf(name));
  }
  // Fills in the place of the work directory. The text is taken by value, so the table entry keeps
  // its WORK for the next run, and a text without the word comes back unchanged.
  std::string WithWork(std::string text) const {
    // The path with its symbolic links resolved, so the expected line names the real directory
    // even if the temporary directory is reached through a link.
    const std::string workPath = std::filesystem::canonical(work).string();
    for (size_t at; (at = text.find("WORK")) != std::string::npos;) {
      // 4 is the length of the word WORK. The loop goes round again until find reports no more of
      // them.
      text.replace(at, 4, workPath);
    }
    return text;
  }
  // Runs one entry from a clean start: empty the directory, set up the files and modes, run the
  // tool with the given locale, then put the directory mode back. The caller compares the result,
  // since the right text depends on the terminal and the locale.
  ToolRun RunFailure(const Failure& failure, Terminal terminal,
                     const std::vector<std::string>& variables) {
    Clear();
    // Has to follow Clear, which would delete the files again, and has to be the last step to
    // touch the directory, since a setup may leave it with a mode of its own.
    failure.setUp();
    RunOptions options;
    options.terminal = terminal;
    // Taken out in each run, also when the caller's variables name one of them, so that the
    // caller's list alone decides the language.
    options.unsetVariables = kLocaleVariables;
    options.environment = variables;
    options.unprivileged = failure.unprivileged;
    options.fileSizeLimit = failure.fileSizeLimit;
    ToolRun run = Run(failure.args, options);
    // A setup may leave the directory at 0555 or 0777; this returns it to the mode that Clear also
    // sets. It is an EXPECT because an ASSERT returns without a value, which a function that
    // returns a ToolRun cannot do.
    EXPECT_EQ(chmod(work.c_str(), 0755), 0);
    return run;
  }
  std::vector<Failure> Failures();
};

// First line of the terminal form. Entries use it for english, while pipeErr has kCannotOpen in
// the same place, so the two can differ without touching each other.
const std::string kEnCannotOpen = "The file cannot be opened.\n";
// Ends in an ASCII full stop, unlike the Japanese reasons and hints, which end in "。". The
// comparison is byte for byte, so the difference matters.
const std::string kJaCannotOpen = "ファイルをオープンできません.\n";
// The % is the place for a file name, filled by Named; it is no printf format.
const std::string kEnWriteDenied = "cannot write %: permission denied\n";
const std::string kJaWriteDenied = "% を書き込めません: アクセス権がありません。\n";
// Last line of the expected text where a loader file is missing, empty or short. It is left out
// where the loader file is there but unreadable or a directory, since knowing what it must hold
// would not help.
const std::string kEnLoaderPointer =
    "hint: what the boot loader is and must hold: see \"The boot loader: IPL.BIN and "
    "IPL2.BIN\" in man qdf4game (or README)\n";
const std::string kJaLoaderPointer =
    "ヒント: ブートローダについては、man qdf4game (または README) の"
    "「ブートローダ: IPL.BIN と IPL2.BIN」を見てください。\n";

// The end of the hints of a blank disk for want of IPL2.BIN in the work
// directory.
const std::string kEnIpl2MissingHere =
    "looked for in WORK (the current directory)\n"
    "IPL2.BIN: missing\n"
    "hint: put the missing files there and run again\n" +
    kEnLoaderPointer;
// Holds WORK like its English counterpart, so a text built from it must go through WithWork before
// it is compared.
const std::string kJaIpl2MissingHere =
    "探した場所: WORK (カレントディレクトリ)\n"
    "IPL2.BIN: ありません\n"
    "ヒント: 足りないファイルを置いて、もう一度実行してください。\n" +
    kJaLoaderPointer;

// Puts a name in the place of the first %. The text must hold one: without it find gives npos and
// replace throws std::out_of_range. Named(kEnWriteDenied, "GAME1") gives "cannot write GAME1:
// permission denied" and the line end.
std::string Named(std::string text, const std::string& name) {
  return text.replace(text.find('%'), 1, name);
}

// Builds the table in parts: the main list, the loader files, the command lines, and two
// permission entries. The setups hold the disk images by copy, so they stay valid after this
// returns, but they also hold this, so the table must not outlive the test object. Members are
// filled by position, in the order in which Failure declares them.
std::vector<Failure> TerminalHintsTest::Failures() {
  // A set of one image, which the entries below expect to be found as Disk B; their standard
  // output is DiskBLines(1) or starts with DiskBFound(1).
  const Bytes diskB = fixture::BuildFile({fixture::SourceDisk(1, 1)});
  // Two images, neither of them expected to be taken for Disk B. The number shows in the texts as
  // "(images read: 2)", so changing the list means changing them too.
  const Bytes noDiskB = fixture::BuildFile({fixture::SourceDisk(2, 0), fixture::SourceDisk(3, 0)});
  // ESC followed by [2J, which clears the screen of an ANSI terminal if it is printed raw. The
  // expected text holds the four visible characters \x1b in place of the ESC byte and leaves the
  // rest of the name alone.
  const std::string escapeName = "d\x1b[2J";
  std::vector<Failure> failures = {
      {"no such set",
       [] {},
       {"nothere.d88"},
       false,
       {},
       1,
       "",
       kCannotOpen,
       kEnCannotOpen + "cannot open nothere.d88: no such file or directory\n",
       kJaCannotOpen + "nothere.d88 を開けません: そのようなファイルはありません。\n"},
      {"an option that is none",
       [] {},
       {"-v"},
       false,
       {},
       1,
       "",
       kCannotOpen,
       kEnCannotOpen + "cannot open -v: no such file or directory\n" +
           "hint: the only options are --help, --version and --list\n",
       kJaCannotOpen + "-v を開けません: そのようなファイルはありません。\n" +
           "ヒント: オプションは --help、--version、--list だけです。\n"},
      {"the set is a directory",
       [this] { std::filesystem::create_directory(PathOf("SETS")); },
       {"SETS"},
       false,
       {},
       1,
       "",
       kCannotOpen,
       kEnCannotOpen + "cannot open SETS: it is a directory; name the D88 file in it\n",
       kJaCannotOpen +
           "SETS を開けません: ディレクトリです。その中の D88 ファイルを指定してください。\n"},
      {"the set is a FIFO",
       [this] { ASSERT_EQ(mkfifo(PathOf("PIPE.D88").c_str(), 0644), 0); },
       {"PIPE.D88"},
       false,
       {},
       1,
       "",
       kCannotOpen,
       kEnCannotOpen +
           "cannot open PIPE.D88: a pipe or device cannot be read as a set; save it to a file "
           "first\n",
       kJaCannotOpen + "PIPE.D88 を開けません: パイプやデバイスはセットとして読めません。"
                       "ファイルに保存してください。\n"},
      {"the set cannot be read",
       [this, diskB] {
         OpenWorkDirTo(false);
         Put("SOURCE.D88", diskB);
         // Mode 0 is set after Put has written the file. The entry also asks for an unprivileged
         // run, without which root would read the file despite the mode.
         ASSERT_EQ(chmod(PathOf("SOURCE.D88").c_str(), 0), 0);
       },
       {"SOURCE.D88"},
       true,
       {},
       1,
       "",
       kCannotOpen,
       kEnCannotOpen + "cannot open SOURCE.D88: permission denied\n",
       kJaCannotOpen + "SOURCE.D88 を開けません: アクセス権がありません。\n"},
      {"a name with an escape sequence, escaped",
       [this, escapeName] {
         // The directory must exist, because the system looks it up before it follows the "..".
         // With it the odd path leads to QDF4GAME.D88 in the work directory; without it the path
         // would lead nowhere and the failure would be another one.
         std::filesystem::create_directory(PathOf(escapeName));
         // The file must be there for the two names to be one file. Its ten zero bytes are no
         // disk, and the expected text does not speak of that: the clash of names is what is told.
         Put("QDF4GAME.D88", Bytes(10, 0));
       },
       {escapeName + "/../QDF4GAME.D88"},
       false,
       {},
       1,
       "",
       SameFile(escapeName + "/../QDF4GAME.D88", "QDF4GAME.D88"),
       "d\\x1b[2J/../QDF4GAME.D88 is the same file as the output QDF4GAME.D88.\n"
       "hint: rename the set or move it to another directory, then run again\n",
       "d\\x1b[2J/../QDF4GAME.D88 は出力ファイル QDF4GAME.D88 と同じファイルです.\n"
       "ヒント: セットの名前を変えるか、ほかのディレクトリに移して、もう一度実行してください。\n"},
      {"no D88 set, a loader file of another letter case",
       [this] {
         // The eight bytes of the PNG signature, enough to be a file of another kind that opens
         // without trouble.
         Put("NOTASET.PNG", Text("\x89PNG\r\n\x1a\n"));
         // Of the right size, so the name is the one thing wrong with it. The entry needs a file
         // system that tells upper from lower case; elsewhere this file would be found as IPL.BIN.
         Put("ipl.bin", Bytes(256, 1));
         Put("IPL2.BIN", Bytes(512, 2));
       },
       {"NOTASET.PNG"},
       false,
       {},
       3,
       "",
       FileNotFound("IPL.BIN") + FileNotFound("GAME1") + FileNotFound("GAME2"),
       // Called what it is, and no search for GAME1 and GAME2 in its place.
       "IPL.BIN not found.\nGAME1 not found.\nGAME2 not found.\n"
       "NOTASET.PNG is not a D88 file, so it holds none of the game's disks\n"
       "hint: run it on the D88 file that holds the game's disks (the set)\n"
       "QDF4GAME.D88 is a blank disk: nothing was written into it\n"
       "looked for in WORK (the current directory)\n"
       "IPL.BIN: missing\n"
       "hint: ipl.bin is there; rename it to IPL.BIN (names are case-sensitive)\n"
       "hint: put the missing files there and run again\n" +
           kEnLoaderPointer,
       "IPL.BIN ファイルが見つかりません.\nGAME1 ファイルが見つかりません.\n"
       "GAME2 ファイルが見つかりません.\n"
       "NOTASET.PNG は D88 ファイルではないので、ゲームのディスクは入っていません。\n"
       "ヒント: ゲームのディスクが入った D88 ファイル (セット) を指定して実行してください。\n"
       "QDF4GAME.D88 は空のディスクのままです。\n"
       "探した場所: WORK (カレントディレクトリ)\n"
       "IPL.BIN: ありません\n"
       "ヒント: ipl.bin があります。名前を IPL.BIN に変えてください "
       "(大文字と小文字を区別します)。\n"
       "ヒント: 足りないファイルを置いて、もう一度実行してください。\n" +
           kJaLoaderPointer},
      {"no Disk B, the programs of an earlier run",
       [this, noDiskB] {
         // With the loader whole and both programs present, nothing is missing for the disk. That
         // is why the status is 0 and pipes see plain success, while a terminal is told that the
         // programs did not come from this set.
         PutBootLoader();
         Put("GAME1", Bytes(100, 3));
         Put("GAME2", Bytes(100, 4));
         Put("SOURCE.D88", noDiskB);
       },
       {"SOURCE.D88"},
       false,
       {},
       0,
       kImageWritten,
       "",
       "no image of the set was recognised as Disk B (images read: 2)\n"
       "QDF4GAME.D88 holds the GAME1 and GAME2 left by an earlier run\n",
       "セットのイメージはどれも Disk B と認識されませんでした (読み込んだイメージ: 2 枚)。\n"
       "QDF4GAME.D88 には以前の実行で残った GAME1 と GAME2 が入っています。\n"},
      {"no D88 set, the programs of an earlier run",
       [this] {
         // The same files as in the entry before, so the kind of the set is the one difference: a
         // text file brings the "is not a D88 file" lines in place of the count of images.
         PutBootLoader();
         Put("GAME1", Bytes(100, 3));
         Put("GAME2", Bytes(100, 4));
         Put("notes.txt", Text("a list of things to do\n"));
       },
       {"notes.txt"},
       false,
       {},
       0,
       kImageWritten,
       "",
       "notes.txt is not a D88 file, so it holds none of the game's disks\n"
       "hint: run it on the D88 file that holds the game's disks (the set)\n"
       "QDF4GAME.D88 holds the GAME1 and GAME2 left by an earlier run\n",
       "notes.txt は D88 ファイルではないので、ゲームのディスクは入っていません。\n"
       "ヒント: ゲームのディスクが入った D88 ファイル (セット) を指定して実行してください。\n"
       "QDF4GAME.D88 には以前の実行で残った GAME1 と GAME2 が入っています。\n"},
      {"an empty loader file",
       [this, diskB] {
         PutBootLoader();
         // Written over the whole IPL2.BIN that PutBootLoader made. An empty file is not a missing
         // one: pipes get status 3 with nothing on standard error, so the reason is visible on a
         // terminal alone.
         Put("IPL2.BIN", {});
         Put("SOURCE.D88", diskB);
       },
       {"SOURCE.D88"},
       false,
       {},
       3,
       DiskBLines(1),
       "",
       "IPL2.BIN is empty; it must hold the next 512 bytes of the boot loader (sectors 2 and 3 "
       "of the first track)\n"
       "QDF4GAME.D88 is a blank disk: nothing was written into it\n"
       "looked for in WORK (the current directory)\n"
       "IPL2.BIN: empty\n"
       "hint: put the missing files there and run again\n" +
           kEnLoaderPointer,
       "IPL2.BIN は空です。ブートローダの続きの 512 バイト (最初のトラックのセクタ 2 と 3) "
       "が入っていなければなりません。\n"
       "QDF4GAME.D88 は空のディスクのままです。\n"
       "探した場所: WORK (カレントディレクトリ)\n"
       "IPL2.BIN: 空です\n"
       "ヒント: 足りないファイルを置いて、もう一度実行してください。\n" +
           kJaLoaderPointer},
      {"an earlier disk replaced by a blank one",
       [this, diskB] {
         PutBootLoader();
         // PutBootLoader makes both loader files, and taking one away leaves IPL.BIN as the good
         // one. The expected text then lists IPL2.BIN alone.
         std::filesystem::remove(PathOf("IPL2.BIN"));
         // As long as a disk that the tool writes. This file is what brings the line about the
         // earlier disk being replaced; entries that end in a blank disk without one beforehand do
         // not expect that line.
         Put("QDF4GAME.D88", Bytes(348848, 5));
         Put("SOURCE.D88", diskB);
       },
       {"SOURCE.D88"},
       false,
       {},
       3,
       DiskBLines(1),
       FileNotFound("IPL2.BIN"),
       "IPL2.BIN not found.\n"
       "QDF4GAME.D88 is a blank disk: nothing was written into it\n"
       "the earlier QDF4GAME.D88 was replaced by this blank disk; with IPL.BIN and IPL2.BIN "
       "where they are looked for (below), the next run makes a whole disk "
       "again\n" +
           kEnIpl2MissingHere,
       "IPL2.BIN ファイルが見つかりません.\n"
       "QDF4GAME.D88 は空のディスクのままです。\n"
       "以前の QDF4GAME.D88 はこの空のディスクに置き換わりました。IPL.BIN と IPL2.BIN "
       "を下の探した場所に置けば、次の実行でまた完全なディスクができます。\n" +
           kJaIpl2MissingHere},
      {"a loader file that cannot be read",
       [this, diskB] {
         OpenWorkDirTo(false);
         PutBootLoader();
         Put("SOURCE.D88", diskB);
         // Pipes are told "not found" as for a missing file; the terminal's list gives the real
         // state, "not readable", with a hint about permissions in place of the one about missing
         // files.
         ASSERT_EQ(chmod(PathOf("IPL.BIN").c_str(), 0), 0);
         // The unprivileged user must still be able to create the outputs here. Otherwise the run
         // would fail on writing, with status 2, and not on the loader file, with status 3. It
         // comes last so that nothing before it changes the mode again.
         ASSERT_EQ(chmod(work.c_str(), 0777), 0);
       },
       {"SOURCE.D88"},
       true,
       {},
       3,
       DiskBLines(1),
       FileNotFound("IPL.BIN"),
       "IPL.BIN not found.\n"
       "QDF4GAME.D88 is a blank disk: nothing was written into it\n"
       "looked for in WORK (the current directory)\n"
       "IPL.BIN: not readable (permission denied)\n"
       "hint: make the unreadable files readable to you and run again\n",
       "IPL.BIN ファイルが見つかりません.\n"
       "QDF4GAME.D88 は空のディスクのままです。\n"
       "探した場所: WORK (カレントディレクトリ)\n"
       "IPL.BIN: 読めません (アクセス権がありません)\n"
       "ヒント: 読めないファイルを読めるようにして、もう一度実行してください。\n"},
      {"a loader file that is a directory, another missing",
       [this, diskB] {
         // Written by hand and not by PutBootLoader, which would leave a file named IPL2.BIN in
         // the way of the directory made next.
         Put("IPL.BIN", Bytes(256, 1));
         std::filesystem::create_directory(PathOf("IPL2.BIN"));
         // A set of one image, hence "(images read: 1)" in the expected text.
         Put("NODISKB.D88", fixture::BuildFile({fixture::SourceDisk(2, 0)}));
         // GAME1 is there and GAME2 is not, so GAME2 alone joins the list. One file missing and
         // one directory in the way bring both closing hints, the one for missing files first.
         Put("GAME1", Bytes(100, 3));
       },
       {"NODISKB.D88"},
       false,
       {},
       3,
       "",
       FileNotFound("IPL2.BIN") + FileNotFound("GAME2"),
       "IPL2.BIN not found.\nGAME2 not found.\n"
       "no image of the set was recognised as Disk B (images read: 1)\n"
       "QDF4GAME.D88 is a blank disk: nothing was written into it\n"
       "looked for in WORK (the current directory)\n"
       "IPL2.BIN: a directory, not a file\n"
       "GAME2: missing\n"
       "GAME1 and GAME2 are written only when a Disk B is found\n"
       "hint: put the missing files there and run again\n"
       "hint: move the directories aside, put the files in their place and run again\n",
       "IPL2.BIN ファイルが見つかりません.\nGAME2 ファイルが見つかりません.\n"
       "セットのイメージはどれも Disk B と認識されませんでした (読み込んだイメージ: 1 枚)。\n"
       "QDF4GAME.D88 は空のディスクのままです。\n"
       "探した場所: WORK (カレントディレクトリ)\n"
       "IPL2.BIN: ファイルではなくディレクトリです\n"
       "GAME2: ありません\n"
       "GAME1 と GAME2 は Disk B が見つかったときにだけ書き出されます。\n"
       "ヒント: 足りないファイルを置いて、もう一度実行してください。\n"
       "ヒント: ディレクトリをどけてファイルを置き、もう一度実行してください。\n"},
      {"the file-size limit",
       [this, diskB] {
         // Loader and set are whole, so the limit of 300000 bytes is the one obstacle. It lies
         // below the 348,848 bytes of the disk, while the cut programs fit: standard output still
         // holds DiskBLines(1), and only QDF4GAME.D88 is named as not written.
         PutBootLoader();
         Put("SOURCE.D88", diskB);
       },
       {"SOURCE.D88"},
       false,
       300000,
       2,
       DiskBLines(1),
       kWriteFailed,
       "The file could not be written.\n"
       "cannot write QDF4GAME.D88: the file size limit was reached\n",
       "ファイルの書き込みに失敗しました.\n"
       "QDF4GAME.D88 を書き込めません: ファイルサイズの上限を超えます。\n"},
  };
  // A loader file shorter than its sectors, or empty: said before the run
  // tells what it made, and a disk made with it is not said to boot.
  const std::string enMadeShort =
      "QDF4GAME.D88 was made with a short boot loader, so it may not boot\n"
      "hint: put an IPL.BIN of 256 bytes and an IPL2.BIN of 512 bytes there and run again\n" +
      kEnLoaderPointer;
  // Like enMadeShort, added only to entries that end with status 0. A short loader file beside a
  // missing one leaves the disk blank, and a blank disk gets its own explanation.
  const std::string jaMadeShort =
      "QDF4GAME.D88 は短いブートローダで作ったので、起動しないかもしれません。\n"
      "ヒント: 256 バイトの IPL.BIN と 512 バイトの IPL2.BIN を置いて、"
      "もう一度実行してください。\n" +
      kJaLoaderPointer;
  std::vector<Failure> loaders = {
      {"a short IPL.BIN after a Disk B, whose sectors the run used",
       [this, diskB] {
         PutBootLoader();
         // 100 bytes over the whole file of 256, which leaves 256 - 100 = 156 bytes for the
         // warning. With a Disk B those bytes are said to keep program data; in the run below
         // without one they are said to stay zero.
         Put("IPL.BIN", Bytes(100, 1));
         Put("SOURCE.D88", diskB);
       },
       {"SOURCE.D88"},
       false,
       {},
       0,
       DiskBLines(1) + kImageWritten,
       "",
       "warning: IPL.BIN holds only 100 of the 256 bytes it is for; the other 156 bytes on the "
       "disk keep bytes of the programs this run cut, not loader code\n" +
           enMadeShort,
       "警告: IPL.BIN は 100 バイトしかありません (256 バイト必要です)。"
       "ディスク上でその後に続く 156 バイトには、ブートローダではなく、"
       "この実行で切り出したプログラムのデータが残ります。\n" +
           jaMadeShort},
      {"a Disk B behind a header of an odd media type, no IPL2.BIN: a set all the same",
       [this] {
         PutBootLoader();
         std::filesystem::remove(PathOf("IPL2.BIN"));
         // The same image as in diskB but for the media type. The expected text must not say that
         // the file is no D88 file, and IPL2.BIN is taken away so that the run ends in an
         // explanation where such a line could appear.
         fixture::DiskImage odd = fixture::SourceDisk(1, 1);
         odd.mediaType = 0x05;
         Put("SOURCE.D88", fixture::BuildFile({odd}));
       },
       {"SOURCE.D88"},
       false,
       {},
       3,
       DiskBLines(1),
       FileNotFound("IPL2.BIN"),
       "IPL2.BIN not found.\n"
       "QDF4GAME.D88 is a blank disk: nothing was written into it\n" +
           kEnIpl2MissingHere,
       "IPL2.BIN ファイルが見つかりません.\n"
       "QDF4GAME.D88 は空のディスクのままです。\n" +
           kJaIpl2MissingHere},
      {"a short IPL.BIN and no IPL2.BIN: the disk stays blank",
       [this, diskB] {
         PutBootLoader();
         Put("IPL.BIN", Bytes(100, 1));
         // Without IPL2.BIN nothing is written into the disk, so the warning stops after "it is
         // for" and says nothing about the other 156 bytes.
         std::filesystem::remove(PathOf("IPL2.BIN"));
         Put("SOURCE.D88", diskB);
       },
       {"SOURCE.D88"},
       false,
       {},
       3,
       DiskBLines(1),
       FileNotFound("IPL2.BIN"),
       "IPL2.BIN not found.\n"
       "warning: IPL.BIN holds only 100 of the 256 bytes it is for\n"
       "QDF4GAME.D88 is a blank disk: nothing was written into it\n" +
           kEnIpl2MissingHere,
       "IPL2.BIN ファイルが見つかりません.\n"
       "警告: IPL.BIN は 100 バイトしかありません (256 バイト必要です)。\n"
       "QDF4GAME.D88 は空のディスクのままです。\n" +
           kJaIpl2MissingHere},
      {"a short IPL2.BIN in a run that read no sector there",
       [this, noDiskB] {
         PutBootLoader();
         // 300 of 512 bytes leave 512 - 300 = 212. The set holds no Disk B, so the text says that
         // the rest stays zero.
         Put("IPL2.BIN", Bytes(300, 2));
         // Both programs must be there for the disk to be made from this set. Without them the run
         // would end with status 3 and a blank disk, and the short-loader lines would not be
         // reached.
         Put("GAME1", Bytes(100, 3));
         Put("GAME2", Bytes(100, 4));
         Put("SOURCE.D88", noDiskB);
       },
       {"SOURCE.D88"},
       false,
       {},
       0,
       kImageWritten,
       "",
       "warning: IPL2.BIN holds only 300 of the 512 bytes it is for; the other 212 bytes on the "
       "disk stay zero bytes\n"
       "no image of the set was recognised as Disk B (images read: 2)\n"
       "QDF4GAME.D88 holds the GAME1 and GAME2 left by an earlier run\n" +
           enMadeShort,
       "警告: IPL2.BIN は 300 バイトしかありません (512 バイト必要です)。"
       "ディスク上でその後に続く 212 バイトは 0 のままです。\n"
       "セットのイメージはどれも Disk B と認識されませんでした (読み込んだイメージ: 2 枚)。\n"
       "QDF4GAME.D88 には以前の実行で残った GAME1 と GAME2 が入っています。\n" +
           jaMadeShort},
      {"an empty IPL.BIN",
       [this, diskB] {
         PutBootLoader();
         // The counterpart of the empty IPL2.BIN above: the sentence names the other sector and
         // size, and the rest of the text differs by the file name alone.
         Put("IPL.BIN", {});
         Put("SOURCE.D88", diskB);
       },
       {"SOURCE.D88"},
       false,
       {},
       3,
       DiskBLines(1),
       "",
       "IPL.BIN is empty; it must hold the first 256 bytes of the boot loader (sector 1 of the "
       "first track)\n"
       "QDF4GAME.D88 is a blank disk: nothing was written into it\n"
       "looked for in WORK (the current directory)\n"
       "IPL.BIN: empty\n"
       "hint: put the missing files there and run again\n" +
           kEnLoaderPointer,
       "IPL.BIN は空です。ブートローダの最初の 256 バイト (最初のトラックのセクタ 1) "
       "が入っていなければなりません。\n"
       "QDF4GAME.D88 は空のディスクのままです。\n"
       "探した場所: WORK (カレントディレクトリ)\n"
       "IPL.BIN: 空です\n"
       "ヒント: 足りないファイルを置いて、もう一度実行してください。\n" +
           kJaLoaderPointer},
  };
  // Where an entry stands in the table does not matter, since each run starts from a cleared
  // directory.
  failures.insert(failures.end(), loaders.begin(), loaders.end());

  // The command line: no set, and names after the set, which the run does
  // not read.
  std::vector<Failure> commandLines = {
      {"no set named",
       [] {},
       {},
       false,
       {},
       1,
       "",
       "Usage: " + ToolPath() + " [QDF4 D88file]\n",
       "Usage: qdf4game D88FILE\n"
       "hint: name the set's D88 file, as in: qdf4game GAMESET.D88\n"
       "hint: more with: qdf4game --help\n",
       "使い方: qdf4game D88FILE\n"
       "ヒント: セットの D88 ファイルを指定してください。例: qdf4game GAMESET.D88\n"
       "ヒント: 詳しくは qdf4game --help を見てください。\n",
       "Usage: qdf4game [QDF4 D88file]\n"
       "ヒント: セットの D88 ファイルを指定してください。例: qdf4game GAMESET.D88\n"
       "ヒント: 詳しくは qdf4game --help を見てください。\n"},
      {"a name with a space that the shell split",
       [this, diskB] { Put("my set.d88", diskB); },
       {"my", "set.d88"},
       false,
       {},
       1,
       "",
       kCannotOpen,
       kEnCannotOpen + "cannot open my: no such file or directory\n" +
           "set.d88 was ignored: only the first name is read as the set\n"
           "hint: quote a name that holds spaces: qdf4game \"my set.d88\"\n",
       kJaCannotOpen + "my を開けません: そのようなファイルはありません。\n" +
           "set.d88 は無視しました (セットとして読むのは最初の名前だけです)。\n"
           "ヒント: 空白を含む名前は、qdf4game \"my set.d88\" のように引用符で囲んでください。\n"},
      {"three sets named, the first one made",
       [this, diskB] {
         // OTHER.D88 exists and THIRD.D88 does not, yet both get the same line, as neither is
         // opened. These names hold no space, so the closing hint is about one set a run and not
         // about quoting, as it is for "my set.d88".
         PutBootLoader();
         Put("SOURCE.D88", diskB);
         Put("OTHER.D88", diskB);
       },
       {"SOURCE.D88", "OTHER.D88", "THIRD.D88"},
       false,
       {},
       0,
       DiskBLines(1) + kImageWritten,
       "",
       "OTHER.D88 was ignored: only the first name is read as the set\n"
       "THIRD.D88 was ignored: only the first name is read as the set\n"
       "hint: the tool reads one set a run; run it once for each set\n",
       "OTHER.D88 は無視しました (セットとして読むのは最初の名前だけです)。\n"
       "THIRD.D88 は無視しました (セットとして読むのは最初の名前だけです)。\n"
       "ヒント: 一度に読むセットは一つです。セットごとに実行してください。\n"},
  };
  failures.insert(failures.end(), commandLines.begin(), commandLines.end());

  // A directory that the run cannot write into: every output is refused for
  // the same reason, which is told once, with the directory.
  Failure readOnly = {"a directory that cannot be written into",
                      [this, diskB] {
                        // The files are put in place while the directory can still be written to
                        // by its owner; the chmod below would stop that for a test process that is
                        // not root.
                        PutBootLoader();
                        Put("SOURCE.D88", diskB);
                        OpenWorkDirTo(false);
                        // 0555 lets the other user enter the directory and read the set and the
                        // loader, but create nothing. The run thus gets as far as its outputs
                        // before it fails.
                        ASSERT_EQ(chmod(work.c_str(), 0555), 0);
                      },
                      {"SOURCE.D88"},
                      true,
                      {},
                      2,
                      DiskBFound(1),
                      "",
                      "",
                      ""};
  // The outputs in the order in which the run tries them, with the line that standard output gets
  // for each. The line comes although the file is refused, but a .BIN line ends without
  // kWithHeader, which the next entry expects after one that was written. The disk has no such
  // line.
  const std::pair<const char*, std::string> outputs[] = {{"GAME1", kCutGame1 + "\n"},
                                                         {"GAME1.BIN", kCutGame1Bin + "\n"},
                                                         {"GAME2", kCutGame2 + "\n"},
                                                         {"GAME2.BIN", kCutGame2Bin + "\n"},
                                                         {"QDF4GAME.D88", ""}};
  // Adds one refusal for each of the five outputs to all four expected texts. pipeOut starts from
  // DiskBFound(1); the other three start empty.
  for (const auto& [name, cutLine] : outputs) {
    readOnly.pipeOut += cutLine;
    readOnly.pipeErr += kCannotOpen;
    readOnly.english += kEnCannotOpen;
    readOnly.japanese += kJaCannotOpen;
    // The reason and the next step once, after the first output.
    if (readOnly.english == kEnCannotOpen) {
      // The condition holds in the first pass alone, when english is a single kEnCannotOpen. The
      // finished text is therefore one first line, the reason, the hint, and then four more first
      // lines.
      readOnly.english +=
          "cannot write in WORK (the current directory): permission denied\n"
          "hint: run it in a directory that you can write to (your home directory, say), or "
          "make this one writable to you\n";
      // Extended under the test on the English text, so the explanation stands at the same place
      // in both languages.
      readOnly.japanese +=
          "WORK (カレントディレクトリ) に書き込めません: アクセス権がありません。\n"
          "ヒント: 書き込めるディレクトリ (ホームディレクトリなど) で実行するか、"
          "このディレクトリに書き込めるようにしてください。\n";
    }
  }
  // Added after the loop, since push_back copies the entry as it is at that moment.
  failures.push_back(readOnly);

  // Outputs of an earlier run that the user may not write, in a directory
  // that they may: the files stand in the way, not the directory.
  Failure readOnlyFiles = {"outputs that cannot be written, in a directory that can",
                           [this, diskB] {
                             PutBootLoader();
                             Put("SOURCE.D88", diskB);
                             // GAME1 and QDF4GAME.D88 are the two outputs that stand in the way;
                             // the other three do not exist yet and can be created. That gives two
                             // refusals in pipeErr. On a terminal both files get their reason, but
                             // the hint comes once, after the first.
                             Put("GAME1", Bytes(100, 3));
                             Put("QDF4GAME.D88", Bytes(100, 5));
                             // Read-only for everyone, the owner included. It comes after Put,
                             // which has to write the file first.
                             ASSERT_EQ(chmod(PathOf("GAME1").c_str(), 0444), 0);
                             ASSERT_EQ(chmod(PathOf("QDF4GAME.D88").c_str(), 0444), 0);
                             OpenWorkDirTo(false);
                             // Anyone may create files here, so a refusal must come from the files
                             // themselves. This is what sets the entry apart from the one with the
                             // directory at 0555.
                             ASSERT_EQ(chmod(work.c_str(), 0777), 0);
                           },
                           {"SOURCE.D88"},
                           true,
                           {},
                           2,
                           DiskBFound(1) + kCutGame1 + "\n" + kCutGame1Bin + kWithHeader +
                               kCutGame2 + "\n" + kCutGame2Bin + kWithHeader,
                           kCannotOpen + kCannotOpen,
                           kEnCannotOpen + Named(kEnWriteDenied, "GAME1") +
                               "hint: remove the files that cannot be written, or make them "
                               "writable, and run again\n"
                               "GAME1 is still the earlier file of that name, not one cut from "
                               "this set\n" +
                               kEnCannotOpen + Named(kEnWriteDenied, "QDF4GAME.D88"),
                           kJaCannotOpen + Named(kJaWriteDenied, "GAME1") +
                               "ヒント: 書き込めないファイルを削除するか書き込めるようにして、"
                               "もう一度実行してください。\n"
                               "GAME1 は以前からあるファイルのままです。"
                               "このセットから切り出したものではありません。\n" +
                               kJaCannotOpen + Named(kJaWriteDenied, "QDF4GAME.D88")};
  failures.push_back(readOnlyFiles);
  return failures;
}

// Runs the whole table under each locale and compares status, standard output and standard error.
// The expected text is chosen by language, gets its directory filled in, and is turned into
// Shift_JIS last where the locale asks for it.
TEST_F(TerminalHintsTest, EachFailureInEachLocale) {
  if (TargetIsWindows()) GTEST_SKIP() << "a Windows console takes its language from Windows";
  for (const Failure& failure : Failures()) {
    SCOPED_TRACE(failure.what);
    for (const LocaleCase& locale : kLocales) {
      SCOPED_TRACE(locale.what);
      // Standard error is the terminal; standard output stays a pipe.
      ToolRun run = RunFailure(failure, Terminal::kStderr, locale.variables);
      EXPECT_EQ(run.status, failure.status);
      // The same bytes in any locale: standard output is a pipe here, so a Japanese terminal on
      // standard error must not change it.
      EXPECT_TRUE(SameBytes(run.out, failure.pipeOut));
      std::string expected =
          WithWork(locale.shown == Shown::kEnglish ? failure.english : failure.japanese);
      if (locale.shown == Shown::kJapaneseShiftJis) {
        // Replaces a text that WithWork has already treated, so japaneseNotUtf8 must not hold
        // WORK. The entry without a set is the one that fills it.
        if (!failure.japaneseNotUtf8.empty()) expected = failure.japaneseNotUtf8;
        // Has to be the last step, because the replacements before it work on UTF-8 text.
        expected = fixture::SystemShiftJis(expected);
      }
      EXPECT_TRUE(SameBytes(run.err, expected));
    }
  }
}

// Pipes get what they always got, whatever the locale; a terminal on
// standard output alone gets no hints, which belong to standard error.
TEST_F(TerminalHintsTest, PipesKeepTheirBytesAndGetNoHints) {
  if (TargetIsWindows()) GTEST_SKIP() << "a Windows console takes its language from Windows";
  for (const Failure& failure : Failures()) {
    SCOPED_TRACE(failure.what);
    // One Japanese locale, one English one in UTF-8 and one plain C: if any language or encoding
    // leaked into a pipe, at least one of them would differ from pipeErr.
    for (const char* locale : {"LC_ALL=ja_JP.UTF-8", "LC_ALL=C.UTF-8", "LC_ALL=C"}) {
      SCOPED_TRACE(locale);
      ToolRun run = RunFailure(failure, Terminal::kNone, {locale});
      EXPECT_EQ(run.status, failure.status);
      EXPECT_TRUE(SameBytes(run.out, failure.pipeOut));
      EXPECT_TRUE(SameBytes(run.err, failure.pipeErr));
      // A second run from a fresh setup. Its status and standard output are not compared; the
      // point is that standard error, still a pipe, stays as it was.
      run = RunFailure(failure, Terminal::kStdout, {locale});
      EXPECT_TRUE(SameBytes(run.err, failure.pipeErr)) << "standard output on a terminal";
    }
  }
}

// A loader file of each length at and beside the sizes that matter (the
// other file whole), after a Disk B, where the rest of a short file's sectors
// keeps bytes of the programs the run cut, and in a run that read no sector
// there, where it stays zeros: which warning a terminal shows, with its
// numbers; pipes get no warning at all.
TEST_F(TerminalHintsTest, LoaderFilesAtEveryBoundaryLength) {
  if (TargetIsWindows()) GTEST_SKIP() << "a Windows console takes its language from Windows";
  // kFull: whole or longer, which a terminal is told nothing of.
  enum class Fit { kEmpty, kShort, kFull };
  // The first line a terminal shows of the file: after a Disk B, then in a
  // run without one.
  struct Said {
    // Both members are left empty for kFull, which makes the expected first line an empty string.
    // For kEmpty they are equal, since an empty file leaves the disk blank with or without a Disk
    // B.
    std::string afterDiskB, withoutDiskB;
  };
  struct Case {
    const char* file;
    size_t length;
    Fit fit;
    Said english, japanese;
  };
  // Kept apart from the table because the same sentence is used for both kinds of run.
  const std::string enIplEmpty =
      "IPL.BIN is empty; it must hold the first 256 bytes of the boot loader (sector 1 of the "
      "first track)\n";
  const std::string jaIplEmpty =
      "IPL.BIN は空です。ブートローダの最初の 256 バイト (最初のトラックのセクタ 1) "
      "が入っていなければなりません。\n";
  const std::string enIpl2Empty =
      "IPL2.BIN is empty; it must hold the next 512 bytes of the boot loader (sectors 2 and 3 "
      "of the first track)\n";
  const std::string jaIpl2Empty =
      "IPL2.BIN は空です。ブートローダの続きの 512 バイト (最初のトラックのセクタ 2 と 3) "
      "が入っていなければなりません。\n";
  // Both files get the lengths 0, 1, 255, 256, 257, 511, 512 and 513, so each is also tried around
  // the size of the other: IPL.BIN is whole from 256 on, while IPL2.BIN is still short at 257. The
  // second number in a warning is the size less the length, 512 - 257 = 255. One byte short checks
  // the singular wording, "the other byte ... keeps".
  const Case cases[] = {
      {"IPL.BIN", 0, Fit::kEmpty, {enIplEmpty, enIplEmpty}, {jaIplEmpty, jaIplEmpty}},
      {"IPL.BIN",
       1,
       Fit::kShort,
       {"warning: IPL.BIN holds only 1 of the 256 bytes it is for; the other 255 bytes on the "
        "disk keep bytes of the programs this run cut, not loader code\n",
        "warning: IPL.BIN holds only 1 of the 256 bytes it is for; the other 255 bytes on the "
        "disk stay zero bytes\n"},
       {"警告: IPL.BIN は 1 バイトしかありません (256 バイト必要です)。"
        "ディスク上でその後に続く 255 バイトには、ブートローダではなく、"
        "この実行で切り出したプログラムのデータが残ります。\n",
        "警告: IPL.BIN は 1 バイトしかありません (256 バイト必要です)。"
        "ディスク上でその後に続く 255 バイトは 0 のままです。\n"}},
      {"IPL.BIN",
       255,
       Fit::kShort,
       {"warning: IPL.BIN holds only 255 of the 256 bytes it is for; the other byte on the disk "
        "keeps a byte of the programs this run cut, not loader code\n",
        "warning: IPL.BIN holds only 255 of the 256 bytes it is for; the other byte on the disk "
        "stays a zero byte\n"},
       {"警告: IPL.BIN は 255 バイトしかありません (256 バイト必要です)。"
        "ディスク上でその後に続く 1 バイトには、ブートローダではなく、"
        "この実行で切り出したプログラムのデータが残ります。\n",
        "警告: IPL.BIN は 255 バイトしかありません (256 バイト必要です)。"
        "ディスク上でその後に続く 1 バイトは 0 のままです。\n"}},
      {"IPL.BIN", 256, Fit::kFull, {}, {}},
      {"IPL.BIN", 257, Fit::kFull, {}, {}},
      {"IPL.BIN", 511, Fit::kFull, {}, {}},
      {"IPL.BIN", 512, Fit::kFull, {}, {}},
      {"IPL.BIN", 513, Fit::kFull, {}, {}},
      {"IPL2.BIN", 0, Fit::kEmpty, {enIpl2Empty, enIpl2Empty}, {jaIpl2Empty, jaIpl2Empty}},
      {"IPL2.BIN",
       1,
       Fit::kShort,
       {"warning: IPL2.BIN holds only 1 of the 512 bytes it is for; the other 511 bytes on the "
        "disk keep bytes of the programs this run cut, not loader code\n",
        "warning: IPL2.BIN holds only 1 of the 512 bytes it is for; the other 511 bytes on the "
        "disk stay zero bytes\n"},
       {"警告: IPL2.BIN は 1 バイトしかありません (512 バイト必要です)。"
        "ディスク上でその後に続く 511 バイトには、ブートローダではなく、"
        "この実行で切り出したプログラムのデータが残ります。\n",
        "警告: IPL2.BIN は 1 バイトしかありません (512 バイト必要です)。"
        "ディスク上でその後に続く 511 バイトは 0 のままです。\n"}},
      {"IPL2.BIN",
       255,
       Fit::kShort,
       {"warning: IPL2.BIN holds only 255 of the 512 bytes it is for; the other 257 bytes on "
        "the disk keep bytes of the programs this run cut, not loader code\n",
        "warning: IPL2.BIN holds only 255 of the 512 bytes it is for; the other 257 bytes on "
        "the disk stay zero bytes\n"},
       {"警告: IPL2.BIN は 255 バイトしかありません (512 バイト必要です)。"
        "ディスク上でその後に続く 257 バイトには、ブートローダではなく、"
        "この実行で切り出したプログラムのデータが残ります。\n",
        "警告: IPL2.BIN は 255 バイトしかありません (512 バイト必要です)。"
        "ディスク上でその後に続く 257 バイトは 0 のままです。\n"}},
      {"IPL2.BIN",
       256,
       Fit::kShort,
       {"warning: IPL2.BIN holds only 256 of the 512 bytes it is for; the other 256 bytes on "
        "the disk keep bytes of the programs this run cut, not loader code\n",
        "warning: IPL2.BIN holds only 256 of the 512 bytes it is for; the other 256 bytes on "
        "the disk stay zero bytes\n"},
       {"警告: IPL2.BIN は 256 バイトしかありません (512 バイト必要です)。"
        "ディスク上でその後に続く 256 バイトには、ブートローダではなく、"
        "この実行で切り出したプログラムのデータが残ります。\n",
        "警告: IPL2.BIN は 256 バイトしかありません (512 バイト必要です)。"
        "ディスク上でその後に続く 256 バイトは 0 のままです。\n"}},
      {"IPL2.BIN",
       257,
       Fit::kShort,
       {"warning: IPL2.BIN holds only 257 of the 512 bytes it is for; the other 255 bytes on "
        "the disk keep bytes of the programs this run cut, not loader code\n",
        "warning: IPL2.BIN holds only 257 of the 512 bytes it is for; the other 255 bytes on "
        "the disk stay zero bytes\n"},
       {"警告: IPL2.BIN は 257 バイトしかありません (512 バイト必要です)。"
        "ディスク上でその後に続く 255 バイトには、ブートローダではなく、"
        "この実行で切り出したプログラムのデータが残ります。\n",
        "警告: IPL2.BIN は 257 バイトしかありません (512 バイト必要です)。"
        "ディスク上でその後に続く 255 バイトは 0 のままです。\n"}},
      {"IPL2.BIN",
       511,
       Fit::kShort,
       {"warning: IPL2.BIN holds only 511 of the 512 bytes it is for; the other byte on the "
        "disk keeps a byte of the programs this run cut, not loader code\n",
        "warning: IPL2.BIN holds only 511 of the 512 bytes it is for; the other byte on the "
        "disk stays a zero byte\n"},
       {"警告: IPL2.BIN は 511 バイトしかありません (512 バイト必要です)。"
        "ディスク上でその後に続く 1 バイトには、ブートローダではなく、"
        "この実行で切り出したプログラムのデータが残ります。\n",
        "警告: IPL2.BIN は 511 バイトしかありません (512 バイト必要です)。"
        "ディスク上でその後に続く 1 バイトは 0 のままです。\n"}},
      {"IPL2.BIN", 512, Fit::kFull, {}, {}},
      {"IPL2.BIN", 513, Fit::kFull, {}, {}},
  };
  // What follows the first line: the run told without a Disk B, then a disk
  // made with a short file said not to boot, or a blank one explained.
  struct Rest {
    // Pieces that the expected lambda joins. The two tables below fill them by position, and all
    // of them are strings, so a swapped pair would still compile and show up only as wrong text.
    std::string noDiskB, earlierPrograms, madeShort, blank, empty, addFiles, loaderPointer;
  };
  // The blank piece holds WORK, which the lambda replaces. The empty piece is the end of a line
  // that starts with the file name: "IPL.BIN" and ": empty" make one line.
  const Rest english = {
      "no image of the set was recognised as Disk B (images read: 2)\n",
      "QDF4GAME.D88 holds the GAME1 and GAME2 left by an earlier run\n",
      "QDF4GAME.D88 was made with a short boot loader, so it may not boot\n"
      "hint: put an IPL.BIN of 256 bytes and an IPL2.BIN of 512 bytes there and run again\n",
      "QDF4GAME.D88 is a blank disk: nothing was written into it\n"
      "looked for in WORK (the current directory)\n",
      ": empty\n",
      "hint: put the missing files there and run again\n",
      kEnLoaderPointer};
  const Rest japanese = {
      "セットのイメージはどれも Disk B と認識されませんでした (読み込んだイメージ: 2 枚)。\n",
      "QDF4GAME.D88 には以前の実行で残った GAME1 と GAME2 が入っています。\n",
      "QDF4GAME.D88 は短いブートローダで作ったので、起動しないかもしれません。\n"
      "ヒント: 256 バイトの IPL.BIN と 512 バイトの IPL2.BIN を置いて、"
      "もう一度実行してください。\n",
      "QDF4GAME.D88 は空のディスクのままです。\n"
      "探した場所: WORK (カレントディレクトリ)\n",
      ": 空です\n",
      "ヒント: 足りないファイルを置いて、もう一度実行してください。\n",
      kJaLoaderPointer};
  const Bytes diskB = fixture::BuildFile({fixture::SourceDisk(1, 1)});
  // Two images, to match the "(images read: 2)" in both Rest tables.
  const Bytes noDiskB = fixture::BuildFile({fixture::SourceDisk(2, 0), fixture::SourceDisk(3, 0)});
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " of " + std::to_string(c.length) + " bytes");
    // Each length is run after a Disk B and without one, each time on three kinds of output: 16
    // lengths by 2 by 3, or 96 runs of the tool.
    for (bool withDiskB : {true, false}) {
      SCOPED_TRACE(withDiskB ? "after a Disk B" : "without a Disk B");
      // A short file still makes a disk, with a warning on a terminal; of the three fits, the
      // empty one alone ends with status 3.
      const int status = c.fit == Fit::kEmpty ? 3 : 0;
      std::string out = withDiskB ? DiskBLines(1) : "";
      // The line about the written image is expected only when the disk was made; with an empty
      // loader file standard output stops after the lines for Disk B, or stays empty without one.
      if (status == 0) out += kImageWritten;
      // Joins standard error in the order in which a terminal shows it. For an IPL.BIN of 1 byte
      // without a Disk B that is the warning, the count of images, the earlier programs, the
      // short-loader lines and the pointer. For a whole file after a Disk B it is the empty
      // string.
      auto expected = [&](const Said& said, const Rest& rest) {
        std::string err = withDiskB ? said.afterDiskB : said.withoutDiskB;
        if (!withDiskB) err += rest.noDiskB;
        if (c.fit == Fit::kEmpty) {
          // The earlier programs are not mentioned here even when GAME1 and GAME2 are there,
          // because a blank disk does not hold them.
          err += rest.blank + c.file + rest.empty + rest.addFiles + rest.loaderPointer;
        } else {
          if (!withDiskB) err += rest.earlierPrograms;
          if (c.fit == Fit::kShort) err += rest.madeShort + rest.loaderPointer;
        }
        return WithWork(err);
      };
      // Local to this loop; it hides the enum of the same name, which this test does not use.
      struct Shown {
        Terminal terminal;
        const char* locale;
        bool japanese;
      };
      // The last run has a Japanese locale but pipes, and must show nothing on standard error. Its
      // japanese flag is not read, as err then stays empty.
      const Shown runs[] = {{Terminal::kStderr, "LANG=C.UTF-8", false},
                            {Terminal::kStderr, "LANG=ja_JP.UTF-8", true},
                            {Terminal::kNone, "LANG=ja_JP.UTF-8", true}};
      for (const Shown& shown : runs) {
        SCOPED_TRACE(std::string(shown.locale) +
                     (shown.terminal == Terminal::kNone ? ", a pipe" : ""));
        Clear();
        PutBootLoader();
        const bool ipl = std::strcmp(c.file, "IPL.BIN") == 0;
        // Comes after PutBootLoader, so this file takes the place of the whole one while the other
        // loader file stays whole.
        Put(c.file, fixture::Pattern(ipl ? 501 : 502, 0, 0, c.length));
        if (!withDiskB) {
          // Stand in for an earlier run; without them the disk could not be made from this set and
          // status 0 would be wrong. After a Disk B they are not needed, since the run cuts them
          // itself.
          Put("GAME1", Bytes(100, 3));
          Put("GAME2", Bytes(100, 4));
        }
        RunOptions options;
        options.terminal = shown.terminal;
        options.unsetVariables = kLocaleVariables;
        options.environment = {shown.locale};
        ToolRun run = RunOn(withDiskB ? diskB : noDiskB, options);
        EXPECT_EQ(run.status, status);
        EXPECT_TRUE(SameBytes(run.out, out));
        // Stays empty for a pipe, even where the status is 3.
        std::string err;
        if (shown.terminal != Terminal::kNone) {
          err = shown.japanese ? expected(c.japanese, japanese) : expected(c.english, english);
        }
        EXPECT_TRUE(SameBytes(run.err, err));
      }
    }
  }
}

// One terminal for both streams: every message in the order of events, each
// hint right after what it explains, the first lines as they always were.
TEST_F(TerminalHintsTest, HintsFollowTheLinesTheyExplain) {
  if (TargetIsWindows()) GTEST_SKIP() << "a Windows console takes its language from Windows";
  PutBootLoader();
  Put("GAME1", Bytes(100, 3));
  Put("GAME2", Bytes(100, 4));
  RunOptions options;
  // With both streams on one terminal, run.out holds what standard error said as well, in the
  // order in which it arrived. That order is what this test is about, and two separate captures
  // could not show it.
  options.terminal = Terminal::kBoth;
  options.unsetVariables = kLocaleVariables;
  options.environment = {"LANG=C.UTF-8"};
  // One image, hence "(images read: 1)". The first run must succeed, since the disk it leaves
  // behind is needed by the second.
  ToolRun run = RunOn(fixture::BuildFile({fixture::SourceDisk(2, 0)}), options);
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(SameBytes(run.out,
                        "QDF4GAME.D88 written.\n"
                        "no image of the set was recognised as Disk B (images read: 1)\n"
                        "QDF4GAME.D88 holds the GAME1 and GAME2 left by an earlier run\n"));

  // The directory is not cleared between the runs: QDF4GAME.D88 must stay, so that the second run
  // has an earlier disk to replace. GAME1 stays too, so the list names IPL.BIN and GAME2 alone.
  std::filesystem::remove(PathOf("IPL.BIN"));
  std::filesystem::remove(PathOf("GAME2"));
  run = RunOn(fixture::BuildFile({fixture::SourceDisk(2, 0)}), options);
  EXPECT_EQ(run.status, 3);
  EXPECT_TRUE(SameBytes(run.out, WithWork("IPL.BIN not found.\n"
                                          "GAME2 not found.\n"
                                          "no image of the set was recognised as Disk B (images "
                                          "read: 1)\n"
                                          "QDF4GAME.D88 is a blank disk: nothing was written into "
                                          "it\n"
                                          // The good disk of the first run is gone: said.
                                          "the earlier QDF4GAME.D88 was replaced by this blank "
                                          "disk; with IPL.BIN and IPL2.BIN where they are looked "
                                          "for (below), the next run makes a whole disk again\n"
                                          "looked for in WORK (the current directory)\n"
                                          "IPL.BIN: missing\n"
                                          "GAME2: missing\n"
                                          "GAME1 and GAME2 are written only when a Disk B is "
                                          "found\n"
                                          "hint: put the missing files there and run again\n" +
                                          kEnLoaderPointer)));
}

// A full disk: the work directory becomes a small file system of its own, in
// a mount namespace of the run's own, so that nothing else sees it.
TEST_F(TerminalHintsTest, AFullDiskIsNamed) {
  if (TargetIsWindows()) GTEST_SKIP() << "a Windows console takes its language from Windows";
  // Both the new mount namespace and the mount in it need the privilege, so the test is skipped
  // for other users.
  if (geteuid() != 0) GTEST_SKIP() << "mounting a file system takes root";
  // Outside the work directory, because the file system mounted there hides whatever the directory
  // held. The script copies these files in after the mount.
  const std::string inputs = base / "inputs";
  std::filesystem::create_directory(inputs);
  const std::string set = base / "SOURCE.D88";
  ASSERT_TRUE(fixture::WriteFile(set, fixture::BuildFile({fixture::SourceDisk(1, 1)})));
  ASSERT_TRUE(fixture::WriteFile(inputs + "/IPL.BIN", Bytes(256, 1)));
  ASSERT_TRUE(fixture::WriteFile(inputs + "/IPL2.BIN", Bytes(512, 2)));
  // Room for the loader and the cut files, not for the 348,848 bytes of the
  // new disk; the set stays outside.
  const std::string script =
      "mount -t tmpfs -o size=200k tmpfs \"$1\" && cp \"$2\"/* \"$1\"/ && cd \"$1\" && "
      "exec \"$3\" \"$4\"";
  // The two cases differ in language alone. They need no clean-up between them, since each run
  // mounts an empty file system of its own.
  struct Case {
    const char* variable;
    std::string err;
  };
  const Case cases[] = {
      {"LANG=C.UTF-8",
       "The file could not be written.\n"
       "cannot write QDF4GAME.D88: the disk is full\n"
       "hint: free some space on that disk, or run it in a directory on a disk with room\n"},
      {"LANG=ja_JP.UTF-8",
       "ファイルの書き込みに失敗しました.\n"
       "QDF4GAME.D88 を書き込めません: ディスクがいっぱいです。\n"
       "ヒント: ディスクの空きを増やすか、空きのあるディスクのディレクトリで実行してください。\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.variable);
    RunOptions options;
    options.terminal = Terminal::kStderr;
    options.unsetVariables = kLocaleVariables;
    options.environment = {c.variable};
    // After the script, the second "sh" becomes $0, so work is $1, inputs $2, the tool $3 and the
    // set $4. The script enters $1 again after the mount, as a shell already in that directory
    // would remain in the one underneath. exec puts the tool in the shell's place, so the status
    // is the tool's own.
    ToolRun run = RunProgram(
        "/usr/bin/unshare",
        {"unshare", "-m", "sh", "-c", script, "sh", work, inputs, ToolPath(), set}, work, options);
    EXPECT_EQ(run.status, 2);
    // The programs were cut and fitted into the 200k, so these lines come as in a good run; the
    // disk is the file that fails.
    EXPECT_TRUE(SameBytes(run.out, DiskBLines(1)));
    EXPECT_TRUE(SameBytes(run.err, c.err));
  }
}

// --help on a terminal is in the user's language; on a pipe it is as it was.
TEST_F(TerminalHintsTest, HelpInTheUsersLanguage) {
  if (TargetIsWindows()) GTEST_SKIP() << "a Windows console takes its language from Windows";
  struct Case {
    Terminal terminal;
    const char* variable;
    // Only the start of the output is compared, which is enough to tell the two languages apart.
    const char* firstLine;
  };
  const Case cases[] = {
      {Terminal::kStdout, "LANG=ja_JP.UTF-8", "使い方: qdf4game D88FILE\n"},
      {Terminal::kStdout, "LANG=en_US.UTF-8", "Usage: qdf4game D88FILE\n"},
      // A Japanese locale that is not UTF-8 gets the help in English.
      {Terminal::kStdout, "LANG=ja_JP.SJIS", "Usage: qdf4game D88FILE\n"},
      // The help is for people through a pipe too.
      {Terminal::kNone, "LANG=ja_JP.UTF-8", "使い方: qdf4game D88FILE\n"},
      {Terminal::kNone, "LANG=C", "Usage: qdf4game D88FILE\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.variable);
    RunOptions options;
    options.terminal = c.terminal;
    options.unsetVariables = kLocaleVariables;
    options.environment = {c.variable};
    ToolRun run = Run({"--help"}, options);
    EXPECT_EQ(run.status, 0);
    // strlen counts bytes, as substr does, so the Japanese line is compared whole although its
    // characters take three bytes each.
    EXPECT_EQ(run.out.substr(0, std::strlen(c.firstLine)), c.firstLine);
    EXPECT_EQ(run.err, "");
  }
}

// On a terminal the usage names the program as a person types it, whatever
// path it was started by; pipes keep the name as invoked (see
// PipesKeepTheirBytesAndGetNoHints).
TEST_F(TerminalHintsTest, UsageNamesTheProgramByItsBaseName) {
  if (TargetIsWindows()) GTEST_SKIP() << "Windows builds the name from its own command line";
  struct Case {
    // Replaces the whole argument vector, the program's name included, so a run can claim a name
    // that is not that of the file being run. An empty vector leaves the tool without even
    // argv[0].
    std::vector<std::string> argv;
    const char* shown;
  };
  // The name expected is what follows the last slash or backslash, less a final .exe in either
  // letter case. "qdf4game.exe.d/game" checks that an .exe within a directory name is not taken
  // for the ending.
  const Case cases[] = {
      {{ToolPath()}, "qdf4game"},
      {{"./bin/qdf4game-as-invoked"}, "qdf4game-as-invoked"},
      {{"C:\\Tools\\QDF4GAME.EXE"}, "QDF4GAME"},
      {{"qdf4game.exe.d/game"}, "game"},
      {{"x.exe"}, "x"},
      // No name at all: the tool's own.
      {{}, "qdf4game"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    RunOptions options;
    options.argv = c.argv;
    options.terminal = Terminal::kStderr;
    options.unsetVariables = kLocaleVariables;
    options.environment = {"LANG=C.UTF-8"};
    // No arguments, so the run ends with the usage and status 1, which is the message that holds
    // the name. It appears there three times.
    ToolRun run = Run({}, options);
    EXPECT_EQ(run.status, 1);
    const std::string name = c.shown;
    EXPECT_TRUE(SameBytes(
        run.err, "Usage: " + name + " D88FILE\n" + "hint: name the set's D88 file, as in: " + name +
                     " GAMESET.D88\n" + "hint: more with: " + name + " --help\n"));
  }
}

// The help is for people wherever it goes: through a pipe (a pager, grep,
// a file) it is the whole help a terminal of the same locale shows, in the
// locale's language and encoding: UTF-8 Japanese or English under a UTF-8
// locale, English in ASCII under any other, a Japanese one too.
TEST_F(TerminalHintsTest, HelpThroughAPipeIsTheTerminalsHelp) {
  if (TargetIsWindows()) GTEST_SKIP() << "a Windows console takes its language from Windows";
  struct Case {
    const char* variable;
    std::string wanted;
  };
  // One line of the help serves as the mark of its language; both locales that are Japanese but
  // not UTF-8 are expected to show the English one.
  const std::string japanese = "IPL.BIN は 256 バイト、IPL2.BIN は 512 バイトです。\n";
  const std::string english = "IPL.BIN is 256 bytes long, IPL2.BIN 512.\n";
  const Case cases[] = {
      {"LC_ALL=ja_JP.UTF-8", japanese},
      {"LANG=ja_JP.UTF-8", japanese},
      {"LC_ALL=en_US.UTF-8", english},
      {"LC_ALL=C.UTF-8", english},
      {"LC_ALL=C", english},
      {"LC_ALL=ja_JP.SJIS", english},
      {"LC_ALL=ja_JP.eucJP", english},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.variable);
    RunOptions options;
    options.unsetVariables = kLocaleVariables;
    options.environment = {c.variable};
    // Two runs with the same locale that differ only in what standard output is. Setting the
    // terminal anew before each keeps the rest of the options equal.
    options.terminal = Terminal::kNone;
    ToolRun piped = Run({"--help"}, options);
    options.terminal = Terminal::kStdout;
    ToolRun shown = Run({"--help"}, options);
    EXPECT_EQ(piped.status, 0);
    EXPECT_EQ(piped.err, "");
    EXPECT_TRUE(SameBytes(piped.out, shown.out));
    EXPECT_NE(piped.out.find(c.wanted), std::string::npos) << piped.out;
    EXPECT_NE(piped.out.find("--list"), std::string::npos) << piped.out;
    EXPECT_NE(piped.out.find("qdf4game(1)"), std::string::npos) << piped.out;
    // Includes the English help under UTF-8 locales, which is held to plain ASCII as well.
    if (c.wanted == english) {
      const bool ascii = std::all_of(piped.out.begin(), piped.out.end(), [](char byte) {
        // The cast matters where char is signed: a byte such as 0xE3 would be negative there,
        // count as less than 0x80 and pass the check.
        return static_cast<unsigned char>(byte) < 0x80;
      });
      EXPECT_TRUE(ascii) << piped.out;
    }
  }
}

// On a terminal the help reads as the user's own, says how big the loader
// files are and where the rest is told: the manual page on this system.
TEST_F(TerminalHintsTest, HelpOnATerminalPointsToTheDocuments) {
  if (TargetIsWindows()) GTEST_SKIP() << "a Windows console takes its language from Windows";
  struct Case {
    const char* variable;
    // ending is compared with the last bytes of the output, so nothing may follow it; loaderSizes
    // may stand anywhere.
    std::string loaderSizes, ending;
  };
  const Case cases[] = {
      {"LANG=en_US.UTF-8", "IPL.BIN is 256 bytes long, IPL2.BIN 512.\n",
       "\n"
       "More in the manual page, qdf4game(1); its section \"The boot loader: IPL.BIN\n"
       "and IPL2.BIN\" explains the boot loader (README has the same section).\n"},
      {"LANG=ja_JP.UTF-8", "IPL.BIN は 256 バイト、IPL2.BIN は 512 バイトです。\n",
       "\n"
       "詳しくはマニュアルページ qdf4game(1) を見てください。ブートローダについては、\n"
       "その「ブートローダ: IPL.BIN と IPL2.BIN」の節 (README にも同じ節) にあります。\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.variable);
    RunOptions options;
    options.terminal = Terminal::kStdout;
    options.unsetVariables = kLocaleVariables;
    options.environment = {c.variable};
    ToolRun run = Run({"--help"}, options);
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find(c.loaderSizes), std::string::npos) << run.out;
    // Guards the subtraction in the next line. The sizes are unsigned, so an output shorter than
    // the ending would wrap round to a huge position and make substr throw.
    ASSERT_GT(run.out.size(), c.ending.size());
    EXPECT_EQ(run.out.substr(run.out.size() - c.ending.size()), c.ending);
    // Finds the Japanese case by a word of its expected text. There a full stop followed by a
    // space would be a sentence ended in the English way.
    if (c.loaderSizes.find("バイト") != std::string::npos) {
      EXPECT_EQ(run.out.find(". "), std::string::npos) << "Japanese punctuation";
    }
  }
}

// On a terminal the help tells of the list mode beside the run, with the
// list's own exit statuses, in lines that fit a window of 80 columns.
TEST_F(TerminalHintsTest, HelpOnATerminalTellsOfTheList) {
  if (TargetIsWindows()) GTEST_SKIP() << "a Windows console takes its language from Windows";
  struct Case {
    const char* variable;
    // Pieces that must each occur somewhere in the help; their order is not checked. A leading
    // line end ties a piece to the start of a line, so the indentation of an option is checked
    // too.
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"LANG=en_US.UTF-8",
       {"Usage: qdf4game D88FILE\n       qdf4game --list [--json] D88FILE...\n",
        std::string("Exit status of --list:\n  0  every file was read, whatever it holds\n") +
            "  1  a file cannot be opened or is not a D88 file",
        "\n  -l, --list     list what each D88FILE holds instead of a run",
        "reads only, writes nothing\n", "\n      --json     with --list: "}},
      {"LANG=ja_JP.UTF-8",
       {"使い方: qdf4game D88FILE\n        qdf4game --list [--json] D88FILE...\n",
        std::string("--list の終了ステータス:\n  0  すべてのファイルを読めた (中身は問わない)\n") +
            "  1  開けないファイルか D88 ファイルでないファイルがあった",
        "\n  -l, --list     実行はせず、各 D88FILE の中身を一覧にする。", "何も書き込まない。\n",
        "\n      --json     --list と合わせて、"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.variable);
    RunOptions options;
    options.terminal = Terminal::kStdout;
    options.unsetVariables = kLocaleVariables;
    options.environment = {c.variable};
    ToolRun run = Run({"--help"}, options);
    EXPECT_EQ(run.status, 0);
    for (const std::string& line : c.lines) {
      EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
    }
    // A character of three UTF-8 bytes or more is a wide one: two columns.
    size_t columns = 0, widest = 0;
    // Goes through the output byte by byte and counts columns, not bytes. "使い方: " is three wide
    // characters, a colon and a space, 3 * 2 + 2 = 8 columns, which is why the second usage line
    // above is indented by 8 spaces.
    for (unsigned char byte : run.out) {
      if (byte == '\n') {
        columns = 0;
        continue;
      }
      // A byte of the form 10xxxxxx continues a character that its first byte has already counted.
      if ((byte & 0xC0) == 0x80) continue;
      // A first byte from 0xE0 on starts a character of three bytes or more. ASCII and characters
      // of two bytes count as one column.
      columns += byte >= 0xE0 ? 2 : 1;
      widest = std::max(widest, columns);
    }
    // The whole output is printed on failure, as the number alone does not tell which line is too
    // wide.
    EXPECT_LE(widest, 80u) << run.out;
  }
}

}  // namespace
}  // namespace e2e
