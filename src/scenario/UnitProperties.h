#pragma once

// The working copies of Unit Properties (the UDTA buffer) and Upgrade Properties (the UGRD
// buffer): a grid of fields, five unit types or upgrades side by side, each field one entry of a
// per-type array in the buffer. Every byte the grid does not show is carried through unchanged.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tarnwick {

class TMapData;

// One row of a grid: an array of `width`-byte values at `offset`, one per unit type or
// upgrade. The user types `Low`..`High`; the buffer holds the number divided by `Scale`.
struct TDataField {
    const char* Label;
    int Offset;
    int Width; // 1, 2 or 4 bytes, little-endian
    bool Signed;
    int Low, High;
    int Scale; // 10 for the unit costs: shown as the byte x 10
};

extern const std::array<TDataField, 11> kUnitFields;
extern const std::array<TDataField, 4> kUpgradeFields;
// The 91 unit types the unit grid shows, in order.
extern const std::vector<int> kUnitDisplayList;

inline constexpr int kGridColumns = 5;
inline constexpr const char* kIntegerRangeError = "Please enter an integer from %d to %d.";

// A text as a decimal integer (blanks around it allowed, a sign in front); none when it is not
// one. Very long numbers come back as +-1,000,000, which every range clamps.
std::optional<long long> ParseInteger(const std::string& text);

// What a field check made of the typed text.
struct TFieldEntry {
    bool Valid = false;
    std::string Text;  // the value as the field shows it now
    std::string Error; // the message when the text was no integer
};

// The grid of one dialog over its working copy.
class TPropertyGrid {
public:
    TPropertyGrid(std::span<const TDataField> fields, std::vector<int> entries,
                  std::vector<std::uint8_t> buffer, std::vector<std::uint8_t> defaults);

    int Rows() const { return static_cast<int>(fields_.size()); }
    const TDataField& Field(int row) const { return fields_[static_cast<std::size_t>(row)]; }
    // The highest scroll position: the last five entries fill the five columns.
    int MaxScroll() const;
    int Scroll() const { return scroll_; }
    void SetScroll(int position); // clamped to 0..MaxScroll()
    // The unit type or upgrade number in a column at the current scroll position, or -1.
    int EntryAt(int column) const;

    // The field at (row, column) as shown: a decimal number, the unit costs times 10.
    std::string FieldText(int row, int column) const;
    // Checks and stores a typed text: no integer gives the range message and changes nothing;
    // otherwise the number is clamped to the row's range (costs to a multiple of 10) and stored.
    TFieldEntry Enter(int row, int column, const std::string& text);

    bool UseDefault() const { return buffer_[0] != 0; }
    // Sets the first byte of the use-default word; the second stays as it was.
    void SetUseDefault(bool on) { buffer_[0] = on ? 1 : 0; }
    // The whole working copy becomes the game's default data (use-default word included); the
    // grid scrolls back to the start.
    void ResetToDefault();

    const std::vector<std::uint8_t>& Buffer() const { return buffer_; }

private:
    std::size_t At(int row, int entry) const;
    long long Stored(int row, int entry) const;
    void Store(int row, int entry, long long value);

    std::span<const TDataField> fields_;
    std::vector<int> entries_;
    std::vector<std::uint8_t> buffer_, defaults_;
    int scroll_ = 0;
};

// "Unit Properties": the UDTA buffer of the document.
class TUnitProperties : public TPropertyGrid {
public:
    static TUnitProperties Read(const TMapData& map);
    // The whole working copy into the document's UDTA buffer; the UDTA chunk is then saved. The
    // stored UDTA length stays as it was.
    void Apply(TMapData& map) const;
    // The column heading of a unit type: its name, or "Unit #t" when the table has none.
    static std::string Heading(const TMapData& map, int type);

private:
    using TPropertyGrid::TPropertyGrid;
};

// "Upgrade Properties": the UGRD buffer of the document.
class TUpgradeProperties : public TPropertyGrid {
public:
    static TUpgradeProperties Read(const TMapData& map);
    void Apply(TMapData& map) const;
    // The column heading of an upgrade: its name, or "Upgrade #k" when the table has none.
    static std::string Heading(const TMapData& map, int upgrade);

private:
    using TPropertyGrid::TPropertyGrid;
};

} // namespace tarnwick
