#pragma once

// The object that the station-search map page reaches as "external" through
// the web channel. It offers the page one read-only value and nothing that
// takes input from the page.

#include <QObject>

class CMapScriptHandler : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int stationCount READ stationCount CONSTANT)

public:
    explicit CMapScriptHandler(QObject* parent = nullptr) : QObject(parent) {}

    // The station count the page reads once its channel is ready: always 22.
    int stationCount() const { return kStationCount; }

    static constexpr int kStationCount = 22;
};
