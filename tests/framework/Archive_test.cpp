/*
 * Round-trips values and length-prefixed strings through CArchive, in memory, through a descriptor
 * and through a stream. The string tests fix the prefix form: one byte below 255, 0xFF plus 16
 * bits, 0xFF 0xFFFF plus 32 bits, and a FF FE FF marker for UTF-16 text that loads as code page
 * 932. Bad input must fail with a CArchiveException whose m_cause tells a cut stream from a bad
 * length. Further tests fix little-endian values, the throws for the wrong direction or a closed
 * archive, and write errors surfacing at Close.
 */
#include "Archive.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// The archive is closed before the string is returned, so the bytes are read only after the
// archive has finished with them.
std::string StoredString(const std::string& text) {
    std::string bytes;
    CArchive ar(bytes, CArchive::store);
    ar << CString(text);
    ar.Close();
    return bytes;
}

// Also checks that the load consumed the whole input, so a prefix read too short or too long shows
// up as a position mismatch.
CString Loaded(const std::string& bytes) {
    CArchive ar{std::string_view(bytes)};
    CString s;
    ar >> s;
    EXPECT_EQ(ar.GetPosition(), bytes.size());
    return s;
}

// Returns the exception's cause, or none when the string loads without throwing.
int LoadError(const std::string& bytes) {
    CArchive ar{std::string_view(bytes)};
    CString s;
    try {
        ar >> s;
    } catch (const CArchiveException& e) {
        return e.m_cause;
    }
    return CArchiveException::none;
}

// 255 cannot use the one-byte form, since 0xFF introduces the longer prefix; 0xFFFE and 0xFFFF
// cannot use the 16-bit form, since FF FE FF begins a wide string and FF FF FF introduces a 32-bit
// length; 0x1234 thus becomes FF 34 12.
TEST(Archive, StringLengthPrefixes) {
    struct Case {
        size_t nLength;
        std::string prefix;
    };
    const Case cases[] = {
        {0, std::string("\x00", 1)},
        {1, "\x01"},
        {254, "\xFE"},
        {255, std::string("\xFF\xFF\x00", 3)},
        {0x1234, "\xFF\x34\x12"},
        {0xFFFD, "\xFF\xFD\xFF"},
        {0xFFFE, std::string("\xFF\xFF\xFF\xFE\xFF\x00\x00", 7)},
        {0x10000, std::string("\xFF\xFF\xFF\x00\x00\x01\x00", 7)},
    };
    for (const Case& c : cases) {
        const std::string text(c.nLength, 'q');
        const std::string bytes = StoredString(text);
        EXPECT_EQ(bytes, c.prefix + text) << c.nLength;
        EXPECT_EQ(Loaded(bytes).View(), text) << c.nLength;
    }
    // A longer prefix than needed still reads.
    EXPECT_EQ(Loaded(std::string("\xFF\x02\x00"
                                 "ab",
                                 5)),
              "ab");
    EXPECT_EQ(Loaded(std::string("\xFF\xFF\xFF\x02\x00\x00\x00"
                                 "ab",
                                 9)),
              "ab");
}

