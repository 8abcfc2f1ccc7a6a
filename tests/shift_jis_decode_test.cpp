// The decoding of disk names: every Shift_JIS code the decoder knows is
// held to the system's converter, and a name is shown decoded, escaped where
// it does not decode, in each encoding a stream takes.
#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

#include "hexdump.h"
#include "list_names.h"
#include "shift_jis_decode.h"

namespace {

// The system's code point for the bytes, or 0 when it takes them for no
// single character.
char32_t SystemDecode(const std::string& bytes) {
  iconv_t converter = iconv_open("UTF-32LE", "SHIFT_JIS");
  if (converter == reinterpret_cast<iconv_t>(-1)) return 0;  // NOLINT(performance-no-int-to-ptr)
  std::string in = bytes;
  unsigned char out[8] = {};
  char* inAt = in.data();
  char* outAt = reinterpret_cast<char*>(out);
  size_t inLeft = in.size(), outLeft = sizeof out;
  size_t done = iconv(converter, &inAt, &inLeft, &outAt, &outLeft);
  iconv_close(converter);
  if (done == static_cast<size_t>(-1) || inLeft != 0 || outLeft != sizeof out - 4) return 0;
  return char32_t{out[0]} | char32_t{out[1]} << 8 | char32_t{out[2]} << 16 | char32_t{out[3]} << 24;
}

TEST(ShiftJisDecodeTest, EveryDoubleByteCodeAsTheSystemDecodesIt) {
  ASSERT_EQ(SystemDecode("\x82\xa0"), U'\u3042') << "the system has no Shift_JIS converter";
  int known = 0;
  for (int lead = 0x80; lead <= 0xFF; ++lead) {
    if (lead >= 0xA0 && lead <= 0xDF) continue;
    for (int trail = 0x00; trail <= 0xFF; ++trail) {
      const std::string bytes = {static_cast<char>(lead), static_cast<char>(trail)};
      SCOPED_TRACE(lead << 8 | trail);
      char32_t codePoint = 0;
      const size_t taken =
          DecodeShiftJis(reinterpret_cast<const uint8_t*>(bytes.data()), 2, codePoint);
      const char32_t expected = SystemDecode(bytes);
      // The user-defined area (F0 to F9 leads) is no character of a name.
      if (expected == 0 || lead >= 0xF0) {
        EXPECT_EQ(taken, 0u);
        continue;
      }
      ++known;
      ASSERT_EQ(taken, 2u);
      EXPECT_EQ(codePoint, expected);
    }
  }
  // JIS X 0208 holds 6,879 characters.
  EXPECT_EQ(known, 6879);
}

TEST(ShiftJisDecodeTest, SingleBytes) {
  for (int byte = 0x00; byte <= 0xFF; ++byte) {
    SCOPED_TRACE(byte);
    const uint8_t bytes[2] = {static_cast<uint8_t>(byte), 0x40};
    char32_t codePoint = 0;
    const size_t taken = DecodeShiftJis(bytes, 1, codePoint);
    if (byte < 0x80) {
      // ASCII, 0x5C and 0x7E too (the system's Shift_JIS takes them for the
      // yen sign and the overline).
      ASSERT_EQ(taken, 1u);
      EXPECT_EQ(codePoint, static_cast<char32_t>(byte));
    } else if (byte >= 0xA1 && byte <= 0xDF) {
      ASSERT_EQ(taken, 1u);
      EXPECT_EQ(codePoint, SystemDecode(std::string(1, static_cast<char>(byte))));
    } else {
      // 0x80, 0xA0, 0xE0 to 0xFF alone, and a lead byte without its trail.
      EXPECT_EQ(taken, 0u);
    }
  }
}

// The encoder is the decoder read backwards: every code that decodes gives
// its character, which encodes to that very code; a character that Shift_JIS
// lacks encodes to nothing.
TEST(ShiftJisDecodeTest, EveryCharacterEncodesBackToItsCode) {
  int encoded = 0;
  for (int code = 0x00; code <= 0xFFFF; ++code) {
    const bool single = code <= 0xFF;
    const uint8_t bytes[2] = {static_cast<uint8_t>(single ? code : code >> 8),
                              static_cast<uint8_t>(code & 0xFF)};
    char32_t codePoint = 0;
    const size_t taken = DecodeShiftJis(bytes, single ? 1 : 2, codePoint);
    if (taken != (single ? 1u : 2u)) continue;
    SCOPED_TRACE(code);
    uint8_t back[2] = {};
    ASSERT_EQ(EncodeShiftJis(codePoint, back), taken);
    EXPECT_EQ(back[0], bytes[0]);
    if (taken == 2) {
      EXPECT_EQ(back[1], bytes[1]);
    }
    ++encoded;
  }
  // ASCII, the half-width katakana and JIS X 0208.
  EXPECT_EQ(encoded, 128 + 63 + 6879);
  for (char32_t lacking : {U'\u00E9', U'\u0080', U'\u2460', U'\uFF5E', U'\uFFFD', U'\U0001F600'}) {
    SCOPED_TRACE(static_cast<uint32_t>(lacking));
    uint8_t out[2] = {};
    EXPECT_EQ(EncodeShiftJis(lacking, out), 0u);
  }
}

std::string Repeated(const std::string& part, int count) {
  std::string all;
  for (int i = 0; i < count; ++i) all += part;
  return all;
}

struct NameCase {
  const char* what;
  std::string name;
  std::string shown;
  NameEncoding encoding;
  bool whole;
};

const NameCase kNames[] = {
    {"ASCII", "DISK A", "DISK A", NameEncoding::kUtf8, true},
    {"full width", "\x83\x51\x81\x5b\x83\x80", "ゲーム", NameEncoding::kUtf8, true},
    {"half width", "\xc3\xde\xa8\xbd\xb8", "ﾃﾞｨｽｸ", NameEncoding::kUtf8, true},
    {"Shift_JIS kept", "\x83\x51\x81\x5b\x83\x80", "\x83\x51\x81\x5b\x83\x80",
     NameEncoding::kShiftJis, true},
    {"ASCII terminal", "A\x83\x51", "A\\x83\\x51", NameEncoding::kAscii, true},
    {"controls", "\x01\x1b[m\x7f\t", "\\x01\\x1b[m\\x7f\\x09", NameEncoding::kUtf8, false},
    {"controls in Shift_JIS", "\x0a", "\\x0a", NameEncoding::kShiftJis, false},
    {"no trail byte", "AB\x83", "AB\\x83", NameEncoding::kUtf8, false},
    {"a trail that trails nothing", "\x83\x7f", "\\x83\\x7f", NameEncoding::kUtf8, false},
    {"unassigned", "\x85\x40Z", "\\x85@Z", NameEncoding::kShiftJis, false},
    {"sixteen of the longest escapes", std::string(16, '\x80'), Repeated("\\x80", 16),
     NameEncoding::kUtf8, false},
    {"sixteen half-width kana", std::string(16, '\xb1'), Repeated("ｱ", 16), NameEncoding::kUtf8,
     true},
    {"only 16 bytes are the name", std::string(16, 'N') + "X", std::string(16, 'N'),
     NameEncoding::kUtf8, true},
};

TEST(ShiftJisDecodeTest, NamesAsShown) {
  for (const NameCase& c : kNames) {
    SCOPED_TRACE(c.what);
    char shown[kShownNameRoom];
    EXPECT_EQ(ShowDiskName(c.name.c_str(), c.encoding, shown), c.whole);
    EXPECT_TRUE(SameBytes(std::string(shown), c.shown));
  }
}

}  // namespace
