#include "controls/TarnelApplication.h"

#include "controls/CommandGuard.h"
#include "controls/GlobalPoolThreads.h"

#include <QEvent>
#include <QThread>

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

CTarnelApplication::CTarnelApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    CGlobalPoolThreads::Keep();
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
        NoteEscaped();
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

void CTarnelApplication::NoteEscaped() noexcept
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (m_pending || m_telling)
        {
            std::string reason;
            LogUntold(CCommandGuard::DescribeCurrentException(reason, CCommandGuard::kOutOfMemoryMessage));
            return;
        }
        m_text = CCommandGuard::DescribeCurrentException(m_reason, CCommandGuard::kOutOfMemoryMessage);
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
    // m_text and m_reason stay as they are while m_telling is set.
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
}
