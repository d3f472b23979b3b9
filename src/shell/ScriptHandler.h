#pragma once

// A scripting object with one method that takes nothing and does nothing.
// It is not handed to any page.

#include <QObject>

class CScriptHandler : public QObject
{
    Q_OBJECT

public:
    explicit CScriptHandler(QObject* parent = nullptr) : QObject(parent) {}

    Q_INVOKABLE void DoNothing() {}
};
