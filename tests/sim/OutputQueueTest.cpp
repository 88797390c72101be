#include "sim/server/OutputQueue.h"

#include <gtest/gtest.h>

namespace orovorirur::sim {
namespace {

using namespace std::chrono_literals;

TEST(OutputQueue, BytesGoOutWhenDueAndStayUntilConsumed) {
  OutputQueue queue(0);
  EXPECT_EQ(queue.NextDue(), std::nullopt);
  queue.Push({{1ms, 'a'}, {1ms, 'b'}, {3ms, 'c'}});
  EXPECT_EQ(queue.NextDue(), 1ms);
  EXPECT_EQ(queue.Due(0ms), "");
  EXPECT_EQ(queue.Due(2ms), "ab");
  queue.Consumed(1, 2ms);  // a short write
  EXPECT_EQ(queue.Due(2ms), "b");
  queue.Consumed(1, 2ms);
  EXPECT_EQ(queue.NextDue(), 3ms);
  EXPECT_EQ(queue.Due(5ms), "c");
  queue.Consumed(1, 5ms);
  EXPECT_TRUE(queue.Empty());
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
