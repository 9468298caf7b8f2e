/*
 * Checks the containers under the model: a growable row of floats, a prediction row that also
 * carries two error rows, the description of a variable, and a table of pointers that may own its
 * items. The row and the table both grow in steps, and the tests pin down the capacity as well as
 * the contents. Row indices count from 0, but the table inserts from 0 and removes from 1.
 * Ownership is observed through a static count of live objects, so a leak in one table test would
 * upset the counts in another.
 */
#include "TestModels.h"

#include "engine/Table.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace testmodels;
using ::testing::ElementsAre;
using ::testing::Each;

TEST(ModelVector, ResizeRoundsCapacityUpToTheGrowthStep)
{
    struct Case {
        int step, length, capacity;
    };
    // Capacity is the length rounded up to a multiple of the step: length 7 needs 10 slots at step
    // 5 and 9 at step 3. A step of 0 behaves like 1 and allocates exactly the length.
    for (const Case& c : {Case{5, 0, 0}, Case{5, 1, 5}, Case{5, 5, 5}, Case{5, 7, 10}, Case{5, 11, 15},
                          Case{3, 7, 9}, Case{1, 4, 4}, Case{0, 4, 4}}) {
        ModelVector vector(0, c.step);
        vector.resize(c.length);
        EXPECT_EQ(vector.capacity(), c.capacity) << "step " << c.step << " length " << c.length;
        EXPECT_EQ(vector.length(), c.length);
        EXPECT_THAT(values(vector), Each(M));
    }
}

TEST(ModelVector, GrowingWithinTheCapacityShowsMissingValues)
{
    ModelVector vector(7, 5);
    vector[6] = 1;
    // Length 8 still fits the ten slots, so the new slot must read as M without a reallocation to
    // set it.
    vector.resize(8);
    EXPECT_EQ(vector.capacity(), 10);
    EXPECT_EQ(vector[6], 1);
    EXPECT_EQ(vector[7], M);

    // A removed value must not come back when the row grows again without reallocating.
    vector.remove(6);
    vector.resize(8);
    EXPECT_EQ(vector[6], M);
}

TEST(ModelVector, InsertRemoveAndAppendKeepTheOrder)
{
    ModelVector vector(0, 5);
    for (float value : {1.f, 2.f, 3.f, 4.f, 5.f})
        vector.append(value);
    EXPECT_EQ(vector.capacity(), 5);

    // The sixth value no longer fits the five slots, so the capacity grows by one step.
    vector.insert(0, 9);
    EXPECT_EQ(vector.capacity(), 10);
    EXPECT_THAT(values(vector), ElementsAre(9, 1, 2, 3, 4, 5));

    // An index equal to the length appends; the next insert then pushes 3, 4, 5 and 7 one place to
    // the right.
    vector.insert(6, 7);
    vector.insert(3, 8);
    EXPECT_THAT(values(vector), ElementsAre(9, 1, 2, 8, 3, 4, 5, 7));

    // Each index refers to the row as the previous removal left it: without the 9, the 7 is at
    // index 6 and the 8 at index 2.
    EXPECT_EQ(vector.remove(0), 9);
    EXPECT_EQ(vector.remove(6), 7);
    EXPECT_EQ(vector.remove(2), 8);
    EXPECT_THAT(values(vector), ElementsAre(1, 2, 3, 4, 5));
    // Removing also gives memory back: five values need one step again.
    EXPECT_EQ(vector.capacity(), 5);
}

TEST(ModelVector, FillReachesEveryAllocatedSlot)
{
    ModelVector vector(3, 5);
    vector.fill(2);
    // fill wrote past the length of 3 into the two spare slots, so growing into them shows 2 and
    // not M.
    vector.resize(5);
    EXPECT_THAT(values(vector), Each(2.f));
}

TEST(ModelVector, CopyTrimsTheCapacityToTheLength)
{
    ModelVector original(7, 5);
    original[0] = 1;
    original.setComment("first");
    ModelVector copy(original);
    // The copy holds exactly seven slots, not a multiple of the step, yet keeps the step of 5 for
    // later growth.
    EXPECT_EQ(copy.capacity(), 7);
    EXPECT_EQ(copy.length(), 7);
    EXPECT_EQ(copy.growthStep(), 5);
    EXPECT_EQ(copy.comment(), "first");
    EXPECT_EQ(copy[0], 1);

    ModelVector assigned(2, 3);
    assigned = original;
    EXPECT_EQ(assigned.capacity(), 7);
    // Assignment replaces the target's own step of 3 as well.
    EXPECT_EQ(assigned.growthStep(), 5);

    copy.clear();
    EXPECT_EQ(copy.length(), 0);
    EXPECT_EQ(copy.capacity(), 0);
    EXPECT_FALSE(copy.hasComment());
}

TEST(ModelVector, EmptyAndNoInputValue)
{
    const std::vector<int> inputs{0, 2};
    struct Case {
        std::vector<float> values;
        bool empty, noInput;
    };
    // Only columns 0 and 2 are inputs, so (M, 4, M) has a value but no input value. A stored 0
    // counts as a value.
    for (const Case& c : {Case{{}, true, true}, Case{{M, M, M}, true, true}, Case{{M, 4, M}, false, true},
                          Case{{M, M, 0}, false, false}, Case{{1, 2, 3}, false, false}}) {
        ModelVector vector;
        for (float value : c.values)
            vector.append(value);
        EXPECT_EQ(vector.isEmpty(), c.empty) << ::testing::PrintToString(c.values);
        EXPECT_EQ(vector.hasNoInputValue(inputs), c.noInput) << ::testing::PrintToString(c.values);
        // An empty index list makes the check cover the whole row, so it agrees with isEmpty.
        EXPECT_EQ(vector.hasNoInputValue({}), c.empty);
    }
}

