#include "controls/TarnelApplication.h"

#include "controls/CommandGuard.h"
#include "controls/GlobalPoolThreads.h"

#include <QAbstractButton>
#include <QEvent>
#include <QPaintEvent>
#include <QRegion>
#include <QThread>
#include <QTimerEvent>
#include <QWidget>

#include <cstdint>
#include <exception>
#include <limits>
#include <utility>

#include <spdlog/spdlog.h>

namespace
{

// The event handlers running on this thread, one inside another when a
// handler runs an event loop of its own (a modal dialog, a menu).
thread_local int t_handlerDepth = 0;

// Whether the code running now is under a handler that runs an event loop:
// the handler delivering the event being handled now is not counted.
bool UnderRunningLoop() noexcept
{
    return t_handlerDepth > 1 || QApplication::activeModalWidget() != nullptr;
}

CTarnelApplication::Recovery& RecoverySlot()
{
    static CTarnelApplication::Recovery recovery;
    return recovery;
}

// A failure that joins one already told, or that cannot be told: logged
// only. Never throws.
void LogUntold(std::string_view text) noexcept
{
    try
    {
        spdlog::error("An event handler failed: {}", text);
    }
    catch (...)
    {
    }
}

// Whether the paint event covers the whole of its widget. False when that
// cannot be told for want of memory.
bool IsWholePaint(QObject* receiver, QEvent* event) noexcept
{
    const auto* widget = qobject_cast<const QWidget*>(receiver);
    if (widget == nullptr)
        return true;
    try
    {
        return QRegion(widget->rect()).subtracted(static_cast<const QPaintEvent*>(event)->region()).isEmpty();
    }
    catch (...)
    {
        return false;
    }
}

// The text's hash, each figure in it (digits, with a sign, decimal point
// or thousands separator between them) counted as the same one: a failure
// that names a count or a row each time is one failure.
std::size_t HashWithoutFigures(std::string_view text) noexcept
{
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    const auto digitAt = [&](std::size_t i) { return i < text.size() && isDigit(text[i]); };
    std::uint64_t hash = 14695981039346656037ULL;
    const auto add = [&hash](char c) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ULL;
    };
    for (std::size_t i = 0; i < text.size();)
    {
        const bool signedFigure = (text[i] == '-' || text[i] == '+') && digitAt(i + 1);
        if (!signedFigure && !isDigit(text[i]))
        {
            add(text[i++]);
            continue;
        }
        add('#');
        ++i;
        while (i < text.size())
        {
            if (isDigit(text[i]))
                ++i;
            else if ((text[i] == '.' || text[i] == ',') && digitAt(i + 1))
                i += 2;
            else
                break;
        }
    }
    return static_cast<std::size_t>(hash);
}

// A failure of a place in its burst, the failures counted since it was
// told. Never throws.
void LogRepeat(std::string_view text, unsigned failures) noexcept
{
    try
    {
        spdlog::error("An event handler failed again ({} times since it was told): {}", failures, text);
    }
    catch (...)
    {
    }
}

}  // namespace

CTarnelApplication::CTarnelApplication(int& argc, char** argv)
    : QApplication(argc, argv), m_drawingThreads(CGlobalPoolThreads::Start())
{
}

CTarnelApplication::~CTarnelApplication() = default;

bool CTarnelApplication::notify(QObject* receiver, QEvent* event)
{
    // Counts the handlers running; as the outermost one ends, a recovery
    // that waited for it is queued.
    struct CDepthScope
    {
        CTarnelApplication& application;
        explicit CDepthScope(CTarnelApplication& owner) : application(owner) { ++t_handlerDepth; }
        ~CDepthScope()
        {
            if (--t_handlerDepth == 0 && application.m_recoveryWaiting.load(std::memory_order_relaxed))
                application.QueueWaitingRecovery();
        }
        CDepthScope(const CDepthScope&) = delete;
        CDepthScope& operator=(const CDepthScope&) = delete;
    } depth(*this);
    int timerId = 0;
    const bool burstKind = IsBurstKind(receiver, event, timerId);
    const int eventType = event != nullptr ? static_cast<int>(event->type()) : 0;
    try
    {
        const bool handled = QApplication::notify(receiver, event);
        // The receiver is only compared: the handler may have deleted it.
        if (burstKind && m_heldPlaces.load(std::memory_order_relaxed) != 0)
            EndBurst(receiver, event, eventType, timerId);
        return handled;
    }
    catch (...)
    {
        // The handler did not finish: a window whose closing failed stays
        // open (a close event is sent accepted).
        if (event != nullptr && event->type() == QEvent::Close)
            event->ignore();
        NoteEscaped(receiver, eventType, timerId, burstKind);
        return false;
    }
}

