/*
 * A form view for entering a new site and saving it as a station through the project document.
 * Most boxes are read on demand by ReadForm, while each descriptor box writes its parsed number
 * into m_values on every change, with -1 for empty or unreadable text. An import loads a station
 * file into m_station, and FillFromTemplate copies it into the boxes; Save validates, writes the
 * form into m_station and exports it. m_confirmedTexts holds a snapshot of every box, taken after
 * OnInitialUpdate and after each save. QueryClose compares the current texts with it to decide
 * whether to ask before the window closes.
 */
#include "siteui/ViewNewStation.h"

#include "controls/ClosingButton.h"
#include "controls/EditFloat.h"
#include "controls/EditInt.h"
#include "controls/FileDialogHelper.h"
#include "controls/FrmTarnelBase.h"
#include "controls/HelpPages.h"
#include "controls/OneLineEdit.h"
#include "controls/PictureButtons.h"
#include "controls/QtMessageService.h"
#include "controls/UiHooks.h"
#include "controls/ValidatingEdit.h"
#include "project/DocTarnelQOV.h"
#include "project/FrameState.h"
#include "project/IHost.h"
#include "project/NewSiteForm.h"
#include "stations/StringTable.h"
#include "stations/CatchmentDescriptors.h"
#include "stations/GridReference.h"
#include "stations/Station.h"
#include "stations/Suitability.h"

#include <fmt/format.h>

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

namespace
{

namespace C = NewSiteControl;

// Descriptor ids of the 2015 generation, whose boxes an import fills only
// when the station has them.
constexpr int kIdSaar9120 = 36;
// Checked with HasDescriptor in FillFromTemplate; a box whose descriptor the station lacks keeps
// the text it had.
constexpr int kIdFarl2015 = 37;
constexpr int kIdBfihost19Scaled = 38;
constexpr int kIdUrbext2015 = 39;

CExtString TextOf(const QLineEdit* edit)
{
    return CExtString(edit->text().toStdString());
}

QString Unsigned(std::uint32_t value)
{
    return QString::number(value);
}

// A box of decimal digits (the site number, the grid coordinates): a key
// whose loss would change the number (a minus, a decimal point or comma:
// 312345.6 would read 3123456) is refused with a box, other characters are
// dropped; a pasted text that is no such number, or one beyond the largest,
// is refused at the check with a box and the box keeps its last number.
class CDigitsEdit : public CValidatingEdit
{
public:
    explicit CDigitsEdit(QWidget* parent) : CValidatingEdit(parent) {}

protected:
    SKeyReading ReadKey(const QString& text, int at) const override
    {
        // Digits pass; every other character is refused below, with or without a message.
        const QChar character = text.at(at);
        if (character >= QLatin1Char('0') && character <= QLatin1Char('9'))
            return {};
        // A sign is refused with a message rather than dropped, since dropping it silently would
        // change the number.
        if (character == QLatin1Char('-') || character == QLatin1Char('+'))
            return {false, QStringLiteral("\"%1\" is not accepted here: the number has no sign. ").arg(character) +
                               Rule()};
        if (character == QLatin1Char(',') || character == QLatin1Char('.'))
            return {false, QStringLiteral("\"%1\" is not accepted here: type the whole number in digits alone. ")
                                   .arg(character) +
                               Rule()};
        // No message: the character is simply dropped.
        return {false, QString()};
    }

    bool CheckText() override
    {
        const QString shown = text();
        // Empty text and any text ReadSiteNumber accepts pass; anything else is put back to the
        // last accepted text.
        if (shown.trimmed().isEmpty() || ReadSiteNumber(ToUtf8(shown)))
            return true;
        // Read before setText, which clears the modified flag, so TellReplaced learns whether the
        // user had changed the text.
        const bool typedByUser = isModified();
        setText(m_lastTaken);
        TellReplaced(typedByUser, shown, Rule());
        return false;
    }

