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
// views). Further failures while a box is pending or shown join it.
//
// The recovery never runs under a handler that is still running its own
// event loop (a modal dialog, a menu): the box may be told inside a site
// picker whose caller holds the pages that the recovery rebuilds. It waits
// until the outermost handler has returned and no modal window is open.
//
// A failure of something the user did (a click, a key, a shortcut, a
// button's mnemonic, a close, a drop, a queued call) is told each time it
// happens. Events no user gives (a paint, a timer, a layout) may fail in a
// burst: one fault fails the paint of every widget it touches, each repaint
// or tick fails again, a timer started again fails under a new id, a text
// may count something. Such a burst is told once: while its box is up, and
// until a moment (GetBurstQuietTime) has passed without another such
// failure, further ones are only logged. Beyond that, a place (the receiver,
// the kind of event, and the text, whose figures do not count) stays quiet
// until it runs once without failing; a failure after that, or one with
// another text once the moment has passed, is told again. Nothing is
// stopped: a widget whose painting failed paints again, whole, at its next
// change, and a timer keeps running, as its owner knows it. The commands' own catches (CCommandGuard) stay: they say more
// and end the command whole; this net is for whatever they do not reach.
//
// The application object also gives Qt's global thread pool its first
// thread, which the pool keeps (CGlobalPoolThreads::Start): without one no
// window may be painted, and the program ends at once (HasDrawingThreads).

#include "controls/UiHooks.h"

#include <QApplication>
#include <QPointer>

#include <array>
#include <atomic>
#include <chrono>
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
    // The quiet moment of a burst of failures of events no user gives, after
    // its box or its last failure. For tests: the one it replaces is given
    // back.
    static constexpr std::chrono::milliseconds kBurstQuietTime{3000};
    std::chrono::milliseconds SetBurstQuietTime(std::chrono::milliseconds quiet);
    // For tests: whether a recovery waits for a running event loop to end.
    bool IsRecoveryWaiting() const { return m_recoveryWaiting.load(std::memory_order_relaxed); }

private:
    // Where a failure of an event no user gives came from: the receiver, the
    // kind of its event, and the text told without its figures; and the
    // timer of its last failure (0 for none), whose good tick ends it.
    struct CPlace
    {
        QPointer<QObject> receiver;
        int eventType = 0;
        int timerId = 0;
        std::size_t textHash = 0;
        // The failures since it was told, the first one included.
        unsigned failures = 0;
    };

    // Whether the event is one no user gives, whose repeats are told once a
    // burst; read before the event is sent, as the handler may delete its
    // receiver. timerId is set to the timer of a timer event.
    static bool IsBurstKind(QObject* receiver, QEvent* event, int& timerId) noexcept;
    // Notes the exception being handled, escaped from the receiver's event
    // of eventType (null and 0 for none; burstKind by IsBurstKind); the box
    // follows from the event loop.
    void NoteEscaped(QObject* receiver, int eventType, int timerId, bool burstKind) noexcept;
    // With m_mutex held. When the place is in its burst, its failures since
    // it was told, this one counted; else 0.
    unsigned CountRepeat(QObject* receiver, int eventType, int timerId, std::size_t textHash) noexcept;
    // With m_mutex held: whether a failure of an event no user gives joins
    // the burst told last (its box is up, or its quiet moment runs), and so
    // is only logged. Its place is then held, and the moment starts again.
    bool JoinsToldBurst(QObject* receiver, int eventType, int timerId, std::size_t textHash) noexcept;
    // With m_mutex held: the place is told, its burst begins.
    void HoldPlace(QObject* receiver, int eventType, int timerId, std::size_t textHash) noexcept;
    // The place ran its event without failing: its burst ends, and a
    // failure after this is told again. A widget that painted a part only
    // is painted whole next; its burst ends when that works.
    void EndBurst(QObject* receiver, QEvent* event, int eventType, int timerId) noexcept;
    // With m_mutex held: m_heldPlaces counted again.
    void CountHeldPlaces() noexcept;
    void TellPending() noexcept;
    // The recovery, now or, under a running event loop, once that has ended.
    void Recover() noexcept;
    // Called as each outermost event ends, while a recovery waits: the
    // recovery is queued once no modal window is open.
    void QueueWaitingRecovery() noexcept;

    mutable std::mutex m_mutex;
    // The text of the failure told next or now: m_reason when it had to be
    // copied, else a constant.
    std::string m_reason;
    std::string_view m_text;
    bool m_pending = false;
    bool m_telling = false;
    // The failure told next or now is of an event no user gives.
    bool m_tellingBurst = false;
    // Until when further failures of events no user gives join the burst
    // told last.
    std::chrono::steady_clock::time_point m_burstQuietUntil{};
    std::chrono::milliseconds m_burstQuietTime = kBurstQuietTime;
    bool m_drawingThreads = false;
    // A box of the failed handler's own words that could not be made: told
    // instead of m_text.
    CUiMessageBoxCall m_untoldBox;
    // The places whose burst is on, the oldest replaced first: fixed, so
    // that a failure for want of memory is placed without allocating.
    std::array<CPlace, 32> m_burstPlaces{};
    std::size_t m_nextBurstPlace = 0;
    // The places held in m_burstPlaces, or more (a receiver that went leaves
    // its place held until the place is looked at): when 0, an event that
    // runs well needs no look.
    std::atomic<int> m_heldPlaces{0};
    // A recovery waits for the running event loops to end; it is queued.
    std::atomic<bool> m_recoveryWaiting{false};
    bool m_recoveryQueued = false;
};
