#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <vector>

namespace tarnwick {

// Packs bytes into the sliding-window stream that DecompressEntry unpacks: a control byte for
// every eight items, literals and copies of 3 to 18 bytes from absolute positions of the
// 4096-byte ring. Positions of the ring not yet written count as zeros, which the packer uses.
std::vector<std::uint8_t> CompressEntry(std::span<const std::uint8_t> data);

// Builds an archive file in memory. Slots without an entry stay empty (0xFFFFFFFF). Entries are
// laid out in the file in an order other than their slot order (the reader must not rely on
// it), each as a 4-byte header and its stored or compressed bytes.
class TWarArchiveWriter {
public:
    TWarArchiveWriter(std::uint16_t archiveId, int slotCount);

    // Stores the entry packed when `compress` is set and packing makes it smaller.
    void SetEntry(int index, std::vector<std::uint8_t> bytes, bool compress);

    std::vector<std::uint8_t> Build() const;

private:
    struct TStoredEntry {
        std::uint32_t header;
        std::vector<std::uint8_t> payload;
    };
    std::uint16_t archiveId_;
    int slotCount_;
    std::map<int, TStoredEntry> entries_;
};

} // namespace tarnwick
