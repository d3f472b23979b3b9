/*
 * A modal choice between two standardisation options for historical data, edited on a copy of the
 * mode. The radio buttons and SetOption change only m_working, and accept writes it back to the
 * record. A mode with no button of its own still passes through SetOption, which checks no button
 * but keeps the value, so OK stores it unchanged.
 */
#include "siteui/StandardiseHistDialog.h"

#include "project/DlgStandardiseHist.h"
#include "siteui/RegStandardizeDialog.h"
#include "siteui/SiteDialogHelpers.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QRadioButton>
#include <QVBoxLayout>

CStandardiseHistDialog::CStandardiseHistDialog(CDlgStandardiseHist& record, QWidget* parent)
    : QDialog(parent), m_record(record), m_working(record.GetMode())
{
    setObjectName(QStringLiteral("342"));
    setWindowTitle(QStringLiteral("Historical data standardise option"));
    m_buttons = new QButtonGroup(this);
    m_notStandardised = new QRadioButton(QStringLiteral("Not standardised"), this);
    m_notStandardised->setObjectName(QStringLiteral("1039"));
    m_median = new QRadioButton(QStringLiteral("Standardised by median"), this);
    m_median->setObjectName(QStringLiteral("1041"));
    m_buttons->addButton(m_notStandardised);
    m_buttons->addButton(m_median);
    // Each button reports its option through SetOption, which keeps the group and m_working in
    // step.
    connect(m_notStandardised, &QRadioButton::clicked, this,
            [this] { SetOption(CDlgStandardiseHist::kNotStandardised); });
    connect(m_median, &QRadioButton::clicked, this, [this] { SetOption(CDlgStandardiseHist::kByMedian); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_notStandardised);
    layout->addWidget(m_median);
    layout->addWidget(MakeOkCancelButtons(*this));
    // Runs after both buttons exist, so the stored mode can check the matching one.
    SetOption(m_record.GetMode());
}

void CStandardiseHistDialog::SetOption(int option)
{
    QRadioButton* shown = nullptr;
    // Any option other than these two leaves shown null; it is still stored below, so OK keeps it.
    if (option == CDlgStandardiseHist::kByMedian)
        shown = m_median;
    else if (option == CDlgStandardiseHist::kNotStandardised)
        shown = m_notStandardised;
    CheckOnlyButton(*m_buttons, shown);
    m_working = option;
}

void CStandardiseHistDialog::accept()
{
    // Only OK writes back; Cancel leaves the record as it was.
    m_record.SetMode(m_working);
    QDialog::accept();
}