    void OnTextChanged() override
    {
        // Only accepted texts are remembered, so m_lastTaken is always a text CheckText may put
        // back.
        if (text().trimmed().isEmpty() || ReadSiteNumber(ToUtf8(text())))
            m_lastTaken = text();
        CValidatingEdit::OnTextChanged();
    }

private:
    // 4294967295 is the largest unsigned 32-bit value, the range FillNumber's number also has.
    static QString Rule() { return QStringLiteral("Enter a whole number from 0 to 4294967295."); }

    QString m_lastTaken;
};

QLineEdit* MakeDigitsBox(int id, QWidget* parent)
{
    // The object name holds the control id, so GetControl can find the box by number.
    auto* edit = new CDigitsEdit(parent);
    edit->setObjectName(QString::number(id));
    return edit;
}

void ShowFormMessage(QWidget* parent, int messageId, QMessageBox::Icon icon)
{
    // The message text is taken from the string table by its id.
    const CExtString text = LoadStringTableText(messageId);
    CUiHooks::MessageBox(parent, QString::fromStdString(text), QStringLiteral("TARNEL 5"), icon, QMessageBox::Ok);
}

}  // namespace

CViewNewStation::CViewNewStation(QWidget* parent)
    : CViewBaseForm(kFormId, parent), m_station(std::make_unique<CStation>())
{
    setObjectName(QStringLiteral("CViewNewStation"));
    m_fitFrame = false;
    QWidget* form = GetForm();
    auto* layout = new QVBoxLayout(form);
    layout->setSpacing(4);

    auto* intro = new QLabel(QStringLiteral(
                                 "Create a new site template by filling in the fields below and saving the site. "
                                 "The resulting .xml, .am and .pt files can then be adjusted in a text editor to "
                                 "add catchment descriptors and flow data."),
                             form);
    intro->setWordWrap(true);
    layout->addWidget(intro);
    auto* importRow = new QHBoxLayout;
    m_import = new QPushButton(QStringLiteral("Import catchment descriptors"), form);
    m_import->setObjectName(QStringLiteral("1446"));
    importRow->addWidget(m_import);
    importRow->addStretch();
    m_link = new QLabel(QStringLiteral("<a href=\"help\">See the User Guide for further information.</a>"), form);
    m_link->setObjectName(QStringLiteral("1662"));
    m_link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    importRow->addWidget(m_link);
    layout->addLayout(importRow);

    // The site's own fields across the form, then the catchment descriptors
    // in two columns (down the left, then down the right, as Tab goes), so
    // that the whole form fits a small laptop screen.
    auto* grid = new QGridLayout;
    constexpr int kLastColumn = 6;
    int row = 0;
    // Each call fills the next grid row, with the label in column 0 and the box spanning columns 1
    // to 6.
    const auto addRow = [&](const QString& label, QWidget* box) {
        grid->addWidget(new QLabel(label, form), row, 0);
        grid->addWidget(box, row, 1, 1, kLastColumn);
        ++row;
    };

    m_name = new QLineEdit(form);
    m_name->setObjectName(QString::number(C::kName));
    // Filtered so that leaving the name can fill an empty number box.
    m_name->installEventFilter(this);
    SetUpOneLineEdit(*m_name);
    addRow(QStringLiteral("Site name"), m_name);

    m_number = MakeDigitsBox(C::kNumber, form);
    // Filtered so eventFilter can catch the first click into a number the form filled.
    m_number->installEventFilter(this);
    // A number the user types is the user's own.
    connect(m_number, &QLineEdit::textEdited, this, [this] { m_numberFilledByForm = false; });
    m_help = new CButtonHelp(form);
    m_help->setObjectName(QStringLiteral("1616"));
    m_help->setToolTip(QStringLiteral("Unique site number"));
    auto* numberRow = new QWidget(form);
    auto* numberLayout = new QHBoxLayout(numberRow);
    numberLayout->setContentsMargins(0, 0, 0, 0);
    numberLayout->addWidget(m_number, 1);
    numberLayout->addWidget(m_help);
    addRow(QStringLiteral("Unique site number"), numberRow);

    m_location = new QLineEdit(form);
    m_location->setObjectName(QString::number(C::kLocation));
    SetUpOneLineEdit(*m_location);
    addRow(QStringLiteral("Location"), m_location);

    m_country = new QComboBox(form);
    m_country->setObjectName(QString::number(C::kCountry));
    m_country->addItems({QStringLiteral("GB"), QStringLiteral("NI")});
    addRow(QStringLiteral("Country"), m_country);

    // Builds an X and Y pair of digit boxes on one row; the member pointers are taken by reference
    // so that the call sets them.
    const auto pairRow = [&](const QString& label, QLineEdit*& x, int xId, QLineEdit*& y, int yId) {
        x = MakeDigitsBox(xId, form);
        y = MakeDigitsBox(yId, form);
        auto* pair = new QWidget(form);
        auto* pairLayout = new QHBoxLayout(pair);
        pairLayout->setContentsMargins(0, 0, 0, 0);
        pairLayout->addWidget(new QLabel(QStringLiteral("X"), pair));
        pairLayout->addWidget(x, 1);
        pairLayout->addWidget(new QLabel(QStringLiteral("Y"), pair));
        pairLayout->addWidget(y, 1);
        addRow(label, pair);
    };
    pairRow(QStringLiteral("Grid ref."), m_gridX, C::kGridX, m_gridY, C::kGridY);
    pairRow(QStringLiteral("Catchment centroid"), m_centroidX, C::kCentroidX, m_centroidY, C::kCentroidY);

    // The descriptors: label, box and range in columns 0-2 on the left and
    // 4-6 on the right, column 3 the gap between them.
    const int firstDescriptorRow = row;
    int column = 0;
    // Shares the row and column counters with the code around it, so the left-hand descriptors
    // fill rows downward from firstDescriptorRow.
    const auto addDescriptor = [&](const QString& label, QWidget* box, const QString& note) {
        grid->addWidget(new QLabel(label, form), row, column);
        grid->addWidget(box, row, column + 1);
        grid->addWidget(new QLabel(note, form), row, column + 2);
        ++row;
    };
    m_area = AddFloatBox(C::kArea);
    addDescriptor(QStringLiteral("Catchment area"), m_area, QStringLiteral("km²"));
    m_bfihost19 = AddFloatBox(C::kBfihost19);
    addDescriptor(QStringLiteral("BFIHOST19"), m_bfihost19, QStringLiteral("(>0 to 1)"));
    m_bfihost19Scaled = AddFloatBox(C::kBfihost19Scaled);
    addDescriptor(QStringLiteral("BFIHOST19scaled"), m_bfihost19Scaled, QStringLiteral("(>0 to 1)"));
    m_saar6190 = AddIntBox(C::kSaar6190);
    addDescriptor(QStringLiteral("SAAR6190"), m_saar6190, QStringLiteral("(>0)"));
    m_saar9120 = AddIntBox(C::kSaar9120);
    addDescriptor(QStringLiteral("SAAR9120"), m_saar9120, QStringLiteral("(>0)"));
    // Resetting the row and moving to column 4 starts the right-hand descriptors level with the
    // left-hand ones.
    row = firstDescriptorRow;
    column = 4;
    m_fpext = AddFloatBox(C::kFpext);
    addDescriptor(QStringLiteral("FPEXT"), m_fpext, QStringLiteral("(0 to 1)"));
    m_farl = AddFloatBox(C::kFarl);
    addDescriptor(QStringLiteral("FARL"), m_farl, QStringLiteral("(0 to 1)"));
    m_farl2015 = AddFloatBox(C::kFarl2015);
    addDescriptor(QStringLiteral("FARL2015"), m_farl2015, QStringLiteral("(0 to 1)"));
    m_urbext2000 = AddFloatBox(C::kUrbext2000);
    addDescriptor(QStringLiteral("URBEXT2000"), m_urbext2000, QStringLiteral("(0 to 1)"));
    m_urbext2015 = AddFloatBox(C::kUrbext2015);
    addDescriptor(QStringLiteral("URBEXT2015"), m_urbext2015, QStringLiteral("(0 to 1)"));
    // The two box columns take the spare width, while column 3 keeps at least a fixed gap.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(5, 1);
    grid->setColumnMinimumWidth(3, 12);
    grid->setVerticalSpacing(3);
    layout->addLayout(grid);

    auto* note = new QLabel(QStringLiteral("Please note that all descriptors are required for use within TARNEL"), form);
    note->setWordWrap(true);

    auto* suitable = new QGroupBox(QStringLiteral("Suitable for"), form);
    auto* suitableLayout = new QHBoxLayout(suitable);
    m_qmed = new QCheckBox(QStringLiteral("QMED"), suitable);
    m_pooling = new QCheckBox(QStringLiteral("Pooling"), suitable);
    m_qmed->setObjectName(QString::number(C::kQmed));
    m_pooling->setObjectName(QString::number(C::kPooling));
    suitableLayout->addWidget(m_qmed);
    suitableLayout->addWidget(m_pooling);
    // The note beside the suitability, to keep the form low.
    auto* noteRow = new QHBoxLayout;
    noteRow->addWidget(note, 1);
    noteRow->addWidget(suitable);
    layout->addLayout(noteRow);

    layout->addWidget(new QLabel(QStringLiteral("User comments"), form));
    m_comment = new QPlainTextEdit(form);
    m_comment->setObjectName(QString::number(C::kComment));
    // The minimum keeps a few lines of comment visible even when the frame is small.
    m_comment->setMinimumHeight(52);
    // Tab leaves the comment, so that Save and Cancel are reached by the
    // keyboard.
    m_comment->setTabChangesFocus(true);
    // The comment takes the height the frame has beyond the fields.
    layout->addWidget(m_comment, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_save = new QPushButton(QStringLiteral("Save"), form);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), form);
    m_save->setObjectName(QStringLiteral("1"));
    m_cancel->setObjectName(QStringLiteral("2"));
    MarkClosingButton(*m_cancel);
    m_save->setDefault(true);
    buttons->addWidget(m_save);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);

    // The help button beside the number comes after the fields and the
    // buttons in the Tab order, not between the number and the location.
    QWidget::setTabOrder(m_cancel, m_help);

    connect(m_save, &QPushButton::clicked, this, &CViewNewStation::OnSave);
    connect(m_cancel, &QPushButton::clicked, this, &CViewNewStation::OnCancel);
    // Escape closes the form as its close box does: with the question when
    // it holds typed work, at once when it holds none.
    new QShortcut(QKeySequence(Qt::Key_Escape), this, this, &CViewNewStation::CloseFrameLater,
                  Qt::WidgetWithChildrenShortcut);
    connect(m_import, &QPushButton::clicked, this, &CViewNewStation::OnImportDescriptors);
    // The help button and the link open two different help pages.
    connect(m_help, &QPushButton::clicked, this, [] { ShowHelpPage(HelpPage::kUniqueSiteNumber); });
    connect(m_link, &QLabel::linkActivated, this, [] { ShowHelpPage(HelpPage::kCreatingAndEditingSites); });
}

