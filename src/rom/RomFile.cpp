// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "rom/RomFile.h"

#include "files/AtomicSave.h"

namespace rom {

namespace {

std::string quoted(const std::string &name)
{
    return "\"" + name + "\"";
}

// "0 bytes", "1 byte", "100 bytes", "32 KiB", "2 MiB": whole KiB and MiB where they are whole.
std::string sizeText(std::size_t bytes)
{
    if (bytes != 0 && bytes % (1024 * 1024) == 0)
        return std::to_string(bytes / (1024 * 1024)) + " MiB";
    if (bytes != 0 && bytes % 1024 == 0)
        return std::to_string(bytes / 1024) + " KiB";
    return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

} // namespace

bool RomImage::checksumIsRight() const
{
    if (header.mapping == Mapping::None)
        return false;
    return (header.storedChecksum ^ header.storedComplement) == 0xFFFF && header.storedChecksum == computedChecksum();
}

std::uint16_t RomImage::computedChecksum() const
{
    std::optional<std::size_t> at;
    if (header.mapping != Mapping::None)
        at = header.place;
    return computeChecksum(data, at);
}

Bytes RomImage::fileBytes() const
{
    Bytes bytes;
    bytes.reserve(copierHeader.size() + data.size());
    bytes.insert(bytes.end(), copierHeader.begin(), copierHeader.end());
    bytes.insert(bytes.end(), data.begin(), data.end());
    return bytes;
}

RomParse parseRom(Bytes fileBytes, const std::string &name)
{
    RomParse result;
    const std::size_t headerSize = fileBytes.size() % 1024 == CopierHeaderSize ? CopierHeaderSize : 0;
    const std::size_t dataSize = fileBytes.size() - headerSize;
    if (dataSize < MinimumRomSize) {
        result.message = quoted(name) + " cannot be a ROM: it holds " + sizeText(dataSize)
            + (headerSize ? " after its copier header" : "") + ", under the 32 KiB of the smallest ROM.";
        return result;
    }
    if (dataSize > MaximumRomSize) {
        result.message = quoted(name) + " cannot be a ROM: it holds " + sizeText(dataSize)
            + ", over the 16 MiB of the largest ROM.";
        return result;
    }
    RomImage image;
    image.copierHeader.assign(fileBytes.begin(), fileBytes.begin() + static_cast<std::ptrdiff_t>(headerSize));
    if (headerSize)
        fileBytes.erase(fileBytes.begin(), fileBytes.begin() + static_cast<std::ptrdiff_t>(headerSize));
    image.data = std::move(fileBytes);
    image.header = detectHeader(image.data);
    result.rom = std::move(image);
    return result;
}

RomParse readRomFile(const std::filesystem::path &path)
{
    const std::string name = path.string();
    RomParse result;
    Bytes bytes;
    files::FileStamp stamp;
    const files::Failure failure = files::readFileInto(path, MaximumRomSize + CopierHeaderSize, bytes, &stamp);
    switch (failure.fault) {
    case files::Fault::None:
        result = parseRom(std::move(bytes), name);
        result.stamp = stamp;
        return result;
    case files::Fault::NotAFile:
        result.message = quoted(name) + " cannot be a ROM: it is not a file.";
        break;
    case files::Fault::TooLarge:
        result.message = quoted(name) + " cannot be a ROM: it is over the 16 MiB of the largest ROM.";
        break;
    default:
        result.message = quoted(name) + " cannot be read: " + files::describe(failure, false) + ".";
        break;
    }
    result.fault = failure.fault;
    return result;
}

bool fixChecksum(RomImage &rom)
{
    if (rom.header.mapping == Mapping::None)
        return false;
    const std::uint16_t sum = rom.computedChecksum();
    const auto complement = static_cast<std::uint16_t>(sum ^ 0xFFFF);
    std::uint8_t *pair = rom.data.data() + rom.header.place + ComplementField;
    pair[0] = static_cast<std::uint8_t>(complement & 0xFF);
    pair[1] = static_cast<std::uint8_t>(complement >> 8);
    pair[2] = static_cast<std::uint8_t>(sum & 0xFF);
    pair[3] = static_cast<std::uint8_t>(sum >> 8);
    rom.header.storedComplement = complement;
    rom.header.storedChecksum = sum;
    return true;
}

SaveResult saveFileAtomically(const std::filesystem::path &path, const Bytes &bytes, const files::FileAccess &access)
{
    SaveResult result;
    const std::string_view content(reinterpret_cast<const char *>(bytes.data()), bytes.size());
    const files::SaveOutcome outcome = files::saveFile(path, content, access);
    if (!outcome.saved) {
        result.fault = outcome.failure.fault;
        result.message = quoted(path.string()) + " was not saved: " + files::describe(outcome.failure, true) + ". "
            + files::fileLeft(outcome);
        return result;
    }
    result.saved = true;
    result.stamp = outcome.stamp;
    for (const std::string &note : outcome.notes)
        result.message += (result.message.empty() ? "" : " ") + note;
    return result;
}

} // namespace rom
