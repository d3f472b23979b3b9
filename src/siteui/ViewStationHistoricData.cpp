/*
 * Shows one station's historical flood events beside its gauged record and takes the three
 * analysis inputs: the length of the historical period, the perception threshold and REQMIN. Apply
 * checks those inputs, stores them in the station's historic record and refits. Refresh, driven by
 * OnUpdate, loads a station and fills the texts, the edits and the three grids; parameters are
 * fitted before results because FillResultsGrid uses m_parameters. A CSV import changes the screen
 * only when it replaced the events. m_edited marks typed inputs, from which UpdateButtons enables
 * Apply and Reset. QueryClose and MayShowStation settle typed, unapplied inputs through
 * AskAboutUnapplied before the window closes or shows another station.
 */
#include "siteui/ViewStationHistoricData.h"

#include "controls/ColorStatic.h"
#include "controls/EditFloat.h"
#include "controls/EditInt.h"
#include "controls/FileDialogHelper.h"
#include "controls/FrameCaption.h"
#include "controls/FrmTarnelBase.h"
#include "controls/HelpPages.h"
#include "controls/MainFrameLink.h"
#include "controls/PictureButtons.h"
#include "controls/QtMessageService.h"
#include "controls/SpreadGrid.h"
#include "controls/TabDialog.h"
#include "controls/UiHooks.h"
#include "project/DocTarnelQOV.h"
#include "project/IHost.h"
#include "project/ViewHints.h"
#include "text/ExtString.h"
#include "text/InvisibleCharacters.h"
#include "series/HistoricCsvReader.h"
#include "series/HistoricData.h"
#include "series/StationValue.h"
#include "shell/FrmTarnelQOV.h"
#include "stations/IMessageService.h"
#include "stations/Station.h"
#include "stations/StationCaption.h"

#include <fmt/format.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QVBoxLayout>

#include <algorithm>

namespace
{

// Indexed by method number. OnInitialUpdate adds CHistoricData::kMethodCount of these names, with
// each method number as the item's data.
constexpr const char* kHistoricMethodNames[] = {"Systematic", "Method 1a (with flow)", "Method 1b (event only)"};
// The headers and widths are parallel arrays, one entry per column. The blank first column holds
// each method's label, written by FillParameterGrid.
constexpr const char* kHistoricParameterHeaders[] = {" ", "No. Events", "Location", "Scale", "Shape"};
constexpr double kHistoricParameterWidths[] = {20.0, 9.0, 11.0, 11.0, 11.0};
constexpr const char* kHistoricResultHeaders[] = {"Return Period", "Magnitude", "Confidence Intervals"};
constexpr double kHistoricResultWidths[] = {12.0, 11.0, 20.0};
// The joined cell of a failed fit: dark red on pale red.
constexpr std::uint32_t kHistoricErrorBack = 0xFFD0D0;
constexpr std::uint32_t kHistoricErrorText = 0x7F0000;
constexpr const char* kHistoricThresholdMessage = "Perception threshold must be less than historical data flow values.";
// The {} takes the least period from GetHistoricMinimumPeriod.
constexpr const char* kHistoricPeriodMessage = "Historical period may not be less than {} years.";
// This open-failure text and the next are chosen between by IsHistoricCsvFileProblemWorded in
// ImportFile.
constexpr const char* kHistoricOpenMessage = "Can't open file {} , error : {}";
constexpr const char* kHistoricNotRegularMessage = "Can't open file {}: {}.";
constexpr const char* kHistoricImportMessage =
    "There is an issue with your imported data ({}). Please refer to the help text for the correct data format.";
constexpr const char* kHistoricRefusedMessage = "An application error occurred adding the historical values.";
// Takes the line number, the quoted line with invisible characters escaped, and the problem.
constexpr const char* kHistoricStopLine = "Line {}, \"{}\": {}.";
constexpr const char* kHistoricStopFile = "{}.";
constexpr const char* kHistoricNothingImported = "Nothing was imported: the historical data are as they were.";
// The most characters of a line quoted in the import's box.
constexpr int kHistoricQuotedLineLimit = 60;
constexpr const char* kHistoricAfterGaugedMessage =
    "The date of historical records may not be after the start of gauged records on {}, please check your data.";

// The least room of a value label: a date's width, so that the columns stay
// put as values come and go.
int HistoricTextRoom(const QLabel& label)
{
    // A sample date in the label's own font, plus a space of slack.
    return label.fontMetrics().horizontalAdvance(QStringLiteral("00/Mmm/0000 "));
}

// Shows text in a value label, whose least width follows the text, so that
// a narrow window scrolls rather than cut a station's name.
void ShowHistoricText(QLabel& label, const QString& text)
{
    label.setText(text);
    // A name wider than the sample date widens the label; "-" or a date keeps the date's width.
    label.setMinimumWidth(std::max(HistoricTextRoom(label), label.sizeHint().width()));
}

QLabel* AddHistoricText(QGridLayout& layout, int row, const char* label, const char* id, int column = 0)
{
    // "-" is the text used throughout for a value not known.
    auto* text = new QLabel(QStringLiteral("-"));
    text->setObjectName(QString::fromLatin1(id));
    text->setTextFormat(Qt::PlainText);
    text->setMinimumWidth(HistoricTextRoom(*text));
    // The caption goes in column, the value in column + 1, so two pairs can share a row (columns 0
    // and 2).
    layout.addWidget(new QLabel(QString::fromLatin1(label)), row, column);
    layout.addWidget(text, row, column + 1);
    return text;
}

// The box of an import that stopped: which line and what is wrong with it,
// and that nothing was imported.
std::string HistoricImportStopMessage(const HistoricCsvImport& import)
{
    // A refused import has its own wording. Any other stop puts its code in the first sentence.
    const std::string first = import.stopCode == kHistoricCsvRefused
                                  ? std::string(kHistoricRefusedMessage)
                                  : fmt::format(kHistoricImportMessage, import.stopCode);
    const std::string problem = DescribeHistoricCsvStop(import.stopCode, import.stopText);
    std::string where;
    // A positive stopLine means a line was at fault, and that line is quoted. For example, a
    // 75-character line is cut to its first 57 characters plus "...", which makes 60.
    if (import.stopLine > 0)
    {
        QString line = QString::fromStdString(import.stopText);
        if (line.size() > kHistoricQuotedLineLimit)
            line = line.left(kHistoricQuotedLineLimit - 3) + QStringLiteral("...");
        where = fmt::format(kHistoricStopLine, import.stopLine, EscapeInvisibleCharacters(line.toStdString()), problem);
    }
    else if (!problem.empty())
    {
        // The problem as a sentence of its own.
        where = fmt::format(kHistoricStopFile, problem);
        // Only a lowercase ASCII first letter is raised. The format always adds ".", so where is
        // never empty here.
        if (where[0] >= 'a' && where[0] <= 'z')
            where[0] = static_cast<char>(where[0] - 'a' + 'A');
    }
    // With neither a line nor a problem, the middle paragraph is empty.
    return fmt::format("{}\n\n{}\n\n{}", first, where, kHistoricNothingImported);
}

QPushButton* MakeHistoricButton(const char* caption, const char* id)
{
    auto* button = new QPushButton(QString::fromUtf8(caption));
    button->setObjectName(QString::fromLatin1(id));
    return button;
}

void SetHistoricGridColumns(CSpreadGrid& grid, const char* const* headers, const double* widths, int count)
{
    CGridSheetModel& sheet = grid.GetSheet();
    sheet.SetRowLabelsShown(false);
    sheet.SetColumnCount(count);
    // Sheet columns count from 1 and row 0 holds the headers, while the arrays count from 0.
    for (int column = 1; column <= count; ++column)
    {
        sheet.SetColumnWidth(column, widths[column - 1]);
        sheet.SetText(column, 0, headers[column - 1]);
    }
}

// This window writes its dates with "/" between the parts; it formats them
// itself, so that the other windows keep the program's own separator.
constexpr char kHistoricDateSeparator = '/';

QString HistoricText(const std::string& text)
{
    return QString::fromStdString(text);
}

// The width at which a line edit shows the text whole: the text, the edit's
// own margin of 2 pixels a side, its text margins and its frame.
int LineEditWidthFor(const QLineEdit& edit, const QString& text)
{
    constexpr int kLineEditSideMargin = 2;
    QStyleOptionFrame option;
    option.initFrom(&edit);
    option.lineWidth = edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit);
    const QMargins margins = edit.textMargins();
    // The text's advance plus the fixed side margins and the text margins give the contents width;
    // the style then adds the frame.
    const QSize contents(edit.fontMetrics().horizontalAdvance(text) + 2 * kLineEditSideMargin + margins.left() +
                             margins.right(),
                         edit.fontMetrics().height());
    return edit.style()->sizeFromContents(QStyle::CT_LineEdit, &option, contents, &edit).width();
}

