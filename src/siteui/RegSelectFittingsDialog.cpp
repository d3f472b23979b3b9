/*
 * Lets the user pick the distribution codes of a pooled analysis by moving entries between two
 * lists, "Fittings" and "Selected fittings". The constructor builds both lists and the four
 * buttons between them, wires the buttons to their handlers, and fills the lists from the record
 * through OnInitDialog. Each entry carries its code as item data, and every move ends in
 * UpdateButtons. accept turns the codes in "Selected fittings" into a bit mask and stores it, and
 * AcceptOrPutBack puts the earlier mask back when OK fails.
 */
#include "siteui/RegSelectFittingsDialog.h"
#include "controls/CommandGuard.h"

#include "project/DlgRegSelectFittings.h"
#include "series/FittingCodes.h"
#include "shell/DistributionMethodMask.h"
#include "siteui/SiteDialogHelpers.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

CRegSelectFittingsDialog::CRegSelectFittingsDialog(CDlgRegSelectFittings& record, bool methodYear2025,
                                                   QWidget* parent)
    : QDialog(parent), m_record(record), m_methodYear2025(methodYear2025)
{
    setObjectName(QStringLiteral("238"));
    setWindowTitle(QStringLiteral("Select distributions"));
    auto makeList = [this](const char* id, const char* title, QLayout& into) {
        auto* group = new QGroupBox(QString::fromUtf8(title), this);
        auto* list = new QListWidget(group);
        list->setObjectName(QString::fromUtf8(id));
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        // The list is as wide as that long distribution name plus 32 pixels.
        list->setMinimumWidth(list->fontMetrics().horizontalAdvance(
                                  QStringLiteral("Generalised Logistic - Non-flood years")) +
                              32);
        (new QVBoxLayout(group))->addWidget(list);
        into.addWidget(group);
        return list;
    };
    auto makeButton = [this](const char* text, const char* id) {
        auto* button = new QPushButton(QString::fromUtf8(text), this);
        button->setObjectName(QString::fromUtf8(id));
        return button;
    };
    auto* sides = new QHBoxLayout;
    m_fittings = makeList("1065", "Fittings", *sides);
    // The middle column is added between the two lists, so the buttons sit between them.
    auto* middle = new QVBoxLayout;
    sides->addLayout(middle);
    m_selected = makeList("1066", "Selected fittings", *sides);
    m_add = makeButton(">>", "1177");
    m_remove = makeButton("<<", "1176");
    m_selectAll = makeButton("Select all", "1129");
    m_removeAll = makeButton("Remove all", "1130");
    middle->addStretch(1);
    for (QPushButton* button : {m_add, m_remove, m_selectAll, m_removeAll})
        middle->addWidget(button);
    middle->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(sides);
    layout->addWidget(MakeOkCancelButtons(*this));

    connect(m_add, &QPushButton::clicked, this, &CRegSelectFittingsDialog::OnAdd);
    connect(m_remove, &QPushButton::clicked, this, &CRegSelectFittingsDialog::OnRemove);
    connect(m_selectAll, &QPushButton::clicked, this, &CRegSelectFittingsDialog::OnSelectAll);
    connect(m_removeAll, &QPushButton::clicked, this, &CRegSelectFittingsDialog::OnRemoveAll);
    OnInitDialog();
}

bool CRegSelectFittingsDialog::IsOffered(int code) const
{
    // This range check comes before the mask table is indexed, so a code outside
    // 0..kDistributionCodeCount-1 never reads past the table.
    if (code < 0 || code >= kDistributionCodeCount)
        return false;
    if (code == kDistributionGLNFY && !m_methodYear2025)
        return false;
    return (g_DistributionMethodMask[static_cast<std::size_t>(code)] & kMethodLMOM) != 0 ||
           code == kDistributionKAP3;
}

namespace
{
void AddCode(QListWidget& list, int code)
{
    auto* item = new QListWidgetItem(ToQString(GetDistributionLongName(code)), &list);
    // The code is kept on the item because row positions change as items move, and accept reads
    // the code back from here.
    item->setData(Qt::UserRole, code);
}
}  // namespace

void CRegSelectFittingsDialog::OnInitDialog()
{
    m_fittings->clear();
    m_selected->clear();
    // Codes are visited in ascending order, and each offered code goes into exactly one of the two
    // lists, chosen by the record's current selection.
    for (int code = 0; code < kDistributionCodeCount; ++code)
        if (IsOffered(code))
            AddCode(m_record.IsSelected(code) ? *m_selected : *m_fittings, code);
    UpdateButtons();
}

void CRegSelectFittingsDialog::FillAll(QListWidget& target, QListWidget& other)
{
    // Both lists are emptied and target is rebuilt from the code table, so it ends in ascending
    // code order rather than in the order the items were moved.
    other.clear();
    target.clear();
    for (int code = 0; code < kDistributionCodeCount; ++code)
        if (IsOffered(code))
            AddCode(target, code);
    UpdateButtons();
}

void CRegSelectFittingsDialog::Move(QListWidget& from, QListWidget& to)
{
    std::vector<int> rows;
    for (int row = 0; row < from.count(); ++row)
        if (from.item(row)->isSelected())
            rows.push_back(row);
    if (rows.empty())
        return;
    // When every row is selected, the two lists together hold every offered code, so refilling to
    // is the same as moving all of them.
    if (static_cast<int>(rows.size()) == from.count())
    {
        FillAll(to, from);
        return;
    }
    // The last selected first.
    std::reverse(rows.begin(), rows.end());
    for (int row : rows)
        to.addItem(from.takeItem(row));
    UpdateButtons();
}

void CRegSelectFittingsDialog::OnAdd()
{
    Move(*m_fittings, *m_selected);
}

void CRegSelectFittingsDialog::OnRemove()
{
    Move(*m_selected, *m_fittings);
}

void CRegSelectFittingsDialog::OnSelectAll()
{
    FillAll(*m_selected, *m_fittings);
}

void CRegSelectFittingsDialog::OnRemoveAll()
{
    FillAll(*m_fittings, *m_selected);
}

void CRegSelectFittingsDialog::UpdateButtons()
{
    // Each direction is enabled only while its source list has entries.
    m_add->setEnabled(m_fittings->count() > 0);
    m_selectAll->setEnabled(m_fittings->count() > 0);
    m_remove->setEnabled(m_selected->count() > 0);
    m_removeAll->setEnabled(m_selected->count() > 0);
}

void CRegSelectFittingsDialog::accept()
{
    // The record is the project's own, and the command marks the project by
    // what OK answers: a failure that keeps the dialog from answering OK
    // puts the selection back as it was.
    const unsigned before = m_record.GetSelection();
    AcceptOrPutBack(
        *this,
        [this] {
            // Code n sets bit n: codes 0 and 3 give 1 + 8 = 9.
            unsigned selection = 0;
            for (int row = 0; row < m_selected->count(); ++row)
                selection |= 1u << m_selected->item(row)->data(Qt::UserRole).toInt();
            m_record.SetSelection(selection);
        },
        [&] { m_record.SetSelection(before); });
}
