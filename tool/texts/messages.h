// Every text the tool prints, each once, in its readable form (UTF-8), in
// Japanese and in English side by side with the same conversions in the same
// order. PrintMessage chooses the form and the encoding for each stream:
// pipes and files always get the Shift_JIS bytes that every script reading
// the tool's output has always seen; only a person at a terminal gets the
// form of their language, and the hints (the reason and the next step). The
// list's text and the help alone are a person's wherever they go
// (Reader::kAPerson).
#ifndef TOOL_MESSAGES_H
#define TOOL_MESSAGES_H

struct Message {
  const char* japanese;
  const char* english;
  // What pipes and files carry, where that is not the Japanese form: the
  // texts that were English before they had a Japanese form.
  const char* onPipes = nullptr;
};

// The help in English. It is for a person wherever it goes, a pager or a
// file as well as a terminal, so a pipe gets what the user's terminal would:
// this text also where the locale is Japanese but not UTF-8, in which the
// tool's UTF-8 Japanese would not read right (the form kAsOnPipes).
inline constexpr char kHelpInEnglish[] =
    "Usage: qdf4game D88FILE\n"
    "       qdf4game --list [--json] D88FILE...\n"
    "       qdf4game --json D88FILE\n"
    "Cuts the bonus game out of a multi-disk D88 set and writes it to a\n"
    "bootable 2D disk image of its own.\n"
    "\n"
    "Reads D88FILE (without changing it) and, from the current directory,\n"
    "IPL.BIN and IPL2.BIN, the boot loader that you bring yourself. Writes\n"
    "into the current directory GAME1 and GAME2 (the two programs of Disk B),\n"
    "GAME1.BIN and GAME2.BIN (the same behind a BSAVE header) and\n"
    "QDF4GAME.D88 (the new disk). A set without Disk B takes GAME1 and GAME2\n"
    "from an earlier run. IPL.BIN is 256 bytes long, IPL2.BIN 512.\n"
    "\n"
    "Exit status:\n"
    "  0  done\n"
    "  1  no set named, the set cannot be opened, or it is one of the outputs\n"
    "  2  QDF4GAME.D88 cannot be written\n"
    "  3  IPL.BIN, IPL2.BIN, GAME1 or GAME2 is missing or empty, or a program\n"
    "     of Disk B could not be cut\n"
    "Exit status of --list:\n"
    "  0  every file was read, whatever it holds\n"
    "  1  a file cannot be opened or is not a D88 file (the other files are\n"
    "     still listed), no file was named, or an option is unknown\n"
    "\n"
    "  -h, --help     show this help\n"
    "      --version  show the version\n"
    "  -l, --list     list what each D88FILE holds instead of a run: its images\n"
    "                 (name, media, size, write protection, tracks), which one is\n"
    "                 Disk B and whether each cut would succeed, and what is wrong\n"
    "                 with the file; reads only, writes nothing\n"
    "      --json     with --list: the same as one JSON document; before one\n"
    "                 D88FILE: the run, and what it did as one JSON document in\n"
    "                 place of its lines (for scripts)\n"
    "\n";

// The endings of the help in English, as kHelpInEnglish.
inline constexpr char kHelpMoreManualInEnglish[] =
    "More in the manual page, qdf4game(1); its section \"The boot loader: IPL.BIN\n"
    "and IPL2.BIN\" explains the boot loader (README has the same section).\n";
inline constexpr char kHelpMoreBesideExeInEnglish[] =
    "The boot loader: see \"The boot loader: IPL.BIN and IPL2.BIN\" in README.txt.\n"
    "More in README.txt and MANUAL.txt, in the folder of qdf4game.exe.\n";

