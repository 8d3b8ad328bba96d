/*
 * Draws the toolbar's button glyphs into one transparent 400 x 15 image, with a 15-pixel cell for
 * each button tag every 16 pixels. The light/dark, variant and terrain glyphs take colours from a
 * per-era table. The other glyphs are fixed drawings. Square draws the framed square, centred in a
 * cell, that most glyphs are built on.
 */
#include "editor/ui/ToolbarGlyphs.h"

#include <QPainter>
#include <QPainterPath>

#include <array>

namespace tarnwick {

namespace {

// The colours of one era for dirt, grass, trees and water; the table below holds eras 0 to 3 in
// that order.
struct TEraGlyphColors {
    QColor dirt, grass, tree, water;
};

// The terrain glyphs take the era's colours.
const std::array<TEraGlyphColors, 4> kEraColors = {{
    {QColor(164, 124, 74), QColor(76, 150, 52), QColor(34, 104, 38), QColor(40, 100, 196)},
    {QColor(148, 176, 206), QColor(232, 238, 248), QColor(44, 88, 70), QColor(46, 86, 168)},
    {QColor(128, 88, 58), QColor(194, 154, 96), QColor(112, 98, 58), QColor(68, 112, 118)},
    {QColor(102, 90, 60), QColor(104, 124, 58), QColor(42, 80, 48), QColor(58, 112, 92)},
}};

void Square(QPainter& p, int x, int size, const QColor& color) {
    // Centres the square in the 15-pixel cell: size 11 gives offset 2, size 3 gives 6, size 13
    // gives 1.
    const int offset = (15 - size) / 2;
    p.fillRect(x + offset, offset, size, size, color);
    p.setBrush(Qt::NoBrush);
    p.setPen(Qt::black);
    // The outline is one pixel smaller than the fill because drawRect with a one-pixel pen spans
    // width + 1 pixels; this way it lies on the fill's border.
    p.drawRect(x + offset, offset, size - 1, size - 1);
}

} // namespace

QImage ButtonStrip(int era) {
    // An era outside 0..3 falls back to era 0's colours.
    const TEraGlyphColors& c = kEraColors[static_cast<std::size_t>(era >= 0 && era <= 3 ? era : 0)];
    // 400 pixels hold 25 cells; only tags 0 to 21 are drawn, so the remaining cells stay
    // transparent.
    QImage strip(400, 15, QImage::Format_ARGB32);
    strip.fill(Qt::transparent);
    QPainter p(&strip);
    // Antialiasing is off so that the small shapes stay on whole pixels.
    p.setRenderHint(QPainter::Antialiasing, false);
    // Tag t's cell starts at x = 16 t; for example, tag 12 starts at 192.
    auto cell = [](int tag) { return 16 * tag; };
    // 0 New: a page
    p.fillRect(cell(0) + 3, 1, 9, 13, Qt::white);
    p.setPen(Qt::black);
    p.drawRect(cell(0) + 3, 1, 8, 12);
    // 1 Open: a folder
    p.fillRect(cell(1) + 1, 4, 13, 9, QColor(230, 190, 80));
    p.drawRect(cell(1) + 1, 4, 12, 8);
    // 2 Save: a disk
    p.fillRect(cell(2) + 2, 2, 11, 11, QColor(40, 60, 140));
    // A white label across the top of the blue disk.
    p.fillRect(cell(2) + 4, 2, 7, 4, Qt::white);
    // 3 Light, 4 Dark
    Square(p, cell(3), 11, c.grass.lighter(130));
    Square(p, cell(4), 11, c.grass.darker(160));
    // 5 Plain, 6 Filler, 7 Random
    Square(p, cell(5), 11, c.grass);
    Square(p, cell(6), 11, c.grass);
    // Two coloured dots are all that tell the Filler glyph apart from the Plain one.
    p.fillRect(cell(6) + 5, 5, 2, 2, Qt::red);
    p.fillRect(cell(6) + 9, 8, 2, 2, Qt::yellow);
    Square(p, cell(7), 11, Qt::white);
    // Three black dots on a diagonal at (4, 4), (7, 7) and (10, 10) within the cell.
    for (int k : {4, 7, 10})
        p.fillRect(cell(7) + k, k, 2, 2, Qt::black);
    // 8, 9, 10: brush sizes
    Square(p, cell(8), 3, Qt::black);
    Square(p, cell(9), 7, Qt::black);
    Square(p, cell(10), 11, Qt::black);
    // 11 Select: an arrow
    QPainterPath arrow;
    arrow.moveTo(cell(11) + 3, 1);
    arrow.lineTo(cell(11) + 3, 13);
    arrow.lineTo(cell(11) + 6, 10);
    arrow.lineTo(cell(11) + 9, 14);
    arrow.lineTo(cell(11) + 11, 13);
    arrow.lineTo(cell(11) + 8, 9);
    arrow.lineTo(cell(11) + 12, 9);
    arrow.closeSubpath();
    // Filled white, then outlined with the current black pen.
    p.fillPath(arrow, Qt::white);
    p.drawPath(arrow);
    // 12..18: the terrains
    Square(p, cell(12), 13, c.water);
    Square(p, cell(13), 13, c.dirt);
    Square(p, cell(14), 13, c.grass);
    Square(p, cell(15), 13, c.grass);
    // The tree is a tree-coloured circle over grass; the brush is reset afterwards so later
    // outlines stay unfilled.
    p.setBrush(c.tree);
    p.drawEllipse(cell(15) + 3, 2, 9, 9);
    p.setBrush(Qt::NoBrush);
    // These three squares use fixed colours, the same in every era.
    Square(p, cell(16), 13, QColor(136, 128, 116));
    Square(p, cell(17), 13, QColor(150, 152, 160));
    Square(p, cell(18), 13, QColor(128, 74, 50));
    // 19 Custom brush, 20 Movement, 21 Help
    p.setPen(QPen(QColor(120, 80, 40), 2));
    p.drawLine(cell(19) + 3, 12, cell(19) + 11, 3);
    p.setPen(Qt::black);
    // k = 2, 7 and 12 give three lines each way, forming a grid.
    for (int k = 2; k <= 12; k += 5) {
        p.drawLine(cell(20) + k, 1, cell(20) + k, 13);
        p.drawLine(cell(20) + 1, k, cell(20) + 13, k);
    }
    p.setFont(QFont("Arial", 9, QFont::Bold));
    p.drawText(QRect(cell(21), 0, 15, 15), Qt::AlignCenter, "?");
    return strip;
}

} // namespace tarnwick
