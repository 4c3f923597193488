// vuxconv run as a process: real files in a temporary folder, real pipes, real exit codes.
#include "BadInput.h"
#include "ConversionReference.h"
#include "FileTargets.h"
#include "TextEncoder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

// Passed as the child's environment by posix_spawn and fexecve. The ASAN_OPTIONS change made with
// setenv in a forked child therefore reaches the vuxconv it starts.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string. For example, Run with stdoutPath given
// never creates .stdout, so its out is "".
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream truncates the file, writes the bytes untouched in binary mode (CR LF stays
// CR LF), and closes at the end of the statement, before the caller spawns vuxconv.
void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Builds a path from the CLI_FIXTURES folder and the name, joined with '/'.
std::string Fixture(const char* name) {
    return std::string(CLI_FIXTURES) + "/" + name;
}

// status stays -1 when the process could not be started. Otherwise it is the exit code, or 128
// plus the signal number when the child was killed.
struct Result {
    int status = -1; // exit code
    std::string out, err;
};

class Vuxconv : public ::testing::Test {
protected:
    // mkdtemp replaces the XXXXXX in place and creates the folder. A failed ASSERT here stops the
    // test before any Run.
    void SetUp() override {
        char pattern[] = "/tmp/vuxconv-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
    }
    // Owner permissions go back onto the folder first, so remove_all can enter it. The error_code
    // overloads keep a failed cleanup from throwing.
    void TearDown() override {
        std::error_code ec;
        fs::permissions(m_dir, fs::perms::owner_all, ec);
        fs::remove_all(m_dir, ec);
    }

    // Runs vuxconv with the arguments, standard input from `in`, output and errors into files
    // (or standard output to `stdoutPath` when given, such as /dev/full).
    Result Run(const std::vector<std::string>& args, const std::string& in = "",
               const char* stdoutPath = nullptr) {
        // The hidden names are fixed per folder, so calls to Run follow one another and must not
        // overlap.
        const fs::path inPath = m_dir / ".stdin", outPath = m_dir / ".stdout", errPath = m_dir / ".stderr";
        WriteFile(inPath, in);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Standard input comes from a file, so the child reads exactly `in` and then end of file;
        // an empty `in` is an empty input, not a terminal.
        posix_spawn_file_actions_addopen(&actions, 0, inPath.c_str(), O_RDONLY, 0);
        // With stdoutPath given, .stdout is never created and result.out reads as empty.
        posix_spawn_file_actions_addopen(&actions, 1, stdoutPath ? stdoutPath : outPath.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        Result result = Spawn(args, &actions);
        posix_spawn_file_actions_destroy(&actions);
        // Read only after Spawn has waited for the child, so both files are complete.
        result.out = ReadFile(outPath);
        result.err = ReadFile(errPath);
        // The files are removed so the next Run starts clean, and a test that lists m_dir
        // afterwards sees only its own files.
        fs::remove(inPath);
        fs::remove(outPath);
        fs::remove(errPath);
        return result;
    }

    // Static, and taking the file actions as given, so a test can set up its own descriptors, such
    // as a pipe with no reader.
    static Result Spawn(const std::vector<std::string>& args, posix_spawn_file_actions_t* actions) {
        // argv[0] is the program path. The const_cast only fits posix_spawn's char* const[]
        // parameter.
        std::vector<char*> argv{const_cast<char*>(VUXCONV_PATH)};
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        // argv must end with a null pointer.
        argv.push_back(nullptr);
        pid_t pid;
        Result result;
        // When the spawn fails, no child exists to wait for, so the result keeps status -1 and
        // empty output.
        if (posix_spawn(&pid, VUXCONV_PATH, actions, nullptr, argv.data(), environ) != 0) return result;
        int status = 0;
        // waitpid is retried while a signal interrupts it, so the child is always reaped before
        // the status is read.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        // For example, a child killed by SIGKILL (9) gives 137, as a shell reports it, and cannot
        // be mistaken for an exit code from 0 to 127.
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return result;
    }

    // Returns a string so the path can go straight into an argument list.
    std::string Path(const char* name) const { return (m_dir / name).string(); }

    fs::path m_dir;
};

// The fixtures decoded: "こんにちは" and "漢字" in Shift_JIS.
const std::string kKonnichiwa = "\x82\xb1\x82\xf1\x82\xc9\x82\xbf\x82\xcd";
const std::string kKanji = "\x8a\xbf\x8e\x9a";

// Each case checks three things together: exit status 0, output byte for byte, and empty standard
// error. The name labels any failure.
TEST_F(Vuxconv, ConvertsFixtures) {
    const struct {
        const char* name;
        std::vector<std::string> args;
        std::string out;
    } cases[] = {
        {"Quoted-printable JIS mail as UTF-8: soft breaks joined, held text at the end kept",
         {Fixture("qp-jis-crlf.txt")},
         "Subject: こんにちは\r\n\r\nbody 漢字 end\r\n> a=b\r\n\r\nlast"},
        {"the same as Shift_JIS bytes",
         {"--to=sjis", Fixture("qp-jis-crlf.txt")},
         "Subject: " + kKonnichiwa + "\r\n\r\nbody " + kKanji + " end\r\n> a=b\r\n\r\nlast"},
        {"bare-LF mail: soft breaks join and every CR LF comes out as LF",
         {Fixture("qp-jis-lf.txt")},
         "Subject: こんにちは\n\nbody 漢字 end\n> a=b\nlast"},
        {"without the JIS step the escape sequences stay",
         {"--no-jis", "--to=sjis", Fixture("qp-jis-crlf.txt")},
         "Subject: \x1b$B$3$s$K$A$O\x1b(B\r\n\r\nbody \x1b$B4A;z\x1b(B end\r\n> a=b\r\n\r\nlast"},
        {"URL encoding with continuations; a plain '%' keeps its line end",
         {"--decode=url", "--no-jis", "--to=sjis", Fixture("url-sjis.txt")},
         "\x82\xA0\x82\xA2\r\n\r\nabcA 50%\r\noff\r\nx+y==\r\n"},
        {"URL encoding as UTF-8",
         {"--decode=url", "--no-jis", Fixture("url-sjis.txt")},
         "あい\r\n\r\nabcA 50%\r\noff\r\nx+y==\r\n"},
        {"EUC with half-width katakana",
         {"--decode=none", "--no-jis", "--euc", "--to=sjis", Fixture("euc.txt")},
         "\x82\xb1\x82\xf1 EUC \xb1\r\n" + kKanji + "\r\n"},
        {"EUC as UTF-8",
         {"--decode=none", "--no-jis", "--euc", Fixture("euc.txt")},
         "こん EUC ｱ\r\n漢字\r\n"},
        {"original lines, exactly",
         {"--original", "--to=sjis", Fixture("qp-jis-lf.txt")},
         ReadFile(Fixture("qp-jis-lf.txt"))},
    };
    // Each case gets a fresh Run, so no case sees another's files.
    for (const auto& c : cases) {
        const Result r = Run(c.args);
        EXPECT_EQ(r.status, 0) << c.name << ": " << r.err;
        EXPECT_EQ(r.out, c.out) << c.name;
        EXPECT_EQ(r.err, "") << c.name;
    }
}

// The zero-byte cases build std::string with explicit lengths (14, 9, 5), because a literal read
// as a C string would stop at its first \0. Standard error is not checked here.
TEST_F(Vuxconv, StandardInputAndLineSteps) {
    const struct {
        const char* name;
        std::vector<std::string> args;
        std::string in;
        std::string out;
    } cases[] = {
        {"no file reads standard input", {"--to=sjis"}, "=1B$B$\"=1B(B\r\n", "\x82\xA0\r\n"},
        {"'-' reads standard input", {"--to=sjis", "-"}, "a=3Db\r\n", "a=b\r\n"},
        {"lost ESC bytes restored before the JIS step",
         {"--decode=none", "--restore-esc", "--to=sjis"},
         "$B$\"(Bx\r\n",
         "\x82\xA0x\r\n"},
        {"a run left open keeps the line end",
         {"--decode=none", "--to=sjis"},
         "\x1b$B$\"\r\nz\r\n",
         "\x82\xA0\r\nz\r\n"},
        {"original lines decoded from code page 932 for UTF-8",
         {"--original"},
         "\x82\xA0=41\x80\r\n",
         "あ=41\xEF\xBF\xBD\r\n"},
        {"a lone CR is no line end", {"--decode=none", "--no-jis", "--to=sjis"}, "a\rb\n", "a\rb\n"},
        {"a lead byte cut by a decoder becomes U+FFFD",
         {"--no-jis"},
         "=82\r\n=A0\r\n",
         "\xEF\xBF\xBD\r\n\xEF\xBF\xBD\r\n"},
        {"a zero byte is a byte like any other",
         {"--to=sjis"},
         std::string("a\0=41\r\n\x1b$B$\0\r\n", 14),
         std::string("a\0A\r\n$\0\r\n", 9)},
        {"nothing to do passes every byte",
         {"--decode=none", "--no-jis", "--to=sjis"},
         std::string("a\0b\r\n", 5),
         std::string("a\0b\r\n", 5)},
        {"empty input", {}, "", ""},
    };
    // Only the status and the output are compared.
    for (const auto& c : cases) {
        const Result r = Run(c.args, c.in);
        EXPECT_EQ(r.status, 0) << c.name << ": " << r.err;
        EXPECT_EQ(r.out, c.out) << c.name;
    }
}

// Values as other filters take them: after "=" or as the next argument, encoding names in any case
// and by their usual aliases; the last of repeated options wins.
TEST_F(Vuxconv, OptionValuesTheUsualWays) {
    // One input goes through every spelling of the options. With --decode=none or --decode=url,
    // the expected output is the input itself, byte for byte.
    const std::string in = "=82=A0=3D\r\n", sjis = "\x82\xA0=\r\n", utf8 = "あ=\r\n";
    const struct {
        std::vector<std::string> args;
        std::string out;
    } cases[] = {
        {{"--to", "sjis"}, sjis},
        {{"--to=SJIS"}, sjis},
        {{"--to=Shift_JIS"}, sjis},
        {{"--to", "shift-jis"}, sjis},
        {{"--to=ShiftJIS"}, sjis},
        {{"--to", "CP932"}, sjis},
        {{"--to=ms932"}, sjis},
        {{"--to", "Windows-31J"}, sjis},
        {{"--to", "sjis", "--to", "UTF-8"}, utf8},
        {{"--to=sjis", "--to=utf8"}, utf8},
        {{"--decode", "NONE", "--to", "sjis"}, in},
        {{"--decode", "url", "--to", "sjis"}, in},
    };
    // The argument list, printed with PrintToString, names the failing spelling.
    for (const auto& c : cases) {
        const Result r = Run(c.args, in);
        EXPECT_EQ(r.status, 0) << testing::PrintToString(c.args) << ": " << r.err;
        EXPECT_EQ(r.out, c.out) << testing::PrintToString(c.args);
    }

    // The second loop covers the four ways to name the output file: -o as a separate argument, -o
    // joined to the file name, --output as a separate argument, and --output with "=".
    const std::string target = Path("out.txt");
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"-o", target}, {"-o" + target}, {"--output", target}, {"--output=" + target}}) {
        // Removed before each form, so a file left by the previous form cannot satisfy the check.
        fs::remove(target);
        const Result r = Run(args, in);
        EXPECT_EQ(r.status, 0) << testing::PrintToString(args) << ": " << r.err;
        EXPECT_EQ(ReadFile(target), utf8) << testing::PrintToString(args);
    }
}

