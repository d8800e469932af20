# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Quillo developers
"""The internal header of the test ROMs that the scripts here write: a LoROM image whose header
at 0x7FC0 scores as one, its checksum right."""


def finish(rom, title, rti=None, ram_kib=0):
    """Writes the header of `rom` (a bytearray of a power-of-two size in KiB): `title`, LoROM,
    its size, `ram_kib` KiB of cartridge RAM (none by default), the reset vector at 0x8000 and,
    where `rti` (the offset of an RTI in the first bank) is given, every interrupt vector there;
    then the checksum and its complement."""
    rom[0x7FC0:0x7FD5] = title.ljust(21)[:21]
    rom[0x7FD5] = 0x20
    rom[0x7FD6] = 0x02 if ram_kib else 0x00
    rom[0x7FD7] = (len(rom) // 1024).bit_length() - 1
    rom[0x7FD8] = ram_kib.bit_length() - 1 if ram_kib else 0
    rom[0x7FD9] = 0x01
    rom[0x7FDA] = 0x33
    rom[0x7FDB] = 0x00
    if rti is not None:
        rom[0x7FE0:0x8000] = bytes(0x20)
        for vector in (0x7FEA, 0x7FEE, 0x7FFA, 0x7FFE, 0x7FE6, 0x7FF4):
            rom[vector] = (0x8000 + rti) & 0xFF
            rom[vector + 1] = (0x8000 + rti) >> 8
    rom[0x7FFC] = 0x00
    rom[0x7FFD] = 0x80
    # The checksum and its complement sum to 0x1FE whatever they are: counted as FFFF 0000 first.
    rom[0x7FDC:0x7FE0] = b"\xff\xff\x00\x00"
    checksum = sum(rom) & 0xFFFF
    rom[0x7FDC] = (checksum ^ 0xFFFF) & 0xFF
    rom[0x7FDD] = (checksum ^ 0xFFFF) >> 8
    rom[0x7FDE] = checksum & 0xFF
    rom[0x7FDF] = checksum >> 8
