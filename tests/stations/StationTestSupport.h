#pragma once

// Helpers shared by the station tests: a scratch folder, file reading and
// writing, the test fixtures, a recording message service and stations with
// the descriptors a usable station file holds.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "series/SeriesTestSupport.h"
#include "series/StationValue.h"
#include "stations/CatchmentDescriptors.h"
#include "stations/IMessageService.h"
#include "stations/Station.h"
#include "stations/XmlText.h"

#include <pugixml.hpp>

namespace station_test
{

using series_test::ScratchFolder;

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void WriteFile(const std::string& path, std::string_view text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

inline std::string FixturePath(const std::string& name)
{
    return std::string(TARNEL_SOURCE_DIR) + "/tests/data/stations/" + name;
}

inline std::string SamplePath(const std::string& name)
{
    return std::string(TARNEL_SOURCE_DIR) + "/samples/station-99001/" + name;
}

// CRC-32 (zlib / IEEE 802.3) bit by bit, straight from its definition:
// reflected polynomial 0xEDB88320, initial value and final XOR 0xFFFFFFFF.
inline std::uint32_t ReferenceCrc32(std::string_view bytes)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char ch : bytes)
    {
        crc ^= static_cast<unsigned char>(ch);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1u) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return crc ^ 0xFFFFFFFFu;
}

// Answers every message with OK and keeps the texts and icons.
class CRecordingMessages : public CIMessageService
{
public:
    Answer ShowMessage(std::string_view text, Icon icon, Buttons buttons) override
    {
        texts.emplace_back(text);
        icons.push_back(icon);
        (void)buttons;
        return Answer::Ok;
    }
    std::vector<std::string> texts;
    std::vector<Icon> icons;
};

// Sets the descriptors a usable station file holds, in range, with a
// centroid; the entries are then cleared of their modified marks.
inline void SetCompleteDescriptors(CCatchmentDescriptors& d)
{
    d.SetArea(100.0);
    d.SetBFIHOST19(0.5);
    d.SetFARL(0.95);
    d.SetSAAR(1000);
    d.SetURBEXT(0.02, 2000);
    d.SetFPEXT(0.05);
    d.SetPROPWET(0.4);
    d.SetCentroid(410000, 455000, "GB");
    d.SetGridReference(412345u, 456789u, "GB");
    d.ClearModified();
}

// A station named Mill Brook at Lower Weir with complete descriptors, not
// modified.
inline void MakeCompleteStation(CStation& station, std::uint32_t number = 12345)
{
    station.SetNumber(number);
    station.SetName("Mill Brook");
    station.SetLocation("Lower Weir");
    SetCompleteDescriptors(*station.GetDescriptors());
    station.ClearModified();
}

// Adds an annual maximum on 15 January of the year after waterYear.
inline bool AddAnnualMaximum(CStation& station, int waterYear, float flow)
{
    auto value = std::make_unique<CStationValue>(CDate(waterYear + 1, 1, 15, 9, 0, 0), flow);
    return station.GetAnnualMaxima()->AddValue(value);
}

// The whole station as a project file holds it: descriptors and every
// series.
inline std::string StationText(const CStation& station)
{
    pugi::xml_document document;
    station.WriteXml(document);
    return SaveXmlDocument(document, "\t", pugi::format_indent);
}

}  // namespace station_test
