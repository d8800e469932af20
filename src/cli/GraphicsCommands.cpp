// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "cli/Commands.h"

#include "cli/PaletteTool.h"
#include "cli/PictureInput.h"
#include "cli/WordInput.h"
#include "color/WordText.h"
#include "files/FilePlace.h"
#include "gfx/Recolor.h"
#include "gfx/Tiles.h"
#include "palette/PaletteFiles.h"
#include "palette/PictureColors.h"
#include "palette/SnesLevels.h"
#include "rom/PaletteScan.h"
#include "rom/RomFile.h"
#include "viewer/PictureExport.h"
#include "viewer/PicturePixels.h"

#include <array>
#include <limits>
#include <utility>

namespace cli {

namespace {

// The most tiles a sheet holds: 64 pages of 1024.
constexpr std::size_t MaxTiles = 65536;

// -o given, and naming none of the files read.
std::optional<Failure> checkPictureOutput(
    const Settings &s, const std::vector<std::pair<std::string_view, const std::string *>> &read)
{
    if (s.output.empty())
        return usage("give -o OUT, the PNG file to write");
    // Tested before the names are compared, so a request to write back into the input gets its own
    // message and not one about the output file.
    if (s.inPlace)
        return usage("--in-place is for set and fix-checksum; give -o OUT");
    // Each pair couples the words a message uses for a file with a pointer to its name. The
    // pointers lead into the caller's Settings, so no name is copied and they stay valid for the
    // length of the call.
    for (const auto &[what, name] : read)
        if (files::sameFile(files::pathFromUtf8(*name), files::pathFromUtf8(s.output)))
            return usage("-o and " + std::string(what) + " name the same file, \"" + s.output + "\"");
    return std::nullopt;
}

// Saves the picture and turns the outcome into the command's result. A failed save returns before
// markSaved, so the session is marked only for a file that was written. A save can succeed and
// still carry a message, which is told without making the command fail.
std::optional<Failure> writePng(Session &session, const std::string &name, const QImage &image)
{
    const viewer::PngSave saved = viewer::savePng(name, image);
    if (!saved.saved)
        return fileFailure(saved.fault, saved.message);
    if (!saved.message.empty())
        session.tell(saved.message); // what the save could not keep, an owner
    session.markSaved();
    return std::nullopt;
}

} // namespace

// Draws a run of tiles from the ROM as a PNG. The command line is checked first, without touching
// a file; then the ROM is opened, the offset resolved, the colour table built and the sheet
// decoded. The result line is printed last, so a failure in any earlier step leaves no line
// claiming a picture.
std::optional<Failure> tiles(Session &session, const Settings &s)
{
    if (s.plain.size() != 2)
        return usage("tiles takes a ROM and an OFFSET");
    if (!s.tileFormat)
        return usage("give --bpp 2, 4, 8, mode7 or mode7-interleaved");
    // Only the form of the text is judged here, since no ROM is open yet. What it resolves to is
    // left to offsetOf after the open, because a SNES address needs the ROM's mapping.
    if (!Session::isOffsetText(s.plain[1]))
        return usage("\"" + s.plain[1] + "\" is not an offset or a SNES address");
    if (s.paletteOffset && !s.from.empty())
        return usage("give either --palette OFFSET or --from FILE");
    if (s.from.size() > 1)
        return usage("tiles takes one --from FILE");
    if (auto f = checkPictureOutput(s, { { "the ROM", &s.plain[0] } }))
        return f;
    const gfx::TileFormat format = *s.tileFormat;
    if (auto f = session.open(s.plain[0]))
        return f;
    std::size_t offset = 0;
    if (auto f = session.offsetOf(s.plain[1], offset))
        return f;
    const rom::Bytes &data = session.image().data;
    const std::size_t size = data.size();
    // The offset is compared with the size first, since the unsigned subtraction would wrap round
    // for an offset past the end. With 4 bits a pixel a tile is 32 bytes, so offset 80 in a ROM of
    // 100 bytes leaves 20 and is refused. Passing this means that at least one whole tile is there
    // to draw.
    if (offset >= size || size - offset < gfx::tileBytes(format))
        return Failure { ExitBadInput,
            "no whole tile of " + std::string(gfx::tileFormatTitle(format)) + " from " + rom::offsetText(offset)
                + " before the end of the ROM (" + std::to_string(size) + " bytes)" };

    std::optional<palette::ScreenCurve> curve;
    // The curve is settled even when the table will stay grey, because every table below is made
    // through it. It may be dereferenced only after this call returns no failure.
    if (auto f = chooseCurve(session, s.curve, {}, false, curve))
        return f;
    const std::size_t colors = gfx::tileColors(format);
    // The table starts without any words and stays like this when neither --palette nor --from is
    // given. It also supplies the entries that a short palette file does not reach.
    gfx::ColorTable table = gfx::tileColorTable({}, *curve, colors);
    if (s.paletteOffset) {
        std::size_t at = 0;
        if (auto f = session.offsetOf(*s.paletteOffset, at))
            return f;
        // Dividing the bytes left by two counts whole words and avoids a product that could
        // overflow. For 16 colours, 31 bytes left make 15 words, one too few, while 32 are enough.
        // The test on the offset must come first here too, or the subtraction could wrap.
        if (at >= size || (size - at) / 2 < colors)
            return Failure { ExitBadInput,
                "the palette's " + std::to_string(colors) + " words from " + rom::offsetText(at)
                    + " run past the end of the ROM (" + std::to_string(size) + " bytes)" };
        std::vector<palette::SnesWord> words;
        // Words are stored low byte first: the bytes FF 7F become $7FFF. The range check above
        // keeps the last index, at + 2 * colors - 1, inside the ROM.
        for (std::size_t k = 0; k < colors; ++k)
            words.push_back(static_cast<palette::SnesWord>(data[at + 2 * k] | (data[at + 2 * k + 1] << 8)));
        table = gfx::tileColorTable(words, *curve, colors);
    } else if (!s.from.empty()) {
        const palette::PaletteReadResult read = palette::readPaletteFile(files::pathFromUtf8(s.from[0]));
        // Loading stops at the shorter of the file and the table. Colours beyond what the tile
        // format can index are ignored, and entries the file lacks keep their starting colour.
        if (!read)
            return fileFailure(read.fault, "palette \"" + s.from[0] + "\" cannot be used: " + read.message);
        // A file of words is shown through the curve; a file of colours as its colours are.
        for (std::size_t k = 0; k < read.colors.size() && k < table.size(); ++k)
            table[k] = read.kind == palette::PaletteFileKind::SnesWords
                ? gfx::argbOf(curve->colorOf(palette::wordOf(read.colors[k])))
                : gfx::argbOf(read.colors[k]);
    }

    // This first decode shows how many tiles the ROM can supply. If that is fewer than asked for,
    // say 40 of 1024, the second decode asks for exactly 40, so the sheet's size follows the tiles
    // drawn.
    const gfx::TileSheet sheet = gfx::decodeTiles(data, offset, format, s.count, s.columns);
    // The sheet holds the tiles there are: no empty rows after the ROM's end.
    const gfx::TileSheet shown
        = sheet.tiles == s.count ? sheet : gfx::decodeTiles(data, offset, format, sheet.tiles, s.columns);
    const QImage image = viewer::tileSheetImage(shown, table);
    // A QImage is null when it could not be created, so this has to be caught before the save and
    // before its width and height are reported.
    if (image.isNull())
        return Failure { ExitBadInput,
            "a sheet of " + std::to_string(shown.width()) + " x " + std::to_string(shown.height())
                + " pixels is too large to make" };
    if (auto f = writePng(session, s.output, image))
        return f;
    // A short sheet is still a success: the picture is already saved, and this only explains why
    // it holds fewer tiles than requested.
    if (shown.tiles < s.count)
        session.tell("the ROM ends after " + std::to_string(shown.tiles) + " of the " + std::to_string(s.count)
            + " tiles asked for");
    session.print(rom::offsetText(offset) + " " + std::to_string(shown.tiles) + " tiles "
            + std::to_string(image.width()) + "x" + std::to_string(image.height()) + " " + s.output,
        JsonLine()
            .number("offset", offset)
            .text("format", gfx::tileFormatName(format))
            .number("tiles", shown.tiles)
            .number("width", static_cast<std::uint64_t>(image.width()))
            .number("height", static_cast<std::uint64_t>(image.height()))
            .text("output", s.output));
    return std::nullopt;
}

// Redraws a picture of the OLD ROM's palettes with the words of the NEW ROM. The scan ties pixels
// to places in the OLD ROM, the recolouring reads the same places in the NEW one, and the two
// pictures are then compared to count what changed. The OLD ROM is the session's open image, while
// the NEW one is held separately in changed.
std::optional<Failure> preview(Session &session, const Settings &s)
{
    if (s.plain.size() != 3)
        return usage("preview takes the OLD ROM, the NEW ROM and a PICTURE");
    if (auto f = checkPictureOutput(
            s, { { "the OLD ROM", &s.plain[0] }, { "the NEW ROM", &s.plain[1] }, { "the PICTURE", &s.plain[2] } }))
        return f;
    QImage picture;
    if (auto f = loadPicture(s.plain[2], picture))
        return f;
    rom::RomParse changed = rom::readRomFile(files::pathFromUtf8(s.plain[1]));
    if (!changed.rom)
        return fileFailure(changed.fault, changed.message);
    if (auto f = session.open(s.plain[0]))
        return f;

    PictureScan scanned;
    // The limit is raised to the largest number, so found.hits is not cut to a best few and each
    // palette found can take part in the recolouring.
    if (auto f
        = scanPicture(session, s, s.plain[2], picture, { .limit = std::numeric_limits<std::size_t>::max() }, scanned))
        return f;
    const QImage &pixels = scanned.pixels;
    // These are references into scanned, which must outlive them and the recolouring built on
    // them. The curve is dereferenced only because the scan has returned without a failure.
    const palette::ScreenCurve &curve = *scanned.curve;
    const palette::PictureWords &words = scanned.words;
    const rom::ScanResult &found = scanned.found;
    // Returning here comes before the save, so a picture without a known palette leaves the output
    // file untouched.
    if (found.total == 0)
        return Failure { ExitNotFound, "not found: no palette of the picture is in the OLD ROM" };
    std::vector<gfx::PaletteRange> ranges;
    // The ranges keep the order of the hits, which the help text describes as best first and as
    // deciding between two palettes that hold the same word.
    for (const rom::ScanHit &hit : found.hits)
        ranges.push_back(gfx::rangeOf(hit));
    // The mapping of pixels is built from the OLD ROM's bytes. Passing the NEW bytes here would
    // look for the picture's colours in words that may already have changed.
    const gfx::PictureRecolor recolor(viewer::pixelView(pixels), curve, session.image().data, ranges);
    const rom::Bytes &after = changed.rom->data;
    const QImage image = viewer::recolouredImage(recolor, after);
    // The pixels whose colour the NEW ROM's words changed.
    std::uint64_t redrawn = 0;
    // Both pictures are read as 32-bit pixels and must have the same size, since one loop indexes
    // both. Each comparison adds 0 or 1. A word that changed but still gives the same colour adds
    // nothing, so the count can be lower than the pixels explained.
    for (int y = 0; y < image.height(); ++y) {
        const auto *was = reinterpret_cast<const std::uint32_t *>(pixels.constScanLine(y));
        const auto *now = reinterpret_cast<const std::uint32_t *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            redrawn += was[x] != now[x];
    }
    if (auto f = writePng(session, s.output, image))
        return f;
    // ROMs of different sizes are accepted; the difference is told only once the picture has been
    // saved.
    if (after.size() != session.image().data.size())
        session.tell("the NEW ROM holds " + std::to_string(after.size()) + " bytes, the OLD "
            + std::to_string(session.image().data.size()) + "; places past the NEW ROM's end keep their pixels");
    session.print(std::to_string(found.total) + " palettes " + std::to_string(recolor.explained()) + " pixels "
            + std::to_string(redrawn) + " changed " + s.output,
        JsonLine()
            .number("palettes", found.total)
            .number("explained", recolor.explained())
            .number("changed", redrawn)
            .number("pixels", words.pixels)
            .text("output", s.output));
    return std::nullopt;
}

} // namespace cli