// The texts, each X(name, japanese, english) or X(name, japanese, english,
// onPipes): the one table from which each kMsg... and kHint... below is
// declared and the list of all of them is made. It keeps the lines that
// clang-format gives, with each backslash one space after its line: aligned,
// they would stand where clang-format's count of Japanese widths puts them.
// clang-format off
#define QDF4GAME_MESSAGES(X) \
  /* %s: the program's name, on a terminal its base name, on pipes as invoked. */ \
  X(kMsgUsage, "使い方: %s D88FILE\n", "Usage: %s D88FILE\n", "Usage: %s [QDF4 D88file]\n") \
  X(kMsgCannotOpen, "ファイルをオープンできません.\n", "The file cannot be opened.\n") \
  X(kMsgWriteFailed, "ファイルの書き込みに失敗しました.\n", "The file could not be written.\n") \
  X(kMsgDiskBFound, "%d枚めで Disk B を認識しました.\n", "Disk B found: disk %d of the set.\n") \
  /* Ended by one of the two texts after it. */ \
  X(kMsgCutting, "cutting ... %-12s LoadAdr=%04X ExecAdr=%04X", \
    "cutting ... %-12s LoadAdr=%04X ExecAdr=%04X") \
  X(kMsgWithBsaveHeader, " (with BSAVE header)\n", " (with BSAVE header)\n") \
  X(kMsgLineEnd, "\n", "\n") \
  X(kMsgCannotReadSectors, "%s のセクタを読み込めません.\n", \
    "The sectors of %s cannot be read.\n") \
  X(kMsgFileNotFound, "%s ファイルが見つかりません.\n", "%s not found.\n") \
  X(kMsgImageWritten, "QDF4GAME.D88 を出力しました.\n", "QDF4GAME.D88 written.\n") \
  /* The set as named, then the output it is. */ \
  X(kMsgSameFile, "%s は出力ファイル %s と同じファイルです.\n", \
    "%s is the same file as the output %s.\n") \
\
  /* Only in a console window of the tool's own, on Windows. */ \
  X(kMsgPressAKey, "何かキーを押すとこのウィンドウを閉じます。\n", \
    "Press any key to close this window.\n", "Press any key to close this window.\n") \
\
  /* %s: the version. */ \
  X(kMsgVersion, "qdf4game %s\n", "qdf4game %s\n") \
  /* The help, then one of the two endings after it: where this system keeps */ \
  /* the rest of the documents. */ \
  X(kMsgHelp, \
    "使い方: qdf4game D88FILE\n" \
    "        qdf4game --list [--json] D88FILE...\n" \
    "        qdf4game --json D88FILE\n" \
    "複数枚組の D88 セットからおまけゲームを切り出し、起動できる 2D の\n" \
    "ディスクイメージに書き込みます。\n" \
    "\n" \
    "D88 ファイルを読み (書き換えません)、カレントディレクトリから IPL.BIN と\n" \
    "IPL2.BIN (ご自分で用意するブートローダ) を読みます。カレントディレクトリに\n" \
    "GAME1 と GAME2 (Disk B の二つのプログラム)、GAME1.BIN と GAME2.BIN\n" \
    "(同じものに BSAVE ヘッダを付けたもの)、QDF4GAME.D88 (新しいディスク) を\n" \
    "書き出します。Disk B のないセットでは、以前の実行の GAME1 と GAME2 を使います。\n" \
    "IPL.BIN は 256 バイト、IPL2.BIN は 512 バイトです。\n" \
    "\n" \
    "終了ステータス:\n" \
    "  0  完了\n" \
    "  1  セットの指定がない、セットを開けない、またはセットが出力ファイルの一つ\n" \
    "  2  QDF4GAME.D88 を書き込めない\n" \
    "  3  IPL.BIN、IPL2.BIN、GAME1、GAME2 のどれかがないか空、または Disk B の\n" \
    "     プログラムを切り出せなかった\n" \
    "--list の終了ステータス:\n" \
    "  0  すべてのファイルを読めた (中身は問わない)\n" \
    "  1  開けないファイルか D88 ファイルでないファイルがあった (ほかのファイルは\n" \
    "     一覧にする)、ファイルの指定がない、または不明なオプションがある\n" \
    "\n" \
    "  -h, --help     このヘルプを表示する\n" \
    "      --version  バージョンを表示する\n" \
    "  -l, --list     実行はせず、各 D88FILE の中身を一覧にする。イメージごとの\n" \
    "                 名前、メディア、サイズ、書き込み禁止、トラック数、どれが\n" \
    "                 Disk B か、四つの切り出しができるか、ファイルのどこが\n" \
    "                 おかしいかを示す。ファイルは読むだけで、何も書き込まない。\n" \
    "      --json     --list と合わせて、同じ内容を一つの JSON 文書で出力する。\n" \
    "                 D88FILE 一つの前では、実行して、その行の代わりに実行の\n" \
    "                 結果を一つの JSON 文書で出力する (スクリプト向け)\n" \
    "\n", \
    kHelpInEnglish, kHelpInEnglish) \
  /* Where there are manual pages. */ \
  X(kMsgHelpMoreManual, \
    "詳しくはマニュアルページ qdf4game(1) を見てください。ブートローダについては、\n" \
    "その「ブートローダ: IPL.BIN と IPL2.BIN」の節 (README にも同じ節) にあります。\n", \
    kHelpMoreManualInEnglish, kHelpMoreManualInEnglish) \
  /* Windows, which has no manual pages: the texts that come beside the exe, */ \
  /* in Japanese the Japanese ones. */ \
  X(kMsgHelpMoreBesideExe, \
    "ブートローダについては README-ja.txt の「ブートローダ: IPL.BIN と\n" \
    "IPL2.BIN」を、ほかのことは README-ja.txt と MANUAL-ja.txt を見てください。\n" \
    "どれも qdf4game.exe と同じフォルダにあります。\n", \
    kHelpMoreBesideExeInEnglish, kHelpMoreBesideExeInEnglish) \
