#pragma once

// The program's one GIF writer: Qt reads GIF files but has no writer.

#include <QByteArray>

class QImage;

// The image as a GIF file's bytes: its own colours when it has at most 256,
// else the nearest of Qt's indexed palette (a 6 x 6 x 6 cube, which keeps
// colours of 0x33 steps exact). Empty when the encoding fails.
QByteArray EncodeGifImage(const QImage& image);