// The least width of the REQMIN edit: the room of the default 0.00000001
// with a digit to spare.
int ToleranceRoom(const QLineEdit& edit)
{
    return LineEditWidthFor(edit, QStringLiteral("0.000000000"));
}

// The printf format of REQMIN: eight decimals, or as many more as the value
// needs to read back as itself (0.000000001 must not show as 0.00000000).
// Plain decimals only, as the edit takes them from the keyboard.
std::string ToleranceFormat(double tolerance)
{
    // Tries 8 to 19 decimals and keeps the first whose text reads back equal. For example,
    // 0.00000001 at 8 decimals reads back equal and gives "%.8f". 0.000000001 shows as 0.00000000
    // at 8 decimals, which fails, and gives "%.9f" at 9. If none reads back, "%.20f" is used.
    constexpr int kDecimals = 8;
    constexpr int kMostDecimals = 20;
    for (int decimals = kDecimals; decimals < kMostDecimals; ++decimals)
    {
        CExtString text(fmt::format("{:.{}f}", tolerance, decimals));
        double back = 0.0;
        if (text.GetDouble(back) && back == tolerance)
            return fmt::format("%.{}f", decimals);
    }
    return fmt::format("%.{}f", kMostDecimals);
}

// Shows REQMIN whole, the edit widened for it where it must be (never
// below ToleranceRoom).
void ShowTolerance(CEditFloat& edit, double tolerance)
{
    edit.SetValue(tolerance, ToleranceFormat(tolerance).c_str());
    // The text just shown sets the width, so a value with many decimals widens the edit.
    edit.setMinimumWidth(std::max(ToleranceRoom(edit), LineEditWidthFor(edit, edit.text())));
}

} // namespace

CViewStationHistoricData::CViewStationHistoricData(QWidget* parent) : CViewBaseForm(kFormId, parent)
{
    // Cut only copies: every grid built here is read-only.
    m_commands.Add(CFVNonResizing::kCommandCopy, [] { CopyFocusedGrid(); });
    m_commands.Add(CFVNonResizing::kCommandCut, [] { CopyFocusedGrid(); });
    BuildForm();
}

