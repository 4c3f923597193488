// Drops through Qt's real drag-and-drop events: files dropped on the main window or a view open as
// Open opens them, each in a window of its own; text dropped on a view is pasted, with the paste's
// question when the original list holds lines.
#include "Resource.h"
#include "VuxTestApp.h"
#include "clipboard_support.h"

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMainWindow>
#include <QMessageBox>
#include <QMimeData>
#include <QUrl>

using namespace VuxTest;
using Lines_t = std::vector<std::string>;

namespace {

const char kQuestion[] = "現在のデータが消えますがいいですね？";

QString WriteScratch(const QString& name, const std::string& bytes) {
    QDir().mkpath(ScratchDir());
    const QString path = QDir(ScratchDir()).filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes.data(), qsizetype(bytes.size()));
    return path;
}

// Drags data onto the widget and drops it there, as the platform delivers a drop; returns whether
// the widget took the drag. The drop's work runs once the events are processed.
// A source that also allows a move (as editors and file managers do) proposes one while Shift is
// held; pAction receives what the drop was taken as.
bool DragAndDrop(QWidget* pTarget, const QMimeData& data, Qt::DropActions actions = Qt::CopyAction,
                 Qt::KeyboardModifiers modifiers = Qt::NoModifier, Qt::DropAction* pAction = nullptr) {
    const QPoint at = pTarget->rect().center();
    QDragEnterEvent enter(at, actions, &data, Qt::LeftButton, modifiers);
    QCoreApplication::sendEvent(pTarget, &enter);
    if (!enter.isAccepted()) return false;
    // The platform starts each move with what the enter was taken as.
    QDragMoveEvent move(at, actions, &data, Qt::LeftButton, modifiers);
    move.setDropAction(enter.dropAction());
    move.accept();
    QCoreApplication::sendEvent(pTarget, &move);
    if (!move.isAccepted()) return false;
    QDropEvent drop(QPointF(at), actions, &data, Qt::LeftButton, modifiers);
    QCoreApplication::sendEvent(pTarget, &drop);
    if (pAction) *pAction = drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
    ProcessEvents(20);
    return drop.isAccepted();
}

QMimeData* Files(const QStringList& paths) {
    auto* pData = new QMimeData;
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls << QUrl::fromLocalFile(path);
    pData->setUrls(urls);
    return pData;
}

} // namespace

class DropTest : public DocumentFixture {};

// Several files dropped on the main window open in windows of their own, the untouched window
// taking the first; a file dropped on a view opens as well and leaves that view's text alone.
TEST_F(DropTest, DroppedFilesOpen) {
    const QString qp = WriteScratch("a.txt", "a=3Db\n");
    const QString url = WriteScratch("b.txt", "%41%42\r\n");
    std::unique_ptr<QMimeData> both(Files({qp, url}));
    ASSERT_TRUE(DragAndDrop(MainFrame()->GetMainWindow(), *both));
    EXPECT_EQ(Lines(m_pDoc->m_list[1]), Lines_t{"a=b\r\n"}) << "the untouched window took the first file";
    EXPECT_STREQ(m_pDoc->GetTitle().GetString(), "a.txt");
    CVuxDoc* pSecond = ActiveDocument();
    ASSERT_NE(pSecond, m_pDoc);
    EXPECT_STREQ(pSecond->GetTitle().GetString(), "b.txt");
    EXPECT_EQ(Lines(pSecond->m_list[0]), Lines_t{"%41%42\r\n"});

    std::unique_ptr<QMimeData> one(Files({qp}));
    ASSERT_TRUE(DragAndDrop(ActiveView()->GetScrollArea()->viewport(), *one));
    CVuxDoc* pThird = ActiveDocument();
    ASSERT_NE(pThird, pSecond);
    EXPECT_EQ(Lines(pThird->m_list[1]), Lines_t{"a=b\r\n"});
    EXPECT_EQ(Lines(pSecond->m_list[0]), Lines_t{"%41%42\r\n"});

    // Data naming no file is not taken by the main window.
    QMimeData web;
    web.setUrls({QUrl("https://example.invalid/x.txt")});
    EXPECT_FALSE(DragAndDrop(MainFrame()->GetMainWindow(), web));
}