// The reproducers: one bad byte used to eat the rest of its line and the line end with it.
TEST_F(Vuxconv, BadBytesNoLongerEatTheirLine) {
    // Each case has one escape or byte that does not decode in the middle of a line. The expected
    // output keeps everything after it, the line end and the next line.
    const struct {
        std::vector<std::string> args;
        std::string in, out;
    } cases[] = {
        {{}, "x=3Dy=ZZz\r\nnext\r\n", "x=y=ZZz\r\nnext\r\n"},
        {{"--decode=none", "--no-jis", "--euc"}, "\xbb\xb3\xc5?\xcd\xcd\r\nnext\r\n", "山ﾅ?様\r\nnext\r\n"},
        {{"--to=sjis"}, "a =?x\nb\n", "a =?x\nb\n"},
    };
    for (const auto& c : cases) {
        const Result r = Run(c.args, c.in);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, c.out);
    }
}

// The table of bad input in each decoding, repeated across several blocks, with CR LF and with bare
// LF lines: exactly what the plain conversion gives.
TEST_F(Vuxconv, BadInputLosesNothing) {
    // qp sets no field, so it relies on LineSteps' defaults. It is paired with vuxconv's defaults
    // plus --to=sjis. The others name only the fields that differ.
    const LineSteps qp, url{.decode = LineDecoding::Url, .bJis = false}, jis{.decode = LineDecoding::None},
        euc{.decode = LineDecoding::None, .bJis = false, .bEuc = true}, restore{.bRestoreEsc = true};
    // Joins the chosen tables in order and renders them as one text, which the loop then repeats.
    const auto all = [](std::initializer_list<std::vector<badinput::Row>> tables) {
        std::vector<badinput::Row> rows;
        for (const auto& table : tables)
            rows.insert(rows.end(), table.begin(), table.end());
        return badinput::AsText(rows);
    };
    const struct {
        std::vector<std::string> args;
        LineSteps steps;
        std::string text;
    } cases[] = {
        {{"--to=sjis"},
         qp,
         all({badinput::EscapeLines('='), badinput::EscapesAcrossBreaks('='), badinput::JisLines()})},
        {{"--decode=url", "--no-jis", "--to=sjis"},
         url,
         all({badinput::EscapeLines('%'), badinput::EscapesAcrossBreaks('%')})},
        {{"--decode=none", "--to=sjis"}, jis, all({badinput::JisLines()})},
        {{"--decode=none", "--no-jis", "--euc", "--to=sjis"}, euc, all({badinput::EucLines()})},
        {{"--restore-esc", "--to=sjis"}, restore, all({badinput::EscapeLines('='), badinput::JisLines()})},
    };
    for (const auto& c : cases) {
        std::string text;
        // With 256 KiB blocks, 600 << 10 = 614400 bytes spans at least three blocks. Block cuts
        // therefore fall inside the repeated bad input.
        while (text.size() < (600u << 10)) // vuxconv's blocks are 256 KiB
            text += c.text;
        // Each CR of a CR LF is removed, and the search resumes at the remaining LF.
        std::string lfText = text;
        for (size_t at = 0; (at = lfText.find("\r\n", at)) != std::string::npos;)
            lfText.erase(at, 1);
        for (const bool bLf : {false, true}) {
            std::string expected;
            // The reference converts the same text with the same steps in the same line mode.
            for (const std::string& line : reference::ConvertText(bLf ? lfText : text, c.steps, bLf))
                expected += line;
            // In the LF run, the reference's CR LF endings are turned to LF the same way as the
            // input, so the two outputs can be compared.
            if (bLf)
                for (size_t at = 0; (at = expected.find("\r\n", at)) != std::string::npos;)
                    expected.erase(at, 1);
            WriteFile(Path("in.txt"), bLf ? lfText : text);
            std::vector<std::string> args = c.args;
            args.push_back(Path("in.txt"));
            const Result r = Run(args);
            EXPECT_EQ(r.status, 0) << r.err;
            // EXPECT_TRUE rather than EXPECT_EQ, so a mismatch on strings this long prints only
            // the two sizes.
            EXPECT_TRUE(r.out == expected) << c.args[0] << (bLf ? " LF" : " CR LF") << ": " << r.out.size()
                                           << " bytes, expected " << expected.size();
        }
    }
}

