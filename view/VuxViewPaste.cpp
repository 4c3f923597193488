// Paste: the clipboard's text replaces the document. Every physical line goes into the original
// list as it came; the lines joined across soft line breaks are decoded (and converted from JIS
// when "bPaste" is on) into the converted list. When "nPasteDecode" asks for the whole mail, the
// text is decoded as one mail into the converted list instead; when it asks for the automatic
// paste, the best decoding the ranker finds is applied, unless the ranking is undecided (then the
// paste is the line-by-line one, and the status bar says why). An opened file's text and text
// dropped on the view go the same way.
//
// The text is cut into blocks of whole logical lines that worker threads convert into batches of
// lines for both lists; this thread moves the batches to the lists' tails in the text's order.
#include "VuxView.h"

#include "VuxCommands.h"

#include "ChainConversion.h"
#include "Clipboard.h"
#include "DecodeRanker.h"
#include "LineBlockPipeline.h"
#include "ProfileKeys.h"
#include "TextScan.h"

#include <memory>
#include <string_view>

namespace {

const char kReplaceQuestion[] = "現在のデータが消えますがいいですね？";
const char kUndecided[] = "自動デコード: 候補を決められないので通常の貼り付けをしました。"
                          "「デコード候補…」で候補を見比べて選べます";

constexpr size_t kBlockBytes = 1 << 18; // as vuxconv's blocks: in cache while converted

// A run of whole logical lines of the clipboard's text, and the lines both lists get from it.
struct CPasteBlock : CLineBlock {
    std::string_view text; // in the clipboard's bytes, which stay put until the paste ends
    bool bLast = false;
    bool bEndsText = false; // a zero byte ends the text inside this block
    CExStringBatch original;
    CExStringBatch converted;
};

// bConvertedLines: the converted list is made of the decoded lines.
void ConvertBlock(CPasteBlock& block, CLineWorker& worker, bool bConvertedLines) {
    // The text ends at its first zero byte, which nobody has looked for yet: the block's own
    // bytes are read for it here, in parallel with the other blocks. A block cut short that way
    // is the text's last.
    const CTextExtent extent = ScanText(block.text.data(), block.text.size());
    if (extent.nLength != block.text.size()) {
        block.text = block.text.substr(0, extent.nLength);
        block.bEndsText = block.bLast = true;
    }
    const char* const pText = block.text.data();
    const size_t nSize = block.text.size();
    if (nSize == 0) return;

    // Lines are cut after each LF; CR is an ordinary byte. A logical line is never longer than
    // the raw lines it joins, so the raw lines bound both lists' room.
    const size_t nLines = extent.nLineFeeds + (pText[nSize - 1] != '\n');
    block.original.Reserve(nLines, nSize);
    if (!bConvertedLines) {
        // The converted list is made of the whole text at the end; here only the raw lines.
        block.original.AddLines(block.text);
        return;
    }

    // The logical lines are decoded in a copy: the clipboard's bytes are not ours to change. Each
    // raw line is stored as it came, before anything decodes it. Held text at the end of the last
    // block (its last line ended in a soft line break) is not lost.
    worker.scratch.Clear();
    worker.scratch.Reserve(nSize + 1);
    worker.scratch.Append(pText, nSize);
    block.converted.Reserve(nLines, nSize);
    worker.converter.ConvertLines(
        worker.scratch.Data(), nSize, false, block.bLast,
        [&block](std::string_view line) { block.converted.Add(line); },
        [&block](std::string_view raw) { block.original.Add(raw); });
}

// Converts the clipboard's text into the lines of both lists, lists of their own: the original
// list gets every raw line; the converted list the decoded lines, or nothing for bTextWhole (the
// converted list is then made of the text whole).
// Returns the length of the text, which ends at its first zero byte.
size_t ConvertText(std::string_view text, const LineSteps& steps, bool bTextWhole, CNewList& original,
                   CNewList& converted) {
    // This thread converts too while it waits for the next block in order.
    CLineBlockPipeline<CPasteBlock> pipeline(
        steps,
        [bConvertedLines = !bTextWhole](CPasteBlock& block, CLineWorker& worker) {
            ConvertBlock(block, worker, bConvertedLines);
        },
        CBlockPipeline::WorkersBesideCaller(), true);
    const CLineConverter& cutter = pipeline.Cutter();

    // Every block is handed over at once (their lines are the lists' storage, so holding them
    // costs nothing extra), then the lists take their lines block by block, in order.
    const char* const pText = text.data();
    const size_t nSize = text.size();
    for (size_t nPos = 0; nPos != nSize;) {
        auto block = std::make_unique<CPasteBlock>();
        const size_t n = cutter.BlockEnd(pText + nPos, nSize - nPos, kBlockBytes, false);
        block->text = {pText + nPos, n};
        nPos += n;
        block->bLast = nPos == nSize;
        pipeline.Submit(std::move(block), nPos == nSize);
    }
    size_t nTextEnd = 0; // the text's end: its first zero byte, or the end of the bytes
    while (std::unique_ptr<CPasteBlock> done = pipeline.Take(true)) {
        CPasteBlock& block = *done;
        original.AddTail(block.original);
        converted.AddTail(block.converted);
        nTextEnd += block.text.size();
        if (block.bEndsText) break; // what follows the zero byte is not text
    }
    return nTextEnd;
}

// The automatic paste's decoding of text (up to its first zero byte): the best chain and what it
// gives, or nullopt when the ranking is undecided or the chain does not apply to the whole text.
struct CAutoDecoded {
    CDecodeChain chain;
    CChainText text;
};
std::optional<CAutoDecoded> DecodeAutomatically(std::string_view text) {
    text = text.substr(0, ScanText(text.data(), text.size()).nLength);
    const CDecodeRanking ranking = RankDecodings(text);
    if (ranking.bUndecided || ranking.candidates.empty()) return std::nullopt;
    const CDecodeChain& chain = ranking.candidates.front().chain;
    std::optional<CChainText> converted = ConvertWithChain(chain, text);
    if (!converted) return std::nullopt;
    return CAutoDecoded{chain, std::move(*converted)};
}

} // namespace

