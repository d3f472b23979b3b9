#pragma once

// Chart time, the fractional search the chart builders slice curves with, and
// the number and date formats of axis labels and tool-tip templates.

#include <QString>

#include <functional>
#include <optional>
#include <span>
#include <variant>

// Chart time: seconds since 1 January of year 1 (proleptic Gregorian
// calendar), so that historical floods of any century have a place.
double ChartTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

struct ChartDate
{
    int year = 1;
    int month = 1;
    int day = 1;
};
ChartDate ChartTimeToDate(double chartTime);

// The fractional index of v in the ascending values: 0 below the first value,
// n - 1 above the last, linear between neighbours. 0 for no values.
double bSearch(std::span<const double> sortedValues, double v);

// A number written with a format: "" (as printf's %g), "N" (N decimals),
// "PN" (N significant digits), or a date format of chart time built from
// yyyy, mm, dd (for example "yyyy" or "yyyy-mm-dd").
QString FormatChartValue(double value, const QString& format);

// The text of a template such as "[{dataSetName}] {value|2} m³/s": each
// {field|format} is replaced by what the lookup gives for the field (a number,
// written with the format, or a text); a field the lookup does not know
// becomes empty. "<*cdml*>" is dropped and "<*br*>" becomes a line break.
using ChartFieldValue = std::variant<std::monostate, double, QString>;
QString FillChartTemplate(const QString& text, const std::function<ChartFieldValue(const QString& field)>& lookup);
