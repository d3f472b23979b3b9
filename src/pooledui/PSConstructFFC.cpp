#include "pooledui/PSConstructFFC.h"

#include <algorithm>
#include <utility>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDate>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWizardPage>

#include <fmt/format.h>

#include "controls/CommandGuard.h"
#include "controls/DialogEnd.h"
#include "controls/EditDate.h"
#include "controls/EditFloat.h"
#include "controls/UiHooks.h"
#include "pooledui/GroupTree.h"
#include "pooledui/PPEstimateQMED.h"
#include "pooledui/PooledMessages.h"
#include "pooling/PoolingGroup.h"
#include "project/DeriveFfcModel.h"
#include "project/DocTarnelQOV.h"
#include "series/Date.h"
#include "shell/QmedDialogRunners.h"
#include "stations/URBEXTValues.h"

namespace
{

template <typename Widget>
Widget* NameDeriveFfcControl(Widget* widget, const char* id)
{
    widget->setObjectName(QString::fromLatin1(id));
    return widget;
}

QString DeriveFfcText(const CExtString& text)
{
    return QString::fromStdString(text);
}

QPlainTextEdit* MakeDeriveFfcReadOnlyText(QWidget* parent, const char* id)
{
    auto* edit = NameDeriveFfcControl(new QPlainTextEdit(parent), id);
    edit->setReadOnly(true);
    edit->setMaximumHeight(edit->fontMetrics().lineSpacing() * 4 + 12);
    return edit;
}

}  // namespace

// The URBEXT method, shown inside the first step after "Yes".
class CPPAdjustURBEXTMethod : public QWidget
{
public:
    CPPAdjustURBEXTMethod(CDeriveFfcModel& model, QWidget* parent) : QWidget(parent), m_model(model)
    {
        setObjectName(QStringLiteral("188"));
        const CURBEXTValues& values = model.GetAdjustedURBEXTValues();
        m_choice = new QButtonGroup(this);
        const std::pair<const char*, const char*> radios[] = {
            {"1270", "Use URBEXTXXXX unadjusted value"},
            {"1272", "Using national average model of urban growth"},
            {"1237", "User supplied value of URBEXTXXXX"},
            {"1238", "Estimate URBEXTXXXX by providing a value of URBAN50k"},
        };
        auto* grid = new QGridLayout(this);
        grid->setContentsMargins(0, 0, 0, 0);
        int id = 0;
        for (const auto& [name, caption] : radios)
        {
            auto* radio = NameDeriveFfcControl(new QRadioButton(DeriveFfcText(caption), this), name);
            ReplaceInWindowText(*radio);
            m_choice->addButton(radio, id++);
        }
        m_value = NameDeriveFfcControl(new CEditFloat(this), "1241");
        m_value->setEnabled(false);
        m_value->SetValue(values.GetValue(), "%.4f");
        m_year = NameDeriveFfcControl(new CEditDate(this), "1240");
        // Without a stored expansion year the model starts at this year.
        const int year = values.GetExpansionYear() > 0 ? values.GetExpansionYear() : QDate::currentDate().year();
        m_year->SetDate(year, 1, 1, kYearOnlyStyle);
        m_year->setMinimumWidth(m_year->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 16);
        m_user = NameDeriveFfcControl(new CEditFloat(this), "1242");
        m_urban50k = NameDeriveFfcControl(new CEditFloat(this), "1244");
        // Typed values are held to what the site's descriptors take.
        m_user->SetRange(0.0, CDeriveFfcModel::kMaxUserURBEXT);
        m_urban50k->SetRange(0.0, CDeriveFfcModel::kMaxURBAN50K);
        for (CEditFloat* edit : {m_user, m_urban50k})
            edit->SetFormat("%.4f");
        m_user->SetValue(values.GetUserValue());
        m_urban50k->SetValue(values.GetURBAN50K());

        grid->addWidget(m_choice->button(0), 0, 0);
        grid->addWidget(m_value, 0, 1);
        grid->addWidget(m_choice->button(1), 1, 0);
        auto* yearRow = new QHBoxLayout;
        yearRow->addWidget(new QLabel(QStringLiteral("Enter year (4 digits)"), this));
        yearRow->addWidget(m_year);
        m_expanded = NameDeriveFfcControl(new QLabel(this), "expandedURBEXT");
        yearRow->addWidget(m_expanded);
        grid->addLayout(yearRow, 1, 1);
        grid->addWidget(m_choice->button(2), 2, 0);
        grid->addWidget(m_user, 2, 1);
        grid->addWidget(m_choice->button(3), 3, 0);
        grid->addWidget(m_urban50k, 3, 1);
        grid->setColumnStretch(2, 1);
        const int editWidth = m_value->fontMetrics().horizontalAdvance(QStringLiteral("0000.000000")) + 12;
        for (CEditFloat* edit : {m_value, m_user, m_urban50k})
            edit->setMaximumWidth(editWidth);
        m_year->setMaximumWidth(editWidth);

        m_choice->button(model.GetInitialUrbextChoice())->setChecked(true);
        connect(m_choice, &QButtonGroup::idClicked, this, [this](int) { OnMethodClicked(); });
        connect(m_year, &CValidatingEdit::changed, this, [this] { FillExpandedURBEXT(); });
        FillExpandedURBEXT();
        OnMethodClicked();
    }

