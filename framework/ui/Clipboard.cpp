#include "Clipboard.h"

#include "Cp932.h"
#include "PumpMessage.h"
#include "UnicodeText.h"
#include "X11Selection.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QString>
#include <QStringList>
#include <QtGui/qguiapplication_platform.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

// The block's bytes are the toolkit's byte array, which the clipboard's data takes without a copy.
struct CClipboardBlock::Impl {
    QByteArray bytes;
};

struct CClipboardAccess {
    static QByteArray& Bytes(CClipboardBlock& block) {
        if (!block.m_pImpl) block.m_pImpl = std::make_unique<CClipboardBlock::Impl>(); // moved from
        return block.m_pImpl->bytes;
    }
};

CClipboardBlock::CClipboardBlock() : m_pImpl(std::make_unique<Impl>()) {}
CClipboardBlock::~CClipboardBlock() = default;
CClipboardBlock::CClipboardBlock(CClipboardBlock&& other) noexcept = default;
CClipboardBlock& CClipboardBlock::operator=(CClipboardBlock&& other) noexcept = default;

// A block moved from holds no bytes.
char* CClipboardBlock::WritableData() {
    return m_pImpl ? m_pImpl->bytes.data() : nullptr;
}
const char* CClipboardBlock::Data() const {
    return m_pImpl ? m_pImpl->bytes.constData() : nullptr;
}
size_t CClipboardBlock::Size() const {
    return m_pImpl ? size_t(m_pImpl->bytes.size()) : 0;
}

