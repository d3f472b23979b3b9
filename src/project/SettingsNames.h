#pragma once

#include <string_view>

// Names of the settings file, its folder, sections and keys, keyed by the
// program's string-table ids. The settings file's contents depend on these
// exact texts: never change them.
enum SettingsStringId : int
{
    IDS_SETTINGS_FILE_NAME = 4,            // "TARNEL 5.ini"
    IDS_APPDATA_SUBFOLDER = 8,             // "Brenmoor/TARNEL"
    IDS_PEAK_FLOWS_REGISTRY = 15,          // section
    IDS_REGISTRY_DEFAULT = 16,             // key of the default dataset
    IDS_MAIN_OPTIONS = 25000,              // section
    IDS_LAST_SAVE_DIRECTORY = 25002,
    IDS_HIDE_WELCOME_SCREEN = 25006,
    IDS_LAST_PEAK_FLOW_DIR = 62584,
    IDS_LAST_SUPPLEMENTARY_STATION_DIR = 62586,
    IDS_INTERFACE_COLOURS = 62594,         // section
    IDS_BW_MAX = 62595,
    IDS_BW_MIN = 62596,
    IDS_BW_MISSING = 62597,
    IDS_BW_IGNORE = 62598,
    IDS_BW_INVALID = 62599,
    IDS_RETURN_PERIODS_SECTION = 62615,
    IDS_RETURN_PERIODS_KEY = 62616,
    IDS_MAX_DONOR_GROUP_SIZE = 62617,
    IDS_LAST_EXPORT_DIR = 62619,
};

// The text of a settings string-table entry; empty for an unknown id.
constexpr std::string_view SettingsString(SettingsStringId id)
{
    switch (id)
    {
    case IDS_SETTINGS_FILE_NAME: return "TARNEL 5.ini";
    case IDS_APPDATA_SUBFOLDER: return "Brenmoor/TARNEL";
    case IDS_PEAK_FLOWS_REGISTRY: return "Peak Flows Registry";
    case IDS_REGISTRY_DEFAULT: return "Default";
    case IDS_MAIN_OPTIONS: return "Main Options";
    case IDS_LAST_SAVE_DIRECTORY: return "LastSaveDirectory";
    case IDS_HIDE_WELCOME_SCREEN: return "HideWelcomeScreen";
    case IDS_LAST_PEAK_FLOW_DIR: return "LastPeakFlowDir";
    case IDS_LAST_SUPPLEMENTARY_STATION_DIR: return "LastSupplementaryStationDir";
    case IDS_INTERFACE_COLOURS: return "Interface Colours";
    case IDS_BW_MAX: return "BWMax";
    case IDS_BW_MIN: return "BWMin";
    case IDS_BW_MISSING: return "BWMissing";
    case IDS_BW_IGNORE: return "BWIgnore";
    case IDS_BW_INVALID: return "BWInvalid";
    case IDS_RETURN_PERIODS_SECTION: return "Return Periods";
    case IDS_RETURN_PERIODS_KEY: return "ReturnPeriods";
    case IDS_MAX_DONOR_GROUP_SIZE: return "MaxDonorGroupSize";
    case IDS_LAST_EXPORT_DIR: return "LastExportDir";
    }
    return {};
}

// Keys of the "Peak Flows Registry" section other than the default one:
// "Other" followed by a number.
inline constexpr std::string_view kRegistryOtherKeyPrefix = "Other";
