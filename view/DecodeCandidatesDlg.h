// CDecodeCandidatesDlg: the ranked decodings of the original list, side by side. Each candidate
// shows its chain in the status bar's words, its score and its first lines in the view's font and
// colours; the current one is shown larger beside the list. Arrow keys move, Enter (or 適用)
// chooses, Escape changes nothing. The dialog only chooses: the view applies the choice. A view
// builds its dialog once, ahead (BuildAhead), and fills it for each run, so that it opens at once.
#pragma once

#include "DecodeRanker.h"
#include "Framework.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// How the view draws text, handed to the dialog so that candidates look as they would in the view.
struct CViewLook {
    CFont* pFont = nullptr;
    COLORREF clrText = 0;
    COLORREF clrQuote = 0;
    COLORREF clrBack = 0;
};

class CDecodeCandidatesDlg : public CDialog {
public:
    enum { IDD = 130 };
    enum : int {
        IDC_DECODE_NOTE = 1000, // what the ranking was made on, and whether it is undecided
        IDC_CANDIDATES = 1001,  // the ranked candidates (owner-drawn list box)
        IDC_DECODE_PREVIEW = 1002,
    };

    explicit CDecodeCandidatesDlg(CWnd* pParent = nullptr);
    ~CDecodeCandidatesDlg() override;

    // What the next DoModal shows: the ranking of a list of nTotal bytes, of which it looked at
    // ranking.nSample, drawn as the view draws. The rows of the ranking shown last are kept as they
    // were made.
    void SetCandidates(std::shared_ptr<const CDecodeRanking> pRanking, size_t nTotal, const CViewLook& look);

    static CDialogTemplateDef Template();
    // The note above the list: sample and undecided, in words.
    static std::string NoteOf(const CDecodeRanking& ranking, size_t nTotal);
    // A candidate's title ("3  QP → JIS → UTF-8  0.012") cut into lines of at most nWidth pixels,
    // measured by measure: between its parts (number, steps, score, mark) where they fit, and a
    // part wider than a line between its characters. No line is empty; the lines joined are the title.
    static std::vector<std::string> WrapTitle(std::string_view title, int nWidth,
                                              const std::function<int(std::string_view)>& measure);

    int m_nChosen = 0; // the candidate chosen, once DoModal returned IDOK

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
    void OnSelChangeCandidates();

    DECLARE_MESSAGE_MAP()

private:
    // Draws lines of UTF-8 text from y down to rc's bottom, quoted lines in the quote colour.
    void DrawLines(CDC* pDC, const std::vector<std::string>& lines, size_t nMax, const CRect& rc,
                   int y) const;
    int ViewLineHeight(CDC* pDC) const;
    // Breaks the titles to the list's width and sizes the rows; the widths of the title parts are
    // remembered across runs.
    void LayOutRows();

    std::shared_ptr<const CDecodeRanking> m_pRanking; // held: a ranking shown again is the same object
    bool m_bRowsMade = false;                         // the list holds the rows of m_pRanking
    LOGFONT m_rowsFont{};                             // the view's font the rows were sized for
    COLORREF m_drawnColours[3] = {};                  // text, quote and background of the kept pictures
    size_t m_nTotal = 0;
    CViewLook m_look;
    CListBox m_list;
    std::vector<std::string> m_titles;                  // "1  QP → JIS  0.973"
    std::vector<std::vector<std::string>> m_titleLines; // each title as drawn, broken to the row's width
    std::vector<std::vector<std::string>> m_lines;      // each candidate's first lines, line ends cut
    std::vector<UINT> m_rowHeights;
    int m_nTitlePitch = 0; // pixels from one title line to the next
    std::map<std::string, int, std::less<>> m_partWidths;
};
