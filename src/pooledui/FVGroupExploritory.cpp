/*
 * Builds and drives the two regional-test forms of the active pooling group: the heterogeneity
 * read-out and the goodness-of-fit Z values. The shared base lays out the simulations row and the
 * Save and Cancel buttons, keeps Apply enabled only while the typed count differs from the
 * document's, and on Apply stores the count and sends the regional-tests hint with the active
 * group. Each form registers itself in its document slot in OnInitialUpdate, and leaves that slot
 * in its destructor only if it registered. OnUpdate recomputes the group's results under a wait
 * cursor, then turns them into label texts through the core's readout helpers.
 */
#include "pooledui/FVGroupExploritory.h"

#include "controls/ClosingButton.h"
#include "controls/EditInt.h"
#include "controls/FrmTarnelBase.h"
#include "controls/PictureButtons.h"
#include "pooledui/CopyTextToClipboard.h"
#include "pooledui/PooledViewSlots.h"
#include "pooling/GoodnessOfFitResult.h"
#include "pooling/HeterogeneityResult.h"
#include "pooling/PoolingGroup.h"
#include "project/DocTarnelQOV.h"
#include "project/PooledRegionalTestTexts.h"
#include "project/ViewHints.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

// Heterogeneity needs at least two stations' L-moments.
constexpr const char* kTooFewStationsText =
    "The pooling group has fewer than two stations, so its heterogeneity cannot be measured. Add stations to "
    "the group, or build it again with a larger size.";

// Bounds of the simulations edit; 99999 has five digits, which is why the typed length is capped
// at 5.
constexpr int kRegionalMinSimulations = 1;
constexpr int kRegionalMaxSimulations = 99999;
constexpr int kRegionalSimulationsLength = 5;

// The object name is the control id, the same numbers the printing code passes when it looks up
// label texts.
QLabel* MakeRegionalLabel(const QString& text, const char* id)
{
    auto* label = new QLabel(text);
    label->setObjectName(QString::fromLatin1(id));
    return label;
}

// A read-out static, wide enough for "-9999.9999 ".
QLabel* MakeRegionalValue(const char* id)
{
    QLabel* value = MakeRegionalLabel(QString(), id);
    // The 4 pixels of slack keep the widest expected value off the edge, and right alignment gives
    // the four value rows one common right edge.
    value->setMinimumWidth(value->fontMetrics().horizontalAdvance(QStringLiteral("-9999.9999 ")) + 4);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return value;
}

// Read-out texts arrive from the core as std::string.
QString RegionalText(const std::string& text)
{
    return QString::fromStdString(text);
}

// Label and value rows of one measure into the box's grid from row 0.
void AddRegionalMeasureRows(QGridLayout& layout, const char* const (&labels)[4][2], const char* const (&ids)[4],
                            std::array<QLabel*, 4>& values)
{
    // labels[row] holds the caption text and its id; ids[row] is the id of the value label placed
    // beside it in column 1.
    for (int row = 0; row < 4; ++row)
    {
        layout.addWidget(MakeRegionalLabel(QString::fromLatin1(labels[row][0]), labels[row][1]), row, 0);
        values[row] = MakeRegionalValue(ids[row]);
        layout.addWidget(values[row], row, 1);
    }
    // Column 2 takes all spare width, so the caption and value columns keep their natural width;
    // callers then put a fifth widget in row 4, spanning the three columns.
    layout.setColumnStretch(2, 1);
}

}  // namespace

// --- CFVGroupExploritory

CFVGroupExploritory::CFVGroupExploritory(unsigned templateId, QWidget* parent) : CFVNonResizing(templateId, parent)
{
}

