#pragma once

// Typed, named descriptor values: a real number, an integer, a grid reference
// or a yes/no value, each with an id, a default that doubles as its missing
// value, an optional range, a note and the set / modified / visible flags.
//
// Every operation of the four kinds is reachable through the base: a getter
// of a type the value does not hold answers neutrally (0, 0.0, an empty
// kind-4 reference, false) and a setter of such a type refuses.
//
// Stores: a setter or ParseText with quiet = false is an edit and marks the
// value modified; quiet = true (loading) does not. Setters that refuse return
// false and change nothing.

#include <cstdint>
#include <memory>
#include <string_view>

#include "text/ExtString.h"
#include "stations/GridReference.h"

class CDataValueBase
{
public:
    // Value kinds.
    static constexpr int kKindDouble = 1;
    static constexpr int kKindInt = 2;
    static constexpr int kKindGridRef = 3;
    static constexpr int kKindBool = 4;

    // names: "NAME" or "NAME|ALIAS", split at the first "|" (a further "|"
    // stays in the alias).
    CDataValueBase(int kind, int id, std::string_view names, std::uint32_t missingBits, bool visible);
    // Copies kind, id, names, notes, missing bits and visibility; the copy is
    // neither set nor modified.
    CDataValueBase(const CDataValueBase& other);
    virtual ~CDataValueBase() = default;

    // A new value of the same kind, copy-constructed from this one.
    virtual std::unique_ptr<CDataValueBase> Clone() const;

    // The value as text ("" for the base).
    virtual CExtString GetText() const;
    // Reads a value typed by the user and stores it through the kind's setter;
    // false and no change when the text is refused.
    virtual bool ParseText(std::string_view text, bool quiet);
    // What ParseText takes, for the user who typed a text it refused:
    // "FARL takes a number from 0 to 1, with a decimal point, not a comma."
    virtual CExtString DescribeAccepted() const;

    virtual bool SetDouble(double value, bool quiet);
    virtual bool SetInt(int value, bool quiet);
    virtual bool SetGridReference(const CGridReference& value, bool quiet);
    virtual bool SetBool(bool value, bool quiet);

    virtual double GetDouble() const;
    virtual int GetInt() const;
    virtual CGridReference GetGridReference() const;
    virtual bool GetBool() const;  // GetInt() != 0 unless the kind says otherwise

    // Back to the state of construction: the default value, not set, not modified.
    virtual void ResetToDefault();

    // Copies id, set, modified, name, notes and alias. Kind, missing bits and
    // visibility of the target stay.
    virtual CDataValueBase& operator=(const CDataValueBase& other);

    // One line of debug text.
    virtual CExtString Dump() const;

    int GetKind() const { return m_kind; }
    int GetId() const { return m_id; }
    CExtString GetName() const { return m_name; }
    CExtString GetAlias() const { return m_alias; }
    CExtString GetNotes() const { return m_notes; }
    void SetNotes(std::string_view notes) { m_notes.assign(notes); }  // marks nothing
    std::uint32_t GetMissingBits() const { return m_missingBits; }
    bool IsSet() const { return m_set; }
    bool IsModified() const { return m_modified; }
    bool IsVisible() const { return m_visible; }
    void SetModified(bool modified) { m_modified = modified; }

    // "Double", "Int", "GridRef", "Bool", or "????" for an unknown kind.
    CExtString GetTypeName() const;

protected:
    // The value was stored: set, and modified unless the store came from loading.
    void MarkStored(bool quiet)
    {
        m_set = true;
        m_modified = !quiet;
    }

private:
    int m_kind;
    int m_id;
    CExtString m_name;
    CExtString m_notes;
    CExtString m_alias;
    std::uint32_t m_missingBits;
    bool m_set = false;
    bool m_modified = false;
    bool m_visible;
};

// A real number with an optional closed range and a printf display format.
class CDataValueDouble : public CDataValueBase
{
public:
    // Without a range (minimum -infinity, maximum +infinity).
    CDataValueDouble(int id, std::string_view names, std::uint32_t missingBits, double defaultValue, int decimals,
                     bool visible);
    // With the range [minimum, maximum].
    CDataValueDouble(int id, std::string_view names, std::uint32_t missingBits, double defaultValue, double minimum,
                     double maximum, int decimals, bool visible);
    CDataValueDouble(const CDataValueDouble& other);

    std::unique_ptr<CDataValueBase> Clone() const override;
    CExtString GetText() const override;
    // A non-negative number in plain decimal form (no exponent, no plus sign).
    bool ParseText(std::string_view text, bool quiet) override;
    CExtString DescribeAccepted() const override;
    // Refused outside the range (bounds included) and, with a range, for NaN.
    bool SetDouble(double value, bool quiet) override;
    double GetDouble() const override { return m_value; }
    int GetInt() const override;  // truncated toward zero
    void ResetToDefault() override;
    CExtString Dump() const override;

    using CDataValueBase::operator=;
    // Value, default and range, then the base fields; the display format stays.
    virtual CDataValueDouble& operator=(const CDataValueDouble& other);

