/*
 * Exercises CStringList through its POSITION handles: adding and inserting at either end or beside
 * a handle, removing, finding by value or by index, and appending whole lists, including a list
 * appended to itself. Contents walks forward with GetNext, and ContentsBackwards walks back with
 * GetPrev and then reverses, so comparing the two checks that the links agree in both directions.
 */
#include "StringList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

Lines Contents(const CStringList& list) {
    Lines out;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        out.emplace_back(list.GetNext(pos).View());
    return out;
}

Lines ContentsBackwards(const CStringList& list) {
    Lines out;
    for (POSITION pos = list.GetTailPosition(); pos;)
        out.emplace_back(list.GetPrev(pos).View());
    return Lines(out.rbegin(), out.rend());
}

TEST(StringList, AddInsertRemove) {
    CStringList list;
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.GetHeadPosition(), nullptr);
    POSITION b = list.AddTail("b");
    list.AddHead("a");
    list.AddTail(CString("d"));
    list.InsertAfter(b, "c");
    // A null position inserts at the head for InsertBefore and at the tail for InsertAfter, as the
    // expected order shows.
    list.InsertBefore(nullptr, "0");
    list.InsertAfter(nullptr, "e");
    EXPECT_EQ(Contents(list), (Lines{"0", "a", "b", "c", "d", "e"}));
    EXPECT_EQ(ContentsBackwards(list), Contents(list));
    EXPECT_EQ(list.GetCount(), 6);
    EXPECT_EQ(list.GetSize(), 6);

    EXPECT_EQ(list.RemoveHead(), "0");
    EXPECT_EQ(list.RemoveTail(), "e");
    // b came from AddTail and stays valid through the other inserts and removals, so RemoveAt
    // drops "b".
    list.RemoveAt(b);
    list.SetAt(list.GetHeadPosition(), "A");
    EXPECT_EQ(Contents(list), (Lines{"A", "c", "d"}));
    EXPECT_EQ(ContentsBackwards(list), Contents(list));
    EXPECT_EQ(list.GetHead(), "A");
    EXPECT_EQ(list.GetTail(), "d");

    // More lines than one block, removed and added again.
    for (int i = 0; i < 25; ++i)
        list.AddTail(std::to_string(i).c_str());
    // Twenty-five added lines go past one block, and trimming back to one line and then adding
    // again checks that the links hold after those nodes are freed.
    while (list.GetCount() > 1)
        list.RemoveTail();
    list.AddTail("z");
    EXPECT_EQ(Contents(list), (Lines{"A", "z"}));

    list.RemoveAll();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.GetTailPosition(), nullptr);
    list.AddTail("after");
    EXPECT_EQ(Contents(list), (Lines{"after"}));
}

TEST(StringList, FindAndFindIndex) {
    CStringList list(2);
    for (const char* s : {"ABC", "abc\r\n", "abc", "abc"})
        list.AddTail(s);
    // Find matches exactly, so case and line end count. Given a start position it looks only after
    // that position: from index 2 the next "abc" is at index 3.
    EXPECT_EQ(list.Find("abc"), list.FindIndex(2));
    EXPECT_EQ(list.Find("abc", list.FindIndex(2)), list.FindIndex(3));
    EXPECT_EQ(list.Find("abc", list.FindIndex(3)), nullptr);
    EXPECT_EQ(list.Find("ab"), nullptr);
    EXPECT_EQ(list.GetAt(list.FindIndex(0)), "ABC");
    // An index past the end or a negative index gives null.
    EXPECT_EQ(list.FindIndex(4), nullptr);
    EXPECT_EQ(list.FindIndex(-1), nullptr);
}

TEST(StringList, AddingAListIncludingItself) {
    CStringList other;
    other.AddTail("1");
    other.AddTail("2");
    CStringList list;
    list.AddTail("a");
    list.AddHead(&other);
    list.AddTail(&other);
    EXPECT_EQ(Contents(list), (Lines{"1", "2", "a", "1", "2"}));
    // Appending a list to itself doubles what it held before the call: 2 lines become 4, and
    // adding it again at the head makes 8.
    other.AddTail(&other);
    other.AddHead(&other);
    EXPECT_EQ(Contents(other), (Lines{"1", "2", "1", "2", "1", "2", "1", "2"}));
    EXPECT_EQ(ContentsBackwards(other), Contents(other));
}

} // namespace
