// The table of the new disk's layout that README gives a loader's writer,
// held against the disk the tool really writes, sector by sector, and the
// same table in the Windows README and the manual page held against README's,
// so that none of them can drift from what the tool does.

// GCC 12 with ASan warns inside libstdc++'s own std::regex code that a
// std::function it moves may be uninitialized, a false positive of that
// compiler; it must not fail a -Werror build. Set before any header, so
// that it covers the library code wherever it is included from.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tool_test.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// The documents beside this test's own source.
const fs::path kSourceRoot = fs::path(__FILE__).parent_path().parent_path().parent_path();

constexpr char kEnglishTitle[] = "The boot loader: IPL.BIN and IPL2.BIN";
constexpr char kJapaneseTitle[] = "ブートローダ: IPL.BIN と IPL2.BIN";

constexpr size_t kSectorBytes = 256;

// One line of a table: the sectors (track index, R first to last) that a file
// occupies on one track. The file's own columns repeat on the lines that
// continue it.
struct Row {
  std::string file;
  int trackIndex = 0, c = 0, h = 0, firstR = 0, lastR = 0;
  size_t bytes = 0;
  std::string load, start;  // "-" where the tool writes no address

  bool operator==(const Row& o) const {
    return file == o.file && trackIndex == o.trackIndex && c == o.c && h == o.h &&
           firstR == o.firstR && lastR == o.lastR && bytes == o.bytes && load == o.load &&
           start == o.start;
  }
};

std::ostream& operator<<(std::ostream& out, const Row& row) {
  return out << row.file << " track " << row.trackIndex << " C" << row.c << " H" << row.h << " R"
             << row.firstR << "-" << row.lastR << " " << row.bytes << " bytes load " << row.load
             << " start " << row.start;
}

std::string Lower(std::string text) {
  for (char& ch : text) {
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  }
  return text;
}