// The files are converted in argument order, with standard input read at the "-".
TEST_F(Vuxconv, SeveralFilesEachOnItsOwn) {
    // The first file ends inside a soft break: its held text is its last line, and the second file
    // (with bare LF lines) does not continue it.
    WriteFile(Path("a.txt"), "=1B$B$\"=\r\n");
    WriteFile(Path("b.txt"), "$$=1B(B\nx=3Dy\n");
    const Result r = Run({"--to=sjis", Path("a.txt"), "-", Path("b.txt")}, "=41\r\n");
    EXPECT_EQ(r.status, 0) << r.err;
    // a.txt's held text is written without a line end, and standard input's output follows it at
    // once. b.txt's "$$" is not decoded by a.txt's open JIS run. The literal is split so that
    // "\xA0" and "A" are not read as the single escape \xA0A.
    EXPECT_EQ(r.out, "\x82\xA0"
                     "A\r\n$$\x1b(B\nx=y\n");
}

TEST_F(Vuxconv, LongLinesStream) {
    // A logical line of several megabytes, from one physical line and from many soft breaks.
    std::string one, joined, expected;
    // 1 << 20 = 1048576 escapes make a 3 MiB physical line that decodes to 1 MiB of 'A'.
    for (int i = 0; i < 1 << 20; ++i)
        one += "=41";
    one += "\r\n";
    // 40000 soft-broken lines of 73 'b' join into one logical line of 73 × 40000 = 2920000 bytes,
    // followed by "end".
    for (int i = 0; i < 40000; ++i)
        joined += std::string(73, 'b') + "=\r\n";
    joined += "end\r\n";
    WriteFile(Path("one.txt"), one);
    WriteFile(Path("joined.txt"), joined);
    // Both files go through one run, so the second long line follows the first.
    const Result r = Run({"--to=sjis", Path("one.txt"), Path("joined.txt")});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, std::string(1 << 20, 'A') + "\r\n" + std::string(73 * 40000, 'b') + "end\r\n");
}

// Long inputs go through in blocks, cut only where a logical line ends: right after a lead byte
// whose trail never comes, or a CR decoded just before the line end. Each such line follows one
// whose soft break joins a lead byte to its trail.
TEST_F(Vuxconv, LinesMeetAcrossBlocks) {
    // Each round has a first line whose soft break splits "=82" from "=A0". Together they decode
    // to one character; a later "=82" alone decodes to U+FFFD. The pad of i % 13 bytes (0 to 12)
    // moves every line end, so over 80000 rounds the block cuts fall in many positions.
    std::string leads, leadsOut, crs, crsOut;
    for (int i = 0; i < 80000; ++i) {
        const std::string pad(static_cast<size_t>(i % 13), 'x');
        leads += pad + "=82=\r\n=A0\r\n" + pad + "=82\r\n";
        leadsOut += pad + "\xE3\x81\x82\r\n" + pad + "\xEF\xBF\xBD\r\n";
        crs += pad + "=82=\n=A0\n" + pad + "=0D\n";
        // In the crs file, "=0D" decodes to a CR just before the LF line end. The output must keep
        // it as the CR of "\r\n".
        crsOut += pad + "\x82\xA0\n" + pad + "\r\n"; // the decoded CR, then the line end
    }
    WriteFile(Path("leads.txt"), leads);
    WriteFile(Path("crs.txt"), crs);
    // Without --to=sjis the joined pair comes out as UTF-8; the crs run below uses --to=sjis.
    Result r = Run({"--no-jis", Path("leads.txt")});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.out == leadsOut) << "UTF-8 across blocks";
    r = Run({"--no-jis", "--to=sjis", Path("crs.txt")});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.out == crsOut) << "CR LF across blocks";
}

