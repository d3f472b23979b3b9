#include "siteui/DlgCatchmentData.h"

#include "project/DocTarnelQOV.h"
#include "project/ViewHints.h"
#include "siteui/DialogEntryChild.h"
#include "stations/CatchmentDescriptors.h"
#include "stations/Station.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace
{

// Dialog units of the page's font in pixels: a quarter of the average
// character width across, an eighth of the character height down.
int CatchmentUnitsAcross(const QFontMetrics& metrics, int units)
{
    return units * metrics.averageCharWidth() / 4;
}

int CatchmentUnitsDown(const QFontMetrics& metrics, int units)
{
    return units * metrics.height() / 8;
}

// The four descriptors of the 2015 generation, shown only with the 2025
// method year.
bool IsCatchment2015Descriptor(int id)
{
    return id == DescriptorId::kSaar9120 || id == DescriptorId::kFarl2015 || id == DescriptorId::kBfihost19Scaled ||
           id == DescriptorId::kUrbext2015;
}

}  // namespace

CDlgCatchmentData::CDlgCatchmentData() : CTabDialog(kTemplateId)
{
    setObjectName(QString::number(kTemplateId));
    setWindowTitle(QStringLiteral("Catchment Descriptors"));

    // The rows scroll when the page is smaller than the template.
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_rowsArea = new QWidget;
    m_rowsLayout = new QGridLayout(m_rowsArea);
    const QFontMetrics metrics(font());
    const int margin = CatchmentUnitsAcross(metrics, 7);
    m_rowsLayout->setContentsMargins(margin, CatchmentUnitsDown(metrics, 7), margin, margin);
    // Wider apart than the template's 3 units, so that a left row's button
    // does not touch the right row's name.
    m_rowsLayout->setHorizontalSpacing(CatchmentUnitsAcross(metrics, 16));
    m_rowsLayout->setVerticalSpacing(0);
    m_rowsLayout->setColumnMinimumWidth(0, CatchmentUnitsAcross(metrics, kLeftColumnWidthUnits));
    m_rowsLayout->setColumnMinimumWidth(1, CatchmentUnitsAcross(metrics, kRightColumnWidthUnits));
    m_rowsLayout->setColumnStretch(2, 1);
    m_rowsLayout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_scroll->setWidget(m_rowsArea);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scroll);
}

CDlgCatchmentData::~CDlgCatchmentData() = default;

bool CDlgCatchmentData::IsProjectEditable() const
{
    const CDocTarnelQOV* document = GetDocument() ? GetDocument() : GetProjectDocument();
    return document == nullptr || document->GetPoolingGroupCount() == 0;
}

void CDlgCatchmentData::OnInitDialog()
{
    CTabDialog::OnInitDialog();
    if (CDocTarnelQOV* document = GetDocument())
        m_station = document->GetCurrentStation();
    if (m_station)
        FillEntries(m_station);
}

void CDlgCatchmentData::OnUpdate(CIDocView*, unsigned hint, CObject* object)
{
    auto* station = dynamic_cast<CStation*>(object);
    if (station == nullptr || (hint & kRefreshBits) == 0)
        return;
    // A page that shows no station yet takes this one, as does a page that
    // shows another.
    if (station != m_station)
    {
        m_station = station;
        FillEntries(station);
        return;
    }
    // The same station: the rows stay and show the values as they are now
    // (another window may have changed a descriptor).
    for (CDialogEntryChild* entry : m_entries)
        entry->OnInitDialog();
}

void CDlgCatchmentData::FillEntries(CStation* station)
{
    DeleteEntries();
    if (station == nullptr)
        return;
    m_station = station;
    CCatchmentDescriptors* descriptors = station->GetDescriptors();
    if (descriptors == nullptr)
        return;
    const CDocTarnelQOV* document = GetDocument() ? GetDocument() : GetProjectDocument();
    const bool year2025 = document != nullptr && document->GetMethodYear() == CDocTarnelQOV::kMethodYear2025;

    std::vector<CDataValueBase*> shown;
    for (int id : descriptors->GetIds(true))
        if (year2025 || !IsCatchment2015Descriptor(id))
            if (CDataValueBase* value = descriptors->Find(id))
                shown.push_back(value);
    // Rows are counted as they are placed, so the columns never share a cell.
    const int perColumn = std::max(1, RowsPerColumn(static_cast<int>(shown.size())));
    setUpdatesEnabled(false);
    for (int i = 0; i < static_cast<int>(shown.size()); ++i)
        CreateEntry(shown[static_cast<std::size_t>(i)], i / perColumn == 0 ? 0 : 1, i % perColumn);
    setUpdatesEnabled(true);
}

CDialogEntryChild* CDlgCatchmentData::CreateEntry(CDataValueBase* value, int column, int row)
{
    auto* entry = new CDialogEntryChild(m_rowsArea, value, m_station);
    entry->OnInitDialog();
    const QFontMetrics metrics(font());
    entry->setMinimumHeight(std::max(entry->sizeHint().height(), CatchmentUnitsDown(metrics, kRowHeightUnits)));
    m_rowsLayout->addWidget(entry, row, column);
    entry->setEnabled(IsProjectEditable());
    entry->show();
    m_entries.push_back(entry);
    return entry;
}

void CDlgCatchmentData::DeleteEntries()
{
    // Deleted later: a row may be the sender of the update that rebuilds
    // the page.
    for (CDialogEntryChild* entry : m_entries)
    {
        m_rowsLayout->removeWidget(entry);
        entry->hide();
        entry->deleteLater();
    }
    m_entries.clear();
}

void CDlgCatchmentData::EnableEntries(bool enable)
{
    for (CDialogEntryChild* entry : m_entries)
        entry->setEnabled(enable);
}

void CDlgCatchmentData::Refresh(CStation* station, bool repaint)
{
    m_station = station;
    if (station == nullptr || station->GetDescriptors() == nullptr)
    {
        // No rows of a station no longer shown.
        DeleteEntries();
        return;
    }
    setUpdatesEnabled(false);
    FillEntries(station);
    setUpdatesEnabled(repaint);
    update();
}

bool CDlgCatchmentData::GetEntryCell(const CDialogEntryChild* entry, int& column, int& row) const
{
    const int index = m_rowsLayout->indexOf(entry);
    if (index < 0)
        return false;
    int rowSpan = 0;
    int columnSpan = 0;
    m_rowsLayout->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
    return true;
}
