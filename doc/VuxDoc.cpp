#include "VuxDoc.h"

IMPLEMENT_DYNCREATE(CVuxDoc, CDocument)

BEGIN_MESSAGE_MAP(CVuxDoc, CDocument)
END_MESSAGE_MAP()

CVuxDoc::CVuxDoc() = default;

CVuxDoc::~CVuxDoc() = default;

BOOL CVuxDoc::OnNewDocument() {
    return CDocument::OnNewDocument() ? TRUE : FALSE;
}

void CVuxDoc::Serialize(CArchive& ar) {
    if (!ar.IsStoring()) return; // a file is never read back: an opened document starts empty

    // The list that the window made first shows, whichever window is active. A document saved
    // with no view left (not reachable from the user interface) writes its original lines.
    POSITION pos = GetFirstViewPosition();
    const auto* pView = dynamic_cast<const CVuxDocView*>(pos ? GetNextView(pos) : nullptr);
    const CExStringList& list = pView ? pView->GetShownList() : m_list[0];

    for (POSITION linePos = list.GetHeadPosition(); linePos != nullptr;) {
        const CString& line = list.GetNext(linePos);
        ar.Write(line.GetString(), line.Size());
    }
}