void CViewStationHistoricData::BuildForm()
{
    QWidget* form = GetForm();
    // Two columns, so that the form fits the height of a small screen: the
    // station, its records, the events and the inputs on the left; the fits
    // and the design flows on the right.
    auto* layout = new QHBoxLayout(form);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(6);
    auto* left = new QVBoxLayout;
    left->setSpacing(6);
    layout->addLayout(left);

    // Station, gauged record and historical period.
    auto* details = new QGroupBox(QStringLiteral("Station details"));
    auto* detailsLayout = new QGridLayout(details);
    // The numbers become object names, which GetFieldText looks labels up by; GetFieldText(1544),
    // for example, reads the station number's label.
    m_number = AddHistoricText(*detailsLayout, 0, "Number:", "1544");
    m_name = AddHistoricText(*detailsLayout, 1, "Name:", "1545");
    m_location = AddHistoricText(*detailsLayout, 2, "Location:", "1546");
    detailsLayout->setColumnStretch(1, 1);
    left->addWidget(details);
    auto* records = new QHBoxLayout;
    auto* gauged = new QGroupBox(QStringLiteral("Gauged records"));
    auto* gaugedLayout = new QGridLayout(gauged);
    m_gaugedStart = AddHistoricText(*gaugedLayout, 0, "Start:", "1555");
    m_gaugedEnd = AddHistoricText(*gaugedLayout, 1, "End:", "1558");
    gaugedLayout->setColumnStretch(1, 1);
    records->addWidget(gauged, 1);
    auto* historic = new QGroupBox(QStringLiteral("Historical records"));
    auto* historicLayout = new QGridLayout(historic);
    m_historicStartText = AddHistoricText(*historicLayout, 0, "Start:", "1560");
    m_historicEndText = AddHistoricText(*historicLayout, 1, "End:", "1561");
    historicLayout->setColumnStretch(1, 1);
    records->addWidget(historic, 1);
    left->addLayout(records);

    // The events and the inputs of the analysis; the events' grid takes the
    // height the column has left.
    auto* eventsTop = new QHBoxLayout;
    m_import = MakeHistoricButton("Import data", "1547");
    m_import->setToolTip(QStringLiteral("Import historical data from CSV file"));
    eventsTop->addWidget(m_import);
    eventsTop->addWidget(new QLabel(QStringLiteral("Number of events:")));
    m_eventCount = new QLabel(QStringLiteral("0"));
    m_eventCount->setObjectName(QStringLiteral("1554"));
    eventsTop->addWidget(m_eventCount);
    eventsTop->addStretch(1);
    left->addLayout(eventsTop);
    m_values = new CSpreadGrid;
    m_values->setObjectName(QStringLiteral("1550"));
    m_values->SetReadOnly(true);
    static constexpr const char* kValueHeaders[] = {"Event date", "Flow m³/s"};
    static constexpr double kValueWidths[] = {13.0, 11.0};
    // Only events that are historic values fill this grid, one row each (see FillValuesGrid).
    SetHistoricGridColumns(*m_values, kValueHeaders, kValueWidths, 2);
    m_values->GetSheet().SetVisibleRows(8);
    left->addWidget(m_values, 1);

    auto* inputs = new QGroupBox(QStringLiteral("Analysis inputs"));
    auto* inputsLayout = new QGridLayout(inputs);
    m_periodEdit = new CEditInt;
    m_periodEdit->setObjectName(QStringLiteral("1556"));
    m_thresholdEdit = new CEditFloat;
    m_thresholdEdit->setObjectName(QStringLiteral("1553"));
    m_toleranceEdit = new CEditFloat;
    m_toleranceEdit->setObjectName(QStringLiteral("1557"));
    m_toleranceEdit->setMinimumWidth(ToleranceRoom(*m_toleranceEdit));
    // One row per input: its caption, its edit and its unit.
    const struct
    {
        const char* label;
        QLineEdit* edit;
        const char* unit;
    } inputRows[] = {{"Length of historical period:", m_periodEdit, "years"},
                     {"Perception threshold:", m_thresholdEdit, "m³/s"},
                     {"REQMIN", m_toleranceEdit, ""}};
    int row = 0;
    for (const auto& input : inputRows)
    {
        inputsLayout->addWidget(new QLabel(QString::fromUtf8(input.label)), row, 0);
        inputsLayout->addWidget(input.edit, row, 1);
        inputsLayout->addWidget(new QLabel(QString::fromUtf8(input.unit)), row, 2);
        // textEdited comes from the user's typing, not from setText, so filling an edit from code
        // does not mark the inputs as edited.
        connect(input.edit, &QLineEdit::textEdited, this, [this] { OnEditChanged(); });
        ++row;
    }
    auto* inputButtons = new QHBoxLayout;
    m_apply = MakeHistoricButton("Apply", "1585");
    m_reset = MakeHistoricButton("Reset", "1446");
    // What Apply waits for, while it is off with inputs typed.
    m_applyNeeds = new QLabel;
    m_applyNeeds->setObjectName(QStringLiteral("applyNeeds"));
    m_applyNeeds->setTextFormat(Qt::PlainText);
    m_applyNeeds->setWordWrap(true);
    // It takes the room left of the buttons and never widens the column;
    // its two lines are kept when it is hidden, so that the form keeps its
    // height as it comes and goes.
    QSizePolicy needsPolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    needsPolicy.setRetainSizeWhenHidden(true);
    m_applyNeeds->setSizePolicy(needsPolicy);
    // Two lines of the label's font, fixed, whatever the note's length.
    m_applyNeeds->setFixedHeight(2 * m_applyNeeds->fontMetrics().lineSpacing());
    m_applyNeeds->hide();
    inputButtons->addWidget(m_applyNeeds, 1);
    inputButtons->addStretch(0);
    inputButtons->addWidget(m_apply);
    inputButtons->addWidget(m_reset);
    // The buttons' row goes below the last input and spans all three columns.
    inputsLayout->addLayout(inputButtons, row, 0, 1, 3);
    left->addWidget(inputs);

    // The fits and the design flows.
    auto* results = new QGroupBox(QStringLiteral("Results"));
    auto* resultsLayout = new QVBoxLayout(results);
    m_parameterGrid = new CSpreadGrid;
    m_parameterGrid->setObjectName(QStringLiteral("1559"));
    m_parameterGrid->SetReadOnly(true);
    SetHistoricGridColumns(*m_parameterGrid, kHistoricParameterHeaders, kHistoricParameterWidths, 5);
    // One row per method: FillParameterGrid writes method m on row m + 1.
    m_parameterGrid->GetSheet().SetRowCount(3);
    m_parameterGrid->GetSheet().SetVisibleRows(3);
    resultsLayout->addWidget(m_parameterGrid);

    auto* stored = new QGridLayout;
    m_storedThreshold = AddHistoricText(*stored, 0, "Perception threshold:", "1586");
    // The second pair shares row 0 in columns 2 and 3.
    m_storedPeriod = AddHistoricText(*stored, 0, "Length of historical period:", "1587", 2);
    stored->addWidget(new QLabel(QStringLiteral("Analysis method")), 1, 0);
    m_methods = new QComboBox;
    m_methods->setObjectName(QStringLiteral("1563"));
    m_methods->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    stored->addWidget(m_methods, 1, 1, 1, 3, Qt::AlignLeft);
    stored->setColumnStretch(4, 1);
    resultsLayout->addLayout(stored);

    auto* lower = new QHBoxLayout;
    m_results = new CSpreadGrid;
    m_results->setObjectName(QStringLiteral("1091"));
    m_results->SetReadOnly(true);
    SetHistoricGridColumns(*m_results, kHistoricResultHeaders, kHistoricResultWidths, 3);
    m_results->GetSheet().SetVisibleRows(8);
    lower->addWidget(m_results, 1);
    auto* buttons = new QVBoxLayout;
    m_frequency = MakeHistoricButton("Frequency Curve", "1562");
    m_timeSeries = MakeHistoricButton("Time Series Graph", "1568");
    m_standardise = MakeHistoricButton("Standardise", "1567");
    m_confidence = new QCheckBox(QStringLiteral("Show confidence intervals"));
    m_confidence->setObjectName(QStringLiteral("1512"));
    for (QPushButton* button : {m_frequency, m_timeSeries, m_standardise})
        buttons->addWidget(button);
    buttons->addWidget(m_confidence);
    buttons->addStretch(1);
    auto* help = new CButtonHelp;
    help->setObjectName(QStringLiteral("1597"));
    buttons->addWidget(help, 0, Qt::AlignRight);
    lower->addLayout(buttons);
    resultsLayout->addLayout(lower, 1);
    m_warning = new CColorStatic;
    m_warning->setObjectName(QStringLiteral("1593"));
    m_warning->setWordWrap(true);
    m_warning->hide();
    resultsLayout->addWidget(m_warning);
    layout->addWidget(results, 1);

    connect(m_import, &QPushButton::clicked, this, [this] { OnImportData(); });
    connect(m_apply, &QPushButton::clicked, this, [this] { OnApply(); });
    connect(m_reset, &QPushButton::clicked, this, [this] { OnReset(); });
    connect(m_methods, &QComboBox::activated, this, [this](int index) { OnMethodChanged(index); });
    connect(m_confidence, &QCheckBox::clicked, this, [this] { OnShowConfidenceIntervals(); });
    connect(m_frequency, &QPushButton::clicked, this, [this] { OnFrequencyCurve(); });
    connect(m_timeSeries, &QPushButton::clicked, this, [this] { OnTimeSeriesGraph(); });
    connect(m_standardise, &QPushButton::clicked, this, [this] { OnStandardise(); });
    connect(help, &QPushButton::clicked, this, [this] { OnHelp(); });
    // Both stay off until an input is typed; UpdateButtons sets them from then on.
    m_apply->setEnabled(false);
    m_reset->setEnabled(false);
}

