// The JSON writer gathering a document in memory, as the browser's page is
// handed the run's outcome: the same bytes the writer puts on standard
// output, however long the document grows, and nothing after the gathering
// ends.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "json_writer.h"
#include "run_json.h"

namespace {

std::string Gathered(const std::function<void()>& write) {
  JsonText text;
  JsonGatherInto(&text);
  write();
  JsonGatherInto(nullptr);
  EXPECT_FALSE(text.failed);
  std::string bytes = text.bytes != nullptr ? std::string(text.bytes, text.length) : "";
  // The text ends with a zero byte, for the page's hand-off.
  if (text.bytes != nullptr) {
    EXPECT_EQ(text.bytes[text.length], '\0');
  }
  std::free(text.bytes);
  return bytes;
}

TEST(JsonWriterTest, AnOutcomeThatReachedNothingIsTheWholeShape) {
  RunOutcome outcome;
  outcome.set.path = "NO\"SUCH\xff.D88";
  outcome.set.whyNotOpened = NotOpened::kMissing;
  outcome.status = 1;
  outcome.failure = RunFailure::kSetNotOpened;
  const std::string none =
      R"("meant":false,"placed":false,"earlierKept":false,"inPlace":false,"image":null,)"
      R"("error":null})";
  const std::string notFound =
      R"("from":"file","image":null,"found":false,"length":0,"fit":null,"restIsZero":null,)"
      R"("error":null})";
  EXPECT_EQ(
      Gathered([&] { WriteRunJson(outcome); }),
      R"({"set":{"path":"NO\"SUCH\\xff.D88","pathHex":"4e4f2253554348ff2e443838",)"
      R"("opened":false,"error":"missing","read":false,"sameAsOutput":null,"images":0,)"
      R"("d88":null},"diskB":{"count":0,"images":[]},"cutCount":0,"cuts":[],)"
      R"("outputs":[{"file":"GAME1",)" +
          none + R"(,{"file":"GAME1.BIN",)" + none + R"(,{"file":"GAME2",)" + none +
          R"(,{"file":"GAME2.BIN",)" + none + R"(,{"file":"QDF4GAME.D88",)" + none +
          R"(],"loads":[{"file":"IPL.BIN",)" + notFound + R"(,{"file":"IPL2.BIN",)" + notFound +
          R"(,{"file":"GAME1",)" + notFound + R"(,{"file":"GAME2",)" + notFound +
          R"(],"disk":{"file":"QDF4GAME.D88","made":false,"filled":false,"written":false,)"
          R"("replacedEarlier":false,"blankOverOther":false},"status":1,"failure":"set-not-opened"})"
          "\n");
}

TEST(JsonWriterTest, ALongDocumentIsGatheredWhole) {
  // Past the first room of 4,096 bytes, and past its doublings.
  std::string value;
  for (int i = 0; i < 5000; ++i) value += "a\"\x01";
  std::string expected = "{\"key\":\"";
  for (int i = 0; i < 5000; ++i) expected += "a\\\"\\u0001";
  expected += "\",\"n\":-9223372036854775807,\"hex\":\"00ff10\"}";
  const std::string gathered = Gathered([&] {
    JsonOpen('{');
    JsonStringMember("key", value.c_str());
    JsonNumberMember("n", -9223372036854775807);
    JsonHexMember("hex", "\x00\xff\x10", 3);
    JsonClose('}');
  });
  EXPECT_EQ(gathered.size(), expected.size());
  EXPECT_EQ(gathered, expected);
}

TEST(JsonWriterTest, NothingReachesTheTextOnceTheGatheringEnds) {
  JsonText text;
  JsonGatherInto(&text);
  JsonRaw("[1]");
  JsonGatherInto(nullptr);
  testing::internal::CaptureStdout();
  JsonRaw("[2]");
  std::fflush(stdout);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "[2]");
  ASSERT_NE(text.bytes, nullptr);
  EXPECT_EQ(std::string(text.bytes, text.length), "[1]");
  // Gathered again over the same bytes, a shorter text still ends at its
  // zero byte.
  text.length = 0;
  JsonGatherInto(&text);
  JsonRaw("2");
  JsonGatherInto(nullptr);
  EXPECT_STREQ(text.bytes, "2");
  std::free(text.bytes);
}

}  // namespace
