// A document window as the user works in it: the main window 800 × 600 and active, the document's
// window maximised in it, the view's font measured and the keyboard focus on the view.
#pragma once

#include "VuxTestApp.h"

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QTest>

namespace VuxTest {

class ViewFixture : public DocumentFixture {
protected:
    void SetUp() override {
        DocumentFixture::SetUp();
        if (HasFatalFailure()) return;
        QMainWindow* pMain = MainFrame()->GetMainWindow();
        pMain->resize(800, 600);
        MainFrame()->MDIGetActive()->GetSubWindow()->showMaximized();
        pMain->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(pMain));
        Render(m_pView); // measures the font
        ProcessEvents(20);
        m_pArea = m_pView->GetScrollArea();
        m_pViewport = m_pArea->viewport();
        m_pArea->setFocus();
    }

    // The distance from one line's top to the next.
    int Pitch() const { return m_pView->m_tm.tmHeight + 2; }

    QAbstractScrollArea* m_pArea = nullptr;
    QWidget* m_pViewport = nullptr;
};

} // namespace VuxTest
