/*
 * Builds and runs the flow-variability page of the QMED estimation sheet. The page fills Q5, Q10
 * and the base flow index from the group, and computes the QMED they give with the site's
 * descriptors. Every edit copies the three fields into the sheet's shared values and recomputes
 * the flow QMED. The fields can be edited only while the sheet's method value is 7. Leaving the
 * page runs the input check, and OnOK copies the sheet's values back to the group.
 */
#include "pooledui/DlgQmedFlow.h"

#include <array>
#include <utility>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <fmt/printf.h>

#include "controls/EditFloat.h"
#include "controls/HelpPages.h"
#include "controls/PictureButtons.h"
#include "pooledui/PSQmedRural.h"
#include "pooledui/PooledMessages.h"
#include "pooling/PoolingGroup.h"
#include "project/DocTarnelQOV.h"
#include "project/QmedEstimationFigures.h"
#include "stations/Station.h"

namespace
{

// Three decimal places, for both the fields' own format and the values written into them.
constexpr const char* kQmedFlowFormat = "%0.3f";

CEditFloat* MakeQmedFlowEdit(QWidget* parent, const char* id)
{
    auto* edit = NameQmedControl(new CEditFloat(parent), id);
    edit->SetFormat(kQmedFlowFormat);
    // The width fits six digits, a point and three decimals, plus 12 pixels of margin.
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("000000.000")) + 12);
    return edit;
}

}  // namespace

CDlgQmedFlow::CDlgQmedFlow(CDocTarnelQOV* document, CPoolingGroup* group)
    : CPPQmedBase(kTemplate, QStringLiteral("Flow Variability"), nullptr), m_document(document)
{
    setObjectName(QStringLiteral("112"));
    SetGroup(group);
}

void CDlgQmedFlow::OnInitDialog()
{
    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* heading = new QLabel(QStringLiteral("Flow Variability parameters"), this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    top->addWidget(heading);
    top->addStretch(1);
    auto* help = NameQmedControl(new CButtonHelp(this), "1597");
    top->addWidget(help, 0, Qt::AlignTop);
    connect(help, &QPushButton::clicked, this, [] { ShowHelpPage(HelpPage::kQmedFlowVariability); });
    outer->addLayout(top);
    outer->addSpacing(16);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(10);
    m_q5 = MakeQmedFlowEdit(this, "1521");
    m_q10 = MakeQmedFlowEdit(this, "1522");
    m_bfi = MakeQmedFlowEdit(this, "1523");
    grid->addWidget(new QLabel(QStringLiteral("Q5 Flow"), this), 0, 0);
    grid->addWidget(m_q5, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("m\u00b3/s"), this), 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Q10 Flow"), this), 1, 0);
    grid->addWidget(m_q10, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("m\u00b3/s"), this), 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Base Flow Index"), this), 2, 0);
    grid->addWidget(m_bfi, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("(0.1 - 0.99)"), this), 2, 2);
    grid->setRowMinimumHeight(3, 40);
    m_result = NameQmedControl(new QLineEdit(this), "1526");
    m_result->setReadOnly(true);
    m_result->setAlignment(Qt::AlignRight);
    // m_q5 already has a fixed width, so the result field matches the input fields.
    m_result->setFixedWidth(m_q5->width());
    grid->addWidget(new QLabel(QStringLiteral("Calculated QMED"), this), 4, 0);
    grid->addWidget(m_result, 4, 1);
    grid->setColumnStretch(3, 1);
    outer->addLayout(grid);
    outer->addStretch(1);

    m_filling = true;
    if (CPoolingGroup* group = GetGroup())
    {
        const std::array<std::pair<CEditFloat*, double>, 3> inputs = {
            {{m_q5, group->GetQ5()}, {m_q10, group->GetQ10()}, {m_bfi, group->GetBFI()}}};
        for (const auto& [edit, value] : inputs)
        {
            // A negative stored value leaves its field empty. For example, a Q10 of -1 shows a
            // blank Q10 box.
            if (value >= 0.0)
                edit->SetValue(value, kQmedFlowFormat);
        }
    }
    m_filling = false;
    // The handlers are connected only after the stored values are in place, so filling the fields
    // neither marks the page modified nor recomputes anything.
    for (CEditFloat* edit : {m_q5, m_q10, m_bfi})
        connect(edit, &QLineEdit::textChanged, this, &CDlgQmedFlow::OnInputChanged);
    FillResult();
}

