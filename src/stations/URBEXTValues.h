#pragma once

// The urban extent (URBEXT) of a catchment for one URBEXT year, with the way
// the value in use is obtained (its basis), the urbanised test, the
// urbanisation class and the sentences that explain the value.

#include "text/ExtString.h"

class CCatchmentDescriptors;

// Whether a catchment with this URBEXT counts as urbanised: year 1990 from
// 0.025, years 2000 and 2015 from 0.03 (single precision, bounds included);
// any other year false.
bool IsUrbanised(float urbext, int year);

// An URBEXT as every window and report shows it: four decimals, rounded half
// up from the figure the value was read from (the shortest decimal that reads
// back as the value), not from its binary neighbour: 0.00115 shows 0.0012
// though the nearest double lies below it. A float is taken at its own
// precision (the station pool keeps floats), so the pool and the station's
// descriptors show one figure.
CExtString FormatURBEXT(double urbext);
CExtString FormatURBEXT(float urbext);

class CURBEXTValues
{
public:
    // Bases of the value in use.
    static constexpr int kBasisDescriptor = 0;   // the URBEXT descriptor as read
    static constexpr int kBasisExpanded = 1;     // expanded to a later year by the urban growth model
    static constexpr int kBasisUser = 2;         // typed by the user
    static constexpr int kBasisUrban50k = 3;     // derived from URBAN50K

    // Year, basis 0, expansion year = year, the numbers 0; then, with
    // descriptors, the URBEXT, basis, expansion year, user value and URBAN50K
    // of that year. A year the descriptors hold no expansion year for (0)
    // keeps the URBEXT year as expansion year.
    explicit CURBEXTValues(int year, const CCatchmentDescriptors* descriptors = nullptr);
    CURBEXTValues(const CURBEXTValues&) = default;
    CURBEXTValues& operator=(const CURBEXTValues&) = default;
    virtual ~CURBEXTValues() = default;

    // The URBEXT in use by basis, rounded half up to four decimals:
    // 0 the stored URBEXT; 1 URBEXT x the urban expansion factor of the
    // expansion year; 2 the user value; 3 URBAN50K / 2.05 (1990) or
    // URBAN50K x 0.629 (other years); any other basis 0.
    double GetValue() const;

    // The urban expansion factor from the URBEXT year to expansionYear:
    // 1990: 0.8165 + 0.2254 atan((Y - 1967.5) / 21.25);
    // other years: 0.7851 + 0.2124 atan((Y - 1967.5) / 20.32).
    static double GetExpansionFactor(int urbextYear, int expansionYear);

    // The URBEXT every figure of the catchment uses (UAF, URBAN of the urban
    // adjustment of growth curves, the pool limit, what the windows and
    // reports show): GetValue when the user adjusted it (expanded, typed or
    // from URBAN50K), else the stored URBEXT as read.
    double GetURBEXTInUse() const;
    // The basis is one the user chose: expanded, typed or from URBAN50K.
    bool IsAdjusted() const;
    // The name of the URBEXT in use, telling an adjusted value from the
    // descriptor as read: "URBEXT2000", "URBEXT2000 (expanded to 2026)",
    // "URBEXT2000 (user value)" or "URBEXT2000 (from URBAN50K)".
    CExtString FormatInUseLabel() const;

    int GetYear() const { return m_year; }
    double GetURBEXT() const { return m_urbext; }
    int GetBasis() const { return m_basis; }
    int GetExpansionYear() const { return m_expansionYear; }
    double GetUserValue() const { return m_userValue; }
    double GetURBAN50K() const { return m_urban50k; }
    void SetBasis(int basis) { m_basis = basis; }
    void SetExpansionYear(int year) { m_expansionYear = year; }
    void SetUserValue(double value) { m_userValue = value; }
    void SetURBAN50K(double value) { m_urban50k = value; }

    // Writes basis, expansion year, user value and URBAN50K of the record's
    // year into the descriptors (edits); the URBEXT itself is not written.
    // A null pointer is ignored.
    void StoreToDescriptors(CCatchmentDescriptors* descriptors) const;

    // IsUrbanised of the value in use.
    bool IsUrban() const;
    // "essential" above 0.05, "desirable" above 0.025, else "not essential".
    CExtString GetAdjustmentNeed() const;
    // The urbanisation class of the value in use ("unknown" for a value that
    // is not positive or a year other than 1990, 2000 and 2015).
    CExtString GetClassText() const;
    // Where the stored URBEXT comes from, with the year and the value.
    CExtString FormatDescription() const;
    // How the value in use was obtained; empty for an unknown basis.
    CExtString FormatBasisText() const;

private:
    int m_year;
    double m_urbext = 0.0;
    int m_basis = kBasisDescriptor;
    int m_expansionYear;
    double m_userValue = 0.0;
    double m_urban50k = 0.0;
};
