#include "ListFinder.h"

#include "PumpMessage.h"

BOOL CListFinder::Found(POSITION pos, int nLine, size_t nOffset, bool bWrapped, CListMatch* pMatch) const {
    pMatch->nLine = nLine;
    pMatch->pos = pos;
    pMatch->nOffset = nOffset;
    pMatch->nLength = m_pattern.Length();
    pMatch->bWrapped = bWrapped;
    return TRUE;
}

void CListFinder::Pump(int& nLines) const {
    if (++nLines % kLinesPerPump == 0) PumpOneMessage();
}

BOOL CListFinder::FindNext(POSITION pos, int nLine, size_t nFrom, CListMatch* pMatch) const {
    int nSearched = 0;
    // From the place to the end of the list.
    int i = nLine;
    size_t nLineFrom = nFrom;
    for (POSITION next = pos; next != nullptr; ++i, nLineFrom = 0) {
        const POSITION at = next;
        const size_t nOffset = m_pattern.FindIn(m_list.GetNext(next).View(), nLineFrom);
        if (nOffset != CTextPattern::npos) return Found(at, i, nOffset, false, pMatch);
        Pump(nSearched);
    }
    // From the head back to the place: in its own line, only what starts before it.
    const bool bAfterEnd = pos == nullptr;
    i = 0;
    for (POSITION next = m_list.GetHeadPosition(); next != nullptr; ++i) {
        const POSITION at = next;
        const size_t nOffset = m_pattern.FindIn(m_list.GetNext(next).View(), 0);
        const bool bStartLine = !bAfterEnd && at == pos;
        if (nOffset != CTextPattern::npos && (!bStartLine || nOffset < nFrom))
            return Found(at, i, nOffset, true, pMatch);
        if (bStartLine) break;
        Pump(nSearched);
    }
    return FALSE;
}

BOOL CListFinder::FindPrevious(POSITION pos, int nLine, size_t nBefore, CListMatch* pMatch) const {
    int nSearched = 0;
    const bool bAfterEnd = pos == nullptr;
    // From the place back to the head of the list.
    int i = bAfterEnd ? m_list.GetCount() - 1 : nLine;
    size_t nLimit = bAfterEnd ? CTextPattern::npos : nBefore;
    for (POSITION prev = bAfterEnd ? m_list.GetTailPosition() : pos; prev != nullptr;
         --i, nLimit = CTextPattern::npos) {
        const POSITION at = prev;
        const size_t nOffset = m_pattern.FindLastIn(m_list.GetPrev(prev).View(), nLimit);
        if (nOffset != CTextPattern::npos) return Found(at, i, nOffset, false, pMatch);
        Pump(nSearched);
    }
    if (bAfterEnd) return FALSE; // the whole list was searched
    // From the tail back to the place: in its own line, only what starts at or after it.
    i = m_list.GetCount() - 1;
    for (POSITION prev = m_list.GetTailPosition(); prev != nullptr; --i) {
        const POSITION at = prev;
        const size_t nOffset = m_pattern.FindLastIn(m_list.GetPrev(prev).View(), CTextPattern::npos);
        const bool bStartLine = at == pos;
        if (nOffset != CTextPattern::npos && (!bStartLine || nOffset >= nBefore))
            return Found(at, i, nOffset, true, pMatch);
        if (bStartLine) break;
        Pump(nSearched);
    }
    return FALSE;
}
