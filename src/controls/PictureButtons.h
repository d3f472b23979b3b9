#pragma once

// Push buttons showing a 16 by 16 picture; their owners handle the clicks.

#include <QPushButton>

class CPictureButton : public QPushButton
{
public:
    CPictureButton(int picture, QWidget* parent);
};

// Two overlapping pages.
class CButtonCopy : public CPictureButton
{
public:
    explicit CButtonCopy(QWidget* parent = nullptr);
};

// A white question mark on a blue disc.
class CButtonHelp : public CPictureButton
{
public:
    explicit CButtonHelp(QWidget* parent = nullptr);
};

// A white "i" on a blue disc.
class CButtonInfo : public CPictureButton
{
public:
    explicit CButtonInfo(QWidget* parent = nullptr);
};

// A magnifying glass with a green plus.
class CButtonZoomIn : public CPictureButton
{
public:
    explicit CButtonZoomIn(QWidget* parent = nullptr);
};

// A magnifying glass with a red minus.
class CButtonZoomOut : public CPictureButton
{
public:
    explicit CButtonZoomOut(QWidget* parent = nullptr);
};
