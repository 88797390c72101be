#include "sim/server/OutputQueue.h"

#include <gtest/gtest.h>

namespace orovorirur::sim {
namespace {

using namespace std::chrono_literals;

TEST(OutputQueue, BytesGoOutWhenDueAndStayUntilConsumed) {
  OutputQueue queue(0);
  EXPECT_EQ(queue.NextDue(), std::nullopt);
  queue.Push({{1ms, 'a'}, {1ms, 'b'}, {3ms, 'c'}});
  // More of the reply is still to come: the due bytes wait up to the adapter's latency.
  EXPECT_EQ(queue.NextDue(), 1ms + OutputQueue::kLatency);
  EXPECT_EQ(queue.Due(0ms), "");
  EXPECT_EQ(queue.Due(1500us), "");
  EXPECT_EQ(queue.Due(2ms), "ab");
  queue.Consumed(1, 2ms);  // a short write
  EXPECT_EQ(queue.Due(2ms), "b");
  queue.Consumed(1, 2ms);
  EXPECT_EQ(queue.NextDue(), 3ms);
  EXPECT_EQ(queue.Due(5ms), "c");
  queue.Consumed(1, 5ms);
  EXPECT_TRUE(queue.Empty());
}

TEST(OutputQueue, AWholeReplyOrAFullPacketGoesOutAtOnce) {
  OutputQueue queue(0);
  queue.Push({{1ms, 'a'}, {1100us, 'b'}});
  EXPECT_EQ(queue.NextDue(), 1100us);  // the end of a reply is never held back
  EXPECT_EQ(queue.Due(1100us), "ab");
  queue.Consumed(2, 1100us);
  std::vector<TimedByte> long_reply;
  for (int i = 0; i < 100; ++i) long_reply.push_back({i * 10us, static_cast<std::uint8_t>(i)});
  queue.Push(long_reply);
  EXPECT_EQ(queue.NextDue(), 630us);  // the 64th byte fills a packet
  EXPECT_EQ(queue.Due(630us).size(), OutputQueue::kPacketBytes);
}

TEST(OutputQueue, ChunkedRepliesGoOutInPiecesAGapApart) {
  OutputQueue queue(2);
  queue.Push({{0ms, 'a'}, {0ms, 'b'}, {0ms, 'c'}});
  EXPECT_EQ(queue.Due(0ms), "ab");
  queue.Consumed(2, 0ms);
  EXPECT_EQ(queue.NextDue(), OutputQueue::kChunkGap);
  EXPECT_EQ(queue.Due(OutputQueue::kChunkGap - 1us), "");
  EXPECT_EQ(queue.Due(OutputQueue::kChunkGap), "c");
  queue.Consumed(1, OutputQueue::kChunkGap);
  queue.Clear();
  EXPECT_TRUE(queue.Empty());
}

}  // namespace
}  // namespace orovorirur::sim
