/*
 * Maps one integer of the settings store to a bool; only the value 1 counts as hidden, and
 * anything else reads as shown.
 */
#include "shell/WelcomeScreenSetting.h"

#include "project/SettingsNames.h"
#include "project/SettingsStore.h"

bool GetHideWelcomeScreen(const CSettingsStore& settings)
{
    return settings.ReadInt(SettingsString(IDS_MAIN_OPTIONS), SettingsString(IDS_HIDE_WELCOME_SCREEN), 0) == 1;
}

bool SetHideWelcomeScreen(CSettingsStore& settings, bool hide)
{
    return settings.WriteInt(SettingsString(IDS_MAIN_OPTIONS), SettingsString(IDS_HIDE_WELCOME_SCREEN), hide ? 1 : 0);
}
