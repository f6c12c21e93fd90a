// DynArray: growth by growBy, the capacity and size rules with and without keeping, removal,
// search, copying, element life for constructed types and failed allocations.
#include "framework/DynArray.h"

#include "framework/Allocation.h"
#include "framework/String.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// Counts live instances, so the tests can see which slots are constructed and destroyed.
struct Tracked {
    // Shared by all instances, so a test can rely on exact numbers only if it starts from 0 and
    // leaves nothing alive.
    static inline int live = 0;
    int value = 0;
    Tracked() { ++live; }
    Tracked(const Tracked& other) : value(other.value) { ++live; }
    // Assignment neither creates nor ends an instance, so the count stays as it is.
    Tracked& operator=(const Tracked&) = default;
    ~Tracked() { --live; }
};

// Has no initializers of its own, so zeros in new slots must come from the array.
struct PlainRecord {
    int id;
    int result;
};

// Has initializers of its own, which new slots must show instead of zeros.
struct RecordWithDefaults {
    int x = 7;
    short y = -1;
};

// With the default growBy of 1 the block grows with each append, so capacity equals count:
// filled(3) holds 0, 10, 20 in exactly three slots.
DynArray<int> filled(int n) {
    DynArray<int> a;
    for (int i = 0; i < n; ++i) {
        a.append(i * 10);
    }
    return a;
}

// Reads the block directly and may go past count, to see what lies in unused slots. n must not
// exceed the capacity.
std::vector<int> slots(const DynArray<int>& a, int n) {
    return std::vector<int>(a.items, a.items + n);
}

// The rules that hold between operations: no block exactly when the capacity is 0, count within
// the capacity, and a growth step of at least 1.
void expectValid(const DynArray<int>& a) {
    EXPECT_EQ(a.items == nullptr, a.capacity == 0);
    EXPECT_GE(a.count, 0);
    EXPECT_LE(a.count, a.capacity);
    EXPECT_GE(a.growBy, 1);
}

class DynArrayTest : public ::testing::Test {
protected:
    // The countdown is shared by the process. One left running by a test that stopped early would
    // make an allocation of a later test fail.
    void TearDown() override { setAllocationFailureCountdown(0); }
};

TEST_F(DynArrayTest, StartsWithoutStorage) {
    const DynArray<int> a;
    EXPECT_EQ(a.items, nullptr);
    EXPECT_EQ(a.count, 0);
    EXPECT_EQ(a.capacity, 0);
    EXPECT_EQ(a.growBy, 1);
}

// The capacity rises only when the block is full, and then by growBy: with a step of 10 the first
// append makes 10 slots and the eleventh makes 20.
TEST_F(DynArrayTest, AppendGrowsByStep) {
    struct Case {
        int growBy;
        int appends;
        std::vector<int> capacities; // after each append
    };
    const Case cases[] = {
        {1, 4, {1, 2, 3, 4}},
        {10, 12, {10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 20, 20}},
        {3, 5, {3, 3, 3, 6, 6}},
    };
    for (const Case& c : cases) {
        DynArray<int> a;
        a.growBy = c.growBy;
        for (int i = 0; i < c.appends; ++i) {
            ASSERT_TRUE(a.append(i));
            EXPECT_EQ(a.capacity, c.capacities[i]) << "growBy " << c.growBy << " append " << i;
            EXPECT_EQ(a.count, i + 1);
        }
        for (int i = 0; i < c.appends; ++i) {
            EXPECT_EQ(*a.at(i), i);
        }
    }
}

// The argument refers into the very block that append has to replace, so its value must be taken
// over before the old block goes.
TEST_F(DynArrayTest, AppendOfOwnElementWhileGrowing) {
    DynArray<String> names;
    names.append("first");
    names.append("second");
    // Makes sure the next append really has to grow; with a free slot the test would prove
    // nothing.
    ASSERT_EQ(names.count, names.capacity);
    ASSERT_TRUE(names.append(*names.at(0)));
    EXPECT_TRUE(*names.at(2) == "first");

    DynArray<int> numbers = filled(2);
    ASSERT_TRUE(numbers.append(*numbers.at(1)));
    EXPECT_EQ(slots(numbers, 3), (std::vector<int>{0, 10, 10}));
}

