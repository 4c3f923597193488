#include "clipboard_support.h"

#include "Clipboard.h"
#include "ExStringList.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

namespace VuxTest {

void PutShiftJis(const std::string& bytes) {
    auto* pData = new QMimeData;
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

} // namespace VuxTest
