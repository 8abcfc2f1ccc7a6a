// Every text the tool prints. The Japanese texts are the Shift_JIS bytes
// themselves, emitted without conversion; each carries its readable form in a
// comment. A literal is split wherever a hex escape would otherwise swallow a
// following hex-digit character.
#ifndef TOOL_MESSAGES_H
#define TOOL_MESSAGES_H

// "Usage: %s [QDF4 D88file]\n"
inline constexpr char kMsgUsage[] = "Usage: %s [QDF4 D88file]\n";

// "ファイルをオープンできません.\n"
inline constexpr char kMsgCannotOpen[] =
    "\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xf0\x83\x49\x81\x5b\x83\x76\x83\x93\x82\xc5\x82\xab"
    "\x82\xdc\x82\xb9\x82\xf1.\n";

// "ファイルの書き込みに失敗しました.\n"
inline constexpr char kMsgWriteFailed[] =
    "\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xcc\x8f\x91\x82\xab\x8d\x9e\x82\xdd\x82\xc9\x8e\xb8"
    "\x94\x73\x82\xb5\x82\xdc\x82\xb5\x82\xbd.\n";

// "%d枚めで Disk B を認識しました.\n"
inline constexpr char kMsgDiskBFound[] =
    "%d\x96\x87\x82\xdf\x82\xc5"
    " Disk B "
    "\x82\xf0\x94\x46\x8e\xaf\x82\xb5\x82\xdc\x82\xb5\x82\xbd.\n";

// "cutting ... %-12s LoadAdr=%04X ExecAdr=%04X", ended by one of the two below
inline constexpr char kMsgCutting[] = "cutting ... %-12s LoadAdr=%04X ExecAdr=%04X";
inline constexpr char kMsgWithBsaveHeader[] = " (with BSAVE header)\n";
inline constexpr char kMsgLineEnd[] = "\n";

// "%s のセクタを読み込めません.\n"
inline constexpr char kMsgCannotReadSectors[] =
    "%s \x82\xcc\x83\x5a\x83\x4e\x83\x5e\x82\xf0\x93\xc7\x82\xdd\x8d\x9e\x82\xdf\x82\xdc\x82\xb9"
    "\x82\xf1.\n";

// "%s ファイルが見つかりません.\n"
inline constexpr char kMsgFileNotFound[] =
    "%s \x83\x74\x83\x40\x83\x43\x83\x8b\x82\xaa\x8c\xa9\x82\xc2\x82\xa9\x82\xe8\x82\xdc\x82\xb9"
    "\x82\xf1.\n";

// "QDF4GAME.D88 を出力しました.\n"
inline constexpr char kMsgImageWritten[] =
    "QDF4GAME.D88 \x82\xf0\x8f\x6f\x97\xcd\x82\xb5\x82\xdc\x82\xb5\x82\xbd.\n";

#endif