\
  /* The hints: lines for a person at a terminal only, after the message they */ \
  /* explain. Never on pipes or in files. */ \
\
  /* Why the set cannot be opened. */ \
  X(kHintSetMissing, "%s を開けません: そのようなファイルはありません。\n", \
    "cannot open %s: no such file or directory\n") \
  X(kHintSetIsDirectory, \
    "%s を開けません: ディレクトリです。その中の D88 ファイルを指定してください。\n", \
    "cannot open %s: it is a directory; name the D88 file in it\n") \
  X(kHintSetDenied, "%s を開けません: アクセス権がありません。\n", \
    "cannot open %s: permission denied\n") \
  X(kHintSetNotAFile, \
    "%s を開けません: パイプやデバイスはセットとして読めません。ファイルに保存してください。\n", \
    "cannot open %s: a pipe or device cannot be read as a set; save it to a file first\n") \
  X(kHintSetLinkNotFollowed, \
    "%s を開けません: ほかのユーザーのシンボリックリンクを通ります。" \
    "このツールはそのリンクをたどりません。\n", \
    "cannot open %s: it leads through another user's symbolic link, which the tool does not " \
    "follow\n") \
  X(kHintSetNotTheirsToRead, \
    "%s を開けません: リンクの先のファイル (またはほかにもハードリンクのあるファイル) で、" \
    "出力を読めるほかのユーザーには読めません。root で実行したときはこのようなファイルを" \
    "読みません。\n", \
    "cannot open %s: a link, or a file with another hard link, to a file that another user " \
    "who can read the run's outputs may not read; run as root, the tool reads no such file\n") \
  /* The system's own reason, in its own words, for %s. */ \
  X(kHintSetOther, "%s を開けません: %s\n", "cannot open %s: %s\n") \
  /* A read of the set that failed (a bad sector of the medium, a network that */ \
  /* went away): %s the set, %s the system's reason. */ \
  X(kHintSetUnreadable, "%s を読み込めません: %s\n", "cannot read %s: %s\n") \
  /* The searches stopped: the set's records lead every walk far past any */ \
  /* track, where reading on would cost time out of all proportion. */ \
  X(kHintSetChainsNoDiskHolds, \
    "%s を読み込めません: セクタのレコードが、どのディスクにもありえない長さの連なりに" \
    "なっています。\n", \
    "cannot read %s: its sector records form chains that no disk holds\n") \
  X(kHintRemakeSet, "ヒント: セットをディスクから作り直して、もう一度実行してください。\n", \
    "hint: make the set again from its disks and run again\n") \
  X(kHintRemakeSetOnPage, "ヒント: セットをディスクから作り直して、もう一度加えてください。\n", \
    "hint: make the set again from its disks and add it again\n") \
  /* After such a read error in a run that had found a Disk B. */ \
  X(kHintNoProgramWritten, \
    "GAME1、GAME1.BIN、GAME2、GAME2.BIN は書き出していません。以前のファイルはそのままです。\n", \
    "GAME1, GAME1.BIN, GAME2 and GAME2.BIN were not written; the earlier files stay as they " \
    "were\n") \
  X(kHintOptions, "ヒント: オプションは --help、--version、--list だけです。\n", \
    "hint: the only options are --help, --version and --list\n") \