TEST(Archive, WideStringsBecomeCodePage932) {
    // Builds a wide string: the FF FE FF marker, then a length prefix counted in UTF-16 units,
    // then each unit low byte first.
    const auto wide = [](const std::string& prefix, const std::u16string& text) {
        std::string b = "\xFF\xFE\xFF" + prefix;
        for (char16_t c : text) {
            b += static_cast<char>(c & 0xFF);
            b += static_cast<char>(c >> 8);
        }
        return b;
    };
    // A one-byte count of units; the cases below keep it under 255.
    const auto len = [](size_t n) { return std::string(1, static_cast<char>(n)); };
    struct Case {
        const char* name;
        std::string bytes;
        std::string expected;
    };
    const Case cases[] = {
        {"ASCII and kana", wide(len(3), u"Aあ\\"), "A\x82\xA0\\"},
        {"half-width katakana", wide(len(1), u"\uFF71"), "\xB1"},
        {"NEC extension", wide(len(1), u"\u2460"), "\x87\x40"},
        {"no code in 932", wide(len(3), u"a\u00E9b"), "a?b"},
        {"a surrogate pair is one character", wide(len(2), u"\U0001F600"), "?"},
        {"a lone low surrogate", wide(len(2), u"\xDC00x"), "?x"},
        {"a lone high surrogate at the end", wide(len(2), u"x\xD800"), "x?"},
        {"empty", wide(len(0), u""), ""},
        {"16-bit length", wide(std::string("\xFF\x01\x00", 3), u"z"), "z"},
        {"32-bit length", wide(std::string("\xFF\xFF\xFF\x01\x00\x00\x00", 7), u"z"), "z"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Loaded(c.bytes).View(), c.expected) << c.name;

    // A surrogate pair cut by the reader's chunk boundary is still one character.
    std::u16string longText(4095, u'a');
    longText += u"\U0001F600";
    longText += u"b";
    // 4095 units of "a", two for the pair and one for "b" make 4098, written as FF 02 10 in the
    // 16-bit form.
    const std::string bytes = wide(std::string("\xFF", 1) + static_cast<char>(longText.size() & 0xFF) +
                                       static_cast<char>(longText.size() >> 8),
                                   longText);
    EXPECT_EQ(Loaded(bytes).View(), std::string(4095, 'a') + "?b");
}

// A length that exceeds int fails as badLength before any data is read, while 0x7FFFFFFF with
// three bytes behind it fails as endOfFile when the data runs out.
TEST(Archive, BadStringsFailCleanly) {
    struct Case {
        const char* name;
        std::string bytes;
        int cause;
    };
    const Case cases[] = {
        {"nothing", "", CArchiveException::endOfFile},
        {"prefix cut", "\xFF\x01", CArchiveException::endOfFile},
        {"text cut",
         "\x03"
         "ab",
         CArchiveException::endOfFile},
        {"32-bit length beyond int", std::string("\xFF\xFF\xFF\x00\x00\x00\x80", 7),
         CArchiveException::badLength},
        {"huge length, little data",
         std::string("\xFF\xFF\xFF\xFF\xFF\xFF\x7F"
                     "abc",
                     10),
         CArchiveException::endOfFile},
        {"wide marker twice", "\xFF\xFE\xFF\xFF\xFE\xFF", CArchiveException::badLength},
        {"wide text cut",
         std::string("\xFF\xFE\xFF\x02"
                     "a\0b",
                     7),
         CArchiveException::endOfFile},
        {"wide length beyond int", std::string("\xFF\xFE\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 10),
         CArchiveException::badLength},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LoadError(c.bytes), c.cause) << c.name;
}

// One, two and four bytes, plus four for the LONG: 11 in all, with -2 stored as FE FF FF FF.
TEST(Archive, ValuesAreLittleEndian) {
    std::string bytes;
    {
        CArchive ar(bytes, CArchive::store);
        EXPECT_TRUE(ar.IsStoring());
        EXPECT_FALSE(ar.IsLoading());
        ar << BYTE(0x12) << WORD(0x3456) << DWORD(0x789ABCDE) << LONG(-2);
        EXPECT_EQ(ar.GetPosition(), 11u);
    }
    EXPECT_EQ(bytes, std::string("\x12\x56\x34\xDE\xBC\x9A\x78\xFE\xFF\xFF\xFF", 11));

    CArchive ar{std::string_view(bytes)};
    EXPECT_TRUE(ar.IsLoading());
    BYTE by;
    WORD w;
    DWORD dw;
    LONG l;
    ar >> by >> w >> dw >> l;
    EXPECT_EQ(by, 0x12);
    EXPECT_EQ(w, 0x3456);
    EXPECT_EQ(dw, 0x789ABCDEu);
    EXPECT_EQ(l, -2);
    // A typed read past the end throws, while the raw Read below reports a count of 0 instead.
    EXPECT_THROW(ar >> by, CArchiveException);
    char c;
    EXPECT_EQ(ar.Read(&c, 1), 0u);
}

TEST(Archive, WrongDirectionAndClosedArchivesThrow) {
    std::string bytes = "abc";
    CArchive load(bytes, CArchive::load);
    char buf[4];
    // Asking for 4 bytes from a 3-byte archive returns the 3 that are left.
    EXPECT_EQ(load.Read(buf, 4), 3u); // a short read at the end is not an error
    try {
        load << BYTE(1);
        ADD_FAILURE();
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::readOnly);
    }
    CArchive store(bytes, CArchive::store);
    try {
        store.Read(buf, 1);
        ADD_FAILURE();
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::writeOnly);
    }
    store.Close();
    EXPECT_THROW(store.Write("x", 1), CArchiveException);
    // Nothing was written through the store archive, so the string still holds its three bytes.
    EXPECT_EQ(bytes, "abc");
}

