#include <gtest/gtest.h>

#include <vector>

#include "Base/ZEBBasic/Include/ZEBList.h"
#include "Base/ZEBBasic/Include/ZEBMap.h"
#include "Base/ZEBBasic/Include/ZEBQueue.h"
#include "Base/ZEBBasic/Include/ZEBRingBuffer.h"
#include "Base/ZEBBasic/Include/ZEBStack.h"
#include "Base/ZEBBasic/Include/ZEBVector.h"
#include "tests/support/AssertReportRecorder.h"

namespace {

using zeb::test::AssertReportRecorder;

TEST(ZEBVectorTest, OutOfRangeAccessAssertsAndLandsInSpare) {
    AssertReportRecorder recorder;
    ZEBVector<long> v(6, 7L);
    EXPECT_EQ(v.at(5), 7L);
    EXPECT_EQ(recorder.count(), 0);

    v.at(6) = 99;
    EXPECT_EQ(recorder.count(), 1);
    v.at(-1) = 98;
    EXPECT_EQ(recorder.count(), 2);
    EXPECT_TRUE(recorder.contains("ZEBVector.h(6)"));
    // The writes went to the spare, not past the array.
    for (int i = 0; i < v.size(); ++i) {
        EXPECT_EQ(v.at(i), 7L);
    }
    const ZEBVector<long>& cv = v;
    EXPECT_EQ(cv.at(100), 98L);
}

TEST(ZEBVectorTest, CopyAndAssignTakeElementsAndSpare) {
    AssertReportRecorder recorder;
    ZEBVector<int> v(3, 1);
    v.at(1) = 2;
    v.at(3) = 42; // spare
    ZEBVector<int> copy(v);
    EXPECT_EQ(copy.size(), 3);
    EXPECT_EQ(copy.capacity(), 3);
    EXPECT_EQ(copy.at(1), 2);
    EXPECT_EQ(copy.spare(), 42);

    ZEBVector<int> big(10, 0);
    big = v;
    EXPECT_EQ(big.size(), 3);
    EXPECT_EQ(big.capacity(), 10); // no reallocation when the room suffices
    EXPECT_EQ(big.at(1), 2);
    big = big;
    EXPECT_EQ(big.size(), 3);

    ZEBVector<int> none(-4, 5);
    EXPECT_EQ(none.size(), 0);
}

TEST(ZEBMapTest, KeepsSortedIndexOverUnmovedValues) {
    AssertReportRecorder recorder;
    ZEBMap<int, char> map(3);
    map.findOrInsert(5) = 'e';
    map.findOrInsert(1) = 'a';
    map.findOrInsert(3) = 'c';
    ASSERT_EQ(map.count(), 3);
    const int keys[] = {1, 3, 5};
    const int valueIndexes[] = {1, 2, 0};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(map.keyAt(i), keys[i]);
        EXPECT_EQ(map.valueIndexAt(i), valueIndexes[i]);
    }
    char value = 0;
    EXPECT_TRUE(map.find(3, value));
    EXPECT_EQ(value, 'c');
    EXPECT_FALSE(map.find(4, value));

    // Looking up an existing key never changes the count.
    map.findOrInsert(5) = 'E';
    EXPECT_EQ(map.count(), 3);
    EXPECT_EQ(recorder.count(), 0);

    // A fourth new key asserts and hands out the spare.
    char& spare = map.findOrInsert(7);
    EXPECT_EQ(recorder.count(), 1);
    spare = 'x';
    EXPECT_EQ(map.count(), 3);
    EXPECT_FALSE(map.find(7, value));
    EXPECT_FALSE(map.insert(8, 'y'));
    EXPECT_EQ(recorder.count(), 2);
    EXPECT_TRUE(map.insert(1, 'A'));
    EXPECT_TRUE(map.find(1, value));
    EXPECT_EQ(value, 'A');
}

TEST(ZEBMapTest, BinarySearchFindsEveryKeyOfLargerMaps) {
    AssertReportRecorder recorder;
    ZEBMap<int, int> map(101);
    for (int i = 0; i < 101; ++i) {
        int key = (i * 37) % 101 - 50; // negative and positive keys, scrambled order
        map.insert(key, key * 10);
    }
    ASSERT_EQ(map.count(), 101);
    for (int key = -50; key <= 50; ++key) {
        int value = 0;
        ASSERT_TRUE(map.find(key, value)) << key;
        EXPECT_EQ(value, key * 10);
    }
    int value = 0;
    EXPECT_FALSE(map.find(51, value));
    EXPECT_FALSE(map.find(-51, value));
    EXPECT_EQ(recorder.count(), 0);
}

TEST(ZEBMapTest, CapacityZeroAndReserveAndCopy) {
    AssertReportRecorder recorder;
    ZEBMap<int, int> empty;
    empty.findOrInsert(1) = 5;
    EXPECT_EQ(recorder.count(), 1);
    EXPECT_EQ(empty.count(), 0);

    empty.reserve(2);
    empty.insert(2, 20);
    empty.insert(1, 10);
    ZEBMap<int, int> copy(empty);
    int value = 0;
    EXPECT_TRUE(copy.find(1, value));
    EXPECT_EQ(value, 10);
    EXPECT_EQ(copy.capacity(), 2);

    empty.reserve(1); // empties
    EXPECT_EQ(empty.count(), 0);
    EXPECT_FALSE(empty.find(1, value));

    EXPECT_TRUE(copy.remove(1));
    EXPECT_FALSE(copy.remove(1));
    EXPECT_TRUE(copy.find(2, value));
    EXPECT_EQ(value, 20);
    copy.insert(3, 30);
    EXPECT_TRUE(copy.find(2, value));
    EXPECT_EQ(value, 20);
    EXPECT_TRUE(copy.find(3, value));
    EXPECT_EQ(value, 30);
    EXPECT_EQ(recorder.count(), 1);
}

