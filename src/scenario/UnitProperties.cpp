/*
 * Holds the tables and logic behind the Unit Properties and Upgrade Properties grids. Each dialog
 * copies the document's whole UDTA or UGRD buffer into a TPropertyGrid together with a default
 * buffer built from the game's default data. The user edits fields through Enter, which parses,
 * clamps and scales the text before writing the bytes. Apply copies the whole working buffer back
 * into the document. Scrolling only changes which entry numbers the five columns map to; the
 * buffer itself is never reordered.
 */
#include "scenario/UnitProperties.h"

#include "gamedata/WarEntries.h"
#include "platform/BinaryFile.h"
#include "scenario/MapData.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace tarnwick {

// Rows of the unit grid: offsets into the UDTA buffer (use-default word included).
const std::array<TDataField, 11> kUnitFields = {{
    {"Visible Range:", 1238, 4, true, 1, 9, 1},
    {"Hit Points:", 1678, 2, false, 0, 65535, 1},
    {"Magic Points:", 1898, 1, false, 0, 255, 1},
    {"Build Time:", 2008, 1, false, 0, 255, 1},
    {"Gold Cost:", 2118, 1, false, 0, 2550, 10},
    {"Lumber Cost:", 2228, 1, false, 0, 2550, 10},
    {"Oil Cost:", 2338, 1, false, 0, 2550, 10},
    {"Attack Range:", 3328, 1, false, 0, 255, 1},
    {"Armor:", 3658, 1, false, 0, 255, 1},
    {"Basic Damage:", 3988, 1, false, 0, 255, 1},
    {"Piercing Damage:", 4098, 1, false, 0, 255, 1},
}};

// Rows of the upgrade grid: offsets into the UGRD buffer.
const std::array<TDataField, 4> kUpgradeFields = {{
    {"Step Cost:", 2, 1, false, 0, 255, 1},
    {"Gold Cost:", 54, 2, false, 0, 65535, 1},
    {"Lumber Cost:", 158, 2, false, 0, 65535, 1},
    {"Oil Cost:", 262, 2, false, 0, 65535, 1},
}};

namespace {

// The upgrade grid lists upgrades 0 to 51, in order.
inline constexpr int kUpgrades = 52;
inline constexpr int kUpgradeNameBase = 106; // upgrade k is named by entry 106 + k

// The shown unit types as ranges: 0-33, 35, 38-47, 49-53, 55-91, 96-99.
constexpr std::array<std::pair<int, int>, 6> kShownUnitRanges = {
    {{0, 33}, {35, 35}, {38, 47}, {49, 53}, {55, 91}, {96, 99}}};

std::vector<int> UnitDisplayList() {
    std::vector<int> types;
    for (auto [first, last] : kShownUnitRanges)
        for (int t = first; t <= last; ++t)
            types.push_back(t);
    return types;
}

std::vector<int> UpgradeList() {
    std::vector<int> upgrades(kUpgrades);
    for (int k = 0; k < kUpgrades; ++k)
        upgrades[static_cast<std::size_t>(k)] = k;
    return upgrades;
}

// A default-data record as a whole buffer: the use-default word, then the body.
template <std::size_t N>
std::vector<std::uint8_t> WholeBuffer(std::uint16_t flag, const std::array<std::uint8_t, N>& body) {
    // The buffer is N bytes and the flag takes the first two, so only the body's first N - 2 bytes
    // fit after it.
    std::vector<std::uint8_t> buffer(N, 0);
    PutU16(buffer.data(), flag);
    std::copy(body.begin(), body.end() - 2, buffer.begin() + 2);
    return buffer;
}

std::string RangeError(const TDataField& field) {
    char text[96];
    // kIntegerRangeError takes two %d values, so Low and High are passed as ints. 96 characters
    // hold the message for any int range.
    std::snprintf(text, sizeof text, kIntegerRangeError, field.Low, field.High);
    return text;
}

// A name from the table with a fallback for names it does not hold.
std::string NameOr(const TMapData& map, int index, const char* fallback, int number) {
    // An empty name counts as absent. For units, Heading asks for entry type + 1 but shows type,
    // so type 0 falls back to "Unit #0".
    std::string name = map.UnitText(index);
    if (!name.empty())
        return name;
    return fallback + std::to_string(number);
}

} // namespace

const std::vector<int> kUnitDisplayList = UnitDisplayList();

std::optional<long long> ParseInteger(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    // A lone sign with no digits after it fails the digit check that follows.
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    const std::size_t digits = i;
    long long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        value = std::min<long long>(value * 10 + (text[i] - '0'), 1'000'000); // a long text
    if (i == digits)
        return std::nullopt;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    // Anything other than blanks after the digits, such as "12 3" or "12a", makes the text no
    // integer.
    if (i != text.size())
        return std::nullopt;
    return negative ? -value : value;
}

// ---- the grid ----

TPropertyGrid::TPropertyGrid(std::span<const TDataField> fields, std::vector<int> entries,
                             std::vector<std::uint8_t> buffer, std::vector<std::uint8_t> defaults)
    : fields_(fields), entries_(std::move(entries)), buffer_(std::move(buffer)),
      defaults_(std::move(defaults)) {}

