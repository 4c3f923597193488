#include "ExStringList.h"

#include "Archive.h"
#include "PumpMessage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
#define VUX_HEAP_REPLACED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VUX_HEAP_REPLACED 1
#endif
#endif

namespace {

using Lines = std::vector<std::string>;

Lines Contents(const CExStringList& list) {
    Lines out;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        out.emplace_back(list.GetNext(pos).View());
    return out;
}

Lines ContentsBackwards(const CExStringList& list) {
    Lines out;
    for (POSITION pos = list.GetTailPosition(); pos;)
        out.emplace_back(list.GetPrev(pos).View());
    return Lines(out.rbegin(), out.rend());
}

void Fill(CExStringList& list, const Lines& lines) {
    for (const auto& s : lines)
        list.AddTail(CString(s));
}

void Fill(CExStringBatch& batch, const Lines& lines) {
    for (const auto& s : lines)
        batch.Add(s);
}

// Exposes the block chain and spare chain so the allocation pattern can be checked.
struct ProbeList : CExStringList {
    using CExStringList::CExStringList;
    int Blocks() const {
        int n = 0;
        for (const CExPlex* p = m_pBlocks; p; p = p->pNext)
            ++n;
        return n;
    }
    int Spare() const {
        int n = 0;
        for (const CNode* p = m_pNodeFree; p; p = p->pNext)
            ++n;
        return n;
    }
};

// Counts PumpOneMessage calls while alive.
struct PumpCounter {
    static inline int s_calls = 0;
    PumpFunction m_old;
    PumpCounter() : m_old(SetMessagePump([] { ++s_calls; })) { s_calls = 0; }
    ~PumpCounter() { SetMessagePump(m_old); }
    int Calls() const { return s_calls; }
};

TEST(ExStringList, NodesComeInBlocksAndAreReusedUntilRemoveAll) {
    ProbeList list;
    EXPECT_EQ(list.Blocks(), 0);
    for (int i = 0; i < 10; ++i)
        list.AddTail("x");
    EXPECT_EQ(list.Blocks(), 1);
    EXPECT_EQ(list.Spare(), 0);
    list.AddTail("eleventh");
    EXPECT_EQ(list.Blocks(), 2);
    EXPECT_EQ(list.Spare(), 9);

    // Emptying by removal keeps the blocks; a removed node is the next one handed out.
    POSITION tail = list.GetTailPosition();
    while (!list.IsEmpty())
        list.RemoveHead();
    EXPECT_EQ(list.Blocks(), 2);
    EXPECT_EQ(list.Spare(), 20);
    EXPECT_EQ(list.AddTail("again"), tail);
    for (int i = 0; i < 19; ++i)
        list.AddTail("y");
    EXPECT_EQ(list.Blocks(), 2);

    list.RemoveAll();
    EXPECT_EQ(list.Blocks(), 0);
    EXPECT_EQ(list.Spare(), 0);
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetHeadPosition(), nullptr);
    EXPECT_EQ(list.GetTailPosition(), nullptr);

    ProbeList three(3);
    for (int i = 0; i < 7; ++i)
        three.AddTail("z");
    EXPECT_EQ(three.Blocks(), 3);
}

TEST(ExStringList, AddInsertAndRemoveKeepBothDirectionsLinked) {
    CExStringList list;
    EXPECT_TRUE(list.IsEmpty());
    POSITION b = list.AddTail("b");
    list.AddHead("a");
    list.AddTail("d");
    list.InsertAfter(b, "c");
    list.InsertBefore(list.GetHeadPosition(), "0");
    EXPECT_EQ(Contents(list), (Lines{"0", "a", "b", "c", "d"}));
    EXPECT_EQ(ContentsBackwards(list), Contents(list));
    EXPECT_EQ(list.GetCount(), 5);
    EXPECT_EQ(list.GetHead(), "0");
    EXPECT_EQ(list.GetTail(), "d");

    EXPECT_EQ(list.RemoveHead(), "0");
    EXPECT_EQ(list.RemoveTail(), "d");
    list.RemoveAt(b);
    EXPECT_EQ(Contents(list), (Lines{"a", "c"}));
    EXPECT_EQ(ContentsBackwards(list), Contents(list));
    list.SetAt(list.GetTailPosition(), "c\r\n");
    list.RemoveAt(list.GetHeadPosition());
    EXPECT_EQ(Contents(list), (Lines{"c\r\n"}));
    list.RemoveAt(list.GetHeadPosition());
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.GetHeadPosition(), nullptr);
    EXPECT_EQ(list.GetTailPosition(), nullptr);

    // A line is bytes: a NUL inside it is kept when it comes in as a CString.
    list.AddTail(CString(std::string_view("a\0b", 3)));
    EXPECT_EQ(list.GetHead().Size(), 3u);
}

