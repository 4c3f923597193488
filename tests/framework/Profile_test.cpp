// The INI engine on real files: reading hand-edited text, the integer rules, writes that change
// only their own line, refused names and values, batches, and writes that fail.
#include "FileTargets.h"
#include "ProfileFixture.h"

#include "Profile.h"

#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Turns a false result from ReadProfileValue into nullopt, so a value that is present but empty
// stays distinct from one that was not found.
std::optional<std::string> Read(const std::string& path, const char* section, const char* key) {
    CString value;
    if (!ReadProfileValue(path.c_str(), section, key, value)) return std::nullopt;
    return std::string(value.View());
}

// Lists the names in a folder so a test can check that no temporary file stayed beside the
// profile.
std::vector<std::string> FolderEntries(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    return names;
}

} // namespace

TEST_F(ProfileTest, HandEditedFileWithOddLinesReads) {
    const std::string longValue(100000, 'x');
    // The text opens with a byte-order mark and mixes lines the reader must skip (no name, no '=',
    // a comment, an unclosed header) with lines it must accept despite blanks, quotes, duplicates,
    // trailing words after a header and a last line with no line end.
    WriteProfile("\xEF\xBB\xBFtop=level\r\n"
                 "=value\r\n"
                 "no equals sign\r\n"
                 "; x=comment\r\n"
                 "[Unclosed\r\n"
                 "  [ Option ]  trailing words\r\n"
                 "  nData = 1  \r\n"
                 "Quoted=\"  q  \"\r\n"
                 "Single='s'\r\n"
                 "Empty=\r\n"
                 "dup=first\r\n"
                 "dup=second\r\n"
                 "face=ＭＳ ゴシック\r\n"
                 "[option]\r\n"
                 "late=second section of the same name\r\n"
                 "[Long]\r\n"
                 "v=" +
                 longValue +
                 "\r\n"
                 "[Settings]\r\n"
                 "PreviewPages=1");
    struct Row {
        const char* section;
        const char* key;
        std::optional<std::string> expected;
    } rows[] = {
        {"Option", "nData", "1"},
        {"OPTION", "NDATA", "1"},      // ASCII case does not matter
        {" Option ", " nData ", "1"},  // nor blanks around names
        {"Option", "Quoted", "  q  "}, // quotes keep the blanks inside
        {"Option", "Single", "s"},
        {"Option", "Empty", ""},    // present and empty is not missing
        {"Option", "dup", "first"}, // the first key of a name counts
        {"Option", "face", "ＭＳ ゴシック"},
        {"Option", "late", std::nullopt}, // only the first section of a name counts
        {"Option", "top", std::nullopt},  // lines before any section belong to none
        {"Option", "; x", std::nullopt},  // comments are not keys
        {"Option", "no equals sign", std::nullopt},
        {"Unclosed", "nData", std::nullopt},
        {"Long", "v", longValue},
        {"Settings", "PreviewPages", "1"}, // last line without a line end
        {"Missing", "nData", std::nullopt},
    };
    // Section and key go in exactly as each row gives them, so case and outer blanks are tested on
    // the lookup side as well as in the file.
    for (const Row& row : rows)
        EXPECT_EQ(Read(ProfilePath(), row.section, row.key), row.expected) << row.section << "/" << row.key;
}

