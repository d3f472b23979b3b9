/*
 * Edits, for each distribution, a method set: an int whose bits name the fitting techniques chosen
 * and, for Pearson Type III by moments, the skew options. OnInitDialog copies the record's sets
 * into m_working. Move, OnSelectAll and OnRemoveAll change only m_working and then call Refresh,
 * which rebuilds both distribution lists and, through the Fill chain, the technique and skew lists
 * under them. Selection signals drive the same chain: a distribution's selection refills its
 * techniques, and a technique selection refills the skews. Only accept writes m_working into the
 * record, and it puts the record back when the commit or the close fails.
 */
#include "siteui/SelectFittingsDialog.h"
#include "controls/CommandGuard.h"

#include "series/FittingCodes.h"
#include "shell/DistributionMethodMask.h"
#include "siteui/SiteDialogHelpers.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <type_traits>

namespace
{
constexpr int kP3 = kDistributionP3;
// Fixes the order in which techniques are listed and combined; each is tested as a mask against a
// mask of techniques, such as the low four bits of the method table.
constexpr int kTechniques[] = {kMethodLMOM, kMethodLMED, kMethodMOM, kMethodMLE};

// The method-set bits of a technique for the distribution.
int TechniqueBits(int code, int technique)
{
    // Moments maps to the whole skew-option group for Pearson Type III, where each skew option is
    // chosen separately, and to the single moments bit for any other distribution.
    switch (technique)
    {
    case kMethodLMOM:
        return CDlgSelectFittings::kSetLMoments;
    case kMethodLMED:
        return CDlgSelectFittings::kSetLMedian;
    case kMethodMOM:
        return code == kP3 ? CDlgSelectFittings::kSetSkewOptions : CDlgSelectFittings::kSetMoments;
    case kMethodMLE:
        return CDlgSelectFittings::kSetMaximumLikelihood;
    default:
        return 0;
    }
}

// Whether the set holds the technique: any of its bits (chosen side).
bool HoldsAny(int set, int code, int technique)
{
    // Moments counts as held when any skew-option bit is set, whatever the distribution, so a
    // Pearson Type III set with one skew option still lists moments on the chosen side.
    if (technique == kMethodMOM)
        return (set & CDlgSelectFittings::kSetSkewOptions) != 0;
    return (set & TechniqueBits(code, technique)) != 0;
}

// Whether the set holds every bit of the technique (nothing left to offer).
bool HoldsAll(int set, int code, int technique)
{
    // Moments outside Pearson Type III is tested as in HoldsAny; for Pearson Type III every skew
    // option must be set, so moments stays offered until all of them are chosen.
    if (technique == kMethodMOM && code != kP3)
        return (set & CDlgSelectFittings::kSetSkewOptions) != 0;
    const int bits = TechniqueBits(code, technique);
    return (set & bits) == bits;
}

// The sum of the item data of the selected entries.
int SelectedBits(const QListWidget& list)
{
    // With no selection the result is 0, which Move takes as nothing selected.
    int bits = 0;
    for (const QListWidgetItem* item : list.selectedItems())
        bits |= item->data(Qt::UserRole).toInt();
    return bits;
}

void AddItem(QListWidget& list, const QString& text, int data)
{
    // Constructing the item with the list as parent appends it to the list, which owns it; sorting
    // is off, so rows keep insertion order.
    auto* item = new QListWidgetItem(text, &list);
    item->setData(Qt::UserRole, data);
}
}  // namespace

int CSelectFittingsDialog::GetOfferedSet(int code)
{
    // Codes outside the table offer nothing.
    if (code < 0 || code >= CDlgSelectFittings::kDistributionCount)
        return 0;
    // Only the low four bits of the table entry are techniques. Example: for Pearson Type III with
    // only moments there, the result is kSetSkewOptions, every skew option at once.
    const int techniques = g_DistributionMethodMask[static_cast<std::size_t>(code)] & 0xF;
    int set = 0;
    for (int technique : kTechniques)
        if (techniques & technique)
            set |= TechniqueBits(code, technique);
    return set;
}