TEST(ExStringList, NullPositionInsertsAtTheEnds) {
    struct Case {
        bool bBefore;
        Lines expected;
    };
    for (const Case& c : {Case{true, {"new", "a", "b"}}, Case{false, {"a", "b", "new"}}}) {
        CExStringList list;
        Fill(list, {"a", "b"});
        POSITION pos = c.bBefore ? list.InsertBefore(nullptr, "new") : list.InsertAfter(nullptr, "new");
        EXPECT_EQ(Contents(list), c.expected);
        EXPECT_EQ(list.GetAt(pos), "new");
        EXPECT_EQ(ContentsBackwards(list), c.expected);
    }
}

TEST(ExStringList, FindIndexAndFind) {
    CExStringList list;
    EXPECT_EQ(list.FindIndex(0), nullptr);
    Fill(list, {"ABC", "abc\r\n", "abc", "x", "abc"});

    struct IndexCase {
        int nIndex;
        const char* expected;
    };
    for (const IndexCase& c :
         {IndexCase{0, "ABC"}, {4, "abc"}, {2, "abc"}, {5, nullptr}, {-1, nullptr}, {INT32_MIN, nullptr}}) {
        POSITION pos = list.FindIndex(c.nIndex);
        if (!c.expected) {
            EXPECT_EQ(pos, nullptr) << c.nIndex;
        } else {
            ASSERT_NE(pos, nullptr) << c.nIndex;
            EXPECT_EQ(list.GetAt(pos), c.expected) << c.nIndex;
        }
    }

    // Byte for byte: neither the upper-case line nor the one with a line end matches.
    POSITION first = list.Find("abc");
    EXPECT_EQ(first, list.FindIndex(2));
    EXPECT_EQ(list.Find("abc", first), list.FindIndex(4));
    EXPECT_EQ(list.Find("abc", list.FindIndex(4)), nullptr);
    EXPECT_EQ(list.Find("ab"), nullptr);
    EXPECT_EQ(list.Find("abc\r\n"), list.FindIndex(1));
}

TEST(ExStringList, AddingAListCopiesItInOrder) {
    CExStringList other;
    Fill(other, {"1", "2"});
    CExStringList list;
    Fill(list, {"a"});
    list.AddTail(&other);
    list.AddHead(&other);
    EXPECT_EQ(Contents(list), (Lines{"1", "2", "a", "1", "2"}));
    EXPECT_EQ(Contents(other), (Lines{"1", "2"}));

    // A list added to itself is doubled once, not forever.
    CExStringList self;
    Fill(self, {"x", "y"});
    self.AddTail(&self);
    EXPECT_EQ(Contents(self), (Lines{"x", "y", "x", "y"}));
    self.RemoveAll();
    Fill(self, {"x", "y"});
    self.AddHead(&self);
    EXPECT_EQ(Contents(self), (Lines{"x", "y", "x", "y"}));
    EXPECT_EQ(ContentsBackwards(self), Contents(self));
}