void CViewStationHistoricData::OnInitialUpdate()
{
    // The base update runs before the method list and the results rows are set.
    CViewBaseForm::OnInitialUpdate();
    m_methods->clear();
    for (int method = 0; method < CHistoricData::kMethodCount; ++method)
        m_methods->addItem(QString::fromLatin1(kHistoricMethodNames[method]), method);
    if (const CDocTarnelQOV* document = GetDocument())
        m_methods->setCurrentIndex(document->GetHistoricChartOption());
    // The same dark red as the text of a failed fit.
    m_warning->SetTextColor(QColor(127, 0, 0));
    // One row for each of the project's return periods.
    const int periods = GetDocument() ? static_cast<int>(GetDocument()->GetReturnPeriodList().size()) : 0;
    m_results->GetSheet().SetRowCount(periods);
    // The design flows of every return period show without scrolling.
    m_results->GetSheet().SetVisibleRows(std::max(periods, 1));
    m_results->updateGeometry();
    // The frame grows to the form once the results rows have set its height.
    GrowFrameToForm();
}

void CViewStationHistoricData::OnUpdate(CIDocView* sender, unsigned hint, CObject* object)
{
    // A save leaves the caption without its mark of changes not saved.
    if (hint & ViewHint::kStationSaved)
        UpdateFrameTitle();
    // Other hints stop here and leave the station shown.
    if (!(hint & (ViewHint::kStationDetails | ViewHint::kSiteStandardisation)))
        return;
    auto* station = dynamic_cast<CStation*>(object);
    // Inputs typed and not applied are settled before another station is
    // shown; Cancel keeps the window on its station with them.
    if (station && m_station && station != m_station && !MayShowStation(*station, hint))
        return;
    CViewBaseForm::OnUpdate(sender, hint, object);
    if (station)
        Refresh(*station);
}

// The view prints nothing itself.
bool CViewStationHistoricData::OnPreparePrinting(CPrintInfo&)
{
    return false;
}

QString CViewStationHistoricData::GetFieldText(int id) const
{
    const QLabel* label = GetForm()->findChild<QLabel*>(QString::number(id));
    return label ? label->text() : QString();
}

