/*
 * Builds the 2008 urbanisation dialog and keeps it in step with a CQmedUrban2008Model, which holds
 * every value and text the dialog shows. BuildControls names each control with a string id, and
 * later methods find the read-out labels again by that same id through findChild. The radio group
 * switches the model between default and user. Each edit change is parsed and handed to the model,
 * and then both UAFs and the user column are fetched again. OK commits only after the model's
 * input check passes, and the free functions at the end register both dialog kinds as QMED dialog
 * runners.
 */
#include "pooledui/DlgQmedUrban.h"

#include <string_view>

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include "controls/EditFloat.h"
#include "controls/HelpPages.h"
#include "controls/PictureButtons.h"
#include "controls/UiHooks.h"
#include "controls/WindowHelpers.h"
#include "pooledui/DlgQmedUrban2025.h"
#include "pooledui/PooledMessages.h"
#include "project/DocTarnelQOV.h"
#include "project/QmedUrbanModel.h"
#include "series/StringToDouble.h"
#include "shell/QmedDialogRunners.h"
#include "siteui/SiteDialogHelpers.h"

namespace
{

// Sets the object name that findChild uses later, and returns the same pointer so a control can be
// created, named and used in one expression.
template <typename Widget>
Widget* NameQmedUrbanControl(Widget* widget, const char* id)
{
    widget->setObjectName(QString::fromLatin1(id));
    return widget;
}

// The model's text goes to Qt through fromStdString, which reads the bytes as UTF-8.
QString QmedUrbanText(const CExtString& text)
{
    return QString::fromStdString(text);
}

}  // namespace

// The model is created in the initialiser list, before BuildControls and OnInitDialog run, because
// OnInitDialog reads all its texts from it.
CDlgQmedUrban::CDlgQmedUrban(CDocTarnelQOV& document, CPoolingGroup& group, QWidget* parent)
    : QDialog(parent), m_document(document), m_model(std::make_unique<CQmedUrban2008Model>(document, group))
{
    setObjectName(QStringLiteral("113"));
    BuildControls();
    OnInitDialog();
}

CDlgQmedUrban::~CDlgQmedUrban() = default;

