#pragma once

// What a flow series needs of the station that owns it: the number written in
// its files and the annual maxima that the historical analysis combines with
// the historical floods. The station implements it; the series reaches its
// owner only through this interface, so the series library neither links the
// stations library nor needs its type information.

#include <cstdint>

class CAnnualMaxima;

class CIRecordOwner
{
public:
    // The number of a station without a number of its own.
    static constexpr std::uint32_t kNumberNone = 999200;

    virtual std::uint32_t GetNumber() const = 0;
    virtual CAnnualMaxima* GetAnnualMaxima() = 0;

protected:
    ~CIRecordOwner() = default;
};