    // "XXXX" in a caption becomes the group's URBEXT year.
    void ReplaceInWindowText(QAbstractButton& button) const
    {
        button.setText(DeriveFfcText(m_model.ReplaceYearInCaption(button.text().toStdString())));
    }

    // The URBEXT the year typed gives by the national average model.
    void FillExpandedURBEXT()
    {
        m_expanded->setText(DeriveFfcText(m_model.FormatExpandedURBEXTText(m_year->text().trimmed().toStdString())));
    }

    void OnMethodClicked()
    {
        const int choice = m_choice->checkedId();
        m_year->setEnabled(choice == CDeriveFfcModel::kUrbextNationalAverage);
        m_expanded->setEnabled(choice == CDeriveFfcModel::kUrbextNationalAverage);
        m_user->setEnabled(choice == CDeriveFfcModel::kUrbextUserValue);
        m_urban50k->setEnabled(choice == CDeriveFfcModel::kUrbextUrban50k);
    }

    // Next of the first step after "Yes" (or "No" with adjust false).
    void Apply(bool adjust)
    {
        m_model.ApplyUrbextStep(adjust, static_cast<CDeriveFfcModel::UrbextChoice>(m_choice->checkedId()),
                                m_year->GetDate().GetYear(), m_user->GetValue(), m_urban50k->GetValue());
    }

private:
    static constexpr int kYearOnlyStyle = 11;

    CDeriveFfcModel& m_model;
    QButtonGroup* m_choice = nullptr;  // 1270, 1272, 1237, 1238 by UrbextChoice
    CEditFloat* m_value = nullptr;
    CEditDate* m_year = nullptr;
    QLabel* m_expanded = nullptr;
    CEditFloat* m_user = nullptr;
    CEditFloat* m_urban50k = nullptr;
};

class CPPAdjustURBEXT : public CPPDeriveFFCBase
{
public:
    explicit CPPAdjustURBEXT(CPSConstructFFC& sheet) : CPPDeriveFFCBase(sheet)
    {
        setObjectName(QStringLiteral("187"));
        setTitle(DeriveFfcText(Model().GetAdjustTitle()));
        auto* layout = new QVBoxLayout(this);
        auto* description = MakeDeriveFfcReadOnlyText(this, "1273");
        auto* basis = MakeDeriveFfcReadOnlyText(this, "1274");
        layout->addWidget(description);
        layout->addWidget(basis);
        auto* question = new QHBoxLayout;
        question->addWidget(new QLabel(QStringLiteral("Would you like to change the URBEXT value?"), this));
        auto* yes = NameDeriveFfcControl(new QRadioButton(QStringLiteral("Yes"), this), "1236");
        auto* no = NameDeriveFfcControl(new QRadioButton(QStringLiteral("No"), this), "1237");
        m_answer = new QButtonGroup(this);
        m_answer->addButton(yes, 1);
        m_answer->addButton(no, 0);
        question->addWidget(yes);
        question->addWidget(no);
        question->addStretch(1);
        layout->addLayout(question);
        CreateMethodPage(*layout);
        layout->addStretch(1);
        // Room for the method controls before they are hidden.
        setMinimumSize(layout->sizeHint());
        m_method->hide();

        if (Model().GetSite() == nullptr)
            return;
        description->setPlainText(DeriveFfcText(Model().GetDescriptionText()));
        basis->setPlainText(DeriveFfcText(Model().GetBasisText()));
        (Model().GetDefaultAdjustAnswer() ? yes : no)->setChecked(true);
        connect(m_answer, &QButtonGroup::idClicked, this, [this](int id) { m_method->setVisible(id == 1); });
    }