\
  /* A run in which no image was Disk B. */ \
  /* A set judged no D88 file at all: %s the set as named. */ \
  X(kHintNotAD88File, "%s は D88 ファイルではないので、ゲームのディスクは入っていません。\n", \
    "%s is not a D88 file, so it holds none of the game's disks\n") \
  X(kHintNameTheSet, \
    "ヒント: ゲームのディスクが入った D88 ファイル (セット) を指定して実行してください。\n", \
    "hint: run it on the D88 file that holds the game's disks (the set)\n") \
  X(kHintAddTheSet, "ヒント: ゲームのディスクが入った D88 ファイル (セット) を加えてください。\n", \
    "hint: add the D88 file that holds the game's disks (the set)\n") \
  /* A set dropped onto the exe: %s the set's folder, which the run works in. */ \
  X(kHintInTheSetsFolder, \
    "セットのフォルダ %s で作業します。IPL.BIN と IPL2.BIN をそこで探し、" \
    "出力もそこに書き出します。\n", \
    "working in the set's folder, %s: IPL.BIN and IPL2.BIN are looked for there, and " \
    "the outputs written there\n") \
  X(kHintNoDiskB, \
    "セットのイメージはどれも Disk B と認識されませんでした (読み込んだイメージ: %d 枚)。\n", \
    "no image of the set was recognised as Disk B (images read: %d)\n") \
  X(kHintEarlierPrograms, "QDF4GAME.D88 には以前の実行で残った GAME1 と GAME2 が入っています。\n", \
    "QDF4GAME.D88 holds the GAME1 and GAME2 left by an earlier run\n") \
  X(kHintProgramsOnlyFromDiskB, \
    "GAME1 と GAME2 は Disk B が見つかったときにだけ書き出されます。\n", \
    "GAME1 and GAME2 are written only when a Disk B is found\n") \
\
  /* Status 3: the new disk was left blank. */ \
  X(kHintDiskBlank, "QDF4GAME.D88 は空のディスクのままです。\n", \
    "QDF4GAME.D88 is a blank disk: nothing was written into it\n") \
  X(kHintEarlierDiskReplaced, \
    "以前の QDF4GAME.D88 はこの空のディスクに置き換わりました。IPL.BIN と IPL2.BIN " \
    "を下の探した場所に置けば、次の実行でまた完全なディスクができます。\n", \
    "the earlier QDF4GAME.D88 was replaced by this blank disk; with IPL.BIN and IPL2.BIN " \
    "where they are looked for (below), the next run makes a whole disk again\n") \
  X(kHintLookedIn, "探した場所: %s (カレントディレクトリ)\n", \
    "looked for in %s (the current directory)\n") \
  X(kHintLookedInGivenFiles, "探したファイル: このページに加えたファイル\n", \
    "looked for among the files you added\n") \
  X(kHintFileMissing, "%s: ありません\n", "%s: missing\n") \
  X(kHintFileEmpty, "%s: 空です\n", "%s: empty\n") \
  X(kHintFileUnreadable, "%s: 読めません (アクセス権がありません)\n", \
    "%s: not readable (permission denied)\n") \
  X(kHintFileIsDirectory, "%s: ファイルではなくディレクトリです\n", \
    "%s: a directory, not a file\n") \
  X(kHintFileReadFailed, "%s: 読み込みに失敗しました (%s)\n", "%s: could not be read (%s)\n") \
  X(kHintProgramIsLink, \
    "%s: シンボリックリンクです。GAME1 と GAME2 はリンクをたどって読みません\n", \
    "%s: a symbolic link; GAME1 and GAME2 are never read through a link\n") \
  X(kHintLinkOfAnotherUser, \
    "%s: ほかのユーザーのシンボリックリンクを通ります。このツールはそのリンクをたどりません\n", \
    "%s: leads through another user's symbolic link, which the tool does not follow\n") \
  X(kHintNotTheirsToRead, \
    "%s: リンクの先のファイル (またはほかにもハードリンクのあるファイル) で、" \
    "出力を読めるほかのユーザーには読めません。root で実行したときはこのようなファイルを" \
    "読みません\n", \
    "%s: a link, or a file with another hard link, to a file that another user who can read " \
    "the run's outputs may not read; run as root, the tool reads no such file\n") \
  X(kHintReplaceLink, \
    "ヒント: リンクの代わりにファイルそのものを置いて、もう一度実行してください。\n", \
    "hint: put the file itself there in place of the link and run again\n") \
  X(kHintCopyOrLinkYourself, \
    "ヒント: ファイルをここにコピーするか、リンクを自分で作り直して、もう一度実行してください。\n", \
    "hint: copy the file here, or make the link yourself, and run again\n") \
  X(kHintCopyAsThatUser, \
    "ヒント: そのユーザーとしてファイルをここにコピーするか、そのユーザーで実行してください。\n", \
    "hint: copy the file here as that user, or run the tool as that user\n") \
  X(kHintFileNotCut, "%s: この実行では切り出せませんでした (上を参照)\n", \
    "%s: this run's cut failed (see above)\n") \
  X(kHintOtherCase, \
    "ヒント: %s があります。名前を %s に変えてください (大文字と小文字を区別します)。\n", \
    "hint: %s is there; rename it to %s (names are case-sensitive)\n") \
  X(kHintAddFiles, "ヒント: 足りないファイルを置いて、もう一度実行してください。\n", \
    "hint: put the missing files there and run again\n") \
  X(kHintAddGivenFiles, "ヒント: 足りないファイルを加えて、もう一度ディスクを作ってください。\n", \
    "hint: add the missing files and make the disk again\n") \