CViewNewStation::~CViewNewStation() = default;

CEditFloat* CViewNewStation::AddFloatBox(int id)
{
    auto* box = new CEditFloat(GetForm());
    box->setObjectName(QString::number(id));
    // Each box writes into its own field of m_values; kUrbext2015 takes the default branch.
    float* value = nullptr;
    switch (id)
    {
    case C::kArea: value = &m_values.areaValue; break;
    case C::kBfihost19: value = &m_values.bfihost19; break;
    case C::kBfihost19Scaled: value = &m_values.bfihost19Scaled; break;
    case C::kFpext: value = &m_values.fpext; break;
    case C::kFarl: value = &m_values.farl; break;
    case C::kFarl2015: value = &m_values.farl2015; break;
    case C::kUrbext2000: value = &m_values.urbext2000; break;
    default: value = &m_values.urbext2015; break;
    }
    // value points into m_values, and the connection lives only as long as this view. Empty or
    // unreadable text stores -1, so "" and "abc" give -1, while "0.5" gives 0.5.
    connect(box, &CValidatingEdit::changed, this, [box, value] {
        CExtString text = box->text().toStdString();
        float read = -1.0f;
        if (!text.Trim().empty() && !text.GetFloat(read))
            read = -1.0f;
        *value = read;
    });
    return box;
}