    bool validatePage() override
    {
        const bool adjust = m_answer->checkedId() == 1;
        m_method->Apply(adjust);
        return true;
    }

private:
    // The method controls, hidden until "Yes" is clicked.
    void CreateMethodPage(QVBoxLayout& layout)
    {
        m_method = new CPPAdjustURBEXTMethod(Model(), this);
        layout.addWidget(m_method);
    }

    QButtonGroup* m_answer = nullptr;  // 1 Yes (1236), 0 No (1237)
    CPPAdjustURBEXTMethod* m_method = nullptr;
};

class CPPConstructFFC : public CPPDeriveFFCBase
{
public:
    explicit CPPConstructFFC(CPSConstructFFC& sheet) : CPPDeriveFFCBase(sheet)
    {
        setObjectName(QStringLiteral("195"));
        setTitle(QStringLiteral("Adjust catchment for urbanisation"));
        auto* layout = new QVBoxLayout(this);
        auto makeText = [this, layout](const char* id) {
            auto* label = NameDeriveFfcControl(new QLabel(this), id);
            label->setWordWrap(true);
            layout->addWidget(label);
            return label;
        };
        makeText("1290");
        makeText("1289");
        // An urban site of interest leaves the group at Finish: said here,
        // before it.
        QLabel* removal = makeText("siteLeavesGroup");
        QFont bold = removal->font();
        bold.setBold(true);
        removal->setFont(bold);
        removal->hide();
        auto* question = new QHBoxLayout;
        question->addWidget(
            new QLabel(QStringLiteral("Do you wish to apply the urban adjustment to the growth curve?"), this));
        auto* yes = NameDeriveFfcControl(new QRadioButton(QStringLiteral("Yes"), this), "1255");
        auto* no = NameDeriveFfcControl(new QRadioButton(QStringLiteral("No"), this), "1256");
        m_answer = new QButtonGroup(this);
        m_answer->addButton(yes, 1);
        m_answer->addButton(no, 0);
        question->addWidget(yes);
        question->addWidget(no);
        question->addStretch(1);
        layout->addLayout(question);
        // What each answer gives.
        makeText("answerYes");
        makeText("answerNo");

        auto* box = new QGroupBox(QStringLiteral("Urban Adjustment"), this);
        auto* boxLayout = new QVBoxLayout(box);
        for (const char* id : {"1472", "1473"})
        {
            auto* label = NameDeriveFfcControl(new QLabel(box), id);
            label->setWordWrap(true);
            boxLayout->addWidget(label);
        }
        boxLayout->addWidget(new QLabel(QStringLiteral("Select the method used to adjust the growth curve:"), box));
        m_version3 = NameDeriveFfcControl(
            new QRadioButton(QStringLiteral("Version 3:  methods documented by Tovrand (2009)"), box), "1374");
        m_version2 = NameDeriveFfcControl(
            new QRadioButton(QStringLiteral("Version 2:  methods from the QOV (1999) updated by Harwen et al. (2006)"),
                             box),
            "1390");
        auto* version1 = NameDeriveFfcControl(
            new QRadioButton(QStringLiteral("Version 1:  methods from the QOV (1999) (uses URBEXT1990 and now obsolete)"),
                             box),
            "1463");
        version1->setEnabled(false);
        for (QRadioButton* radio : {m_version3, m_version2, version1})
            boxLayout->addWidget(radio);
        layout->addWidget(box);
        layout->addStretch(1);
        connect(m_answer, &QButtonGroup::idClicked, this, [this](int) { EnableVersions(); });
    }