\
  X(kHintMakeReadable, "ヒント: 読めないファイルを読めるようにして、もう一度実行してください。\n", \
    "hint: make the unreadable files readable to you and run again\n") \
  X(kHintReplaceDirectory, \
    "ヒント: ディレクトリをどけてファイルを置き、もう一度実行してください。\n", \
    "hint: move the directories aside, put the files in their place and run again\n") \
\
  /* Status 2, and a cut file that cannot be written: which file, and why. */ \
  X(kHintDiskFull, "%s を書き込めません: ディスクがいっぱいです。\n", \
    "cannot write %s: the disk is full\n") \
  X(kHintWriteDenied, "%s を書き込めません: アクセス権がありません。\n", \
    "cannot write %s: permission denied\n") \
  X(kHintSizeLimit, "%s を書き込めません: ファイルサイズの上限を超えます。\n", \
    "cannot write %s: the file size limit was reached\n") \
  X(kHintReadOnly, "%s を書き込めません: 読み込み専用のファイルシステムです。\n", \
    "cannot write %s: the file system is read-only\n") \
  X(kHintNotPlainFile, \
    "%s を書き込めません: その名前にあるのは普通のファイルではありません (リンク、" \
    "ディレクトリなど)。\n", \
    "cannot write %s: what stands at that name is no plain file (a link, a directory ...)\n") \
  X(kHintOtherUsersFileInStickyDirectory, \
    "%s を書き込めません: " \
    "スティッキービットのあるディレクトリにある、ほかのユーザーのファイルです。\n", \
    "cannot write %s: it is another user's file in a directory with the sticky bit\n") \
  X(kHintFileInUse, "%s を書き込めません: ほかのプログラムが開いています。\n", \
    "cannot write %s: another program has it open\n") \
  /* The system's own reason, in its own words, for the second %s. */ \
  X(kHintWriteOther, "%s を書き込めません: %s\n", "cannot write %s: %s\n") \
  /* Where the system gave no reason. */ \
  X(kHintWriteNoReason, "%s を書き込めません。\n", "cannot write %s\n") \
  X(kHintRunInWritableDirectory, "ヒント: 空きがあり書き込めるディレクトリで実行してください。\n", \
    "hint: run it in a directory with free space that you can write to\n") \
\
  X(kHintCloseOtherProgram, \
    "ヒント: そのファイルを開いているプログラム (エミュレータなど) " \
    "を閉じて、もう一度実行してください。\n", \
    "hint: close the program that has it open (an emulator, say) and run again\n") \
  X(kHintRemoveOtherUsersFile, \
    "ヒント: そのファイルを持ち主に消してもらうか、ほかのディレクトリで実行してください。\n", \
    "hint: have its owner remove it, or run it in another directory\n") \
\
  /* A Disk B whose cut failed for a file: the file of that name is not this */ \
  /* set's. */ \
  X(kHintEarlierFileKept, \
    "%s は以前からあるファイルのままです。このセットから切り出したものではありません。\n", \
    "%s is still the earlier file of that name, not one cut from this set\n") \
\
  X(kHintMakeOutputWritable, \
    "ヒント: 書き込めないファイルを削除するか書き込めるようにして、もう一度実行してください。\n", \
    "hint: remove the files that cannot be written, or make them writable, and run again\n") \
\
  /* After the usage line: %s the program's name, twice. */ \
  /* Two lines, each narrower than a console window of 80 columns. */ \
  X(kHintUsageExample, \
    "ヒント: セットの D88 ファイルを指定してください。例: %s GAMESET.D88\n" \
    "ヒント: 詳しくは %s --help を見てください。\n", \
    "hint: name the set's D88 file, as in: %s GAMESET.D88\n" \
    "hint: more with: %s --help\n") \
  /* After the usage line, in a console window of the tool's own on Windows, */ \
  /* which a person reached by starting the exe itself. */ \
  X(kHintUsageWindow, \
    "セット (D88 ファイル) を qdf4game.exe の上にドロップしてください。\n" \
    "または、IPL.BIN と IPL2.BIN のあるフォルダでコマンドプロンプトを開き、\n" \
    "qdf4game GAMESET.D88 のように実行してください。\n", \
    "Drop the set (its D88 file) onto qdf4game.exe,\n" \
    "or open a command prompt in the folder that holds IPL.BIN and IPL2.BIN\n" \
    "and run qdf4game GAMESET.D88 there.\n") \