double CViewStationHistoricData::EditNumber(const QLineEdit& edit)
{
    // Text that does not read as a number counts as 0, so it fails each "above 0" check in
    // MissingInputs.
    CExtString text(edit.text().toStdString());
    double value = 0.0;
    return text.GetDouble(value) ? value : 0.0;
}

void CViewStationHistoricData::Refresh(CStation& station)
{
    // The station shown again keeps the inputs typed and not applied.
    const bool keepTyped = m_station == &station && HoldsUnconfirmedWork();
    if (!keepTyped)
        m_edited = false;
    // Repaints stay off while the labels and grids fill, then one update repaints the whole form.
    setUpdatesEnabled(false);
    m_station = &station;
    const CHistoricData& record = *station.GetHistoricData();
    // A period not set (0 or below) leaves the edit as it was.
    if (record.GetPeriodYears() > 0 && !keepTyped)
        m_periodEdit->SetValue(record.GetPeriodYears());
    // The gauged period is needed by WriteTexts and ComputeHistoricPeriod, so it is read first.
    m_gauged = GetHistoricGaugedPeriod(station);
    UpdateFrameTitle();
    WriteTexts();
    UpdateButtons();
    // Reads the period edit, which was just set from the record or kept as typed.
    ComputeHistoricPeriod();
    if (!keepTyped)
        FillEditsFromRecord();
    // The parameters are fitted before the results, which are computed from m_parameters.
    FillValuesGrid();
    FillParameterGrid();
    FillResultsGrid();
    setUpdatesEnabled(true);
    update();
}

void CViewStationHistoricData::UpdateFrameTitle()
{
    CFrmTarnelBase* frame = GetParentFrame();
    const CDocTarnelQOV* document = GetDocument();
    if (!frame || !document || !m_station)
        return;
    const SStationCaption caption = FormatStationCaption("Station historical data - ", *m_station);
    SetFrameCaption(*frame, HistoricText(caption.shown), HistoricText(caption.printed));
}

void CViewStationHistoricData::WriteTexts()
{
    if (!m_station)
        return;
    const CHistoricData& record = *m_station->GetHistoricData();
    ShowHistoricText(*m_number, HistoricText(fmt::format("{}", m_station->GetNumber())));
    ShowHistoricText(*m_name, HistoricText(m_station->GetName()));
    ShowHistoricText(*m_location, HistoricText(m_station->GetLocation()));
    // Counts only the historic values, as FillValuesGrid lists them.
    m_eventCount->setText(HistoricText(fmt::format("{}", record.GetValueCount(CBaseRecord::kCountHistoric, 1, 0))));
    ShowHistoricText(*m_gaugedStart, m_gauged.known
                                         ? HistoricText(m_gauged.start.Format(CDate::kStyleDay2MonYear, kHistoricDateSeparator))
                                         : QStringLiteral("-"));
    ShowHistoricText(*m_gaugedEnd, m_gauged.known ? HistoricText(m_gauged.end.Format(CDate::kStyleDay2MonYear, kHistoricDateSeparator))
                                                  : QStringLiteral("-"));
    // A threshold or period not set, 0 or below, shows as "-".
    m_storedThreshold->setText(record.GetPerceptionThreshold() > 0.0f
                                   ? HistoricText(fmt::format("{:.2f}", record.GetPerceptionThreshold()))
                                   : QStringLiteral("-"));
    m_storedPeriod->setText(record.GetPeriodYears() > 0 ? HistoricText(fmt::format("{}", record.GetPeriodYears()))
                                                        : QStringLiteral("-"));
}

std::vector<std::string> CViewStationHistoricData::MissingInputs() const
{
    std::vector<std::string> missing;
    // A missing station and a record without events both need an import.
    if (!m_station || m_station->GetHistoricData()->GetValueCount(CBaseRecord::kCountAll, 1, 0) <= 0)
        missing.emplace_back("historical events (Import data)");
    // Written as !(x > 0) so that NaN also counts as missing.
    if (!(EditNumber(*m_periodEdit) > 0.0))
        missing.emplace_back("a length of historical period above 0 years");
    if (!(EditNumber(*m_thresholdEdit) > 0.0))
        missing.emplace_back("a perception threshold above 0 m³/s");
    if (!(EditNumber(*m_toleranceEdit) > 0.0))
        missing.emplace_back("a REQMIN above 0");
    return missing;
}

std::string CViewStationHistoricData::DescribeMissingInputs() const
{
    const std::vector<std::string> missing = MissingInputs();
    if (missing.empty())
        return {};
    std::string joined;
    // Joins with ", " and a final " and ". For example, three gaps give "Apply needs a, b and c."
    for (std::size_t i = 0; i < missing.size(); ++i)
        joined += fmt::format("{}{}", i == 0 ? "" : i + 1 == missing.size() ? " and " : ", ", missing[i]);
    return fmt::format("Apply needs {}.", joined);
}

void CViewStationHistoricData::UpdateButtons()
{
    const std::string needs = DescribeMissingInputs();
    // Apply needs typed inputs and nothing missing; Reset needs only typed inputs.
    m_apply->setEnabled(m_edited && needs.empty());
    m_reset->setEnabled(m_edited);
    m_applyNeeds->setText(HistoricText(needs));
    // The note shows only with typed inputs that Apply cannot take yet.
    m_applyNeeds->setVisible(m_edited && !needs.empty());
    WriteTexts();
}

