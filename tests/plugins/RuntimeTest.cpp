// libw5rt's strings: counting, sharing, and fields that hold what it never made.
#include <gtest/gtest.h>

#include "plugins/w5plugin.h"

namespace {

TEST(RuntimeString, SetShareAndRelease)
{
    TW5Str a = nullptr;
    w5rt_StrSet(&a, "abc", 3);
    ASSERT_NE(a, nullptr);
    EXPECT_STREQ(a, "abc");
    EXPECT_EQ(w5rt_StrLength(a), 3);
    EXPECT_EQ(w5rt_StrRefCount(a), 1);

    TW5Str b = nullptr;
    w5rt_StrAssign(&b, a);
    EXPECT_EQ(b, a);
    EXPECT_EQ(w5rt_StrRefCount(a), 2);

    w5rt_StrSet(&a, "xy", 2);  // a's old string stays alive through b
    EXPECT_STREQ(b, "abc");
    EXPECT_EQ(w5rt_StrRefCount(b), 1);
    w5rt_StrRelease(&b);
    EXPECT_EQ(b, nullptr);
    w5rt_StrRelease(&a);
    EXPECT_EQ(a, nullptr);
}

TEST(RuntimeString, EmbeddedBytesAndTheEmptyText)
{
    TW5Str s = nullptr;
    w5rt_StrSet(&s, "a\0b", 3);
    EXPECT_EQ(w5rt_StrLength(s), 3);
    w5rt_StrSet(&s, "ignored", 0);
    EXPECT_EQ(s, nullptr);
    w5rt_StrSet(&s, nullptr, 5);
    EXPECT_EQ(s, nullptr);
}

TEST(RuntimeString, ForeignAndFreedPointersAreOnlyForgotten)
{
    char foreign[] = "not a runtime string";
    TW5Str field = foreign;
    EXPECT_EQ(w5rt_StrRefCount(field), 0);
    w5rt_StrSet(&field, "new", 3);  // the foreign text is not freed
    EXPECT_STREQ(foreign, "not a runtime string");
    TW5Str stale = field;
    w5rt_StrRelease(&field);
    EXPECT_EQ(w5rt_StrLength(stale), 0);
    w5rt_StrRelease(&stale);  // freed already: nothing happens
    EXPECT_EQ(stale, nullptr);
    w5rt_StrAssign(&field, foreign);
    EXPECT_EQ(field, nullptr);
}

} // namespace