TEST(ExStringList, LengthStatisticsAreRememberedUntilRemoveAll) {
    CExStringList list;
    EXPECT_EQ(list.GetMaxLength(), -1);
    EXPECT_EQ(list.GetMinLength(), -1);
    EXPECT_EQ(list.GetTotalLength(), 0);

    list.AddTail("ab\r\n");
    POSITION five = list.AddTail("abcde");
    EXPECT_EQ(list.GetMaxLength(), 5);
    EXPECT_EQ(list.GetMinLength(), 4);
    EXPECT_EQ(list.GetTotalLength(), 9);

    // Removing or shortening the longest line does not lower the maximum; adding a shorter
    // line does lower the minimum, but only once a walk has seen it.
    list.RemoveAt(five);
    EXPECT_EQ(list.GetMaxLength(), 5);
    list.AddTail("c");
    EXPECT_EQ(list.GetCachedMinLength(), 4);
    EXPECT_EQ(list.GetMinLength(), 1);
    EXPECT_EQ(list.GetTotalLength(), 5);

    // The cached forms walk only while nothing is remembered.
    list.AddTail("a much longer line");
    EXPECT_EQ(list.GetCachedMaxLength(), 5);
    EXPECT_EQ(list.GetMaxLength(), 18);
    list.RemoveTail();
    list.RemoveTail();
    EXPECT_EQ(list.GetMaxLength(), 18);
    EXPECT_EQ(list.GetMinLength(), 1);

    list.RemoveAll();
    EXPECT_EQ(list.GetMaxLength(), -1);
    EXPECT_EQ(list.GetMinLength(), -1);
    list.AddTail("abc");
    list.AddTail("");
    EXPECT_EQ(list.GetCachedMaxLength(), 3);
    EXPECT_EQ(list.GetCachedMinLength(), 0);
}

TEST(ExStringList, SortedInsertions) {
    struct Case {
        const char* name;
        Lines start;
        const char* text;
        int mode; // 0 InsertSorted, 1 InsertSortedNoCase, 2 InsertUniqueNoCase
        Lines expected;
        BOOL bFound;
    };
    const Case cases[] = {
        {"no case lands after its equal",
         {"Apple", "Banana", "cherry"},
         "banana",
         1,
         {"Apple", "Banana", "banana", "cherry"},
         FALSE},
        {"unique finds its equal",
         {"Apple", "Banana", "cherry"},
         "BANANA",
         2,
         {"Apple", "Banana", "cherry"},
         TRUE},
        {"unique inserts what is new",
         {"Apple", "cherry"},
         "banana",
         2,
         {"Apple", "banana", "cherry"},
         FALSE},
        {"case-sensitive: upper case sorts first",
         {"Banana", "apple"},
         "Cherry",
         0,
         {"Banana", "Cherry", "apple"},
         FALSE},
        {"bytes compare unsigned", {"a", "z"}, "\x82\xA0", 0, {"a", "z", "\x82\xA0"}, FALSE},
        {"a prefix is smaller", {"abc"}, "ab", 0, {"ab", "abc"}, FALSE},
        {"into an empty list", {}, "x", 1, {"x"}, FALSE},
        {"at the head", {"b", "c"}, "A", 1, {"A", "b", "c"}, FALSE},
        // "[" (0x5B) sorts after "Z" case-sensitively but before it without case ("z" is 0x7A).
        {"case-sensitive keeps Z before [", {"["}, "Z", 0, {"Z", "["}, FALSE},
        {"no case puts Z after [", {"["}, "Z", 1, {"[", "Z"}, FALSE},
        {"only A-Z fold", {"\xC1"}, "\xE1", 2, {"\xC1", "\xE1"}, FALSE},
        // A Shift_JIS trail byte in A-Z folds too: 0x83 0x41 equals 0x83 0x61 without case.
        {"trail bytes fold", {"\x83\x61"}, "\x83\x41", 2, {"\x83\x61"}, TRUE},
    };
    for (const Case& c : cases) {
        CExStringList list;
        Fill(list, c.start);
        BOOL found = FALSE;
        if (c.mode == 0) list.InsertSorted(c.text);
        if (c.mode == 1) list.InsertSortedNoCase(c.text);
        if (c.mode == 2) found = list.InsertUniqueNoCase(c.text);
        EXPECT_EQ(Contents(list), c.expected) << c.name;
        EXPECT_EQ(ContentsBackwards(list), c.expected) << c.name;
        EXPECT_EQ(found, c.bFound) << c.name;
    }
}

