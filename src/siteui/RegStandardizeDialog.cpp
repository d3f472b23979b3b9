/*
 * Provides the standardisation editors for the pooled and single-site analyses on one base class.
 * A protected constructor creates only the button group and a working option read from the record.
 * Each public constructor then lays out its own radio buttons, adds the shared median button
 * through MakeMedianButton, and shows the record's option through SetOption. Clicks go through the
 * virtual SetOption, which sets both the checked button and the working value. accept copies the
 * record, stores the working option with SetMode, and assigns the copy back when OK fails.
 */
#include "siteui/RegStandardizeDialog.h"
#include "controls/CommandGuard.h"

#include "project/DlgStandardize.h"
#include "siteui/SiteDialogHelpers.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include <type_traits>

void CheckOnlyButton(QButtonGroup& group, QRadioButton* button)
{
    // Exclusivity is lifted while the buttons are set, so every button can end unchecked (button
    // null or not in the group), and it is then restored.
    group.setExclusive(false);
    for (QAbstractButton* each : group.buttons())
        each->setChecked(each == button);
    group.setExclusive(true);
}

CRegStandardizeDialog::CRegStandardizeDialog(CDlgRegStandardize& record, QWidget* parent)
    : CRegStandardizeDialog(record, parent, true)
{
    setObjectName(QStringLiteral("234"));
    setWindowTitle(QStringLiteral("Standardise option for pooled analysis"));
    QRadioButton* median = MakeMedianButton();
    auto* mean = new QRadioButton(QStringLiteral("Standardised by mean"), this);
    mean->setObjectName(QStringLiteral("1040"));
    // The mean button is never added to m_buttons, so CheckOnlyButton never touches it.
    mean->setEnabled(false);
    auto* note = new QPlainTextEdit(this);
    note->setObjectName(QStringLiteral("1263"));
    note->setReadOnly(true);
    note->setPlainText(QStringLiteral("For an ungauged site, Tarnel will only allow you to derive a Flood Frequency "
                                      "Curve if you choose to standardise by the median."));
    note->setMinimumWidth(320);
    note->setMaximumHeight(note->fontMetrics().lineSpacing() * 4);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(median);
    layout->addWidget(mean);
    layout->addWidget(note);
    layout->addWidget(MakeOkCancelButtons(*this));
    // This call runs inside the base constructor, so it reaches the base SetOption: median is
    // checked whatever the record holds, and the record's option becomes the working one.
    SetOption(m_record.GetOption());
}

CRegStandardizeDialog::CRegStandardizeDialog(CDlgRegStandardize& record, QWidget* parent, bool pooled)
    : QDialog(parent), m_record(record), m_working(record.GetOption())
{
    (void)pooled;
    m_buttons = new QButtonGroup(this);
}

QRadioButton* CRegStandardizeDialog::MakeMedianButton()
{
    m_median = new QRadioButton(QStringLiteral("Standardised by median"), this);
    m_median->setObjectName(QStringLiteral("1041"));
    m_buttons->addButton(m_median);
    // The click goes through the virtual SetOption, so in the single-site editor it reaches the
    // override.
    connect(m_median, &QRadioButton::clicked, this, [this] { SetOption(CDlgRegStandardize::kByMedian); });
    return m_median;
}

void CRegStandardizeDialog::SetOption(int option)
{
    // The shown check ignores option, while the working value keeps it unchanged.
    CheckOnlyButton(*m_buttons, m_median);
    m_working = option;
}

void CRegStandardizeDialog::accept()
{
    // The record is the project's own: a failure that keeps the dialog from
    // answering OK puts it back as it was.
    static_assert(std::is_nothrow_copy_assignable_v<CDlgRegStandardize>);
    const CDlgRegStandardize before = m_record;
    AcceptOrPutBack(*this, [this] { m_record.SetMode(m_working); }, [&] { m_record = before; });
}

CStandardizeDialog::CStandardizeDialog(CDlgStandardize& record, QWidget* parent)
    : CRegStandardizeDialog(record, parent, false)
{
    setObjectName(QStringLiteral("155"));
    setWindowTitle(QStringLiteral("Single Site standardise option"));
    m_notStandardised = new QRadioButton(QStringLiteral("Not standardised"), this);
    m_notStandardised->setObjectName(QStringLiteral("1039"));
    m_buttons->addButton(m_notStandardised);
    connect(m_notStandardised, &QRadioButton::clicked, this,
            [this] { SetOption(CDlgRegStandardize::kNotStandardised); });
    QRadioButton* median = MakeMedianButton();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_notStandardised);
    layout->addWidget(median);
    layout->addWidget(MakeOkCancelButtons(*this));
    SetOption(m_record.GetOption());
}

void CStandardizeDialog::SetOption(int option)
{
    QRadioButton* shown = nullptr;
    // Only the median and not-standardised options have a button; any other option leaves shown
    // null and unchecks both.
    if (option == CDlgRegStandardize::kByMedian)
        shown = m_median;
    else if (option == CDlgRegStandardize::kNotStandardised)
        shown = m_notStandardised;
    CheckOnlyButton(*m_buttons, shown);
    // m_working is private to the base, so it is set through the protected setter.
    SetWorkingOption(option);
}