TEST_F(ProfileTest, IntegersReadAsTheProfileDoes) {
    struct Row {
        const char* text;
        UINT expected;
    } rows[] = {
        {"42", 42},
        {"   42", 42},
        {"-5", static_cast<UINT>(-5)},
        {"+9", 9},
        {"0x1F", 31},
        {"0X1f", 31},
        {"-0x10", static_cast<UINT>(-16)},
        {"0377", 377}, // no octal: decimal with a leading zero
        {"12abc", 12}, // stops at the first character that does not belong
        {"abc", 0},    // no digits
        {"0x", 0},
        {"- 5", 0},
        {"4294967296", 0}, // wraps to 32 bits
        {"4294967297", 1},
        {"2147483648", 0x80000000u},
        {"", 7}, // empty gives the default
        {"   ", 7},
    };
    // Every row goes into one section [I] as k0, k1, and so on, so row i is read back by key ki
    // with default 7. Only the empty and blank rows should give 7; "abc" gives 0 because the key
    // is present.
    std::string text = "[I]\n";
    for (size_t i = 0; i < std::size(rows); ++i)
        text += "k" + std::to_string(i) + "=" + rows[i].text + "\n";
    WriteProfile(text);
    // Values wrap to 32 bits: 4294967297 is 2^32 + 1 and reads as 1, and 2147483648 keeps its high
    // bit as 0x80000000.
    for (size_t i = 0; i < std::size(rows); ++i)
        EXPECT_EQ(GetPrivateProfileInt("I", ("k" + std::to_string(i)).c_str(), 7, ProfilePath().c_str()),
                  rows[i].expected)
            << '"' << rows[i].text << '"';
    // The default is returned as UINT, so -3 comes back as its 32-bit wrap.
    EXPECT_EQ(GetPrivateProfileInt("I", "missing", -3, ProfilePath().c_str()), static_cast<UINT>(-3));
    // A file that does not exist also gives the default.
    EXPECT_EQ(GetPrivateProfileInt("I", "k0", 7, (Dir() + "/none.ini").c_str()), 7u);
}

TEST_F(ProfileTest, WriteChangesOnlyItsLine) {
    const std::string framework = "; written by hand\n"
                                  "[Recent File List]\n"
                                  "File1=/home/user/メール.txt\n"
                                  "\n"
                                  "[Option]\n"
                                  "nData=0\n"
                                  "bPaste = 1\n"
                                  "\n"
                                  "[Settings]\n"
                                  "PreviewPages=1\n";
    // Each row starts from its own text, makes one write and compares the whole file byte for
    // byte, so any change outside the one line fails the row.
    struct Row {
        const char* name;
        std::string before;
        const char* section;
        const char* key;
        const char* value; // null removes
        std::string after;
    } rows[] = {
        {"replace keeps spacing and the rest", framework, "OPTION", "BPASTE", "0",
         "; written by hand\n[Recent File List]\nFile1=/home/user/メール.txt\n\n[Option]\nnData=0\n"
         "bPaste = 0\n\n[Settings]\nPreviewPages=1\n"},
        {"new key ends its section, before the blank line", framework, "Option", "TextCol", "0",
         "; written by hand\n[Recent File List]\nFile1=/home/user/メール.txt\n\n[Option]\nnData=0\n"
         "bPaste = 1\nTextCol=0\n\n[Settings]\nPreviewPages=1\n"},
        {"new section is appended", framework, "Font", "DisplayFontFace", "FixedSys",
         framework + "[Font]\nDisplayFontFace=FixedSys\n"},
        {"CR LF file gets CR LF lines", "[Option]\r\nnData=0\r\n", "Option", "bPaste", "1",
         "[Option]\r\nnData=0\r\nbPaste=1\r\n"},
        {"last line without line end, new key", "[Option]\nnData=0", "Option", "bPaste", "1",
         "[Option]\nnData=0\nbPaste=1\n"},
        {"last line without line end, replaced", "[Option]\nnData=0", "Option", "nData", "1",
         "[Option]\nnData=1"},
        {"header without line end", "[A]", "A", "k", "v", "[A]\nk=v\n"},
        {"byte-order mark kept", "\xEF\xBB\xBF[Option]\nnData=0\n", "Option", "nData", "1",
         "\xEF\xBB\xBF[Option]\nnData=1\n"},
        {"first of duplicate sections", "[A]\nx=1\n[A]\nx=2\n", "A", "x", "3", "[A]\nx=3\n[A]\nx=2\n"},
        {"key above every section is not the section's", "x=1\n[A]\n", "A", "x", "2", "x=1\n[A]\nx=2\n"},
        {"value with outer blanks is quoted", "[A]\n", "A", "k", " padded ", "[A]\nk=\" padded \"\n"},
        {"remove key", "[A]\nx=1\ny=2\n", "A", "X", nullptr, "[A]\ny=2\n"},
        {"remove missing key", "[A]\nx=1\n", "A", "z", nullptr, "[A]\nx=1\n"},
        {"remove section", "[A]\nx=1\n; note\n[B]\ny=2\n", "a", nullptr, nullptr, "[B]\ny=2\n"},
    };
    // Removing section "a" drops everything up to the next header, its "; note" comment included,
    // which shows that a section ends only at the next header.
    for (const Row& row : rows) {
        WriteProfile(row.before);
        EXPECT_TRUE(WritePrivateProfileString(row.section, row.key, row.value, ProfilePath().c_str()))
            << row.name;
        EXPECT_EQ(ReadProfile(), row.after) << row.name;
    }
}

