#pragma once

// A box for a grid reference: digits, blanks and, when the reference carries
// a grid name, letters. Leaving the box reads the text; a text that does not
// read is replaced by the reference the box still holds.

#include "controls/ValidatingEdit.h"
#include "stations/GridReference.h"

class CEditGrid : public CValidatingEdit
{
    Q_OBJECT

public:
    // With a grid name the box holds a reference "GB 0412345 0512345" (kind 9),
    // without one two plain seven-digit numbers (kind 7).
    explicit CEditGrid(bool withGridName, QWidget* parent = nullptr);

    // Holds a copy and shows it.
    void SetGridReference(const CGridReference& reference);
    // Checks the current text first (with its beep and correction).
    CGridReference GetGridReference();

protected:
    bool AcceptsCharacter(QChar character, int caret) const override;
    // A comma between the two numbers would join them into one.
    QString RefusedKeyText(QChar character) const override;
    bool CheckText() override;

private:
    CGridReference m_value;
    char m_separator = ' ';
};
