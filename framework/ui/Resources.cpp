/*
 * Keeps one process-wide pointer to the program's resource tables and answers look-ups by id with
 * a linear search. Each finder returns null or an empty value while no tables are set or the id is
 * missing. Strings fall back to a caller's default, then to built-in texts; errno values map to
 * fixed texts, with the C library's message for the rest.
 */
#include "Resources.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QIcon>
#include <QPixmap>

#include <cerrno>
#include <cstring>

namespace {
// Null until AfxSetResources runs; the tables are only pointed to.
const CResourceTables* g_pResources = nullptr;

// Returns the first entry with a matching id, so a later duplicate id is never found.
template <typename T> const T* FindById(const std::vector<T>& table, UINT nID) {
    for (const T& entry : table) {
        if (entry.nID == nID) return &entry;
    }
    return nullptr;
}
} // namespace

CMenuItemDef CMenuItemDef::Command(UINT nID, const char* pszCaption, bool bGrayed) {
    CMenuItemDef item;
    item.kind = Kind::Command;
    item.nID = nID;
    item.pszCaption = pszCaption;
    item.bGrayed = bGrayed;
    return item;
}

// A default-constructed item is already a separator: kind Separator and id 0.
CMenuItemDef CMenuItemDef::Separator() {
    return CMenuItemDef{};
}

CMenuItemDef CMenuItemDef::Popup(const char* pszCaption, std::initializer_list<CMenuItemDef> items) {
    CMenuItemDef item;
    item.kind = Kind::Popup;
    item.pszCaption = pszCaption;
    // The list is copied into the item, so nested popups are built by value.
    item.items = items;
    return item;
}

// Returns the previous tables so a caller can restore them later, for example a test swapping in
// its own.
const CResourceTables* AfxSetResources(const CResourceTables* pTables) {
    const CResourceTables* pOld = g_pResources;
    g_pResources = pTables;
    return pOld;
}

const CResourceTables* AfxGetResources() {
    return g_pResources;
}

static const CStringDef* FindString(UINT nID) {
    return g_pResources ? FindById(g_pResources->strings, nID) : nullptr;
}

// The framework's own texts, used when the program's table lacks them. The framework serves
// Japanese programs: its texts are Japanese, failures in the programs' own manner "(;_;)".
static const CStringDef kBuiltInStrings[] = {
    {0xEF01, "無題"},
    {0xF110, "%1 への変更を保存しますか？"},
    {0xF104, "新しいドキュメントが作れません(;_;)"},
    {0xF102, "%1 が開けません(;_;)\n%2"},
    {0xF103, "%1 に保存できません(;_;)\n%2"},
    {0xF112, "%1 が見つかりません(;_;)"},
    {0xF106, "メモリが足りません(;_;)\nコマンドは途中で止めました"},
    {0xF181, "ヘルプが見つかりません(;_;)"},
    {0xF182, "読み出す相手がいません"},
    {0xF000, "開く"},
    {0xF001, "名前を付けて保存"},
    {0xF003, "すべてのファイル (*)"},
};

// Why a file operation failed, in the same voice; the C library's text (in the process's locale,
// often English) only for the rare reasons not named here.
static const struct {
    int nError;
    const char* pszText;
} kErrnoTexts[] = {
    {ENOENT, "ファイルかフォルダがありません"},
    {ENOTDIR, "途中の名前がフォルダではありません"},
    {EISDIR, "フォルダです"},
    {EACCES, "アクセスする権限がありません"},
    {EPERM, "アクセスする権限がありません"},
    {EROFS, "書き込めないファイルシステムです"},
    {ENOSPC, "ディスクに空きがありません"},
    {EDQUOT, "ディスクの使用量の上限を超えました"},
    {EFBIG, "ファイルが大きすぎます"},
    {ENAMETOOLONG, "名前が長すぎます"},
    {ELOOP, "シンボリックリンクがループしています"},
    {EIO, "読み書きのエラーです"},
    {EMFILE, "開いているファイルが多すぎます"},
    {ENFILE, "開いているファイルが多すぎます"},
    {ENOMEM, "メモリが足りません"},
    {ETXTBSY, "実行中のファイルです"},
    {EBUSY, "使用中です"},
    {EEXIST, "すでにあります"},
};

QString AfxErrnoText(int nError) {
    for (const auto& entry : kErrnoTexts) {
        if (entry.nError == nError) return QString::fromUtf8(entry.pszText);
    }
    // Unlisted codes read "<strerror text> (errno 22)", the library text decoded in the local
    // 8-bit encoding.
    return QStringLiteral("%1 (errno %2)").arg(QString::fromLocal8Bit(std::strerror(nError))).arg(nError);
}

QString AfxLoadString(UINT nID, const char* pszDefault) {
    // Order: the program's table, then a non-empty pszDefault, then kBuiltInStrings; a table entry
    // with null text is passed over.
    if (const CStringDef* p = FindString(nID); p && p->pszText) return QString::fromUtf8(p->pszText);
    if (pszDefault && *pszDefault) return QString::fromUtf8(pszDefault);
    for (const CStringDef& entry : kBuiltInStrings) {
        if (entry.nID == nID) return QString::fromUtf8(entry.pszText);
    }
    return QString();
}

std::string AfxLoadStringUtf8(UINT nID) {
    // toStdString yields UTF-8 bytes.
    return AfxLoadString(nID).toStdString();
}

BOOL AfxHasString(UINT nID) {
    return FindString(nID) != nullptr;
}

QString AfxLoadPrompt(UINT nID) {
    QString text = AfxLoadString(nID);
    // For "Open a file\nOpen", nl is 11 and the prompt is "Open a file"; text without a newline is
    // returned whole.
    qsizetype nl = text.indexOf(QLatin1Char('\n'));
    return nl < 0 ? text : text.left(nl);
}

QString AfxGetAppTitle() {
    // AfxHasString checks only the program's table, so the built-in texts never supply the title;
    // without an entry, "/usr/bin/editor" gives "editor".
    if (AfxHasString(0xE000)) return AfxLoadString(0xE000);
    if (QCoreApplication::instance()) return QFileInfo(QCoreApplication::applicationFilePath()).baseName();
    return QString();
}

const CMenuDef* AfxFindMenu(UINT nID) {
    return g_pResources ? FindById(g_pResources->menus, nID) : nullptr;
}

const CAccelTableDef* AfxFindAccelerators(UINT nID) {
    return g_pResources ? FindById(g_pResources->accelerators, nID) : nullptr;
}

const CDialogTemplateDef* AfxFindDialogTemplate(UINT nID) {
    return g_pResources ? FindById(g_pResources->dialogs, nID) : nullptr;
}

// The file is read on each call; an unreadable path gives a null pixmap, as a missing id does.
QPixmap AfxLoadBitmap(UINT nID) {
    const CImageDef* p = g_pResources ? FindById(g_pResources->bitmaps, nID) : nullptr;
    return p ? QPixmap(QString::fromUtf8(p->pszPath)) : QPixmap();
}

QIcon AfxLoadIcon(UINT nID) {
    const CImageDef* p = g_pResources ? FindById(g_pResources->icons, nID) : nullptr;
    return p ? QIcon(QString::fromUtf8(p->pszPath)) : QIcon();
}
