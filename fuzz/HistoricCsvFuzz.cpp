// Historical events read from comma-separated text: the import of the
// historical data view.
//
// Input: any bytes, read as the file's text.

#include "FuzzSupport.h"

#include "series/Date.h"
#include "text/ExtString.h"
#include "series/HistoricCsvReader.h"
#include "series/HistoricData.h"
#include "series/StationValue.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::FixClock();
    const std::string_view text = fuzz::AsText(data, size);
    CHistoricData record;
    int added = -1;
    // The "now" passed here is the same as the fixed clock. added starts at -1, so a reader that
    // never sets it fails the count check.
    const int code = ReadHistoricCsvText(text, record, CDateTime(2024, 9, 30, 12, 0, 0), &added);
    fuzz::Check(code == kHistoricCsvRead || code == kHistoricCsvBadYear || code == kHistoricCsvBadMonthYear ||
                    code == kHistoricCsvBadDayMonthYear || code == kHistoricCsvBadFieldCount ||
                    code == kHistoricCsvBadFlow || code == kHistoricCsvRefused,
                "the stop code is one of the reader's");
    fuzz::Check(added == record.GetValues().GetCount(), "every event added is counted");
    for (const auto& value : record.GetValues())
    {
        const CDate& date = value->GetDate();
        fuzz::Check(value->IsHistoric() != 0, "every event is historical");
        fuzz::Check(date.IsValidDate() && date.GetYear() >= CDateTime::kMinYear && date.GetYear() <= CDateTime::kMaxYear,
                    "every event has a calendar date");
        // The 12:00 matches the import time passed to the reader.
        fuzz::Check(date.GetHour() == 12 && date.GetMinute() == 0, "every event has the time of the import");
    }
    if (code == kHistoricCsvRead)
    {
        // Every line was an event.
        std::string_view body = text;
        // The UTF-8 byte order mark is dropped before the lines are counted, so it does not count
        // as part of the first line.
        if (body.substr(0, 3) == "\xEF\xBB\xBF")
            body.remove_prefix(3);
        CExtStringArray lines;
        SplitLines(body, lines);
        // For example, "1890,500\n1910,620" must add exactly two events, one for each piece
        // SplitLines gives.
        fuzz::Check(added == static_cast<int>(lines.size()), "a complete read adds one event a line");
    }
    return 0;
}