    void PrepareStep() override
    {
        if (!m_version3->isChecked() && !m_version2->isChecked())
            m_version3->setChecked(true);
        findChild<QLabel*>(QStringLiteral("1289"))->setText(DeriveFfcText(Model().GetCatchmentText()));
        findChild<QLabel*>(QStringLiteral("1290"))->setText(DeriveFfcText(Model().GetQmedText()));
        findChild<QLabel*>(QStringLiteral("1472"))->setText(DeriveFfcText(Model().GetUAFText()));
        findChild<QLabel*>(QStringLiteral("1473"))->setText(DeriveFfcText(Model().GetQmedMethodText()));
        findChild<QLabel*>(QStringLiteral("answerYes"))->setText(DeriveFfcText(Model().GetAdjustAnswerText(true)));
        findChild<QLabel*>(QStringLiteral("answerNo"))->setText(DeriveFfcText(Model().GetAdjustAnswerText(false)));
        auto* removal = findChild<QLabel*>(QStringLiteral("siteLeavesGroup"));
        removal->setText(DeriveFfcText(Model().GetSiteRemovalText()));
        removal->setVisible(!removal->text().isEmpty());
        m_answer->button(Model().GetGroup().GetUrbanAdjustment() ? 1 : 0)->setChecked(true);
        EnableVersions();
        // Once the page is shown at its width.
        QTimer::singleShot(0, this, [this] { FitWizardToTexts(); });
    }

    // Finish.
    bool validatePage() override
    {
        OnWizardFinish();
        return true;
    }

private:
    void OnWizardFinish() { m_sheet.Finish(m_answer->checkedId() == 1); }

    // The wrapped texts take the height they need at the page's width: the
    // wizard grows to hold them, within the screen.
    void FitWizardToTexts()
    {
        QLayout* pageLayout = layout();
        if (pageLayout == nullptr || !pageLayout->hasHeightForWidth())
            return;
        const int extra = pageLayout->totalHeightForWidth(width()) - height();
        if (extra <= 0)
            return;
        int wanted = m_sheet.height() + extra;
        if (const QScreen* screen = m_sheet.screen())
            wanted = std::min(wanted, screen->availableGeometry().height() - 40);
        if (wanted > m_sheet.height())
            m_sheet.resize(m_sheet.width(), wanted);
    }

    void EnableVersions()
    {
        const bool adjust = m_answer->checkedId() == 1;
        m_version3->setEnabled(adjust);
        m_version2->setEnabled(adjust);
    }

    QButtonGroup* m_answer = nullptr;  // 1 Yes (1255), 0 No (1256)
    QRadioButton* m_version3 = nullptr;
    QRadioButton* m_version2 = nullptr;
};

CPSConstructFFC::CPSConstructFFC(CDocTarnelQOV& document, CPoolingGroup& group, QWidget* parent)
    : QWizard(parent), m_document(document), m_model(std::make_unique<CDeriveFfcModel>(document, group))
{
    setObjectName(QStringLiteral("CPSConstructFFC"));
    setWindowTitle(QStringLiteral("Derive FFC"));
    setWizardStyle(QWizard::ClassicStyle);
    setOption(QWizard::NoBackButtonOnStartPage, true);
    setMinimumSize(fontMetrics().averageCharWidth() * 100, fontMetrics().lineSpacing() * 30);
    setPage(kPageAdjustURBEXT, new CPPAdjustURBEXT(*this));
    setPage(kPageEstimateQMED, new CPPEstimateQMED(*this));
    setPage(kPageConstructFFC, new CPPConstructFFC(*this));
    setStartId(kPageAdjustURBEXT);
    // The first step's minimum holds its hidden method controls.
    setMinimumWidth(std::max(minimumWidth(), page(kPageAdjustURBEXT)->minimumWidth() + 40));
    // Next and Back turn the page through TurnPage, Finish ends the wizard
    // through FinishWhole (the buttons' own connections to the wizard are
    // Qt's, made by signature).
    for (const auto [which, forward] : {std::pair{QWizard::NextButton, true}, std::pair{QWizard::BackButton, false}})
    {
        QAbstractButton* turn = button(which);
        disconnect(turn, SIGNAL(clicked()), this, forward ? SLOT(next()) : SLOT(back()));
        connect(turn, &QAbstractButton::clicked, this, [this, forward = forward] { TurnPage(forward); });
    }
    QAbstractButton* finish = button(QWizard::FinishButton);
    disconnect(finish, SIGNAL(clicked()), this, SLOT(accept()));
    connect(finish, &QAbstractButton::clicked, this, [this] { FinishWhole(); });
}

