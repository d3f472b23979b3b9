#pragma once

// A frame's caption and the title its print-out heads the pages with, where
// they differ: a caption's mark of changes not saved is no part of a name
// on paper. The printed title rides on the frame as a property beside the
// caption it belongs to.

#include <QString>
#include <QVariant>
#include <QWidget>

inline constexpr char kFrameShownCaptionProperty[] = "tarnelShownCaption";
inline constexpr char kFramePrintedTitleProperty[] = "tarnelPrintedTitle";

inline void SetFrameCaption(QWidget& frame, const QString& shown, const QString& printed)
{
    frame.setWindowTitle(shown);
    frame.setProperty(kFrameShownCaptionProperty, shown);
    frame.setProperty(kFramePrintedTitleProperty, printed);
}

// The printed title of the caption set last through SetFrameCaption; the
// caption itself when it was set otherwise since. Empty for no frame.
inline QString GetPrintedFrameTitle(const QWidget* frame)
{
    if (frame == nullptr)
        return QString();
    const QString title = frame->windowTitle();
    if (frame->property(kFrameShownCaptionProperty).toString() != title)
        return title;
    return frame->property(kFramePrintedTitleProperty).toString();
}
