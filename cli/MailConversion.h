// vuxconv --decode=mail: each input is one whole mail, written as readable text.
#pragma once

#include "Options.h"
#include "Output.h"

#include <cstdint>
#include <string>
#include <string_view>

// Reads all of fd as one mail and writes its text. With --to=sjis a character that code page 932
// cannot hold stops the run with a ConvError naming it and its line. Line ends follow the input:
// LF when its first line ends in a bare LF, else CR LF.
void ConvertMail(int fd, const std::string& name, uint64_t size, const ConvOptions& options, COutput& output);
// The same for a mail already read (--decode=auto that chose the mail chain).
void WriteMailText(std::string_view mail, const std::string& name, const ConvOptions& options,
                   COutput& output);
