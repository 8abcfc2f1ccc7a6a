// The fixed host file names, all in the current directory.
#ifndef TOOL_FILE_NAMES_H
#define TOOL_FILE_NAMES_H

inline constexpr char kGame1File[] = "GAME1";
inline constexpr char kGame1BinFile[] = "GAME1.BIN";
inline constexpr char kGame2File[] = "GAME2";
inline constexpr char kGame2BinFile[] = "GAME2.BIN";
inline constexpr char kIplFile[] = "IPL.BIN";
inline constexpr char kIpl2File[] = "IPL2.BIN";
inline constexpr char kNewImageFile[] = "QDF4GAME.D88";

// Everything the run writes, in the order a source is compared with them.
inline constexpr const char* kOutputFiles[] = {kGame1File, kGame1BinFile, kGame2File, kGame2BinFile,
                                               kNewImageFile};
inline constexpr int kOutputFileCount = sizeof kOutputFiles / sizeof kOutputFiles[0];

#endif
