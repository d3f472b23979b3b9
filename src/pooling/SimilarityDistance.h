#pragma once

// The similarity distance between the catchment of a site of interest (index
// s) and that of a gauged station (index i): the smaller, the more similar.
// Two generations, chosen by the method year: the 2008 measure on four
// descriptors (two for small catchments) and the 2025 measure on five.
//
// Inputs and terms are double precision; the square root is taken in double
// and the result rounded to single precision before it is returned.
// Nothing is validated: a zero AREA or SAAR gives an infinite or undefined
// logarithm in the caller, and a zero SAAR9120 or BFIHOST19scaled divides by
// zero here; such distances are not finite, and rankings put them last
// (IsDistanceBefore).

// 2008 measure.
//   in:  A = ln AREA, S = ln SAAR, F = FARL, P = FPEXT of site and station;
//        smallCatchment selects the two-descriptor form
//   out: small:  sqrt((dA / 1.264)^2 + (dS / 0.349)^2)
//        other:  sqrt(3.2 (dA / 1.28)^2 + 0.5 (dS / 0.37)^2 + 0.1 (dF / 0.05)^2
//                     + 0.2 (dP / 0.04)^2)
//        with dX = X_s - X_i, rounded to float.
double CalcSimilarityDistance2008(double lnAreaSite, double lnSaarSite, double farlSite, double fpextSite,
                                  double lnAreaStation, double lnSaarStation, double farlStation,
                                  double fpextStation, bool smallCatchment);

// 2025 measure.
//   in:  A = ln AREA, S9 = SAAR9120 (not logged), F15 = FARL2015, P = FPEXT,
//        B = BFIHOST19scaled of site and station
//   out: x1 = (A_s - A_i) / 1.3207, x2 = (1000/S9_s - 1000/S9_i) / 0.3566,
//        x3 = (F15_s^2 - F15_i^2) / 0.0976, x4 = (P_s - P_i) / 0.0439,
//        x5 = (1/B_s - 1/B_i) / 0.661,
//        sqrt(1.74 x1^2 + 1.63 x2^2 + 0.26 x3^2 + 0.55 x4^2 + 0.82 x5^2),
//        rounded to float.
double CalcSimilarityDistance2025(double lnAreaSite, double saar9120Site, double farl2015Site, double fpextSite,
                                  double bfihost19ScaledSite, double lnAreaStation, double saar9120Station,
                                  double farl2015Station, double fpextStation, double bfihost19ScaledStation);

// Ascending order of distances for rankings: finite distances by value, then
// every distance that is not finite (infinite or NaN), which compare equal
// among themselves. A strict weak order, safe for the standard sorts.
bool IsDistanceBefore(double a, double b);
