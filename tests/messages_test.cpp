// Each text exists once, in UTF-8, in Japanese and in English; its Shift_JIS
// form comes from the tool's own small table. The system's converter must
// give the very same bytes for every text, so the two forms cannot drift
// apart, and the two languages must take the same arguments.
#include <gtest/gtest.h>

#include <string>

#include "hexdump.h"
#include "messages.h"
#include "shift_jis.h"
#include "system_shift_jis.h"

namespace {

std::string ToolShiftJis(const std::string& utf8) {
  std::string out(utf8.size() * 2 + 1, '\0');
  if (!ToShiftJis(utf8.c_str(), out.data(), out.size())) return "<did not fit>";
  out.resize(out.find('\0'));
  return out;
}

TEST(MessagesTest, EveryTextHasTheSameShiftJisBytesAsTheSystemGives) {
  for (const NamedMessage& named : kAllMessages) {
    const Message* message = named.message;
    for (const char* text : {message->japanese, message->english, message->onPipes}) {
      if (text == nullptr) continue;
      SCOPED_TRACE(std::string(named.name) + ": " + text);
      EXPECT_TRUE(SameBytes(ToolShiftJis(text), fixture::SystemShiftJis(text)));
    }
  }
}

// The conversions of a text in order, flags and width included: "%s %-12s".
std::string Conversions(const std::string& text) {
  std::string found;
  for (size_t at = text.find('%'); at != std::string::npos; at = text.find('%', at)) {
    size_t end = text.find_first_of("sduXx%", at + 1);
    found += text.substr(at, end == std::string::npos ? std::string::npos : end + 1 - at) + " ";
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return found;
}

TEST(MessagesTest, BothLanguagesTakeTheSameArgumentsInTheSameOrder) {
  for (const NamedMessage& named : kAllMessages) {
    const Message* message = named.message;
    SCOPED_TRACE(named.name);
    EXPECT_EQ(Conversions(message->japanese), Conversions(message->english));
    if (message->onPipes != nullptr) {
      EXPECT_EQ(Conversions(message->onPipes), Conversions(message->english));
    }
  }
}

// Each language has its own text: an English form left Japanese (or the
// reverse) would show a person the other language.
TEST(MessagesTest, EnglishIsAsciiAndJapaneseIsJapanese) {
  for (const NamedMessage& named : kAllMessages) {
    const Message* message = named.message;
    SCOPED_TRACE(named.name);
    for (const char* at = message->english; *at != '\0'; ++at) {
      EXPECT_LT(static_cast<unsigned char>(*at), 0x80);
    }
    std::string japanese = message->japanese;
    bool same = japanese == message->english;
    bool hasJapanese = false;
    for (char c : japanese) hasJapanese = hasJapanese || static_cast<unsigned char>(c) >= 0x80;
    // The texts that are the same in both languages are plain ASCII ones.
    EXPECT_TRUE(hasJapanese || same);
  }
}

// The texts that pipes have always carried, which keep their ASCII
// punctuation byte for byte.
bool IsFixedText(const Message* message) {
  for (const Message* fixed :
       {&kMsgCannotOpen, &kMsgWriteFailed, &kMsgDiskBFound, &kMsgCannotReadSectors,
        &kMsgFileNotFound, &kMsgImageWritten, &kMsgSameFile}) {
    if (message == fixed) return true;
  }
  return false;
}

// The project's own Japanese sentences end in 。 and pause at 、: an ASCII
// full stop or comma after Japanese (or after a bracket that closes
// Japanese) reads as machine-made.
TEST(MessagesTest, OwnJapaneseSentencesUseJapanesePunctuation) {
  for (const NamedMessage& named : kAllMessages) {
    const Message* message = named.message;
    if (IsFixedText(message)) continue;
    const std::string japanese = message->japanese;
    SCOPED_TRACE(japanese);
    for (size_t at = japanese.find_first_of(".,"); at != std::string::npos;
         at = japanese.find_first_of(".,", at + 1)) {
      size_t before = at;
      while (before > 0 && (japanese[before - 1] == ')' || japanese[before - 1] == ' ')) --before;
      bool afterJapanese = before > 0 && static_cast<unsigned char>(japanese[before - 1]) >= 0x80;
      EXPECT_FALSE(afterJapanese) << "at byte " << at;
    }
  }
}

TEST(MessagesTest, ConversionBoundsAndUnknownCharacters) {
  // A character that Shift_JIS lacks (an accented letter) becomes '?'; one
  // of JIS X 0208 that no text uses yet (alpha) takes the system's bytes.
  EXPECT_EQ(ToolShiftJis("\xC3\xA9-\xE3\x83\x95"), "?-\x83\x74");
  EXPECT_TRUE(SameBytes(ToolShiftJis("\xCE\xB1"), fixture::SystemShiftJis("\xCE\xB1")));
  // A malformed sequence yields '?' and no read past the end.
  EXPECT_EQ(ToolShiftJis("a\xE3\x83"), "a?");
  char room[4];
  EXPECT_TRUE(
      ToShiftJis("\xE3\x83\x95"
                 "a",
                 room, sizeof room));
  EXPECT_FALSE(
      ToShiftJis("\xE3\x83\x95"
                 "ab",
                 room, sizeof room))
      << "no room for the zero byte";
}

}  // namespace
