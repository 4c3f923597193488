#include "Resources.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QIcon>
#include <QPixmap>

namespace {
const CResourceTables* g_pResources = nullptr;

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

CMenuItemDef CMenuItemDef::Separator() {
    return CMenuItemDef{};
}

CMenuItemDef CMenuItemDef::Popup(const char* pszCaption, std::initializer_list<CMenuItemDef> items) {
    CMenuItemDef item;
    item.kind = Kind::Popup;
    item.pszCaption = pszCaption;
    item.items = items;
    return item;
}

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

// The framework's own texts, used when the program's table lacks them.
static const CStringDef kBuiltInStrings[] = {
    {0xEF01, "Untitled"},
    {0xF110, "Save changes to %1?"},
    {0xF104, "Failed to create empty document."},
    {0xF102, "Cannot open %1.\n%2"},
    {0xF103, "Cannot save %1.\n%2"},
    {0xF112, "%1 was not found."},
    {0xF106, "Out of memory: the command was stopped."},
    {0xF181, "No help is installed for this program."},
    {0xF182, "Nothing is reading from it."},
    {0xF000, "Open"},
    {0xF001, "Save As"},
    {0xF003, "All files (*)"},
};

QString AfxLoadString(UINT nID, const char* pszDefault) {
    if (const CStringDef* p = FindString(nID); p && p->pszText) return QString::fromUtf8(p->pszText);
    if (pszDefault && *pszDefault) return QString::fromUtf8(pszDefault);
    for (const CStringDef& entry : kBuiltInStrings) {
        if (entry.nID == nID) return QString::fromUtf8(entry.pszText);
    }
    return QString();
}

BOOL AfxHasString(UINT nID) {
    return FindString(nID) != nullptr;
}

QString AfxLoadPrompt(UINT nID) {
    QString text = AfxLoadString(nID);
    qsizetype nl = text.indexOf(QLatin1Char('\n'));
    return nl < 0 ? text : text.left(nl);
}

QString AfxGetAppTitle() {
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

QPixmap AfxLoadBitmap(UINT nID) {
    const CImageDef* p = g_pResources ? FindById(g_pResources->bitmaps, nID) : nullptr;
    return p ? QPixmap(QString::fromUtf8(p->pszPath)) : QPixmap();
}

QIcon AfxLoadIcon(UINT nID) {
    const CImageDef* p = g_pResources ? FindById(g_pResources->icons, nID) : nullptr;
    return p ? QIcon(QString::fromUtf8(p->pszPath)) : QIcon();
}