TEST_F(DynArrayTest, SetCapacity) {
    struct Case {
        const char* name;
        int initialCount;  // filled with 0, 10, 20, ... (capacity equal to count)
        int removeToCount; // then count lowered to this by removeAt
        int n;
        bool keep;
        int capacity;
        int count;
        std::vector<int> kept; // the first slots afterwards
    };
    const Case cases[] = {
        {"0 with keep frees everything", 4, 4, 0, true, 0, 0, {}},
        {"negative frees everything", 4, 4, -3, false, 0, 0, {}},
        {"same capacity changes nothing", 4, 2, 4, true, 4, 2, {0, 10, 20, 30}},
        {"same capacity without keep changes nothing", 4, 2, 4, false, 4, 2, {0, 10, 20, 30}},
        {"growing keeps slots behind count", 4, 2, 6, true, 6, 2, {0, 10, 20, 30, 0, 0}},
        {"shrinking keeps the first n, lowers count", 5, 5, 3, true, 3, 3, {0, 10, 20}},
        {"shrinking below capacity only", 5, 2, 3, true, 3, 2, {0, 10, 20}},
        {"without keep the slots are new", 3, 3, 5, false, 5, 3, {0, 0, 0, 0, 0}},
        {"without keep shrinking lowers count", 5, 5, 2, false, 2, 2, {0, 0}},
    };
    for (const Case& c : cases) {
        DynArray<int> a = filled(c.initialCount);
        // Lowers count without touching the block: 4 elements lowered to 2 is removeAt(2, 2),
        // which leaves 20 and 30 in the unused slots. Where nothing is to go, the call is
        // removeAt(count, 0), which must also succeed.
        ASSERT_TRUE(a.removeAt(c.removeToCount, c.initialCount - c.removeToCount));
        EXPECT_TRUE(a.setCapacity(c.n, c.keep)) << c.name;
        EXPECT_EQ(a.capacity, c.capacity) << c.name;
        EXPECT_EQ(a.count, c.count) << c.name;
        // Compares as many slots as the case lists, even behind count, because keeping covers the
        // whole block and not just the elements in use.
        EXPECT_EQ(slots(a, static_cast<int>(c.kept.size())), c.kept) << c.name;
        expectValid(a);
    }

    // With no block yet there is nothing to keep, but the slots must still be made.
    DynArray<int> empty;
    EXPECT_TRUE(empty.setCapacity(4, true));
    EXPECT_EQ(empty.capacity, 4);
    EXPECT_EQ(empty.count, 0);
}

TEST_F(DynArrayTest, SetSize) {
    DynArray<String> names;
    names.append("a");
    names.append("b");
    names.append("c");
    // Without keeping, the three old strings are gone as well: all five slots are new, empty
    // strings with no data.
    ASSERT_TRUE(names.setSize(5, false));
    EXPECT_EQ(names.count, 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(names.at(i)->data, nullptr);
    }

    DynArray<int> numbers = filled(3);
    ASSERT_TRUE(numbers.setSize(5, true));
    EXPECT_EQ(numbers.count, 5);
    EXPECT_EQ(slots(numbers, 5), (std::vector<int>{0, 10, 20, 0, 0}));
    // Size 0 frees the block even when asked to keep.
    ASSERT_TRUE(numbers.setSize(0, true));
    EXPECT_EQ(numbers.items, nullptr);
    EXPECT_EQ(numbers.count, 0);
}

TEST_F(DynArrayTest, NewSlotsOfPlainRecords) {
    DynArray<PlainRecord> results;
    ASSERT_TRUE(results.setSize(3, false));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(results.at(i)->id, 0);
        EXPECT_EQ(results.at(i)->result, 0);
    }
    DynArray<RecordWithDefaults> spots;
    // setCapacity leaves count at 0, yet the slots behind it must already be constructed and
    // readable.
    ASSERT_TRUE(spots.setCapacity(2, false));
    EXPECT_EQ(spots.at(1)->x, 7);
    EXPECT_EQ(spots.at(1)->y, -1);
}

