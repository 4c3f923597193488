/*
 * Puts chosen data on the platform clipboard through QClipboard and reads it back, and turns
 * document lists into byte vectors. StateOf gathers both lists with their encodings and steps, the
 * view's list choice and the modified flag into a DocumentState, so snapshots taken before and
 * after a command compare with ==.
 */
#include "clipboard_support.h"

#include "Clipboard.h"
#include "ExStringList.h"
#include "VuxDoc.h"
#include "VuxView.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

namespace VuxTest {

void PutShiftJis(const std::string& bytes) {
    auto* pData = new QMimeData;
    // The clipboard takes ownership of pData, and setting it replaces whatever was offered before,
    // so only this type is offered.
    pData->setData(QLatin1String(kShiftJisMimeType), QByteArray(bytes.data(), qsizetype(bytes.size())));
    QGuiApplication::clipboard()->setMimeData(pData);
}

void PutUnicode(const QString& text) {
    QGuiApplication::clipboard()->setText(text);
}

void PutImage() {
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    QGuiApplication::clipboard()->setImage(image);
}

void ClearClipboard() {
    QGuiApplication::clipboard()->clear();
}

std::string ShiftJisOnClipboard() {
    const QMimeData* pData = QGuiApplication::clipboard()->mimeData();
    if (!pData) return {};
    // An absent type reads as empty bytes, the same as an empty offer; ShiftJisOffered tells the
    // two apart.
    const QByteArray bytes = pData->data(QLatin1String(kShiftJisMimeType));
    return std::string(bytes.constData(), size_t(bytes.size()));
}

bool ShiftJisOffered() {
    const QMimeData* pData = QGuiApplication::clipboard()->mimeData();
    return pData && pData->hasFormat(QLatin1String(kShiftJisMimeType));
}

QString UnicodeOnClipboard() {
    return QGuiApplication::clipboard()->text();
}

std::vector<std::string> Lines(const CExStringList& list) {
    std::vector<std::string> lines;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        lines.emplace_back(list.GetNext(pos).View());
    return lines;
}

DocumentState StateOf(CVuxDoc* pDoc, CVuxView* pView) {
    DocumentState state;
    state.original = Lines(pDoc->m_list[0]);
    state.converted = Lines(pDoc->m_list[1]);
    for (int i = 0; i < 2; ++i) {
        state.encoding[i] = int(pDoc->m_encoding[i]);
        state.steps[i].assign(pDoc->m_steps[i].begin(), pDoc->m_steps[i].end());
    }
    state.nDisplay = pView->m_nDisplay;
    state.bModified = pDoc->IsModified();
    return state;
}

} // namespace VuxTest