TEST_F(ProfileTest, ValuesComeBackAsWritten) {
    const char* values[] = {"", " padded ", "\"quoted\"", "'x'", "a=b;c", "ＭＳ ゴシック", "\t", "\"", "[x]"};
    // Each value overwrites the same key and must read back unchanged, including outer blanks,
    // quotes, '=', ';', a tab and brackets, so whatever quoting the writer adds the reader must
    // undo.
    for (const char* v : values) {
        ASSERT_TRUE(WritePrivateProfileString("A", "k", v, ProfilePath().c_str())) << v;
        EXPECT_EQ(Read(ProfilePath(), "A", "k"), std::string(v));
    }
}

TEST_F(ProfileTest, NamesAndValuesThatCannotBeStoredAreRefused) {
    const std::string before = "[Option]\nk=old\n";
    struct Row {
        const char* section;
        const char* key;
        const char* value;
    } rows[] = {
        {"Op]tion", "k", "v"},  {"Op\ntion", "k", "v"},  {nullptr, "k", "v"},     {"Option", "k=y", "v"},
        {"Option", "", "v"},    {"Option", "  ", "v"},   {"Option", ";k", "v"},   {"Option", "[k", "v"},
        {"Option", "k\r", "v"}, {"Option", "k", "a\nb"}, {"Option", "k", "a\rb"},
    };
    WriteProfile(before);
    // The file is written once; every refused call must return false and leave it byte for byte as
    // before. This covers a ']' or line break in a section name, a null section with a key, and
    // keys that hold '=' or a CR, start with ';' or '[', or are empty or blank.
    for (const Row& row : rows) {
        EXPECT_FALSE(WritePrivateProfileString(row.section, row.key, row.value, ProfilePath().c_str()))
            << (row.section ? row.section : "(null)") << "/" << row.key << "=" << row.value;
        EXPECT_EQ(ReadProfile(), before);
    }
}