CSelectFittingsDialog::CSelectFittingsDialog(CDlgSelectFittings& record, QWidget* parent)
    : QDialog(parent), m_record(record)
{
    setObjectName(QStringLiteral("215"));
    setWindowTitle(QStringLiteral("Select distributions"));

    m_availableDistributions = MakeList("1065", false);
    m_availableTechniques = MakeList("1167", true);
    m_availableSkews = MakeList("1168", true);
    m_chosenDistributions = MakeList("1066", false);
    m_chosenTechniques = MakeList("1169", true);
    m_chosenSkews = MakeList("1170", true);
    // The skew lists start disabled; the Fill skew methods enable them only for Pearson Type III
    // with moments selected.
    m_availableSkews->setEnabled(false);
    m_chosenSkews->setEnabled(false);

    auto makeButton = [this](const char* text, const char* id) {
        auto* button = new QPushButton(QString::fromUtf8(text), this);
        button->setObjectName(QString::fromUtf8(id));
        return button;
    };
    m_add = makeButton(">>", "1173");
    m_remove = makeButton("<<", "1172");
    m_selectAll = makeButton("Select all", "1129");
    m_removeAll = makeButton("Remove all", "1130");

    auto makeSide = [this](const char* title, QListWidget* distributions, QListWidget* techniques,
                           QListWidget* skews) {
        auto* group = new QGroupBox(QString::fromUtf8(title), this);
        // The technique and skew lists show their longest entries whole.
        const int listWidth = techniques->fontMetrics().horizontalAdvance(QStringLiteral("Maximum Likelihood")) + 40;
        techniques->setMinimumWidth(listWidth);
        skews->setMinimumWidth(listWidth);
        auto* grid = new QGridLayout(group);
        grid->addWidget(distributions, 0, 0, 1, 2);
        grid->addWidget(new QLabel(QStringLiteral("Technique"), group), 1, 0);
        grid->addWidget(new QLabel(QStringLiteral("Skew (for Moments)"), group), 1, 1);
        grid->addWidget(techniques, 2, 0);
        grid->addWidget(skews, 2, 1);
        return group;
    };
    auto* middle = new QVBoxLayout;
    middle->addStretch(1);
    middle->addWidget(m_add);
    middle->addWidget(m_remove);
    middle->addSpacing(12);
    middle->addWidget(m_selectAll);
    middle->addWidget(m_removeAll);
    middle->addStretch(1);
    auto* sides = new QHBoxLayout;
    sides->addWidget(makeSide("Distributions", m_availableDistributions, m_availableTechniques, m_availableSkews));
    sides->addLayout(middle);
    sides->addWidget(makeSide("Selected distributions", m_chosenDistributions, m_chosenTechniques, m_chosenSkews));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(sides);
    layout->addWidget(MakeOkCancelButtons(*this));

    // Selecting a distribution refills its technique list and, through it, the skew list;
    // selecting techniques refills only the skews, keeping their selection.
    connect(m_availableDistributions, &QListWidget::itemSelectionChanged, this,
            &CSelectFittingsDialog::FillAvailableTechniques);
    connect(m_chosenDistributions, &QListWidget::itemSelectionChanged, this,
            &CSelectFittingsDialog::FillChosenTechniques);
    connect(m_availableTechniques, &QListWidget::itemSelectionChanged, this,
            &CSelectFittingsDialog::FillAvailableSkews);
    connect(m_chosenTechniques, &QListWidget::itemSelectionChanged, this, &CSelectFittingsDialog::FillChosenSkews);
    connect(m_add, &QPushButton::clicked, this, &CSelectFittingsDialog::OnAdd);
    connect(m_remove, &QPushButton::clicked, this, &CSelectFittingsDialog::OnRemove);
    connect(m_selectAll, &QPushButton::clicked, this, &CSelectFittingsDialog::OnSelectAll);
    connect(m_removeAll, &QPushButton::clicked, this, &CSelectFittingsDialog::OnRemoveAll);
    // Runs once every list and button exists, so the first Refresh has widgets to fill.
    OnInitDialog();
}

