/*
 * Builds a modal Qt message box from Windows-style type flags and maps the pressed button back to
 * an ID result. Both AfxMessageBox forms pass a null parent and caption, so the main window owns
 * the box and the application title captions it.
 */
#include "MsgBox.h"

#include "Resources.h"
#include "WinApp.h"
#include "Wnd.h"

#include <QMessageBox>
#include <QPushButton>

int AfxShowMessageBox(QWidget* pParent, const char* lpszText, const char* lpszCaption, UINT nType) {
    if (!pParent) {
        if (CWnd* pMain = AfxGetMainWnd()) pParent = pMain->GetWidget();
    }
    QMessageBox box(pParent);
    box.setWindowTitle(lpszCaption ? QString::fromUtf8(lpszCaption) : AfxGetAppTitle());
    box.setText(QString::fromUtf8(lpszText ? lpszText : ""));
    box.setTextFormat(Qt::PlainText);
    // The icon bits sit in 0xF0; a value not listed, such as 0x50, shows no icon.
    switch (nType & 0xF0) {
    case MB_ICONSTOP:
        box.setIcon(QMessageBox::Critical);
        break;
    case MB_ICONQUESTION:
        box.setIcon(QMessageBox::Question);
        break;
    case MB_ICONEXCLAMATION:
        box.setIcon(QMessageBox::Warning);
        break;
    case MB_ICONINFORMATION:
        box.setIcon(QMessageBox::Information);
        break;
    default:
        break;
    }
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton escape = QMessageBox::Cancel;
    // The button bits sit in 0xF; any other value, MB_OK included, shows only OK, which Escape
    // also answers.
    switch (nType & 0xF) {
    case MB_OKCANCEL:
        buttons = QMessageBox::Ok | QMessageBox::Cancel;
        break;
    case MB_YESNOCANCEL:
        buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        break;
    case MB_YESNO:
        buttons = QMessageBox::Yes | QMessageBox::No;
        escape = QMessageBox::No;
        break;
    default:
        buttons = QMessageBox::Ok;
        escape = QMessageBox::Ok;
        break;
    }
    box.setStandardButtons(buttons);
    // Enter answers Yes when there is a Yes button, else OK.
    box.setDefaultButton(buttons.testFlag(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok);
    box.setEscapeButton(escape);
    if (CWinApp* pApp = AfxGetWinApp()) pApp->ApplyDialogColors(&box);
    box.exec();
    auto* pClicked = box.clickedButton();
    // When no button is recorded as clicked, the escape button decides the answer.
    switch (pClicked ? box.standardButton(pClicked) : escape) {
    case QMessageBox::Ok:
        return IDOK;
    case QMessageBox::Yes:
        return IDYES;
    case QMessageBox::No:
        return IDNO;
    default:
        return IDCANCEL;
    }
}

int AfxMessageBox(const char* lpszText, UINT nType, UINT) {
    return AfxShowMessageBox(nullptr, lpszText, nullptr, nType);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT) {
    // The byte array keeps the UTF-8 text alive for the whole call.
    QByteArray text = AfxLoadString(nIDPrompt).toUtf8();
    return AfxShowMessageBox(nullptr, text.constData(), nullptr, nType);
}
