// Start-up and small helpers shared by the program's GUI tests. Each test binary runs the real
// program once: a fresh profile folder, the QApplication, CVuxApp::InitInstance as main runs it,
// on the platform the environment names (offscreen under ctest).
#pragma once

#include "MainFrm.h"
#include "ProfileKeys.h"
#include "Resource.h"
#include "VuxApp.h"
#include "VuxDoc.h"
#include "VuxView.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

class QWidget;

namespace VuxTest {

// Starts the program on the first call (later calls return the same frame).
CMainFrame* StartApp();
CMainFrame* MainFrame();

// The profile folder (XDG_CONFIG_HOME) and file of this run, and a scratch folder for files.
QString ProfileDir();
QString ProfilePath();
QString ScratchDir();
// Replaces the profile file with this text (UTF-8); an empty text removes the file.
void WriteProfile(const std::string& text);

// Lets queued events run (paints, deferred deletes, timers) for about nMillis.
void ProcessEvents(int nMillis = 0);

// Closes every document window without asking about unsaved changes.
void CloseAllDocuments();
// Runs New as the menu does and returns the new, active document.
CVuxDoc* NewDocument();
CVuxDoc* ActiveDocument();
CVuxView* ActiveView();
// The views of a document in creation order.
std::vector<CVuxView*> ViewsOf(CVuxDoc* pDoc);
// Opens another window on the active document (Window > New Window) and returns its view.
CVuxView* NewWindow();

// Makes the view's window the active one.
void Activate(CVuxView* pView);

// Replaces a list's lines (bytes as given) and updates the document's views.
void SetLines(CVuxDoc* pDoc, int nList, std::initializer_list<std::string_view> lines);

// The enabled state of a command as the menus and the tool bar show it now.
bool IsEnabled(UINT nID);
// Runs a command as the menu would; false when it was greyed or had no handler.
bool Send(UINT nID);

// The view's client area as drawn by one paint (erase and draw).
QImage Render(CVuxView* pView);
// UTF-8 text → code page 932 bytes, for building fixtures.
std::string Sjis(const char* pszUtf8);
// Reads a whole file; empty when it cannot be read.
std::string ReadFile(const QString& path);

// Watches for modal dialogs (message boxes, the about box, file dialogs) while it lives: each one
// that appears is recorded and handed to the action, which must close it. Without an action a
// dialog is closed as with Escape, so a test never hangs on an unexpected question.
class ModalWatcher {
public:
    using Action = std::function<void(QWidget* pModal)>;
    explicit ModalWatcher(Action action = {});
    ~ModalWatcher();
    ModalWatcher(const ModalWatcher&) = delete;
    ModalWatcher& operator=(const ModalWatcher&) = delete;

    // Window titles and texts (a message box's text, else the title) of the dialogs seen.
    const QStringList& Texts() const { return m_texts; }
    int Count() const { return static_cast<int>(m_texts.size()); }

private:
    void Poll();
    Action m_action;
    QStringList m_texts;
    class QTimer* m_pTimer;
    QPointer<QWidget> m_pLastSeen;
};

// Presses the button of a message box with this standard-button role (QMessageBox::No, …).
void PressMessageBoxButton(QWidget* pModal, int nStandardButton);
// Runs a command as the menu would, pressing OK in every message box on the way; the boxes'
// texts, in order.
QStringList SendPressingOk(UINT nID);

// The start of most GUI tests: the program running with an empty profile and no document window.
// Every document window is closed and the profile emptied again after the test.
class AppFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

// As AppFixture, with one new, empty document in the active window.
class DocumentFixture : public AppFixture {
protected:
    void SetUp() override;

    CVuxDoc* m_pDoc = nullptr;
    CVuxView* m_pView = nullptr;
};

// As DocumentFixture, for the commands that rewrite the document's lists.
class ListsFixture : public DocumentFixture {
protected:
    using Lines_t = std::vector<std::string>;
    // Sets both lists (bytes as given), shows nDisplay and clears the modified flag.
    void Start(const Lines_t& original, const Lines_t& converted, int nDisplay);
    Lines_t Original() const;
    Lines_t Converted() const;
};

} // namespace VuxTest
