// CVuxView: the scrolling view of a document window. It draws one of the document's two lists,
// one stored line per screen line, in the colours and font of the profile; an empty list shows
// the application's welcome lines, one per paint.
//
// The command handlers live in separate files by subject: VuxViewCommands.cpp holds the message
// map (the one place that names every handler), the display switches, the enable rules, the popup
// menu and the author page; paste, copy and cut, conversions, the whole-mail decoding, options,
// keys, selection and find
// have files of their own.
#pragma once

#include "Framework.h"
#include "ColorSetting.h"
#include "FontSetting.h"
#include "LineJoiner.h"
#include "StringList.h"
#include "TextChars.h"
#include "TextPattern.h"
#include "VuxDoc.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct CDecodeChain;
struct CChainText;
class CDecodeCandidatesDlg;
class CListRanking;

class CVuxView : public CScrollView, public CVuxDocView {
protected:
    CVuxView();
    DECLARE_DYNCREATE(CVuxView)

public:
    CVuxDoc* GetDocument() const { return static_cast<CVuxDoc*>(CScrollView::GetDocument()); }
    // The list this view shows: the document's m_list[m_nDisplay], and how its bytes are read.
    CExStringList& GetShownList() const override;
    TextEncoding GetShownEncoding() const override;
    // An opened file's text made into both lists as a paste makes them; not marked modified.
    // FALSE, after telling the user, when the lists could not be made (they stay as they were).
    BOOL LoadFileText(std::string_view text, TextEncoding encoding) override;
    // Text dropped on the view is pasted: the same question first when the original list holds
    // lines, the same lists afterwards.
    void OnDropText(std::string_view text, TextEncoding encoding) override;

    // Vertical geometry, shared by drawing, the extent and the top-line search: line i (from 0)
    // has its top at y = 1 + i × (h + 2), h being the font's line height (tmHeight). The 1-pixel
    // top margin and the 2-pixel gap are part of every line's pitch, so a line sits in the same
    // place whichever line a paint starts from, and the extent 1 + n × (h + 2) always reaches the
    // last line. Results are clamped to the int range.
    static int LinePitch(int nLineHeight) { return nLineHeight + 2; }
    static int ExtentHeight(long long nLines, int nLineHeight);
    static int ExtentWidth(long long nMaxLineLength, int nAveCharWidth);
    // The byte count of a line without its line end (a final CR LF, or a final LF alone).
    static int DrawnLength(const CString& line);
    // How wide a stored line is in columns, the way code page 932 bytes measure it (its line end
    // counted, as the list's remembered lengths count it): one for a character that one code page
    // 932 byte holds (ASCII, half-width katakana and the like), two for any other. For code page
    // 932 that is the line's length.
    static long long LineColumns(const CString& line, TextEncoding encoding);
    // The hint of an update that changes no list (a view switching the list it shows, new options):
    // the other views keep their selections. Any other update clears them.
    static constexpr LPARAM kHintListsUnchanged = 1;

    // A place in the shown list: a line and a byte offset in it, at a character boundary and at
    // most the line's drawn length; {line count, 0} is the place after the last line's line end.
    struct CTextPos {
        int nLine = 0;
        int nOffset = 0;
        friend auto operator<=>(const CTextPos&, const CTextPos&) = default;
    };
    // The selection runs from the anchor (where it began) to the caret (where it ends now); it is
    // empty while they are equal. There is a caret once a click or a Shift+movement key put it
    // there; switching the list, or any command that changes the lists, takes both away.
    BOOL HasCaret() const { return m_bCaret; }
    BOOL HasSelection() const { return m_bCaret && m_anchor != m_caret; }
    CTextPos GetAnchor() const { return m_anchor; }
    CTextPos GetCaret() const { return m_caret; }
    // The selection's start and end, in order.
    void GetSelection(CTextPos* pStart, CTextPos* pEnd) const;
    // Selects from anchor to caret (each brought to a character boundary inside the list), scrolls
    // the caret into view and offers the text as the desktop's primary selection.
    void SetSelection(CTextPos anchor, CTextPos caret);
    void ClearSelection();
    // The bytes from start to end, line ends included between lines, as a copy gives them.
    std::string GetText(CTextPos start, CTextPos end);

