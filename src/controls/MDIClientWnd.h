#pragma once

// The main window's MDI area: an empty area is light grey (220, 220, 220).

#include <QMdiArea>

class CMDIClientWnd : public QMdiArea
{
    Q_OBJECT

public:
    static constexpr int kGrey = 220;

    explicit CMDIClientWnd(QWidget* parent = nullptr);
};