void CTarnelApplication::TellEscaped() noexcept
{
    if (auto* application = dynamic_cast<CTarnelApplication*>(QCoreApplication::instance()))
    {
        application->NoteEscaped(nullptr, 0, 0, false);
        return;
    }
    CCommandGuard::TellCurrentException(nullptr);
}

CTarnelApplication::Recovery CTarnelApplication::SetRecovery(Recovery recovery)
{
    return std::exchange(RecoverySlot(), std::move(recovery));
}

bool CTarnelApplication::IsFailurePending() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_pending;
}

std::chrono::milliseconds CTarnelApplication::SetBurstQuietTime(std::chrono::milliseconds quiet)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_burstQuietUntil = {};
    return std::exchange(m_burstQuietTime, quiet);
}

bool CTarnelApplication::IsBurstKind(QObject* receiver, QEvent* event, int& timerId) noexcept
{
    if (receiver == nullptr || event == nullptr)
        return false;
    switch (event->type())
    {
    case QEvent::Paint:
    case QEvent::UpdateRequest:
    case QEvent::UpdateLater:
    case QEvent::LayoutRequest:
    case QEvent::Resize:
    case QEvent::Move:
    case QEvent::Polish:
    case QEvent::PolishRequest:
        return true;
    case QEvent::Timer:
        // A button's timer is a click: the one its mnemonic or its shortcut
        // starts (QAbstractButton::animateClick), or the repeat of a button
        // held down.
        if (qobject_cast<QAbstractButton*>(receiver) != nullptr)
            return false;
        timerId = static_cast<QTimerEvent*>(event)->timerId();
        return true;
    default:
        // Mouse buttons, keys, shortcuts, closes, drops, queued calls and
        // the rest: what the user did, or what followed from it.
        return false;
    }
}

void CTarnelApplication::NoteEscaped(QObject* receiver, int eventType, int timerId, bool burstKind) noexcept
{
    std::string reason;
    const std::string_view described =
        CCommandGuard::DescribeCurrentException(reason, CCommandGuard::kOutOfMemoryMessage);
    const bool copied = !reason.empty() && described.data() == reason.data();
    const std::size_t textHash = burstKind ? HashWithoutFigures(described) : 0;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (burstKind)
        {
            if (const unsigned failures = CountRepeat(receiver, eventType, timerId, textHash); failures > 0)
            {
                // The same failure again, with no good run of its place
                // since it was told: logged, at the second, fourth, eighth
                // ... failure, so that a paint failing at each change does
                // not fill the log.
                if ((failures & (failures - 1)) == 0)
                    LogRepeat(described, failures);
                CUiHooks::ForgetUntoldMessageBox();
                return;
            }
            if (JoinsToldBurst(receiver, eventType, timerId, textHash))
            {
                LogUntold(described);
                CUiHooks::ForgetUntoldMessageBox();
                return;
            }
        }
        if (m_pending || m_telling)
        {
            // Its own box, if one could not be made, is not told either.
            // The place is not held: it was not told in its own words.
            LogUntold(described);
            CUiHooks::ForgetUntoldMessageBox();
            return;
        }
        if (burstKind)
            HoldPlace(receiver, eventType, timerId, textHash);
        m_tellingBurst = burstKind;
        m_reason = std::move(reason);
        m_text = copied ? std::string_view(m_reason) : described;
        CUiHooks::TakeUntoldMessageBox(m_untoldBox);
        m_pending = true;
    }
    // Told from the event loop, not from inside the handler that failed:
    // that may be a paint or a layout in the middle of Qt's own work, where
    // a modal box's event loop must not run.
    try
    {
        QMetaObject::invokeMethod(this, [this] { TellPending(); }, Qt::QueuedConnection);
        return;
    }
    catch (...)
    {
    }
    // The call could not be queued (memory): told now, where it is safe to.
    if (QThread::currentThread() == thread())
    {
        TellPending();
        return;
    }
    const std::lock_guard<std::mutex> lock(m_mutex);
    LogUntold(m_text);
    m_pending = false;
    m_tellingBurst = false;
    m_untoldBox = CUiMessageBoxCall();
}

unsigned CTarnelApplication::CountRepeat(QObject* receiver, int eventType, int timerId, std::size_t textHash) noexcept
{
    // A timer started again has a new id: the place is the same.
    for (CPlace& place : m_burstPlaces)
        if (!place.receiver.isNull() && place.receiver.data() == receiver && place.eventType == eventType &&
            place.textHash == textHash)
        {
            place.timerId = timerId;
            if (place.failures < std::numeric_limits<unsigned>::max())
                ++place.failures;
            return place.failures;
        }
    return 0;
}

