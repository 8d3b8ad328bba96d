#pragma once

// A picture of the map (or a part of it) to share: at a chosen zoom, with or without the units,
// the movement grid and the marks of special units. Shared by File > Export Image and the
// command line's render.

#include "editor/EditorView.h"

#include <QImage>

#include <array>
#include <optional>
#include <string>

namespace tarnwick {

class TMapData;
class TMapRenderer;

// The zooms, largest first, drawn as the view draws them (above 100 % each pixel becomes a
// square, no smoothing).
struct TPictureZoom {
    const char* Text; // "400" ... "12.5", as the command line takes it; the dialog adds " %"
    int ZoomShift;    // the view's zoom shift
};
inline constexpr std::array<TPictureZoom, 6> kPictureZooms = {{
    {"400", -2},
    {"200", -1},
    {"100", 0},
    {"50", 1},
    {"25", 2},
    {"12.5", 3},
}};
inline constexpr int kPictureZoom100 = 2;
// The largest picture side drawn; a whole 128 x 128 map at 200 % is 8192 pixels.
inline constexpr int kLargestPictureSide = 8192;

struct TPictureOptions {
    int Zoom = kPictureZoom100; // index into kPictureZooms
    bool Units = true;
    bool Grid = false;
    bool Marks = true;
    std::optional<TRect> Cells; // the area in cells; none: the whole map
    // The placement overlay of a unit type for an owner (none: no overlay).
    std::optional<int> PlacementType;
    int PlacementOwner = 0;
};

std::optional<int> PictureZoomNamed(const std::string& text);
// The area the options draw, in cells.
TRect PictureCells(const TMapData& map, const TPictureOptions& options);
// The picture's width and height in pixels.
std::pair<int, int> PictureSize(const TMapData& map, const TPictureOptions& options);
// Why the picture cannot be drawn ("" when it can): an area off the map or too large a picture.
std::string PictureProblem(const TMapData& map, const TPictureOptions& options);
QImage PaintMapPicture(TMapRenderer& renderer, const TMapData& map, const TPictureOptions& options);
// Writes `image` as a PNG file through a temporary file, so that a failure leaves an old file as
// it was. "" on success, else what went wrong.
std::string WritePicture(const QImage& image, const std::string& path);

} // namespace tarnwick
