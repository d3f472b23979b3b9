#include "siteui/FrmStationDetails.h"

#include "controls/DlgEditModeControl.h"
#include "controls/QtMessageService.h"
#include "project/DocTarnelQOV.h"
#include "siteui/DlgAMStationRecords.h"
#include "siteui/DlgPOTStationRecord.h"
#include "siteui/ViewStationDetails.h"
#include "siteui/ViewTabDetails.h"
#include "stations/Station.h"

#include <QApplication>
#include <QSplitter>

#include <fmt/format.h>

#include <algorithm>
#include <new>
#include <string>

CFrmStationDetails::CFrmStationDetails(QWidget* parent) : CFrmTarnelBase(parent)
{
    const auto otherPane = [this] { MoveToOtherPane(); };
    m_commands.Add(kCommandNextPane, otherPane);
    m_commands.Add(kCommandPreviousPane, otherPane);
}

bool CFrmStationDetails::OnCreateClient(QMdiArea* area)
{
    return OnCreateClient(new (std::nothrow) CViewStationDetails, new (std::nothrow) CViewTabDetails, area);
}

bool CFrmStationDetails::OnCreateClient(CViewStationDetails* details, CViewTabDetails* tabs, QMdiArea* area)
{
    if (!details || !tabs)
    {
        delete details;
        delete tabs;
        return false;
    }
    m_paneDetails = details;
    m_tabView = tabs;
    setWindowTitle(QString::fromLatin1(kInitialCaption));
    Create({details, tabs}, area);
    resize(kFrameWidth, kFrameHeight);
    const int lower = std::max(0, m_splitter->height() - kUpperPaneHeight - m_splitter->handleWidth());
    m_splitter->setSizes({kUpperPaneHeight, lower});
    details->setFocus();
    return true;
}

QWidget* CFrmStationDetails::MakeClient(const std::vector<CTarnelView*>& views)
{
    m_splitter = new QSplitter(Qt::Vertical);
    m_splitter->setObjectName(QStringLiteral("59648"));  // the first pane's id, 0xE900
    m_splitter->setChildrenCollapsible(false);
    for (CTarnelView* view : views)
        m_splitter->addWidget(view);
    if (!views.empty())
        views.front()->setMinimumHeight(kUpperPaneMinimum);
    m_splitter->setStretchFactor(0, 0);
    if (views.size() > 1)
        m_splitter->setStretchFactor(1, 1);
    return m_splitter;
}

std::vector<std::pair<CDlgEditModeControl*, QString>> CFrmStationDetails::GetEditingPanels(bool withEdits) const
{
    std::vector<std::pair<CDlgEditModeControl*, QString>> panels;
    const auto add = [&](CDlgEditModeControl* panel, const QString& place) {
        if (panel && (withEdits ? panel->HoldsEdits() : panel->IsEditing()))
            panels.emplace_back(panel, place);
    };
    if (m_detailsView)
        add(m_detailsView->GetEditModePanel(), QStringLiteral("Station details"));
    if (m_amPage)
        add(m_amPage->GetEditModePanel(), m_amPage->windowTitle());
    if (m_potPage)
        add(m_potPage->GetEditModePanel(), m_potPage->windowTitle());
    return panels;
}

bool CFrmStationDetails::SettleRunningEdits()
{
    return SettleRunningEdits(nullptr);
}

bool CFrmStationDetails::MayShowStation(CStation* station, unsigned hint)
{
    const CStation* shown = m_detailsView ? m_detailsView->GetStation() : nullptr;
    if (!station || !shown || station == shown || GetEditingPanels().empty())
    {
        m_keptFrom = nullptr;
        return true;
    }
    // The panes after the first under the same announcement follow the
    // answer already given.
    if (station == m_keptFrom)
        return false;
    if (SettleRunningEdits(station))
    {
        m_keptFrom = nullptr;
        // Edits saved or put back announce their own station: the project,
        // its tree and the other windows are brought back to the one asked
        // for.
        CDocTarnelQOV* document = m_detailsView ? m_detailsView->GetDocument() : nullptr;
        if (document && document->GetCurrentStation() != station)
            document->UpdateAllViewsEx(nullptr, hint, station);
        return true;
    }
    // The choice holds for this announcement only: the station asked for
    // again later is asked about again.
    m_keptFrom = station;
    QMetaObject::invokeMethod(this, [this] { m_keptFrom = nullptr; }, Qt::QueuedConnection);
    return false;
}

bool CFrmStationDetails::SettleRunningEdits(const CStation* next)
{
    if (GetEditingPanels().empty())
        return true;
    // A cell being typed into is taken first, as a click elsewhere takes it,
    // so that the question covers every edit.
    for (CDlgStationRecordPageBase* page : {static_cast<CDlgStationRecordPageBase*>(m_amPage),
                                            static_cast<CDlgStationRecordPageBase*>(m_potPage)})
        if (page)
            page->CommitOpenEditors();
    // A panel in edit mode with nothing changed since editing began or was
    // last saved (the second half of a double click on its save) holds no
    // work: it is not asked about.
    const auto panels = GetEditingPanels(true);
    if (panels.empty())
        return true;
    std::string places;
    for (const auto& [panel, place] : panels)
        places += fmt::format("{}{}", places.empty() ? "" : ", ", place.toStdString());
    const CStation* station = m_detailsView ? m_detailsView->GetStation() : nullptr;
    const std::string label = station ? std::string(FormatStationLabelUnmarked(station)) : std::string("the station");
    const std::string question =
        next ? fmt::format("The edits to {0} ({1}) are not saved within the project yet.\n\nSave them within the "
                           "project before the window shows {2}? No puts back what was there before the edits; "
                           "Cancel keeps the window on {0} with the edits.",
                           label, places, std::string(FormatStationLabelUnmarked(next)))
             : fmt::format("The edits to {} ({}) are not saved within the project yet.\n\nSave them within the "
                           "project before the window closes? No puts back what was there before the edits; "
                           "Cancel keeps the window open.",
                           label, places);
    switch (CQtMessageService(this).ShowMessage(question, CIMessageService::Icon::Warning,
                                                CIMessageService::Buttons::YesNoCancel))
    {
    case CIMessageService::Answer::Yes:
        for (const auto& entry : panels)
            entry.first->OnEdit();
        break;
    case CIMessageService::Answer::No:
        for (const auto& entry : panels)
            entry.first->OnCancelEdit();
        break;
    default:
        return false;
    }
    // An edit that could not be put back (its box has said why) keeps the
    // window open.
    return std::none_of(panels.begin(), panels.end(), [](const auto& entry) { return entry.first->IsEditing(); });
}

bool CFrmStationDetails::HoldsUnconfirmedWork() const
{
    return !GetEditingPanels().empty();
}

bool CFrmStationDetails::QueryClose()
{
    return SettleRunningEdits();
}

void CFrmStationDetails::MoveToOtherPane()
{
    if (!m_paneDetails || !m_tabView)
        return;
    const QWidget* focus = QApplication::focusWidget();
    const bool inDetails = focus && (focus == m_paneDetails || m_paneDetails->isAncestorOf(focus));
    if (inDetails)
        m_tabView->setFocus(Qt::OtherFocusReason);
    else
        m_paneDetails->setFocus(Qt::OtherFocusReason);
}
