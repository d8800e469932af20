// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "cli/HelpText.h"

namespace cli {

// Holds the fixed texts that --help and --version print, with no logic of its own. The help is a
// raw string, so line breaks and quotes stand as typed, and it must not contain a closing
// parenthesis directly followed by a double quote, which would end it early. Its ranges repeat
// checks made in the option table, such as 1 to 65536 for --count, 1 to 256 for --columns and 0 to
// 2 for --tolerance. Nothing ties the two together, so a changed option or limit must be edited in
// both places.
const char *const HelpText = R"(Usage: quillo-palette COMMAND ...
Finds, shows and changes colour words in SNES ROM files (.sfc .smc .swc .fig .bin).
OFFSET is a ROM offset without a copier header (0x-prefixed hex, $-prefixed hex or decimal)
or, for show and set, a SNES address $BB:AAAA as find prints it, read back through the ROM's
mapping. WORD is a 15-bit colour word $7FFF, 0x7FFF or 7FFF, or a colour #RRGGBB; a word
above $7FFF is refused unless --keep-bit15 is given.
"-" as a WORD reads words from standard input (the same forms, between blanks, commas or line
ends), and --from FILE adds the colours of a palette file (GIMP .gpl, JASC .pal, raw RGB .pal,
Adobe .act, SNES words .bin) after the command line's words.
A colour (#RRGGBB given, on standard input or from --from; a .bin file holds words) becomes a
word through a screen curve, each channel to the level whose shown value is nearest (a half to
the lower level): --curve replicate, shift, scaled, gamma or a curve FILE; auto (the default)
takes the built-in curve under which the most of the given colours are exact, bit replication
on a tie, and tells it on standard error unless it is bit replication. find and set read
colours alike.
Every option that takes a value takes it as the next argument or after "=": --window=8, and
is given once (--from as often as needed). Words on standard input and curve files are UTF-8
text, a byte-order mark allowed; bytes that are no text are refused.

  quillo-palette info ROM [--json]
      Title, mapping, speed, size, copier header yes/no, checksum stored and computed, ok or bad.
  quillo-palette find ROM WORD... [--any-order] [--window N] [--tolerance T] [--ignore-bit15]
                 [--at-least N] [--keep-bit15] [--from FILE] [--curve C] [--limit N] [--json]
      One line per hit, best first: offset, SNES address (- without a header), words matched.
      In order by default (the words one after the other; matched counts every word of the
      run). --any-order finds them in any order inside a window of N words (4, 8, 16 or 256;
      16 by default), at least N of them with --at-least (both only with --any-order, and a
      window must have room for the words asked for); its hit is the first matched word of
      the tightest run, and matched counts picks matched to ROM words one to one (a ROM word
      stands for one pick at most, also where a tolerance or --ignore-bit15 lets it match
      several). Both byte alignments, even first.
      --tolerance allows T levels (0, 1 or 2) per 5-bit channel. A ROM word's bit 15 must be
      clear (or set, for a --keep-bit15 word) unless --ignore-bit15. --limit lists the best N
      hits (1000 by default, 0 for all of them); when there are more, their total is told.
  quillo-palette scan ROM PICTURE [--curve C] [--window N] [--at-least K] [--tolerance T]
                 [--limit N] [--json]
      Every palette of the ROM that the picture shows, whole, at its first word: palettes of N
      words (16 for 4-bit graphics, 8, or 4 for 2-bit graphics) at any offset of both
      alignments holding at least K (3 by default) distinct words of the picture's colours
      beside colour 0; of the ways to lay them without overlap, the one that shows the most
      words stands (the README says how), and palettes one after another are one hit of up to
      256 words (a group, a 256-colour palette). One line per hit, best first: offset (its
      first word), SNES address (- without a header), words matched, share of the picture's
      pixels, its length in words. Best first: the share matched / (distinct + 2) of its
      distinct words other than $0000, then the words matched, the pixels, a colour 0 of
      $0000, the offset. --limit as for find. The curve (--curve as above; auto from the
      picture's colours) is told first on standard error, then what the scan made of the
      picture: a JPEG or a picture of few exact colours, colours only between two neighbours
      (colour bleed, left out), and --tolerance T, the levels (0, 1 or 2) a colour off the
      curve is matched within (1 for a picture of few exact colours unless given). Pictures:
      PNG, BMP, DIB, JPEG, GIF, ICO, PCX and what else the viewer reads; one it cannot read
      exits 2 (3 when the file cannot be read) with the loader's reason (and the decoder's
      words).
  quillo-palette scan ROM STATE [--limit N] [--json]
      Each palette of an emulator's saved state (mednafen 1.29, bsnes-mercury v094 bare or in
      retroarch 1.14's file) or of a 512-byte colour-memory dump, told apart from a picture by
      its content: each 16-word block found by its exact words, blocks standing together in the
      ROM as one group, one changed at run time by its other words (marked partial), else its
      4-word blocks; zeros and one-colour blocks left out. One line per hit in colour-memory
      order: colour-memory word index, offset, SNES address, words, matched [partial]. The
      format read is told first on standard error, the 16-word blocks found nowhere last.
  quillo-palette preview OLD NEW PICTURE -o OUT [--curve C] [--json]
      What a patch does to a screen: the picture, as a PNG file OUT, with every pixel of the
      palettes that a scan of OLD finds (every hit, the better one's where two hold a word)
      drawn from the word NEW holds at the same place through the curve (--curve as for scan,
      told first); every other pixel as it was. One line: palettes found, pixels they
      explain, pixels whose colour changed, OUT. No palette found exits 1, writing nothing.
  quillo-palette tiles ROM OFFSET --bpp 2|4|8|mode7|mode7-interleaved [--count N]
                 [--columns C] [--palette OFFSET | --from FILE] [--curve C] -o OUT [--json]
      N tiles of 8 x 8 pixels (1024 by default, 1 to 65536) from OFFSET as a PNG file OUT, C to
      a row (16 by default, 1 to 256): 2, 4 or 8 bits a pixel in bit planes as video memory
      holds them, Mode 7's bytes, or those bytes interleaved with its map (the pixel at the
      odd byte). Colours: the ROM's words from --palette OFFSET through the curve (bit
      replication unless --curve), a palette file's colours as they are (a .bin file's words
      through the curve), or greys. One line: offset, tiles drawn, WIDTHxHEIGHT, OUT; a ROM that
      ends before the tiles asked for is told. preview and tiles save atomically, and OUT may
      not be a file they read.
  quillo-palette show ROM OFFSET [COUNT] [--json]
      COUNT words (16 by default) from OFFSET: offset, word, bytes, colour by bit replication.
  quillo-palette set ROM OFFSET WORD... (-o OUT | --in-place) [--ips PATCH] [--bps PATCH]
                 [--keep-bit15] [--no-checksum] [--from FILE] [--curve C] [--json]
      Writes the words from OFFSET, fixes the checksum, saves the ROM atomically (the copier
      header kept) and writes the patches asked for; then prints "offset old -> new" for each
      word. -o is also spelled --output. Patch names must end in .ips or .bps; a patch turns
      the file as it was into the file as saved, as they stand on disk, copier header
      included. OUT and the patches may not be the ROM or each other, by any name or link.
      A file whose internal header scores nowhere has no checksum to fix and is written only
      with --no-checksum. Words on the header's checksum or complement are refused unless
      --no-checksum is given, since the save would overwrite them; --no-checksum writes the
      words as given and leaves the checksum as it is.
  quillo-palette fix-checksum ROM (-o OUT | --in-place) [--json]
      Stores the right checksum and complement.
  quillo-palette --help | --version

--json prints one JSON object a line instead of each text line (info: one object); the keys
are listed in the man page. Nothing is printed on standard output unless the command
succeeds; each failure is one line on standard error, naming the file. Progress is shown on
standard error when it is a terminal and the work has run over a second.
Exit status: 0 done or found; 1 nothing found; 2 a mistake in the command line or its input
(a file of the wrong kind or content too); 3 a file that could not be read or written (missing,
not permitted, a disk error or a full disk), standard output too. A closed standard output (a
reader such as head that had enough) ends the tool quietly with 3.
)";

// The compiler joins the three neighbouring literals into one, so QUILLO_VERSION must be defined
// by the build as a quoted string; a bare number would not compile. Both constants get external
// linkage from the extern declarations in the header. Without that include, a const at namespace
// scope would be private to this source file and other users would fail to link.
const char *const VersionText = "quillo-palette " QUILLO_VERSION "\n";

} // namespace cli