namespace {

bool g_bOpen = false;
// Every size the program hands around stays an int, the terminating zeros of the block included.
int64_t g_nTextLimit = INT_MAX - 2;

// Slices of the Unicode conversion: small enough that windows keep painting between them.
constexpr qsizetype kSliceBytes = 1 << 20;

// The offered format that carries code page 932 bytes, matched without regard to case.
QString ShiftJisFormat(const QStringList& formats) {
    for (const QString& f : formats)
        if (f.compare(QLatin1String(kShiftJisMimeType), Qt::CaseInsensitive) == 0) return f;
    return {};
}

// Unicode text as CF_TEXT: code page 932 bytes when every character fits and UTF-8 otherwise, and
// every bare LF made CR LF (the line end that Quoted-printable soft breaks are written with). A
// U+0000 becomes the zero byte that ends the text, the bytes after it kept so that the reader can
// say how many it left out.
QByteArray TextFromUnicode(const QString& text, TextEncoding& encoding) {
    const std::u16string_view utf16(reinterpret_cast<const char16_t*>(text.utf16()), size_t(text.size()));
    // Code page 932 bytes are written where they stay: no unit takes more than two bytes, an LF with
    // its added CR included. The pages the bytes do not reach are never touched.
    QByteArray out(qsizetype(utf16.size() * 2), Qt::Uninitialized);
    if (char* const end = Cp932FromUtf16Exact(utf16, out.data())) {
        encoding = TextEncoding::Cp932;
        const size_t nLength = size_t(end - out.data());
        const size_t nBare = CountBareLf(std::string_view(out.constData(), nLength));
        SpreadCrLf(out.data(), nLength, nBare);
        out.truncate(qsizetype(nLength + nBare));
        return out;
    }
    encoding = TextEncoding::Utf8;
    const std::string bytes = Utf8FromUtf16(utf16);
    out = QByteArray(qsizetype(bytes.size() + CountBareLf(bytes)), Qt::Uninitialized);
    CopyWithCrLf(bytes, out.data());
    return out;
}

// How long another program may take over each step of its answer, as the toolkit waits.
constexpr int kOwnerTimeoutMs = 5000;

// The bytes of a read, straight into the toolkit's byte array.
class CByteArraySink : public CByteSink {
public:
    explicit CByteArraySink(QByteArray& bytes) : m_bytes(bytes) {}
    void Reserve(size_t nBytes) override {
        if (nBytes <= kMaxHint) m_bytes.reserve(qsizetype(nBytes));
    }
    void Append(const char* pBytes, size_t nLength) override { m_bytes.append(pBytes, qsizetype(nLength)); }

private:
    static constexpr size_t kMaxHint = size_t(1) << 30; // a size announced beyond it is not believed
    QByteArray& m_bytes;
};

// On X11, another program's text, read over a connection of our own: the toolkit's reader shows
// an owner that fails on the way (refuses, ends, stops half-way through a large text) as an empty
// clipboard, which a paste would take.
bool OtherX11ProgramOwnsClipboard() {
    // The offscreen platform may answer for X11 too, without a connection of its own.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 && x11->connection() && !QGuiApplication::clipboard()->ownsClipboard();
}

ClipboardRead ReadFromX11Owner(QByteArray& bytes, TextEncoding& encoding) {
    CX11ClipboardReader reader(kOwnerTimeoutMs);
    std::vector<std::string> names;
    switch (reader.Targets(names)) {
    case X11SelectionRead::NoOwner:
        return ClipboardRead::NoText;
    case X11SelectionRead::Unavailable:
        return ClipboardRead::Unavailable;
    case X11SelectionRead::Done:
        break;
    }
    QStringList formats;
    for (const std::string& name : names)
        formats.append(QString::fromStdString(name));
    const QString sjis = ShiftJisFormat(formats);
    if (!sjis.isEmpty()) {
        CByteArraySink sink(bytes);
        encoding = TextEncoding::Cp932;
        return reader.Fetch(sjis.toStdString(), sink) == X11SelectionRead::Done ? ClipboardRead::Text
                                                                                : ClipboardRead::Unavailable;
    }
    // Unicode text; an owner that does not list its targets is asked for each in turn.
    const bool bListed = !names.empty();
    static const char* const kUnicodeTargets[] = {"UTF8_STRING", "text/plain;charset=utf-8", "STRING"};
    for (const char* pszTarget : kUnicodeTargets) {
        if (bListed && !formats.contains(QLatin1String(pszTarget))) continue;
        QByteArray raw;
        CByteArraySink sink(raw);
        if (reader.Fetch(pszTarget, sink) != X11SelectionRead::Done) {
            if (bListed) return ClipboardRead::Unavailable; // offered, then not delivered
            continue;
        }
        const bool bLatin1 = std::strcmp(pszTarget, "STRING") == 0;
        bytes = TextFromUnicode(bLatin1 ? QString::fromLatin1(raw) : QString::fromUtf8(raw), encoding);
        return ClipboardRead::Text;
    }
    return bListed ? ClipboardRead::NoText : ClipboardRead::Unavailable;
}

// CF_TEXT bytes as the desktop's Unicode text: decoded by their encoding, CR LF made LF. Sliced
// after an LF (never inside a character or a CR LF pair), with one pump between slices when bPump.
QString UnicodeFromText(std::string_view bytes, TextEncoding encoding, bool bPump = true) {
    QString text;
    text.reserve(qsizetype(bytes.size()));
    std::u16string slice;
    size_t pos = 0;
    while (pos < bytes.size()) {
        size_t end = bytes.size();
        if (end - pos > size_t(kSliceBytes)) {
            const void* lf =
                std::memchr(bytes.data() + pos + kSliceBytes, '\n', end - pos - size_t(kSliceBytes));
            if (lf) end = size_t(static_cast<const char*>(lf) - bytes.data()) + 1;
        }
        slice.clear();
        AppendUtf16(bytes.substr(pos, end - pos), encoding, true, slice);
        text.append(reinterpret_cast<const QChar*>(slice.data()), qsizetype(slice.size()));
        pos = end;
        if (bPump && pos < bytes.size()) PumpOneMessage();
    }
    return text;
}

// The text of data as CF_TEXT: the Shift_JIS target's bytes as they are, else the Unicode text.
bool TextBytes(const QMimeData& data, const QStringList& formats, QByteArray& bytes, TextEncoding& encoding) {
    const QString sjis = ShiftJisFormat(formats);
    if (!sjis.isEmpty()) {
        bytes = data.data(sjis);
        encoding = TextEncoding::Cp932;
        return true;
    }
    if (!data.hasText()) return false;
    bytes = TextFromUnicode(data.text(), encoding);
    return true;
}

// The program's offer of the primary selection.
CWnd* g_pPrimaryOwner = nullptr;
TextEncoding g_primaryEncoding = TextEncoding::Cp932;
std::function<BOOL(std::string&)> g_primarySource;

// The primary selection's data while the program holds it: built from the offer at each request.
class CPrimaryMimeData : public QMimeData {
public:
    QStringList formats() const override {
        if (g_primaryEncoding != TextEncoding::Cp932) return {QStringLiteral("text/plain")};
        return {QString::fromLatin1(kShiftJisMimeType), QStringLiteral("text/plain")};
    }
    bool hasFormat(const QString& mimeType) const override {
        return formats().contains(mimeType, Qt::CaseInsensitive);
    }

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType) const override {
        std::string bytes;
        if (!g_primarySource || !g_primarySource(bytes)) return {};
        const size_t nZero = bytes.find('\0');
        if (nZero != std::string::npos) bytes.resize(nZero);
        if (mimeType.compare(QLatin1String(kShiftJisMimeType), Qt::CaseInsensitive) == 0) {
            if (g_primaryEncoding != TextEncoding::Cp932) return {};
            return QByteArray(bytes.data(), qsizetype(bytes.size()));
        }
        // Answered inside the desktop's request: no events may run meanwhile.
        return UnicodeFromText(bytes, g_primaryEncoding, false);
    }
};

