// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include "files/FileIdentity.h"
#include "rom/Patch.h"
#include "rom/RomFile.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <span>
#include <vector>

// A ROM being edited: the bytes as opened, the bytes now, colour words written with undo and
// redo, and the save and the patch that both front ends use.
namespace rom {

// Whether a save (and a patch of it) stores the checksum the data needs, or keeps the checksum
// and complement bytes as they stand (as written, or as opened).
enum class Checksum { Fix, AsItIs };

class RomEditor {
public:
    // `onDisk`: the file's stamp as read, which the disk checks compare with.
    explicit RomEditor(RomImage image, files::FileStamp onDisk = {});

    const RomImage &image() const { return m_image; }
    // The whole file as it was opened: the source of every patch. Made when asked: the editor
    // keeps the ROM's bytes once, and of the bytes as opened only those it changed.
    Bytes openedFile() const;

    // The little-endian word at a ROM offset; nothing past the end.
    std::optional<std::uint16_t> wordAt(std::size_t offset) const;
    // Writes the words from `offset` as one undoable step; false (nothing written) when they do
    // not fit in the data. Writing words equal to those there is no step.
    bool writeWords(std::size_t offset, std::span<const std::uint16_t> words);
    // A colour written over a word keeps that word's bit 15: the bit is no part of the colour,
    // and a game that set it keeps it. colorWordAt is the word that writing `color` at `offset`
    // leaves there (nothing past the end); writeColors writes colours from `offset` so, as one
    // undoable step, and is false (nothing written) when they do not fit.
    std::optional<std::uint16_t> colorWordAt(std::size_t offset, std::uint16_t color) const;
    bool writeColors(std::size_t offset, std::span<const std::uint16_t> colors);

    bool canUndo() const { return m_done > 0; }
    bool canRedo() const { return m_done < m_steps.size(); }
    void undo();
    void redo();
    // Edits since the ROM was opened or last saved.
    bool isModified() const { return m_done != m_savedAt; }

    // Writes the checksum and complement the data now needs (not an undo step: every save
    // recomputes them); false when no header was found.
    bool fixChecksum();
    // Fixes the checksum (unless asked to keep it as it is), then writes the file atomically with
    // its copier header; on success the edits count as saved.
    struct Saved {
        SaveResult result;
        bool checksumWritten = false;
    };
    Saved save(const std::filesystem::path &path, Checksum checksum = Checksum::Fix);
    // The same save in two halves, for a front end that writes off its window's thread:
    // saveSnapshot fixes the checksum (unless asked to keep it) and takes the bytes to write;
    // once they were written (saveFileAtomically), noteSaved makes the file on disk the
    // snapshot's, and the edits the snapshot holds count as saved unless they were undone and
    // replaced meanwhile. Edits made meanwhile stay unsaved.
    struct SaveSnapshot {
        Bytes file; // copier header and data, the checksum as asked
        bool checksumWritten = false;
        std::size_t done = 0; // the edits it holds
        std::uint64_t lastStep = 0; // the last of them (0: none)
    };
    SaveSnapshot saveSnapshot(Checksum checksum = Checksum::Fix);
    void noteSaved(const SaveSnapshot &snapshot, const SaveResult &result);

    // The patch from the file as opened to the file as a save would write it now (checksum
    // fixed, copier header included, as the files stand on disk); IPS or BPS by the suffix of
    // `path` (any case), written atomically.
    SaveResult exportPatch(const std::filesystem::path &path, Checksum checksum = Checksum::Fix) const;
    // The same in two halves, for a write off the window's thread: the file as opened and as a
    // save would write it now, then the patch between them made and written.
    struct PatchSnapshot {
        Bytes opened;
        Bytes now;
    };
    PatchSnapshot patchSnapshot(Checksum checksum = Checksum::Fix) const;
    static SaveResult writePatch(const PatchSnapshot &snapshot, const std::filesystem::path &path);
    // What a patch exported now changes in the file as opened.
    ChangeCount patchChanges() const;

    // Whether the file at `path` is still what this editor last read or wrote there (a save
    // notes the saved file), or another program changed, replaced, deleted or renamed it.
    files::FileIdentity::Check checkDisk(const std::filesystem::path &path) const;

    // Carries the edits onto the file as it is now on disk (`now`, its bytes, and `stamp`):
    // where every byte that an edit (undone or not) touched still holds there what it held when
    // this editor last read or wrote the file, `now` becomes the ROM being edited with the
    // edits in it, the source of the patches and the state the disk checks compare with, and
    // the undo steps stay. Else nothing changes and the touched offsets that differ are given.
    struct Rebased {
        bool applied = false;
        std::vector<std::size_t> conflicts; // ROM offsets (after any copier header)
        std::string message; // why `now` is no ROM
    };
    Rebased rebaseOnto(Bytes now, files::FileStamp stamp);

private:
    struct Step {
        std::size_t offset;
        Bytes before;
        Bytes after;
        std::uint64_t id = 0; // never used again, so that a save can tell its state is gone
    };
    void apply(std::size_t offset, const Bytes &bytes);
    // Notes the `count` bytes from `offset` as they are now, where not noted yet, as bytes of
    // the file as opened and as on disk, before they change.
    void keepOriginals(std::size_t offset, std::size_t count);
    // The ROM data byte at `at` as this editor last read or wrote the file.
    std::uint8_t diskByte(std::size_t at) const;
    // The file as a save writes it now: copier header, data, and the checksum as asked.
    Bytes savedFile(Checksum checksum) const;

    RomImage m_image;
    // Of the bytes changed since, each one's ROM offset and its value in the file as opened
    // (the source of the patches), and as this editor last read or wrote the file.
    std::map<std::size_t, std::uint8_t> m_opened;
    std::map<std::size_t, std::uint8_t> m_onDisk;
    // The file's identity as this editor last read or wrote it.
    files::FileIdentity m_identity;
    std::vector<Step> m_steps;
    std::size_t m_done = 0; // steps applied; those beyond are the redo list
    std::size_t m_savedAt = 0; // m_done when last saved; npos when that state is gone
    std::uint64_t m_nextStep = 1;
};

// Whether a patch path asks for IPS or BPS, by its suffix; nothing for another suffix.
enum class PatchKind { Ips, Bps };
std::optional<PatchKind> patchKindOf(const std::filesystem::path &path);

} // namespace rom
