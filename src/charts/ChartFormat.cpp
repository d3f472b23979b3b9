/*
 * Converts calendar dates to chart time and back, finds a value's fractional position in a sorted
 * array, and fills tool-tip templates. Chart time counts seconds from 1 January of year 1 in the
 * proleptic Gregorian calendar. FillChartTemplate splits each {field|format} placeholder, asks the
 * caller's lookup for the field's value, and formats numbers through FormatChartValue. That
 * function sends date formats to FormatChartDate, which reads the date back with ChartTimeToDate.
 */
#include "charts/ChartFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace
{

constexpr double kSecondsPerDay = 86400.0;

// Days from 1 January of year 1 of a civil date (proleptic Gregorian).
std::int64_t DaysFromCivil(std::int64_t year, int month, int day)
{
    // January and February count as the last months of the year before, so a leap day falls at the
    // end of the shifted year. The 400-year era division rounds down for negative years too.
    year -= month <= 2 ? 1 : 0;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t yearOfEra = year - era * 400;
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // 719162 days separate 1 January of year 1 from 1 January 1970.
    return era * 146097 + dayOfEra - 719468 + 719162;
}

ChartDate CivilFromDays(std::int64_t days)
{
    // The count is moved back to the March-based origin used by DaysFromCivil, and CivilFromDays
    // undoes that function step by step.
    days += 719468 - 719162;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t dayOfEra = days - era * 146097;
    // The subtracted and added quotients remove the leap days within the era before dividing by
    // 365.
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t mp = (5 * dayOfYear + 2) / 153;
    ChartDate date;
    date.day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    date.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // Month indices 10 and 11 of the shifted year are January and February, which belong to the
    // next calendar year.
    date.year = static_cast<int>(yearOfEra + era * 400 + (date.month <= 2 ? 1 : 0));
    return date;
}

bool IsDateFormat(const QString& format)
{
    // A format counts as a date when it holds "yy" or "dd". "mm" alone is read as a number format.
    return format.contains(QLatin1String("yy")) || format.contains(QLatin1String("dd"));
}

QString FormatChartDate(double chartTime, const QString& format)
{
    const ChartDate date = ChartTimeToDate(chartTime);
    QString text = format;
    text.replace(QLatin1String("yyyy"), QString::number(date.year).rightJustified(4, QLatin1Char('0')));
    text.replace(QLatin1String("mm"), QString::number(date.month).rightJustified(2, QLatin1Char('0')));
    text.replace(QLatin1String("dd"), QString::number(date.day).rightJustified(2, QLatin1Char('0')));
    return text;
}

}  // namespace

double ChartTime(int year, int month, int day, int hour, int minute, int second)
{
    return static_cast<double>(DaysFromCivil(year, month, day)) * kSecondsPerDay + hour * 3600.0 + minute * 60.0 +
           second;
}

ChartDate ChartTimeToDate(double chartTime)
{
    // Flooring maps each second of a day, and negative times, to the day they fall in.
    return CivilFromDays(static_cast<std::int64_t>(std::floor(chartTime / kSecondsPerDay)));
}

double bSearch(std::span<const double> values, double v)
{
    // Values at or beyond either end clamp to index 0 or to the last index. The values must be
    // ascending.
    if (values.empty() || v <= values.front())
        return 0;
    const double last = static_cast<double>(values.size() - 1);
    if (v >= values.back())
        return last;
    const auto upper = std::upper_bound(values.begin(), values.end(), v);
    const std::size_t high = static_cast<std::size_t>(upper - values.begin());
    const double a = values[high - 1];
    const double b = values[high];
    // With values {0, 10, 20} and v = 15, high is 2, a = 10 and b = 20, so the result is 1.5.
    // Equal neighbours give the lower index.
    return static_cast<double>(high - 1) + (b > a ? (v - a) / (b - a) : 0.0);
}

QString FormatChartValue(double value, const QString& format)
{
    if (format.isEmpty())
        return QString::asprintf("%g", value);
    if (IsDateFormat(format))
        return FormatChartDate(value, format);
    bool ok = false;
    if (format.startsWith(QLatin1Char('P')))
    {
        // "P3" means three significant digits, so 3.14159 gives "3.14". A plain number such as "2"
        // means fixed decimals, giving "3.14" too.
        const int digits = format.mid(1).toInt(&ok);
        if (ok)
            return QString::number(value, 'g', std::clamp(digits, 1, 17));
    }
    const int decimals = format.toInt(&ok);
    if (ok)
        return QString::number(value, 'f', std::clamp(decimals, 0, 17));
    // A format that is neither a date, "P" with digits nor a number falls back to %g.
    return QString::asprintf("%g", value);
}

QString FillChartTemplate(const QString& text, const std::function<ChartFieldValue(const QString& field)>& lookup)
{
    QString source = text;
    source.remove(QLatin1String("<*cdml*>"));
    // The CDML marker is removed and line breaks become newlines, so the result is plain text.
    source.replace(QLatin1String("<*br*>"), QLatin1String("\n"));
    QString result;
    result.reserve(source.size());
    int position = 0;
    while (position < source.size())
    {
        const int open = source.indexOf(QLatin1Char('{'), position);
        const int close = open < 0 ? -1 : source.indexOf(QLatin1Char('}'), open);
        if (open < 0 || close < 0)
        {
            result += source.mid(position);
            break;
        }
        result += source.mid(position, open - position);
        const QString inner = source.mid(open + 1, close - open - 1);
        const int bar = inner.indexOf(QLatin1Char('|'));
        // "{value|2}" splits into field "value" and format "2". Without "|" the format is empty,
        // which gives %g for a number.
        const QString field = bar < 0 ? inner : inner.left(bar);
        const QString format = bar < 0 ? QString() : inner.mid(bar + 1);
        const ChartFieldValue value = lookup(field);
        if (const double* number = std::get_if<double>(&value))
            result += FormatChartValue(*number, format);
        else if (const QString* string = std::get_if<QString>(&value))
            result += *string;
        position = close + 1;
    }
    return result;
}