TEST_F(ProfileTest, StringBufferAndNameLists) {
    WriteProfile("[A]\nx=abcdef\ny=2\n[B]\n");
    const std::string p = ProfilePath();
    const char* path = p.c_str();
    char buf[16];

    std::memset(buf, '*', sizeof buf);
    // Size 4 holds three characters and the terminator; the return is the count copied, 3, not the
    // full length 6.
    EXPECT_EQ(GetPrivateProfileString("A", "x", "d", buf, 4, path), 3u);
    EXPECT_STREQ(buf, "abc");
    EXPECT_EQ(GetPrivateProfileString("A", "x", "d", buf, 7, path), 6u);
    EXPECT_STREQ(buf, "abcdef");
    // Size 1 holds only the terminator, and size 0 writes nothing at all, as buf[0] staying '*'
    // shows.
    EXPECT_EQ(GetPrivateProfileString("A", "x", "d", buf, 1, path), 0u);
    EXPECT_STREQ(buf, "");
    buf[0] = '*';
    EXPECT_EQ(GetPrivateProfileString("A", "x", "d", buf, 0, path), 0u);
    EXPECT_EQ(buf[0], '*');
    // The default is used for a missing key and loses its trailing blanks: "def  " comes back as 3
    // characters.
    EXPECT_EQ(GetPrivateProfileString("A", "none", "def  ", buf, sizeof buf, path), 3u);
    EXPECT_STREQ(buf, "def");
    EXPECT_EQ(GetPrivateProfileString("A", "none", nullptr, buf, sizeof buf, path), 0u);
    EXPECT_STREQ(buf, "");

    // A null section lists section names, each followed by a zero, with one more zero after the
    // last. "A\0B\0\0" returns 4, the count without the final zero; the empty section [B] is still
    // listed.
    EXPECT_EQ(GetPrivateProfileString(nullptr, nullptr, "", buf, sizeof buf, path), 4u);
    EXPECT_EQ(std::string(buf, 5), std::string("A\0B\0\0", 5));
    // A section with a null key lists its key names the same way, and the section name matches
    // regardless of case.
    EXPECT_EQ(GetPrivateProfileString("a", nullptr, "", buf, sizeof buf, path), 4u);
    EXPECT_EQ(std::string(buf, 5), std::string("x\0y\0\0", 5));
    // With size 4 only "A" fits before the two closing zeros, and the return is 2, the buffer size
    // less two.
    EXPECT_EQ(GetPrivateProfileString(nullptr, nullptr, "", buf, 4, path), 2u); // cut, still double-ended
    EXPECT_EQ(std::string(buf, 4), std::string("A\0\0\0", 4));
    std::memset(buf, '*', sizeof buf);
    // With size 3 the first name fills the buffer and the return is 1; buf[3] keeps its '*', so
    // nothing is written past the given size.
    EXPECT_EQ(GetPrivateProfileString(nullptr, nullptr, "", buf, 3, path), 1u); // first name fills it
    EXPECT_EQ(std::string(buf, 4), std::string("A\0\0*", 4));                   // nothing past the end
}

// Each call reads the file again, so a rewrite of the same size and a removal are seen at once;
// after the removal the default 5 comes back.
TEST_F(ProfileTest, EveryReadSeesTheFileAsItIsNow) {
    WriteProfile("[Option]\nnData=0\n");
    EXPECT_EQ(GetPrivateProfileInt("Option", "nData", 5, ProfilePath().c_str()), 0u);
    WriteProfile("[Option]\nnData=1\n"); // same size, rewritten in place
    EXPECT_EQ(GetPrivateProfileInt("Option", "nData", 5, ProfilePath().c_str()), 1u);
    std::filesystem::remove(ProfilePath());
    EXPECT_EQ(GetPrivateProfileInt("Option", "nData", 5, ProfilePath().c_str()), 5u);
}

TEST_F(ProfileTest, BatchWritesOnceAtCommit) {
    WriteProfile("[Option]\nnData=0\n");
    {
        CProfileBatch batch(ProfilePath().c_str());
        EXPECT_TRUE(batch.WriteInt("Option", "nData", 1));
        EXPECT_TRUE(batch.WriteString("Font", "DisplayFontFace", "FixedSys"));
        // Queued changes stay in memory until Commit.
        EXPECT_EQ(ReadProfile(), "[Option]\nnData=0\n"); // nothing on disk yet
        CString v;
        // Read on the batch sees its own queued value, and names match regardless of case.
        ASSERT_TRUE(batch.Read("option", "NDATA", v));
        EXPECT_EQ(v, "1");
        // Another writer changes the file meanwhile: the batch applies over what is there at Commit.
        WriteProfile("[Option]\nnData=0\nbPaste=0\n");
        // Commit applies the queued changes over the file's current text, so the other writer's
        // bPaste=0 survives while nData becomes 1 and [Font] is appended at the end.
        EXPECT_TRUE(batch.Commit());
        EXPECT_TRUE(batch.IsEmpty());
        // A Commit with nothing queued still succeeds.
        EXPECT_TRUE(batch.Commit()); // nothing queued
    }
    EXPECT_EQ(ReadProfile(), "[Option]\nnData=1\nbPaste=0\n[Font]\nDisplayFontFace=FixedSys\n");

    {
        // A batch dropped without Commit writes nothing, so nData stays 1.
        CProfileBatch dropped(ProfilePath().c_str());
        dropped.WriteInt("Option", "nData", 9);
    }
    EXPECT_EQ(Read(ProfilePath(), "Option", "nData"), "1");

    CProfileBatch refused(ProfilePath().c_str());
    refused.WriteInt("Option", "nData", 2);
    EXPECT_FALSE(refused.WriteString("Option", "bad=key", "1"));
    // One refused change fails Commit for the whole batch, so the accepted nData=2 is not written
    // either.
    EXPECT_FALSE(refused.Commit()); // all or nothing
    EXPECT_EQ(Read(ProfilePath(), "Option", "nData"), "1");
}

