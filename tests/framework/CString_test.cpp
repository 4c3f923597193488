#include "CString.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>

namespace {

TEST(CString, OnePointerWideAndEmptyWithoutABuffer)
{
    static_assert(sizeof(CString) == sizeof(void*));
    CString s;
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_EQ(s.GetLength(), 0);
    EXPECT_STREQ(s.GetString(), "");
    EXPECT_STREQ(CString(nullptr).GetString(), "");
    EXPECT_TRUE(CString("abc", 0).IsEmpty());
    EXPECT_TRUE(CString("abc", -1).IsEmpty());
    s = "x";
    s.Empty();
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_EQ(s, "");
    EXPECT_EQ(s, static_cast<const char*>(nullptr));
}

TEST(CString, KeepsEveryByteWithItsLength)
{
    const std::string bytes("a\0\xFF\r\n", 5);
    CString s(bytes);
    EXPECT_EQ(s.GetLength(), 5);
    EXPECT_EQ(s.View(), bytes);
    EXPECT_EQ(s.GetString()[5], '\0'); // terminated for C callers
    EXPECT_EQ(s[2], '\xFF');
    CString copy(s);
    EXPECT_EQ(copy.View(), bytes);
    EXPECT_TRUE(copy == s);
    EXPECT_FALSE(CString("a") == s); // the bytes after the NUL count
    EXPECT_EQ(CString("abcdef", 3), "abc");
}

TEST(CString, AssignmentCopyMoveAndSelf)
{
    CString a("first");
    CString b("a longer second string");
    a = b;
    EXPECT_EQ(a, "a longer second string");
    b = "x";
    EXPECT_EQ(a, "a longer second string");
    EXPECT_EQ(b, "x");

    CString& alias = a;
    a = alias;
    EXPECT_EQ(a, "a longer second string");
    a = a.GetString() + 2; // assigning a tail of its own text
    EXPECT_EQ(a, "longer second string");

    CString moved(std::move(a));
    EXPECT_EQ(moved, "longer second string");
    EXPECT_TRUE(a.IsEmpty()); // NOLINT(bugprone-use-after-move): a moved-from string is empty
    b = std::move(moved);
    EXPECT_EQ(b, "longer second string");
    b = std::string_view();
    EXPECT_TRUE(b.IsEmpty());
    b = static_cast<const char*>(nullptr);
    EXPECT_TRUE(b.IsEmpty());
}

TEST(CString, AppendGrowsAndHandlesItsOwnText)
{
    CString s;
    for (int i = 0; i < 1000; ++i) s += 'x';
    EXPECT_EQ(s.GetLength(), 1000);
    EXPECT_EQ(s.View(), std::string(1000, 'x'));

    CString t("ab");
    t += t;
    EXPECT_EQ(t, "abab");
    t.Append(t.GetString() + 1, 2);
    EXPECT_EQ(t, "ababba");
    t += static_cast<const char*>(nullptr);
    t += "";
    EXPECT_EQ(t, "ababba");
    EXPECT_EQ(CString("ab") + CString("cd"), "abcd");
}

TEST(CString, BufferAccess)
{
    CString s("abc");
    char* p = s.GetBuffer(10);
    EXPECT_STREQ(p, "abc");
    std::strcpy(p, "0123456789");
    s.ReleaseBuffer();
    EXPECT_EQ(s, "0123456789");

    p = s.GetBuffer(0); // never shorter than the text
    EXPECT_STREQ(p, "0123456789");
    p[3] = '\0';
    s.ReleaseBuffer(-1);
    EXPECT_EQ(s, "012");

    p = s.GetBuffer(8);
    std::memcpy(p, "a\0b", 3);
    s.ReleaseBuffer(3);
    EXPECT_EQ(s.View(), std::string_view("a\0b", 3));

    p = s.GetBufferSetLength(5);
    EXPECT_EQ(s.GetLength(), 5);
    std::memcpy(p, "hello", 5);
    EXPECT_EQ(s, "hello");
    s.GetBufferSetLength(2);
    EXPECT_EQ(s, "he");

    CString empty;
    p = empty.GetBuffer(4);
    std::strcpy(p, "xy");
    empty.ReleaseBuffer();
    EXPECT_EQ(empty, "xy");
}

TEST(CString, Comparisons)
{
    struct Case { const char* a; const char* b; int cmp; int cmpNoCase; };
    const Case cases[] = {
        {"abc", "abc", 0, 0},
        {"abc", "abd", -1, -1},
        {"ab", "abc", -1, -1},
        {"", "a", -1, -1},
        {"ABC", "abc", -1, 0},
        {"Banana", "banana", -1, 0},
        {"Z", "[", -1, 1},              // "[" lies between the cases: folding moves Z past it
        {"\x82\xA0", "z", 1, 1},        // bytes compare as unsigned
        {"\x83\x41", "\x83\x61", -1, 0}, // a trail byte in A-Z folds too
        {"\xC1", "\xE1", -1, -1},       // only A-Z fold
    };
    const auto sign = [](int v) { return (v > 0) - (v < 0); };
    for (const Case& c : cases) {
        EXPECT_EQ(sign(CString(c.a).Compare(c.b)), c.cmp) << c.a << " " << c.b;
        EXPECT_EQ(sign(CString(c.b).Compare(c.a)), -c.cmp) << c.a << " " << c.b;
        EXPECT_EQ(sign(CString(c.a).CompareNoCase(c.b)), c.cmpNoCase) << c.a << " " << c.b;
        EXPECT_EQ(sign(CString(c.b).CompareNoCase(c.a)), -c.cmpNoCase) << c.a << " " << c.b;
    }
    EXPECT_EQ(CString("").Compare(nullptr), 0);
}

} // namespace
