#pragma once

// The program's Qt application object, and the net below every event
// handler. Qt's event loop must never meet an exception: Qt's widget and
// painting libraries are built without exception support, so an exception
// that passes through them skips their clean-up, and one that reaches the
// event loop ends the program with the open project. Every event the
// program handles (a click, a key, a timer, a queued call, a paint, a close)
// is delivered through notify, which catches whatever the handler throws:
// the event is left unhandled (a window whose closing failed stays open),
// and once control is back in the event loop the user is told in one box
// (CCommandGuard's texts: "There was not enough memory to finish the
// command." for memory, the exception's own text otherwise) and the
// program's recovery runs (the main window refreshes the open project's
// views). Further failures while a box is pending or shown join it. The
// commands' own catches (CCommandGuard) stay: they say more and end the
// command whole; this net is for whatever they do not reach.
//
// The application object also starts the threads of Qt's global thread
// pool and keeps them (CGlobalPoolThreads::Keep).

#include <QApplication>

#include <functional>
#include <mutex>
#include <string>
#include <string_view>

class CTarnelApplication : public QApplication
{
    Q_OBJECT

public:
    CTarnelApplication(int& argc, char** argv);
    ~CTarnelApplication() override;

    bool notify(QObject* receiver, QEvent* event) override;

    // Only inside a catch block, for code that the event loop runs without
    // an event (a slot of the event dispatcher's own signals): the exception
    // being handled is told as notify tells it. Without an application
    // object of this class the box is shown at once.
    static void TellEscaped() noexcept;

    // What runs after a failure has been told: the main window refreshes the
    // views of the open project. Its own failures are not told again. The
    // one it replaces is given back.
    using Recovery = std::function<void()>;
    static Recovery SetRecovery(Recovery recovery);

    // For tests: whether a failure is waiting to be told.
    bool IsFailurePending() const;

private:
    // Notes the exception being handled; the box follows from the event
    // loop.
    void NoteEscaped() noexcept;
    void TellPending() noexcept;

    mutable std::mutex m_mutex;
    // The text of the failure told next or now: m_reason when it had to be
    // copied, else a constant.
    std::string m_reason;
    std::string_view m_text;
    bool m_pending = false;
    bool m_telling = false;
};
