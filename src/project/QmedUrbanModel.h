#pragma once

// What the two urbanisation dialogs show and store, without the windows:
// the default and user read-outs of the 2008 form (urban area, PRimp and
// impervious factor) and of the 2025 form (a URBEXT, URBAN or built-up
// proportion), the UAFs as texts, the 2008 refusals and the commit into the
// pooling group. The user UAFs come from the group's own rules
// (CPoolingGroup::CalcUserUAF2008 / CalcUserUAF2025), so the read-out and
// the UAF the group later recomputes are one figure.

#include "text/ExtString.h"

#include <limits>

class CDocTarnelQOV;
class CPoolingGroup;
class CStation;

// "%0.5f" of a UAF, "-" when negative.
CExtString FormatQmedUrbanUAF(double uaf);

class CQmedUrban2008Model
{
public:
    // The checks of OK with "User Defined", in the order they are made.
    enum class Refusal
    {
        None,
        Primp,        // focus on the PRimp edit
        NoUrbanArea,  // no urban area given: focus on the urban-area edit
        UrbanArea,    // focus on the urban-area edit
        Factor,       // focus on the impervious-factor edit
        NoUAF,        // every input in range but no UAF (no catchment area)
    };

    struct DefaultTexts
    {
        CExtString qmed;            // 1531
        CExtString method;          // 1532
        CExtString urbext2000Label; // the 1541 row's name in this column
        CExtString urbext2000;      // 1541
        CExtString urban;           // 1536
        CExtString urbanArea;       // 1542
        CExtString hectares;        // 1543
        CExtString primp;           // 1537
        CExtString factor;          // 1538
        CExtString imperviousArea;  // 1544
    };
    struct UserTexts
    {
        CExtString urbext2000;      // 1545
        CExtString urban;           // 1546
        CExtString hectares;        // 1547
        CExtString imperviousArea;  // 1548
    };

    // Reads the group's stored inputs (PRimp 70, factor 0.3 and the default
    // urban area where none is stored) and computes both UAFs.
    CQmedUrban2008Model(CDocTarnelQOV& document, CPoolingGroup& group);

    DefaultTexts GetDefaultTexts() const;
    UserTexts GetUserTexts() const;
    CExtString GetDefaultUAFText() const { return FormatQmedUrbanUAF(m_defaultUAF); }
    CExtString GetUserUAFText() const { return FormatQmedUrbanUAF(m_userUAF); }
    // The edits' texts: 1529 "%0.5f", 1530 and 1516 "%0.3f".
    CExtString GetUrbanAreaEditText() const;
    CExtString GetPrimpEditText() const;
    CExtString GetFactorEditText() const;

    // A value the user has not given: the text of its edit is empty or no
    // number.
    static constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();
    // An edit's new value (kNoValue for none); the user UAF follows.
    void SetUrbanArea(double area);
    void SetPrimp(double primp);
    void SetImperviousFactor(double factor);

    bool IsUser() const { return m_user; }
    void SetUser(bool user) { m_user = user; }
    double GetDefaultUAF() const { return m_defaultUAF; }
    double GetUserUAF() const { return m_userUAF; }
    double GetDefaultUrbanArea() const { return m_defaultUrbanArea; }
    double GetUrbanArea() const { return m_urbanArea; }
    double GetPrimp() const { return m_primp; }
    double GetImperviousFactor() const { return m_factor; }

    // Refusal::None when OK may commit ("Default", or valid user inputs).
    Refusal CheckInputs() const;
    // The message of a refusal ("" for None and NoUAF).
    static const char* RefusalText(Refusal refusal);
    // Stores the choice (and with "User Defined" the inputs), recomputes the
    // group's UAF and QMED, and tells the views (0xFFE80 with the group).
    // The group holds the choice whole or, when a failure stops it before
    // the views are told, as it was.
    void Commit();
    // Whether a Commit stored the choice (the views' update may have failed
    // after it).
    bool HasStored() const { return m_stored; }

private:
    void UpdateUserUAF();

    CDocTarnelQOV& m_document;
    CPoolingGroup& m_group;
    CStation* m_site = nullptr;
    double m_area = 0.0;
    double m_urbext2000 = 0.0;
    CExtString m_urbext2000Label;
    bool m_user = false;
    bool m_stored = false;
    double m_urbanArea = -1.0;
    double m_primp = -1.0;
    double m_factor = -1.0;
    double m_defaultUrbanArea = -1.0;
    double m_defaultUAF = -1.0;
    double m_userUAF = -1.0;
};

class CQmedUrban2025Model
{
public:
    struct UserTexts
    {
        CExtString urbext;   // 1698
        CExtString urban;    // 1700
        CExtString builtUp;  // 1699
    };

    // The combo's texts in kind order.
    static const char* KindText(int kind);
    static constexpr int kKindCount = 3;

    CQmedUrban2025Model(CDocTarnelQOV& document, CPoolingGroup& group);

    CExtString GetURBEXT2015Text() const;  // 1697
    UserTexts GetUserTexts() const;
    CExtString GetDefaultUAFText() const { return FormatQmedUrbanUAF(m_defaultUAF); }
    // "-" also while the value is not valid.
    CExtString GetUserUAFText() const;

    bool IsUser() const { return m_user; }
    void SetUser(bool user) { m_user = user; }
    int GetKind() const { return m_kind; }
    double GetValue() const { return m_value; }
    // A new kind or value; the user UAF follows.
    void SetKindAndValue(int kind, double value);
    // "User Defined" with a value in 0..1.
    bool IsValueValid() const;
    // OK may commit: "Default", or a valid value.
    bool CanCommit() const { return !m_user || IsValueValid(); }
    double GetDefaultUAF() const { return m_defaultUAF; }
    double GetUserUAF() const { return m_userUAF; }

    // As the 2008 form; stores kind and value with "User Defined".
    void Commit();
    bool HasStored() const { return m_stored; }

private:
    CDocTarnelQOV& m_document;
    CPoolingGroup& m_group;
    CStation* m_site = nullptr;
    bool m_user = false;
    bool m_stored = false;
    int m_kind = 0;
    double m_value = 0.0;
    double m_defaultUAF = -1.0;
    double m_userUAF = -1.0;
};
