#include "CString.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

TEST(CString, OnePointerWideAndEmptyWithoutABuffer) {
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

TEST(CString, KeepsEveryByteWithItsLength) {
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

TEST(CString, AssignmentCopyMoveAndSelf) {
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

TEST(CString, AppendGrowsAndHandlesItsOwnText) {
    CString s;
    for (int i = 0; i < 1000; ++i)
        s += 'x';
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

TEST(CString, BufferAccess) {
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

TEST(CString, Comparisons) {
    struct Case {
        const char* a;
        const char* b;
        int cmp;
        int cmpNoCase;
    };
    const Case cases[] = {
        {"abc", "abc", 0, 0},
        {"abc", "abd", -1, -1},
        {"ab", "abc", -1, -1},
        {"", "a", -1, -1},
        {"ABC", "abc", -1, 0},
        {"Banana", "banana", -1, 0},
        {"Z", "[", -1, 1},               // "[" lies between the cases: folding moves Z past it
        {"\x82\xA0", "z", 1, 1},         // bytes compare as unsigned
        {"\x83\x41", "\x83\x61", -1, 0}, // a trail byte in A-Z folds too
        {"\xC1", "\xE1", -1, -1},        // only A-Z fold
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

// Storage that someone else owns, as a list's block would be: aligned, freed by its owner.
struct Storage {
    explicit Storage(size_t nBytes) : words(new std::uint64_t[(nBytes + 7) / 8]) {}
    char* Bytes() { return reinterpret_cast<char*>(words.get()); }
    std::unique_ptr<std::uint64_t[]> words;
};

TEST(CString, PlacedSlotsHoldTheTextAndStayAligned) {
    for (size_t n : {0u, 1u, 7u, 8u, 9u, 100u}) {
        const size_t nSlot = CString::PlacedSize(n);
        EXPECT_EQ(nSlot % 4, 0u) << n;
        EXPECT_GE(nSlot, n + 1) << n;
        EXPECT_LE(nSlot, n + CString::PlacedSize(0)) << n; // the most a line takes beyond its bytes
    }
    // Two strings placed one after another in the same storage keep their own bytes.
    const std::string a("a\0b\r\n", 5), b(100, 'x');
    Storage storage(CString::PlacedSize(a.size()) + CString::PlacedSize(b.size()));
    CString s, t;
    s.Place(storage.Bytes(), a);
    t.Place(storage.Bytes() + CString::PlacedSize(a.size()), b);
    EXPECT_TRUE(s.IsPlaced());
    EXPECT_EQ(s.View(), a);
    EXPECT_EQ(s.GetString()[5], '\0');
    EXPECT_EQ(t.View(), b);
    EXPECT_EQ(t.GetLength(), 100);
    CString empty;
    Storage one(CString::PlacedSize(0));
    empty.Place(one.Bytes(), {});
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_STREQ(empty.GetString(), "");
}

// Whatever is done to a placed string, it never frees the storage (a free of a pointer into it
// would be caught by the sanitizers), and nothing made from it points into the storage once the
// owner has freed it.
TEST(CString, PlacedStringsNeverOutliveTheirStorage) {
    auto storage = std::make_unique<Storage>(CString::PlacedSize(6));
    CString placed;
    placed.Place(storage->Bytes(), "line\r\n");

    CString copy(placed);
    CString assigned;
    assigned = placed;
    CString moved(std::move(placed));
    EXPECT_TRUE(placed.IsEmpty()); // NOLINT(bugprone-use-after-move): a moved-from string is empty
    CString movedAssigned("old");
    CString second;
    second.Place(storage->Bytes(), "line\r\n");
    movedAssigned = std::move(second);
    for (const CString* p : {&copy, &assigned, &moved, &movedAssigned})
        EXPECT_FALSE(p->IsPlaced());

    // Growing takes a buffer of its own.
    CString grown;
    grown.Place(storage->Bytes(), "line\r\n");
    grown += "more";
    EXPECT_FALSE(grown.IsPlaced());
    CString longer;
    longer.Place(storage->Bytes(), "ab");
    longer = "longer than the slot";
    EXPECT_FALSE(longer.IsPlaced());
    CString buffer;
    buffer.Place(storage->Bytes(), "ab");
    std::strcpy(buffer.GetBuffer(20), "twenty bytes of room");
    buffer.ReleaseBuffer();
    EXPECT_FALSE(buffer.IsPlaced());
    CString emptied;
    emptied.Place(storage->Bytes(), "ab");
    emptied.Empty();
    EXPECT_TRUE(emptied.IsEmpty());
    {
        CString gone; // destroyed while placed
        gone.Place(storage->Bytes(), "ab");
    }

    storage.reset();
    for (const CString* p : {&copy, &assigned, &moved, &movedAssigned})
        EXPECT_EQ(*p, "line\r\n");
    EXPECT_EQ(grown, "line\r\nmore");
    EXPECT_EQ(longer, "longer than the slot");
    EXPECT_EQ(buffer, "twenty bytes of room");
}

TEST(CString, PlacedStringsChangeInPlaceWhileTheyFit) {
    Storage storage(CString::PlacedSize(10));
    CString s;
    s.Place(storage.Bytes(), "0123456789");
    s = "abc";
    EXPECT_TRUE(s.IsPlaced());
    EXPECT_EQ(s, "abc");
    s = s.GetString() + 1; // its own tail
    EXPECT_EQ(s, "bc");
    char* p = s.GetBuffer(2);
    p[0] = 'x';
    s.ReleaseBuffer();
    EXPECT_TRUE(s.IsPlaced());
    EXPECT_EQ(s, "xc");
    s.GetBufferSetLength(1);
    EXPECT_EQ(s, "x");
    s.ReleaseBuffer(50); // never past what the slot holds
    EXPECT_LE(s.Size(), 10u);
}

} // namespace