QListWidget* CSelectFittingsDialog::MakeList(const char* id, bool multiple)
{
    auto* list = new QListWidget(this);
    list->setObjectName(QString::fromUtf8(id));
    // Distributions take one selection, so SelectedCode reads its only item; techniques and skews
    // take several, which Move combines into one mask.
    list->setSelectionMode(multiple ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    list->setSortingEnabled(false);
    return list;
}

void CSelectFittingsDialog::OnInitDialog()
{
    // Edits work on this copy; the record changes only in accept, so Cancel leaves it as loaded.
    for (int code = 0; code < CDlgSelectFittings::kDistributionCount; ++code)
        m_working[static_cast<std::size_t>(code)] = m_record.GetMethods(code);
    Refresh(0);
}

void CSelectFittingsDialog::Refresh(int code)
{
    // Signals stay blocked while the lists are cleared and reselected, so the Fill chain runs
    // once, explicitly at the end, instead of on each intermediate selection.
    const QSignalBlocker blockAvailable(m_availableDistributions);
    const QSignalBlocker blockChosen(m_chosenDistributions);
    m_availableDistributions->clear();
    m_chosenDistributions->clear();
    for (int each = 0; each < CDlgSelectFittings::kDistributionCount; ++each)
    {
        const int set = m_working[static_cast<std::size_t>(each)];
        const QString name = ToQString(GetDistributionLongName(each));
        const int offered = g_DistributionMethodMask[static_cast<std::size_t>(each)] & 0xF;
        // A distribution stays available while any technique it offers is not fully held, and is
        // chosen while its set is nonzero; a partly chosen one, such as Pearson Type III with one
        // skew option, appears on both sides.
        bool stillOffered = false;
        for (int technique : kTechniques)
            if ((offered & technique) && !HoldsAll(set, each, technique))
                stillOffered = true;
        if (stillOffered)
            AddItem(*m_availableDistributions, name, each);
        if (set != 0)
            AddItem(*m_chosenDistributions, name, each);
    }
    m_add->setEnabled(m_availableDistributions->count() > 0);
    m_selectAll->setEnabled(m_availableDistributions->count() > 0);
    m_remove->setEnabled(m_chosenDistributions->count() > 0);
    m_removeAll->setEnabled(m_chosenDistributions->count() > 0);
    // Each side reselects code when it lists it, else its first row. Example: adding the last open
    // technique of code 3 drops it from the available list, which then selects its first row,
    // while the chosen side selects code 3.
    for (QListWidget* list : {m_availableDistributions, m_chosenDistributions})
    {
        int row = 0;
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->data(Qt::UserRole).toInt() == code)
                row = i;
        // An empty list gets no current row, so SelectedCode answers -1 and its technique list
        // stays empty.
        if (list->count() > 0)
            list->setCurrentRow(row);
    }
    FillAvailableTechniques();
    FillChosenTechniques();
}

int CSelectFittingsDialog::SelectedCode(const QListWidget& list) const
{
    const QList<QListWidgetItem*> selected = list.selectedItems();
    // -1 when nothing is selected, which every caller treats as no distribution.
    return selected.isEmpty() ? -1 : selected.front()->data(Qt::UserRole).toInt();
}

void CSelectFittingsDialog::FillAvailableTechniques()
{
    // Blocked so that clearing and refilling do not fire FillAvailableSkews, which is called once
    // at the end instead.
    const QSignalBlocker block(m_availableTechniques);
    m_availableTechniques->clear();
    const int code = SelectedCode(*m_availableDistributions);
    if (code >= 0)
    {
        const int offered = g_DistributionMethodMask[static_cast<std::size_t>(code)] & 0xF;
        const int set = m_working[static_cast<std::size_t>(code)];
        for (int technique : kTechniques)
            if ((offered & technique) && !HoldsAll(set, code, technique))
                AddItem(*m_availableTechniques, ToQString(GetMethodLongName(technique)), technique);
    }
    FillAvailableSkews();
}

void CSelectFittingsDialog::FillAvailableSkews()
{
    const int code = SelectedCode(*m_availableDistributions);
    const QSignalBlocker block(m_availableSkews);
    // The skew options stay as they are while only the technique selection
    // changes, so that a selection made there survives.
    const QList<QListWidgetItem*> kept = m_availableSkews->selectedItems();
    int keptBits = 0;
    for (const QListWidgetItem* item : kept)
        keptBits |= item->data(Qt::UserRole).toInt();
    m_availableSkews->clear();
    // Skew options exist only for Pearson Type III; other distributions leave the list empty.
    // Options already in the set are not offered, and earlier selected ones are selected again
    // when still listed.
    if (code == kP3)
    {
        const int set = m_working[static_cast<std::size_t>(code)];
        for (int option = 1; option <= kSkewCorrectionCount; ++option)
        {
            // Option n has bit 1 << (n - 1) in the skew list and that bit shifted left by 2 in the
            // method set. Example: option 3 is 4 here and 16 in the set.
            const int bit = 1 << (option - 1);
            if ((set & (bit << 2)) == 0)
            {
                AddItem(*m_availableSkews, ToQString(GetSkewCorrectionName(option)), bit);
                if (keptBits & bit)
                    m_availableSkews->item(m_availableSkews->count() - 1)->setSelected(true);
            }
        }
    }
    // A disabled list keeps its items and selection; Move uses the skews only for Pearson Type III
    // with moments selected.
    m_availableSkews->setEnabled(code == kP3 && (SelectedBits(*m_availableTechniques) & kMethodMOM));
}

