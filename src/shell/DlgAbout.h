#pragma once

// The About box, which is also the start-up screen: version and build, the
// maker's web site, support address and newsletter, the user guide, the
// ownership notice with the current year and the "Show on Startup" box,
// which writes its setting the moment it is clicked.

#include <QDialog>

class CSettingsStore;
class QCheckBox;
class QLabel;
class QPushButton;

class CDlgAbout : public QDialog
{
    Q_OBJECT

public:
    // versionText is shown as given (GetVersionString()); the box reads and
    // writes "HideWelcomeScreen" of the settings.
    CDlgAbout(const QString& versionText, CSettingsStore& settings, QWidget* parent = nullptr);

    // "© <year> Brenmoor. All rights reserved." with the year of the
    // program's clock.
    static QString OwnershipNotice();

private:
    void OnShowOnStartupClicked(bool checked);

    CSettingsStore& m_settings;
    QCheckBox* m_showOnStartup;
};

// Runs the About box modally with the program's version text.
void ShowAboutDialog(CSettingsStore& settings, QWidget* parent);