// Builds row 0 of the form, spanning the given number of grid columns; both forms pass 1. It
// creates m_simulations and m_apply, so it must run before InitialiseSimulations, ShowSimulations
// or OnApply use them.
void CFVGroupExploritory::AddSimulationsRow(QGridLayout& layout, const char* labelId, int columns)
{
    auto* row = new QHBoxLayout;
    row->addWidget(MakeRegionalLabel(QStringLiteral("Number of simulations"), labelId));
    m_simulations = new CEditInt;
    m_simulations->setObjectName(QStringLiteral("1197"));
    // Six digits' width plus padding leaves room for the five-digit maximum.
    m_simulations->setFixedWidth(m_simulations->fontMetrics().horizontalAdvance(QStringLiteral("999999")) + 12);
    row->addWidget(m_simulations);
    m_apply = new QPushButton(QStringLiteral("Apply"));
    m_apply->setObjectName(QStringLiteral("1398"));
    row->addWidget(m_apply);
    row->addStretch(1);
    auto* copy = new CButtonCopy;
    copy->setObjectName(QStringLiteral("1671"));
    copy->setToolTip(QStringLiteral("Copy to the clipboard"));
    row->addWidget(copy);
    layout.addLayout(row, 0, 0, 1, columns);

    connect(m_simulations, &CEditInt::changed, this, &CFVGroupExploritory::OnSimulationsChanged);
    connect(m_apply, &QPushButton::clicked, this, &CFVGroupExploritory::OnApply);
    // The lambda calls the pure virtual OnCopy, so each form copies its own read-out.
    connect(copy, &QAbstractButton::clicked, this, [this] { OnCopy(); });
}

QWidget* CFVGroupExploritory::MakeClosingButtons(const char* saveId, const char* cancelId)
{
    // A bare widget holds the two buttons so the caller can place them as one grid cell; the
    // stretch pushes them to the right.
    auto* buttons = new QWidget;
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    auto* save = new QPushButton(QStringLiteral("Save"));
    save->setObjectName(QString::fromLatin1(saveId));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    cancel->setObjectName(QString::fromLatin1(cancelId));
    MarkClosingButton(*cancel);
    row->addWidget(save);
    row->addWidget(cancel);
    connect(save, &QPushButton::clicked, this, &CFVGroupExploritory::OnSave);
    connect(cancel, &QPushButton::clicked, this, &CFVGroupExploritory::OnCancel);
    return buttons;
}

// Called from each form's OnInitialUpdate after the form registers. Without a document the range
// and length are still set, but the edit keeps the value it already had.
void CFVGroupExploritory::InitialiseSimulations()
{
    m_simulations->SetRange(kRegionalMinSimulations, kRegionalMaxSimulations);
    m_simulations->setMaxLength(kRegionalSimulationsLength);
    if (const CDocTarnelQOV* document = GetDocument())
        m_simulations->SetValue(document->GetHeterogeneitySimulations());
    // Disabled last, after the value is set, so Apply starts off whatever the edit reported while
    // it was being filled.
    m_apply->setEnabled(false);
}

// Shows the simulation count that a result reports; the document's stored count is left alone.
void CFVGroupExploritory::ShowSimulations(long long count)
{
    m_simulations->SetValue(static_cast<int>(count));
}

void CFVGroupExploritory::OnSimulationsChanged()
{
    const CDocTarnelQOV* document = GetDocument();
    // Apply is enabled only while a document exists and the typed count differs from the stored
    // one. For example, with 500 stored, typing 1000 enables it and typing 500 back disables it.
    m_apply->setEnabled(document && m_simulations->GetTypedValue() != document->GetHeterogeneitySimulations());
}

void CFVGroupExploritory::OnApply()
{
    CDocTarnelQOV* document = GetDocument();
    // An unchanged count sends no hint, so the tests are not recomputed.
    if (document && m_simulations->GetValue() != document->GetHeterogeneitySimulations())
    {
        document->SetHeterogeneitySimulations(m_simulations->GetValue());
        // ShowGroupOfHint(nullptr) supplies the active group, and the regional-tests hint makes
        // the test views recompute with the new count.
        document->UpdateAllViewsEx(nullptr, ViewHint::kRegionalTests, ShowGroupOfHint(nullptr));
    }
    m_apply->setEnabled(false);
}

void CFVGroupExploritory::OnSave()
{
    // Apply runs first, so a changed count is stored and broadcast before the frame closes.
    OnApply();
    PostClose();
}

void CFVGroupExploritory::OnCancel()
{
    PostClose();
}

void CFVGroupExploritory::PostClose()
{
    // The close is queued, so it runs once control is back in the event loop, after the click
    // handler that asked for it has returned. With no parent frame, nothing closes.
    if (CFrmTarnelBase* frame = GetParentFrame())
        QMetaObject::invokeMethod(frame, &QWidget::close, Qt::QueuedConnection);
}

// --- CFVGroupHeterogeneity

