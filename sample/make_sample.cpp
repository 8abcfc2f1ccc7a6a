// Writes a sample to run qdf4game on: "SAMPLE.D88", a three-disk set whose
// second disk is a Disk B carrying two placeholder programs at the fixed
// sectors, and placeholder "IPL.BIN" and "IPL2.BIN". Every byte is made here;
// the programs are readable text, not code, so the resulting disk shows where
// each piece landed but does not run anything.
#include <cstdio>
#include <string>

#include "d88_builder.h"

namespace {

using fixture::Bytes;

Bytes Placeholder(const std::string& label, size_t length) {
  Bytes bytes;
  for (int line = 0; bytes.size() < length; ++line) {
    char text[64];
    std::snprintf(text, sizeof text, "%s placeholder line %04d\r\n", label.c_str(), line);
    bytes.insert(bytes.end(), text, text + std::char_traits<char>::length(text));
  }
  bytes.resize(length);
  return bytes;
}

bool Write(const std::string& dir, const char* name, const Bytes& bytes) {
  std::string path = dir + "/" + name;
  if (!fixture::WriteFile(path, bytes)) {
    std::fprintf(stderr, "make_sample: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string dir = argc > 1 ? argv[1] : ".";

  fixture::DiskImage diskA = fixture::SourceDisk(1, 0);
  diskA.name = "SAMPLE DISK A";
  fixture::DiskImage diskB = fixture::SourceDisk(2, 1);
  diskB.name = "SAMPLE DISK B";
  fixture::DiskImage diskC = fixture::SourceDisk(3, 0);
  diskC.name = "SAMPLE DISK C";

  // GAME1: 10,752 bytes from R 3 of track index 70; GAME2: 10,240 bytes from
  // R 4 of track index 72, in the sector after the one where GAME1 ends.
  fixture::StoreRun(diskB, fixture::RunOrder(70, 3, 5, 11), Placeholder("SAMPLE GAME1", 0x2A00));
  fixture::StoreRun(diskB, fixture::RunOrder(72, 4, 5, 10), Placeholder("SAMPLE GAME2", 0x2800));

  bool ok = Write(dir, "SAMPLE.D88", fixture::BuildFile({diskA, diskB, diskC})) &&
            Write(dir, "IPL.BIN", Placeholder("SAMPLE IPL", 256)) &&
            Write(dir, "IPL2.BIN", Placeholder("SAMPLE IPL2", 512));
  return ok ? 0 : 1;
}