CEditInt* CViewNewStation::AddIntBox(int id)
{
    auto* box = new CEditInt(GetForm());
    box->setObjectName(QString::number(id));
    // Any id other than kSaar6190 writes saar9120.
    int* value = id == C::kSaar6190 ? &m_values.saar6190 : &m_values.saar9120;
    connect(box, &CValidatingEdit::changed, this, [box, value] {
        CExtString text = box->text().toStdString();
        int read = -1;
        if (!text.Trim().empty() && !text.GetInt(read))
            read = -1;
        *value = read;
    });
    return box;
}

void CViewNewStation::OnInitialUpdate()
{
    CViewBaseForm::OnInitialUpdate();
    // Defaults after the base update: the first country, FPEXT 0, FARL and FARL2015 1, and both
    // URBEXT values 0.
    m_country->setCurrentIndex(0);
    m_fpext->setText(QStringLiteral("0"));
    m_farl->setText(QStringLiteral("1"));
    m_farl2015->setText(QStringLiteral("1"));
    m_urbext2000->setText(QStringLiteral("0"));
    m_urbext2015->setText(QStringLiteral("0"));
    // The snapshot includes these defaults, so a form nobody touched holds no work and closes
    // without the question.
    m_confirmedTexts = FormTexts();
}

QWidget* CViewNewStation::GetControl(int id) const
{
    // Finds a box by its numeric object name; null when no child has that id.
    return GetForm()->findChild<QWidget*>(QString::number(id));
}