TEST_F(DynArrayTest, RemoveAt) {
    struct Case {
        int size;
        int index;
        int n;
        bool result;
        int count;
        std::vector<int> slotsAfter; // all slots of the block
    };
    // Removing 3 of 7 at index 2 moves 50 and 60 forward and sets count to 4. A number that is too
    // large is cut to what is there: 100 from index 1 of 5 leaves one element. A negative index or
    // number, or an index past the end, is refused and changes nothing.
    const Case cases[] = {
        {5, 2, 3, true, 2, {0, 10, 20, 30, 40}},
        {7, 2, 3, true, 4, {0, 10, 50, 60, 40, 50, 60}}, // slots behind count keep their old contents
        {5, 0, 1, true, 4, {10, 20, 30, 40, 40}},
        {5, 4, 1, true, 4, {0, 10, 20, 30, 40}},
        {5, 1, 100, true, 1, {0, 10, 20, 30, 40}},
        {5, 2, 0, true, 5, {0, 10, 20, 30, 40}},
        {5, -1, 1, false, 5, {0, 10, 20, 30, 40}},
        {5, 6, 1, false, 5, {0, 10, 20, 30, 40}},
        {5, 1, -1, false, 5, {0, 10, 20, 30, 40}},
    };
    for (const Case& c : cases) {
        DynArray<int> a = filled(c.size);
        EXPECT_EQ(a.removeAt(c.index, c.n), c.result) << c.size << ": " << c.index << ", " << c.n;
        EXPECT_EQ(a.count, c.count) << c.size << ": " << c.index << ", " << c.n;
        EXPECT_EQ(slots(a, a.capacity), c.slotsAfter) << c.size << ": " << c.index << ", " << c.n;
    }
    DynArray<int> empty;
    EXPECT_FALSE(empty.removeAt(0, 1));

    DynArray<String> names;
    for (const char* name : {"a", "b", "c", "d"}) {
        names.append(name);
    }
    // Closing the gap assigns "d" to slot 1 while slot 3 keeps its own string. A byte-wise move
    // would leave two slots sharing one text.
    ASSERT_TRUE(names.removeAt(1, 2));
    EXPECT_EQ(names.count, 2);
    EXPECT_TRUE(*names.at(0) == "a");
    EXPECT_TRUE(*names.at(1) == "d");
    EXPECT_TRUE(*names.at(3) == "d");
}

