/*
 * Reading and checking a file touches nothing in the machine. Only an image that passes is copied
 * into the ROM area, mapped at its own base and given its reset vectors in low memory. The
 * cartridge takes a simpler path, with no header to check. Both areas hold the two bytes of each
 * 16-bit word swapped.
 */
#include "machine/tos.h"

#include "base/byte_stream.h"
#include "base/file.h"
#include "base/text.h"
#include "chips/st_memory.h"
#include "cpu/memory_map.h"
#include "machine/memory_maps.h"
#include "machine/rom_list.h"

#include <algorithm>

namespace korvo {
namespace {

constexpr std::size_t HEADER_BASE_OFFSET = 8;

/// From the 68000's byte order into the machine block's.
void copySwapped(ByteSpan file, u8* area) {
    // File bytes 0, 1, 2, 3 land at 1, 0, 3, 2.
    for (std::size_t offset = 0; offset < file.size(); ++offset)
        area[offset ^ 1] = file[offset];
}

} // namespace

Result<TosImage> tosRead(const std::string& path) {
    if (path.size() > MAX_IMAGE_PATH)
        return Failure{
            formatText("The path of a TOS image can have at most %zu characters.", MAX_IMAGE_PATH)};
    Result<Bytes> contents = readFile(path, ROM_SPACE);
    if (!contents)
        return contents.failure();

    ByteReader header(*contents);
    const u32 base = header.seek(HEADER_BASE_OFFSET).be32();
    // The long at offset 8 needs a file of at least 12 bytes.
    if (!header.ok())
        return Failure{path + " is too short to be a TOS image."};
    // The sum is 64 bits wide: in 32 bits, a base of $FFFFFFFE would wrap round to a small address
    // and pass.
    if (base & 1 || base + u64{contents->size()} - 1 > ADDRESS_MASK)
        return Failure{formatText("%s asks to be placed at $%X, where no TOS can be.", path.c_str(), base)};
    return TosImage{path, base, std::move(*contents)};
}

void tosInstall(const TosImage& image) {
    copySwapped(image.contents, stMemory.romBase);
    mapTos(image.base, static_cast<u32>(image.contents.size()));
    // Reads the ROM area, so it must follow the copy.
    tosRestoreResetVectors();
    tosPath = image.path;
    tosLoaded = true;
}

Status tosLoad(const std::string& path) {
    const Result<TosImage> image = tosRead(path);
    if (!image) {
        tosLoaded = false;
        return image.failure();
    }
    tosInstall(*image);
    return {};
}

void tosRestoreResetVectors() {
    // A plain copy will do, as the bytes were swapped on their way into the ROM area.
    std::copy_n(stMemory.romBase, RESET_VECTORS_SIZE, stMemory.ramBase);
}

Status cartridgeLoad() {
    std::fill_n(stMemory.cartridgeBase, CARTRIDGE_SPACE, u8{0xFF});
    const RomEntry* cartridge = romListFindActive(RomClass::Cartridge);
    if (!cartridge)
        return {};
    const Result<Bytes> contents = readFile(cartridge->path, CARTRIDGE_SPACE);
    if (!contents)
        return contents.failure();
    copySwapped(*contents, stMemory.cartridgeBase);
    return {};
}

} // namespace korvo
