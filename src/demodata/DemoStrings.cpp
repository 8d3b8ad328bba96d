/*
 * Builds the unit-name table as one byte block. The texts are placed at their Entry numbers, so
 * the largest Entry sets the count. Entry 0 holds the title, and entries that no fact names stay
 * empty strings, which take just a terminator byte. A later fact with the same Entry overwrites an
 * earlier one.
 */
#include "demodata/DemoStrings.h"

#include "demodata/GameFacts.h"
#include "platform/BinaryFile.h"

#include <algorithm>
#include <string>

namespace tarnwick::demo {

namespace {

// The first text of the table is no unit's name.
constexpr const char* kTableTitle = "Tarnwick demo data";

} // namespace

std::vector<std::uint8_t> MakeUnitNameTable() {
    int last = 0;
    for (const TStringFact& fact : kStringFacts)
        last = std::max(last, fact.Entry);
    std::vector<std::string> texts(static_cast<std::size_t>(last + 1));
    texts[0] = kTableTitle;
    for (const TStringFact& fact : kStringFacts)
        texts[static_cast<std::size_t>(fact.Entry)] = fact.Text;

    // Worked case: for the texts "A", "" and "BC", the size is 2 + 6 + 2 + 1 + 3 = 14 and the
    // offsets are 8, 10 and 11; the zero fill supplies every terminator.
    std::size_t size = 2 + 2 * texts.size();
    for (const std::string& text : texts)
        size += text.size() + 1;
    std::vector<std::uint8_t> table(size, 0);
    PutU16(table.data(), static_cast<std::uint16_t>(texts.size()));
    std::size_t at = 2 + 2 * texts.size();
    for (std::size_t e = 0; e < texts.size(); ++e) {
        PutU16(&table[2 + 2 * e], static_cast<std::uint16_t>(at));
        std::copy(texts[e].begin(), texts[e].end(),
                  table.begin() + static_cast<std::ptrdiff_t>(at));
        at += texts[e].size() + 1;
    }
    return table;
}

} // namespace tarnwick::demo