TEST_F(ProfileTest, WriteMakesTheFolderKeepsTheLinkAndTheMode) {
    const std::string deep = Dir() + "/a/b/vux.ini";
    // The folders a and b do not exist yet; the write creates them before it writes the file.
    EXPECT_TRUE(WritePrivateProfileString("Option", "nData", "1", deep.c_str()));
    EXPECT_EQ(Read(deep, "Option", "nData"), "1");

    // A profile kept elsewhere and linked in stays linked.
    const std::string real = Dir() + "/dotfiles/vux.ini";
    WriteText(real, "[Option]\nnData=0\n");
    std::filesystem::create_directories(ProfileFolder());
    std::filesystem::create_symlink(real, ProfilePath());
    ::chmod(real.c_str(), 0640);
    // The write goes through the link to its target: the link stays a link, and the real file gets
    // the new text and keeps mode 0640.
    EXPECT_TRUE(WritePrivateProfileString("Option", "nData", "1", ProfilePath().c_str()));
    EXPECT_TRUE(std::filesystem::is_symlink(ProfilePath()));
    EXPECT_EQ(ReadText(real), "[Option]\nnData=1\n");
    struct stat st {};
    ASSERT_EQ(::stat(real.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // No temporary file is left beside it.
    EXPECT_EQ(FolderEntries(Dir() + "/dotfiles"), std::vector<std::string>{"vux.ini"});

    // A write that changes nothing leaves the file alone.
    ASSERT_EQ(::stat(real.c_str(), &st), 0);
    ino_t ino = st.st_ino;
    EXPECT_TRUE(WritePrivateProfileString("Option", "nData", "1", ProfilePath().c_str()));
    ASSERT_EQ(::stat(real.c_str(), &st), 0);
    // The same inode after a write that changes no value shows that the file was not replaced.
    EXPECT_EQ(st.st_ino, ino);
}

TEST_F(ProfileTest, FailedWritesAreReportedAndLoseNothing) {
    // The folder cannot be made: the parent is a regular file.
    WriteText(Dir() + "/plain", "not a folder");
    const std::string below = Dir() + "/plain/vux/vux.ini";
    // The write fails, and a read of the same path gives the default 4.
    EXPECT_FALSE(WritePrivateProfileString("Option", "nData", "1", below.c_str()));
    EXPECT_EQ(GetPrivateProfileInt("Option", "nData", 4, below.c_str()), 4u);

    // The profile's name is taken by a folder.
    std::filesystem::create_directories(Dir() + "/dir.ini");
    // A folder under the profile's name is refused, and so is an empty path.
    EXPECT_FALSE(WritePrivateProfileString("Option", "nData", "1", (Dir() + "/dir.ini").c_str()));
    EXPECT_FALSE(WritePrivateProfileString("Option", "nData", "1", ""));

    // The disk fills up while the new text is written: the old file stays as it was and no
    // temporary file is left.
    const std::string before = "[Recent File List]\nFile1=/tmp/a.txt\n[Option]\nnData=0\n";
    WriteProfile(before);
    CProfileBatch batch(ProfilePath().c_str());
    batch.WriteInt("Option", "nData", 1);
    // The 200-byte padding makes the new text much longer than the old, so it cannot all be
    // written while CFullDisk is in scope.
    batch.WriteString("Option", "padding", std::string(200, 'p').c_str());
    BOOL bResult;
    {
        FileTargets::CFullDisk full(64);
        bResult = batch.Commit();
    }
    EXPECT_FALSE(bResult);
    EXPECT_EQ(ReadProfile(), before);
    // The only entry left in the folder is the profile itself, so the failed Commit removed its
    // temporary file.
    EXPECT_EQ(FolderEntries(ProfileFolder()), std::vector<std::string>{ProfileFileName()});

    // A profile that cannot be read is never replaced (permissions hold only for other users).
    if (::geteuid() != 0) {
        ::chmod(ProfilePath().c_str(), 0200);
        // Mode 0200 lets the owner write but not read, so the old text cannot be merged and the
        // write is refused; mode 0600 is restored before the text is checked.
        EXPECT_FALSE(WritePrivateProfileString("Option", "nData", "1", ProfilePath().c_str()));
        ::chmod(ProfilePath().c_str(), 0600);
        EXPECT_EQ(ReadProfile(), before);
    }
}

// The profile is read and written only as a file (or through a link to one): a FIFO or device at
// its path is not even opened (so reading does not wait for a writer), the defaults are read and
// the write is refused; a folder is refused too.
class ProfileTargetTest : public ProfileTest {
protected:
    // Builds a target of the case's kind in its own folder, then makes one write and one read.
    // Files and links that lead to a file (bFile) get the line, after the old text if there was
    // any. A FIFO, device or folder makes the write fail and the read return the default 7, and
    // the target stays untouched.
    void ExpectWrittenOrLeftAlone(const FileTargets::Case& c) {
        const std::string dir = Dir() + "/" + c.pszName;
        std::filesystem::create_directories(dir);
        FileTargets::CTarget target(c.kind, dir);
        const char* pszPath = target.Path().c_str();
        const bool bFile = c.kind != FileTargets::Kind::Fifo && c.kind != FileTargets::Kind::CharDevice &&
                           c.kind != FileTargets::Kind::Folder;
        EXPECT_EQ(WritePrivateProfileString("Option", "nData", "1", pszPath), bFile ? TRUE : FALSE)
            << c.pszName;
        EXPECT_EQ(GetPrivateProfileInt("Option", "nData", 7, pszPath), bFile ? 1u : 7u) << c.pszName;
        if (bFile) {
            // Only an existing file or a link to one holds kOld at first; a missing file or a
            // dangling link starts empty.
            const bool bOld = c.kind == FileTargets::Kind::File || c.kind == FileTargets::Kind::Link;
            EXPECT_EQ(target.Written(),
                      std::string(bOld ? FileTargets::CTarget::kOld : "") + "[Option]\nnData=1\n")
                << c.pszName;
            EXPECT_TRUE(target.KeptItsKind()) << c.pszName;
        } else {
            EXPECT_TRUE(target.LeftAlone()) << c.pszName;
            EXPECT_EQ(target.Written(), "") << c.pszName;
        }
        // In either branch no temporary file may remain beside the target.
        EXPECT_EQ(target.Leftovers(), "") << c.pszName;
    }
};

TEST_F(ProfileTargetTest, OverEveryKindOfTarget) {
    for (const FileTargets::Case& c : FileTargets::kCases)
        ExpectWrittenOrLeftAlone(c);
}

TEST_F(ProfileTargetTest, DeviceLeftAlone) {
    if (!FileTargets::CTarget::CanMake(FileTargets::Kind::CharDevice))
        GTEST_SKIP() << "making a device node needs root";
    // Kept apart from kCases because making a device node needs root, so this case is skipped
    // otherwise.
    ExpectWrittenOrLeftAlone(FileTargets::kDevice);
}