    // The welcome lines that a view of an empty list shows, one per paint: the application's list,
    // handed over once at start-up. With none, an empty view draws nothing.
    static void SetWelcomeLines(const CStringList* pLines) { s_pWelcomeLines = pLines; }

    BOOL m_bPaste = FALSE;  // "bPaste" as read at the start of the last paste
    BOOL m_bReConv = FALSE; // "bReConv" as read at the start of the last re-decode
    CFont m_font;           // the display font, made from m_logFont
    CFontSetting m_fontSetting;
    CColorSetting m_colorSetting;
    COLORREF m_clrText = 0;  // ordinary lines ("TextCol")
    COLORREF m_clrQuote = 0; // lines whose first byte is ">" ("TextQuo")
    COLORREF m_clrBack = 0;  // background ("BkgCol")
    LOGFONT m_logFont{};     // "DisplayFont" and "DisplayFontFace"
    LONG m_lFontExtra = 0;   // carried with the font setting, not used here
    TEXTMETRIC m_tm{};       // metrics of the display font: tmHeight and tmAveCharWidth
    int m_nTotalWidth = 0;   // scroll extent last set, pixels
    int m_nTotalHeight = 0;
    int m_nDisplay = 0;              // 0: the original list, 1: the converted list
    POSITION m_posWelcome = nullptr; // the welcome line of the next paint of an empty view
    int m_nMaxLineLength = 0;        // widest line of the shown list at the last update, in columns
    int m_nLineCount = 0;            // lines of the shown list at the last update

    ~CVuxView() override;
    void OnInitialUpdate() override;
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    void OnDraw(CDC* pDC) override;
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;

protected:
    // The scroll steps follow the client area's size (VuxViewKeys.cpp).
    void OnSize(int cx, int cy) override;

    BOOL OnEraseBkgnd(CDC* pDC);
    void OnRButtonUp(UINT nFlags, CPoint point);

    void OnShowOriginal();
    void OnUpdateShowOriginal(CCmdUI* pCmdUI);
    void OnShowConverted();
    void OnUpdateShowConverted(CCmdUI* pCmdUI);
    void OnUpdateIndicatorList(CCmdUI* pCmdUI);
    void OnUpdateEditUndo(CCmdUI* pCmdUI);
    void OnUpdateFileOpen(CCmdUI* pCmdUI);
    void OnUpdateFilePrint(CCmdUI* pCmdUI);
    void OnUpdateFilePrintPreview(CCmdUI* pCmdUI);
    void OnUpdateFilePrintSetup(CCmdUI* pCmdUI);
    void OnUpdateFileSaveAs(CCmdUI* pCmdUI);
    void OnUpdateFileSave(CCmdUI* pCmdUI);
    void OnAuthorPage();