TEST(ExStringList, SortedInsertionPumpsOncePerComparison) {
    CExStringList list;
    Fill(list, {"a", "b", "d", "e"});
    PumpCounter pump;
    list.InsertSorted("c"); // compares a, b, d
    EXPECT_EQ(pump.Calls(), 3);
    list.InsertSorted("z"); // compares all five, then appends
    EXPECT_EQ(pump.Calls(), 3 + 5);
    EXPECT_EQ(Contents(list), (Lines{"a", "b", "c", "d", "e", "z"}));
}

TEST(ExStringList, SortByDigits) {
    struct Case {
        const char* name;
        Lines start;
        int nKeyLength;
        BOOL bAscending;
        Lines expected;
    };
    const Case cases[] = {
        {"ascending", {"9x", "10", "x", "01"}, 2, TRUE, {"x", "01", "10", "9x"}},
        {"descending", {"9x", "10", "x", "01"}, 2, FALSE, {"9x", "10", "01", "x"}},
        {"no digit at the last key position: unchanged", {"12", "3"}, 3, TRUE, {"12", "3"}},
        {"no digit at the last key position, descending: reversed", {"12", "3"}, 3, FALSE, {"3", "12"}},
        {"key length 0 does nothing", {"2", "1"}, 0, TRUE, {"2", "1"}},
        {"negative key length does nothing", {"2", "1"}, -5, FALSE, {"2", "1"}},
        {"equal keys keep their order", {"1b", "0a", "1a", "0b"}, 1, TRUE, {"0a", "0b", "1b", "1a"}},
        {"equal keys reverse when descending", {"1b", "0a", "1a", "0b"}, 1, FALSE, {"1a", "1b", "0b", "0a"}},
        {"only the key bytes count", {"15", "13", "2"}, 1, TRUE, {"15", "13", "2"}},
        {"a short line has non-digits past its end", {"123", "12", "1"}, 3, TRUE, {"1", "12", "123"}},
        {"bytes beside the digits are non-digits", {"5", ":", "/"}, 1, TRUE, {":", "/", "5"}},
        {"an empty list", {}, 2, FALSE, {}},
    };
    for (const Case& c : cases) {
        CExStringList list;
        Fill(list, c.start);
        list.SortByDigits(c.nKeyLength, c.bAscending);
        EXPECT_EQ(Contents(list), c.expected) << c.name;
        EXPECT_EQ(ContentsBackwards(list), c.expected) << c.name;
        EXPECT_EQ(list.GetCount(), static_cast<int>(c.expected.size())) << c.name;
    }
}

TEST(ExStringList, SortByDigitsAgainstAStableSort) {
    // Fixed-seed random lines checked against std::stable_sort on the digit key.
    unsigned seed = 12345;
    auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
    const char alphabet[] = "0123456789ab/:";
    Lines lines;
    for (int i = 0; i < 500; ++i) {
        std::string s;
        for (unsigned n = next() % 6; n > 0; --n)
            s += alphabet[next() % (sizeof alphabet - 1)];
        lines.push_back(s + "#" + std::to_string(i));
    }
    const int nKey = 4;
    auto key = [&](const std::string& s) {
        std::string k;
        for (int p = 0; p < nKey; ++p) {
            const char ch = p < static_cast<int>(s.size()) ? s[static_cast<size_t>(p)] : 0;
            k += ch >= '0' && ch <= '9' ? static_cast<char>(ch - '0' + 1) : '\0';
        }
        return k;
    };
    Lines expected = lines;
    std::stable_sort(expected.begin(), expected.end(),
                     [&](const std::string& a, const std::string& b) { return key(a) < key(b); });

    CExStringList list;
    Fill(list, lines);
    list.SortByDigits(nKey, TRUE);
    EXPECT_EQ(Contents(list), expected);
    EXPECT_EQ(ContentsBackwards(list), expected);
}

