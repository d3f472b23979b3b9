#pragma once

// The colour key beside the record grids: five swatches in the interface
// colours of the main window (maximum, minimum, missing, excluded, invalid)
// and a sixth row saying that rejected values are bold. Each swatch takes its
// colour from the settings the first time it is used and keeps it, so a key
// shows the colours of the moment its page first drew it.

#include <QWidget>

#include <cstdint>
#include <functional>

class CDocTarnelQOV;

// One swatch: a small box filled with the colour of an index setting.
class CKeySwatch : public QWidget
{
    Q_OBJECT

public:
    CKeySwatch(std::function<int()> colourIndex, QWidget* parent);

    // 0xRRGGBB, taken from the setting on first use and kept.
    std::uint32_t GetColour() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<int()> m_colourIndex;
    mutable bool m_taken = false;
    mutable std::uint32_t m_colour = 0;
};

class CDlgStationDetailsKey : public QWidget
{
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 296;

    explicit CDlgStationDetailsKey(QWidget* parent = nullptr);

    // Keeps the project document.
    void OnInitDialog();
    CDocTarnelQOV* GetDocument() const { return m_document; }

    // The swatch with the control id (1429, 1430, 1269, 1431, 1432); null
    // for another id.
    CKeySwatch* GetSwatch(int id) const;

private:
    CDocTarnelQOV* m_document = nullptr;
};