void CSelectFittingsDialog::FillChosenTechniques()
{
    const QSignalBlocker block(m_chosenTechniques);
    m_chosenTechniques->clear();
    const int code = SelectedCode(*m_chosenDistributions);
    if (code >= 0)
    {
        const int set = m_working[static_cast<std::size_t>(code)];
        for (int technique : kTechniques)
            if (HoldsAny(set, code, technique))
                AddItem(*m_chosenTechniques, ToQString(GetMethodLongName(technique)), technique);
    }
    FillChosenSkews();
}

void CSelectFittingsDialog::FillChosenSkews()
{
    const int code = SelectedCode(*m_chosenDistributions);
    const QSignalBlocker block(m_chosenSkews);
    // Selected skew bits are read before the clear so the selection survives a change of technique
    // selection.
    int keptBits = SelectedBits(*m_chosenSkews);
    m_chosenSkews->clear();
    if (code == kP3)
    {
        const int set = m_working[static_cast<std::size_t>(code)];
        for (int option = 1; option <= kSkewCorrectionCount; ++option)
        {
            const int bit = 1 << (option - 1);
            // Only skew options present in the set are listed, the mirror of FillAvailableSkews.
            if (set & (bit << 2))
            {
                AddItem(*m_chosenSkews, ToQString(GetSkewCorrectionName(option)), bit);
                if (keptBits & bit)
                    m_chosenSkews->item(m_chosenSkews->count() - 1)->setSelected(true);
            }
        }
    }
    m_chosenSkews->setEnabled(code == kP3 && (SelectedBits(*m_chosenTechniques) & kMethodMOM));
}

bool CSelectFittingsDialog::Move(bool adding)
{
    const QListWidget& distributions = adding ? *m_availableDistributions : *m_chosenDistributions;
    const int techniques = SelectedBits(adding ? *m_availableTechniques : *m_chosenTechniques);
    const int skews = SelectedBits(adding ? *m_availableSkews : *m_chosenSkews);
    const int code = SelectedCode(distributions);
    // Both refusals leave m_working unchanged and the dialog open; the box tells the user what is
    // missing.
    if (techniques == 0 || code < 0)
    {
        ShowPlainBox(this, adding ? QStringLiteral("You must select a technique to add!")
                                  : QStringLiteral("You must select a technique to remove!"));
        return false;
    }
    // Pearson Type III moments is made of skew-option bits, so without a selected option the move
    // would change nothing.
    if (code == kP3 && (techniques & kMethodMOM) && skews == 0)
    {
        ShowPlainBox(this, QStringLiteral("You must select a skew option for Moments"));
        return false;
    }
    int bits = 0;
    for (int technique : kTechniques)
    {
        if ((techniques & technique) == 0)
            continue;
        // Pearson Type III moments moves only the selected skew options: options 1 and 3 give
        // skews 5 and bits 20. Removing moments elsewhere clears the whole skew-option group, the
        // bits HoldsAny tests; adding it sets the bits from TechniqueBits.
        if (technique == kMethodMOM && code == kP3)
            bits |= skews << 2;
        else if (technique == kMethodMOM && !adding)
            bits |= CDlgSelectFittings::kSetSkewOptions;
        else
            bits |= TechniqueBits(code, technique);
    }
    int& set = m_working[static_cast<std::size_t>(code)];
    // Adding ORs the bits in and removing clears them; bits already in or already out change
    // nothing.
    set = adding ? (set | bits) : (set & ~bits);
    // Refresh keeps the moved distribution selected on each side that still lists it.
    Refresh(code);
    return true;
}

void CSelectFittingsDialog::OnAdd()
{
    // The result is dropped: a refused move has already shown its box.
    Move(true);
}

void CSelectFittingsDialog::OnRemove()
{
    Move(false);
}

void CSelectFittingsDialog::OnSelectAll()
{
    // Each distribution gets its full offered set, replacing any partial choice.
    for (int code = 0; code < CDlgSelectFittings::kDistributionCount; ++code)
        m_working[static_cast<std::size_t>(code)] = GetOfferedSet(code);
    Refresh(0);
}

void CSelectFittingsDialog::OnRemoveAll()
{
    // Every set becomes 0, so the chosen side empties and the selection goes back to the first
    // distribution.
    m_working.fill(0);
    Refresh(0);
}

void CSelectFittingsDialog::accept()
{
    // The record is the project's own: a failure that keeps the dialog from
    // answering OK puts it back as it was.
    static_assert(std::is_nothrow_copy_assignable_v<CDlgSelectFittings>);
    // This copy is what the put-back restores; the static_assert ensures that restoring it cannot
    // throw on the failure path.
    const CDlgSelectFittings before = m_record;
    AcceptOrPutBack(*this, [this] { m_record.CommitMethods(m_working); }, [&] { m_record = before; });
}
