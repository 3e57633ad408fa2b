/*
 * Checks the shared ownership of RefHandle by counting live objects: copies share one object, the
 * last owner destroys it, and access through an empty handle raises.
 */
#include <gtest/gtest.h>

#include "manager/db/RefHandle.h"

using namespace mng;

namespace {

// alive rises in the constructor and falls in the destructor, so a leak or a double delete changes
// the count.
struct Counted {
    explicit Counted(int v = 0) : value(v) { ++alive; }
    ~Counted() { --alive; }
    int value;
    static int alive;
};
int Counted::alive = 0;

}  // namespace

TEST(RefHandleTest, LastCopyDestroysTheObject)
{
    {
        RefHandle<Counted> a(7);
        {
            RefHandle<Counted> b(a);
            RefHandle<Counted> c = b;
            EXPECT_EQ(a.useCount(), 3);
            EXPECT_EQ(c->value, 7);
        }
        EXPECT_EQ(a.useCount(), 1);
        EXPECT_EQ(Counted::alive, 1);
    }
    EXPECT_EQ(Counted::alive, 0);
}

TEST(RefHandleTest, Assignment)
{
    RefHandle<Counted> a(1), b(2);
    RefHandle<Counted> shared(a);
    // Self-assignment must not release the object before taking it again.
    a = a;
    a = shared;  // the same object: nothing changes
    EXPECT_EQ(a.useCount(), 2);
    EXPECT_EQ(Counted::alive, 2);
    RefHandle<Counted> lone(3);
    // Object 3 dies here, so only 1 and 2 remain.
    lone = b;  // lone was the last owner of 3
    EXPECT_EQ(Counted::alive, 2);
    EXPECT_EQ(lone->value, 2);
    EXPECT_EQ(b.useCount(), 2);
}

TEST(RefHandleTest, NullObjectRaises)
{
    RefHandle<Counted> none(nullptr);
    try {
        (void)none->value;
        FAIL();
    } catch (const VKException& e) {
        EXPECT_EQ(e.getMessage(), "RefHandle<>: brak obiektu");
        EXPECT_EQ(e.getLine(), 82);
    }
}