// Mode 0640 is set on the old file first. The check after the run shows the replacement keeps that
// mode.
TEST_F(Vuxconv, OutputFileIsReplacedWhole) {
    const std::string target = Path("out.txt");
    WriteFile(target, "old");
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    Result r = Run({"--to=sjis", "-o", target, Fixture("euc.txt")}, "");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(ReadFile(target), ReadFile(Fixture("euc.txt")));
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    // A failing input leaves the old file as it was and no temporary file behind.
    r = Run({"-o" + target, "--decode=none", "-", Path("missing.txt")}, "new\r\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(ReadFile(target), ReadFile(Fixture("euc.txt")));
    // Run has removed its own files by now, so only out.txt should remain in the folder.
    int entries = 0;
    for (const auto& entry : fs::directory_iterator(m_dir))
        entries += entry.path().filename() != ".stdin";
    EXPECT_EQ(entries, 1);

    // The output may be one of the inputs: it is read whole before the rename.
    r = Run({"--decode=none", "--no-jis", "--euc", "--to=sjis", "-o", target, target});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadFile(target), "\x82\xb1\x82\xf1 EUC \xb1\r\n" + kKanji + "\r\n");
}

// -o over each kind of target: a file replaced whole, a link followed, a FIFO or device written in
// place, a folder refused.
class VuxconvOutput : public Vuxconv {
protected:
    // Each case gets a subfolder of its own name, so targets never meet. A folder target must fail
    // with the EISDIR text and stay as it was. Any other target must take the output and keep its
    // file kind. Leftovers is checked in both cases.
    void ExpectWrittenOrRefused(const FileTargets::Case& c) {
        const fs::path dir = m_dir / c.pszName;
        fs::create_directory(dir);
        FileTargets::CTarget target(c.kind, dir);
        const Result r = Run({"--decode=none", "--no-jis", "--to=sjis", "-o", target.Path()}, "new\n");
        if (c.kind == FileTargets::Kind::Folder) {
            EXPECT_EQ(r.status, 1) << c.pszName;
            EXPECT_EQ(r.err, "vuxconv: cannot write " + target.Path() + ": Is a directory\n") << c.pszName;
            EXPECT_TRUE(target.LeftAlone()) << c.pszName;
        } else {
            EXPECT_EQ(r.status, 0) << c.pszName << ": " << r.err;
            // For a character device, Written() is expected to be empty.
            EXPECT_EQ(target.Written(), c.kind == FileTargets::Kind::CharDevice ? "" : "new\n") << c.pszName;
            EXPECT_TRUE(target.KeptItsKind()) << c.pszName;
        }
        EXPECT_EQ(target.Leftovers(), "") << c.pszName;
    }
};

// Runs every case in FileTargets::kCases through the shared check.
TEST_F(VuxconvOutput, OverEveryKindOfTarget) {
    for (const FileTargets::Case& c : FileTargets::kCases)
        ExpectWrittenOrRefused(c);
}

// GTEST_SKIP returns at once, so the device is made only where CanMake allows it.
TEST_F(VuxconvOutput, IntoADeviceInPlace) {
    if (!FileTargets::CTarget::CanMake(FileTargets::Kind::CharDevice))
        GTEST_SKIP() << "making a device node needs root";
    ExpectWrittenOrRefused(FileTargets::kDevice);
}

