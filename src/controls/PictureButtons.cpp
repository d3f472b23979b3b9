#include "controls/PictureButtons.h"

#include "controls/ControlPictures.h"

#include <QIcon>

// Sets the button's icon from the picture id, shown at 16 by 16.
CPictureButton::CPictureButton(int picture, QWidget* parent) : QPushButton(parent)
{
    setIcon(QIcon(GetControlPicture(picture)));
    setIconSize(QSize(16, 16));
}