std::vector<std::string> LinesOf(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The text of a heading in Markdown ("## Title"), in a manual page
// (.SH "TITLE") or in a plain text (a line of its own, not indented);
// compared without letter case, as the plain texts write theirs in capitals.
bool IsHeading(const std::string& line, const std::string& title) {
  std::string text = line;
  if (text.rfind(".SH", 0) == 0) {
    text = text.substr(3);
  } else {
    size_t hashes = text.find_first_not_of('#');
    text = text.substr(hashes == std::string::npos ? text.size() : hashes);
  }
  size_t from = text.find_first_not_of(" \"");
  size_t to = text.find_last_not_of(" \"");
  if (from == std::string::npos) return false;
  return Lower(text.substr(from, to - from + 1)) == Lower(title);
}

// A line as its words: the cell bars and code marks of Markdown and the
// escapes of roff taken out.
std::string Words(std::string line) {
  for (const char* escape : {"\\fB", "\\fI", "\\fR", "\\fP", "\\&"}) {
    for (size_t at; (at = line.find(escape)) != std::string::npos;) line.erase(at, 3);
  }
  for (size_t at; (at = line.find("\\-")) != std::string::npos;) line.erase(at, 1);
  for (char& ch : line) {
    if (ch == '|' || ch == '`') ch = ' ';
  }
  return line;
}

struct Table {
  std::vector<Row> rows;
  std::string problem;  // empty when the table was read
};

// The first table after the heading of that title: its rows, read until the
// first line that is no row.
Table ReadTable(const std::vector<std::string>& lines, const std::string& title) {
  static const std::regex kFirstRow(
      R"(^\s*(\S+)\s+(\d+)\s+(\d+)\s+(\d+)\s+(\d+)(?:-(\d+))?\s+([0-9,]+)\s+\(0x([0-9A-F]+)\)\s+(-|[0-9A-F]{4})\s+(-|[0-9A-F]{4})\s*$)");
  static const std::regex kMoreRow(R"(^\s*(\d+)\s+(\d+)\s+(\d+)\s+(\d+)(?:-(\d+))?\s*$)");
  Table table;
  size_t at = 0;
  while (at < lines.size() && !IsHeading(lines[at], title)) ++at;
  if (at == lines.size()) {
    table.problem = "no heading \"" + title + "\"";
    return table;
  }
  for (++at; at < lines.size(); ++at) {
    std::string words = Words(lines[at]);
    std::smatch m;
    Row row;
    if (std::regex_match(words, m, kFirstRow)) {
      row.file = m[1];
      std::string count = m[7];
      count.erase(std::remove(count.begin(), count.end(), ','), count.end());
      row.bytes = std::stoul(count);
      if (std::stoul(m[8].str(), nullptr, 16) != row.bytes) {
        table.problem = "the byte count and its hexadecimal form differ: " + lines[at];
        return table;
      }
      row.load = m[9];
      row.start = m[10];
    } else if (!table.rows.empty() && std::regex_match(words, m, kMoreRow)) {
      Row previous = table.rows.back();
      row.file = previous.file;
      row.bytes = previous.bytes;
      row.load = previous.load;
      row.start = previous.start;
      row.trackIndex = std::stoi(m[1]);
      row.c = std::stoi(m[2]);
      row.h = std::stoi(m[3]);
      row.firstR = std::stoi(m[4]);
      row.lastR = m[5].matched ? std::stoi(m[5]) : row.firstR;
      table.rows.push_back(row);
      continue;
    } else if (table.rows.empty()) {
      continue;
    } else {
      break;
    }
    row.trackIndex = std::stoi(m[2]);
    row.c = std::stoi(m[3]);
    row.h = std::stoi(m[4]);
    row.firstR = std::stoi(m[5]);
    row.lastR = m[6].matched ? std::stoi(m[6]) : row.firstR;
    table.rows.push_back(row);
  }
  if (table.rows.empty()) table.problem = "no table under \"" + title + "\"";
  return table;
}

// The sectors of a D88 image as an independent reader finds them: each
// track's records, walked by their data lengths from the track table's entry.
struct Sector {
  int c = 0, h = 0;
  Bytes data;
};
using SectorMap = std::map<std::pair<int, int>, Sector>;  // (track index, R)

uint32_t Le32(const Bytes& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
uint16_t Le16(const Bytes& b, size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); }

SectorMap ReadSectors(const Bytes& image) {
  SectorMap sectors;
  if (image.size() < 0x2B0) return sectors;
  for (int track = 0; track < 164; ++track) {
    size_t at = Le32(image, 0x20 + 4 * static_cast<size_t>(track));
    if (at == 0) continue;
    for (int record = 0; at + 16 <= image.size(); ++record) {
      int count = Le16(image, at + 4);
      size_t length = Le16(image, at + 14);
      if (at + 16 + length > image.size()) break;
      Sector& sector = sectors[{track, image[at + 2]}];
      sector.c = image[at];
      sector.h = image[at + 1];
      sector.data.assign(image.begin() + static_cast<long>(at + 16),
                         image.begin() + static_cast<long>(at + 16 + length));
      at += 16 + length;
      if (record + 1 >= count) break;
    }
  }
  return sectors;
}

// The load and start addresses that the run's "cutting ..." line gave name.
std::pair<std::string, std::string> CutAddresses(const std::string& out, const std::string& name) {
  std::regex line("cutting \\.\\.\\. " + name + " +LoadAdr=([0-9A-F]{4}) ExecAdr=([0-9A-F]{4})\n");
  std::smatch m;
  if (!std::regex_search(out, m, line)) return {};
  return {m[1], m[2]};
}

std::string Hex4(unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, "%04X", value & 0xFFFF);
  return text;
}

class LayoutTableTest : public ToolTest {};