bool CViewNewStation::eventFilter(QObject* watched, QEvent* event)
{
    // Handled before the base filter, and the event still goes on afterwards.
    if (watched == m_name && event->type() == QEvent::FocusOut)
        OnNameKillFocus();
    // The first click into a number the form filled selects it whole, so
    // that what is typed replaces it; later clicks place the caret.
    if (watched == m_number && event->type() == QEvent::MouseButtonPress && m_numberFilledByForm)
    {
        m_numberFilledByForm = false;
        // The flag is cleared on any button press, but only a left press is taken over; returning
        // true keeps the press from placing the caret.
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        {
            m_number->setFocus(Qt::MouseFocusReason);
            m_number->selectAll();
            return true;
        }
    }
    return CViewBaseForm::eventFilter(watched, event);
}

void CViewNewStation::OnNameKillFocus()
{
    // Only an empty number is filled, so a typed or imported number is never overwritten.
    if (!m_name->text().isEmpty() && m_number->text().isEmpty())
        FillNumber(SiteNumberFromName(m_name->text().toStdString()));
}

void CViewNewStation::FillNumber(std::uint32_t number)
{
    m_number->setText(Unsigned(number));
    // Set after setText, so that the next click selects the whole number.
    m_numberFilledByForm = true;
}

CNewSiteForm CViewNewStation::ReadForm() const
{
    // Starts from m_values, the numbers the descriptor boxes parsed, and adds the texts on top.
    CNewSiteForm form = m_values;
    form.name = TextOf(m_name);
    form.number = TextOf(m_number);
    form.location = TextOf(m_location);
    // GB is used when the list has no current item.
    form.country = m_country->currentIndex() >= 0 ? CExtString(m_country->currentText().toStdString())
                                                  : CExtString("GB");
    form.gridX = TextOf(m_gridX);
    form.gridY = TextOf(m_gridY);
    form.centroidX = TextOf(m_centroidX);
    form.centroidY = TextOf(m_centroidY);
    form.area = TextOf(m_area);
    form.comment = CExtString(m_comment->toPlainText().toStdString());
    form.suitableForQmed = m_qmed->isChecked();
    form.suitableForPooling = m_pooling->isChecked();
    return form;
}

