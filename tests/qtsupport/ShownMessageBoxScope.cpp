#include "qtsupport/ShownMessageBoxScope.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <algorithm>
#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>

namespace tarnel_test
{

namespace
{

// Long enough for what the box's showing sets off (the focus leaving the
// window behind it, timers of no delay) to run inside its loop first.
constexpr int kAnswerDelayMilliseconds = 100;

}  // namespace

CShownMessageBoxScope::CShownMessageBoxScope(Answer answer)
    : m_previous(CUiHooks::InstallHandler(this)), m_answer(answer)
{
}

CShownMessageBoxScope::~CShownMessageBoxScope()
{
    CUiHooks::InstallHandler(m_previous);
}

QMessageBox::StandardButton CShownMessageBoxScope::MessageBox(const CUiMessageBoxCall& call)
{
    messageBoxes.push_back(call);
    ++m_up;
    mostAtOnce = std::max(mostAtOnce, m_up);
    // The box on top when the answer comes is the one answered: a box
    // opened over this one is answered by its own timer first.
    const Answer answer = m_answer;
    QTimer::singleShot(kAnswerDelayMilliseconds, [answer] {
        QPointer<QMessageBox> box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        if (answer == Answer::OkButton)
        {
            if (QAbstractButton* ok = box->button(QMessageBox::Ok))
                ok->click();
        }
        else
        {
            QTest::keyClick(box.data(), Qt::Key_Escape);
        }
    });
    const QMessageBox::StandardButton pressed = CUiHooks::PlatformHandler().MessageBox(call);
    --m_up;
    return pressed;
}

int CShownMessageBoxScope::RunDialog(QDialog&)
{
    ADD_FAILURE() << "a dialog where only message boxes are expected";
    return 0;
}

QAction* CShownMessageBoxScope::RunPopupMenu(QMenu&, const QPoint&)
{
    ADD_FAILURE() << "a popup menu where only message boxes are expected";
    return nullptr;
}

CUiFileDialogResult CShownMessageBoxScope::RunFileDialog(const CUiFileDialogCall&)
{
    ADD_FAILURE() << "a file dialog where only message boxes are expected";
    return {};
}

QString CShownMessageBoxScope::BrowseFolder(const CUiFolderCall&)
{
    ADD_FAILURE() << "a folder browser where only message boxes are expected";
    return {};
}

bool CShownMessageBoxScope::OpenUrl(const QString&)
{
    ADD_FAILURE() << "an address opened where only message boxes are expected";
    return false;
}

}  // namespace tarnel_test