CFVGroupHeterogeneity::CFVGroupHeterogeneity(QWidget* parent) : CFVGroupExploritory(kFormId, parent)
{
    // The read-out has no print-out of its own; it prints as a page of the
    // print-all job.
    m_commands.Remove(kCommandPrint);
    // The widgets are built at construction; the document is attached later, in OnInitialUpdate.
    BuildForm();
}

CFVGroupHeterogeneity::~CFVGroupHeterogeneity()
{
    // The view leaves the document slot only if OnInitialUpdate registered it and a document is
    // still present.
    if (CDocTarnelQOV* document = GetDocument(); document && m_registered)
        LeavePooledViewSlot(*document, this, &CDocTarnelQOV::GetGroupHeterogeneityView,
                            &CDocTarnelQOV::SetGroupHeterogeneityView, false);
}

void CFVGroupHeterogeneity::BuildForm()
{
    // Grid rows: 0 simulations, 1 the non-flood-year box, 2 the distance box (H2), 3 the L-CV
    // spread box (H1), 4 Save and Cancel, 5 a stretch that takes the spare height.
    auto* layout = new QGridLayout(GetForm());
    AddSimulationsRow(*layout, "1126", 1);

    m_nonFloodYearsBox = new QCheckBox(QStringLiteral("Non-flood year adjustment"));
    m_nonFloodYearsBox->setObjectName(QStringLiteral("1512"));
    layout->addWidget(m_nonFloodYearsBox, 1, 0);
    // Toggling the box recomputes at once through OnNonFloodYears; there is no Apply step for it.
    connect(m_nonFloodYearsBox, &QCheckBox::toggled, this, &CFVGroupHeterogeneity::OnNonFloodYears);

    // Each entry pairs a caption with its id; kDistanceIds holds the ids of the matching value
    // labels, row for row.
    static constexpr const char* kDistanceLabels[4][2] = {{"Observed average", "1129"},
                                                          {"Simulated mean of average", "1128"},
                                                          {"Simulated S.D. of average", "1130"},
                                                          {"Standardised test value H2", "1131"}};
    static constexpr const char* kDistanceIds[4] = {"1203", "1205", "1207", "1209"};
    auto* distance = new QGroupBox(QStringLiteral("L-CV / L-skewness distance"));
    distance->setObjectName(QStringLiteral("1127"));
    auto* distanceLayout = new QGridLayout(distance);
    AddRegionalMeasureRows(*distanceLayout, kDistanceLabels, kDistanceIds, m_distance);
    m_advice = new QPlainTextEdit;
    m_advice->setObjectName(QStringLiteral("1137"));
    m_advice->setReadOnly(true);
    m_advice->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Three text lines plus frame padding; a longer advice wraps to the widget width and scrolls.
    m_advice->setFixedHeight(m_advice->fontMetrics().lineSpacing() * 3 + 12);
    m_advice->setMinimumWidth(m_advice->fontMetrics().averageCharWidth() * 52);
    distanceLayout->addWidget(m_advice, 4, 0, 1, 3);
    layout->addWidget(distance, 2, 0);

    static constexpr const char* kSpreadLabels[4][2] = {{"Observed", "1133"},
                                                        {"Simulated mean", "1134"},
                                                        {"Simulated S.D.", "1135"},
                                                        {"Standardised test value H1", "1136"}};
    static constexpr const char* kSpreadIds[4] = {"1202", "1204", "1206", "1208"};
    auto* spread = new QGroupBox(QStringLiteral("Standard deviation of L-CV"));
    spread->setObjectName(QStringLiteral("1132"));
    auto* spreadLayout = new QGridLayout(spread);
    AddRegionalMeasureRows(*spreadLayout, kSpreadLabels, kSpreadIds, m_lcvSpread);
    m_classification = new QLineEdit;
    m_classification->setObjectName(QStringLiteral("1138"));
    m_classification->setReadOnly(true);
    spreadLayout->addWidget(m_classification, 4, 0, 1, 3);
    layout->addWidget(spread, 3, 0);

    layout->addWidget(MakeClosingButtons("1424", "1425"), 4, 0);
    layout->setRowStretch(5, 1);
}

void CFVGroupHeterogeneity::OnInitialUpdate()
{
    CFVGroupExploritory::OnInitialUpdate();
    if (CDocTarnelQOV* document = GetDocument())
    {
        // The view registers in the heterogeneity slot before the edit is filled; m_registered
        // tells the destructor whether to leave that slot.
        document->SetGroupHeterogeneityView(this);
        m_registered = true;
    }
    InitialiseSimulations();
}

