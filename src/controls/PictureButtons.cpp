#include "controls/PictureButtons.h"

#include "controls/ControlPictures.h"

#include <QIcon>

CPictureButton::CPictureButton(int picture, QWidget* parent) : QPushButton(parent)
{
    setIcon(QIcon(GetControlPicture(picture)));
    setIconSize(QSize(16, 16));
}

CButtonCopy::CButtonCopy(QWidget* parent) : CPictureButton(ControlPicture::kCopy, parent) {}
CButtonHelp::CButtonHelp(QWidget* parent) : CPictureButton(ControlPicture::kHelp, parent) {}
CButtonInfo::CButtonInfo(QWidget* parent) : CPictureButton(ControlPicture::kInfo, parent) {}
CButtonZoomIn::CButtonZoomIn(QWidget* parent) : CPictureButton(ControlPicture::kZoomIn, parent) {}
CButtonZoomOut::CButtonZoomOut(QWidget* parent) : CPictureButton(ControlPicture::kZoomOut, parent) {}
