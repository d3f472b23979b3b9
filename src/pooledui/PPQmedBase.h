#pragma once

// The base of the QMED estimation sheet's pages: the pooling group they
// edit and the sheet that owns them (null until the sheet sets it).

#include "controls/PropertySheet.h"

class CPoolingGroup;
class CPSQmedRural;

class CPPQmedBase : public CPropertyPageBase
{
    Q_OBJECT

public:
    CPPQmedBase(unsigned templateId, const QString& title, CPoolingGroup* group);

    unsigned GetTemplateId() const { return m_templateId; }
    CPoolingGroup* GetGroup() const { return m_group; }
    void SetGroup(CPoolingGroup* group) { m_group = group; }
    CPSQmedRural* GetSheet() const { return m_sheet; }
    void SetSheet(CPSQmedRural* sheet) { m_sheet = sheet; }

private:
    unsigned m_templateId;
    CPoolingGroup* m_group;
    CPSQmedRural* m_sheet = nullptr;
};

// The value of a number box: -1 when it is empty or holds no number (or,
// for the float, one a float cannot hold).
double ReadQmedEditNumber(const class QLineEdit& edit);
float ReadQmedEditValue(const class QLineEdit& edit);

// Gives a control its dialog id as object name.
template <class Widget>
Widget* NameQmedControl(Widget* widget, const char* id)
{
    widget->setObjectName(QString::fromLatin1(id));
    return widget;
}