void CFVGroupHeterogeneity::OnUpdate(CIDocView* sender, unsigned hint, CObject* object)
{
    // IgnoresHint filters hints before even the base class sees them.
    if (IgnoresHint(hint, object))
        return;
    CFVGroupExploritory::OnUpdate(sender, hint, object);
    // Only the heterogeneity hint with a pooling group as its object recomputes; any other hint
    // has already reached the base and stops here.
    if (!(hint & ViewHint::kHeterogeneity) || !dynamic_cast<CPoolingGroup*>(object))
        return;
    CPoolingGroup* group = ShowGroupOfHint(object);
    {
        // The wait cursor lives only for the computation, so it is gone before the labels are
        // filled.
        const CPooledWaitCursor wait;
        // The old result is dropped first, so a missing or too small group leaves m_result empty
        // and ShowResult shows the empty read-out.
        m_result.reset();
        // A null group does not count as too small: it gives the empty read-out without the
        // fewer-than-two-stations text. A group of one station sets the flag and skips
        // GetHeterogeneity.
        m_tooFewStations = group && group->GetStationCount() < 2;
        if (group && !m_tooFewStations)
            m_result = group->GetHeterogeneity(m_nonFloodYears);
    }
    ShowResult();
}

void CFVGroupHeterogeneity::ShowResult()
{
    // MakeHeterogeneityReadout accepts a null result and returns texts for every field; present
    // says whether a result was there.
    const CHeterogeneityReadout readout = MakeHeterogeneityReadout(m_result.get());
    // Without a result, the edit keeps its current count.
    if (readout.present)
        ShowSimulations(readout.simulations);
    for (int i = 0; i < 4; ++i)
    {
        m_lcvSpread[i]->setText(RegionalText(readout.lcvSpread[i]));
        m_distance[i]->setText(RegionalText(readout.distance[i]));
    }
    m_classification->setText(RegionalText(readout.classification));
    m_advice->setPlainText(RegionalText(readout.advice));
    // Set after the readout texts, so for a group of fewer than two stations it replaces the
    // classification and the advice.
    if (m_tooFewStations)
    {
        m_classification->setText(QStringLiteral("Not measured: fewer than two stations"));
        m_advice->setPlainText(QString::fromUtf8(kTooFewStationsText));
    }
}

void CFVGroupHeterogeneity::OnCopy()
{
    std::string text;
    {
        const CPooledWaitCursor wait;
        // The text is built from the same result the labels show, which is null when nothing has
        // been computed.
        text = MakeHeterogeneityClipboardText(m_result.get());
    }
    CopyTextToClipboard(text);
}

void CFVGroupHeterogeneity::OnNonFloodYears()
{
    // OnUpdate reads the stored flag in its next GetHeterogeneity call. Like Apply, this sends the
    // regional-tests hint, so the test views recompute at once with the new flag.
    m_nonFloodYears = m_nonFloodYearsBox->isChecked();
    if (CDocTarnelQOV* document = GetDocument())
        document->UpdateAllViewsEx(nullptr, ViewHint::kRegionalTests, ShowGroupOfHint(nullptr));
}

// --- CFVGroupGoodness

CFVGroupGoodness::CFVGroupGoodness(QWidget* parent) : CFVGroupExploritory(kFormId, parent)
{
    BuildForm();
}

CFVGroupGoodness::~CFVGroupGoodness()
{
    // Both results are released before the view leaves its document slot.
    m_result.reset();
    m_nonFloodYearsResult.reset();
    if (CDocTarnelQOV* document = GetDocument(); document && m_registered)
        LeavePooledViewSlot(*document, this, &CDocTarnelQOV::GetGroupGoodnessView,
                            &CDocTarnelQOV::SetGroupGoodnessView, true);
}

