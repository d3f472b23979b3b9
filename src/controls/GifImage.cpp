#include "controls/GifImage.h"

#include <QImage>
#include <QVector>

#include <gif_lib.h>

namespace
{

int WriteGifToByteArray(GifFileType* gif, const GifByteType* data, int length)
{
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), length);
    return length;
}

}  // namespace

// GIF through giflib (Qt has no GIF writer): the image's own colours when it
// has at most 256, else the nearest of Qt's palette.
QByteArray EncodeGifImage(const QImage& image)
{
    const QImage indexed = image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
    QVector<QRgb> table = indexed.colorTable();
    if (table.isEmpty() || table.size() > 256)
        return {};
    GifColorType colours[256] = {};
    for (int i = 0; i < table.size(); ++i)
        colours[i] = {static_cast<GifByteType>(qRed(table[i])), static_cast<GifByteType>(qGreen(table[i])),
                      static_cast<GifByteType>(qBlue(table[i]))};
    QByteArray bytes;
    int error = 0;
    GifFileType* gif = EGifOpen(&bytes, WriteGifToByteArray, &error);
    if (!gif)
        return {};
    ColorMapObject* map = GifMakeMapObject(256, colours);
    bool written = map && EGifPutScreenDesc(gif, indexed.width(), indexed.height(), 8, 0, map) == GIF_OK &&
                   EGifPutImageDesc(gif, 0, 0, indexed.width(), indexed.height(), false, nullptr) == GIF_OK;
    for (int y = 0; written && y < indexed.height(); ++y)
    {
        // giflib takes a writable row; the image's own rows stay untouched.
        QByteArray row(reinterpret_cast<const char*>(indexed.constScanLine(y)), indexed.width());
        written = EGifPutLine(gif, reinterpret_cast<GifPixelType*>(row.data()), indexed.width()) == GIF_OK;
    }
    written = EGifCloseFile(gif, &error) == GIF_OK && written;
    GifFreeMapObject(map);
    return written ? bytes : QByteArray();
}