TEST(ExStringList, SortByDigitsPumpsAndForgetsLengths) {
    struct Case {
        Lines start;
        int nKeyLength;
        BOOL bAscending;
        int pumps;
        bool bForgets;
    };
    const Case cases[] = {
        // Two passes over 4 lines, each walking them and then the 11 buckets.
        {{"9x", "10", "x", "01"}, 2, TRUE, 2 * (4 + 11), true},
        // The reversal walks the lines out and back.
        {{"9x", "10", "x", "01"}, 2, FALSE, 2 * (4 + 11) + 2 * 4, true},
        // The first pass finds no digit and stops; nothing is rebuilt.
        {{"12", "3"}, 3, TRUE, 2, false},
        {{"12", "3"}, 0, TRUE, 0, false},
    };
    for (const Case& c : cases) {
        CExStringList list;
        Fill(list, c.start);
        list.AddTail("a longer line without digits");
        list.RemoveTail();
        const int remembered = list.GetMaxLength();
        PumpCounter pump;
        list.SortByDigits(c.nKeyLength, c.bAscending);
        EXPECT_EQ(pump.Calls(), c.pumps);
        EXPECT_EQ(list.GetCachedMaxLength(), c.bForgets ? 2 : remembered);
    }
}

// A document of long lines must cost less than 2.5 times its text: a node is two links and a
// one-pointer string, blocks of nodes share one heap header, and each line is one heap block (or
// a slot in a batch's block).
TEST(ExStringList, MemoryStaysWithinTwoAndAHalfTimesTheText) {
    static_assert(sizeof(CExStringList::CNode) == 3 * sizeof(void*));
#if defined(VUX_HEAP_REPLACED) || !defined(__GLIBC__)
    GTEST_SKIP() << "needs the C library's own heap statistics";
#else
    const auto inUse = [] {
        const struct mallinfo2 mi = mallinfo2();
        return mi.uordblks + mi.hblkhd;
    };
    const std::string line = std::string(78, 'x') + "\r\n";
    // One line at a time, and in batches of 5,000 reserved lines as a paste brings them.
    for (const bool bBatches : {false, true}) {
        const size_t before = inUse();
        {
            CExStringList list;
            for (int i = 0; i < 100000; i += 5000) {
                if (!bBatches) {
                    for (int j = 0; j < 5000; ++j)
                        list.AddTail(line.c_str());
                    continue;
                }
                CExStringBatch batch;
                batch.Reserve(5000, 5000 * line.size());
                for (int j = 0; j < 5000; ++j)
                    batch.Add(line);
                list.AddTail(batch);
            }
            const double ratio = static_cast<double>(inUse() - before) / (100000.0 * 80);
            EXPECT_LE(ratio, 2.5) << bBatches;
            EXPECT_GE(ratio, 1.0) << bBatches; // the measurement saw the lines at all
        }
        EXPECT_LE(inUse(), before + 4096) << bBatches; // RemoveAll gave it all back
    }
#endif
}

std::string Stored(const CExStringList& list) {
    std::string bytes;
    CArchive ar(bytes, CArchive::store);
    const_cast<CExStringList&>(list).Serialize(ar);
    ar.Close();
    return bytes;
}

TEST(ExStringList, SerializeRoundTrip) {
    CExStringList list;
    Lines lines;
    for (int i = 0; i < 300; ++i)
        lines.push_back(std::string(static_cast<size_t>(i), static_cast<char>('a' + i % 26)) + "\r\n");
    lines.push_back(std::string(70000, '\x82'));
    lines.push_back("");
    Fill(list, lines);

    PumpCounter pump;
    const std::string bytes = Stored(list);
    EXPECT_EQ(pump.Calls(), 302);
    EXPECT_EQ(bytes.substr(0, 4), std::string("\x2E\x01\0\0", 4)); // 302, little-endian, 32 bits

    CExStringList loaded;
    CArchive ar(bytes);
    loaded.Serialize(ar);
    EXPECT_EQ(Contents(loaded), lines);
    EXPECT_EQ(ar.GetPosition(), bytes.size());
    EXPECT_EQ(pump.Calls(), 2 * 302);
}

