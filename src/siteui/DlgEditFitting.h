#pragma once

// The "User distribution" dialog: the name, the distribution and the
// location, scale and shape of one user-defined distribution. The shape is
// asked for only for the distributions that have one (codes 0, 2, 3, 4 and
// 5) and is 0 otherwise; OK always includes the record.

#include "series/UserParameters.h"

#include <QDialog>

class CEditFloat;
class QComboBox;
class QLineEdit;

class CDlgEditFitting : public QDialog
{
    Q_OBJECT

public:
    explicit CDlgEditFitting(QWidget* parent = nullptr);

    // Whether the distribution code has a shape parameter.
    static bool HasShape(int code);

    // Code, name and parameters 1 to 3 from the record.
    void SetParameters(const tag_user_parameters& parameters);
    // Codes above 8 are refused.
    void SetType(int code);
    // The trimmed text; an empty result is ignored.
    void SetName(const QString& name);
    tag_user_parameters GetParameters() const { return m_parameters; }

    // Shows the record in the controls.
    void OnInitDialog();
    void OnSelchangeDistribution();
    void accept() override;

private:
    tag_user_parameters m_parameters;
    QLineEdit* m_name = nullptr;          // 1050
    QComboBox* m_distribution = nullptr;  // 1253
    CEditFloat* m_location = nullptr;     // 1256
    CEditFloat* m_scale = nullptr;        // 1257
    CEditFloat* m_shape = nullptr;        // 1254
};