void CDlgQmedUrban::BuildControls()
{
    // Each read-out is at least as wide as a ten-character figure, so the grid keeps its width
    // when texts change length.
    auto valueLabel = [this](const char* id) {
        auto* label = NameQmedUrbanControl(new QLabel(this), id);
        label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("0000.00000")));
        return label;
    };
    // Each edit is capped at the width of an eleven-character figure plus 12 pixels. Every change
    // calls OnEditChange with the edit itself, and that method picks the model setter from the
    // pointer.
    auto makeEdit = [this](const char* id) {
        auto* edit = NameQmedUrbanControl(new CEditFloat(this), id);
        edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("0000.000000")) + 12);
        connect(edit, &CEditFloat::changed, this, [this, edit] { OnEditChange(edit); });
        return edit;
    };

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("QMED Rural"), this));
    top->addWidget(valueLabel("1531"));
    top->addWidget(new QLabel(QStringLiteral("m\u00b3/s"), this));
    top->addSpacing(12);
    top->addWidget(NameQmedUrbanControl(new QLabel(this), "1532"), 1);
    m_help = NameQmedUrbanControl(new CButtonHelp(this), "1597");
    connect(m_help, &QAbstractButton::clicked, this, [] { ShowHelpPage(HelpPage::kUrbanisationProcedures); });
    top->addWidget(m_help, 0, Qt::AlignTop);

    auto* defaultRadio = NameQmedUrbanControl(new QRadioButton(QStringLiteral("Default"), this), "1374");
    auto* userRadio = NameQmedUrbanControl(new QRadioButton(QStringLiteral("User Defined"), this), "1390");
    // Button ids 0 and 1 are what OnChoice and OnInitDialog read as default and user.
    m_choice = new QButtonGroup(this);
    m_choice->addButton(defaultRadio, 0);
    m_choice->addButton(userRadio, 1);
    connect(m_choice, &QButtonGroup::idClicked, this, [this](int) { OnChoice(); });

    // The three edits must exist before the rows table is built, because the table copies these
    // pointers.
    m_urbanArea = makeEdit("1529");
    m_primp = makeEdit("1530");
    m_factor = makeEdit("1516");

    // Each grid line pairs a default read-out with either a user read-out (userId) or one of the
    // three edits. In every entry below, exactly one of userId and edit is set.
    struct Row
    {
        const char* label;
        const char* defaultId;
        const char* userId;  // a read-out; null where the user column has an edit
        CEditFloat* edit;
    };
    const Row rows[] = {
        {"URBEXT2000:", "1541", "1545", nullptr},
        {"URBAN:", "1536", "1546", nullptr},
        {"Urban Area (km\u00b2):", "1542", nullptr, m_urbanArea},
        {"(ha):", "1543", "1547", nullptr},
        {"PRimp %:", "1537", nullptr, m_primp},
        {"Impervious Factor:", "1538", nullptr, m_factor},
        {"Impervious Area (km\u00b2):", "1544", "1548", nullptr},
        {"UAF:", "1539", "1540", nullptr},
    };
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(8);
    grid->addWidget(defaultRadio, 0, 0, 1, 2);
    grid->addWidget(userRadio, 0, 3, 1, 2);
    grid->setColumnMinimumWidth(2, 40);
    int line = 1;
    for (const Row& row : rows)
    {
        auto* name = new QLabel(QString::fromUtf8(row.label), this);
        // The default URBEXT's name says when it is an adjusted one.
        if (std::string_view(row.defaultId) == "1541")
            name->setObjectName(QStringLiteral("1541name"));
        grid->addWidget(name, line, 0);
        grid->addWidget(valueLabel(row.defaultId), line, 1);
        // The user column repeats the row's label in column 3. Column 2 stays empty as a gap of at
        // least 40 pixels.
        grid->addWidget(new QLabel(QString::fromUtf8(row.label), this), line, 3);
        if (row.edit != nullptr)
            grid->addWidget(row.edit, line, 4);
        else
            grid->addWidget(valueLabel(row.userId), line, 4);
        ++line;
    }
    // Column 5 takes all spare width, so the filled columns stay packed to the left.
    grid->setColumnStretch(5, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("1"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("2"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addSpacing(16);
    layout->addLayout(grid);
    layout->addStretch(1);
    layout->addWidget(buttons);
    // The fields first, then help, OK and Cancel.
    PutButtonsLastInTabOrder(*this, {m_help, buttons->button(QDialogButtonBox::Ok), buttons->button(QDialogButtonBox::Cancel)});
    // Once shown (the show gives the focus to the default button): the
    // choice of column first.
    QTimer::singleShot(0, this, [this] { FocusFirstField(*this); });
}

// The default read-outs are filled from one DefaultTexts snapshot. The edits are filled while
// m_filling is set, so their change signals do not feed the loaded texts back into the model.
void CDlgQmedUrban::OnInitDialog()
{
    const CQmedUrban2008Model::DefaultTexts texts = m_model->GetDefaultTexts();
    const std::pair<const char*, const CExtString*> defaults[] = {
        {"1531", &texts.qmed},      {"1532", &texts.method},    {"1537", &texts.primp},
        {"1538", &texts.factor},    {"1542", &texts.urbanArea}, {"1541", &texts.urbext2000},
        {"1536", &texts.urban},     {"1543", &texts.hectares},  {"1544", &texts.imperviousArea},
    };
    // Each id must name a QLabel created in BuildControls, because findChild's result is used
    // without a check.
    for (const auto& [id, text] : defaults)
        findChild<QLabel*>(QString::fromLatin1(id))->setText(QmedUrbanText(*text));
    findChild<QLabel*>(QStringLiteral("1541name"))->setText(QmedUrbanText(texts.urbext2000Label));
    m_filling = true;
    m_primp->setText(QmedUrbanText(m_model->GetPrimpEditText()));
    m_factor->setText(QmedUrbanText(m_model->GetFactorEditText()));
    m_urbanArea->setText(QmedUrbanText(m_model->GetUrbanAreaEditText()));
    m_filling = false;
    // setChecked does not emit idClicked, so OnChoice is called explicitly at the end to set the
    // model and the edits' enabled state.
    m_choice->button(m_model->IsUser() ? 1 : 0)->setChecked(true);
    FillUserColumn();
    FillUAFs();
    OnChoice();
    setWindowTitle(QStringLiteral("QMED urbanisation parameters. %1").arg(QmedUrbanText(m_document.GetMethodText())));
}

// The checked id is passed to the model and IsUser is then read back from it, so the edits are
// enabled only while the model itself is in user mode.
void CDlgQmedUrban::OnChoice()
{
    m_model->SetUser(m_choice->checkedId() == 1);
    for (CEditFloat* edit : {m_urbanArea, m_primp, m_factor})
        edit->setEnabled(m_model->IsUser());
}

void CDlgQmedUrban::OnEditChange(CEditFloat* edit)
{
    // This guard skips the setText calls made by OnInitDialog.
    if (m_filling)
        return;
    double value = CQmedUrban2008Model::kNoValue;
    const std::string text = edit->text().toStdString();
    // A zero return from StringToDouble (for example an empty or half-typed entry) sends kNoValue,
    // whatever value holds at that point.
    if (StringToDouble(text, value) == 0)
        value = CQmedUrban2008Model::kNoValue;
    // Any edit other than m_urbanArea and m_primp is taken as the factor edit. makeEdit only ever
    // connects these three.
    if (edit == m_urbanArea)
        m_model->SetUrbanArea(value);
    else if (edit == m_primp)
        m_model->SetPrimp(value);
    else
        m_model->SetImperviousFactor(value);
    // The UAF read-outs and the user column are refreshed after every change, so they follow each
    // keystroke.
    FillUAFs();
    FillUserColumn();
}

// Refreshes the four derived user read-outs. The user UAF is filled separately by FillUAFs.
void CDlgQmedUrban::FillUserColumn()
{
    const CQmedUrban2008Model::UserTexts texts = m_model->GetUserTexts();
    findChild<QLabel*>(QStringLiteral("1545"))->setText(QmedUrbanText(texts.urbext2000));
    findChild<QLabel*>(QStringLiteral("1546"))->setText(QmedUrbanText(texts.urban));
    findChild<QLabel*>(QStringLiteral("1547"))->setText(QmedUrbanText(texts.hectares));
    findChild<QLabel*>(QStringLiteral("1548"))->setText(QmedUrbanText(texts.imperviousArea));
}

void CDlgQmedUrban::FillUAFs()
{
    findChild<QLabel*>(QStringLiteral("1539"))->setText(QmedUrbanText(m_model->GetDefaultUAFText()));
    findChild<QLabel*>(QStringLiteral("1540"))->setText(QmedUrbanText(m_model->GetUserUAFText()));
}

void CDlgQmedUrban::accept()
{
    // The store step checks the inputs before committing. On a refusal it focuses the edit that
    // matches: Primp gives m_primp, Factor gives m_factor, and any other refusal gives
    // m_urbanArea. It then returns false without calling Commit.
    AcceptOnceStored(
        *this,
        [this] {
            const CQmedUrban2008Model::Refusal refusal = m_model->CheckInputs();
            if (refusal != CQmedUrban2008Model::Refusal::None)
            {
                CEditFloat* focus = refusal == CQmedUrban2008Model::Refusal::Primp    ? m_primp
                                    : refusal == CQmedUrban2008Model::Refusal::Factor ? m_factor
                                                                                      : m_urbanArea;
                const char* text = CQmedUrban2008Model::RefusalText(refusal);
                // An empty refusal text moves the focus without showing a message.
                if (*text != '\0')
                    ShowPooledMessage(&m_document, this, text, CIMessageService::Icon::Warning);
                focus->setFocus();
                return false;
            }
            m_model->Commit();
            return true;
        },
        [this] { return m_model->HasStored(); });
}

// Runs the dialog through the modal hook. Only QDialog::Accepted maps to Ok, and every other
// result maps to Cancel.
HostDialogResult RunQmedUrbanDialog(CDocTarnelQOV& document, CPoolingGroup& group, QWidget* parent)
{
    CDlgQmedUrban dialog(document, group, parent);
    return CUiHooks::RunDialog(dialog) == QDialog::Accepted ? HostDialogResult::Ok : HostDialogResult::Cancel;
}

HostDialogResult RunQmedUrban2025Dialog(CDocTarnelQOV& document, CPoolingGroup& group, QWidget* parent)
{
    CDlgQmedUrban2025 dialog(document, group, parent);
    return CUiHooks::RunDialog(dialog) == QDialog::Accepted ? HostDialogResult::Ok : HostDialogResult::Cancel;
}

// Binds each urbanisation dialog kind to its runner, so the shared QMED dialog registry can open
// it.
void RegisterQmedUrbanDialogs()
{
    SetQmedDialogRunner(QmedDialog::Urbanisation2008, RunQmedUrbanDialog);
    SetQmedDialogRunner(QmedDialog::Urbanisation2025, RunQmedUrban2025Dialog);
}