void CViewStationHistoricData::ComputeHistoricPeriod()
{
    // Truncated: an edit holding 150.7 gives 150 years.
    const int years = static_cast<int>(EditNumber(*m_periodEdit));
    // Dates show only for a positive period and a station; otherwise both show "-".
    m_historicPeriodShown = years > 0 && m_station;
    if (m_station)
        GetHistoricPeriod(m_gauged, *m_station->GetHistoricData(), years, m_historicStart, m_historicEnd);
    ShowHistoricText(*m_historicStartText,
                     m_historicPeriodShown ? HistoricText(m_historicStart.Format(CDate::kStyleDay2MonYear, kHistoricDateSeparator)) : QStringLiteral("-"));
    ShowHistoricText(*m_historicEndText,
                     m_historicPeriodShown ? HistoricText(m_historicEnd.Format(CDate::kStyleDay2MonYear, kHistoricDateSeparator)) : QStringLiteral("-"));
}

void CViewStationHistoricData::FillEditsFromRecord()
{
    const CHistoricData& record = *m_station->GetHistoricData();
    // A record without events leaves the edits as they are.
    if (record.GetValueCount(CBaseRecord::kCountAll, 1, 0) <= 0)
        return;
    if (record.GetPerceptionThreshold() > 0.0f)
        m_thresholdEdit->SetValueFloat(record.GetPerceptionThreshold(), "%g");
    ShowTolerance(*m_toleranceEdit, record.GetTolerance());
}

void CViewStationHistoricData::FillValuesGrid()
{
    CGridSheetModel& sheet = m_values->GetSheet();
    sheet.SetRedraw(false);
    // The grid is cleared, then grown one row per historic value. The final SetRowCount trims it
    // to the count found, so no historic values leave no rows.
    sheet.ClearAll(CGridRange::All());
    int row = 0;
    for (const auto& value : m_station->GetHistoricData()->GetValues())
    {
        if (!value->IsHistoric())
            continue;
        ++row;
        if (sheet.GetRowCount() < row)
            sheet.SetRowCount(row);
        sheet.SetText(1, row, std::string(value->GetDate().Format(CDate::kStyleDay2MonYear, kHistoricDateSeparator)));
        // A flow of 0 or below shows as a blank cell.
        sheet.SetText(2, row, value->GetValue() > 0.0f ? fmt::format("{:0.3f}", value->GetValue()) : std::string());
    }
    sheet.SetRowCount(row);
    sheet.SetRedraw(true);
}

void CViewStationHistoricData::FillParameterGrid()
{
    CDocTarnelQOV* document = GetDocument();
    if (!document || !m_station)
        return;
    {
        // The wait notice covers the fit only and ends before the grid is filled.
        CHostWaitScope wait(document->GetHost(), HostWaitNotice::None);
        m_parameters = FitHistoricParameterRows(*document, *m_station);
    }
    CGridSheetModel& sheet = m_parameterGrid->GetSheet();
    sheet.SetRedraw(false);
    sheet.ClearAll(CGridRange::All());
    for (const HistoricParameterRow& parameters : m_parameters)
    {
        const int row = parameters.method + 1;
        sheet.SetText(1, row, parameters.label);
        // A method not fitted shows only its label; any joined cell left from a failed fit is
        // split again.
        if (!parameters.fitted)
        {
            sheet.RemoveCellSpans(CGridRange{3, row, 5, row});
            continue;
        }
        // The systematic row shows no event count.
        if (parameters.method != CHistoricData::kMethodSystematic)
            sheet.SetText(2, row, fmt::format("{}", parameters.events));
        const std::vector<std::string> cells = FormatHistoricParameterCells(parameters);
        // Three cells are location, scale and shape. Anything else is a message whose first cell
        // spans columns 3 to 5 in the error colours.
        if (cells.size() == 3)
        {
            sheet.RemoveCellSpans(CGridRange{3, row, 5, row});
            for (int column = 3; column <= 5; ++column)
                sheet.SetText(column, row, cells[static_cast<std::size_t>(column - 3)]);
        }
        else
        {
            const CGridRange joined{3, row, 5, row};
            sheet.AddCellSpan(joined);
            sheet.SetBackColour(joined, kHistoricErrorBack);
            sheet.SetTextColour(joined, kHistoricErrorText);
            sheet.SetText(3, row, cells.front());
        }
    }
    sheet.SetRedraw(true);
}

void CViewStationHistoricData::FillResultsGrid()
{
    CDocTarnelQOV* document = GetDocument();
    if (!document || !m_station)
        return;
    HistoricResults results;
    {
        CHostWaitScope wait(document->GetHost(), HostWaitNotice::None);
        results = CalcHistoricResults(*document, *m_station, m_parameters);
    }
    // A nonzero status shows the trimmed warning; 0 hides it.
    m_growthStatus = results.status;
    m_warning->setText(HistoricText(results.warning).trimmed());
    m_warning->setVisible(results.status != 0);
    CGridSheetModel& sheet = m_results->GetSheet();
    sheet.SetRedraw(false);
    sheet.ClearTexts(CGridRange::All());
    // The row count follows the results, one row per return period computed.
    sheet.SetRowCount(static_cast<int>(results.rows.size()));
    for (std::size_t i = 0; i < results.rows.size(); ++i)
    {
        const int row = static_cast<int>(i) + 1;
        sheet.SetText(1, row, results.rows[i].period);
        sheet.SetText(2, row, results.rows[i].magnitude);
        sheet.SetText(3, row, results.rows[i].interval);
    }
    sheet.SetRedraw(true);
}

void CViewStationHistoricData::OnEditChanged()
{
    // Whatever is typed, a number or not, is the user's until applied or
    // put back.
    m_edited = true;
    UpdateButtons();
}

void CViewStationHistoricData::ShowPlainMessage(const std::string& text)
{
    CDocTarnelQOV* document = GetDocument();
    // The document's message service is used when there is one; otherwise a plain box with the
    // service's caption.
    if (CIMessageService* messages = document ? document->GetMessageService() : nullptr)
        messages->ShowMessage(text, CIMessageService::Icon::None, CIMessageService::Buttons::Ok);
    else
        CUiHooks::MessageBox(this, HistoricText(text), QString::fromLatin1(CIMessageService::kCaption),
                             QMessageBox::NoIcon, QMessageBox::Ok);
}