void CDlgQmedFlow::ReadInputs()
{
    CPSQmedRural* sheet = GetSheet();
    // Before OnInitDialog has built the fields, or with no sheet, the sheet values are left as
    // they are.
    if (sheet == nullptr || m_q5 == nullptr)
        return;
    CQmedSheetValues& values = sheet->Values();
    values.q5 = ReadQmedEditValue(*m_q5);
    values.q10 = ReadQmedEditValue(*m_q10);
    values.bfi = ReadQmedEditValue(*m_bfi);
}

void CDlgQmedFlow::OnInputChanged()
{
    if (m_filling)
        return;
    SetModified();
    ReadInputs();
    CPSQmedRural* sheet = GetSheet();
    CPoolingGroup* group = GetGroup();
    // Without a site of interest the sheet keeps its previous flow QMED, and FillResult shows that
    // value.
    if (sheet != nullptr && group != nullptr && group->GetSiteOfInterest() != nullptr)
    {
        CQmedSheetValues& values = sheet->Values();
        values.flowQmed = CQmedSiteFigures(group->GetSiteOfInterest(), m_document)
                              .GetFlowVariabilityQmed(values.q5, values.q10, values.bfi);
    }
    FillResult();
}

void CDlgQmedFlow::FillResult()
{
    CPSQmedRural* sheet = GetSheet();
    if (sheet == nullptr || m_result == nullptr)
        return;
    m_result->setText(QString::fromStdString(FormatQmedFigure(sheet->Values().flowQmed, "-")));
    // Read-only is set again after the text, in the same way as the method page's read-outs.
    m_result->setReadOnly(true);
}

void CDlgQmedFlow::OnSetActive()
{
    CPSQmedRural* sheet = GetSheet();
    // The fields are enabled only when the sheet's method value is 7. Under any other method they
    // are greyed out but keep their values.
    const bool editable = sheet != nullptr && sheet->Values().method == 7;
    for (CEditFloat* edit : {m_q5, m_q10, m_bfi})
    {
        if (edit != nullptr)
            edit->setEnabled(editable);
    }
}

bool CDlgQmedFlow::OnKillActive()
{
    CPSQmedRural* sheet = GetSheet();
    // With no sheet, or before the fields exist, leaving the page is always allowed.
    if (sheet == nullptr || m_q5 == nullptr)
        return true;
    // The check runs on the fields' current text, not on values read at the last change.
    ReadInputs();
    const CQmedSheetValues& values = sheet->Values();
    const CQmedInputCheck check = CheckQmedFlowInputs(values.method, values.q5, values.q10, values.bfi,
                                                      values.flowQmed);
    if (check.ok)
        return true;
    ShowPooledMessage(m_document, this, check.message, CIMessageService::Icon::Warning);
    // Focus goes to the field the check names: Q5, the base flow index, or Q10 for any other id.
    // Returning false keeps the page open.
    CEditFloat* focus = check.focusId == kQmedQ5Edit ? m_q5 : check.focusId == kQmedBFIEdit ? m_bfi : m_q10;
    focus->setFocus();
    focus->selectAll();
    return false;
}

void CDlgQmedFlow::OnOK()
{
    CPSQmedRural* sheet = GetSheet();
    CPoolingGroup* group = GetGroup();
    if (sheet == nullptr || group == nullptr)
        return;
    // The values come from the sheet, which ReadInputs fills on each edit and on leaving the page.
    // They are written whatever method is chosen.
    group->SetQ5(sheet->Values().q5);
    group->SetQ10(sheet->Values().q10);
    group->SetBFI(sheet->Values().bfi);
}
