/*
 * Starts the real program once per test binary and gives tests ways to drive it. StartApp builds a
 * temporary root with config and files folders, points XDG_CONFIG_HOME at it, creates the
 * QApplication and runs InitInstance. Every later helper works through the frame it keeps:
 * commands go through the frame's SendCommand and UpdateCommand, documents through theApp, and
 * ProcessEvents lets queued work run after each step. ModalWatcher polls on a timer for modal
 * widgets, records their text and answers them. A global gtest environment destroys the windows,
 * the application and the temporary root at the end of the run.
 */
#include "VuxTestApp.h"

#include "clipboard_support.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>

namespace VuxTest {

namespace {

QTemporaryDir* g_pTempRoot = nullptr;

// Created on first use, so the folder exists before StartApp or any profile path asks for it; it
// lives until the environment's TearDown deletes it.
QTemporaryDir& TempRoot() {
    if (!g_pTempRoot) g_pTempRoot = new QTemporaryDir;
    return *g_pTempRoot;
}

CMainFrame* g_pFrame = nullptr;
QApplication* g_pApplication = nullptr;

// The windows and the QApplication go at the end of the test run, while main is still running:
// Qt's own statics may be gone by the time exit handlers and static destructors run.
class TearDownEnvironment : public ::testing::Environment {
public:
    void TearDown() override {
        if (g_pFrame) {
            theApp.CloseAllDocuments(TRUE);
            delete theApp.m_pMainWnd;
            theApp.m_pMainWnd = nullptr;
            g_pFrame = nullptr;
            // Objects queued with deleteLater while the windows close are deleted here, before the
            // QApplication goes below.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        delete g_pApplication;
        g_pApplication = nullptr;
        delete g_pTempRoot;
        g_pTempRoot = nullptr;
    }
};

// Registered during static initialisation, so it is in place before the tests run; gtest owns and
// deletes the environment.
[[maybe_unused]] ::testing::Environment* const g_pTearDown =
    ::testing::AddGlobalTestEnvironment(new TearDownEnvironment);

// Puts the lines (bytes as given) in the place of a list, as the commands put theirs.
template <typename Lines> void PutLines(CVuxDoc* pDoc, int nList, const Lines& lines) {
    // The lines go into one batch, which becomes the new list; the document's current encoding and
    // steps for that list are carried over, so only the lines change.
    CExStringBatch batch;
    for (std::string_view line : lines)
        batch.Add(line);
    CNewList made;
    made.AddTail(batch);
    made.encoding = pDoc->m_encoding[nList];
    made.steps = pDoc->m_steps[nList];
    pDoc->PutList(nList, made);
}

} // namespace

CMainFrame* StartApp() {
    if (g_pFrame) return g_pFrame;
    // A platform already named in the environment is kept; otherwise offscreen, so no display is
    // needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const QString root = TempRoot().path();
    QDir(root).mkpath("config");
    QDir(root).mkpath("files");
    // Set before the QApplication and InitInstance so the program's profile lands under the
    // temporary root, where ProfilePath expects vux/vux.ini.
    qputenv("XDG_CONFIG_HOME", QDir(root).filePath("config").toUtf8());

    // Static because QApplication keeps references to argc and argv for as long as it lives.
    static int s_argc = 1;
    static char s_arg0[] = "vux";
    static char* s_argv[] = {s_arg0, nullptr};
    if (!g_pApplication) g_pApplication = new QApplication(s_argc, s_argv);
    AfxInstallTranslations(); // as AfxWinMain does

    // A failing InitInstance leaves g_pFrame null, so a later call reuses the QApplication and
    // tries InitInstance again; AppFixture::SetUp turns the null into a fatal failure.
    if (!theApp.InitInstance()) return nullptr;
    g_pFrame = static_cast<CMainFrame*>(theApp.m_pMainWnd);
    ProcessEvents();
    return g_pFrame;
}

CMainFrame* MainFrame() {
    return g_pFrame;
}

QString ProfileDir() {
    return QDir(TempRoot().path()).filePath("config");
}
QString ProfilePath() {
    return QDir(ProfileDir()).filePath("vux/vux.ini");
}
QString ScratchDir() {
    return QDir(TempRoot().path()).filePath("files");
}

void WriteProfile(const std::string& text) {
    // Removed first, so an empty text leaves no file; a file that cannot be opened is silently
    // left absent.
    QFile::remove(ProfilePath());
    if (text.empty()) return;
    QDir().mkpath(QFileInfo(ProfilePath()).path());
    QFile file(ProfilePath());
    if (file.open(QIODevice::WriteOnly)) file.write(text.data(), static_cast<qint64>(text.size()));
}

void ProcessEvents(int nMillis) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(nMillis);
    // The loop runs at least once, so nMillis 0 still delivers pending events once; with 20,
    // passes of deferred deletes plus up to 10 ms of other events repeat until 20 ms have passed.
    do {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    } while (std::chrono::steady_clock::now() < end);
}

void CloseAllDocuments() {
    theApp.CloseAllDocuments(FALSE);
    ProcessEvents();
}

CVuxDoc* NewDocument() {
    theApp.OnFileNew();
    ProcessEvents();
    return ActiveDocument();
}

CVuxDoc* ActiveDocument() {
    // Null before the program starts, and when the active document is not a CVuxDoc.
    return g_pFrame ? dynamic_cast<CVuxDoc*>(g_pFrame->GetActiveDocument()) : nullptr;
}

CVuxView* ActiveView() {
    return g_pFrame ? dynamic_cast<CVuxView*>(g_pFrame->GetActiveView()) : nullptr;
}

std::vector<CVuxView*> ViewsOf(CVuxDoc* pDoc) {
    std::vector<CVuxView*> views;
    // A view that is not a CVuxView appears as a null entry.
    for (POSITION pos = pDoc->GetFirstViewPosition(); pos != nullptr;)
        views.push_back(dynamic_cast<CVuxView*>(pDoc->GetNextView(pos)));
    return views;
}

CVuxView* NewWindow() {
    Send(ID_WINDOW_NEW);
    ProcessEvents();
    return ActiveView();
}

void Activate(CVuxView* pView) {
    // A view outside an MDI child frame is left as it is; only the events run.
    if (auto* pChild = dynamic_cast<CMDIChildWnd*>(pView->GetParentFrame())) pChild->MDIActivate();
    ProcessEvents();
}

void SetLines(CVuxDoc* pDoc, int nList, std::initializer_list<std::string_view> lines) {
    PutLines(pDoc, nList, lines);
    // PutLines alone changes the list; this makes the views redraw from it.
    pDoc->UpdateAllViews(nullptr);
}

bool IsEnabled(UINT nID) {
    CCmdUI ui(nID);
    // The frame's update handler fills a fresh CCmdUI, whose m_bEnabled then holds what that
    // handler set.
    g_pFrame->UpdateCommand(nID, &ui);
    return ui.m_bEnabled != FALSE;
}

bool Send(UINT nID) {
    return g_pFrame->SendCommand(nID) != FALSE;
}

QStringList SendPressingOk(UINT nID) {
    // The watcher lives through Send, so every box raised during the command is answered OK, and
    // its texts come back in the order the boxes appeared.
    ModalWatcher watcher([](QWidget* pModal) { PressMessageBoxButton(pModal, QMessageBox::Ok); });
    EXPECT_TRUE(Send(nID));
    return watcher.Texts();
}

QImage Render(CVuxView* pView) {
    QWidget* pViewport = pView->GetScrollArea()->viewport();
    // Converting to RGB32 lets images from separate renders be compared pixel for pixel.
    return pViewport->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

std::string Sjis(const char* pszUtf8) {
    return AfxEncodeCp932(QString::fromUtf8(pszUtf8));
}

std::string ReadFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

ModalWatcher::ModalWatcher(Action action) : m_action(std::move(action)), m_pTimer(new QTimer) {
    // Polls every 20 ms; the timer fires only while an event loop runs, such as the one inside a
    // modal dialog.
    QObject::connect(m_pTimer, &QTimer::timeout, [this] { Poll(); });
    m_pTimer->start(20);
}

ModalWatcher::~ModalWatcher() {
    // Deleting the timer stops the polls before the members its lambda uses are destroyed.
    delete m_pTimer;
}

void ModalWatcher::Poll() {
    QWidget* pModal = QApplication::activeModalWidget();
    // m_pLastSeen makes each dialog handled once even while it stays open across polls; being a
    // QPointer, it goes null when that dialog is deleted.
    if (!pModal || pModal == m_pLastSeen) return;
    m_pLastSeen = pModal;
    auto* pBox = qobject_cast<QMessageBox*>(pModal);
    m_texts.append(pBox ? pBox->text() : pModal->windowTitle());
    if (m_action) {
        m_action(pModal);
    } else {
        // Escape's answer, without the keyboard: cancel a dialog, close a box.
        if (auto* pDialog = qobject_cast<QDialog*>(pModal))
            pDialog->reject();
        else
            pModal->close();
    }
}

void PressMessageBoxButton(QWidget* pModal, int nStandardButton) {
    if (auto* pBox = qobject_cast<QMessageBox*>(pModal)) {
        if (QAbstractButton* pButton =
                pBox->button(static_cast<QMessageBox::StandardButton>(nStandardButton))) {
            pButton->click();
            return;
        }
    }
    // A widget that is not a message box, or a box without that button, is closed instead, so the
    // test does not hang on it.
    pModal->close();
}

void AppFixture::SetUp() {
    ASSERT_NE(StartApp(), nullptr);
    // Cleared here and again in TearDown, so each test starts with no document and no profile file
    // whatever the previous test left.
    CloseAllDocuments();
    WriteProfile("");
}

void AppFixture::TearDown() {
    CloseAllDocuments();
    WriteProfile("");
}

void DocumentFixture::SetUp() {
    AppFixture::SetUp();
    // A fatal failure in AppFixture::SetUp ends here, before any document is made.
    if (HasFatalFailure()) return;
    m_pDoc = NewDocument();
    ASSERT_NE(m_pDoc, nullptr);
    m_pView = ActiveView();
    ASSERT_NE(m_pView, nullptr);
}

void ListsFixture::Start(const Lines_t& original, const Lines_t& converted, int nDisplay) {
    PutLines(m_pDoc, 0, original);
    PutLines(m_pDoc, 1, converted);
    m_pView->m_nDisplay = nDisplay;
    m_pDoc->UpdateAllViews(nullptr);
    // Cleared last, so the test starts from an unmodified document once both lists are in place.
    m_pDoc->SetModifiedFlag(FALSE);
}

ListsFixture::Lines_t ListsFixture::Original() const {
    return Lines(m_pDoc->m_list[0]);
}

ListsFixture::Lines_t ListsFixture::Converted() const {
    return Lines(m_pDoc->m_list[1]);
}

} // namespace VuxTest