void CFVGroupGoodness::BuildForm()
{
    // Grid rows: 0 simulations, 1 the Z-value box, 2 the note, 3 Save and Cancel, 4 a stretch.
    auto* layout = new QGridLayout(GetForm());
    AddSimulationsRow(*layout, "1164", 1);

    auto* box = new QGroupBox;
    auto* rows = new QGridLayout(box);
    QFont bold = font();
    bold.setBold(true);
    QLabel* fittingHead = MakeRegionalLabel(QStringLiteral("Fitting"), "1163");
    QLabel* valueHead = MakeRegionalLabel(QStringLiteral("Z value"), "1165");
    valueHead->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    fittingHead->setFont(bold);
    valueHead->setFont(bold);
    rows->addWidget(fittingHead, 0, 0);
    rows->addWidget(valueHead, 0, 1);
    // Each row lists its caption id, Z-value id and mark id; the caption ids match the row label
    // ids the printing code reads.
    static constexpr const char* kRowIds[kGoodnessRowCount][3] = {
        {"1166", "1217", "1222"}, {"1167", "1218", "1223"}, {"1168", "1220", "1225"},
        {"1169", "1221", "1226"}, {"1170", "1224", "1227"}, {"1171", "1228", "1229"},
    };
    // Row 0 of the box holds the headings, so distribution row r sits in grid row r + 1, with its
    // caption, Z value and mark in columns 0 to 2.
    for (int row = 0; row < kGoodnessRowCount; ++row)
    {
        rows->addWidget(MakeRegionalLabel(QString::fromLatin1(kGoodnessRowLabels[row]), kRowIds[row][0]), row + 1,
                        0);
        m_values[row] = MakeRegionalValue(kRowIds[row][1]);
        rows->addWidget(m_values[row], row + 1, 1);
        m_marks[row] = MakeRegionalLabel(QString(), kRowIds[row][2]);
        // A mark is at most two asterisks wide.
        m_marks[row]->setMinimumWidth(m_marks[row]->fontMetrics().horizontalAdvance(QStringLiteral("**")));
        rows->addWidget(m_marks[row], row + 1, 2);
    }
    // Column 0 fits the longest caption plus a margin, and column 3 takes the spare width so the
    // three used columns stay together.
    rows->setColumnMinimumWidth(0, box->fontMetrics().horizontalAdvance(QStringLiteral("Gen. Extreme Value")) + 40);
    rows->setColumnStretch(3, 1);
    layout->addWidget(box, 1, 0);

    // The same note that the printing code prints as two centred lines.
    auto* note = new QLabel(QStringLiteral(
        " Lowest absolute Z-value indicates best fit\n\n* Distribution gives an acceptable fit (absolute Z value < "
        "1.645)"));
    layout->addWidget(note, 2, 0);
    layout->addWidget(MakeClosingButtons("1427", "1429"), 3, 0);
    layout->setRowStretch(4, 1);
}

void CFVGroupGoodness::OnInitialUpdate()
{
    CFVGroupExploritory::OnInitialUpdate();
    if (CDocTarnelQOV* document = GetDocument())
    {
        // Same registration order as the heterogeneity view, here in the goodness slot.
        document->SetGroupGoodnessView(this);
        m_registered = true;
    }
    InitialiseSimulations();
}

void CFVGroupGoodness::OnUpdate(CIDocView* sender, unsigned hint, CObject* object)
{
    if (IgnoresHint(hint, object))
        return;
    CFVGroupExploritory::OnUpdate(sender, hint, object);
    auto* group = dynamic_cast<CPoolingGroup*>(object);
    // Unlike the heterogeneity view, this view tests the hint's own object; the value
    // ShowGroupOfHint returns is not used.
    if (!(hint & ViewHint::kGoodness) || !group)
        return;
    ShowGroupOfHint(group);
    {
        const CPooledWaitCursor wait;
        m_result.reset();
        // The group is fitted twice, without and with the non-flood-year adjustment, and the
        // readout builds the six rows from both results.
        m_result = group->GetGoodnessOfFit(false);
        m_nonFloodYearsResult.reset();
        m_nonFloodYearsResult = group->GetGoodnessOfFit(true);
    }
    const CGoodnessReadout readout = MakeGoodnessReadout(m_result.get(), m_nonFloodYearsResult.get());
    // Only a non-negative count is shown; otherwise the edit keeps its value.
    if (readout.simulations >= 0)
        ShowSimulations(readout.simulations);
    for (int row = 0; row < kGoodnessRowCount; ++row)
    {
        m_values[row]->setText(RegionalText(readout.values[row]));
        m_marks[row]->setText(RegionalText(readout.marks[row]));
    }
}

void CFVGroupGoodness::OnCopy()
{
    std::string text;
    {
        const CPooledWaitCursor wait;
        // Either result may be null; the text is built from whatever both hold.
        text = MakeGoodnessClipboardText(m_result.get(), m_nonFloodYearsResult.get());
    }
    CopyTextToClipboard(text);
}
