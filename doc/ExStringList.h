// CExStringList: the list that holds a document's lines. CStringList's operations, plus a
// remembered longest and shortest line length, the total length, sorted insertion, a stable
// digit sort and Serialize. Long loops call PumpOneMessage() once per line so the window stays
// responsive; a handler reached that way must not change the list being walked.
// Allocation failure throws std::bad_alloc; an operation that throws leaves the list unchanged.
//
// Lines added one at a time each take a heap block of their own. Many lines at once come in a
// CExStringBatch: its nodes and bytes sit in a few large blocks that the list takes over whole
// and frees in one sweep at RemoveAll.
#pragma once

#include "Archive.h"
#include "CString.h"
#include "ExPlex.h"
#include "StringNodeList.h"
#include "WinTypes.h"

#include <cstddef>
#include <string_view>

class CExStringBatch;

class CExStringList : public CStringNodeList {
public:
    explicit CExStringList(int nBlockSize = 10);
    // Frees everything as RemoveAll does, heap hand-back included.
    ~CExStringList() override;

    using CStringNodeList::AddHead;
    using CStringNodeList::AddTail;
    // Copies every string of the other list (which may be this one), keeping its order, in front
    // of / behind the existing lines.
    void AddHead(const CExStringList* pNewList) { AddHeadCopies(*pNewList); }
    void AddTail(const CExStringList* pNewList) { AddTailCopies(*pNewList); }
    // Moves every line of the batch behind the existing lines, keeping their order, with the
    // blocks that hold them; the batch is empty afterwards. Nothing is copied. The batch measured
    // its lines as they came: the remembered lengths take them in as a walk over them would,
    // unless they are unknown (-1) while the list holds lines, which a later walk must see too.
    // Throws std::bad_alloc, leaving both as they were, when the count would pass the int range.
    void AddTail(CExStringBatch& batch);

    // Frees every line and block, forgets the remembered lengths and gives free heap memory back
    // (a list that held nothing has nothing to give back).
    void RemoveAll() noexcept;
    // Exchanges every line, block and remembered length with the other list; nothing is copied.
    // A command builds its new lines in a list of its own and swaps them in once all are there.
    void Swap(CExStringList& other) noexcept;

    // Storing: the 32-bit count, then every line in the CString form. Loading appends the lines
    // read to the existing ones; a truncated or malformed archive throws CArchiveException and
    // leaves the list as it was.
    virtual void Serialize(CArchive& ar);

    // Rescans every line; the remembered maximum only grows until RemoveAll (-1: none yet).
    int GetMaxLength();
    // The remembered maximum; scans only while it is -1.
    int GetCachedMaxLength();
    // Rescans every line; the remembered minimum only shrinks until RemoveAll (-1: none yet).
    int GetMinLength();
    // The remembered minimum; scans only while it is -1.
    int GetCachedMinLength();
    // The sum of all line lengths, clamped to the int range.
    int GetTotalLength() const noexcept;

    // Inserts before the first line that compares greater (unsigned bytes), else at the tail.
    void InsertSorted(const char* newElement);
    // The same with ASCII letters compared as lower case.
    void InsertSortedNoCase(const char* newElement);
    // As InsertSortedNoCase, but inserts nothing and returns TRUE when an equal line exists.
    BOOL InsertUniqueNoCase(const char* newElement);
    // Stable sort on the digits of the first nKeyLength bytes of each line; a non-digit, or a
    // position past the end of the line, sorts before "0". Descending reverses the result.
    void SortByDigits(int nKeyLength, BOOL bAscending);

protected:
    // Node blocks are CExPlex blocks of this list's chain.
    void* AllocateNodeBlock(size_t nNodes) override;

    CExPlex* m_pBlocks = nullptr;
    int m_nMaxLength = -1;
    int m_nMinLength = -1;

private:
    CExPlex* m_pTextBlocks = nullptr; // the bytes of lines taken from batches, newest first

    void ReleaseAll() noexcept;
    BOOL InsertOrdered(const char* newElement, bool bNoCase, bool bUnique);
};

// Lines gathered apart from any list, to be moved to a list's tail in one step
// (CExStringList::AddTail). Nodes and bytes come from large blocks that the batch owns until a
// list takes them, so a line costs no heap block of its own. A batch touches no list while it is
// filled: a worker thread may fill one while the list is in use on another.
class CExStringBatch {
public:
    CExStringBatch() = default;
    // Frees whatever no list took.
    ~CExStringBatch();
    CExStringBatch(const CExStringBatch&) = delete;
    CExStringBatch& operator=(const CExStringBatch&) = delete;

    // Makes room for nLines more lines of nBytes bytes in all, so that adding them allocates
    // nothing more. Adding beyond it is fine too: further blocks are taken as needed.
    void Reserve(size_t nLines, size_t nBytes);
    // Appends a copy of line.
    void Add(std::string_view line);
    // Appends a copy of each line of text, cut after each LF (CR is an ordinary byte); the last
    // line may lack its LF, and empty text adds nothing.
    void AddLines(std::string_view text);

    size_t GetCount() const noexcept { return m_nCount; }
    // The lengths of the lines added, summed.
    size_t GetBytes() const noexcept { return m_nBytes; }
    bool IsEmpty() const noexcept { return m_nCount == 0; }
    // Frees every line and block.
    void RemoveAll() noexcept;

private:
    friend class CExStringList;
    using CNode = CExStringList::CNode;

    void NewNodeBlock(size_t nNodes);
    void NewTextBlock(size_t nBytes);

    CNode* m_pHead = nullptr;
    CNode* m_pTail = nullptr;
    size_t m_nCount = 0;
    size_t m_nBytes = 0;
    int m_nMaxLength = -1; // of the lines added (-1: none), capped as GetLength is
    int m_nMinLength = -1;
    CExPlex* m_pNodeBlocks = nullptr; // newest first, as in a list
    CExPlex* m_pTextBlocks = nullptr;
    CNode* m_pNextNode = nullptr; // the unused rest of the newest node block
    CNode* m_pNodeEnd = nullptr;
    char* m_pNextText = nullptr; // the unused rest of the newest text block
    char* m_pTextEnd = nullptr;
    size_t m_nTextBytes = 0; // taken by the lines so far: unreserved blocks grow with it
};
