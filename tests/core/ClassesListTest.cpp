/*
 * Pins down which list operations free the objects they hold and which hand them back to the
 * caller. The tests fill a list with objects that count themselves, remove or replace entries, and
 * compare the live count with the number that should be left. That count is shared by the tests,
 * so the fixture sets it to zero before each one.
 */
#include "core/ClassesListUnit.h"

#include <gtest/gtest.h>

namespace {
// Counts live instances so that tests can see what a list freed.
struct Tracked
{
    // A copy would not be counted when made but would be when destroyed, so tracked objects are
    // handled only through pointers.
    static inline int alive = 0;
    Tracked() { ++alive; }
    ~Tracked() { --alive; }
};

class ClassesList : public ::testing::Test
{
protected:
    void SetUp() override { Tracked::alive = 0; }
};
} // namespace

TEST_F(ClassesList, ClearFreesOnlyNonNullSlots)
{
    {
        TClassesList<Tracked> list;
        list.AddNew();
        // The null entry takes a slot but adds no instance: three entries, two alive.
        list.Add(nullptr);
        list.AddNew();
        EXPECT_EQ(Tracked::alive, 2);
        list.Clear();
        EXPECT_EQ(list.Count(), 0);
        EXPECT_EQ(Tracked::alive, 0);
        list.AddNew();
    }
    EXPECT_EQ(Tracked::alive, 0); // destruction frees what is still held
}

TEST_F(ClassesList, BadIndexRaisesAndFreesNothing)
{
    TClassesList<Tracked> list;
    list.AddNew();
    // With one entry only index 0 is valid, so -1 and 1 are the nearest misses on either side.
    for (qsizetype bad : {qsizetype(-1), qsizetype(1)}) {
        try {
            list.Delete(bad);
            FAIL() << "no error for " << bad;
        } catch (const EListError &e) {
            EXPECT_EQ(e.message(), QStringLiteral("List index out of bounds (%1)").arg(bad));
        }
        EXPECT_THROW(list.Get(bad), EListError);
        EXPECT_THROW(list.Put(bad, nullptr), EListError);
    }
    EXPECT_EQ(Tracked::alive, 1);
    list.Delete(0);
    EXPECT_EQ(Tracked::alive, 0);
}

TEST_F(ClassesList, NonOwningOperationsHandOwnershipBack)
{
    TClassesList<Tracked> list;
    Tracked *a = list.AddNew();
    Tracked *b = list.AddNew();
    auto replacement = new Tracked;
    list.Put(0, replacement); // a is not freed
    EXPECT_EQ(Tracked::alive, 3);
    delete a;
    EXPECT_EQ(list.Extract(b), b);
    EXPECT_EQ(list.Count(), 1);
    delete b;
    EXPECT_EQ(list.Get(0), replacement);
}

TEST_F(ClassesList, StringListOwnership)
{
    TClassesStringList<Tracked> list;
    list.SetSorted(true);
    EXPECT_EQ(list.AddNew(QStringLiteral("m")), 0);
    EXPECT_EQ(list.AddNew(QStringLiteral("z")), 1);
    EXPECT_EQ(list.AddNew(QStringLiteral("a")), 0); // sorted position
    EXPECT_EQ(list.AddNew(QStringLiteral("M")), 1); // duplicate ignored (case-insensitive)
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(Tracked::alive, 3);

    Tracked *z = list.GetObject(2);
    list.Delete(2); // base delete: object stays alive
    EXPECT_EQ(Tracked::alive, 3);
    delete z;
    // The sorted entries were a, m, z; the pointer takes a's object before PutObject lets go of
    // it, leaving two alive, and still holds it after Clear.
    std::unique_ptr<Tracked> first(list.GetObject(0));
    list.PutObject(0, nullptr); // old object not freed, entry without object
    EXPECT_EQ(Tracked::alive, 2);
    list.Clear();
    EXPECT_EQ(Tracked::alive, 1); // only the one the list still held was freed
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(ClassesList, WideStringListGetObjectChecksRange)
{
    TClassesWideStringList<Tracked> list;
    list.AddObject(QStringLiteral("слово"), new Tracked);
    EXPECT_NE(list.GetObject(0), nullptr);
    EXPECT_THROW(list.GetObject(1), EListError);
    EXPECT_THROW(list.GetObject(-1), EListError);
}
