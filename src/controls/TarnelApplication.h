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
// same failure from the same place (the same text from the same receiver
// and kind of event) is told once: a handler that fails every time would
// otherwise bring a new box after each OK. Its place is stopped instead: a
// widget whose painting failed again paints no more (its updates are
// switched off), a timer whose handler failed again is stopped; any other
// repeat is only logged. The commands' own catches (CCommandGuard) stay:
// they say more and end the command whole; this net is for whatever they
// do not reach.
//
// The application object also gives Qt's global thread pool its first
// thread, which the pool keeps (CGlobalPoolThreads::Start): without one no
// window may be painted, and the program ends at once (HasDrawingThreads).

#include "controls/UiHooks.h"

#include <QApplication>
#include <QPointer>

#include <array>
#include <cstddef>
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

    // Whether the thread pool that painting hands its parts to has a thread:
    // false when the system refused every thread through start-up.
    bool HasDrawingThreads() const { return m_drawingThreads; }

    // For tests: whether a failure is waiting to be told.
    bool IsFailurePending() const;

private:
    // Where a failure came from: the receiver and the kind of its event,
    // and the text told.
    struct CPlace
    {
        QPointer<QObject> receiver;
        int eventType = 0;
        std::size_t textHash = 0;
    };

    // Notes the exception being handled, escaped from the receiver's event
    // (both null for none); the box follows from the event loop.
    void NoteEscaped(QObject* receiver = nullptr, QEvent* event = nullptr) noexcept;
    // Whether the place has been told already; if not, it is remembered.
    bool IsToldPlace(QObject* receiver, int eventType, std::size_t textHash) noexcept;
    // Stops the place of a failure told already from failing again.
    static void StopPlace(QObject* receiver, QEvent* event) noexcept;
    void TellPending() noexcept;

    mutable std::mutex m_mutex;
    // The text of the failure told next or now: m_reason when it had to be
    // copied, else a constant.
    std::string m_reason;
    std::string_view m_text;
    bool m_pending = false;
    bool m_telling = false;
    bool m_drawingThreads = false;
    // A box of the failed handler's own words that could not be made: told
    // instead of m_text.
    CUiMessageBoxCall m_untoldBox;
    // The places told, the oldest replaced first: fixed, so that a failure
    // for want of memory is placed without allocating.
    std::array<CPlace, 32> m_toldPlaces{};
    std::size_t m_nextToldPlace = 0;
};