const CPrimaryMimeData* HeldPrimaryData() {
    QClipboard* pClipboard = QGuiApplication::clipboard();
    if (!pClipboard->ownsSelection()) return nullptr;
    return dynamic_cast<const CPrimaryMimeData*>(pClipboard->mimeData(QClipboard::Selection));
}

} // namespace

BOOL SetPrimarySelection(CWnd* pOwner, TextEncoding encoding,
                         std::function<BOOL(std::string& bytes)> source) {
    QClipboard* pClipboard = QGuiApplication::clipboard();
    if (!pClipboard->supportsSelection()) return FALSE;
    g_pPrimaryOwner = pOwner;
    g_primaryEncoding = encoding;
    g_primarySource = std::move(source);
    if (!HeldPrimaryData()) pClipboard->setMimeData(new CPrimaryMimeData, QClipboard::Selection);
    return TRUE;
}

void ReleasePrimarySelection(CWnd* pOwner) {
    if (pOwner != g_pPrimaryOwner) return;
    g_pPrimaryOwner = nullptr;
    g_primarySource = nullptr;
    if (HeldPrimaryData()) QGuiApplication::clipboard()->clear(QClipboard::Selection);
}

BOOL OpenClipboard(CWnd* /*pOwner*/) {
    // The desktop knows the program's clipboard window, not the view; the owner only matters here
    // in that one window at a time may hold the clipboard open.
    if (g_bOpen) return FALSE;
    g_bOpen = true;
    return TRUE;
}

BOOL CloseClipboard() {
    if (!g_bOpen) return FALSE;
    g_bOpen = false;
    return TRUE;
}

BOOL IsClipboardOpen() {
    return g_bOpen;
}

BOOL EmptyClipboard() {
    if (!g_bOpen) return FALSE;
    QGuiApplication::clipboard()->clear();
    return TRUE;
}

ClipboardRead GetClipboardBytes(CClipboardBlock& block, TextEncoding& encoding) {
    QByteArray& bytes = CClipboardAccess::Bytes(block);
    if (!g_bOpen) return ClipboardRead::Unavailable;
    if (OtherX11ProgramOwnsClipboard()) return ReadFromX11Owner(bytes, encoding);
    const QMimeData* pData = QGuiApplication::clipboard()->mimeData();
    const QStringList formats = pData ? pData->formats() : QStringList();
    if (formats.isEmpty()) return ClipboardRead::NoText;
    return TextBytes(*pData, formats, bytes, encoding) ? ClipboardRead::Text : ClipboardRead::NoText;
}

BOOL GetTextBytes(const QMimeData* pData, CClipboardBlock& block, TextEncoding& encoding) {
    return pData && TextBytes(*pData, pData->formats(), CClipboardAccess::Bytes(block), encoding);
}

BOOL HasTextBytes(const QMimeData* pData) {
    return pData && (pData->hasText() || !ShiftJisFormat(pData->formats()).isEmpty());
}

BOOL AllocClipboardBlock(CClipboardBlock& block, int64_t nBytes) {
    if (nBytes < 0 || nBytes > g_nTextLimit + 2) return FALSE;
    try {
        QByteArray fresh(qsizetype(nBytes), Qt::Uninitialized);
        const int64_t nTail = std::min<int64_t>(nBytes, 2);
        std::memset(fresh.data() + (nBytes - nTail), 0, size_t(nTail));
        CClipboardAccess::Bytes(block) = std::move(fresh);
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    return TRUE;
}

BOOL SetClipboardText(CClipboardBlock block, TextEncoding encoding) {
    if (!g_bOpen) return FALSE;
    QByteArray& held = CClipboardAccess::Bytes(block);
    const qsizetype nZero = held.indexOf('\0');
    if (nZero >= 0) held.truncate(nZero); // in place: the block is not copied
    const QByteArray& bytes = held;
    if (bytes.size() > g_nTextLimit) return FALSE;
    std::unique_ptr<QMimeData> pData;
    try {
        const std::string_view text(bytes.constData(), size_t(bytes.size()));
        QString unicode = UnicodeFromText(text, encoding);
        pData = std::make_unique<QMimeData>();
        // Code page 932 bytes go out exactly; UTF-8 text that code page 932 holds goes out in it too.
        if (encoding == TextEncoding::Cp932) {
            pData->setData(QLatin1String(kShiftJisMimeType), bytes);
        } else {
            std::string cp932;
            if (Cp932FromUtf8Exact(text, cp932))
                pData->setData(QLatin1String(kShiftJisMimeType),
                               QByteArray(cp932.data(), qsizetype(cp932.size())));
        }
        pData->setText(unicode);
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    QGuiApplication::clipboard()->setMimeData(pData.release());
    return TRUE;
}

int64_t SetClipboardTextLimit(int64_t nMaxBytes) {
    const int64_t nOld = g_nTextLimit;
    g_nTextLimit = nMaxBytes;
    return nOld;
}
