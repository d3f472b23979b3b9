/*
 * Builds the two pages of "User options" and the sheet that holds them. The Interface page fills
 * one colour list per entry of kColourSettings. Its OK writes changed colours into the frame state
 * and ORs each entry's view hint into a pending mask. The Donor page remembers a chosen size and
 * writes it to the project (when there is one) and to the frame. The sheet drains the mask through
 * TellViews after Apply's page stores and on OK, so each hint is sent once.
 */
#include "shell/PSGeneralOptions.h"

#include "controls/ColorCombo.h"
#include "project/DocTarnelQOV.h"
#include "project/FrameState.h"
#include "project/ViewHints.h"
#include "shell/ColourPalettes.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <fmt/format.h>

namespace
{

// One colour list: its row label, its object name, the frame-state getter and setter it edits, and
// the view hint to raise when its colour changes.
struct ColourSetting
{
    const char* label;
    const char* name;
    int (*get)(const CFrameState&);
    void (*set)(CFrameState&, int);
    unsigned hint;
};

// Indexed in step with m_lists, so row i of the page edits entry i; only "Invalid" raises
// kGroupBits, and the other four raise kStationDetails.
constexpr ColourSetting kColourSettings[CPPInterfaceOptions::kListCount] = {
    {"Maximum ", "colourMax", [](const CFrameState& f) { return f.GetColourMax(); },
     [](CFrameState& f, int colour) { f.SetColourMax(colour); },
     ViewHint::kStationDetails},
    {"Minimum", "colourMin", [](const CFrameState& f) { return f.GetColourMin(); },
     [](CFrameState& f, int colour) { f.SetColourMin(colour); },
     ViewHint::kStationDetails},
    {"Missing", "colourMissing", [](const CFrameState& f) { return f.GetColourMissing(); },
     [](CFrameState& f, int colour) { f.SetColourMissing(colour); },
     ViewHint::kStationDetails},
    {"Excluded", "colourIgnore", [](const CFrameState& f) { return f.GetColourIgnore(); },
     [](CFrameState& f, int colour) { f.SetColourIgnore(colour); },
     ViewHint::kStationDetails},
    {"Invalid", "colourInvalid", [](const CFrameState& f) { return f.GetColourInvalid(); },
     [](CFrameState& f, int colour) { f.SetColourInvalid(colour); },
     ViewHint::kGroupBits},
};

// Donor list items are multiples of kDonorStep, giving 5, 10, ... 50 for ten entries.
constexpr int kDonorStep = 5;
constexpr int kDonorEntries = 10;

}  // namespace

// --- Interface

void CPPInterfaceOptions::OnInitDialog()
{
    auto* group = new QGroupBox(QStringLiteral("Station details - colours"), this);
    auto* form = new QFormLayout(group);
    const auto& palette = GetPaletteColours(m_paletteMode);
    for (int i = 0; i < kListCount; ++i)
    {
        auto* list = new CColorCombo(group);
        list->setObjectName(QString::fromLatin1(kColourSettings[i].name));
        list->setMinimumWidth(120);
        list->AddColor(CColorCombo::kNoColor);
        for (int colour : palette)
            list->AddColor(colour);
        // Without a document, no current item is set here from the frame state.
        if (m_document)
            list->setCurrentIndex(MapColourToComboItem(kColourSettings[i].get(m_frame)));
        connect(list, &QComboBox::activated, this, [this] { SetModified(); });
        form->addRow(QString::fromLatin1(kColourSettings[i].label), list);
        m_lists[i] = list;
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addStretch();
}

void CPPInterfaceOptions::OnOK()
{
    for (int i = 0; i < kListCount; ++i)
    {
        // A list with no current item leaves its colour in the frame state as it is.
        if (m_lists[i]->currentIndex() < 0)
            continue;
        const int colour = MapComboSelection(m_lists[i]->currentIndex());
        // Unchanged colours are skipped, so they add no hint.
        if (colour == kColourSettings[i].get(m_frame))
            continue;
        kColourSettings[i].set(m_frame, colour);
        m_hint |= kColourSettings[i].hint;
    }
}

// --- Donor Options

void CPPDonorGroupOptions::OnInitDialog()
{
    m_list = new QComboBox(this);
    m_list->setObjectName(QStringLiteral("maxDonorSites"));
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Max Donor Sites"), this));
    row->addWidget(m_list);
    row->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addStretch();

    m_size = m_document ? m_document->GetMaxDonorGroupSize() : m_frame.GetMaxDonorGroupSize();
    int selected = 0;
    for (int i = 0; i < kDonorEntries; ++i)
    {
        const int size = kDonorStep * (i + 1);
        m_list->addItem(QString::fromStdString(fmt::format("{:02}", size)), size);
        // A stored size that is not a multiple of 5 up to 50, say 12, matches no item: "05" is
        // shown, yet m_size keeps 12, and OK stores 12 unless the user picks an item.
        if (size == m_size)
            selected = i;
    }
    m_list->setCurrentIndex(selected);
    connect(m_list, &QComboBox::activated, this, [this](int index) {
        m_size = m_list->itemData(index).toInt();
        SetModified();
    });
}

void CPPDonorGroupOptions::OnOK()
{
    if (m_document)
        m_document->SetMaxDonorGroupSize(m_size);
    m_frame.SetMaxDonorGroupSize(m_size);
}

// --- The sheet

CPSGeneralOptions::CPSGeneralOptions(CDocTarnelQOV* document, CFrameState& frame, QWidget* parent)
    : CPropertySheetBase(QStringLiteral("User options"), parent),
      m_document(document),
      m_interface(new CPPInterfaceOptions(document, frame, ColourPalette::kStandard)),
      m_donor(new CPPDonorGroupOptions(document, frame))
{
    setObjectName(QStringLiteral("userOptions"));
    AddPage(m_interface);
    AddPage(m_donor);
    // Apply stores the pages first (the base's connection), then tells.
    connect(GetApplyButton(), &QPushButton::clicked, this, &CPSGeneralOptions::TellViews);
}

void CPSGeneralOptions::accept()
{
    // HasStoredChoices reports true from here on.
    m_stored = true;
    TellViews();
    CPropertySheetBase::accept();
}

void CPSGeneralOptions::TellViews()
{
    // TakeHint clears the mask, so an Apply followed by OK sends the bits only once; the Donor
    // page adds no hint, so a changed size alone tells no view.
    const unsigned hint = m_interface->TakeHint();
    if (hint != 0 && m_document)
        m_document->UpdateViewsOfCurrentObjects(hint, hint);
}

int RunUserOptionsSheet(CDocTarnelQOV& document, CFrameState& frame, QWidget* parent)
{
    CPSGeneralOptions sheet(&document, frame, parent);
    return sheet.DoModal();
}