\
  /* The names after the set, which the run does not read: one line each. */ \
  X(kHintArgumentIgnored, "%s は無視しました (セットとして読むのは最初の名前だけです)。\n", \
    "%s was ignored: only the first name is read as the set\n") \
  /* %s the program's name, %s the names joined by spaces, which name a file. */ \
  X(kHintQuoteName, "ヒント: 空白を含む名前は、%s \"%s\" のように引用符で囲んでください。\n", \
    "hint: quote a name that holds spaces: %s \"%s\"\n") \
  X(kHintOneSetARun, "ヒント: 一度に読むセットは一つです。セットごとに実行してください。\n", \
    "hint: the tool reads one set a run; run it once for each set\n") \
\
  /* The set is one of the outputs. */ \
  X(kHintRenameSet, \
    "ヒント: セットの名前を変えるか、ほかのディレクトリに移して、もう一度実行してください。\n", \
    "hint: rename the set or move it to another directory, then run again\n") \
\
  /* A loader file shorter than its sectors: %s the file, %d its length, %d */ \
  /* its sectors' length, %d the bytes it leaves. */ \
  X(kHintLoaderShortZeros, \
    "警告: %s は %d バイトしかありません (%d バイト必要です)。" \
    "ディスク上でその後に続く %d バイトは 0 のままです。\n", \
    "warning: %s holds only %d of the %d bytes it is for; the other %d bytes on the disk stay " \
    "zero bytes\n") \
  X(kHintLoaderShortLeftover, \
    "警告: %s は %d バイトしかありません (%d バイト必要です)。" \
    "ディスク上でその後に続く %d バイトには、ブートローダではなく、" \
    "この実行で切り出したプログラムのデータが残ります。\n", \
    "warning: %s holds only %d of the %d bytes it is for; the other %d bytes on the disk keep " \
    "bytes of the programs this run cut, not loader code\n") \
  /* A loader file shorter than its sectors where the disk stays blank, which */ \
  /* then holds no byte of it: %s the file, %d its length, %d its sectors' length. */ \
  X(kHintLoaderShortBlankDisk, \
    "警告: %s は %d バイトしかありません (%d バイト必要です)。\n", \
    "warning: %s holds only %d of the %d bytes it is for\n") \
  /* The same two for a file one byte short: %s the file, %d its length, %d */ \
  /* its sectors' length. */ \
  X(kHintLoaderOneShortZero, \
    "警告: %s は %d バイトしかありません (%d バイト必要です)。" \
    "ディスク上でその後に続く 1 バイトは 0 のままです。\n", \
    "warning: %s holds only %d of the %d bytes it is for; the other byte on the disk stays a " \
    "zero byte\n") \
  X(kHintLoaderOneShortLeftover, \
    "警告: %s は %d バイトしかありません (%d バイト必要です)。" \
    "ディスク上でその後に続く 1 バイトには、ブートローダではなく、" \
    "この実行で切り出したプログラムのデータが残ります。\n", \
    "warning: %s holds only %d of the %d bytes it is for; the other byte on the disk keeps a " \
    "byte of the programs this run cut, not loader code\n") \
  X(kHintIplEmpty, \
    "IPL.BIN は空です。ブートローダの最初の 256 バイト (最初のトラックのセクタ 1) " \
    "が入っていなければなりません。\n", \
    "IPL.BIN is empty; it must hold the first 256 bytes of the boot loader (sector 1 of the " \
    "first track)\n") \
  X(kHintIpl2Empty, \
    "IPL2.BIN は空です。ブートローダの続きの 512 バイト (最初のトラックのセクタ 2 と 3) " \
    "が入っていなければなりません。\n", \
    "IPL2.BIN is empty; it must hold the next 512 bytes of the boot loader (sectors 2 and 3 " \
    "of the first track)\n") \
  /* After "QDF4GAME.D88 written." in a run with a short loader file. */ \
  X(kHintMadeWithShortLoader, \
    "QDF4GAME.D88 は短いブートローダで作ったので、起動しないかもしれません。\n", \
    "QDF4GAME.D88 was made with a short boot loader, so it may not boot\n") \
  X(kHintWholeLoader, \
    "ヒント: 256 バイトの IPL.BIN と 512 バイトの IPL2.BIN " \
    "を置いて、もう一度実行してください。\n", \
    "hint: put an IPL.BIN of 256 bytes and an IPL2.BIN of 512 bytes there and run again\n") \
  X(kHintWholeLoaderOnPage, \
    "ヒント: 256 バイトの IPL.BIN と 512 バイトの IPL2.BIN " \
    "を加えて、もう一度ディスクを作ってください。\n", \
    "hint: add an IPL.BIN of 256 bytes and an IPL2.BIN of 512 bytes and make the disk again\n") \
  /* Where the boot loader is explained, on a system with manual pages, on */ \
  /* Windows, and in the browser's page. */ \
  X(kHintLoaderInReadme, \
    "ヒント: ブートローダについては、man qdf4game (または README) の" \
    "「ブートローダ: IPL.BIN と IPL2.BIN」を見てください。\n", \
    "hint: what the boot loader is and must hold: see \"The boot loader: IPL.BIN and " \
    "IPL2.BIN\" in man qdf4game (or README)\n") \
  X(kHintLoaderInReadmeTxt, \
    "ヒント: ブートローダについては、qdf4game.exe と同じフォルダの README-ja.txt の" \
    "「ブートローダ: IPL.BIN と IPL2.BIN」を見てください。\n", \
    "hint: what the boot loader is and must hold: see \"The boot loader: IPL.BIN and " \
    "IPL2.BIN\" in README.txt, in the folder of qdf4game.exe\n") \
  X(kHintLoaderOnThisPage, \
    "ヒント: ブートローダについては、このページの「ブートローダ: IPL.BIN と IPL2.BIN」" \
    "を見てください。\n", \
    "hint: what the boot loader is and must hold: see \"The boot loader: IPL.BIN and " \
    "IPL2.BIN\" on this page\n") \