// removeSwap fills the hole with the last element and steps the index back by one, so the loop's
// ++i lands on the moved element. Here 0 is removed first, 9 takes slot 0, i goes to -1 and then
// to 0, and 9 is visited next.
TEST_F(DynArrayTest, RemoveSwapWhileWalkingVisitsEveryElementOnce) {
    DynArray<int> a;
    for (int i = 0; i < 10; ++i) {
        a.append(i);
    }
    std::multiset<int> visited;
    for (int i = 0; i < a.count; ++i) {
        visited.insert(*a.at(i));
        if (*a.at(i) % 3 != 1) {
            ASSERT_TRUE(a.removeSwap(i));
        }
    }
    EXPECT_EQ(visited, (std::multiset<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(std::multiset<int>(a.items, a.items + a.count), (std::multiset<int>{1, 4, 7}));

    int index = 2;
    ASSERT_TRUE(a.removeSwap(index)); // the last one: nothing moves
    EXPECT_EQ(index, 1);
    EXPECT_EQ(a.count, 2);
    index = 2;
    // Two elements are left, so index 2 is now just past the end.
    EXPECT_FALSE(a.removeSwap(index));
    index = -1;
    EXPECT_FALSE(a.removeSwap(index));
    DynArray<int> empty;
    index = 0;
    EXPECT_FALSE(empty.removeSwap(index));
    // A refused call leaves the index alone, so a walking loop would not step back.
    EXPECT_EQ(index, 0);
}

TEST_F(DynArrayTest, IndexOf) {
    DynArray<int> empty;
    EXPECT_EQ(empty.indexOf(0), -1);
    // The three new slots hold 0, the very value searched for, but count is still 0.
    ASSERT_TRUE(empty.setCapacity(3, false));
    EXPECT_EQ(empty.indexOf(0), -1); // slots not in use are not searched

    DynArray<String> names;
    names.append("alpha");
    names.append("beta");
    names.append("beta");
    EXPECT_EQ(names.indexOf(String("beta")), 1);
    EXPECT_EQ(names.indexOf(String("gamma")), -1);
    EXPECT_EQ(names.indexOf(String()), -1);

    // Both hold the same value, so a search that compared what the pointers lead to would find x
    // at 0 instead of y at 1.
    int x = 0;
    int y = 0;
    DynArray<int*> pointers;
    pointers.append(&x);
    pointers.append(&y);
    EXPECT_EQ(pointers.indexOf(&y), 1);
    EXPECT_EQ(pointers.indexOf(nullptr), -1);
}

TEST_F(DynArrayTest, CopyAndAssignment) {
    DynArray<String> source;
    source.growBy = 4;
    source.append("one");
    source.append("two");

    DynArray<String> target;
    target.append("old");
    // The target takes over the source's growBy along with its elements, and its capacity becomes
    // 4 in place of 1.
    ASSERT_TRUE(target = source);
    EXPECT_EQ(target.count, 2);
    EXPECT_EQ(target.capacity, 4);
    EXPECT_EQ(target.growBy, 4);
    EXPECT_TRUE(*target.at(1) == "two");
    // Different addresses show that each string owns its text; a shared one would be freed twice.
    EXPECT_NE(target.at(1)->data, source.at(1)->data);

    // Assigning an array to itself must not free the elements it is about to copy.
    ASSERT_TRUE(target = target);
    EXPECT_EQ(target.count, 2);

    const DynArray<String> copy(source);
    EXPECT_TRUE(*copy.at(0) == "one");
    EXPECT_NE(copy.at(0)->data, source.at(0)->data);

    DynArray<String> empty;
    // An empty source counts as success, although the target ends up without a block.
    EXPECT_TRUE(target = empty);
    EXPECT_EQ(target.items, nullptr);
    EXPECT_EQ(target.count, 0);

    DynArray<signed char> widths;
    widths.append(-3);
    DynArray<signed char> other;
    ASSERT_TRUE(other = widths);
    EXPECT_EQ(*other.at(0), -3);
}

TEST_F(DynArrayTest, EverySlotOfAConstructedTypeLives) {
    ASSERT_EQ(Tracked::live, 0);
    {
        DynArray<Tracked> a;
        ASSERT_TRUE(a.setCapacity(4, false));
        EXPECT_EQ(Tracked::live, 4);
        a.at(0)->value = 5;
        // Growing builds a new block of 6 and ends the 4 old instances. A count of 10 would mean
        // the old block was never destroyed.
        ASSERT_TRUE(a.setCapacity(6, true));
        EXPECT_EQ(Tracked::live, 6);
        EXPECT_EQ(a.at(0)->value, 5);
        ASSERT_TRUE(a.setCapacity(2, true));
        EXPECT_EQ(Tracked::live, 2);
        a.clear();
        EXPECT_EQ(Tracked::live, 0);
        ASSERT_TRUE(a.setSize(3, false));
        EXPECT_EQ(Tracked::live, 3);
    }
    // The array's destructor has ended the last three.
    EXPECT_EQ(Tracked::live, 0);
}

TEST_F(DynArrayTest, FailedGrowKeepingLeavesArrayUnchanged) {
    DynArray<String> names;
    names.append("a");
    names.append("b");
    String* const block = names.items;

    // Made before the countdown is set, so that the allocation that fails is the one for the array
    // and not the one for this string.
    const String c("c");
    setAllocationFailureCountdown(1);
    EXPECT_FALSE(names.append(c));
    // Set again for each call, because the failure before has used it up.
    setAllocationFailureCountdown(1);
    EXPECT_FALSE(names.setCapacity(10, true));
    setAllocationFailureCountdown(1);
    EXPECT_FALSE(names.setSize(10, true));

    // The same address shows that the old block was never given up.
    EXPECT_EQ(names.items, block);
    EXPECT_EQ(names.count, 2);
    EXPECT_EQ(names.capacity, 2);
    EXPECT_TRUE(*names.at(0) == "a");
    EXPECT_TRUE(*names.at(1) == "b");
}

// Without keeping, a failure still costs the old contents: the array ends up empty but valid,
// never with a count and no block.
TEST_F(DynArrayTest, FailedSetWithoutKeepingLeavesArrayEmpty) {
    struct Case {
        const char* name;
        bool (*operation)(DynArray<int>&);
    };
    const Case cases[] = {
        {"setCapacity", [](DynArray<int>& a) { return a.setCapacity(10, false); }},
        {"setSize", [](DynArray<int>& a) { return a.setSize(10, false); }},
        {"operator=",
         [](DynArray<int>& a) {
             // Built once, on the first call. Its own allocations must not fall under the
             // countdown, hence the trial call before the countdown is set.
             static const DynArray<int> source = filled(6);
             return a = source;
         }},
    };
    for (const Case& c : cases) {
        DynArray<int> a = filled(3);
        c.operation(a); // builds the static source on first use
        // The trial call replaced the contents, so the array is filled again to have a block that
        // can be lost.
        a = filled(3);
        setAllocationFailureCountdown(1);
        EXPECT_FALSE(c.operation(a)) << c.name;
        // Switched off before the checks, since the append at the end must be able to allocate.
        setAllocationFailureCountdown(0);
        EXPECT_EQ(a.items, nullptr) << c.name;
        EXPECT_EQ(a.count, 0) << c.name;
        EXPECT_EQ(a.capacity, 0) << c.name;
        expectValid(a);
        // The emptied array can still be used.
        EXPECT_TRUE(a.append(1)) << c.name;
    }
}

} // namespace
