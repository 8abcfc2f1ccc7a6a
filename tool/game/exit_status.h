// The process exit statuses; each means one thing.
#ifndef TOOL_EXIT_STATUS_H
#define TOOL_EXIT_STATUS_H

constexpr int kStatusOk = 0;
// No D88 file named, it cannot be opened and read as a set, or it is one of
// the outputs.
constexpr int kStatusNoSource = 1;
// "QDF4GAME.D88" could not be written.
constexpr int kStatusImageNotWritten = 2;
// One of "IPL.BIN", "IPL2.BIN", "GAME1" and "GAME2" is missing or empty, or
// this run's cut of GAME1 or GAME2 failed.
constexpr int kStatusHostFileMissing = 3;

#endif
