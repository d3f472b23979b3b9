#pragma once

// Push buttons showing a 16 by 16 picture; their owners handle the clicks.

#include "controls/ControlPictures.h"

#include <QPushButton>

// A push button showing the picture of the id.
class CPictureButton : public QPushButton
{
public:
    CPictureButton(int picture, QWidget* parent);
};

// One class per picture, for the owners' declarations.
template <int Picture>
class CPictureButtonOf : public CPictureButton
{
public:
    explicit CPictureButtonOf(QWidget* parent = nullptr) : CPictureButton(Picture, parent) {}
};

using CButtonCopy = CPictureButtonOf<ControlPicture::kCopy>;      // two overlapping pages
using CButtonHelp = CPictureButtonOf<ControlPicture::kHelp>;      // white question mark on a blue disc
using CButtonInfo = CPictureButtonOf<ControlPicture::kInfo>;      // white "i" on a blue disc
using CButtonZoomIn = CPictureButtonOf<ControlPicture::kZoomIn>;  // magnifying glass with a green plus
using CButtonZoomOut = CPictureButtonOf<ControlPicture::kZoomOut>;  // magnifying glass with a red minus
// A floppy disk; its owner sets the text (" Save chart", " Save map").
using CSaveChartButton = CPictureButtonOf<ControlPicture::kSaveChart>;
