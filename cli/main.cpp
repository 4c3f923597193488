// vuxconv: the decoders of Vux as a filter over files and standard input.
#include "AutoDecode.h"
#include "ConvPipeline.h"
#include "MailConversion.h"
#include "Options.h"
#include "Output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <optional>
#include <string>

#ifndef VUX_VERSION
#define VUX_VERSION "unknown"
#endif

namespace {

// Opens one input ("-" is standard input) and converts it. `doing` says what for a message.
void ConvertInput(CConvPipeline& pipeline, CAutoDecode* autoDecode, const ConvOptions& options,
                  COutput& output, const std::string& input, std::string& doing) {
    const bool bStdin = input == "-";
    const std::string name = bStdin ? "standard input" : input;
    doing = "converting " + name;
    int fd = STDIN_FILENO;
    if (!bStdin) {
        do
            fd = open(input.c_str(), O_RDONLY | O_CLOEXEC);
        while (fd < 0 && errno == EINTR);
        if (fd < 0) throw SystemError("read", name, errno);
    }
    struct FdCloser {
        int fd;
        bool bOwn;
        ~FdCloser() {
            if (bOwn) close(fd);
        }
    } closer{fd, !bStdin};
    struct stat st;
    if (fstat(fd, &st) != 0) throw SystemError("read", name, errno);
    if (S_ISDIR(st.st_mode)) throw SystemError("read", name, EISDIR);
    const uint64_t size = S_ISREG(st.st_mode) ? static_cast<uint64_t>(st.st_size) : 0;
    if (autoDecode)
        autoDecode->ConvertFile(fd, name, size);
    else if (options.decode == Decoding::Mail && !options.bOriginal)
        ConvertMail(fd, name, size, options, output);
    else
        pipeline.ConvertFile(fd, name, size);
}

// Writes the help or version text; a failed write is reported as for converted text.
int WriteInfo(const char* text) {
    try {
        COutput output(STDOUT_FILENO, "standard output");
        output.Write(text, std::strlen(text));
        output.Flush();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vuxconv: %s\n", e.what());
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::string error;
    const std::optional<ConvOptions> options = ParseOptions(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "vuxconv: %s; try 'vuxconv --help'\n", error.c_str());
        return 2;
    }
    // A closed pipe is a write error to report, not a silent death.
    signal(SIGPIPE, SIG_IGN);
    if (options->bHelp) return WriteInfo(UsageText());
    if (options->bVersion) return WriteInfo("vuxconv " VUX_VERSION "\n");
    std::string doing = "starting"; // what was being done, for a message
    try {
        std::optional<COutputFile> file;
        if (options->output) file.emplace(*options->output);
        const std::string outputName = file ? *options->output : "standard output";
        COutput output(file ? file->Fd() : STDOUT_FILENO, outputName);
        {
            CConvPipeline pipeline(*options, output);
            std::optional<CAutoDecode> autoDecode;
            if (options->decode == Decoding::Auto && !options->bOriginal)
                autoDecode.emplace(*options, output, pipeline);
            CAutoDecode* const ranker = autoDecode ? &*autoDecode : nullptr;
            if (options->inputs.empty()) ConvertInput(pipeline, ranker, *options, output, "-", doing);
            for (const std::string& input : options->inputs)
                ConvertInput(pipeline, ranker, *options, output, input, doing);
        }
        doing = "writing " + outputName;
        output.Flush();
        if (file) file->Commit();
    } catch (const std::bad_alloc&) {
        // -o's file is as it was: the temporary file goes with the writer.
        std::fprintf(stderr, "vuxconv: out of memory while %s\n", doing.c_str());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vuxconv: %s\n", e.what());
        return 1;
    }
    return 0;
}
