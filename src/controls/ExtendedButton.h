#pragma once

// A picture button that shows a second picture while the pointer rests on it.

#include <QAbstractButton>
#include <QPixmap>

class CExtendedButton : public QAbstractButton
{
    Q_OBJECT

public:
    // The picture ids of ControlPicture.
    CExtendedButton(int normalPicture, int hoverPicture, QWidget* parent = nullptr);

    // Shows the picture of the id.
    void SetImage(int picture);
    void ShowNormalImage() { SetImage(m_normalPicture); }
    int GetImage() const { return m_picture; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    int m_normalPicture;
    int m_hoverPicture;
    int m_picture = 0;
    bool m_mouseAway = true;
    QPixmap m_pixmap;
};