bool CViewNewStation::Validate()
{
    // The check names a message and the box to focus; a missing box only skips the focusing.
    const CNewSiteCheck check = ReadForm().Validate();
    if (check.ok)
        return true;
    ShowFormMessage(this, check.messageId, QMessageBox::NoIcon);
    if (QWidget* box = GetControl(check.focusId))
        box->setFocus();
    return false;
}

void CViewNewStation::OnSave()
{
    // Closes only after a successful save; on failure the form stays open with its texts.
    if (SaveSite())
        CloseFrameLater();
}

bool CViewNewStation::SaveSite()
{
    if (!Validate())
        return false;
    // m_station is a blank station until an import replaces it, so a save after an import writes
    // into the imported station.
    ReadForm().SaveInto(*m_station);
    CDocTarnelQOV* document = GetProjectDocument();
    // No document, or a failed export, leaves the snapshot as it was, so closing still asks.
    if (!document || !document->ExportSite(m_station.get()))
        return false;
    // The new snapshot makes the saved texts count as confirmed.
    m_confirmedTexts = FormTexts();
    return true;
}

void CViewNewStation::OnCancel()
{
    // m_dropped makes HoldsUnconfirmedWork false, so Cancel closes without the question.
    m_dropped = true;
    CloseFrameLater();
}

void CViewNewStation::CloseFrameLater()
{
    if (CFrmTarnelBase* frame = GetParentFrame())
        QTimer::singleShot(0, frame, &QWidget::close);
}

void CViewNewStation::OnImportDescriptors()
{
    CFileDialogHelper dialog(true, FileTypeMask::kXml, this);
    dialog.SetMultiSelect(0);
    // Starts in the last peak flow directory when the frame state has one.
    if (CFrameState* state = GetFrameState(); state && !state->GetLastPeakFlowDirectory().empty())
        dialog.SetInitialDir(state->GetLastPeakFlowDirectory());
    // A dialog that does not return 1, or that returns no file, changes nothing.
    if (dialog.DoModal() != 1 || dialog.GetFileCount() < 1)
        return;
    // Only a file that was read refills the form: after a refused file the
    // typed texts stay as they are.
    const CExtString path = dialog.GetFilePath(0);
    // Loaded into a new station, so a failed load leaves both m_station and the form unchanged.
    auto station = std::make_unique<CStation>();
    if (!station->LoadFile(path))
    {
        CUiHooks::MessageBox(this, QString::fromStdString(DescribeRefusedImport(path, *station)),
                             QStringLiteral("TARNEL 5"), QMessageBox::Warning, QMessageBox::Ok);
        return;
    }
    // The station loaded before is released here.
    m_station = std::move(station);
    FillFromTemplate();
}

