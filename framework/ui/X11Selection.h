// Reads another X client's CLIPBOARD selection over a connection of its own, so that an owner
// that fails is told from one that has no text: one that refuses the conversion, ends before it
// answers, ends half-way through an incremental transfer, or stops answering is "unavailable",
// never an empty text. The toolkit's own reader shows all of these as an empty clipboard.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

enum class X11SelectionRead {
    Done,        // answered (the data may be empty)
    NoOwner,     // nobody owns the clipboard
    Unavailable, // no display, or the owner failed as above
};

// Where fetched bytes go, in order.
class CByteSink {
public:
    // The size the owner announced, before any byte (a hint).
    virtual void Reserve(size_t nBytes) = 0;
    virtual void Append(const char* pBytes, size_t nLength) = 0;

protected:
    ~CByteSink() = default;
};

// One read of the clipboard: the owner's targets, then the data of one of them. Must not be used
// while this process owns the clipboard: its own answer could not come while the caller waits.
class CX11ClipboardReader {
public:
    // nTimeoutMs bounds each wait for the owner.
    explicit CX11ClipboardReader(int nTimeoutMs);
    ~CX11ClipboardReader();
    CX11ClipboardReader(const CX11ClipboardReader&) = delete;
    CX11ClipboardReader& operator=(const CX11ClipboardReader&) = delete;

    // The names of the targets the owner offers. An owner that does not list them gives an empty
    // list and Done: its targets can still be asked for one by one.
    X11SelectionRead Targets(std::vector<std::string>& names);
    // The data of one target into sink. Unavailable when the owner refuses it, ends or stops on
    // the way.
    X11SelectionRead Fetch(const std::string& target, CByteSink& sink);

private:
    class CConnection;
    std::unique_ptr<CConnection> m_pConnection;
};