void CViewStationHistoricData::OnImportData()
{
    CFileDialogHelper dialog(true, FileTypeMask::kCsv, this);
    // One CSV file at a time; a DoModal result of 1 with a file chosen starts the import.
    dialog.SetMultiSelect(0);
    if (dialog.DoModal() == 1 && dialog.GetFileCount() > 0)
        ImportFile(dialog.GetFilePath(0));
}

void CViewStationHistoricData::ImportFile(const std::string& path)
{
    if (!m_station)
        return;
    CHistoricData& record = *m_station->GetHistoricData();
    // The import writes into the station's record. The flags below are checked in turn, and each
    // failure returns before the screen changes.
    const HistoricCsvImport import = ImportHistoricCsvEvents(m_gauged, path, record);
    if (!import.opened)
    {
        // The record stays as it was.
        ShowPlainMessage(IsHistoricCsvFileProblemWorded(import.fileError)
                             ? fmt::format(kHistoricNotRegularMessage, path, import.fileProblem)
                             : fmt::format(kHistoricOpenMessage, path, import.fileError));
        return;
    }
    if (import.refused)
    {
        // Nothing changes: the record, its inputs and the results stay.
        ShowPlainMessage(fmt::format(kHistoricAfterGaugedMessage,
                                     std::string(m_gauged.start.Format(CDate::kStyleDay2MonYear, kHistoricDateSeparator))));
        return;
    }
    if (!import.replaced)
    {
        // A file that stopped, or holds no events, changes nothing: the
        // events, the period and the inputs stay as they were.
        ShowPlainMessage(HistoricImportStopMessage(import));
        return;
    }
    // The period edit takes the record's period after the events are replaced.
    m_periodEdit->SetValue(record.GetPeriodYears());
    // The imported events go into the project file with the next save.
    if (CDocTarnelQOV* document = GetDocument())
        document->SetModifiedFlag();
    // The period dates, the edits from the record, the events and a new fit follow the new events.
    ComputeHistoricPeriod();
    FillEditsFromRecord();
    FillValuesGrid();
    FillParameterGrid();
    WriteTexts();
    UpdateFrameTitle();
}

void CViewStationHistoricData::OnApply()
{
    if (!m_station)
        return;
    CHistoricData& record = *m_station->GetHistoricData();
    const double threshold = EditNumber(*m_thresholdEdit);
    // Both checks run before anything is stored, so a refused input leaves the record and m_edited
    // as they were.
    if (!IsHistoricThresholdBelowFlows(record, threshold))
    {
        ShowPlainMessage(kHistoricThresholdMessage);
        m_thresholdEdit->setFocus();
        return;
    }
    const int period = static_cast<int>(EditNumber(*m_periodEdit));
    // For example, a minimum of 120 with 100 typed shows "Historical period may not be less than
    // 120 years." and puts the focus on the period.
    const int minimum = GetHistoricMinimumPeriod(m_gauged, record);
    if (period < minimum)
    {
        ShowPlainMessage(fmt::format(kHistoricPeriodMessage, minimum));
        m_periodEdit->setFocus();
        return;
    }
    record.SetPerceptionThreshold(static_cast<float>(threshold));
    // A period or REQMIN of 0 or below leaves the stored value unchanged.
    if (period > 0)
        record.SetPeriodYears(period);
    const double tolerance = EditNumber(*m_toleranceEdit);
    if (tolerance > 0.0)
        record.SetTolerance(tolerance);
    record.SetModified(1);
    // Period dates, then the fit, then the results, since each uses the one before.
    ComputeHistoricPeriod();
    FillParameterGrid();
    FillResultsGrid();
    // Cleared before UpdateButtons, so Apply and Reset go off together.
    m_edited = false;
    UpdateButtons();
    if (CDocTarnelQOV* document = GetDocument())
    {
        document->SetModifiedFlag();
        // The station's chart windows redraw with the new inputs.
        document->UpdateAllViewsEx(nullptr, ViewHint::kStationCharts, m_station);
    }
    UpdateFrameTitle();
}

void CViewStationHistoricData::OnReset()
{
    if (!m_station)
        return;
    const CHistoricData& record = *m_station->GetHistoricData();
    // Each edit gets the stored value in the form UnappliedInputNames compares against; unset
    // values leave the edit empty.
    ShowTolerance(*m_toleranceEdit, record.GetTolerance());
    if (record.GetPerceptionThreshold() > 0.0f)
        m_thresholdEdit->SetValueFloat(record.GetPerceptionThreshold(), "%g");
    else
        m_thresholdEdit->clear();
    if (record.GetPeriodYears() > 0)
        m_periodEdit->SetValue(record.GetPeriodYears());
    else
        m_periodEdit->clear();
    // The stored values are back: nothing is left to apply or put back.
    m_edited = false;
    ComputeHistoricPeriod();
    UpdateButtons();
}

void CViewStationHistoricData::OnMethodChanged(int index)
{
    CDocTarnelQOV* document = GetDocument();
    if (!document)
        return;
    // Only the results are refilled: the method chooses among the fits already made.
    document->SetHistoricChartOption(index);
    FillResultsGrid();
}

void CViewStationHistoricData::OnShowConfidenceIntervals()
{
    m_showConfidence = m_confidence->isChecked();
    CDocTarnelQOV* document = GetDocument();
    // A setting already matching the check box changes nothing and sends no hint.
    if (!document || (document->GetHistoricChartSetting() != 0) == m_showConfidence)
        return;
    document->SetHistoricChartSetting(m_showConfidence ? 1 : 0);
    document->UpdateAllViewsEx(nullptr, ViewHint::kStationCharts, m_station);
}

