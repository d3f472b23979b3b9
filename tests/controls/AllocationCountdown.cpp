// The counting operator new of this test program (see
// stations/AllocationCountdown.h).

#include "stations/AllocationCountdown.cpp"
