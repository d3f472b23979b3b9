#pragma once

// The "UK map" page of the pooled graphs view: a white page with the map of
// the pooling group's stations below a row holding " Save map" at its right.
// The document's map settings (marker size, member colour, coastline width
// and colour, background) reach the map on the settings and group hints; the
// group hint with a pooling group gives it that group's stations. A right
// click offers "Copy chart"; printed, the page gives the site's number
// centred on the first line and the map below it.

#include "controls/PictureButtons.h"
#include "controls/TabDialog.h"

class CPoolingGroup;
class CWndUKCoastline;

class CDlgTabPoolUKMap : public CTabDialog
{
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 281;
    static constexpr int kMapId = 1;
    static constexpr int kSaveId = 1493;
    // "Copy chart" of the page's context menu.
    static constexpr int kCommandCopyChart = 32847;
    // The height of the button row above the map.
    static constexpr int kButtonRowHeight = 40;
    // Hint bits: the document's display settings, and a pooling group.
    // The entry of the document's map colours that paints the map's background.
    static constexpr int kBackgroundColourEntry = 7;
    static constexpr const char* kSaveFileName = "uk_sites_map";
    static constexpr const char* kSaveFilter =
        "PNG (*.png)|*.png|JPG (*.jpg)|*.jpg|GIF (*.gif)|*.gif|BMP (*.bmp)|*.bmp|SVG (*.svg)|*.svg|PDF (*.pdf)|*.pdf||";

    explicit CDlgTabPoolUKMap(unsigned templateId = kTemplateId);
    ~CDlgTabPoolUKMap() override;

    CWndUKCoastline* GetMap() const { return m_map; }
    CSaveChartButton* GetSaveButton() const { return m_save; }
    // The pooling group last shown (not owned); it may since have been removed
    // from the project.
    CPoolingGroup* GetLastGroup() const { return m_group; }
    const CPoolingGroup* GetShownPoolingGroup() const override { return m_group; }

    void OnUpdate(CIDocView* sender, unsigned hint, CObject* object) override;
    // The focused grid's copy (a map page has none), then the map as a picture.
    void OnCopyGrid() override;
    // Asks for a file name and writes the map in the format of its extension;
    // a failed write is reported.
    void OnSaveMap();

    // On a printer: PrintMapPage. Nothing on a screen.
    void PrintPage(QPainter& painter) override;
    using CTabDialog::PrintPage;
    // The printed page on any painter: inside the page margins, the number of
    // the site of interest of the group last shown centred on the first line
    // (only while the project still holds that group and it has a site), then
    // the map from one margin below that line to the bottom margin.
    void PrintMapPage(QPainter& painter);

protected:
    // Reads the coastline once.
    void OnInitDialog() override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void PlaceChildren();
    // The group last shown while the project still holds it; else null.
    const CPoolingGroup* GetHeldGroup() const;

    CWndUKCoastline* m_map;
    CSaveChartButton* m_save;
    CPoolingGroup* m_group = nullptr;
};
