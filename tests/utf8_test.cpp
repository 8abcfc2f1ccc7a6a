// The one UTF-8 reader: which bytes form a character, what code point they
// hold, and the writer that puts the code point back into the same bytes.
#include <gtest/gtest.h>

#include <string>

#include "utf8.h"

namespace {

TEST(Utf8Test, WellFormedSequencesAndTheirCodePoints) {
  struct Case {
    const char* what;
    std::string bytes;
    char32_t codePoint;
  };
  const Case cases[] = {
      {"ASCII", "A", U'A'},
      {"last of one byte", "\x7f", 0x7F},
      {"first of two bytes", "\xc2\x80", 0x80},
      {"e acute", "\xc3\xa9", 0xE9},
      {"last of two bytes", "\xdf\xbf", 0x7FF},
      {"first of three bytes", "\xe0\xa0\x80", 0x800},
      {"hiragana a", "\xe3\x81\x82", 0x3042},
      {"before the surrogates", "\xed\x9f\xbf", 0xD7FF},
      {"last of three bytes", "\xef\xbf\xbf", 0xFFFF},
      {"first of four bytes", "\xf0\x90\x80\x80", 0x10000},
      {"last code point", "\xf4\x8f\xbf\xbf", 0x10FFFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto* bytes = reinterpret_cast<const unsigned char*>(c.bytes.c_str());
    ASSERT_EQ(Utf8SequenceLength(bytes), c.bytes.size());
    EXPECT_EQ(Utf8CodePoint(bytes, c.bytes.size()), c.codePoint);
    char back[4] = {};
    ASSERT_EQ(EncodeUtf8(c.codePoint, back), c.bytes.size());
    EXPECT_EQ(std::string(back, c.bytes.size()), c.bytes);
  }
}

TEST(Utf8Test, BytesThatFormNoCharacter) {
  const char* const cases[] = {
      "\x80",              // a continuation alone
      "\xc1\xbf",          // overlong two bytes
      "\xc0\xaf",          // overlong slash
      "\xe0\x9f\xbf",      // overlong three bytes
      "\xed\xa0\x80",      // a surrogate
      "\xf0\x8f\xbf\xbf",  // overlong four bytes
      "\xf4\x90\x80\x80",  // past U+10FFFF
      "\xf5\x80\x80\x80",  // no lead byte
      "\xe3\x82",          // cut off by the end of the text
      "\xe3\x82!",         // cut off by another character
  };
  for (const char* bytes : cases) {
    SCOPED_TRACE(bytes);
    EXPECT_EQ(Utf8SequenceLength(reinterpret_cast<const unsigned char*>(bytes)), 0u);
  }
}

}  // namespace
