#pragma once

// Why a picture (a chart, the map) could not be saved before any file was
// touched; a failed write gives the file writer's own reason instead.

// The name's extension is none of the formats pictures are written in.
inline constexpr char kImageFormatUnknownReason[] =
    "Pictures are saved as .png, .jpg, .gif, .bmp, .svg or .pdf files; give the name one of these extensions.";
// The picture could not be drawn into the chosen format.
inline constexpr char kImageNotDrawnReason[] = "The picture could not be drawn in the chosen format.";
