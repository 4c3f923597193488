// A decoding chain as the steps that the status bar names: the string ids of their words, which
// CVuxDoc::m_steps records. The explorer dialog names a candidate with the same words, so what the
// user picked is what the status bar says afterwards.
#pragma once

#include "DecodeChain.h"
#include "Framework.h"

#include <string>
#include <vector>

// The step ids of a chain, first to last.
std::vector<UINT> ChainStepIds(const CDecodeChain& chain);
// The words of steps joined by arrows ("QP → JIS").
std::string StepWords(const std::vector<UINT>& steps);
// The string table rows of the chain steps' words (the program's resources include them).
const std::vector<CStringDef>& ChainStepStrings();