bool CTarnelApplication::JoinsToldBurst(QObject* receiver, int eventType, int timerId, std::size_t textHash) noexcept
{
    const bool boxUp = (m_pending || m_telling) && m_tellingBurst;
    const auto now = std::chrono::steady_clock::now();
    if (!boxUp && now >= m_burstQuietUntil)
        return false;
    // Another widget, another timer or another text of the same fault: its
    // own repeats stay quiet too, until it runs well.
    HoldPlace(receiver, eventType, timerId, textHash);
    if (!boxUp)
        m_burstQuietUntil = now + m_burstQuietTime;
    return true;
}

void CTarnelApplication::HoldPlace(QObject* receiver, int eventType, int timerId, std::size_t textHash) noexcept
{
    try
    {
        // The guarded pointer forgets a receiver that goes: another object
        // made at its address is a new place.
        CPlace& place = m_burstPlaces[m_nextBurstPlace];
        place.receiver = receiver;
        place.eventType = eventType;
        place.timerId = timerId;
        place.textHash = textHash;
        place.failures = 1;
        m_nextBurstPlace = (m_nextBurstPlace + 1) % m_burstPlaces.size();
    }
    catch (...)
    {
        // Not held (no memory for the guard): a repeat is told again.
    }
    CountHeldPlaces();
}

void CTarnelApplication::EndBurst(QObject* receiver, QEvent* event, int eventType, int timerId) noexcept
{
    // A paint of a part only (a cell edited, a cursor blinking) leaves the
    // rest of a widget as the failed paints left it, blank or stale: the
    // burst goes on, and the whole widget is painted next.
    QWidget* paintWhole = nullptr;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        for (CPlace& place : m_burstPlaces)
        {
            if (place.receiver.isNull() || place.receiver.data() != receiver || place.eventType != eventType ||
                place.timerId != timerId)
                continue;
            if (eventType == QEvent::Paint && !IsWholePaint(receiver, event))
            {
                paintWhole = qobject_cast<QWidget*>(receiver);
                continue;
            }
            place = CPlace();
        }
        CountHeldPlaces();
    }
    if (paintWhole != nullptr)
        try
        {
            paintWhole->update();
        }
        catch (...)
        {
            // Painted whole at a later change.
        }
}

void CTarnelApplication::CountHeldPlaces() noexcept
{
    int held = 0;
    for (const CPlace& place : m_burstPlaces)
        if (!place.receiver.isNull())
            ++held;
    m_heldPlaces.store(held, std::memory_order_relaxed);
}

void CTarnelApplication::TellPending() noexcept
{
    std::string_view text;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_pending)
            return;
        m_pending = false;
        m_telling = true;
        text = m_text;
    }
    // m_text, m_reason and the untold box stay as they are while m_telling
    // is set.
    if (!m_untoldBox.text.isEmpty())
        CCommandGuard::ShowKeptBox(m_untoldBox, nullptr);
    else
        CCommandGuard::ShowFailure(nullptr, text);
    Recover();
    const std::lock_guard<std::mutex> lock(m_mutex);
    // The burst's quiet moment runs from the end of its box.
    if (std::exchange(m_tellingBurst, false))
        m_burstQuietUntil = std::chrono::steady_clock::now() + m_burstQuietTime;
    m_telling = false;
    m_text = {};
    m_reason.clear();
    m_untoldBox = CUiMessageBoxCall();
}

// With m_telling set.
void CTarnelApplication::Recover() noexcept
{
    // Under a handler that runs its own event loop (the box was told inside
    // a dialog), the windows the recovery rebuilds may be in use by the
    // code waiting for that loop: the recovery runs once it has returned.
    if (UnderRunningLoop())
    {
        m_recoveryWaiting.store(true, std::memory_order_relaxed);
        return;
    }
    m_recoveryWaiting.store(false, std::memory_order_relaxed);
    try
    {
        // A copy: the recovery may replace itself.
        const Recovery recovery = RecoverySlot();
        if (recovery)
            recovery();
    }
    catch (...)
    {
        std::string reason;
        LogUntold(CCommandGuard::DescribeCurrentException(reason, CCommandGuard::kOutOfMemoryMessage));
    }
}

void CTarnelApplication::QueueWaitingRecovery() noexcept
{
    // A modal window opened outside any handler (at start-up) is waited
    // for too: this is asked again as the events of its loop end.
    if (QThread::currentThread() != thread() || m_recoveryQueued || QApplication::activeModalWidget() != nullptr)
        return;
    try
    {
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_recoveryQueued = false;
                {
                    // A failure told meanwhile runs the recovery after its
                    // box; failures while it runs join it, as after a box.
                    const std::lock_guard<std::mutex> lock(m_mutex);
                    if (!m_recoveryWaiting.load(std::memory_order_relaxed) || m_pending || m_telling)
                        return;
                    m_telling = true;
                }
                Recover();
                const std::lock_guard<std::mutex> lock(m_mutex);
                m_telling = false;
            },
            Qt::QueuedConnection);
        m_recoveryQueued = true;
    }
    catch (...)
    {
        // Not queued (memory): asked again as the next event ends.
    }
}
