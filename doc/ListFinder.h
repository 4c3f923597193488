// CListFinder: finds a prepared pattern in the lines of a list, forwards or backwards from a
// place, going round the end (or the start) of the list once. Each line is searched as bytes in
// the list's encoding: nothing is decoded. Every so many lines it lets waiting events run
// (PumpOneMessage), so the windows keep painting while a long list is searched; the caller keeps
// the list from changing meanwhile.
#pragma once

#include "ExStringList.h"
#include "TextPattern.h"

#include <cstddef>

// A match: its line (index and position) and its bytes in that line.
struct CListMatch {
    int nLine = -1;
    POSITION pos = nullptr;
    size_t nOffset = 0;
    size_t nLength = 0;
    bool bWrapped = false; // found only after going round the end (or the start) of the list
};

class CListFinder {
public:
    CListFinder(const CExStringList& list, const CTextPattern& pattern) : m_list(list), m_pattern(pattern) {}

    // The first match from offset nFrom of line nLine (at pos) on, then from the head of the list
    // back to that place. A null pos starts after the last line. FALSE when there is none.
    BOOL FindNext(POSITION pos, int nLine, size_t nFrom, CListMatch* pMatch) const;
    // The last match that starts before offset nBefore of line nLine (at pos), then from the tail
    // of the list back to that place. A null pos starts after the last line. FALSE when none.
    BOOL FindPrevious(POSITION pos, int nLine, size_t nBefore, CListMatch* pMatch) const;

    // Lines searched between two chances for waiting events to run.
    static constexpr int kLinesPerPump = 1024;

private:
    BOOL Found(POSITION pos, int nLine, size_t nOffset, bool bWrapped, CListMatch* pMatch) const;
    void Pump(int& nLines) const;

    const CExStringList& m_list;
    const CTextPattern& m_pattern;
};