TEST(ZEBMapRLTest, FindKeyWalksInKeyOrder) {
    ZEBMapRL<int, int> map(4);
    map.insert(4, 100);
    map.insert(2, 100);
    map.insert(9, 7);
    int key = 0;
    EXPECT_TRUE(map.findKey(100, key));
    EXPECT_EQ(key, 2);
    EXPECT_FALSE(map.findKey(55, key));
    EXPECT_EQ(key, 2);
}

TEST(ZEBQueueTest, BoundedDropOldestKeepsNewest) {
    ZEBQueue<int> queue(190, true);
    for (int i = 1; i <= 200; ++i) {
        EXPECT_TRUE(queue.put(i));
    }
    EXPECT_EQ(queue.count(), 190);
    int item = 0;
    ASSERT_TRUE(queue.get(item));
    EXPECT_EQ(item, 11);
    EXPECT_TRUE(queue.isBounded());
    EXPECT_EQ(queue.capacity(), 190);
}

TEST(ZEBQueueTest, BoundedWithoutDropRefusesWhenFull) {
    ZEBQueue<int> queue(190, false);
    for (int i = 1; i <= 190; ++i) {
        EXPECT_TRUE(queue.put(i));
    }
    EXPECT_FALSE(queue.put(191));
    int item = 0;
    ASSERT_TRUE(queue.get(item));
    EXPECT_EQ(item, 1);
    EXPECT_TRUE(queue.put(191));

    ZEBQueue<int> unbounded;
    EXPECT_FALSE(unbounded.isBounded());
    EXPECT_FALSE(unbounded.get(item));
    EXPECT_TRUE(unbounded.isEmpty());
    zeb::util::IQueue<int>* asInterface = &unbounded;
    asInterface->put(3);
    asInterface->clear();
    EXPECT_TRUE(asInterface->isEmpty());

    ZEBQueue<int> zero(0, true);
    EXPECT_FALSE(zero.put(1));
    EXPECT_TRUE(zero.isEmpty());
}

TEST(ZEBRingBufferTest, FullAndEmptyThroughResults) {
    ZEBRingBuffer<int> ring(50);
    int item = 0;
    EXPECT_FALSE(ring.pop(item));
    for (int i = 0; i < 50; ++i) {
        EXPECT_TRUE(ring.push(i));
    }
    EXPECT_FALSE(ring.push(50));
    ASSERT_TRUE(ring.pop(item));
    EXPECT_EQ(item, 0);
    EXPECT_TRUE(ring.push(50));
    EXPECT_FALSE(ring.push(51));
    // Wraps and keeps FIFO order.
    for (int expected = 1; expected <= 50; ++expected) {
        ASSERT_TRUE(ring.pop(item));
        EXPECT_EQ(item, expected);
    }
    EXPECT_FALSE(ring.pop(item));
}

std::vector<int> values(const ZEBList<int>& list) {
    std::vector<int> out;
    for (int v : list) {
        out.push_back(v);
    }
    return out;
}

TEST(ZEBListTest, RemoveAdvancesPositionAndHandlesTailAndOnlyNode) {
    ZEBList<int> list;
    list.pushBack(1);
    list.pushBack(2);
    list.pushBack(3);
    ZEBList<int>::Node* pos = nullptr;
    ASSERT_TRUE(list.findNode(2, pos));
    ASSERT_TRUE(list.remove(pos));
    ASSERT_NE(pos, nullptr);
    EXPECT_EQ(pos->value, 3);
    ASSERT_TRUE(list.remove(pos)); // the tail
    EXPECT_EQ(pos, nullptr);
    EXPECT_EQ(values(list), std::vector<int>({1}));

    EXPECT_FALSE(list.findNode(9, pos));
    EXPECT_EQ(pos, list.head());
    ZEBList<int>::Node* none = nullptr;
    EXPECT_FALSE(list.remove(none));
    ASSERT_TRUE(list.remove(pos)); // the only node
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(list.head(), nullptr);
    EXPECT_EQ(list.tail(), nullptr);
    EXPECT_FALSE(list.popFront());
}

TEST(ZEBListTest, RemovedNodesAreReused) {
    ZEBList<int> list;
    list.pushBack(1);
    list.pushBack(2);
    ZEBList<int>::Node* first = list.head();
    ZEBList<int>::Node* second = list.tail();
    list.clear();
    list.pushBack(3);
    list.pushBack(4);
    // Recycled nodes, no new allocation.
    EXPECT_TRUE((list.head() == first || list.head() == second));
    EXPECT_TRUE((list.tail() == first || list.tail() == second));
    EXPECT_EQ(values(list), std::vector<int>({3, 4}));

    ZEBList<int> other;
    other.pushBack(9);
    other = list;
    EXPECT_EQ(values(other), std::vector<int>({3, 4}));
    ZEBList<int> copy(other);
    EXPECT_EQ(values(copy), std::vector<int>({3, 4}));
}

TEST(ZEBStackTest, LastInFirstOut) {
    ZEBStack<int> stack;
    stack.push(1);
    stack.push(2);
    int v = 0;
    ASSERT_TRUE(stack.top(v));
    EXPECT_EQ(v, 2);
    ASSERT_TRUE(stack.pop(v));
    EXPECT_EQ(v, 2);
    ASSERT_TRUE(stack.pop(v));
    EXPECT_EQ(v, 1);
    EXPECT_FALSE(stack.pop(v));
}

} // namespace