    // Paste, copy and cut, conversions and re-decoding, options: declared here by their files.
    // VuxViewPaste.cpp
    void OnEditPaste();
    void OnUpdateEditPaste(CCmdUI* pCmdUI);
    // VuxViewCopyCut.cpp
    void OnEditCopy();
    void OnUpdateEditCopy(CCmdUI* pCmdUI);
    void OnEditCut();
    void OnUpdateEditCut(CCmdUI* pCmdUI);
    // VuxViewConvert.cpp
    void OnRestoreEsc();
    void OnUpdateRestoreEsc(CCmdUI* pCmdUI);
    void OnJisToSjis();
    void OnUpdateJisToSjis(CCmdUI* pCmdUI);
    void OnEucToSjis();
    void OnUpdateEucToSjis(CCmdUI* pCmdUI);
    void OnReDecodeQP();
    void OnUpdateReDecodeQP(CCmdUI* pCmdUI);
    void OnReDecodeURL();
    void OnUpdateReDecodeURL(CCmdUI* pCmdUI);
    // The converted list holds lines of code page 932, which the Shift_JIS conversions need.
    BOOL CanConvertToSjis() const;
    // VuxViewMail.cpp
    void OnDecodeMail();
    void OnUpdateDecodeMail(CCmdUI* pCmdUI);
    // VuxViewOptions.cpp
    void OnOptions();
    // VuxViewCandidates.cpp
    void OnDecodeCandidates();
    void OnUpdateDecodeCandidates(CCmdUI* pCmdUI);
    // VuxViewKeys.cpp
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    // VuxViewSelection.cpp
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnTimer(UINT_PTR nIDEvent);
    void OnEditSelectAll();
    void OnUpdateEditSelectAll(CCmdUI* pCmdUI);
    // VuxViewFind.cpp
    void OnEditFind();
    void OnEditFindNext();
    void OnEditFindPrevious();
    void OnFindBarClose();
    void OnUpdateEditFind(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()

private:
    // Said when the clipboard cannot be had, by the copy, the cut and the paste.
    static constexpr char kCannotOpenClipboard[] = "クリップボードが開けません(;_;)";

    // Sets the extents from the shown list and the current metrics (6 and 12 while unknown).
    void RecalcExtent();
    // The scroll steps (VuxViewKeys.cpp): a line is one line pitch down and one average character
    // width across; a page is the client area less one line, in whole lines down.
    CSize LineStep() const;
    CSize PageStep() const;
    // Loads the display font from the profile into m_logFont and, when a font can be made of it,
    // makes it m_font and the window's font.
    void LoadDisplayFont();
    // Reads tmHeight and tmAveCharWidth of m_font into m_tm without waiting for a paint.
    void ReadFontMetrics();
    // Starts noting the position of every kLineIndexStep-th line of the shown list: the head now,
    // the others as paints reach them.
    void IndexLines(const CExStringList& list);
    // The position of line nIndex of the shown list, reached from the nearest noted line or the
    // line found by the last paint, so that a paint walks a few lines at most; null past the end.
    POSITION FindLine(const CExStringList& list, int nIndex);

    // Paste, copy and cut, conversions (their files).
    // Makes text (a paste's, an opened file's, a drop's) both lists: the raw lines the original,
    // the decoded ones the converted list, as the paste settings say; nSourceStep names where the
    // text came from. Shows the list that "nData" names, marks the document modified when
    // bModified and updates the views. The failure's message when the lists could not be made
    // (the document then stays as it was), else null.
    const char* FillLists(std::string_view text, TextEncoding encoding, UINT nSourceStep, BOOL bModified);
    // Puts the text from start to end on the clipboard; FALSE, after telling the user, when it
    // could not.
    BOOL CopyText(CTextPos start, CTextPos end);
    // A list made whole apart from the document, with what the document records of it. Commands
    // that replace lists make them so, and the document's lists change only once all are made.
    // Runs the part of a command that makes its new lists, touching nothing of the document. Null
    // when it completed; when it threw (memory ran out, or anything else), the message that tells
    // the user the document is as it was.
    static const char* BuildAside(const std::function<void()>& build) noexcept;
    // Rewrites every converted line with pfnLine into a new list, recorded as step nStep, and
    // puts it in place once complete. FALSE, after telling the user, when it could not: the
    // document is then as it was.
    BOOL RewriteConverted(void (*pfnLine)(std::string& line), UINT nStep);
    // Makes the converted list anew from the original: lines joined by the joiner's rule, each
    // logical line decoded by pfnDecode, then converted from JIS when "bReConv" is on. Made
    // apart and put in place, as above.
    void ReDecode(CLineJoiner& joiner, void (*pfnDecode)(char* line) noexcept);
    // Makes the readable text of mail, a whole mail's bytes, into made (VuxViewMail.cpp).
    static void MakeMailList(std::string_view mail, CNewList& made);
    // Makes the text a decoding chain gave into made, its steps the chain's (VuxViewCandidates.cpp).
    static void MakeChainList(const CDecodeChain& chain, const CChainText& text, CNewList& made);
    // Makes the converted list what chain gives of the original list, the window painting meanwhile;
    // FALSE, after telling the user, when the chain does not apply to all of it or the list could
    // not be made (the document is then as it was).
    BOOL ApplyChainToConverted(const CDecodeChain& chain);
    // Decodes a zero-terminated logical line in place, converts it from JIS when bJis, and adds it
    // to the lines.
    static void AddDecodedLine(char* line, void (*pfnDecode)(char* line) noexcept, BOOL bJis,
                               CExStringBatch& lines);

    // The decoding explorer (VuxViewCandidates.cpp). What "デコード候補…" shows is made ahead, while
    // the program is idle after the lists changed: the original list's ranking (on a worker thread)
    // and the dialog's window; the command then only fills the dialog and shows it.
    static constexpr UINT_PTR kExplorerTimer = 2; // fires once when the program is idle
    static constexpr UINT kExplorerPollMs = 2;    // and then while the worker ranks
    void ExplorerListsChanged() noexcept;
    void PrepareExplorer() noexcept;
    CDecodeCandidatesDlg& CandidatesDialog();
    struct CExplorer {
        CExplorer();
        ~CExplorer();
        std::unique_ptr<CListRanking> pRanking;
        std::unique_ptr<CDecodeCandidatesDlg> pDialog;
    } m_explorer;

    // Selection (VuxViewSelection.cpp).
    // The line at an index of the shown list, null outside it.
    const CString* LineAt(int nLine);
    // The place after the last line's line end, or the end of the last line when it has none.
    CTextPos EndOfList();
    // The place brought to a character boundary inside the list.
    CTextPos Normalized(CTextPos pos);
    // The nearest place to a point of the client area; a point above the text is its start, one
    // below it its end.
    CTextPos HitTest(CPoint point);
    // Pixels from the start of a line's text to byte nOffset (a boundary), and the boundary
    // nearest to x pixels from the start; measured with the display font.
    long long OffsetToX(CDC* pDC, const CString& line, int nOffset);
    int XToOffset(CDC* pDC, const CString& line, long long x);
    // A device context with the display font and the shown list's encoding, for measuring outside
    // a paint.
    void PrepareMeasuringDC(CDC& dc);
    // The word or the line around a place, as [start, end).
    void WordAround(CTextPos pos, CTextPos* pStart, CTextPos* pEnd);
    void LineAround(CTextPos pos, CTextPos* pStart, CTextPos* pEnd);
    // The caret moved by a movement key (VK_LEFT … VK_END, with Ctrl); the view scrolls with it.
    CTextPos CaretMovedBy(UINT nChar, bool bControl);
    // Scrolls as little as puts the place inside the client area.
    void ScrollIntoView(CTextPos pos);
    // The drag of the left button: extends the selection by the unit it began with.
    void DragTo(CPoint point);
    // Offers the selection to the desktop's primary selection, or withdraws the offer.
    void OfferPrimarySelection();
    // The selection's part of a drawn line (bytes [*pnFrom, *pnTo) and whether its line end is
    // selected); FALSE when none of it is.
    BOOL SelectionInLine(int nLine, int nLength, int* pnFrom, int* pnTo, BOOL* pbLineEnd) const;

    // Find (VuxViewFind.cpp).
    // Shows the find bar (made at its first use) with the focus in its text; FALSE when it
    // cannot be made.
    BOOL ShowFindBar();
    // The bar's text prepared for the shown list, null while the bar has none.
    const CTextPattern* FindPattern();
    // Selects the next or the previous match and scrolls it into view, or says there is none.
    void FindMatch(bool bForward);
    struct CFindState {
        CFindState();
        ~CFindState();
        CDialogBar bar;
        std::unique_ptr<CTextPattern> pPattern; // the text last looked for, encoded
        CString strText;                        // that text as typed (UTF-8)
        bool bMatchCase = false;
        BOOL bSearching = FALSE;
    } m_find;

    enum class DragUnit { None, Char, Word, Line };
    BOOL m_bCaret = FALSE;
    CTextPos m_anchor;
    CTextPos m_caret;
    long long m_nCaretX = -1; // the x that Up and Down keep, -1 until one of them runs
    DragUnit m_dragUnit = DragUnit::None;
    CTextPos m_dragStart, m_dragEnd; // the word or line that the drag began with
    CPoint m_ptDrag;                 // where the pointer was last seen during a drag
    LONG m_nDblClkTime = 0;          // when the last double-click was, for a triple-click
    CPoint m_ptDblClk;
    BOOL m_bDblClk = FALSE;
    // What the primary selection offers: a range of the list as it was when it was selected.
    struct CPrimaryRange {
        CTextPos start, end;
        const CExStringList* pList = nullptr;
        POSITION posHead = nullptr, posTail = nullptr;
        int nCount = 0;
    } m_primary;

    // Where a paint starts its walk: every kLineIndexStep-th line of the shown list as far as
    // paints have reached since the last update, and the first line drawn by the last paint. They
    // are trusted only while the list is the one noted, with the same count and the same ends;
    // every update starts them anew.
    static constexpr int kLineIndexStep = 256;
    // A line longer than kLongLine bytes is drawn in pieces of about kLinePiece bytes, cut at
    // character boundaries; where each piece starts (byte offset, pixels from the line's start) is
    // measured once, as far as a paint has needed, so that a paint scrolled far to the right draws
    // only the pieces it shows. Forgotten at every update.
    static constexpr int kLongLine = 2048;
    static constexpr int kLinePiece = 512;
    struct CLinePieces {
        const char* pLine = nullptr;
        int nLength = 0;
        std::vector<std::pair<int, long long>> starts; // ends with the end of the last piece measured
    };
    std::vector<CLinePieces> m_longLines;
    // The widest line of the shown list in columns (LineColumns), clamped to the int range.
    int MeasureWidestLine(CExStringList& list, TextEncoding encoding);
    // The measured pieces of a long line (a new entry when it has none).
    CLinePieces& PiecesOf(const CString& line, int nLength);
    // Measures pieces on until one ends beyond x pixels and one holds byte nOffset (-1: none).
    void MeasurePieces(CDC* pDC, CLinePieces& pieces, long long xRight, int nOffset);
    // The selection's part of a line: bytes [nFrom, nTo), and its line end when bLineEnd.
    struct CSelectedPart {
        int nFrom = 0;
        int nTo = 0;
        BOOL bLineEnd = FALSE;
    };
    void DrawLongLine(CDC* pDC, const CString& line, int nLength, int y, const CRect& rcVisible,
                      const CSelectedPart* pSelected);
    // Draws over the piece of a line [nPieceFrom, nPieceTo), drawn at xPiece from the line's start,
    // the part of it that is selected, in the desktop's highlight colours.
    void DrawSelectedPart(CDC* pDC, const CString& line, const CSelectedPart& part, int nPieceFrom,
                          int nPieceTo, long long xPiece, int y);
    // The line and offset where the caret is drawn (the place after the last line end is drawn at
    // the end of the last line).
    int CaretLine() const;
    int CaretOffset();
    std::vector<POSITION> m_lineIndex;
    const CExStringList* m_pIndexedList = nullptr;
    int m_nIndexedCount = 0;
    POSITION m_posIndexedHead = nullptr;
    POSITION m_posIndexedTail = nullptr;
    POSITION m_posTop = nullptr;
    int m_nTopIndex = -1;
    // The metrics the current extent was computed with.
    int m_nExtentLineHeight = 0;
    int m_nExtentCharWidth = 0;

    static inline const CStringList* s_pWelcomeLines = nullptr;
};