TEST(ExStringList, SerializeWritesLengthPrefixes) {
    CExStringList list;
    list.AddTail(CString(std::string(255, 'x')));
    list.AddTail("ab");
    const std::string bytes = Stored(list);
    EXPECT_EQ(bytes.size(), 4u + 3 + 255 + 1 + 2);
    EXPECT_EQ(bytes.substr(0, 7), std::string("\x02\0\0\0\xFF\xFF\x00", 7));
    EXPECT_EQ(bytes.substr(4 + 3 + 255), std::string("\x02"
                                                     "ab"));
}

TEST(ExStringList, SerializeLoadAppendsAndReadsTheWideForm) {
    CExStringList list;
    list.AddTail("old");
    // Two strings: narrow "ab", and wide "Aあ" (U+3042 is 0x82 0xA0 in code page 932).
    const std::string bytes("\x02\0\0\0"
                            "\x02"
                            "ab"
                            "\xFF\xFE\xFF\x02"
                            "A\0\x42\x30",
                            4 + 3 + 4 + 4);
    CArchive ar{std::string_view(bytes)};
    list.Serialize(ar);
    EXPECT_EQ(Contents(list), (Lines{"old", "ab", "A\x82\xA0"}));
}

TEST(ExStringList, SerializeLoadFailsCleanly) {
    struct Case {
        const char* name;
        std::string bytes;
        int cause;
    };
    const Case cases[] = {
        {"no count", std::string("\x01\0", 2), CArchiveException::endOfFile},
        {"count larger than the lines",
         std::string("\x03\0\0\0\x01"
                     "a\x01"
                     "b",
                     8),
         CArchiveException::endOfFile},
        {"absurd count",
         std::string("\xFF\xFF\xFF\xFF\x01"
                     "a",
                     6),
         CArchiveException::endOfFile},
        {"text cut short",
         std::string("\x01\0\0\0\x05"
                     "abc",
                     8),
         CArchiveException::endOfFile},
        {"absurd length", std::string("\x01\0\0\0\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 11),
         CArchiveException::badLength},
        {"length far beyond the data",
         std::string("\x01\0\0\0\xFF\xFF\xFF\xFF\xFF\xFF\x7F"
                     "abc",
                     14),
         CArchiveException::endOfFile},
    };
    for (const Case& c : cases) {
        ProbeList list;
        list.AddTail("kept");
        CArchive ar{std::string_view(c.bytes)};
        try {
            list.Serialize(ar);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, c.cause) << c.name;
        }
        // The lines read before the failure are taken back out.
        EXPECT_EQ(Contents(list), (Lines{"kept"})) << c.name;
        EXPECT_EQ(list.GetCount(), 1) << c.name;
        EXPECT_EQ(list.Blocks(), 1) << c.name;
    }
}

// Swap exchanges everything, the lines from batches and from single adds, the spare nodes and the
// remembered lengths; each list goes on working with what it got (the sanitizer builds would see
// a block freed by the wrong list).
TEST(ExStringList, SwapExchangesEverything) {
    ProbeList built(4), shown;
    CExStringBatch batch;
    batch.Reserve(8, 64);
    Fill(batch, {"new1\r\n", "new22\r\n"});
    built.AddTail(batch);
    built.AddTail("new333");
    Fill(shown, {"old\r\n"});
    shown.GetMaxLength();
    const int nBuiltSpare = built.Spare(), nBuiltBlocks = built.Blocks();

    shown.Swap(built);
    EXPECT_EQ(Contents(shown), (Lines{"new1\r\n", "new22\r\n", "new333"}));
    EXPECT_EQ(ContentsBackwards(shown), Contents(shown));
    EXPECT_EQ(Contents(built), (Lines{"old\r\n"}));
    EXPECT_EQ(shown.GetCount(), 3);
    EXPECT_EQ(built.GetCount(), 1);
    EXPECT_EQ(shown.Spare(), nBuiltSpare);
    EXPECT_EQ(shown.Blocks(), nBuiltBlocks);
    EXPECT_EQ(shown.GetCachedMaxLength(), 7);
    EXPECT_EQ(built.GetCachedMaxLength(), 5);

    shown.AddTail("after");
    built.RemoveAll();
    EXPECT_EQ(built.Blocks(), 0);
    EXPECT_EQ(Contents(shown).back(), "after");
    shown.Swap(shown); // with itself: nothing changes
    EXPECT_EQ(shown.GetCount(), 4);
}

