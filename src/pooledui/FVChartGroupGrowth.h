#pragma once

// The two pooled curve chart views. Each is its own class (the main window
// finds them by class name); neither derives from the other.

#include "pooledui/FVChartGroupGrowthBase.h"

class CFVChartGroupGrowth : public CFVChartGroupGrowthBase
{
    Q_OBJECT

public:
    explicit CFVChartGroupGrowth(QWidget* parent = nullptr);
    QString GetSaveFileName() const override { return QStringLiteral("Pooling_group_growth_curve"); }
};

class CFVChartGroupFFC : public CFVChartGroupGrowthBase
{
    Q_OBJECT

public:
    explicit CFVChartGroupFFC(QWidget* parent = nullptr);
    QString GetSaveFileName() const override { return QStringLiteral("Pooling_group_FFC"); }
};

// Attaches the views' template factories (each in a resizable frame), so
// that the main window's graph commands open them.
void RegisterPooledChartViews();