void CVuxView::OnEditPaste() {
    CVuxDoc* pDoc = GetDocument();
    if (pDoc->m_list[kOriginalList].GetCount() != 0 &&
        AfxMessageBox(kReplaceQuestion, MB_OKCANCEL) == IDCANCEL)
        return;

    // The text is taken before anything of the document goes: a clipboard that cannot be had
    // leaves the document, its display choice and its modified flag as they were.
    CClipboardScope clipboard;
    CClipboardBlock text; // up to its first zero byte, which the blocks' conversion looks for
    TextEncoding encoding = TextEncoding::Cp932;
    ClipboardRead read = ClipboardRead::Unavailable;
    const char* pszFailure = nullptr; // a text too large for the memory left
    if (clipboard.Open(this)) pszFailure = BuildAside([&] { read = GetClipboardBytes(text, encoding); });
    if (pszFailure || read == ClipboardRead::Unavailable) {
        clipboard.Close();
        MessageBox(pszFailure ? pszFailure : kCannotOpenClipboard);
        return;
    }

    pszFailure = FillLists(std::string_view(text.Data(), text.Size()), encoding, IDS_STEP_PASTE, TRUE);
    clipboard.Close();
    if (pszFailure) MessageBox(pszFailure);
}

void CVuxView::OnDropText(std::string_view text, TextEncoding encoding) {
    CVuxDoc* pDoc = GetDocument();
    // As the paste command, which is refused while a loop walks the lists.
    if (!pDoc || pDoc->IsBeingWalked()) return;
    if (pDoc->m_list[kOriginalList].GetCount() != 0 &&
        AfxMessageBox(kReplaceQuestion, MB_OKCANCEL) == IDCANCEL)
        return;
    if (const char* pszFailure = FillLists(text, encoding, IDS_STEP_DROP, TRUE)) MessageBox(pszFailure);
}

BOOL CVuxView::LoadFileText(std::string_view text, TextEncoding encoding) {
    if (const char* pszFailure = FillLists(text, encoding, IDS_STEP_FILE, FALSE)) {
        MessageBox(pszFailure);
        return FALSE;
    }
    return TRUE;
}

const char* CVuxView::FillLists(std::string_view text, TextEncoding encoding, UINT nSourceStep,
                                BOOL bModified) {
    CVuxDoc* pDoc = GetDocument();
    // Both lists are made whole apart and swapped in together: a failure on the way (memory, or
    // anything else) leaves the document as it was.
    const BOOL bPaste = VuxProfile::GetInt(VuxProfile::bPaste);
    const PasteDecoding decoding = VuxProfile::GetPasteDecoding();
    const bool bWholeMail = decoding == PasteDecoding::WholeMail;
    bool bAutomatic = false; // the automatic paste found its decoding
    CNewList made[2];
    size_t nTextEnd = 0;
    const char* pszFailure = BuildAside([&] {
        std::optional<CAutoDecoded> automatic;
        if (decoding == PasteDecoding::Automatic) automatic = DecodeAutomatically(text);
        bAutomatic = automatic.has_value();
        // The converted list is made of the text's decoded lines (today's paste) or of the text whole.
        const bool bLines = !bWholeMail && !automatic;
        LineSteps steps;
        steps.decode = bLines ? LineDecoding::QuotedPrintable : LineDecoding::None;
        steps.bJis = bLines && bPaste != 0;
        nTextEnd = ConvertText(text, steps, !bLines, made[0], made[1]);
        // The decoders work on bytes whatever their encoding: decoded UTF-8 stays UTF-8.
        made[0].encoding = made[1].encoding = encoding;
        made[0].steps = {nSourceStep};
        if (automatic) {
            MakeChainList(automatic->chain, automatic->text, made[1]);
        } else if (bWholeMail) {
            MakeMailList(text.substr(0, nTextEnd), made[1]);
        } else {
            made[1].steps = {IDS_STEP_QP};
            if (bPaste) made[1].steps.push_back(IDS_STEP_JIS2SJIS);
        }
    });
    if (pszFailure) return pszFailure;
    pDoc->PutList(0, made[0]);
    pDoc->PutList(1, made[1]);
    m_bPaste = bPaste;
    // The clipboard's text is a C string: what follows its first zero byte is counted, not taken.
    pDoc->m_nBytesAfterZero = nTextEnd < text.size() ? text.size() - nTextEnd - 1 : 0;

    // Only 0 and 1 name a list; any other stored value shows the original list.
    const int nData = VuxProfile::GetInt(VuxProfile::nData);
    m_nDisplay = nData == 1 ? 1 : 0;
    // Marked first: should the views' update run out of memory, the new lines are not lost unsaved.
    if (bModified) pDoc->SetModifiedFlag();
    pDoc->UpdateAllViews(nullptr);
    if (decoding == PasteDecoding::Automatic && !bAutomatic)
        if (auto* pFrame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd())) pFrame->SetMessageText(kUndecided);
    return nullptr;
}

// Paste is always possible while a view is active, with an empty clipboard too.
void CVuxView::OnUpdateEditPaste(CCmdUI* /*pCmdUI*/) {}
