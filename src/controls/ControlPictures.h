#pragma once

// The program's small pictures, drawn in code: the picture buttons, the
// hover buttons of the return-period calculator and the edit panel's
// information picture.

class QPixmap;

namespace ControlPicture
{
inline constexpr int kCalculateRp = 260;       // "Calculate RP" on a rounded blue button
inline constexpr int kCalculateRpHover = 326;  // the same, caption in yellow
inline constexpr int kCalculatePf = 262;       // "Calculate PF"
inline constexpr int kCalculatePfHover = 325;
inline constexpr int kHelp = 361;              // white question mark on a blue disc
inline constexpr int kInfo = 400;              // white "i" on a blue disc
inline constexpr int kCopy = 418;              // two overlapping pages
inline constexpr int kEditInfo = 434;          // the edit panel's information picture
inline constexpr int kZoomIn = 448;            // magnifying glass with a green plus
inline constexpr int kZoomOut = 449;           // magnifying glass with a red minus
inline constexpr int kSaveChart = 451;         // a floppy disk
}  // namespace ControlPicture

// The picture of the id; a null pixmap for an unknown id.
QPixmap GetControlPicture(int id);
