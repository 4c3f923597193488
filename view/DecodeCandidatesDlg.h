// CDecodeCandidatesDlg: the ranked decodings of the original list, side by side. Each candidate
// shows its chain in the status bar's words, its score and its first lines in the view's font and
// colours; the current one is shown larger beside the list. Arrow keys move, Enter (or 適用)
// chooses, Escape changes nothing. The dialog only chooses: the view applies the choice.
#pragma once

#include "DecodeRanker.h"
#include "Framework.h"

#include <string>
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

    // nTotal: the bytes of the whole list, of which the ranking looked at ranking.nSample.
    CDecodeCandidatesDlg(const CDecodeRanking& ranking, size_t nTotal, const CViewLook& look,
                         CWnd* pParent = nullptr);
    ~CDecodeCandidatesDlg() override;

    static CDialogTemplateDef Template();
    // The note above the list: sample and undecided, in words.
    static std::string NoteOf(const CDecodeRanking& ranking, size_t nTotal);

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

    const CDecodeRanking& m_ranking;
    size_t m_nTotal;
    CViewLook m_look;
    CListBox m_list;
    std::vector<std::string> m_titles;             // "1  QP → JIS  0.973"
    std::vector<std::vector<std::string>> m_lines; // each candidate's first lines, line ends cut
};
