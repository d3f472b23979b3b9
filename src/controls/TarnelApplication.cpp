#include "controls/TarnelApplication.h"

#include "controls/CommandGuard.h"
#include "controls/GlobalPoolThreads.h"

#include <QEvent>
#include <QThread>
#include <QTimer>
#include <QTimerEvent>
#include <QWidget>

#include <exception>
#include <utility>

#include <spdlog/spdlog.h>

namespace
{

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

}  // namespace

CTarnelApplication::CTarnelApplication(int& argc, char** argv)
    : QApplication(argc, argv), m_drawingThreads(CGlobalPoolThreads::Start())
{
}

CTarnelApplication::~CTarnelApplication() = default;

bool CTarnelApplication::notify(QObject* receiver, QEvent* event)
{
    try
    {
        return QApplication::notify(receiver, event);
    }
    catch (...)
    {
        // The handler did not finish: a window whose closing failed stays
        // open (a close event is sent accepted).
        if (event != nullptr && event->type() == QEvent::Close)
            event->ignore();
        NoteEscaped(receiver, event);
        return false;
    }
}

void CTarnelApplication::TellEscaped() noexcept
{
    if (auto* application = dynamic_cast<CTarnelApplication*>(QCoreApplication::instance()))
    {
        application->NoteEscaped();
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

void CTarnelApplication::NoteEscaped(QObject* receiver, QEvent* event) noexcept
{
    std::string reason;
    const std::string_view described =
        CCommandGuard::DescribeCurrentException(reason, CCommandGuard::kOutOfMemoryMessage);
    const bool copied = !reason.empty() && described.data() == reason.data();
    bool repeat = false;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (receiver != nullptr && event != nullptr)
            repeat = IsToldPlace(receiver, static_cast<int>(event->type()), std::hash<std::string_view>{}(described));
        if (repeat || m_pending || m_telling)
        {
            // Its own box, if one could not be made, is not told either.
            LogUntold(described);
            CUiHooks::ForgetUntoldMessageBox();
            if (!repeat)
                return;
        }
        else
        {
            m_reason = std::move(reason);
            m_text = copied ? std::string_view(m_reason) : described;
            CUiHooks::TakeUntoldMessageBox(m_untoldBox);
            m_pending = true;
        }
    }
    if (repeat)
    {
        StopPlace(receiver, event);
        return;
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
    m_untoldBox = CUiMessageBoxCall();
}

bool CTarnelApplication::IsToldPlace(QObject* receiver, int eventType, std::size_t textHash) noexcept
{
    for (const CPlace& told : m_toldPlaces)
        if (!told.receiver.isNull() && told.receiver.data() == receiver && told.eventType == eventType &&
            told.textHash == textHash)
            return true;
    try
    {
        // The guarded pointer forgets a receiver that goes: another object
        // made at its address is a new place.
        CPlace& place = m_toldPlaces[m_nextToldPlace];
        place.receiver = receiver;
        place.eventType = eventType;
        place.textHash = textHash;
        m_nextToldPlace = (m_nextToldPlace + 1) % m_toldPlaces.size();
    }
    catch (...)
    {
        // Not remembered: a repeat is told again.
    }
    return false;
}

void CTarnelApplication::StopPlace(QObject* receiver, QEvent* event) noexcept
{
    try
    {
        switch (event->type())
        {
        case QEvent::Paint:
            // The widget keeps what it showed and paints no more; the rest
            // of the window, the menus and Save go on.
            if (auto* widget = qobject_cast<QWidget*>(receiver))
            {
                widget->setUpdatesEnabled(false);
                spdlog::warn("The painting of {} failed again; it is no longer painted.",
                             widget->metaObject()->className());
            }
            break;
        case QEvent::Timer:
            if (auto* timer = qobject_cast<QTimer*>(receiver))
                timer->stop();
            else
                receiver->killTimer(static_cast<QTimerEvent*>(event)->timerId());
            spdlog::warn("A timer of {} failed again; it is stopped.", receiver->metaObject()->className());
            break;
        default:
            break;
        }
    }
    catch (...)
    {
    }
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
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_telling = false;
    m_text = {};
    m_reason.clear();
    m_untoldBox = CUiMessageBoxCall();
}