// Dropped text is pasted: Unicode text beyond code page 932 comes in as UTF-8 as from the clipboard;
// on a window holding lines the paste's question comes first, and Cancel keeps the lists.
TEST_F(DropTest, DroppedTextIsPasted) {
    QMimeData text;
    text.setText(QString::fromUtf8("caf=C3=A9 \xf0\x9f\x98\x80\nx"));
    {
        ModalWatcher watcher;
        ASSERT_TRUE(DragAndDrop(m_pView->GetScrollArea()->viewport(), text));
        EXPECT_EQ(watcher.Count(), 0);
    }
    EXPECT_EQ(Lines(m_pDoc->m_list[0]), (Lines_t{"caf=C3=A9 \xf0\x9f\x98\x80\r\n", "x"}));
    EXPECT_EQ(Lines(m_pDoc->m_list[1]), (Lines_t{"caf\xc3\xa9 \xf0\x9f\x98\x80\r\n", "x"}));
    EXPECT_EQ(m_pDoc->m_encoding[0], TextEncoding::Utf8);
    EXPECT_TRUE(m_pDoc->IsModified());

    QMimeData sjis;
    sjis.setData("text/plain;charset=Shift_JIS", QByteArray(Sjis("あ").c_str()));
    {
        ModalWatcher watcher([](QWidget* pModal) { PressMessageBoxButton(pModal, QMessageBox::Cancel); });
        ASSERT_TRUE(DragAndDrop(m_pView->GetScrollArea()->viewport(), sjis));
        EXPECT_EQ(watcher.Texts(), QStringList{QString::fromUtf8(kQuestion)});
    }
    EXPECT_EQ(m_pDoc->m_encoding[0], TextEncoding::Utf8) << "Cancel keeps the lists";
    {
        ModalWatcher watcher([](QWidget* pModal) { PressMessageBoxButton(pModal, QMessageBox::Ok); });
        ASSERT_TRUE(DragAndDrop(m_pView->GetScrollArea()->viewport(), sjis));
    }
    EXPECT_EQ(Lines(m_pDoc->m_list[0]), Lines_t{Sjis("あ")});
    EXPECT_EQ(m_pDoc->m_encoding[0], TextEncoding::Cp932);
}

// What is dropped is only read: a drop offered as a move is taken as a copy, so the source (an
// editor, a file manager) keeps its text or file; a source offering nothing but a move gets one.
TEST_F(DropTest, DropsAreTakenAsCopies) {
    const QString qp = WriteScratch("c.txt", "c=3Dd\n");
    std::unique_ptr<QMimeData> file(Files({qp}));
    QMimeData text;
    text.setText("moved?");
    struct Row {
        QWidget* pTarget;
        const QMimeData* pData;
        Qt::DropActions actions;
        Qt::DropAction expected;
    };
    const Qt::DropActions kAny = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    for (const Row& row :
         {Row{MainFrame()->GetMainWindow(), file.get(), kAny, Qt::CopyAction},
          Row{MainFrame()->GetMainWindow(), file.get(), Qt::MoveAction, Qt::MoveAction},
          Row{nullptr, file.get(), kAny, Qt::CopyAction}, Row{nullptr, &text, kAny, Qt::CopyAction}}) {
        QDragEnterEvent probe(QPoint(), row.actions, row.pData, Qt::LeftButton, Qt::ShiftModifier);
        ASSERT_EQ(probe.proposedAction(), Qt::MoveAction) << "the source must propose a move";
        QWidget* pTarget = row.pTarget ? row.pTarget : ActiveView()->GetScrollArea()->viewport();
        ModalWatcher watcher([](QWidget* pModal) { PressMessageBoxButton(pModal, QMessageBox::Ok); });
        Qt::DropAction action = Qt::IgnoreAction;
        ASSERT_TRUE(DragAndDrop(pTarget, *row.pData, row.actions, Qt::ShiftModifier, &action));
        EXPECT_EQ(action, row.expected) << (row.pData == &text ? "text" : "file");
    }
}
