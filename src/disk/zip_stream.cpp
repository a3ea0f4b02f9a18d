/*
 * Reads an image from a plain file or from a member of a zip archive, both described by a
 * ZipStream. openImageFile() splits a path that leads into an archive and finds the member by
 * walking the local headers from the start of the file; any other path goes to zipOpen(), which
 * takes an archive's first member or else the file itself. zipRead() then fetches as much as is
 * asked for, stored or inflated, and checks the CRC if that is a whole member.
 */
#include "disk/zip_stream.h"

#include "base/byte_stream.h"
#include "base/text.h"
#include "disk/crc32.h"
#include "disk/inflate.h"

#include <algorithm>

namespace korvo {
namespace {

constexpr u32 LOCAL_SIGNATURE = 0x0403'4B50;
constexpr std::size_t LOCAL_HEADER_SIZE = 30;
constexpr u32 DESCRIPTOR_SIGNATURE = 0x0807'4B50;

constexpr u16 FLAG_ENCRYPTED = 0x0001;
constexpr u16 FLAG_DESCRIPTOR = 0x0008; ///< The CRC and the sizes follow the data.

enum Method : u16 { STORED = 0, DEFLATED = 8 };

constexpr std::size_t INPUT_PIECE_SIZE = 8192;
constexpr std::string_view archiveEnding = ".zip";

Failure unreadable(const ZipStream& stream, const char* why) {
    const std::string what = stream.isMember ? stream.name + " in " : "";
    return {formatText("Unable to read %s%s: %s.", what.c_str(), stream.archive.c_str(), why)};
}

/// The member whose local header is at `offset`, if one is.
std::optional<ZipStream> zipSelectEntry(const Path& archive, u64 offset) {
    const Result<Bytes> header = readFile(archive, LOCAL_HEADER_SIZE, offset);
    if (!header)
        return {};
    ByteReader in(*header);
    ZipStream member;
    member.archive = archive;
    member.isMember = in.le32() == LOCAL_SIGNATURE;
    in.skip(2); // The version needed.
    member.flags = in.le16();
    member.method = in.le16();
    in.skip(4); // Time and date.
    member.crc = in.le32();
    member.compressedSize = in.le32();
    member.size = in.le32();
    const u16 nameLength = in.le16();
    // The data follow the fixed header, the name and the extra field, whose length is the last
    // word: with a name of 8 bytes and no extra field they start 38 bytes after `offset`.
    member.dataOffset = offset + LOCAL_HEADER_SIZE + nameLength + in.le16();
    if (!member.isMember || !in.ok())
        return {};

    const Result<Bytes> name = readFile(archive, nameLength, offset + LOCAL_HEADER_SIZE);
    // If the name cannot be read in full it stays empty. zipOpen() still takes such a member, but
    // zipEntries() leaves it out.
    if (name && name->size() == nameLength)
        member.name.assign(name->begin(), std::ranges::find(*name, 0));
    return member;
}

/// A member without a name ends the walk.
std::optional<ZipStream> zipNextEntry(const ZipStream& member) {
    // The next header is looked for right behind the data. What follows the last member has
    // another signature, and so ends the walk.
    std::optional<ZipStream> next = zipSelectEntry(member.archive, member.dataOffset + member.compressedSize);
    return next && !next->name.empty() ? next : std::nullopt;
}

std::vector<ZipStream> zipEntries(const Path& archive) {
    std::vector<ZipStream> members;
    for (auto member = zipSelectEntry(archive, 0); member; member = zipNextEntry(*member))
        if (!member->name.empty())
            members.push_back(*member);
    return members;
}

Result<ZipStream> zipOpen(const Path& path) {
    if (std::optional<ZipStream> first = zipSelectEntry(path, 0))
        return *first;
    // Asking for no bytes tells whether the file can be read at all, and gives the reason if not.
    if (const Result<Bytes> readable = readFile(path, 0); !readable)
        return readable.failure();
    ZipStream plain;
    plain.archive = path;
    std::error_code error;
    plain.size = std::filesystem::file_size(path, error);
    if (error)
        return unreadable(plain, error.message().c_str());
    return plain;
}

/// Of two members that differ only in case, the one that is spelt like `name`.
Result<ZipStream> openMember(const Path& archive, const std::string& name) {
    const std::vector<ZipStream> members = zipEntries(archive);
    auto member = std::ranges::find(members, name, &ZipStream::name);
    if (member == members.end())
        member = std::ranges::find_if(members,
                                      [&](const ZipStream& other) { return equalsNoCase(other.name, name); });
    if (member == members.end())
        return Failure{formatText("Unable to find %s in %s.", name.c_str(), archive.c_str())};
    return *member;
}

Result<Bytes> readStored(const ZipStream& stream, std::size_t count) {
    Result<Bytes> bytes = readFile(stream.archive, count, stream.dataOffset);
    if (bytes && bytes->size() < count)
        return unreadable(stream, "the file is cut short");
    return bytes;
}

/// Decodes no further than it must, so that a look at a large member's first sector is quick.
Result<Bytes> readDeflated(const ZipStream& stream, std::size_t count) {
    Bytes bytes;
    Inflater inflater([&](ByteSpan decoded) {
        bytes.insert(bytes.end(), decoded.begin(), decoded.end());
        // Exactly `count` bytes do not stop the decoder yet, because a whole member must still
        // reach the end of its last block. One byte more does, and the surplus is cut below.
        return bytes.size() <= count;
    });
    for (u64 fed = 0; fed < stream.compressedSize && !inflater.inflateEnd(); fed += INPUT_PIECE_SIZE) {
        const std::size_t size = std::min<u64>(stream.compressedSize - fed, INPUT_PIECE_SIZE);
        const Result<Bytes> piece = readFile(stream.archive, size, stream.dataOffset + fed);
        if (!piece)
            return piece.failure();
        if (piece->empty() || !inflater.inflatePush(*piece))
            break;
    }
    // A partial read may stop in mid-stream. A whole one has to end properly, so data that decode
    // to more than the header's size are refused as well.
    if (bytes.size() < count || (count == stream.size && !inflater.inflateEnd()))
        return unreadable(stream, "its compressed data are damaged");
    bytes.resize(count);
    return bytes;
}

/// An archiver that writes to a pipe cannot go back to the header, and puts the CRC in a descriptor, which
/// may or may not begin with a signature.
bool matchesCrc(const ZipStream& member, ByteSpan bytes) {
    // CRC-32 starts from all ones and is inverted at the end.
    const u32 crc = ~crc32Update(~0u, bytes);
    if (crc == member.crc || !(member.flags & FLAG_DESCRIPTOR))
        return crc == member.crc;
    // Eight bytes hold either a signature and the CRC, or the CRC and the word after it.
    const Result<Bytes> descriptor =
        readFile(member.archive, 2 * sizeof(u32), member.dataOffset + member.compressedSize);
    if (!descriptor)
        return false;
    ByteReader in(*descriptor);
    const u32 first = in.le32();
    return crc == (first == DESCRIPTOR_SIGNATURE ? in.le32() : first);
}

/// The length of the archive's part of a member's path.
std::optional<std::size_t> archiveEnd(const std::string& path) {
    constexpr char SEPARATOR = Path::preferred_separator;
    // For /disks/games.zip/a.st the result is 16, the length of /disks/games.zip. The first match
    // from the left wins. A directory whose name ends in .zip is passed over, and a path that
    // stops at the archive itself gives nothing, since only the parts before a separator are
    // tried.
    for (std::size_t end = path.find(SEPARATOR); end != std::string::npos;
         end = path.find(SEPARATOR, end + 1)) {
        const std::string folder = path.substr(0, end);
        std::error_code ignored;
        if (endsWithNoCase(folder, archiveEnding) && std::filesystem::is_regular_file(folder, ignored))
            return end;
    }
    return {};
}

} // namespace

Result<ZipStream> openImageFile(const std::string& path) {
    if (const std::optional<std::size_t> end = archiveEnd(path))
        return openMember(path.substr(0, *end), path.substr(*end + 1));
    return zipOpen(path);
}

bool isArchiveMember(const std::string& path) {
    return archiveEnd(path).has_value();
}

Result<Bytes> zipRead(const ZipStream& stream, std::size_t limit) {
    if (stream.flags & FLAG_ENCRYPTED)
        return unreadable(stream, "it is encrypted");
    if (stream.method != STORED && stream.method != DEFLATED)
        return unreadable(stream, "its compression method is not supported");
    // Without the compressed size there is no telling where the data stop.
    if (stream.flags & FLAG_DESCRIPTOR && stream.compressedSize == 0)
        return unreadable(stream, "its header does not give its size");

    const std::size_t count = std::min<u64>(stream.size, limit);
    Result<Bytes> bytes = stream.method == STORED ? readStored(stream, count) : readDeflated(stream, count);
    // The CRC covers the whole member, so a read that the limit cuts short goes unchecked.
    if (bytes && stream.isMember && count == stream.size && !matchesCrc(stream, *bytes))
        return unreadable(stream, "it fails its CRC check");
    return bytes;
}

std::vector<std::string> zipEntryNames(const Path& archive) {
    std::vector<std::string> names;
    for (const ZipStream& member : zipEntries(archive))
        names.push_back(member.name);
    return names;
}

bool startsLikeZip(ByteSpan file) {
    // The same signature by which zipSelectEntry() knows a member, so the file's name does not
    // matter.
    return ByteReader(file).le32() == LOCAL_SIGNATURE;
}

} // namespace korvo
