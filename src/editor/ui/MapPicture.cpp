/*
 * Makes an exported picture of the map. PictureZoomNamed turns a zoom text into an index into
 * kPictureZooms. PictureCells and PictureSize give the cell area and its size in pixels.
 * PictureProblem returns the first reason the options cannot be drawn, or an empty string.
 * PaintMapPicture runs that check, draws the area and can tint it with the placement grid;
 * WritePicture encodes the result as PNG and writes it.
 */
#include "editor/ui/MapPicture.h"

#include "editor/MapRenderer.h"
#include "editor/PlacementRules.h"
#include "editor/ui/MapPainter.h"
#include "editor/ViewZoom.h"
#include "gamedata/TerrainData.h"
#include "platform/PngFile.h"
#include "platform/SafeFile.h"
#include "scenario/MapData.h"

#include <QPainter>

#include <algorithm>
#include <exception>

namespace tarnwick {

namespace {

int SideInPixels(int cells, const TPictureZoom& zoom) {
    // The area's side in map pixels, scaled by MapToView to the zoom's shift.
    return MapToView(cells * kTileSize, zoom.ZoomShift);
}

} // namespace

std::optional<int> PictureZoomNamed(const std::string& text) {
    for (std::size_t i = 0; i < kPictureZooms.size(); ++i)
        if (text == kPictureZooms[i].Text || text == std::string(kPictureZooms[i].Text) + "%")
            return static_cast<int>(i);
    return std::nullopt;
}

TRect PictureCells(const TMapData& map, const TPictureOptions& options) {
    // With no cells given, the picture covers the whole map.
    return options.Cells.value_or(TRect{0, 0, map.Width(), map.Height()});
}

std::pair<int, int> PictureSize(const TMapData& map, const TPictureOptions& options) {
    const TRect cells = PictureCells(map, options);
    // The zoom is clamped so the size can be computed before validation; PictureProblem rejects an
    // out-of-range zoom on its own.
    const TPictureZoom& zoom = kPictureZooms[static_cast<std::size_t>(
        std::clamp(options.Zoom, 0, static_cast<int>(kPictureZooms.size()) - 1))];
    return {SideInPixels(cells.Right - cells.Left, zoom),
            SideInPixels(cells.Bottom - cells.Top, zoom)};
}

std::string PictureProblem(const TMapData& map, const TPictureOptions& options) {
    const TRect cells = PictureCells(map, options);
    if (!map.HasMap())
        return "There is no map to draw.";
    // The area must be non-empty and lie wholly inside the map.
    if (cells.Empty() || cells.Left < 0 || cells.Top < 0 || cells.Right > map.Width() ||
        cells.Bottom > map.Height())
        return "The area (" + std::to_string(cells.Left) + "," + std::to_string(cells.Top) + ") " +
               std::to_string(cells.Right - cells.Left) + " x " +
               std::to_string(cells.Bottom - cells.Top) + " is not inside the " +
               std::to_string(map.Width()) + " x " + std::to_string(map.Height()) + " map.";
    // This runs before PictureSize, so the size limit is never checked against a clamped zoom.
    if (options.Zoom < 0 || options.Zoom >= static_cast<int>(kPictureZooms.size()))
        return "Unknown zoom.";
    const auto [width, height] = PictureSize(map, options);
    if (width > kLargestPictureSide || height > kLargestPictureSide)
        return "The picture would be " + std::to_string(width) + " x " + std::to_string(height) +
               " pixels; the largest is " + std::to_string(kLargestPictureSide) + " x " +
               std::to_string(kLargestPictureSide) + ". Choose a smaller zoom or a smaller area.";
    // A non-empty area can still scale to zero pixels at the smallest zooms.
    if (width == 0 || height == 0)
        return "The picture would have no pixels.";
    return "";
}

QImage PaintMapPicture(TMapRenderer& renderer, const TMapData& map,
                       const TPictureOptions& options) {
    // Callers get only a null image here, so the message must be taken from PictureProblem.
    if (!PictureProblem(map, options).empty())
        return {};
    const TPictureZoom& zoom = kPictureZooms[static_cast<std::size_t>(options.Zoom)];
    const TRect cells = PictureCells(map, options);
    TViewOptions view;
    view.MovementGrid = options.Grid;
    view.MarkSpecialUnits = options.Marks;
    // One option turns flying units, ground units and buildings on or off together.
    view.ShowFlying = view.ShowNonFlying = view.ShowBuildings = options.Units;
    view.SelectionFrames = false;
    const int shift = zoom.ZoomShift;
    // The rectangle is in pixels of the scaled map, as PaintMapArea expects for a non-zero shift.
    const QRect area(
        MapToView(cells.Left * kTileSize, shift), MapToView(cells.Top * kTileSize, shift),
        SideInPixels(cells.Right - cells.Left, zoom), SideInPixels(cells.Bottom - cells.Top, zoom));
    QImage picture = PaintMapArea(renderer, map, area, view, shift);
    if (options.PlacementType) {
        const QImage tint =
            PlacementTint(PlacementGrid(map, {}, *options.PlacementType, options.PlacementOwner),
                          map.Width(), map.Height());
        QPainter painter(&picture);
        painter.drawImage(
            picture.rect(), tint,
            QRect(cells.Left, cells.Top, cells.Right - cells.Left, cells.Bottom - cells.Top));
    }
    return picture;
}

std::string WritePicture(const QImage& image, const std::string& path) {
    if (image.isNull())
        return "the picture cannot be encoded";
    // ARGB32 and RGB32 pass through unchanged; any other format is converted, so the buffer always
    // holds 32-bit pixels.
    const QImage pixels =
        image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32
            ? image
            : image.convertToFormat(QImage::Format_RGB32);
    try {
        const std::vector<std::uint8_t> png =
            EncodePng(reinterpret_cast<const std::uint32_t*>(pixels.constBits()), pixels.width(),
                      pixels.height(), static_cast<std::size_t>(pixels.bytesPerLine()) / 4);
        WriteFileAtomically(path, png);
    } catch (const std::exception& error) {
        // A failure in encoding or writing comes back as a message; the empty string means
        // success.
        return error.what();
    }
    return "";
}

} // namespace tarnwick