TEST(ExStringList, BatchJoinsTheTailWhole) {
    ProbeList list;
    Fill(list, {"a\r\n"});
    CExStringBatch batch;
    const Lines lines{"b\r\n", "", std::string("c\0d", 3), std::string(5000, 'x'), "last"};
    Fill(batch, lines);
    EXPECT_EQ(batch.GetCount(), lines.size());
    list.AddTail(batch);
    EXPECT_TRUE(batch.IsEmpty());
    Lines expected{"a\r\n"};
    expected.insert(expected.end(), lines.begin(), lines.end());
    EXPECT_EQ(Contents(list), expected);
    EXPECT_EQ(ContentsBackwards(list), expected);
    EXPECT_EQ(list.GetCount(), 6);
    EXPECT_EQ(list.GetTail(), "last");

    // An emptied batch adds nothing and can be filled again; an empty list takes a batch too.
    list.AddTail(batch);
    EXPECT_EQ(list.GetCount(), 6);
    Fill(batch, {"again"});
    list.AddTail(batch);
    EXPECT_EQ(list.GetTail(), "again");
    ProbeList fresh;
    Fill(batch, {"1", "2"});
    fresh.AddTail(batch);
    EXPECT_EQ(Contents(fresh), (Lines{"1", "2"}));
    EXPECT_EQ(ContentsBackwards(fresh), (Lines{"1", "2"}));

    // Nodes reserved and not used become the list's spares, the first of them coming off first.
    ProbeList spares;
    CExStringBatch reserved;
    reserved.Reserve(10, 100);
    Fill(reserved, {"x", "y", "z"});
    spares.AddTail(reserved);
    EXPECT_EQ(spares.Spare(), 7);
    const int nBlocks = spares.Blocks();
    POSITION first = spares.AddTail("w");
    for (int i = 0; i < 6; ++i)
        spares.AddTail("v");
    EXPECT_EQ(spares.Blocks(), nBlocks);
    EXPECT_EQ(spares.Spare(), 0);
    EXPECT_EQ(spares.GetAt(first), "w");

    list.RemoveAll();
    EXPECT_EQ(list.Blocks(), 0);
    EXPECT_EQ(list.GetCount(), 0);
}

// Without a reservation a batch takes blocks that grow with it: many lines of every length come
// through intact, in a few node blocks.
TEST(ExStringList, BatchGrowsWithoutAReservation) {
    ProbeList list;
    CExStringBatch batch;
    Lines lines;
    for (int i = 0; i < 20000; ++i)
        lines.push_back(std::string(size_t(i * 7919 % 20011 % 3000), char('a' + i % 26)));
    Fill(batch, lines);
    list.AddTail(batch);
    EXPECT_TRUE(Contents(list) == lines);
    EXPECT_LE(list.Blocks(), 12);
}

// A batch's lines count as walked: a list filled from batches knows its longest and shortest
// lines without a walk, while lines that no walk has seen are never hidden by a batch.
TEST(ExStringList, BatchLinesTakenIntoTheRememberedLengths) {
    CExStringList list;
    CExStringBatch batch;
    Fill(batch, {"abc", "abcdefg", "ab"});
    list.AddTail(batch);
    EXPECT_EQ(list.GetCachedMaxLength(), 7);
    EXPECT_EQ(list.GetCachedMinLength(), 2);
    Fill(batch, {"a", "abcdefghij"});
    list.AddTail(batch);
    EXPECT_EQ(list.GetCachedMaxLength(), 10);
    EXPECT_EQ(list.GetCachedMinLength(), 1);

    // Lines added one at a time after RemoveAll are unknown to the remembered lengths: a batch
    // behind them leaves those unknown, so the cached reads walk and see every line.
    list.RemoveAll();
    list.AddTail("abcdefghijkl");
    Fill(batch, {"abc"});
    list.AddTail(batch);
    EXPECT_EQ(list.GetCachedMaxLength(), 12);
    EXPECT_EQ(list.GetCachedMinLength(), 3);

    // RemoveAll forgets what the batches told.
    list.RemoveAll();
    EXPECT_EQ(list.GetCachedMaxLength(), -1);
    Fill(batch, {"x"});
    list.AddTail(batch);
    EXPECT_EQ(list.GetMaxLength(), 1);
}

