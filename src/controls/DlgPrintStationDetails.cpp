/*
 * Builds the "Print Station Details" dialog: a "Print" group of four check boxes, each named by
 * its numeric id, beside a vertical OK/Cancel box. The getters read flags set only by accept, so
 * the box states count only after OK. DoModal runs the dialog through CUiHooks rather than calling
 * exec itself.
 */
#include "controls/DlgPrintStationDetails.h"

#include "controls/UiHooks.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

// Naming the box by its id lets it be found by object name. Adding it to the layout puts it inside
// the layout's group widget.
QCheckBox* AddBox(QVBoxLayout& layout, int id, const QString& text)
{
    auto* box = new QCheckBox(text);
    box->setObjectName(QString::number(id));
    layout.addWidget(box);
    return box;
}

}  // namespace

CDlgPrintStationDetails::CDlgPrintStationDetails(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Print Station Details"));
    setObjectName(QString::number(kTemplateId));

    auto* group = new QGroupBox(QStringLiteral("Print"));
    auto* boxes = new QVBoxLayout(group);
    m_detailsBox = AddBox(*boxes, kIdDetails, QStringLiteral("Station Details"));
    m_annualMaximaBox = AddBox(*boxes, kIdAnnualMaxima, QStringLiteral("Annual Maxima"));
    m_peaksOverThresholdBox = AddBox(*boxes, kIdPeaksOverThreshold, QStringLiteral("Peaks Over Threshold"));
    m_descriptorsBox = AddBox(*boxes, kIdDescriptors, QStringLiteral("Catchment Descriptors"));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Vertical);
    // The OK and Cancel buttons are named with numbers, like the boxes.
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("1"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("2"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(group, 1);
    layout->addWidget(buttons, 0, Qt::AlignTop);
    // With a fixed size constraint the dialog keeps its layout's size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

int CDlgPrintStationDetails::DoModal()
{
    return CUiHooks::RunDialog(*this);
}

void CDlgPrintStationDetails::accept()
{
    // The flags are copied before QDialog::accept, so they are set by the time DoModal returns
    // Accepted.
    m_details = m_detailsBox->isChecked();
    m_annualMaxima = m_annualMaximaBox->isChecked();
    m_peaksOverThreshold = m_peaksOverThresholdBox->isChecked();
    m_descriptors = m_descriptorsBox->isChecked();
    QDialog::accept();
}
