/*
 * Turns a decoding chain into the string ids of its steps, and gives the texts behind those ids.
 * ChainStepIds lists the chain's steps in a fixed order: transfer decoding, ESC repair, charset,
 * then at most two mojibake reversals. StepWords loads each id's text and joins the texts with
 * arrows. ChainStepStrings builds the string table rows once, numbering them the same way
 * ChainStepIds computes ids. So a charset's id is its index in kCharsetSteps past
 * IDS_STEP_CHARSET_FIRST, and a reversal's pair of ids follows its index in RankedReversals.
 */
#include "ChainSteps.h"

#include "DecodeRanker.h"
#include "VuxCommands.h"

#include <array>
#include <utility>

namespace {

// Charsets that a chain reads its bytes as, each with its step's words; the order gives the ids.
constexpr std::array<std::pair<CharsetKind, const char*>, 8> kCharsetSteps = {{
    {CharsetKind::Iso2022Jp, "JIS"},
    {CharsetKind::Cp932, "SJIS"},
    {CharsetKind::EucJp, "EUC"},
    {CharsetKind::Utf8, "UTF-8"},
    {CharsetKind::Utf16Le, "UTF-16LE"},
    {CharsetKind::Utf16Be, "UTF-16BE"},
    {CharsetKind::Latin1, "Latin-1"},
    {CharsetKind::Windows1252, "CP1252"},
}};

// The charset ids run from IDS_STEP_CHARSET_FIRST, one for each table entry, and must end before
// the first reversal id; otherwise the two ranges would share ids.
static_assert(IDS_STEP_CHARSET_FIRST + kCharsetSteps.size() <= IDS_STEP_REVERSAL_FIRST);

const char* CharsetWords(CharsetKind charset) {
    for (const auto& [kind, pszWords] : kCharsetSteps)
        if (kind == charset) return pszWords;
    // A charset that is not in the table is named "?".
    return "?";
}

} // namespace

std::vector<UINT> ChainStepIds(const CDecodeChain& chain) {
    std::vector<UINT> steps;
    switch (chain.transfer) {
    case Transfer::QuotedPrintable:
        steps.push_back(IDS_STEP_QP);
        break;
    case Transfer::Base64:
        steps.push_back(IDS_STEP_BASE64);
        break;
    case Transfer::Url:
        steps.push_back(IDS_STEP_URL);
        break;
    case Transfer::Mail:
        steps.push_back(IDS_STEP_MAIL);
        break;
    case Transfer::None:
        break;
    }
    // All three tests read the same field, so a chain gets at most one ESC step.
    if (chain.repair == EscRepair::Lost) steps.push_back(IDS_STEP_RESTORE_ESC);
    if (chain.repair == EscRepair::QuestionMark) steps.push_back(IDS_STEP_RESTORE_ESC_QMARK);
    if (chain.repair == EscRepair::Caret) steps.push_back(IDS_STEP_RESTORE_ESC_CARET);
    // A whole mail is read as its text parts say; the mail decoder's UTF-8 is no step of its own.
    if (chain.transfer != Transfer::Mail)
        for (size_t i = 0; i < kCharsetSteps.size(); ++i)
            if (kCharsetSteps[i].first == chain.charset)
                steps.push_back(IDS_STEP_CHARSET_FIRST + static_cast<UINT>(i));
    // Only the first two reversals get steps, however large nReversals is. A reversal is found by
    // its pair of charsets in RankedReversals. Entry i owns ids 2i and 2i+1 past
    // IDS_STEP_REVERSAL_FIRST, the second for a lossy reversal, so entry 3 lossy gives
    // IDS_STEP_REVERSAL_FIRST + 7.
    for (int r = 0; r < chain.nReversals && r < 2; ++r) {
        const Reversal& reversal = chain.reversals[r];
        const std::span<const Reversal> reversals = RankedReversals();
        for (size_t i = 0; i < reversals.size(); ++i)
            if (reversals[i].original == reversal.original && reversals[i].readAs == reversal.readAs)
                steps.push_back(IDS_STEP_REVERSAL_FIRST + static_cast<UINT>(2 * i) +
                                (reversal.bLossy ? 1 : 0));
    }
    return steps;
}

std::string StepWords(const std::vector<UINT>& steps) {
    std::string words;
    for (size_t i = 0; i < steps.size(); ++i) {
        // The arrow goes only between steps: no steps give an empty string, and one step gives its
        // text alone.
        if (i != 0) words += " → ";
        words += AfxLoadStringUtf8(steps[i]);
    }
    return words;
}

const std::vector<CStringDef>& ChainStepStrings() {
    // The texts live as long as the program: the string table keeps pointers to them.
    static const std::vector<std::string> s_reversalWords = [] {
        std::vector<std::string> words;
        // Each mojibake layer has two ids, the second for a reversal that lost bytes on the way.
        for (const Reversal& reversal : RankedReversals()) {
            const std::string step = std::string("化け戻し(") + CharsetWords(reversal.original) + "を" +
                                     CharsetWords(reversal.readAs) + "で";
            // Both texts of an entry are pushed together, so word 2i+1 is entry i's lossy text;
            // its index past IDS_STEP_REVERSAL_FIRST matches what ChainStepIds gives.
            words.push_back(step + ")");
            words.push_back(step + "、一部欠落)");
        }
        return words;
    }();
    // s_reversalWords is already initialized when this lambda runs, since control reaches its
    // definition first; the rows keep c_str pointers into it.
    static const std::vector<CStringDef> s_rows = [] {
        std::vector<CStringDef> rows = {
            {IDS_STEP_BASE64, "Base64"},
            {IDS_STEP_RESTORE_ESC_QMARK, "ESC復元(?)"},
            {IDS_STEP_RESTORE_ESC_CARET, "ESC復元(^[)"},
        };
        // Charset rows follow kCharsetSteps' order, the same index that ChainStepIds adds to
        // IDS_STEP_CHARSET_FIRST.
        for (size_t i = 0; i < kCharsetSteps.size(); ++i)
            rows.push_back({IDS_STEP_CHARSET_FIRST + static_cast<UINT>(i), kCharsetSteps[i].second});
        for (size_t i = 0; i < s_reversalWords.size(); ++i)
            rows.push_back({IDS_STEP_REVERSAL_FIRST + static_cast<UINT>(i), s_reversalWords[i].c_str()});
        return rows;
    }();
    return s_rows;
}
