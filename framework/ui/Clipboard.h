// The desktop clipboard with the semantics of the classic text clipboard: a window opens it, takes
// or replaces its CF_TEXT, and closes it; one window holds it open at a time. CF_TEXT is code page
// 932 bytes up to the first zero byte, or UTF-8 for text that code page 932 cannot hold (the
// encoding travels beside the bytes). On the desktop the bytes go out as Unicode text (CR LF turned
// into LF) for every other program, and as "text/plain;charset=Shift_JIS" whenever code page 932
// holds the text: code page 932 bytes exactly as they are. Text from other programs comes in
// through that target when they offer it, else from their Unicode text: as code page 932 bytes
// when every character fits, else as UTF-8, and with every bare LF turned into CR LF.
#pragma once

#include "TextEncoding.h"
#include "WinTypes.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class CWnd;
class QMimeData;

// The clipboard target that carries CF_TEXT bytes unchanged.
inline constexpr char kShiftJisMimeType[] = "text/plain;charset=Shift_JIS";

// Opens the clipboard for pOwner (null: for no window). FALSE while another window holds it open.
BOOL OpenClipboard(CWnd* pOwner);
// Closes the clipboard; FALSE when it was not open.
BOOL CloseClipboard();
// TRUE while some window holds the clipboard open.
BOOL IsClipboardOpen();
// Empties the open clipboard (this program gives up what it had put there). FALSE when not open.
BOOL EmptyClipboard();

// A block of clipboard bytes, as the classic clipboard's global memory: what a read takes and what
// a write hands over. Moving a block moves its bytes without copying them; so does handing it to
// the clipboard.
class CClipboardBlock {
public:
    CClipboardBlock();
    ~CClipboardBlock();
    CClipboardBlock(CClipboardBlock&& other) noexcept;
    CClipboardBlock& operator=(CClipboardBlock&& other) noexcept;

    // The bytes to read: a block read from the clipboard shares them with the clipboard's data.
    const char* Data() const;
    size_t Size() const;
    // The bytes to fill, the block's own: a block that shares its bytes copies them first.
    char* WritableData();

private:
    friend struct CClipboardAccess;
    struct Impl;
    std::unique_ptr<Impl> m_pImpl;
};

enum class ClipboardRead {
    Text,        // text taken (possibly empty)
    NoText,      // the clipboard holds no text (empty, or an image only)
    Unavailable, // not open, or its owner does not answer (on X11 after the toolkit's wait)
};
// Takes the CF_TEXT of the open clipboard into bytes, and says how they are encoded. The text is
// what comes before the first zero byte: the caller cuts it there, as it reads the bytes anyway (a
// search here would read all of a large text once more, on one thread).
ClipboardRead GetClipboardBytes(CClipboardBlock& bytes, TextEncoding& encoding);

// The text of data that the desktop hands over (the clipboard's, or a drop's) as CF_TEXT bytes,
// read as the clipboard's text is read; FALSE when it holds no text.
BOOL GetTextBytes(const QMimeData* pData, CClipboardBlock& bytes, TextEncoding& encoding);
// Whether such data holds text GetTextBytes would take (without reading it).
BOOL HasTextBytes(const QMimeData* pData);

// A block of nBytes for outgoing text, its last two bytes zero: the caller writes the text before
// them (what it leaves unwritten is unspecified), so a large block is touched once, by the writing
// that can let the windows paint between its parts. FALSE, with block untouched, when nBytes is
// more than the clipboard takes (SetClipboardTextLimit) or the memory cannot be had.
BOOL AllocClipboardBlock(CClipboardBlock& block, int64_t nBytes);
// Replaces the open clipboard's content with the block's text up to its first zero byte, its bytes
// read in the given encoding. The Unicode form is built first, pumping messages between slices of a
// long text; FALSE, with the clipboard as it was, when the memory for it cannot be had or the
// clipboard is not open.
BOOL SetClipboardText(CClipboardBlock block, TextEncoding encoding = TextEncoding::Cp932);

// The most bytes an outgoing text may have (the default keeps the Unicode form within what the
// toolkit's strings hold); returns the previous limit. Tests lower it to reach the refusal.
int64_t SetClipboardTextLimit(int64_t nMaxBytes);

// The desktop's primary selection (on X11 what the middle button pastes): pOwner offers text that
// source builds only when another program asks for it, as bytes in the given encoding like CF_TEXT
// (code page 932 goes out in the clipboard's two forms, UTF-8 as Unicode text only); source answers
// FALSE when it has nothing any more. An
// offer replaces the program's earlier one; while the program still holds the selection, the
// desktop is not asked again. FALSE where the desktop has no primary selection.
BOOL SetPrimarySelection(CWnd* pOwner, TextEncoding encoding, std::function<BOOL(std::string& bytes)> source);
// Withdraws pOwner's offer; the primary selection is emptied when the program still holds it.
void ReleasePrimarySelection(CWnd* pOwner);

// Opens the clipboard for as long as it lives (closing it on every way out of a command).
class CClipboardScope {
public:
    CClipboardScope() = default;
    ~CClipboardScope() { Close(); }
    CClipboardScope(const CClipboardScope&) = delete;
    CClipboardScope& operator=(const CClipboardScope&) = delete;

    BOOL Open(CWnd* pOwner) {
        m_bOpen = OpenClipboard(pOwner);
        return m_bOpen;
    }
    void Close() {
        if (m_bOpen) CloseClipboard();
        m_bOpen = FALSE;
    }

private:
    BOOL m_bOpen = FALSE;
};
