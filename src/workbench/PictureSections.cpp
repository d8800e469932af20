// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "workbench/PictureSections.h"

#include "color/WordText.h"
#include "workbench/GraphicsSection.h"
#include "workbench/PictureScanPanel.h"
#include "workbench/PreviewSection.h"
#include "workbench/RomPanel.h"
#include "workbench/ScreenColors.h"

namespace workbench {

namespace {

// Ties two drawing sections, the scanned picture and the ROM's tiles, to the ROM panel, the scan
// panel and the screen colours. Both fetch the ROM's bytes through a callback at the time they
// draw, so unsaved edits show. A finished scan hands over picture, curve, hits and bytes first; a
// chosen hit then moves the tick and the tiles' palette. Another ROM has to come in through
// romReplaced, which drops what belonged to the old one.
rom::ByteView bytesOf(const RomPanel &rom)
{
    const rom::RomImage *image = rom.romImage();
    return image ? rom::ByteView(image->data) : rom::ByteView();
}

QString text(const std::string &s)
{
    return QString::fromStdString(s);
}

} // namespace

PictureSections::PictureSections(const Parts &parts, QObject *parent) : QObject(parent), m_parts(parts)
{
    RomPanel &rom = m_parts.rom;
    // The lambda outlives the local reference rom, but a reference captured by reference stands
    // for the RomPanel itself, so that panel must outlive the sections.
    m_preview = new PreviewSection(
        m_parts.dialogs, [&rom] { return bytesOf(rom); }, &m_parts.window);
    m_preview->setObjectName(QStringLiteral("previewSection"));
    m_graphics = new GraphicsSection([&rom] { return bytesOf(rom); }, m_parts.rowColors,
        [this]() -> const palette::ScreenCurve & { return m_parts.screenColors.curve(); }, &m_parts.window);
    m_graphics->setObjectName(QStringLiteral("graphicsSection"));

    connect(m_preview, &PreviewSection::told, this, &PictureSections::told);
    connect(m_graphics, &GraphicsSection::told, this, &PictureSections::told);
    connect(&m_parts.scan, &PictureScanPanel::scanned, this, &PictureSections::scanned);
    connect(&m_parts.scan, &PictureScanPanel::hitChosen, this, &PictureSections::hitChosen);
    // Every change of the ROM's words while the user types, Undo and Redo among them.
    connect(&rom, &RomPanel::edited, this, [this] {
        m_preview->romChanged();
        m_graphics->romChanged();
    });
    connect(&m_parts.screenColors, &ScreenColors::changed, m_graphics, &GraphicsSection::colorsChanged);
}

void PictureSections::scanned()
{
    const rom::RomImage *image = m_parts.rom.romImage();
    if (!image)
        return;
    const rom::ScanResult &result = m_parts.scan.result();
    // One label per hit in the order of result.hits, since the preview pairs them by index. A hit
    // with 14 of 16 words matched ends in "14 of 16"; an offset without a SNES address shows "-".
    QStringList labels;
    for (const rom::ScanHit &hit : result.hits) {
        const std::optional<std::uint32_t> address
            = rom::snesAddress(hit.offset, image->header.mapping, image->header.fastRom);
        labels << QStringLiteral("%1  %2  %3 of %4")
                      .arg(text(rom::offsetText(hit.offset)),
                          address ? text(rom::snesAddressText(*address)) : QStringLiteral("-"))
                      .arg(hit.matched)
                      .arg(hit.window);
    }
    m_preview->setScan(m_parts.scan.scannedPicture(), m_parts.screenColors.curve(), result.hits, labels, image->data);
}

void PictureSections::hitChosen(int index)
{
    // Called for -1 too: the preview ignores it, and the check below leaves the tiles' palette
    // where it was.
    m_preview->chooseHit(index);
    // The palette chosen in the hit (of a group, the one the palette box names), from its first
    // word.
    if (const std::optional<std::size_t> at = m_parts.scan.chosenPaletteAt(); index >= 0 && at)
        m_graphics->setPaletteOffset(*at);
}

void PictureSections::romReplaced()
{
    // The scan goes first, so no place found in the old ROM is read from the new bytes.
    m_preview->clearScan();
    m_graphics->setPaletteOffset(std::nullopt);
    m_graphics->romChanged();
}

void PictureSections::rowChanged()
{
    m_graphics->colorsChanged();
}

void PictureSections::keep(WindowKeeper::Sections &sections) const
{
    sections.graphicsOffset = m_graphics->offset();
    sections.graphicsFormat = m_graphics->format();
}

void PictureSections::restore(const WindowKeeper::Sections &sections)
{
    // A value that was not kept leaves the section's own setting alone.
    if (sections.graphicsFormat)
        m_graphics->setFormat(*sections.graphicsFormat);
    // Kept as it was even past the ROM's end: the next ROM opened may be larger.
    if (sections.graphicsOffset)
        m_graphics->keepOffset(*sections.graphicsOffset);
}

} // namespace workbench