// A FIFO nobody reads yet is waited for, as "cat > FIFO" waits: the reader that comes later gets
// everything, and the FIFO stays.
TEST_F(VuxconvOutput, WaitsForTheReaderOfAFifo) {
    // O_PATH opens the FIFO without acting as a reader or writer, so this open does not block.
    const std::string fifo = Path("fifo"), input = Path("in.txt"), errors = Path("err.txt");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const int fifoItself = open(fifo.c_str(), O_PATH | O_CLOEXEC); // whatever the name comes to name
    ASSERT_GE(fifoItself, 0);
    WriteFile(input, "late\n");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Only standard error is redirected; the child inherits the test's standard input and output.
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> argv{const_cast<char*>(VUXCONV_PATH),  const_cast<char*>("--decode=none"),
                            const_cast<char*>("-o"),          const_cast<char*>(fifo.c_str()),
                            const_cast<char*>(input.c_str()), nullptr};
    pid_t pid;
    ASSERT_EQ(posix_spawn(&pid, VUXCONV_PATH, &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);

    // The reader comes once vuxconv has started; each open waits for the other.
    std::string received;
    // This open blocks until vuxconv opens the FIFO for writing. The loop then reads until every
    // writer has closed it.
    std::thread reader([&] {
        const int fd = open(fifo.c_str(), O_RDONLY | O_CLOEXEC);
        char buf[64];
        for (ssize_t n; fd >= 0 && (n = read(fd, buf, sizeof buf)) > 0;)
            received.append(buf, static_cast<size_t>(n));
        if (fd >= 0) close(fd);
    });
    int status = 0;
    // Wait for vuxconv to exit before the extra open below.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // Had vuxconv gone without opening the FIFO, the reader would wait for ever: open it once.
    const int writer = open(("/proc/self/fd/" + std::to_string(fifoItself)).c_str(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0) close(writer);
    reader.join();
    close(fifoItself);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadFile(errors);
    EXPECT_EQ(received, "late\n");
    // The name must still be a FIFO and not a regular file written in its place.
    EXPECT_TRUE(fs::is_fifo(fifo));
}

#if defined(__SANITIZE_ADDRESS__)
// GCC defines __SANITIZE_ADDRESS__; Clang reports the sanitizer through __has_feature. The check
// is nested because a compiler without __has_feature could not parse the call inside the same
// #elif.
#define VUX_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VUX_ADDRESS_SANITIZER 1
#endif
#endif

// vuxconv with less than it wants: memory (a limit on its address space) or threads (none can
// start beside its own; as root ignores that limit, the child gives up root first).
class VuxconvLimited : public Vuxconv {
protected:
    // Uses fork and fexecve instead of posix_spawn because the limits and the user change must be
    // applied in the child before exec. Unlike Run, it leaves .stdin, .stdout and .stderr in
    // m_dir. nMemory 0 means no memory limit.
    Result RunLimited(const std::vector<std::string>& args, const std::string& in, rlim_t nMemory,
                      bool bNoThreads) {
        const fs::path inPath = m_dir / ".stdin", outPath = m_dir / ".stdout", errPath = m_dir / ".stderr";
        WriteFile(inPath, in);
        // Every descriptor is opened close-on-exec, so only the copies made with dup2 below reach
        // vuxconv.
        const int fdIn = open(inPath.c_str(), O_RDONLY | O_CLOEXEC);
        const int fdOut = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        const int fdErr = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        std::vector<char*> argv{const_cast<char*>(VUXCONV_PATH)};
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        // Opened before the child gives up root: the build may sit in a folder only root may enter.
        const int fdExe = open(VUXCONV_PATH, O_PATH | O_CLOEXEC);
        const pid_t pid = fork();
        if (pid == 0) {
            // dup2 copies do not carry the close-on-exec flag, so descriptors 0, 1 and 2 survive
            // fexecve.
            dup2(fdIn, 0);
            dup2(fdOut, 1);
            dup2(fdErr, 2);
            if (bNoThreads) {
#ifdef VUX_ADDRESS_SANITIZER
                // The leak check at exit needs a thread of its own.
                const char* pszOld = getenv("ASAN_OPTIONS");
                // The option is appended to any ASAN_OPTIONS already set. setenv changes environ,
                // which fexecve passes on.
                setenv("ASAN_OPTIONS", (std::string(pszOld ? pszOld : "") + ":detect_leaks=0").c_str(), 1);
#endif
                // The order matters: supplementary groups and the gid must be dropped while the
                // process is still root, because after setuid it can no longer change them. Exit
                // code 126 marks a setup failure.
                if (geteuid() == 0 &&
                    (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
                    _exit(126);
                // With a process limit of one, no further thread can start for this user.
                const rlimit one{1, 1};
                if (setrlimit(RLIMIT_NPROC, &one) != 0) _exit(126);
            }
            // The memory limit is applied last, after setenv and the user change have run.
            const rlimit memory{nMemory, nMemory};
            if (nMemory != 0 && setrlimit(RLIMIT_AS, &memory) != 0) _exit(126);
            // fexecve returns only when it fails, and then the child exits with 127.
            fexecve(fdExe, argv.data(), environ);
            _exit(127);
        }
        // The child holds its own copies, so the parent closes its descriptors before waiting.
        close(fdExe);
        close(fdIn);
        close(fdOut);
        close(fdErr);
        Result result;
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        // Same status rule as Spawn: 128 plus the signal number for a killed child.
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        result.out = ReadFile(outPath);
        result.err = ReadFile(errPath);
        return result;
    }
};

// Threads that cannot start are no failure: vuxconv converts on the thread it has, to the same
// output.
TEST_F(VuxconvLimited, ThreadsThatCannotStartAreNoFailure) {
    // 60000 lines produce input large enough to need more than one block. Comparing with an
    // unlimited run of the same input makes the run without threads check for identical bytes, not
    // just success.
    std::string in;
    for (int i = 0; i < 60000; ++i)
        in += "line " + std::to_string(i) + " =1B$B$\"=1B(B=3D" + std::string(size_t(i % 40), 'x') +
              "=\r\nend\r\n";
    const Result normal = Run({"--to=sjis"}, in);
    ASSERT_EQ(normal.status, 0) << normal.err;
    // No memory limit here, and no threads allowed.
    const Result limited = RunLimited({"--to=sjis"}, in, 0, true);
    // A build whose vuxconv loads the build's own libraries, in a folder only root may enter,
    // cannot start once the child has given up root.
    if (geteuid() == 0 && limited.status == 127 &&
        limited.err.find("error while loading shared libraries") != std::string::npos)
        GTEST_SKIP() << "the user nobody cannot reach this build's libraries: " << limited.err;
    EXPECT_EQ(limited.status, 0) << limited.err;
    EXPECT_EQ(limited.err, "");
    EXPECT_TRUE(limited.out == normal.out) << limited.out.size() << " bytes, not " << normal.out.size();
}

// Memory that runs out ends vuxconv with one line, and -o's file stays as it was, with no
// temporary file beside it. A line of 64 MiB must be held whole; half that is all there is.
TEST_F(VuxconvLimited, MemoryThatRunsOutLeavesTheOutputFile) {
#ifdef VUX_ADDRESS_SANITIZER
    // GTEST_SKIP returns from the test body here.
    GTEST_SKIP() << "the address sanitizer needs more address space than the limit leaves";
#endif
    const std::string big = Path("big.txt"), target = Path("out.txt");
    {
        const int fd = open(big.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        // 64 << 20 = 67108864 bytes against a 32 << 20 = 33554432-byte address-space limit.
        // ftruncate makes the file without writing the bytes.
        ASSERT_EQ(ftruncate(fd, 64 << 20), 0); // zero bytes, no line end: one line
        close(fd);
    }
    WriteFile(target, "old");
    // Threads stay allowed, so only the memory limit can stop the run.
    const Result r = RunLimited({"-o", target, big}, "", 32 << 20, false);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "vuxconv: out of memory while converting " + big + "\n");
    EXPECT_EQ(ReadFile(target), "old");
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(m_dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    // Sorted, the listing must hold exactly RunLimited's three files, the input and the untouched
    // target, so no temporary file was left.
    EXPECT_EQ(names, (std::vector<std::string>{".stderr", ".stdin", ".stdout", "big.txt", "out.txt"}));
}

// Each case gives the first line of standard error. Command-line mistakes (status 2) add "; try
// 'vuxconv --help'" to it, and failures with a file or device (status 1) end there. Standard
// output must stay empty.
TEST_F(Vuxconv, BadInputFailsWithOneClearLine) {
    fs::create_directory(Path("dir"));
    const struct {
        const char* name;
        std::vector<std::string> args;
        int status;
        std::string err;   // the first line of standard error
        bool bCommandLine; // a command-line mistake: one line pointing at --help
    } cases[] = {
        {"missing file",
         {Path("missing.txt")},
         1,
         "vuxconv: cannot read " + Path("missing.txt") + ": No such file or directory",
         false},
        {"directory", {Path("dir")}, 1, "vuxconv: cannot read " + Path("dir") + ": Is a directory", false},
        {"unreadable content",
         {"/proc/self/mem"},
         1,
         "vuxconv: cannot read /proc/self/mem: Input/output error",
         false},
        {"output folder missing",
         {"-o", Path("nowhere/out.txt"), Fixture("euc.txt")},
         1,
         "vuxconv: cannot write " + Path("nowhere/out.txt") + ": No such file or directory",
         false},
        {"unknown option", {"--frobnicate"}, 2, "vuxconv: unknown option '--frobnicate'", true},
        {"unknown short option", {"-x"}, 2, "vuxconv: unknown option '-x'", true},
        {"unknown option with a value", {"--frob=1"}, 2, "vuxconv: unknown option '--frob'", true},
        {"bad decoding",
         {"--decode=base64"},
         2,
         "vuxconv: --decode takes qp, url, none, auto or mail, not 'base64'",
         true},
        {"bad encoding", {"--to=euc"}, 2, "vuxconv: --to takes sjis or utf-8, not 'euc'", true},
        {"bad encoding as the next argument",
         {"--to", "euc-jp", Fixture("euc.txt")},
         2,
         "vuxconv: --to takes sjis or utf-8, not 'euc-jp'",
         true},
        {"an alias with a wrong separator",
         {"--to=utf_8"},
         2,
         "vuxconv: --to takes sjis or utf-8, not 'utf_8'",
         true},
        {"option without its value", {"--decode"}, 2, "vuxconv: --decode needs a decoding", true},
        {"an empty value", {"--to="}, 2, "vuxconv: --to needs an encoding", true},
        {"-o without a file", {"-o"}, 2, "vuxconv: -o needs a file name", true},
        {"--output with an empty file", {"--output", ""}, 2, "vuxconv: --output needs a file name", true},
        {"a flag given a value", {"--jis=1"}, 2, "vuxconv: --jis takes no value", true},
        {"a short flag given a value", {"-hx"}, 2, "vuxconv: -h takes no value", true},
    };
    for (const auto& c : cases) {
        const Result r = Run(c.args);
        EXPECT_EQ(r.status, c.status) << c.name;
        EXPECT_EQ(r.err, c.err + (c.bCommandLine ? "; try 'vuxconv --help'\n" : "\n")) << c.name;
        EXPECT_EQ(r.out, "") << c.name;
    }
}

std::string MailFixture(const std::string& name) {
    return std::string(VUX_SOURCE_DIR) + "/tests/decode/fixtures/mail/" + name;
}

TEST_F(Vuxconv, WholeMails) {
    // Each mail's UTF-8 output must equal its .txt byte for byte.
    for (const char* name : {"alternative", "nested", "utf16", "html-only"}) {
        const Result r = Run({"--decode=mail", MailFixture(std::string(name) + ".eml")});
        EXPECT_EQ(r.status, 0) << name << ": " << r.err;
        EXPECT_EQ(r.out, ReadFile(MailFixture(std::string(name) + ".txt"))) << name;
    }
    // Code page 932 when every character fits.
    Result r = Run({"--decode", "mail", "--to", "sjis", MailFixture("alternative.eml")});
    EXPECT_EQ(r.status, 0) << r.err;
    std::string sjis;
    // The expected Shift_JIS bytes come from encoding the same .txt with EncodeUtf8. bFits
    // confirms that every character has a code.
    EXPECT_TRUE(EncodeUtf8(EncodeTarget::Cp932, ReadFile(MailFixture("alternative.txt")), &sjis).bFits);
    EXPECT_EQ(r.out, sjis);
    // Each input is a mail of its own; standard input too.
    r = Run({"--decode=mail", MailFixture("html-only.eml"), "-"}, "Subject: =?UTF-8?B?44GC?=\r\n\r\nx\r\n");
    EXPECT_EQ(r.out, ReadFile(MailFixture("html-only.txt")) + "Subject: あ\r\n\r\nx\r\n");
    // The input's bytes.
    r = Run({"--decode=mail", "--original", "--to=sjis", MailFixture("nested.eml")});
    EXPECT_EQ(r.out, ReadFile(MailFixture("nested.eml")));
}

// --decode=auto knows a whole mail and writes it as --decode=mail does.
TEST_F(Vuxconv, DecodeAutoKnowsAWholeMail) {
    // --explain names the chosen chain on standard error. All four mails are expected to give
    // "mail+utf-8".
    for (const char* name : {"alternative", "nested", "utf16", "html-only"}) {
        const std::string mail = MailFixture(std::string(name) + ".eml");
        const Result r = Run({"--decode=auto", "--explain", mail});
        EXPECT_EQ(r.status, 0) << name << ": " << r.err;
        EXPECT_EQ(r.err, "vuxconv: " + mail + ": mail+utf-8\n");
        EXPECT_EQ(r.out, ReadFile(MailFixture(std::string(name) + ".txt"))) << name;
    }
}

// A character that code page 932 cannot hold stops --to=sjis with its line, and -o keeps the old file.
TEST_F(Vuxconv, MailThatDoesNotFitShiftJis) {
    const std::string target = Path("out.txt");
    WriteFile(target, "old");
    const std::string mail = MailFixture("utf16.eml");
    // The message names the input, the line number, the character and its code point.
    const Result r = Run({"--decode=mail", "--to=sjis", "-o", target, mail});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(
        r.err,
        "vuxconv: " + mail +
            ": line 4: \"😀\" (U+1F600) has no code in Shift_JIS (code page 932); --to=utf-8 writes it\n");
    EXPECT_EQ(ReadFile(target), "old");
    // Run has removed its own files, so the only entry left in m_dir must be the untouched target.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()), 1)
        << "no temporary file left";
}

// The four lists put each line option before and after --decode=mail, and use both --decode=mail
// and the spaced form "--decode mail".
TEST_F(Vuxconv, MailTakesNoLineSteps) {
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"--decode=mail", "--jis"},
                                               {"--no-jis", "--decode=mail"},
                                               {"--decode=mail", "--euc"},
                                               {"--restore-esc", "--decode", "mail", "--to=sjis"}}) {
        const Result r = Run(args, "Subject: x\r\n\r\n");
        EXPECT_EQ(r.status, 2) << testing::PrintToString(args);
        EXPECT_EQ(r.err,
                  "vuxconv: --decode=mail finds each part's character set itself; --jis, --no-jis, --euc "
                  "and --restore-esc do not combine with it; try 'vuxconv --help'\n")
            << testing::PrintToString(args);
        EXPECT_EQ(r.out, "");
    }
}

TEST_F(Vuxconv, WriteErrorsAreReported) {
    // A full disk.
    Result r = Run({Fixture("euc.txt")}, "", "/dev/full");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "vuxconv: cannot write standard output: No space left on device\n");

    // A pipe whose reader has gone.
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // The read end is closed before the spawn, so no reader ever exists.
    close(fds[0]);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The pipe's write end becomes the child's standard output.
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    const std::string errPath = Path("err.txt");
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    r = Spawn({Fixture("euc.txt")}, &actions);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end is closed only after Spawn has reaped the child.
    close(fds[1]);
    // Status 1, not 128 + SIGPIPE (141), so the child must report the broken pipe rather than die
    // of the signal.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(ReadFile(errPath), "vuxconv: cannot write standard output: Broken pipe\n");
}

TEST_F(Vuxconv, HelpAndVersion) {
    Result r = Run({"--help"});
    EXPECT_EQ(r.status, 0);
    // rfind(..., 0) == 0 is a prefix test: the usage line must open the help text.
    EXPECT_EQ(r.out.rfind("usage: vuxconv [OPTIONS] [FILE...]", 0), 0u);
    EXPECT_NE(r.out.find("--decode=qp|url|none"), std::string::npos);
    r = Run({"-h"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind("usage: vuxconv", 0), 0u);
    r = Run({"--version"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind("vuxconv ", 0), 0u);
}

TEST_F(Vuxconv, HelpAndVersionReportAFailedWrite) {
    // Each of --help and --version is run with standard output on /dev/full.
    for (const char* arg : {"--help", "--version"}) {
        const Result r = Run({arg}, "", "/dev/full");
        EXPECT_EQ(r.status, 1) << arg;
        EXPECT_EQ(r.err, "vuxconv: cannot write standard output: No space left on device\n") << arg;
    }
}

TEST_F(Vuxconv, ProgressOnlyForLargeFilesOnATerminal) {
    // A sparse file just over 64 MiB: reading it costs little.
    const std::string big = Path("big.txt");
    {
        const int fd = open(big.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        // (64 << 20) + 1 = 67108865 bytes, one byte past 64 MiB.
        ASSERT_EQ(ftruncate(fd, (64 << 20) + 1), 0);
        close(fd);
    }
    // Standard error on a terminal.
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const std::string slave = ptsname(master);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    // Only standard error goes to the terminal; standard output is discarded.
    posix_spawn_file_actions_addopen(&actions, 2, slave.c_str(), O_RDWR | O_NOCTTY, 0);
    const Result r = Spawn({"--decode=none", "--no-jis", "--to=sjis", big}, &actions);
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(r.status, 0);
    std::string shown;
    // Non-blocking, so the read loop stops with -1 once everything written is drained, instead of
    // waiting for more.
    fcntl(master, F_SETFL, O_NONBLOCK);
    char buf[4096];
    for (ssize_t n; (n = read(master, buf, sizeof buf)) > 0;)
        shown.append(buf, static_cast<size_t>(n));
    close(master);
    EXPECT_NE(shown.find("vuxconv: " + big + " 100%"), std::string::npos) << shown;

    // Standard error in a file: no progress line.
    const Result quiet = Run({"--decode=none", "--no-jis", "--to=sjis", big});
    EXPECT_EQ(quiet.status, 0);
    EXPECT_EQ(quiet.err, "");
    // With no decoding, no JIS step and Shift_JIS output, each zero byte passes through, so the
    // output size equals the input size.
    EXPECT_EQ(quiet.out.size(), (64u << 20) + 1);
}

} // namespace

namespace {

// One line of --candidates: RANK, SCORE, CHAIN, PREVIEW.
struct CandidateLine {
    std::string rank, score, chain, preview;
};

// Splits the text at '\n', with a last line that lacks '\n' running to the end. A line with other
// than exactly three tabs empties the whole result, so the callers' size assertions fail. For
// example, "1\t0.950\tqp+iso-2022-jp\tx" gives rank "1", score "0.950", chain "qp+iso-2022-jp" and
// preview "x".
std::vector<CandidateLine> CandidateLines(const std::string& out) {
    std::vector<CandidateLine> lines;
    size_t at = 0;
    while (at < out.size()) {
        const size_t end = out.find('\n', at);
        const std::string line = out.substr(at, end - at);
        // At the last '\n', `at` reaches the size and the loop ends without an empty entry.
        at = end == std::string::npos ? out.size() : end + 1;
        CandidateLine c;
        size_t t1 = line.find('\t'), t2 = line.find('\t', t1 + 1), t3 = line.find('\t', t2 + 1);
        // A missing tab makes t3 npos, and a fourth tab is also refused.
        if (t3 == std::string::npos || line.find('\t', t3 + 1) != std::string::npos) return {};
        c.rank = line.substr(0, t1);
        c.score = line.substr(t1 + 1, t2 - t1 - 1);
        c.chain = line.substr(t2 + 1, t3 - t2 - 1);
        c.preview = line.substr(t3 + 1);
        lines.push_back(c);
    }
    return lines;
}

} // namespace

// Every case runs with --decode=auto in front of its own options, and standard error must stay
// empty. A doubt reported there would fail the case.
TEST_F(Vuxconv, DecodeAutoAppliesTheBestChain) {
    const struct {
        const char* name;
        std::vector<std::string> args;
        std::string in;
        std::string out;
    } cases[] = {
        {"Quoted-printable with JIS inside", {}, "=1B$B$3$s$K$A$O=1B(B\r\n", "こんにちは\r\n"},
        {"Base64 UTF-8, as Shift_JIS", {"--to=sjis"}, "44GT44KT44Gr44Gh44Gv", kKonnichiwa},
        {"bare-LF lines: soft breaks join, LF comes out", {}, "=E3=81=93=\n=E3=82=93\nok\n", "こん\nok\n"},
        {"UTF-8 read as code page 932, undone", {}, "縺薙ｓ縺ｫ縺｡縺ｯ\n", "こんにちは\n"},
        {"JIS that lost its ESC bytes", {}, "> $B$3$s$K$A$O(B\r\n", "> こんにちは\r\n"},
        {"clean text stays as it is", {}, "Café au lait, $Book (B)\n", "Café au lait, $Book (B)\n"},
        {"--original writes the bytes", {"--original"}, "44GT44KT", "44GT44KT"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args{"--decode=auto"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Result r = Run(args, c.in);
        EXPECT_EQ(r.status, 0) << c.name << ": " << r.err;
        EXPECT_EQ(r.out, c.out) << c.name;
        EXPECT_EQ(r.err, "") << c.name;
    }
}

TEST_F(Vuxconv, DecodeAutoNamesWhatShiftJisCannotHold) {
    // Base64 of the UTF-8 text "a\n한".
    const Result r = Run({"--decode=auto", "--to=sjis"}, "YQrtlZw=");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("line 2"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("한"), std::string::npos) << r.err;
}

TEST_F(Vuxconv, CandidatesListTheRanking) {
    // The input holds a tab, a backslash and a CR LF after the JIS text, to show how the preview
    // writes them.
    const Result r = Run({"--candidates"}, "=1B$B$3$s$K$A$O=1B(B\t\\\r\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<CandidateLine> lines = CandidateLines(r.out);
    ASSERT_GE(lines.size(), 2u) << r.out;
    EXPECT_LE(lines.size(), 5u);
    EXPECT_EQ(lines[0].chain, "qp+iso-2022-jp");
    // The preview writes a tab, a backslash, CR and LF as the two-character forms \t, \\, \r and
    // \n.
    EXPECT_EQ(lines[0].preview, "こんにちは\\t\\\\\\r\\n");
    // 2 is above any score from 0 to 1, so the first comparison always passes. The scores must
    // then never rise down the list.
    double last = 2;
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].rank, std::to_string(i + 1));
        // Five characters, for example "0.950".
        ASSERT_EQ(lines[i].score.size(), 5u) << lines[i].score; // 0 to 1, three decimals
        const double score = std::stod(lines[i].score);
        EXPECT_LE(score, last);
        last = score;
        EXPECT_EQ(lines[i].preview.find('\x1b'), std::string::npos);
    }
    // A preview holds 60 characters at most; N limits the list.
    const Result longer = Run({"--candidates=1"}, std::string(100, 'x'));
    const std::vector<CandidateLine> one = CandidateLines(longer.out);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].preview, std::string(60, 'x'));
}

TEST_F(Vuxconv, PickExplainAndUndecided) {
    const std::string in = "=1B$B$3$s$K$A$O=1B(B";
    const std::vector<CandidateLine> lines = CandidateLines(Run({"--candidates"}, in).out);
    ASSERT_GE(lines.size(), 2u);
    // --pick=2 applies the second candidate of the ranking shown above, and --explain names its
    // chain.
    Result r = Run({"--pick=2", "--explain"}, in);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "vuxconv: standard input: " + lines[1].chain + "\n");
    // Only the first three bytes are compared, because the preview is the shortened, escaped form
    // of the output.
    EXPECT_EQ(r.out.substr(0, 3), lines[1].preview.substr(0, 3));
    // A rank beyond the list ends with status 1.
    r = Run({"--pick=99"}, in);
    EXPECT_EQ(r.status, 1);
    // 0xC3 0xA9: é in UTF-8, ﾃｩ in code page 932. The first is applied and the doubt reported.
    r = Run({"--decode=auto"}, "\xC3\xA9");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.err.find("undecided"), std::string::npos) << r.err;
    EXPECT_TRUE(r.out == "é" || r.out == "ﾃｩ") << r.out;
}

