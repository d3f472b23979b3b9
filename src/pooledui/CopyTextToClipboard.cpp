/*
 * Converts UTF-8 text to a QString and sets it as the clipboard's text, returning early when there
 * is no application or clipboard.
 */
#include "pooledui/CopyTextToClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QString>

void CopyTextToClipboard(std::string_view text)
{
    if (QGuiApplication::instance() == nullptr)
        return;
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr)
        return;
    clipboard->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}
