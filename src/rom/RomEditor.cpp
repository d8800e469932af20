// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "rom/RomEditor.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <utility>

namespace rom {

namespace {
constexpr std::size_t Gone = std::numeric_limits<std::size_t>::max();
}

RomEditor::RomEditor(RomImage image, files::FileStamp onDisk)
    : m_image(std::move(image)), m_identity(onDisk, m_image.copierHeader, m_image.data)
{ }

Bytes RomEditor::openedFile() const
{
    Bytes file = m_image.fileBytes();
    for (const auto &[at, byte] : m_opened)
        file[m_image.copierHeader.size() + at] = byte;
    return file;
}

void RomEditor::keepOriginals(std::size_t offset, std::size_t count)
{
    for (std::size_t at = offset; at < offset + count; ++at) {
        m_opened.try_emplace(at, m_image.data[at]);
        m_onDisk.try_emplace(at, m_image.data[at]);
    }
}

std::uint8_t RomEditor::diskByte(std::size_t at) const
{
    const auto kept = m_onDisk.find(at);
    return kept != m_onDisk.end() ? kept->second : m_image.data[at];
}

Bytes RomEditor::savedFile(Checksum checksum) const
{
    Bytes file = m_image.fileBytes();
    if (checksum == Checksum::Fix && m_image.header.mapping != Mapping::None) {
        const std::uint16_t sum = m_image.computedChecksum();
        const auto complement = static_cast<std::uint16_t>(sum ^ 0xFFFF);
        std::uint8_t *pair = file.data() + m_image.copierHeader.size() + m_image.header.place + ComplementField;
        pair[0] = static_cast<std::uint8_t>(complement & 0xFF);
        pair[1] = static_cast<std::uint8_t>(complement >> 8);
        pair[2] = static_cast<std::uint8_t>(sum & 0xFF);
        pair[3] = static_cast<std::uint8_t>(sum >> 8);
    }
    return file;
}

std::optional<std::uint16_t> RomEditor::wordAt(std::size_t offset) const
{
    if (offset >= m_image.data.size() || m_image.data.size() - offset < 2)
        return std::nullopt;
    return static_cast<std::uint16_t>(m_image.data[offset] | (m_image.data[offset + 1] << 8));
}

bool RomEditor::writeWords(std::size_t offset, std::span<const std::uint16_t> words)
{
    const std::size_t size = 2 * words.size();
    if (words.empty() || offset >= m_image.data.size() || m_image.data.size() - offset < size)
        return false;
    Step step { offset,
        Bytes(m_image.data.begin() + static_cast<std::ptrdiff_t>(offset),
            m_image.data.begin() + static_cast<std::ptrdiff_t>(offset + size)),
        {} };
    step.after.reserve(size);
    for (const std::uint16_t w : words) {
        step.after.push_back(static_cast<std::uint8_t>(w & 0xFF));
        step.after.push_back(static_cast<std::uint8_t>(w >> 8));
    }
    if (step.after == step.before)
        return true;
    m_steps.resize(m_done);
    if (m_savedAt != Gone && m_savedAt > m_done)
        m_savedAt = Gone; // the saved state was undone and is now replaced: no step returns to it
    apply(offset, step.after);
    step.id = m_nextStep++;
    m_steps.push_back(std::move(step));
    ++m_done;
    return true;
}

std::optional<std::uint16_t> RomEditor::colorWordAt(std::size_t offset, std::uint16_t color) const
{
    const std::optional<std::uint16_t> old = wordAt(offset);
    if (!old)
        return std::nullopt;
    return static_cast<std::uint16_t>(color | (*old & 0x8000));
}

bool RomEditor::writeColors(std::size_t offset, std::span<const std::uint16_t> colors)
{
    std::vector<std::uint16_t> words(colors.begin(), colors.end());
    for (std::size_t i = 0; i < words.size(); ++i)
        words[i] = colorWordAt(offset + 2 * i, words[i]).value_or(words[i]);
    return writeWords(offset, words);
}

void RomEditor::undo()
{
    if (!canUndo())
        return;
    --m_done;
    apply(m_steps[m_done].offset, m_steps[m_done].before);
}

void RomEditor::redo()
{
    if (!canRedo())
        return;
    apply(m_steps[m_done].offset, m_steps[m_done].after);
    ++m_done;
}

void RomEditor::apply(std::size_t offset, const Bytes &bytes)
{
    keepOriginals(offset, bytes.size());
    std::copy(bytes.begin(), bytes.end(), m_image.data.begin() + static_cast<std::ptrdiff_t>(offset));
}

bool RomEditor::fixChecksum()
{
    if (m_image.header.mapping == Mapping::None)
        return false;
    keepOriginals(m_image.header.place + ComplementField, 4);
    return rom::fixChecksum(m_image);
}

RomEditor::Saved RomEditor::save(const std::filesystem::path &path, Checksum checksum)
{
    const SaveSnapshot snapshot = saveSnapshot(checksum);
    Saved saved;
    saved.checksumWritten = snapshot.checksumWritten;
    saved.result = saveFileAtomically(path, snapshot.file);
    noteSaved(snapshot, saved.result);
    return saved;
}

RomEditor::SaveSnapshot RomEditor::saveSnapshot(Checksum checksum)
{
    SaveSnapshot snapshot;
    snapshot.checksumWritten = checksum == Checksum::Fix && fixChecksum();
    snapshot.file = m_image.fileBytes();
    snapshot.done = m_done;
    snapshot.lastStep = m_done > 0 ? m_steps[m_done - 1].id : 0;
    return snapshot;
}

void RomEditor::noteSaved(const SaveSnapshot &snapshot, const SaveResult &result)
{
    if (!result.saved)
        return;
    // The steps up to the snapshot's last are still the history's: that state is the saved one.
    const bool stillThere
        = snapshot.done <= m_steps.size() && (snapshot.done == 0 || m_steps[snapshot.done - 1].id == snapshot.lastStep);
    m_savedAt = stillThere ? snapshot.done : Gone;
    // On disk now: the snapshot's bytes; those edited since differ from it.
    m_onDisk.clear();
    const std::uint8_t *written = snapshot.file.data() + m_image.copierHeader.size();
    for (std::size_t at = 0; at < m_image.data.size(); ++at) {
        if (m_image.data[at] != written[at])
            m_onDisk.emplace(at, written[at]);
    }
    m_identity = files::FileIdentity(result.stamp, snapshot.file);
}

SaveResult RomEditor::exportPatch(const std::filesystem::path &path, Checksum checksum) const
{
    return writePatch(patchSnapshot(checksum), path);
}

RomEditor::PatchSnapshot RomEditor::patchSnapshot(Checksum checksum) const
{
    // The checksum as a save would store it, so that the patch gives the saved ROM.
    return { openedFile(), savedFile(checksum) };
}

SaveResult RomEditor::writePatch(const PatchSnapshot &snapshot, const std::filesystem::path &path)
{
    const std::optional<PatchKind> kind = patchKindOf(path);
    SaveResult result;
    if (!kind) {
        result.message = "\"" + path.string() + "\" was not written: a patch file ends in .ips or .bps.";
        return result;
    }
    if (*kind == PatchKind::Bps)
        return saveFileAtomically(path, makeBps(snapshot.opened, snapshot.now));
    PatchResult ips = makeIps(snapshot.opened, snapshot.now);
    if (!ips.patch) {
        result.message = "\"" + path.string() + "\" was not written: " + ips.message + ".";
        return result;
    }
    return saveFileAtomically(path, *ips.patch);
}

ChangeCount RomEditor::patchChanges() const
{
    return countChanges(openedFile(), savedFile(Checksum::Fix));
}

files::FileIdentity::Check RomEditor::checkDisk(const std::filesystem::path &path) const
{
    return m_identity.check(path, MaximumRomSize + CopierHeaderSize);
}

RomEditor::Rebased RomEditor::rebaseOnto(Bytes now, files::FileStamp stamp)
{
    Rebased result;
    RomParse parsed = parseRom(std::move(now), "the file");
    if (!parsed.rom) {
        result.message = parsed.message;
        return result;
    }
    RomImage &next = *parsed.rom;
    // Every byte any step touches, so that undo and redo stay right on the new bytes too.
    std::vector<std::size_t> touched;
    for (const Step &step : m_steps) {
        for (std::size_t i = 0; i < step.after.size(); ++i)
            touched.push_back(step.offset + i);
    }
    std::sort(touched.begin(), touched.end());
    touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
    for (const std::size_t at : touched) {
        if (at >= next.data.size() || next.data[at] != diskByte(at))
            result.conflicts.push_back(at);
    }
    if (!result.conflicts.empty())
        return result;
    // The file as it is now is what the disk checks compare with and what the patches start
    // from; the edits go onto it, their bytes there noted as the file's.
    m_identity = files::FileIdentity(stamp, next.copierHeader, next.data);
    std::map<std::size_t, std::uint8_t> onDisk;
    for (const std::size_t at : touched) {
        if (next.data[at] != m_image.data[at])
            onDisk.emplace(at, std::exchange(next.data[at], m_image.data[at]));
    }
    const bool edited = !onDisk.empty();
    next.header = detectHeader(next.data);
    m_image = std::move(next);
    m_opened = onDisk;
    m_onDisk = std::move(onDisk);
    // The file on disk now is the state of no step, unless no edit is in force.
    m_savedAt = edited ? Gone : m_done;
    result.applied = true;
    return result;
}

std::optional<PatchKind> patchKindOf(const std::filesystem::path &path)
{
    std::string suffix = path.extension().string();
    std::transform(suffix.begin(), suffix.end(), suffix.begin(),
        [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (suffix == ".ips")
        return PatchKind::Ips;
    if (suffix == ".bps")
        return PatchKind::Bps;
    return std::nullopt;
}

} // namespace rom