void CViewNewStation::FillFromTemplate()
{
    const CStation& station = *m_station;
    m_name->setText(QString::fromStdString(station.GetName()));
    // FillNumber marks the number as filled by the form, so the first click selects it whole.
    FillNumber(station.GetNumber());
    m_location->setText(QString::fromStdString(station.GetLocation()));

    const CGridReference outlet = station.GetIhdtmNgr();
    m_gridX->setText(Unsigned(outlet.GetEasting()));
    m_gridY->setText(Unsigned(outlet.GetNorthing()));
    // A reference on the Irish grid belongs to Northern Ireland; one without
    // a grid name leaves the country as it is.
    if (outlet.HasGridName())
        m_country->setCurrentIndex(outlet.IsIreland() ? 1 : 0);

    if (const CCatchmentDescriptors* d = station.GetDescriptors())
    {
        const CGridReference centroid = d->GetCentroidGridRef();
        m_centroidX->setText(Unsigned(centroid.GetEasting()));
        m_centroidY->setText(Unsigned(centroid.GetNorthing()));
        m_area->setText(FormatNumber("%f", "%f", d->GetArea()));
        m_bfihost19->setText(FormatNumber("%1.3f", "%f", d->GetBFIHOST19()));
        // The older descriptors are always written; the four newer ones are written only when the
        // station has them.
        if (d->HasDescriptor(kIdBfihost19Scaled))
            m_bfihost19Scaled->setText(FormatNumber("%1.3f", "%f", d->GetBFIHOST19Scaled()));
        m_saar6190->setText(FormatNumber("%i", "%d", d->GetSAAR()));
        if (d->HasDescriptor(kIdSaar9120))
            m_saar9120->setText(FormatNumber("%i", "%d", d->GetSAAR9120()));
        m_fpext->setText(FormatNumber("%1.4f", "%f", d->GetFPEXT()));
        m_farl->setText(FormatNumber("%1.4g", "%f", d->GetFARL()));
        if (d->HasDescriptor(kIdFarl2015))
            m_farl2015->setText(FormatNumber("%1.4g", "%f", d->GetFARL2015()));
        m_urbext2000->setText(FormatNumber("%1.4g", "%f", d->GetURBEXT(2000)));
        if (d->HasDescriptor(kIdUrbext2015))
            m_urbext2015->setText(FormatNumber("%1.4g", "%f", d->GetURBEXT(2015)));
    }
    // Without descriptors, only the name, number, location, grid reference, country and comment
    // change.
    m_comment->setPlainText(QString::fromStdString(station.GetCommentText(0)));
}

// --- The close question

namespace
{
// The {} takes the quoted name followed by a space, or nothing when the name is empty.
constexpr const char* kUnsavedSiteQuestion =
    "The new site {}is not saved as a station yet.\n\nSave it before the window closes? No discards what was "
    "typed; Cancel keeps the window open.";
}  // namespace

QStringList CViewNewStation::FormTexts() const
{
    QStringList texts;
    // Every line edit, combo index and check state in child order, then the comment; the same
    // order on each call lets two snapshots be compared.
    for (const QLineEdit* edit : GetForm()->findChildren<QLineEdit*>())
        texts << edit->text();
    for (const QComboBox* list : GetForm()->findChildren<QComboBox*>())
        texts << QString::number(list->currentIndex());
    for (const QCheckBox* check : GetForm()->findChildren<QCheckBox*>())
        texts << (check->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    texts << m_comment->toPlainText();
    return texts;
}

bool CViewNewStation::HoldsUnconfirmedWork() const
{
    // After Cancel, nothing counts as unconfirmed work, whatever the boxes hold.
    return !m_dropped && FormTexts() != m_confirmedTexts;
}

bool CViewNewStation::QueryClose()
{
    if (!HoldsUnconfirmedWork())
        return true;
    const QString name = m_name->text().trimmed();
    const std::string question =
        fmt::format(kUnsavedSiteQuestion, name.isEmpty() ? std::string() : "\"" + name.toStdString() + "\" ");
    switch (CQtMessageService(this).ShowMessage(question, CIMessageService::Icon::Warning,
                                                CIMessageService::Buttons::YesNoCancel))
    {
    case CIMessageService::Answer::Yes:
        // Yes closes only if the save succeeds; a failed check or a failed export keeps the window
        // open.
        return SaveSite();
    case CIMessageService::Answer::No:
        return true;
    // Cancel, and any other answer, keeps the window open.
    default:
        return false;
    }
}
