#pragma once

// Whether the About box is shown as the start-up screen: "Main Options"
// "HideWelcomeScreen" of the settings file, 1 to hide it. The one setting
// that is written the moment it changes rather than when the main window
// closes.

class CSettingsStore;

// True exactly when the value is the integer 1; absent reads as 0.
bool GetHideWelcomeScreen(const CSettingsStore& settings);

// Writes 1 (hide) or 0 (show) at once; false when the file could not be
// written.
bool SetHideWelcomeScreen(CSettingsStore& settings, bool hide);
