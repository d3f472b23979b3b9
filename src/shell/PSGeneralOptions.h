#pragma once

// "User options": the colours of the station grids, which the main window
// holds for the program's run ("Interface"), and the largest number of
// QMED donor sites ("Donor Options").

#include "controls/PropertySheet.h"
#include "shell/PSProjectfileOptions.h"

#include <utility>

class CColorCombo;
class CFrameState;
class QComboBox;

class CPPInterfaceOptions : public CPPBasePage
{
    Q_OBJECT

public:
    // The lists in the page's order: "Maximum ", "Minimum", "Missing",
    // "Excluded", "Invalid".
    static constexpr int kListCount = 5;

    CPPInterfaceOptions(CDocTarnelQOV* document, CFrameState& frame, int paletteMode)
        : CPPBasePage(QStringLiteral("Interface"), document), m_frame(frame), m_paletteMode(paletteMode)
    {
    }

    void OnInitDialog() override;
    // Stores each changed colour in the main window's state and collects
    // the bits of the views that show it (TakeHint).
    void OnOK() override;
    // The bits collected by the OKs (or Applies) since the last call.
    unsigned TakeHint() { return std::exchange(m_hint, 0u); }

    CColorCombo* GetList(int index) const { return m_lists[index]; }

private:
    CFrameState& m_frame;
    int m_paletteMode;
    CColorCombo* m_lists[kListCount] = {};
    unsigned m_hint = 0;
};

class CPPDonorGroupOptions : public CPropertyPageBase
{
    Q_OBJECT

public:
    CPPDonorGroupOptions(CDocTarnelQOV* document, CFrameState& frame)
        : CPropertyPageBase(QStringLiteral("Donor Options")), m_document(document), m_frame(frame)
    {
    }

    void OnInitDialog() override;
    // Stores the remembered size in the project and the main window.
    void OnOK() override;

    QComboBox* GetList() const { return m_list; }

private:
    CDocTarnelQOV* m_document;
    CFrameState& m_frame;
    QComboBox* m_list = nullptr;
    int m_size = 0;
};

class CPSGeneralOptions : public CPropertySheetBase
{
    Q_OBJECT

public:
    // The colour lists use the standard palette: no graph control exists to
    // name another.
    CPSGeneralOptions(CDocTarnelQOV* document, CFrameState& frame, QWidget* parent = nullptr);

    CPPInterfaceOptions* GetInterfacePage() const { return m_interface; }
    CPPDonorGroupOptions* GetDonorPage() const { return m_donor; }

protected:
    // Once every page has stored its values, the current station's and the
    // active group's views are told of changed colours (each only when it
    // exists), without a change of the current objects or of the project
    // tree's selection; a failure there leaves the sheet ending as OK.
    void accept() override;
    bool HasStoredChoices() const override { return m_stored; }

private:
    void TellViews();

    CDocTarnelQOV* m_document;
    bool m_stored = false;
    CPPInterfaceOptions* m_interface;
    CPPDonorGroupOptions* m_donor;
};

// Runs "User options" on the project modally; its result code.
int RunUserOptionsSheet(CDocTarnelQOV& document, CFrameState& frame, QWidget* parent);