TEST_F(LayoutTableTest, ReadmeTableIsTheDiskTheToolWrites) {
  Table table = ReadTable(LinesOf(kSourceRoot / "README.md"), kEnglishTitle);
  ASSERT_EQ(table.problem, "");

  // Four files of bytes that differ in every sector, so that a sector in the
  // wrong place cannot pass for the right one.
  std::map<std::string, Bytes> files;
  files["IPL.BIN"] = fixture::Pattern(711, 0, 0, 256);
  files["IPL2.BIN"] = fixture::Pattern(712, 0, 0, 512);
  Put("IPL.BIN", files["IPL.BIN"]);
  Put("IPL2.BIN", files["IPL2.BIN"]);
  ToolRun run =
      RunOn(fixture::BuildFile({fixture::SourceDisk(713, 0), fixture::SourceDisk(714, 1)}));
  ASSERT_EQ(run.status, 0) << run.err;
  for (const char* name : {"GAME1", "GAME2"}) files[name] = Get(name).value_or(Bytes{});
  std::set<Bytes> chunks;
  size_t chunkCount = 0;
  for (const auto& [name, bytes] : files) {
    ASSERT_FALSE(bytes.empty()) << name;
    for (size_t at = 0; at < bytes.size(); at += kSectorBytes, ++chunkCount) {
      chunks.insert(
          Bytes(bytes.begin() + static_cast<long>(at),
                bytes.begin() + static_cast<long>(std::min(at + kSectorBytes, bytes.size()))));
    }
  }
  ASSERT_EQ(chunks.size(), chunkCount) << "two sectors' worth of the files are the same";

  SectorMap disk = ReadSectors(Get("QDF4GAME.D88").value_or(Bytes{}));
  ASSERT_EQ(disk.size(), 80u * 16u) << "the new disk is not 80 tracks of sixteen sectors";

  // Each file's sectors, in the table's order, hold exactly its bytes.
  std::map<std::string, Bytes> found;
  std::set<std::pair<int, int>> named;
  for (const Row& row : table.rows) {
    ASSERT_TRUE(files.count(row.file)) << "the table names a file the disk does not hold: " << row;
    EXPECT_EQ(row.bytes, files[row.file].size()) << row;
    ASSERT_LE(row.firstR, row.lastR) << row;
    for (int r = row.firstR; r <= row.lastR; ++r) {
      auto sector = disk.find({row.trackIndex, r});
      ASSERT_NE(sector, disk.end()) << "no sector R" << r << " at " << row;
      EXPECT_TRUE(named.insert({row.trackIndex, r}).second)
          << "named twice: R" << r << " of " << row;
      EXPECT_EQ(sector->second.c, row.c) << "sector R" << r << " of " << row;
      EXPECT_EQ(sector->second.h, row.h) << "sector R" << r << " of " << row;
      Bytes& into = found[row.file];
      into.insert(into.end(), sector->second.data.begin(), sector->second.data.end());
    }
  }
  EXPECT_EQ(found.size(), files.size()) << "the table leaves out a file";
  for (const auto& [name, bytes] : files) {
    Bytes& held = found[name];
    ASSERT_GE(held.size(), bytes.size()) << name << ": the table's sectors are too few";
    EXPECT_LT(held.size() - bytes.size(), kSectorBytes)
        << name << ": the table names a sector too many";
    Bytes tail(held.begin() + static_cast<long>(bytes.size()), held.end());
    held.resize(bytes.size());
    EXPECT_TRUE(SameBytes(held, bytes)) << name << " is not where the table puts it";
    EXPECT_TRUE(SameBytes(tail, Bytes(tail.size(), 0))) << name << ": its last sector's rest";
  }
  // Every sector the table does not name is zero.
  for (const auto& [place, sector] : disk) {
    if (named.count(place)) continue;
    EXPECT_TRUE(SameBytes(sector.data, Bytes(kSectorBytes, 0)))
        << "track index " << place.first << " R" << place.second << " is not named but holds bytes";
  }

  // The addresses: the loader parts have none; a program's are those of its
  // cut line, and its BSAVE header holds the load and the end address.
  for (const Row& row : table.rows) {
    if (row.file == "IPL.BIN" || row.file == "IPL2.BIN") {
      EXPECT_EQ(row.load, "-") << row;
      EXPECT_EQ(row.start, "-") << row;
      continue;
    }
    auto [load, start] = CutAddresses(run.out, row.file);
    EXPECT_EQ(row.load, load) << row;
    EXPECT_EQ(row.start, start) << row;
    Bytes bin = Get(row.file + ".BIN").value_or(Bytes{});
    ASSERT_GE(bin.size(), 4u) << row.file << ".BIN";
    EXPECT_EQ(row.load, Hex4(Le16(bin, 0))) << row.file << ".BIN's header";
    EXPECT_EQ(Hex4(std::stoul(row.load, nullptr, 16) + static_cast<unsigned>(row.bytes)),
              Hex4(Le16(bin, 2)))
        << row.file << ".BIN's end address";
  }
}

// The same rows in every document that gives the table, in both languages.
TEST_F(LayoutTableTest, EveryCopyOfTheTableIsReadmes) {
  Table readme = ReadTable(LinesOf(kSourceRoot / "README.md"), kEnglishTitle);
  ASSERT_EQ(readme.problem, "");
  struct Copy {
    const char* document;
    const char* title;
  };
  const Copy copies[] = {
      {"README.md", kJapaneseTitle},
      // The section that the Windows README.txt and MANUAL.txt share.
      {"packaging/windows_boot_loader.txt", kEnglishTitle},
      {"packaging/windows_boot_loader.txt", kJapaneseTitle},
      {"doc/qdf4game.1", kEnglishTitle},
      {"doc/qdf4game.1", kJapaneseTitle},
      {"doc/qdf4game.ja.1", kJapaneseTitle},
  };
  for (const Copy& copy : copies) {
    SCOPED_TRACE(std::string(copy.document) + ", " + copy.title);
    Table table = ReadTable(LinesOf(kSourceRoot / copy.document), copy.title);
    EXPECT_EQ(table.problem, "");
    EXPECT_EQ(table.rows, readme.rows);
  }
}

}  // namespace
}  // namespace e2e
