// What the map view and the minimap draw: tile pixels, mirrored facings, player colours, the
// movement grid, the layer viewer's lines.

#include "editor/LayerView.h"
#include "editor/MapRenderer.h"
#include "editor/MiniMap.h"
#include "scenario/MapData.h"
#include "support/GameData.h"

#include <gtest/gtest.h>

#include <array>
#include <tuple>

namespace tarnwick {
namespace {

using testing::TDocument;

class RendererTest : public ::testing::Test {
protected:
    TDocument doc;
    TMapRenderer renderer;
    TRgbImage image;
    // The map is 32 cells square. With the 32-pixel cells these tests assume, it is 1024 map
    // pixels across, which is why the whole-map renders below use 1024 or 32 * 32.
    RendererTest() { doc.NewMap(32, 0); } // the tile image comes with the tileset
    // The renderer's pixels are opaque ARGB. A palette index is therefore expected as its colour
    // table entry with the alpha byte set.
    std::uint32_t Color(std::uint8_t index) {
        return 0xFF000000u | doc->Terrain().ColorTable()[index];
    }
};

TEST_F(RendererTest, TilesAreCopiedFromTheTileset) {
    doc->setMTXM(2, 1, 0x0123);
    renderer.Render(*doc.map, 48, 16, 100, 80, {}, image);
    // MakeTile fills one palette index per pixel, row by row. The loop below samples every third
    // pixel of that 32 x 32 grid.
    std::array<std::uint8_t, 32 * 32> tile{};
    doc->Terrain().MakeTile(0x0123, tile.data());
    // Cell (2, 1) starts at map pixel (64, 32): image pixel (16, 16).
    for (int y = 0; y < 32; y += 3)
        for (int x = 0; x < 32; x += 3)
            ASSERT_EQ(image.At(16 + x, 16 + y), Color(tile[static_cast<std::size_t>(32 * y + x)]));
    // A tile value with no picture must still draw. It falls back to the first image, so the cell
    // shows colour index 0.
    doc->setMTXM(0, 0, 0x0FF0); // no picture: the first image, blank
    renderer.Render(*doc.map, 0, 0, 32, 32, {}, image);
    EXPECT_EQ(image.At(5, 5), Color(0));
}

TEST_F(RendererTest, FacingSixIsTheMirrorOfFacingTwo) {
    doc->LoadGfxFromMaindat(doc->MaindatFile(), 0);
    const TUnitGfx& gfx = *doc->UnitGfx(0);
    // Judging by the test name, the high nibble of the fourth field holds the facing; here it is
    // 6. The unit stands on cell (5, 5).
    doc->Units = {{5, 5, 0, static_cast<std::uint8_t>(6 << 4), 0}};
    renderer.Render(*doc.map, 0, 0, 32 * 12, 32 * 12, {}, image);
    const TUnitPlacement p = PlaceUnitPicture(*doc.map, doc->Units[0], gfx);
    EXPECT_TRUE(p.Mirrored);
    EXPECT_EQ(p.Frame, 2);
    // Footprint centre (176, 176); the frame is centred there.
    EXPECT_EQ(p.Left, 176 - gfx.CellWidth / 2 + gfx.CellWidth - gfx.FrameX[2] - gfx.FrameWidth[2]);
    int compared = 0;
    for (int j = 0; j < gfx.FrameHeight[2]; ++j) {
        for (int i = 0; i < gfx.FrameWidth[2]; ++i) {
            // Frames sit side by side in one strip, so frame 2 begins at column 2 * CellWidth. The
            // mask holds one bit per pixel, most significant bit first.
            const int bit = 2 * gfx.CellWidth + i;
            if (!(gfx.Mask[static_cast<std::size_t>(j * gfx.MaskRowLength() + bit / 8)] &
                  (0x80 >> (bit & 7))))
                continue;
            const std::uint8_t index =
                gfx.Image[static_cast<std::size_t>(j * gfx.ImageRowLength() + bit)];
            // Because the picture is mirrored, source column i lands at column Width - 1 - i of
            // the placed frame.
            ASSERT_EQ(image.At(p.Left + p.Width - 1 - i, p.Top + j), Color(index));
            ++compared;
        }
    }
    // This guards against a frame whose mask is nearly empty, which would let the comparison pass
    // without checking anything.
    EXPECT_GT(compared, 50);
}

TEST_F(RendererTest, PaletteModeDrawsTheSamePixels) {
    // There are three units with different types, owners and facings, so the two drawing paths are
    // compared on more than one kind of picture.
    doc->Units = {
        {5, 5, 0, static_cast<std::uint8_t>(0x61), 0}, {6, 5, 74, 2, 0}, {6, 6, 42, 0x37, 0}};
    renderer.Render(*doc.map, 100, 100, 300, 300, {}, image);
    TViewOptions slow;
    slow.PaletteMode = true;
    TRgbImage slowImage;
    renderer.Render(*doc.map, 100, 100, 300, 300, slow, slowImage);
    // The two modes must agree on every pixel of the window, tiles and units alike.
    EXPECT_EQ(image.Pixels, slowImage.Pixels);
}

TEST_F(RendererTest, PlayerColoursAndMarks) {
    EXPECT_EQ(PlayerColorIndex(208, 0), 208);
    // Indices in the ramp move by 4 per owner. For example, 209 with owner 1 gives 213, and 211
    // with owner 6 gives 211 + 24 = 235.
    EXPECT_EQ(PlayerColorIndex(209, 1), 213);
    EXPECT_EQ(PlayerColorIndex(211, 6), 235);
    EXPECT_EQ(PlayerColorIndex(210, 7), 14);
    EXPECT_EQ(PlayerColorIndex(210, 15), 14) << "owner 7 and neutral share a ramp";
    // An index outside the ramp is returned unchanged whatever the owner.
    EXPECT_EQ(PlayerColorIndex(100, 3), 100);
    doc->Units = {{1, 1, 20, 0, 0}, {10, 10, 92, 2, 6}, {20, 20, 92, 15, 6}};
    doc->PrepareUnitPictures(); // whoever adds units loads their pictures
    std::vector<TUnitMark> marks;
    // Only two of the three units produce a mark. The marks come out in unit order, and an owner
    // byte of 2 is shown as "3".
    renderer.Render(*doc.map, 0, 0, 1024, 1024, {}, image, &marks);
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[0].Text, "3") << "a gold mine owned by player 3";
    EXPECT_EQ(marks[1].Text, "A") << "Alleria";
    TViewOptions none;
    none.ShowBuildings = none.ShowFlying = none.ShowNonFlying = false;
    // The same vector is passed again. Render must therefore clear old marks rather than append,
    // or this check would see the two from before.
    renderer.Render(*doc.map, 0, 0, 1024, 1024, none, image, &marks);
    EXPECT_TRUE(marks.empty());
}

TEST_F(RendererTest, MovementGrid) {
    doc->setSQM(0, 0, 0x0240);
    TViewOptions grid;
    grid.MovementGrid = true;
    // The window covers cells 0 and 1. Only cell 0 gets a movement value, so cell 1 keeps the
    // default and shows grass.
    renderer.Render(*doc.map, 0, 0, 64, 32, grid, image);
    EXPECT_EQ(image.At(1, 1), 0xFF000080u) << "navy for water";
    EXPECT_EQ(image.At(10, 10), 0xFF000080u) << "diagonal for No Flyers";
    EXPECT_EQ(image.At(33, 5), 0xFF00FF00u) << "green for grass";
    EXPECT_EQ(MovementGridColor(0x8D), 0xFFC0C0C0u);
    EXPECT_EQ(MovementGridColor(0x33), 0xFF000000u);
}

TEST(MiniMapMagnificationTest, MapsNarrowerThan64CellsGetAtLeast128Pixels) {
    // Width 32 at scale 1 needs magnification 4 to reach 128 pixels. At scale 3, a magnification
    // of 1 would give only 96, so 2 is used. Widths of 64 and above, and width 0, stay at 1.
    const std::tuple<int, int, int> cases[] = {{32, 1, 4}, {32, 2, 2},  {32, 3, 2},
                                               {64, 1, 1}, {128, 3, 1}, {0, 1, 1}};
    for (const auto& [width, scale, magnification] : cases)
        EXPECT_EQ(MiniMapMagnification(width, scale), magnification) << width << " at " << scale;
}

TEST_F(RendererTest, MiniMapAtScaleThree) {
    TMiniMap mini;
    mini.SetScale(3);
    doc->setMTXM(4, 7, 0x0010);
    mini.Rebuild(*doc.map);
    // The picture width is the 32 cells times the scale of 3; the magnification is not counted.
    EXPECT_EQ(mini.PictureWidth(), 96);
    // Cell (4, 7) covers picture pixels 12..14 by 21..23. Sub-pixel a or b samples the tile at
    // pixel 10, 21 or 31 along that axis.
    for (int b = 0; b < 3; ++b)
        for (int a = 0; a < 3; ++a)
            EXPECT_EQ(mini.IndexAt(12 + a, 21 + b),
                      doc->Terrain().ColorOfTile(
                          0x0010, std::array{10, 21, 31}[static_cast<std::size_t>(a)],
                          std::array{10, 21, 31}[static_cast<std::size_t>(b)]));
    doc->Units = {{10, 20, 58, 1, 0}}; // a 2 x 2 farm of player 2
    mini.SetScale(2);
    mini.Rebuild(*doc.map);
    TRgbImage out;
    mini.Compose(*doc.map, 0, 0, 320, 320, out);
    // At scale 2 the farm's cells 10..11 by 20..21 cover picture pixels 20..23 by 40..43. Pixel
    // (24, 44) is just outside that area.
    EXPECT_EQ(out.At(20, 40), MiniMapUnitColor(58, 1));
    EXPECT_EQ(out.At(23, 43), MiniMapUnitColor(58, 1));
    EXPECT_NE(out.At(24, 44), MiniMapUnitColor(58, 1));
    EXPECT_EQ(out.At(0, 5), 0xFFFFFFFFu) << "the view frame";
    // A pixel maps to a scroll position. Pixel (63, 63) at the far corner would pass the end, so
    // it is clamped to the map size minus the view, which is 1024 - 320.
    EXPECT_EQ(mini.ScrollForPixel(*doc.map, 0, 0, 320, 320), std::make_pair(0, 0));
    EXPECT_EQ(mini.ScrollForPixel(*doc.map, 63, 63, 320, 320),
              std::make_pair(1024 - 320, 1024 - 320));
}

TEST_F(RendererTest, LayerViewerLines) {
    doc->setOILM(1, 0, 0xAB);
    const auto oil = LayerLines(*doc.map, TMapLayer::OILM);
    // There is a header line, a blank line, and one line for each of the 32 rows.
    ASSERT_EQ(oil.size(), 34u);
    EXPECT_EQ(oil[0].substr(0, 12), "       0   1");
    EXPECT_EQ(oil[1], "");
    // Row lines start with the row number and a colon. OILM bytes take two hex digits in columns
    // four characters wide.
    EXPECT_EQ(oil[2].substr(0, 12), "  0:  00  AB");
    doc->setMTXM(0, 0, 0x0123);
    // MTXM values are 16 bits wide, so they get four hex digits. The header columns widen to five
    // characters to match.
    EXPECT_EQ(LayerLines(*doc.map, TMapLayer::MTXM)[2].substr(0, 9), "  0: 0123");
    EXPECT_EQ(LayerLines(*doc.map, TMapLayer::MTXM)[0].substr(0, 14), "        0    1");
    doc->FreeAll();
    // Once the layers are freed, a missing layer is listed as the single line "nil".
    EXPECT_EQ(LayerLines(*doc.map, TMapLayer::SQM), std::vector<std::string>{"nil"});
}

TEST_F(RendererTest, MiniMapFollowsTheTilesetAndDrawsFlyersOnTop) {
    TMiniMap mini;
    doc->setMTXM(1, 1, 0xFFF0); // beyond every table: black
    doc->setMTXM(2, 2, 0x0010);
    mini.Rebuild(*doc.map);
    // A tile value past the tileset's tables gives index 0.
    EXPECT_EQ(mini.IndexAt(1, 1), 0);
    // At the default scale each cell is one picture pixel, sampled at tile pixel (15, 15).
    EXPECT_EQ(mini.IndexAt(2, 2), doc->Terrain().ColorOfTile(0x0010, 15, 15));
    // Another era: the samples come from the new tileset.
    doc->ChangeEra(1);
    // After the era changes, only the given cell range is resampled. The expected value is read
    // from the new terrain, so a stale picture would fail.
    mini.UpdateCells(*doc.map, {2, 2, 3, 3});
    EXPECT_EQ(mini.IndexAt(2, 2), doc->Terrain().ColorOfTile(0x0010, 15, 15));
    // A gryphon of player 3 over a farm of player 2: the flyer stays on top whatever the order.
    doc->Units = {{10, 10, 42, 2, 0}, {10, 10, 58, 1, 0}};
    TRgbImage out;
    // The gryphon is listed before the farm, yet it must still win the shared pixel. Flyers are
    // drawn after ground units whatever their order in the list.
    mini.Compose(*doc.map, 0, 0, -1, -1, out);
    EXPECT_EQ(out.At(10, 10), MiniMapUnitColor(42, 2));
    // The farm's second cell is not covered by the gryphon, so the farm colour shows there.
    EXPECT_EQ(out.At(11, 11), MiniMapUnitColor(58, 1));
}

// The palette's picture of a type is what the map draws of a unit of it looking south.
TEST_F(RendererTest, PortraitIsTheUnitAsTheMapDrawsIt) {
    TRgbImage bare, drawn, portrait;
    renderer.Render(*doc.map, 0, 0, 1024, 1024, {}, bare);
    for (const auto& [type, owner] : {std::pair{0, 2}, std::pair{74, 1}, std::pair{41, 15}}) {
        // Types below 58 get facing 4 in the high nibble; the other types keep 0. This matches the
        // picture the portrait is expected to show.
        doc->Units = {{5, 5, static_cast<std::uint8_t>(type),
                       static_cast<std::uint8_t>(owner | (type < 58 ? 4 << 4 : 0)), 0}};
        doc->PrepareUnitPictures();
        renderer.Render(*doc.map, 0, 0, 1024, 1024, {}, drawn);
        renderer.UnitPortrait(*doc.map, type, owner, portrait);
        const TUnitPlacement p =
            PlaceUnitPicture(*doc.map, doc->Units.front(), *doc->UnitGfx(type));
        ASSERT_EQ(std::tie(portrait.Width, portrait.Height), std::tie(p.Width, p.Height)) << type;
        int opaque = 0;
        for (int y = 0; y < portrait.Height; ++y)
            for (int x = 0; x < portrait.Width; ++x) {
                const std::uint32_t pixel = portrait.At(x, y);
                opaque += pixel != 0;
                // Portrait pixels of 0 are transparent and must show the bare map. Any other pixel
                // must equal what the full render drew at the same place.
                ASSERT_EQ(pixel != 0 ? pixel : bare.At(p.Left + x, p.Top + y),
                          drawn.At(p.Left + x, p.Top + y))
                    << type << ": " << x << "," << y;
            }
        // This requires a real picture: more than an eighth of the portrait must be opaque.
        EXPECT_GT(opaque, portrait.Width * portrait.Height / 8) << type;
    }
    // A type without pictures yields an empty portrait of width 0.
    renderer.UnitPortrait(*doc.map, 105, 0, portrait); // the corpse type has no pictures
    EXPECT_EQ(portrait.Width, 0);
}

TEST_F(RendererTest, ScaledViewsAverageTilesAndSampleUnits) {
    doc->setMTXM(3, 2, 0x0123);
    TRgbImage tilesOnly, full;
    renderer.Render(*doc.map, 0, 0, 32 * 32, 32 * 32, {}, tilesOnly);
    doc->Units.push_back({5, 5, 0, 2, 0});   // a footman of player 3
    doc->Units.push_back({12, 8, 74, 0, 0}); // a town hall
    doc->PrepareUnitPictures();
    renderer.Render(*doc.map, 0, 0, 32 * 32, 32 * 32, {}, full);
    for (int shift = 1; shift <= 3; ++shift) {
        // A positive shift shrinks the view: each view pixel stands for a block of 2^shift by
        // 2^shift map pixels. For example, shift 2 turns 1024 into 256 with 4 x 4 blocks.
        const int size = 1024 >> shift, block = 1 << shift;
        renderer.RenderScaled(*doc.map, 0, 0, size, size, shift, {}, image);
        ASSERT_EQ(image.Width, size);
        int unitPixels = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const int mx = x << shift, my = y << shift;
                // Unit pixels are sampled rather than averaged. Wherever the block's corner
                // differs from the tiles-only view, the scaled pixel is that corner pixel.
                if (full.At(mx, my) != tilesOnly.At(mx, my)) {
                    // A unit pixel: the full view's pixel at the block's corner.
                    ++unitPixels;
                    ASSERT_EQ(image.At(x, y), full.At(mx, my)) << shift << ": " << x << "," << y;
                    continue;
                }
                bool unitInBlock = false;
                std::uint32_t r = 0, g = 0, b = 0;
                for (int j = 0; j < block; ++j)
                    for (int i = 0; i < block; ++i) {
                        const std::uint32_t c = tilesOnly.At(mx + i, my + j);
                        // Blocks that a unit touches only away from the corner are skipped, since
                        // neither rule fixes their value.
                        unitInBlock = unitInBlock || full.At(mx + i, my + j) != c;
                        r += c >> 16 & 0xFF;
                        g += c >> 8 & 0xFF;
                        b += c & 0xFF;
                    }
                const int n = block * block;
                if (!unitInBlock) { // a tile pixel: the average of its block
                    // Tile blocks average each channel separately, truncating. For example, a red
                    // sum of 1000 over 16 pixels gives 62.
                    ASSERT_EQ(image.At(x, y), 0xFF000000u | (r / n) << 16 | (g / n) << 8 | (b / n))
                        << shift << ": " << x << "," << y;
                }
            }
        EXPECT_GT(unitPixels, 20) << shift;
    }
    // A window inside the scaled map is the same as that part of the whole.
    TRgbImage whole, part;
    renderer.RenderScaled(*doc.map, 0, 0, 256, 256, 2, {}, whole);
    // The window starts at (37, 21), which is not block aligned. Its pixels must still match the
    // same positions in the whole scaled map.
    renderer.RenderScaled(*doc.map, 37, 21, 50, 60, 2, {}, part);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 50; ++x)
            ASSERT_EQ(part.At(x, y), whole.At(37 + x, 21 + y)) << x << "," << y;

    // Closer: every view pixel is the map pixel under it, for windows starting inside a square.
    doc->Units.front().owner |= kOwnerSelectedBit;
    // The full view is rendered again after the unit is selected, so whatever selection draws is
    // compared too.
    renderer.Render(*doc.map, 0, 0, 32 * 32, 32 * 32, {}, full);
    for (const auto [shift, left, top, width, height] :
         {std::array{-1, 0, 0, 300, 200}, std::array{-2, 1, 3, 301, 257},
          std::array{-2, 1530, 1020, 90, 40}, std::array{-1, 5, 0, 0, 10}}) {
        renderer.RenderScaled(*doc.map, left, top, width, height, shift, {}, image);
        ASSERT_EQ(std::tie(image.Width, image.Height), std::tie(width, height));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                ASSERT_EQ(image.At(x, y), full.At((left + x) >> -shift, (top + y) >> -shift))
                    << shift << ": " << x << "," << y;
    }
}

} // namespace
} // namespace tarnwick