    // "%f" for a negative number of decimals, otherwise "%.<decimals>f",
    // rounded from the value as written (FormatFixedAsWritten).
    void SetDecimals(int decimals);
    const CExtString& GetDisplayFormat() const { return m_format; }
    double GetDefault() const { return m_default; }
    bool HasRange() const { return m_hasRange; }
    double GetMinimum() const { return m_minimum; }
    double GetMaximum() const { return m_maximum; }

private:
    CExtString FormatNumber(double value) const;

    double m_value;
    double m_default;
    bool m_hasRange;
    double m_minimum;
    double m_maximum;
    CExtString m_format;
    int m_decimals = -1;  // of the display format; -1 for "%f"
};

// A 32-bit integer with an optional closed range; accepts-real lets typed text
// also be a decimal number, which is truncated toward zero.
class CDataValueInt : public CDataValueBase
{
public:
    CDataValueInt(int id, std::string_view names, std::uint32_t missingBits, int defaultValue, bool acceptsReal,
                  bool visible);
    CDataValueInt(int id, std::string_view names, std::uint32_t missingBits, int defaultValue, int minimum,
                  int maximum, bool acceptsReal, bool visible);
    CDataValueInt(const CDataValueInt& other);

    std::unique_ptr<CDataValueBase> Clone() const override;
    CExtString GetText() const override;
    // A non-negative integer, or with accepts-real a non-negative decimal number.
    bool ParseText(std::string_view text, bool quiet) override;
    CExtString DescribeAccepted() const override;
    bool SetInt(int value, bool quiet) override;
    double GetDouble() const override { return m_value; }
    int GetInt() const override { return m_value; }
    void ResetToDefault() override;
    CExtString Dump() const override;

    using CDataValueBase::operator=;
    virtual CDataValueInt& operator=(const CDataValueInt& other);

    int GetDefault() const { return m_default; }
    bool HasRange() const { return m_hasRange; }
    int GetMinimum() const { return m_minimum; }
    int GetMaximum() const { return m_maximum; }
    bool AcceptsReal() const { return m_acceptsReal; }

private:
    int m_value;
    int m_default;
    bool m_hasRange;
    int m_minimum;
    int m_maximum;
    bool m_acceptsReal;
};

// A grid reference; printed with "," between its fields.
class CDataValueGridRef : public CDataValueBase
{
public:
    static constexpr char kTextSeparator = ',';

    CDataValueGridRef(int id, std::string_view names, std::uint32_t missingBits, const CGridReference& defaultValue,
                      bool visible);
    CDataValueGridRef(const CDataValueGridRef& other);

    std::unique_ptr<CDataValueBase> Clone() const override;
    CExtString GetText() const override;
    // Parsed in the form of the current value's kind.
    bool ParseText(std::string_view text, bool quiet) override;
    CExtString DescribeAccepted() const override;
    bool SetGridReference(const CGridReference& value, bool quiet) override;
    CGridReference GetGridReference() const override { return m_value; }
    void ResetToDefault() override;
    CExtString Dump() const override;

    using CDataValueBase::operator=;
    virtual CDataValueGridRef& operator=(const CDataValueGridRef& other);

    const CGridReference& GetDefault() const { return m_default; }

private:
    CGridReference m_value;
    CGridReference m_default;
};

// A yes/no value shown as one of two texts (for example "NO" and "YES").
class CDataValueBool : public CDataValueBase
{
public:
    CDataValueBool(int id, std::string_view names, std::uint32_t missingBits, std::string_view falseText,
                   std::string_view trueText, bool defaultValue, bool visible);
    // Takes the source's modified flag as well.
    CDataValueBool(const CDataValueBool& other);

    std::unique_ptr<CDataValueBase> Clone() const override;
    CExtString GetText() const override;
    // When the two texts begin with different letters only the first character
    // counts ("yesterday" reads as yes); otherwise the whole word must match.
    // Letter case is ignored, the text is not trimmed.
    bool ParseText(std::string_view text, bool quiet) override;
    CExtString DescribeAccepted() const override;
    // A quiet store always stores, and leaves the value set and not modified.
    bool SetBool(bool value, bool quiet) override;
    bool GetBool() const override { return m_value; }
    void ResetToDefault() override;
    CExtString Dump() const override;

    using CDataValueBase::operator=;
    // Base fields, then value, default, texts and the modified flag.
    virtual CDataValueBool& operator=(const CDataValueBool& other);

    // Derives the lower-case keys and the first-letters-differ flag from the texts.
    void UpdateTexts();

    bool GetDefault() const { return m_default; }
    const CExtString& GetFalseText() const { return m_falseText; }
    const CExtString& GetTrueText() const { return m_trueText; }

private:
    bool m_value;
    bool m_default;
    CExtString m_falseText;
    CExtString m_trueText;
    bool m_firstLettersDiffer = false;
    CExtString m_falseKey;
    CExtString m_trueKey;
};
