#pragma once

// A parameter display drawn as a button: a symbol, "=" and the value, such
// as "μ = 2.500".

#include <QPushButton>

class CSymbolButton : public QPushButton
{
    Q_OBJECT

public:
    // The symbol of a kind: kinds 0 to 4 and 8 are the Greek letters α β γ μ
    // σ ξ; 5, 6 and 9 the letters u, k and h; 7 an "x" followed by a small
    // "o". Other kinds have none.
    struct Symbol
    {
        QString text;
        bool greek = false;
        bool smallO = false;
    };
    static Symbol SymbolForKind(int kind);

    explicit CSymbolButton(QWidget* parent = nullptr);

    void SetValue(double value);
    void SetDecimals(int decimals);
    void SetKind(int kind);
    double GetValue() const { return m_value; }
    int GetKind() const { return m_kind; }
    // The value as shown, with the decimals.
    QString GetValueText() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_value = 0.0;
    int m_kind = 0;
    int m_decimals = 3;
};
