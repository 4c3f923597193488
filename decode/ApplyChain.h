// The steps of a decoding chain, one by one, and the whole chain applied to bytes. The ranker builds
// its candidates from the same steps, so a candidate's text is what its chain gives.
#pragma once

#include "DecodeChain.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Undoes a transfer encoding: Quoted-printable and URL encoding line by line, with their joining
// rules (with bLfLines a bare LF ends a line as CR LF would); Base64 over the whole text, line
// breaks and spaces skipped; a whole mail by the mail decoder (its UTF-8 text, with LF line ends
// when bLfLines). Returns how many bytes did not belong to the encoding (Base64 only; they are
// skipped).
size_t UndoTransfer(Transfer transfer, std::string_view bytes, bool bLfLines, std::string& out);

// Undoes one mojibake layer of text into out; false when the text does not come back as bytes of
// the charset it was read as, or (unless the reversal is lossy) those bytes are not valid in the
// charset it was written in.
bool UndoReversal(const Reversal& reversal, std::string_view text, std::string& out);

// Applies every step of the chain to bytes; nullopt when a step does not apply to them (a repair
// that finds nothing to restore, a reversal whose round trip fails).
std::optional<std::string> ApplyChain(const CDecodeChain& chain, std::string_view bytes,
                                      bool bLfLines = false);