void CViewStationHistoricData::OnFrequencyCurve()
{
    if (auto* main = dynamic_cast<CFrmTarnelQOV*>(GetMainFrameLink()))
        main->OnHistoricFrequencyGraph();
}

void CViewStationHistoricData::OnTimeSeriesGraph()
{
    if (auto* main = dynamic_cast<CFrmTarnelQOV*>(GetMainFrameLink()))
        main->OnHistoricTimeSeriesGraph();
}

void CViewStationHistoricData::OnStandardise()
{
    // Without the main frame, the document runs the standardisation.
    if (auto* main = dynamic_cast<CFrmTarnelQOV*>(GetMainFrameLink()))
        main->OnHistoricStandardise();
    else if (CDocTarnelQOV* document = GetDocument())
        document->OnHistoricStandardise();
}

void CViewStationHistoricData::OnHelp()
{
    ShowHelpPage(kHelpPage);
}

// --- The close question

namespace
{

// Takes the input names, the station label and "is" or "are".
constexpr const char* kUnappliedQuestion =
    "The {} typed for {} {} not applied yet.\n\nApply before the window closes? No puts back the stored "
    "values; Cancel keeps the window open.";
// The same before the window shows another station.
constexpr const char* kUnappliedSwitchQuestion =
    "The {0} typed for {1} {2} not applied yet.\n\nApply before the window shows {3}? No puts back the stored "
    "values; Cancel keeps the window on {1} with them.";
// The answer Yes while Apply cannot take the inputs.
constexpr const char* kUnappliedMissing =
    "The inputs typed for {} cannot be applied yet: {}\n\nType what is missing and apply, or answer No to put back "
    "the stored values.";

// The same reading as EditNumber, for a text rather than an edit.
double NumberOfText(const QString& text)
{
    CExtString number(text.toStdString());
    double value = 0.0;
    return number.GetDouble(value) ? value : 0.0;
}

}  // namespace

std::string CViewStationHistoricData::UnappliedInputNames() const
{
    if (!m_station)
        return {};
    const CHistoricData& record = *m_station->GetHistoricData();
    std::vector<const char*> names;
    // A period not set (stored as -1 or 0) shows as an empty edit.
    if (static_cast<int>(EditNumber(*m_periodEdit)) != std::max(record.GetPeriodYears(), 0))
        names.push_back("length of the historical period");
    // The threshold shows with six figures: the stored value as shown.
    const double threshold = record.GetPerceptionThreshold() > 0.0f
                                 ? NumberOfText(FormatNumber("%g", "%g", record.GetPerceptionThreshold()))
                                 : 0.0;
    if (EditNumber(*m_thresholdEdit) != threshold)
        names.push_back("perception threshold");
    // Compared exactly; ShowTolerance writes a text that reads back as the stored value.
    if (EditNumber(*m_toleranceEdit) != record.GetTolerance())
        names.push_back("REQMIN");
    std::string joined;
    for (std::size_t i = 0; i < names.size(); ++i)
        joined += fmt::format("{}{}", i == 0 ? "" : i + 1 == names.size() ? " and the " : ", the ", names[i]);
    return joined;
}

bool CViewStationHistoricData::HoldsUnconfirmedWork() const
{
    // Typing and then restoring the stored text needs no question.
    return m_edited && !UnappliedInputNames().empty();
}

CViewStationHistoricData::Settled CViewStationHistoricData::AskAboutUnapplied(const CStation* next)
{
    const std::string names = UnappliedInputNames();
    // Several names are joined by " and the ", which chooses "are" over "is".
    const bool several = names.find(" and the ") != std::string::npos;
    const std::string label(FormatStationLabelUnmarked(m_station));
    const std::string question =
        next ? fmt::format(kUnappliedSwitchQuestion, names, label, several ? "are" : "is",
                           std::string(FormatStationLabelUnmarked(next)))
             : fmt::format(kUnappliedQuestion, names, label, several ? "are" : "is");
    switch (CQtMessageService(this).ShowMessage(question, CIMessageService::Icon::Warning,
                                                CIMessageService::Buttons::YesNoCancel))
    {
    case CIMessageService::Answer::Yes:
    {
        // Inputs Apply cannot take yet: the box says what is missing, and
        // the window stays with what was typed.
        const std::string needs = DescribeMissingInputs();
        // Missing inputs keep the window as it is, with what was typed.
        if (!needs.empty())
        {
            ShowPlainMessage(fmt::format(kUnappliedMissing, label, needs));
            return Settled::Kept;
        }
        // Apply clears the edited flag; a refused input has said why.
        OnApply();
        // An Apply refused for the threshold or the period returns with m_edited still set, so the
        // window stays.
        return m_edited ? Settled::Kept : Settled::Applied;
    }
    case CIMessageService::Answer::No:
        // No puts back the stored values, clearing m_edited.
        OnReset();
        return Settled::PutBack;
    default:
        return Settled::Kept;
    }
}

bool CViewStationHistoricData::QueryClose()
{
    // The question is asked only while typed inputs differ from the record; Apply or No lets the
    // window close.
    return !HoldsUnconfirmedWork() || AskAboutUnapplied(nullptr) != Settled::Kept;
}

bool CViewStationHistoricData::MayShowStation(CStation& station, unsigned hint)
{
    if (!HoldsUnconfirmedWork())
        return true;
    if (AskAboutUnapplied(&station) == Settled::Kept)
        return false;
    // Apply announces the station it applied to: the project and the other
    // windows are brought back to the one asked for.
    CDocTarnelQOV* document = GetDocument();
    // Only when the document's current station is not the one asked for is the hint sent again.
    if (document && document->GetCurrentStation() != &station)
        document->UpdateAllViewsEx(nullptr, hint, &station);
    return true;
}
