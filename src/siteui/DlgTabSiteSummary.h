#pragma once

// The read-only pages of the site summary window: the annual-maximum series
// (AM), the peaks-over-threshold series (POT) and the QMED estimates of the
// current station. Each page computes its values afresh at every refresh;
// a value that cannot be computed leaves its field empty.

#include "controls/TabDialog.h"

#include <QString>

#include <map>
#include <memory>
#include <string>
#include <vector>

class CBaseRecord;
class CEditFloat;
class CQMEDCalc;
class CStation;
class QGridLayout;
class QLabel;
class QLineEdit;
class QTextEdit;

// What the AM and POT pages share: counts, mean, median, L-moment ratios,
// the smallest and largest value with their dates. Fields are found by
// their control ids.
class CDlgTabSiteSeriesSummary : public CTabDialog
{
    Q_OBJECT

public:
    explicit CDlgTabSiteSeriesSummary(unsigned templateId, unsigned refreshBits);

    // Refreshes the page when the object is a station and the hint has one
    // of the page's bits.
    void OnUpdate(CIDocView* sender, unsigned hint, CObject* object) override;
    virtual void Refresh(CStation& station) = 0;
    // Empties every field.
    void ClearFields();
    // The field of the control id; null when the page has none.
    QLineEdit* GetField(int id) const;

    // --- Printing: a section for each group of the page, its rows the
    // label-value lines of the group's fields.
    int GetSectionHeadingLines(int section) const override;
    int GetSectionRowCount(int section) const override;
    void PrintSectionHeading(int section, CPrintLine& line) override;
    void PrintSectionRows(int section, int firstRow, int rowCount, CPrintLine& line) override;

protected:
    struct CPrintRow
    {
        int labelId;
        int fieldId;
    };
    // Section 0 prints under the page caption, a rule and an empty line;
    // the others under a rule and an empty line, then the title of the group
    // box titleId underlined and an empty line (no title with 0).
    struct CPrintSection
    {
        int titleId;
        std::vector<CPrintRow> rows;
    };
    virtual const std::vector<CPrintSection>& GetPrintSections() const = 0;

    // Counts (kind 4 and kind 2), mean, median, extremes and L-moment ratios
    // of the series; false (fields emptied) when the series has no value.
    bool FillSeriesFields(CStation& station, CBaseRecord& series, int lcvId);
    void SetFloatField(int id, double value);
    void SetIntField(int id, int value);
    QLabel* AddLabel(QGridLayout& grid, int row, int column, int id, const QString& caption);
    void AddFloatRow(QGridLayout& grid, int row, int labelId, const QString& caption, int fieldId);
    void AddIntRow(QGridLayout& grid, int row, int labelId, const QString& caption, int fieldId);
    void AddDateField(QGridLayout& grid, int row, int labelId, int fieldId);
    struct CFieldRow
    {
        int labelId;
        QString caption;
        int fieldId;
    };
    // The page's layout with the counts, mean, median and the given fifth
    // row on the left, the L-moment box on the right and the extremes below.
    QGridLayout* BuildCommonFields(const QString& excludedCaption, const CFieldRow& fifth, const QString& ratiosTitle,
                                   int lcvId);
    // The two boxes "Maximum" and "Minimum" and the L-moment box.
    void AddExtremesAndRatios(QGridLayout& layout, int row, const QString& ratiosTitle, int lcvId);

private:
    const CPrintSection* FindPrintSection(int section) const;

    unsigned m_refreshBits;
    std::map<int, QLineEdit*> m_fields;
};

class CDlgTabSiteAMSummary : public CDlgTabSiteSeriesSummary
{
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 191;
    CDlgTabSiteAMSummary();
    void Refresh(CStation& station) override;

protected:
    void OnInitDialog() override;
    const std::vector<CPrintSection>& GetPrintSections() const override;
};

class CDlgTabSitePOTSummary : public CDlgTabSiteSeriesSummary
{
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 194;
    CDlgTabSitePOTSummary();
    void Refresh(CStation& station) override;

protected:
    void OnInitDialog() override;
    const std::vector<CPrintSection>& GetPrintSections() const override;
};

class CDlgTabSiteQMEDSummary : public CTabDialog
{
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 206;
    static constexpr const char* kUnitText = "m³/s";

    CDlgTabSiteQMEDSummary();
    ~CDlgTabSiteQMEDSummary() override;

    void OnUpdate(CIDocView* sender, unsigned hint, CObject* object) override;

    // What the page's print-out reads: the calculator of the last refresh
    // (null before the first), the observed row's print label, the note's
    // two print lines, the width print labels are padded to and the flags of
    // the rows and the note shown.
    const CQMEDCalc* GetCalculator() const { return m_calc.get(); }
    const std::string& GetObservedPrintLabel() const { return m_observedPrintLabel; }
    // "Using catchment descriptors" padded like the observed label, then
    // " QMED(cds)".
    const std::string& GetRuralPrintLabel() const { return m_ruralPrintLabel; }
    const std::string& GetNotePrintLine(int index) const { return m_notePrintLines[index == 0 ? 0 : 1]; }
    int GetPrintLabelWidth() const { return m_labelWidth; }
    bool ShowsDescriptorRows() const { return m_showDescriptorRows; }
    bool ShowsObservedRow() const { return m_showObservedRow; }
    bool ShowsNote() const { return m_showNote; }

    // --- Printing: one section, the rows shown (rural, observed) as
    // label-value lines and the note framed by empty lines.
    int GetSectionHeadingLines(int section) const override;
    int GetSectionRowCount(int section) const override;
    void PrintSectionHeading(int section, CPrintLine& line) override;
    void PrintSectionRows(int section, int firstRow, int rowCount, CPrintLine& line) override;

protected:
    void OnInitDialog() override;

private:
    // Shows the value and its unit, or empties the field and hides the unit
    // when the calculator reported failure.
    void ShowFlow(CEditFloat& field, QLabel& unit, float value);
    void Refresh(CStation& station);

    // A printed line: "text:   value" when labelValue, else the text alone
    // (an empty line when it is empty).
    struct CPrintLineText
    {
        QString text;
        QString value;
        bool labelValue = false;
    };
    std::vector<CPrintLineText> GetPrintLines() const;

    std::unique_ptr<CQMEDCalc> m_calc;
    std::string m_ruralPrintLabel;
    std::string m_observedPrintLabel;
    std::string m_notePrintLines[2];
    int m_labelWidth = 0;
    bool m_showDescriptorRows = false;
    bool m_showObservedRow = false;
    bool m_showNote = false;

    QLabel* m_descriptorsCaption = nullptr;  // 1300
    QLabel* m_observedCaption = nullptr;     // 1276
    QTextEdit* m_ruralLabel = nullptr;       // 1619
    QTextEdit* m_urbanLabel = nullptr;       // 1620
    QTextEdit* m_observedLabel = nullptr;    // 1301
    CEditFloat* m_rural = nullptr;           // 1275
    CEditFloat* m_urban = nullptr;           // 1277
    CEditFloat* m_observed = nullptr;        // 1283
    QLabel* m_ruralUnit = nullptr;           // 1468
    QLabel* m_urbanUnit = nullptr;           // 1470
    QLabel* m_observedUnit = nullptr;        // 1469
    QTextEdit* m_note = nullptr;             // 1303
};
