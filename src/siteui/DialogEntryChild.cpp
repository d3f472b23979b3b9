#include "siteui/DialogEntryChild.h"

#include "project/DocTarnelQOV.h"
#include "project/FrameState.h"
#include "project/ViewHints.h"
#include "siteui/DlgEditEntry.h"
#include "siteui/SiteDialogHelpers.h"
#include "stations/CatchmentDescriptors.h"
#include "stations/DataValueBase.h"
#include "stations/Station.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

CDialogEntryChild::CDialogEntryChild(QWidget* parent, CDataValueBase* value, CStation* station)
    : QWidget(parent), m_value(value), m_station(station)
{
    setObjectName(QString::number(kTemplateId));
    m_name = new QLabel(QStringLiteral("UnusedLabel"), this);
    m_name->setObjectName(QStringLiteral("1399"));
    m_valueText = new QLabel(QStringLiteral("UnusedValue"), this);
    m_valueText->setObjectName(QStringLiteral("1400"));
    m_valueText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The descriptor's name and value as the station file has them.
    m_name->setTextFormat(Qt::PlainText);
    m_valueText->setTextFormat(Qt::PlainText);
    m_edit = new QPushButton(QStringLiteral("Edit"), this);
    m_edit->setObjectName(QStringLiteral("1398"));
    m_edit->setAutoDefault(false);

    // The names take one width, wide enough for the longest descriptor
    // name, so that the values of a column start at one place; the value
    // takes the rest up to the button.
    const QFontMetrics metrics = m_name->fontMetrics();
    m_name->setFixedWidth(metrics.horizontalAdvance(QStringLiteral("BFIHOST19scaled")) + 4 * metrics.averageCharWidth());
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_name, 0);
    layout->addWidget(m_valueText, 1);
    layout->addWidget(m_edit, 0);
    connect(m_edit, &QPushButton::clicked, this, &CDialogEntryChild::OnEdit);
}

void CDialogEntryChild::OnInitDialog()
{
    if (!m_value)
        return;
    m_valueText->setText(ToQString(m_value->GetText()));
    m_name->setText(ToQString(m_value->GetName()));
}

QString CDialogEntryChild::GetLabelText() const
{
    return m_name->text();
}

QString CDialogEntryChild::GetValueText() const
{
    return m_valueText->text();
}

void CDialogEntryChild::OnEdit()
{
    if (!m_value)
        return;
    CDlgEditEntry dialog(window(), m_value);
    dialog.Run();
    if (!dialog.IsSaved())
        return;
    m_valueText->setText(ToQString(m_value->GetText()));
    // The station that owns the value, whichever station the document
    // holds as current by now.
    CStation* station = m_station;
    if (!station)
        return;
    // A value now given is no longer missing, as when it is set through the
    // station's descriptors (a station with missing descriptors is left out
    // of pooling).
    if (CCatchmentDescriptors* descriptors = station->GetDescriptors())
        descriptors->ClearMissing(m_value);
    if (CFrameState* state = GetFrameState())
        state->OnStationEdited(station);
    // The echo may rebuild the page's rows, this one with them: nothing of
    // the row is used after it.
    if (CDocTarnelQOV* document = GetProjectDocument())
        document->UpdateAllViewsEx(nullptr, ViewHint::kStationDetails, station);
}