TEST(PredictVector, ErrorRowsArePreparedClearedAndCopied)
{
    PredictVector vector(3);
    EXPECT_FALSE(vector.hasErrorRows());
    vector.prepareErrorRows(2);
    EXPECT_TRUE(vector.hasErrorRows());
    EXPECT_THAT(values(vector.filtrationErrors()), ElementsAre(M, M));
    EXPECT_THAT(values(vector.verificationErrors()), ElementsAre(M, M));
    EXPECT_EQ(vector.filtrationErrors().growthStep(), 5);

    vector.verificationErrors()[1] = 0.5;
    PredictVector copy(vector);
    EXPECT_EQ(copy.verificationErrors()[1], 0.5);

    // This drops the error rows but keeps the three values, whereas clear() below empties both.
    vector.clearErrorRows();
    EXPECT_FALSE(vector.hasErrorRows());
    EXPECT_EQ(vector.length(), 3);

    copy.clear();
    EXPECT_EQ(copy.length(), 0);
    EXPECT_FALSE(copy.hasErrorRows());
}

TEST(Parameter, DefaultsAndStatus)
{
    Parameter named("X", Parameter::Input, 1, 2);
    EXPECT_EQ(named.name, "X");
    EXPECT_EQ(named.rangeMinimum, 1);
    EXPECT_EQ(named.rangeMaximum, 2);
    EXPECT_EQ(named.discrete, 0);
    EXPECT_EQ(named.offset, 0);
    EXPECT_EQ(named.scale, 1);
    EXPECT_EQ(named.decimals, 1);
    EXPECT_EQ(named.cellWidth, 10);
    EXPECT_EQ(named.alignment, 2);
    // setStatus returns the status it replaces.
    EXPECT_EQ(named.setStatus(Parameter::Output), Parameter::Input);
    EXPECT_EQ(named.status, Parameter::Output);

    const Parameter unnamed;
    EXPECT_FALSE(unnamed.hasName());
    EXPECT_EQ(unnamed.status, Parameter::Excluded);
}

namespace {

// Counts live instances so that ownership can be observed.
struct Tracked {
    explicit Tracked(int id) : id(id) { ++alive; }
    ~Tracked() { --alive; }
    int id;
    static inline int alive = 0;
};

std::vector<int> ids(const Table<Tracked>& table)
{
    std::vector<int> result;
    for (const Tracked* item : table)
        result.push_back(item->id);
    return result;
}

}  // namespace

TEST(Table, InsertIsZeroBasedRemoveIsOneBased)
{
    Table<Tracked> table;
    table.append(new Tracked(1));
    table.append(new Tracked(3));
    table.insert(1, new Tracked(2));
    table.insert(0, new Tracked(0));
    EXPECT_THAT(ids(table), ElementsAre(0, 1, 2, 3));

    // remove hands the item to the caller, who must delete it, hence the unique_ptr. Position 2 is
    // the item at index 1, whose id is 1.
    std::unique_ptr<Tracked> second(table.remove(2));
    EXPECT_EQ(second->id, 1);
    EXPECT_THAT(ids(table), ElementsAre(0, 2, 3));
    // Positions outside 1 to 3 give a null pointer.
    EXPECT_EQ(table.remove(0), nullptr);
    EXPECT_EQ(table.remove(4), nullptr);
}

TEST(Table, RemoveFromOneItemAndFromEmptyTable)
{
    Table<Tracked> table;
    table.append(new Tracked(7));
    std::unique_ptr<Tracked> item(table.remove(1));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->id, 7);
    EXPECT_EQ(table.count(), 0);
    EXPECT_EQ(table.remove(1), nullptr);
}

TEST(Table, CapacityGrowsByTheGrowthStep)
{
    Table<Tracked> table(true, 3);
    EXPECT_EQ(table.capacity(), 0);
    table.append(new Tracked(0));
    EXPECT_EQ(table.capacity(), 3);
    for (int i = 1; i < 4; ++i)
        table.append(new Tracked(i));
    EXPECT_EQ(table.capacity(), 6);

    // reserve also empties the table and destroys the four owned items; the new capacity is taken
    // as given, not rounded to a multiple of 3.
    table.reserve(10);
    EXPECT_EQ(table.count(), 0);
    EXPECT_EQ(table.capacity(), 10);
    EXPECT_EQ(Tracked::alive, 0);
}

TEST(Table, OnlyAnOwningTableDestroysItsItems)
{
    // This object is on the stack, so a table that deleted it would be an error; both flush and
    // the destructor are tried on it.
    Tracked kept(1);
    {
        Table<Tracked> borrowing(false);
        borrowing.append(&kept);
        borrowing.flush();
        borrowing.append(&kept);
    }
    EXPECT_EQ(Tracked::alive, 1);
    {
        Table<Tracked> owning;
        owning.append(new Tracked(2));
        owning.append(new Tracked(3));
        EXPECT_EQ(Tracked::alive, 3);
    }
    EXPECT_EQ(Tracked::alive, 1);
}