TEST_F(Vuxconv, DecodeAutoRefusesWhatDoesNotGoWithIt) {
    // Each set is refused with status 2 and no output.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--decode=auto", "--jis"},
                                                 {"--decode=auto", "--no-jis"},
                                                 {"--euc", "--decode=auto"},
                                                 {"--decode=auto", "--restore-esc"},
                                                 {"--decode=qp", "--candidates"},
                                                 {"--candidates=0"},
                                                 {"--pick=x"},
                                                 {"--explain", "--decode=url"}}) {
        const Result r = Run(args, "x");
        EXPECT_EQ(r.status, 2) << args[0] << " " << args[1];
        EXPECT_EQ(r.out, "");
    }
}

// A large input is ranked on its start and streamed like the explicit options: the same bytes.
TEST_F(Vuxconv, DecodeAutoOnLargeInputMatchesTheExplicitOptions) {
    // 20000 lines make the input long enough that only its start is ranked. The same file also
    // goes through the explicit options.
    std::string qp, euc;
    for (int i = 0; i < 20000; ++i) {
        qp += "=1B$B$3$s$K$A$O!\"4A;z=1B(B line " + std::to_string(i) + " a=3Db\r\n";
        euc += "\xA4\xB3\xA4\xF3\xA4\xCB\xA4\xC1\xA4\xCF\xB4\xC1\xBB\xFA line " + std::to_string(i) + "\r\n";
    }
    WriteFile(Path("qp.txt"), qp);
    WriteFile(Path("euc.txt"), euc);
    // The chain chosen for the QP file must be qp+iso-2022-jp, and the output must match the run
    // with vuxconv's defaults.
    const Result autoQp = Run({"--decode=auto", "--explain", Path("qp.txt")});
    const Result explicitQp = Run({Path("qp.txt")});
    EXPECT_EQ(autoQp.err, "vuxconv: " + Path("qp.txt") + ": qp+iso-2022-jp\n");
    EXPECT_TRUE(autoQp.out == explicitQp.out);
    const Result autoEuc = Run({"--decode=auto", "--to=sjis", Path("euc.txt")});
    const Result explicitEuc = Run({"--decode=none", "--no-jis", "--euc", "--to=sjis", Path("euc.txt")});
    EXPECT_EQ(autoEuc.status, 0);
    EXPECT_TRUE(autoEuc.out == explicitEuc.out);
    // An output of more than 100000 bytes shows the whole input was converted, not just the ranked
    // start.
    EXPECT_GT(autoEuc.out.size(), 100000u);
}