CPSConstructFFC::~CPSConstructFFC() = default;

void CPSConstructFFC::TurnPage(bool forward)
{
    CCommandGuard::Run(this, [this, forward] {
        try
        {
            if (forward)
                next();
            else
                back();
        }
        catch (...)
        {
            ShowCurrentStepWhole();
            throw;
        }
    });
}

void CPSConstructFFC::FinishWhole()
{
    CCommandGuard::Run(this, [this] {
        try
        {
            accept();
        }
        catch (...)
        {
            if (!m_model->IsFinished())
                ShowCurrentStepWhole();
            throw;
        }
    });
    // The project holds the choices and the failure after the store (a
    // window's update, the project tree, the message) was told: the wizard
    // ends as Finish ends it, without its check and store again.
    if (m_model->IsFinished())
        CDialogEnd::EndAccepted(*this);
}

void CPSConstructFFC::ShowCurrentStepWhole()
{
    // Two behaviours of QWizard's own code, not of its documented interface,
    // checked with Qt 6.4.2 (the Debian 12 packages the program is built
    // with): the buttons sit on a body widget that a page turn hides and
    // shows again, and setFinalPage sets the buttons of the current step
    // anew. DeriveFfcWizardTest.TheQtWizardInternalsTheRecoveryRestsOnHold
    // fails when a Qt version changes either (and with it
    // NextThatRunsOutOfMemoryKeepsTheWizardWhole, which this recovery is for).
    // A show that failed part way can leave a widget marked as shown and
    // still not visible: it is hidden and shown again.
    const auto showAgain = [](QWidget& widget) {
        if (widget.isVisible())
            return;
        widget.hide();
        widget.show();
    };
    // Qt hides the body of the wizard (pages and buttons) while it turns a
    // page and shows it again at the end of the turn; a turn that failed
    // part way leaves it hidden, and later turns do not show it again.
    if (QWidget* body = button(QWizard::CancelButton)->parentWidget(); body != this)
        showAgain(*body);
    setUpdatesEnabled(true);
    for (const int id : pageIds())
    {
        if (id != currentId())
            page(id)->hide();
    }
    if (QWizardPage* current = currentPage())
    {
        showAgain(*current);
        // Qt sets the buttons for the current step anew (Back, Next or
        // Finish) when told that the step's kind may have changed; the steps
        // are never marked final, Finish follows from the last step having
        // no next one.
        current->setFinalPage(false);
    }
}

bool CPSConstructFFC::validateCurrentPage()
{
    if (!QWizard::validateCurrentPage())
        return false;
    // Qt's page turn hides the wizard's pages and buttons until it ends: a
    // failure inside it would leave them hidden for good.
    if (auto* next = dynamic_cast<CPPDeriveFFCBase*>(page(nextId())))
        next->PrepareStep();
    return true;
}

void CPSConstructFFC::Finish(bool adjust)
{
    CStation* removed = nullptr;
    m_model->Finish(adjust, &removed);
    // An urban site that left the members leaves the group's item in the
    // project tree too.
    if (removed == nullptr)
        return;
    if (CIGroupTree* tree = GetGroupTree())
        tree->RemoveGroupStation(m_model->GetGroup(), *removed);
    // Said, so that the smaller group is no surprise on the dashboard.
    ShowPooledMessage(&m_document, this, m_model->FormatRemovedSiteText(*removed),
                      CIMessageService::Icon::Information);
}

HostDialogResult RunDeriveFfcWizard(CDocTarnelQOV& document, CPoolingGroup& group, QWidget* parent)
{
    CPSConstructFFC wizard(document, group, parent);
    return CUiHooks::RunDialog(wizard) == QDialog::Accepted ? HostDialogResult::Ok : HostDialogResult::Cancel;
}

void RegisterDeriveFfcWizard()
{
    SetQmedDialogRunner(QmedDialog::DeriveFFC, RunDeriveFfcWizard);
}