// Stores through a descriptor or a stream into a real file, then loads it back the same way.
TEST(Archive, FilesRoundTrip) {
    std::string path = (std::filesystem::temp_directory_path() / "vux-archive-XXXXXX").string();
    // mkstemp replaces the trailing XXXXXX in place, which needs the writable buffer of path.
    const int fd = mkstemp(path.data());
    ASSERT_GE(fd, 0);
    std::string big(200000, '\0');
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>(i * 7);

    // Each pass runs over the same file, first through the raw descriptor, then through a stream.
    for (bool bStream : {false, true}) {
        SCOPED_TRACE(bStream ? "stream" : "descriptor");
        // Truncating and rewinding gives the second pass an empty file to write into.
        ASSERT_EQ(ftruncate(fd, 0), 0);
        ASSERT_EQ(lseek(fd, 0, SEEK_SET), 0);
        // The stream gets a duplicate descriptor, so fclose at the end of the pass leaves fd open
        // for the next pass and the final close.
        std::FILE* fp = bStream ? fdopen(dup(fd), "r+") : nullptr;
        {
            CArchive ar = bStream ? CArchive(fp, CArchive::store) : CArchive(fd, CArchive::store);
            ar << DWORD(3) << CString("line\r\n") << CString(big);
            ar.Write("tail", 4);
            ar.Close();
            // DWORD 4, "line\r\n" 1 + 6, big 7 for FF FF FF and a 32-bit length since 200000
            // exceeds 0xFFFD, then 4 tail bytes.
            EXPECT_EQ(ar.GetPosition(), 4 + 7 + 7 + big.size() + 4);
        }
        ASSERT_EQ(lseek(fd, 0, SEEK_SET), 0);
        // The stream keeps a position of its own, so it is rewound as well as the descriptor.
        if (fp) std::rewind(fp);
        CArchive ar = bStream ? CArchive(fp, CArchive::load) : CArchive(fd, CArchive::load);
        DWORD n;
        CString a, b;
        char tail[8];
        ar >> n >> a >> b;
        EXPECT_EQ(n, 3u);
        EXPECT_EQ(a, "line\r\n");
        EXPECT_EQ(b.View(), big);
        // Eight bytes are asked for, but only the four tail bytes remain.
        EXPECT_EQ(ar.Read(tail, sizeof tail), 4u);
        EXPECT_EQ(std::string(tail, 4), "tail");
        if (fp) std::fclose(fp);
    }
    close(fd);
    unlink(path.c_str());
}

TEST(Archive, WriteErrorsAreReported) {
    // Every write to /dev/full fails with ENOSPC.
    const int fd = open("/dev/full", O_WRONLY);
    if (fd < 0) GTEST_SKIP() << "no /dev/full";
    CArchive ar(fd, CArchive::store);
    ar << CString("data");
    try {
        // The store itself does not throw; the failure comes out at Close, with the cause generic
        // and the system error kept in m_lOsError.
        ar.Close();
        ADD_FAILURE() << "a full disk went unnoticed";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::genericException);
        EXPECT_EQ(e.m_lOsError, ENOSPC);
    }
    close(fd);
}

} // namespace
