/*
 * Converts latitude and longitude in degrees to British National Grid eastings and northings in
 * metres, using Transverse Mercator series in powers of the longitude offset. The constants give
 * the ellipsoid, the scale on the central meridian, the true origin and the false origin.
 * ProjectToBritishGrid reads them and returns a GridPoint. No state is kept between calls.
 */
#pragma once

// Latitude and longitude to eastings and northings on the British National
// Grid: the Transverse Mercator projection on the Airy 1830 ellipsoid with the
// grid's true origin, scale factor and false origin. Header-only so that the
// coastline converter and a unit test share it.

#include <cmath>

namespace BritishGrid
{

// The ellipsoid's semi-major and semi-minor axes in metres; e2 and n below are both derived from
// them.
inline constexpr double kAiryMajorAxis = 6377563.396;
inline constexpr double kAiryMinorAxis = 6356256.909;
// Scale on the central meridian; it multiplies nu, rho and the meridional arc.
inline constexpr double kCentralScale = 0.9996012717;
inline constexpr double kOriginLatitudeDegrees = 49.0;
inline constexpr double kOriginLongitudeDegrees = -2.0;
// At the true origin (49°N, 2°W) both dPhi and dl are zero, so every sine term and every dl term
// vanishes and the result is exactly (400000, -100000).
inline constexpr double kFalseEasting = 400000.0;
inline constexpr double kFalseNorthing = -100000.0;

struct GridPoint
{
    double easting = 0.0;
    double northing = 0.0;
};

// Latitude and longitude in degrees (east positive) on the Airy 1830
// ellipsoid.
inline GridPoint ProjectToBritishGrid(double latitudeDegrees, double longitudeDegrees)
{
    constexpr double kPi = 3.14159265358979323846;
    const double a = kAiryMajorAxis;
    const double b = kAiryMinorAxis;
    const double f0 = kCentralScale;
    const double phi = latitudeDegrees * kPi / 180.0;
    const double lambda = longitudeDegrees * kPi / 180.0;
    const double phi0 = kOriginLatitudeDegrees * kPi / 180.0;
    const double lambda0 = kOriginLongitudeDegrees * kPi / 180.0;

    const double e2 = 1.0 - (b * b) / (a * a);
    const double n = (a - b) / (a + b);
    const double n2 = n * n;
    const double n3 = n2 * n;
    const double sinPhi = std::sin(phi);
    const double cosPhi = std::cos(phi);
    const double tanPhi = std::tan(phi);
    const double tan2 = tanPhi * tanPhi;
    const double tan4 = tan2 * tan2;
    const double denominator = 1.0 - e2 * sinPhi * sinPhi;
    // nu is the radius of curvature across the meridian and rho the radius along it, both scaled
    // by f0; eta2 measures how far their ratio differs from 1.
    const double nu = a * f0 / std::sqrt(denominator);
    const double rho = a * f0 * (1.0 - e2) / std::pow(denominator, 1.5);
    const double eta2 = nu / rho - 1.0;

    const double dPhi = phi - phi0;
    const double sPhi = phi + phi0;
    // Arc length along the meridian from the origin latitude to phi, as a series in n up to n
    // cubed.
    const double meridionalArc =
        b * f0 *
        ((1.0 + n + 1.25 * n2 + 1.25 * n3) * dPhi - (3.0 * n + 3.0 * n2 + 2.625 * n3) * std::sin(dPhi) * std::cos(sPhi) +
         (1.875 * n2 + 1.875 * n3) * std::sin(2.0 * dPhi) * std::cos(2.0 * sPhi) -
         (35.0 / 24.0) * n3 * std::sin(3.0 * dPhi) * std::cos(3.0 * sPhi));

    const double cos3 = cosPhi * cosPhi * cosPhi;
    const double cos5 = cos3 * cosPhi * cosPhi;
    const double termI = meridionalArc + kFalseNorthing;
    const double termII = nu / 2.0 * sinPhi * cosPhi;
    const double termIII = nu / 24.0 * sinPhi * cos3 * (5.0 - tan2 + 9.0 * eta2);
    const double termIIIA = nu / 720.0 * sinPhi * cos5 * (61.0 - 58.0 * tan2 + tan4);
    const double termIV = nu * cosPhi;
    const double termV = nu / 6.0 * cos3 * (nu / rho - tan2);
    const double termVI = nu / 120.0 * cos5 * (5.0 - 18.0 * tan2 + tan4 + 14.0 * eta2 - 58.0 * tan2 * eta2);

    // dl is the longitude offset from the central meridian in radians. Northing uses even powers
    // of dl up to the sixth, and easting uses odd powers up to the fifth.
    const double dl = lambda - lambda0;
    const double dl2 = dl * dl;
    GridPoint point;
    point.northing = termI + termII * dl2 + termIII * dl2 * dl2 + termIIIA * dl2 * dl2 * dl2;
    point.easting = kFalseEasting + termIV * dl + termV * dl2 * dl + termVI * dl2 * dl2 * dl;
    return point;
}

}  // namespace BritishGrid
