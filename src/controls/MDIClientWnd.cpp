#include "controls/MDIClientWnd.h"

#include <QBrush>
#include <QColor>

CMDIClientWnd::CMDIClientWnd(QWidget* parent) : QMdiArea(parent)
{
    setBackground(QBrush(QColor(kGrey, kGrey, kGrey)));
}