\
  /* Every output refused because the directory may not be written: once, %s */ \
  /* the directory. */ \
  X(kHintDirectoryDenied, \
    "%s (カレントディレクトリ) に書き込めません: アクセス権がありません。\n", \
    "cannot write in %s (the current directory): permission denied\n") \
  X(kHintRunWhereYouMayWrite, \
    "ヒント: 書き込めるディレクトリ (ホームディレクトリなど) で実行するか、" \
    "このディレクトリに書き込めるようにしてください。\n", \
    "hint: run it in a directory that you can write to (your home directory, say), or make " \
    "this one writable to you\n") \
  X(kHintFreeSomeSpace, \
    "ヒント: ディスクの空きを増やすか、空きのあるディスクのディレクトリで実行してください。\n", \
    "hint: free some space on that disk, or run it in a directory on a disk with room\n") \
\
  /* The list of what D88 files hold (--list), for a person wherever it goes, */ \
  /* a pipe or a file as a terminal; scripts take the JSON form. A file's line, */ \
  /* then a line for each image, each ended by one of the fragments after it, */ \
  /* then a line for each cut of a Disk B and one for each problem of the file. */ \
  /* %s: the file, its size; %d: its images. */ \
  X(kMsgListFile, "%s: %s バイト、イメージ %d 枚\n", "%s: %s bytes, images: %d\n") \
  /* A file judged no D88 file: its name and size alone, then why. */ \
  X(kMsgListFileNotD88, "%s: %s バイト\n", "%s: %s bytes\n") \
  /* The image's number, its name as shown, its media type, disk size and the */ \
  /* tracks that a search takes. */ \
  X(kMsgListImage, "  %d: \"%s\" %s、%s バイト、トラック %d 本", \
    "  %d: \"%s\" %s, %s bytes, tracks: %d") \
  X(kMsgListWriteProtected, "、書き込み禁止", ", write-protected") \
  X(kMsgListNotWriteProtected, "、書き込み可", ", not write-protected") \
  /* A write-protect byte that is neither 00 nor 10. */ \
  X(kMsgListWriteProtectByte, "、書き込み禁止フラグ %02X", ", write-protect byte %02X") \
  X(kMsgListDiskB, "、Disk B\n", ", Disk B\n") \
  /* A cut of the Disk B: its file and addresses, ended by whether it succeeds. */ \
  X(kMsgListCut, "     %-9s LoadAdr=%04X ExecAdr=%04X: ", "     %-9s LoadAdr=%04X ExecAdr=%04X: ") \
  X(kMsgListCutSucceeds, "切り出せます\n", "can be cut\n") \
  X(kMsgListCutFails, "切り出せません (セクタが足りないか、データが短い)\n", \
    "cannot be cut: a sector is missing or short\n") \
  X(kMsgListNotD88, \
    "  問題: D88 ファイルではありません。最初のヘッダが D88 のイメージのものではありません。\n", \
    "  problem: not a D88 file: its first header cannot be that of a D88 image\n") \
  /* %s: how many bytes. */ \
  X(kMsgListLeftOver, "  問題: 最後のイメージのあとに %s バイトが余っています。\n", \
    "  problem: %s bytes are left over after the last image\n") \
  /* The image, then how many bytes the file lacks. */ \
  X(kMsgListCutShort, \
    "  問題: イメージ %d はファイルの終わりを %s " \
    "バイト越えています。ファイルが途中で切れています。\n", \
    "  problem: image %d runs %s bytes past the end of the file: the file was cut short\n") \
  /* The image, then how many of its track entries. */ \
  X(kMsgListTracksOutside, \
    "  問題: イメージ %d のトラックのうち %d 本の位置がイメージの外を指しています。\n", \
    "  problem: image %d: track offsets pointing outside the image: %d\n") \
  X(kMsgListTooSmall, \
    "  問題: イメージ %d " \
    "のディスクサイズはヘッダより小さく、次のイメージはその中から読まれます。\n", \
    "  problem: image %d: its disk size is smaller than its header, so the next image is read " \
    "from inside it\n") \
  X(kMsgListTooManyImages, \
    "  問題: イメージが 64 枚を超えています。65 枚め以降は読まれません。\n", \
    "  problem: more than 64 images: a run reads only the first 64\n") \
  /* The system's reason. */ \
  X(kMsgListReadFailed, "  問題: 読み込みに失敗しました (%s)。\n", \
    "  problem: a read failed (%s)\n") \
  X(kMsgListChainsNoDiskHolds, \
    "  問題: セクタのレコードが、どのディスクにもありえない長さの連なりになっています。" \
    "読み込みはそこで止まります。\n", \
    "  problem: its sector records form chains that no disk holds: reading stops there\n") \
  /* On standard error, for a file that cannot be opened: the file as named. */ \
  /* A missing file, a denied one, a refused link and the system's own reason */ \
  /* take the texts of the run's hints (kHintSetMissing, kHintSetDenied, */ \
  /* kHintSetLinkNotFollowed, kHintSetNotTheirsToRead, kHintSetOther), */ \
  /* which the list writes on every stream. */ \
  X(kMsgListDirectory, "%s を開けません: ディレクトリです。\n", \
    "cannot open %s: it is a directory\n") \
  X(kMsgListNotAFile, "%s を開けません: パイプやデバイスは D88 ファイルとして読めません。\n", \
    "cannot open %s: a pipe or device cannot be read as a D88 file\n") \
  /* %s: the name the tool was started by. */ \
  X(kMsgListUsage, "使い方: %s --list [--json] D88FILE...\n", \
    "Usage: %s --list [--json] D88FILE...\n") \
  /* Standard output refused the list (a full disk): %s the system's reason. */ \
  X(kMsgListNotWritten, "一覧を書き出せません: %s\n", "cannot write the list: %s\n") \
  /* --json SET: standard output refused the run's document; %s the reason. */ \
  X(kMsgRunJsonNotWritten, "実行の JSON 文書を書き出せません: %s\n", \
    "cannot write the run's JSON document: %s\n")
// clang-format on

#define QDF4GAME_DECLARE_MESSAGE(name, ...) inline constexpr Message name = {__VA_ARGS__};
QDF4GAME_MESSAGES(QDF4GAME_DECLARE_MESSAGE)
#undef QDF4GAME_DECLARE_MESSAGE

// Every text above, by its name, for the checks that each has a Shift_JIS
// form and that both languages take the same conversions: made from the same
// table, so no text can be left out of it.
struct NamedMessage {
  const char* name;
  const Message* message;
};
#define QDF4GAME_NAME_MESSAGE(name, ...) {#name, &name},
inline constexpr NamedMessage kAllMessages[] = {QDF4GAME_MESSAGES(QDF4GAME_NAME_MESSAGE)};
#undef QDF4GAME_NAME_MESSAGE

#endif
