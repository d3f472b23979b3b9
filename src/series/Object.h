#pragma once

// The common base of the objects that travel with the project document's
// update hints: stations, pooling groups and the station pool. A receiver
// tells them apart with dynamic_cast. It carries no data of its own.

class CObject
{
public:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
    virtual ~CObject() = default;
};