// Lines that came in a batch behave as any other: the operations that change, move or remove
// them never touch the list's blocks wrongly (the sanitizer builds would see a bad free or a read
// of freed memory), and what leaves the list stays valid after RemoveAll.
TEST(ExStringList, BatchLinesBehaveAsAnyOther) {
    CExStringList list;
    CExStringBatch batch;
    Fill(batch, {"19\r\n", "2\r\n", "abc\r\n", "07\r\n", "tail"});
    list.AddTail(batch);

    list.SetAt(list.FindIndex(2), "a line longer than the one it replaces\r\n");
    list.SetAt(list.FindIndex(1), "3");
    list.GetAt(list.FindIndex(0)) += "more";
    EXPECT_EQ(list.GetMaxLength(), 40);
    EXPECT_EQ(list.GetTotalLength(), 8 + 1 + 40 + 4 + 4);
    CString head = list.RemoveHead();
    CString tail = list.RemoveTail();
    CString copy = list.GetHead();
    list.RemoveAt(list.GetHeadPosition());
    EXPECT_EQ(Contents(list), (Lines{"a line longer than the one it replaces\r\n", "07\r\n"}));
    list.InsertBefore(list.GetTailPosition(), "5");
    list.SortByDigits(2, TRUE);
    EXPECT_EQ(Contents(list), (Lines{"a line longer than the one it replaces\r\n", "07\r\n", "5"}));
    EXPECT_EQ(ContentsBackwards(list), Contents(list));

    CExStringList other;
    other.AddTail(&list);
    other.AddTail(std::move(list.GetHead()));
    const std::string stored = Stored(other);
    CExStringList loaded;
    CArchive ar(stored);
    loaded.Serialize(ar);
    list.RemoveAll();

    EXPECT_EQ(head, "19\r\nmore");
    EXPECT_EQ(tail, "tail");
    EXPECT_EQ(copy, "3");
    EXPECT_EQ(Contents(other), (Lines{"a line longer than the one it replaces\r\n", "07\r\n", "5",
                                      "a line longer than the one it replaces\r\n"}));
    EXPECT_EQ(Contents(loaded), Contents(other));

    // A batch that no list took frees its lines by itself.
    CExStringBatch dropped;
    Fill(dropped, {"never", "taken"});
    dropped.RemoveAll();
    EXPECT_TRUE(dropped.IsEmpty());
    Fill(dropped, {"left for the destructor"});
}

} // namespace

// A text cut into lines after each LF: line ends stay with their lines, a CR alone ends nothing,
// and the last line may lack its LF.
TEST(ExStringList, BatchAddLinesCutsAfterEachLf) {
    const struct {
        const char* pszWhy;
        std::string text;
        Lines lines;
    } cases[] = {
        {"empty text adds nothing", "", {}},
        {"CR LF and bare LF ends", "a\r\nb\n\r\n", {"a\r\n", "b\n", "\r\n"}},
        {"a CR alone is an ordinary byte", "a\rb\r\n", {"a\rb\r\n"}},
        {"the last line without its LF", "a\r\nlast", {"a\r\n", "last"}},
        {"a zero byte is an ordinary byte", std::string("a\0b\n", 4), {std::string("a\0b\n", 4)}},
    };
    for (const auto& c : cases) {
        CExStringList list;
        CExStringBatch batch;
        batch.AddLines(c.text);
        list.AddTail(batch);
        EXPECT_EQ(Contents(list), c.lines) << c.pszWhy;
    }
}