int TPropertyGrid::MaxScroll() const {
    // For the 91 unit types this is 86 and for the 52 upgrades 47. A list of five or fewer entries
    // cannot scroll.
    return std::max(0, static_cast<int>(entries_.size()) - kGridColumns);
}

void TPropertyGrid::SetScroll(int position) {
    scroll_ = std::clamp(position, 0, MaxScroll());
}

int TPropertyGrid::EntryAt(int column) const {
    const int index = scroll_ + column;
    // Columns past the end of the list, which appear only when there are fewer than five entries,
    // give -1.
    if (column < 0 || column >= kGridColumns || index >= static_cast<int>(entries_.size()))
        return -1;
    return entries_[static_cast<std::size_t>(index)];
}

std::size_t TPropertyGrid::At(int row, int entry) const {
    const TDataField& field = Field(row);
    // The field's offset already includes the use-default word. For example, Hit Points of type 2
    // lies at 1678 + 2 * 2 = 1682.
    return static_cast<std::size_t>(field.Offset + entry * field.Width);
}

long long TPropertyGrid::Stored(int row, int entry) const {
    const TDataField& field = Field(row);
    const std::uint8_t* p = &buffer_[At(row, entry)];
    switch (field.Width) {
    case 1:
        return *p;
    case 2:
        return GetU16(p);
    default:
        // Only the 4-byte width honours Signed: the word is sign-extended through int32. The 1-
        // and 2-byte widths always read as unsigned.
        return field.Signed ? static_cast<long long>(static_cast<std::int32_t>(GetU32(p)))
                            : static_cast<long long>(GetU32(p));
    }
}

void TPropertyGrid::Store(int row, int entry, long long value) {
    const TDataField& field = Field(row);
    std::uint8_t* p = &buffer_[At(row, entry)];
    switch (field.Width) {
    case 1:
        *p = static_cast<std::uint8_t>(value);
        break;
    case 2:
        PutU16(p, static_cast<std::uint16_t>(value));
        break;
    default:
        PutU32(p, static_cast<std::uint32_t>(value));
    }
}

std::string TPropertyGrid::FieldText(int row, int column) const {
    const int entry = EntryAt(column);
    if (entry < 0)
        return {};
    // The stored value is scaled back up, so a cost byte of 12 shows as "120". An empty column
    // shows an empty text.
    return std::to_string(Stored(row, entry) * Field(row).Scale);
}

TFieldEntry TPropertyGrid::Enter(int row, int column, const std::string& text) {
    const TDataField& field = Field(row);
    const std::optional<long long> number = ParseInteger(text);
    if (!number)
        return {false, text, RangeError(field)};
    // A range that starts at 0 or above also lifts negative input, so "-5" becomes 0. For a cost,
    // "1234" becomes 1230, the byte 123 is stored and "1230" is shown.
    long long value = std::clamp<long long>(*number, field.Low, field.High);
    value -= value % field.Scale; // the costs keep a last digit of 0
    const int entry = EntryAt(column);
    // An empty column still returns the normalized text as valid but writes nothing.
    if (entry >= 0)
        Store(row, entry, value / field.Scale);
    return {true, std::to_string(value), {}};
}

void TPropertyGrid::ResetToDefault() {
    // Unlike a fresh Read, this replaces the use-default word as well as the body.
    buffer_ = defaults_;
    scroll_ = 0;
}

// ---- the two dialogs ----

TUnitProperties TUnitProperties::Read(const TMapData& map) {
    return TUnitProperties(
        kUnitFields, kUnitDisplayList, std::vector<std::uint8_t>(map.UDTA.begin(), map.UDTA.end()),
        WholeBuffer(map.DefaultExpansionUnitData.Flag, map.DefaultExpansionUnitData.Data));
}

void TUnitProperties::Apply(TMapData& map) const {
    std::copy(Buffer().begin(), Buffer().end(), map.UDTA.begin());
    // The whole buffer is copied back, including the use-default word and every byte the grid does
    // not show.
    map.UdtaPresent = true;
}

std::string TUnitProperties::Heading(const TMapData& map, int type) {
    return NameOr(map, type + 1, "Unit #", type);
}

TUpgradeProperties TUpgradeProperties::Read(const TMapData& map) {
    return TUpgradeProperties(
        kUpgradeFields, UpgradeList(), std::vector<std::uint8_t>(map.UGRD.begin(), map.UGRD.end()),
        WholeBuffer(map.DefaultUpgradeData.Flag, map.DefaultUpgradeData.Data));
}

void TUpgradeProperties::Apply(TMapData& map) const {
    std::copy(Buffer().begin(), Buffer().end(), map.UGRD.begin());
    map.UgrdPresent = true;
}

std::string TUpgradeProperties::Heading(const TMapData& map, int upgrade) {
    // Upgrade k is named by table entry 106 + k; a missing name gives "Upgrade #k".
    return NameOr(map, kUpgradeNameBase + upgrade, "Upgrade #", upgrade);
}

} // namespace tarnwick
