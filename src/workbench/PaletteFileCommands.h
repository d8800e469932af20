// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include "color/ColorCodes.h"
#include "forms/Dialogs.h"
#include "palette/PaletteFiles.h"
#include "palette/PaletteRow.h"
#include "palette/SnesLevels.h"
#include "savestate/ColorMemory.h"

#include <QString>
#include <cstddef>
#include <optional>
#include <vector>

class QWidget;

namespace workbench {

/// The questions the palette file commands ask besides the file dialogs, behind an interface
/// so that tests can answer them. QtPaletteFileQuestions asks the user.
class PaletteFileQuestions {
public:
    virtual ~PaletteFileQuestions() = default;
    /// Which row of 16 to take from `file`, whose `colors` fill more than one row: the row's
    /// index (0 for colours 0 to 15), or nothing when the user cancels.
    virtual std::optional<std::size_t> chooseRow(
        QWidget *parent, const QString &file, const std::vector<ColorValue> &colors)
        = 0;
    /// Which of `kinds` (two or more that the name's suffix allows) to write `file` as, or
    /// nothing when the user cancels.
    virtual std::optional<palette::PaletteFileKind> chooseKind(
        QWidget *parent, const QString &file, const std::vector<palette::PaletteFileKind> &kinds)
        = 0;
};

/// The modal dialogs: a list of the rows, each drawn as its swatches (object name
/// "paletteRowChooser"), and a message box with a button a kind ("paletteKindQuestion").
class QtPaletteFileQuestions final : public PaletteFileQuestions {
public:
    std::optional<std::size_t> chooseRow(
        QWidget *parent, const QString &file, const std::vector<ColorValue> &colors) override;
    std::optional<palette::PaletteFileKind> chooseKind(
        QWidget *parent, const QString &file, const std::vector<palette::PaletteFileKind> &kinds) override;
};

/// The Open dialog, then the chosen palette file read: its colours when they fit one row, else
/// the row of 16 the user chooses. An emulator's saved state is read as its colour memory, like
/// a dump of it (`state` tells the readers what the ROM open beside it declares). Nothing when
/// the user cancels or the file cannot be used; then a message box has named the file and said
/// why.
std::optional<palette::RowEntries> openPaletteRow(
    QWidget *parent, forms::Dialogs &dialogs, const savestate::StateContext &state = {});
std::optional<palette::RowEntries> openPaletteRow(QWidget *parent, forms::Dialogs &dialogs,
    PaletteFileQuestions &questions, const savestate::StateContext &state = {});

/// The Save dialog, then `colors` written atomically as the kind the chosen name's suffix
/// says (.pal asks: JASC or raw RGB). Returns the path written, or nothing when the user
/// cancelled or the save failed, which a message box naming the file has told; a failed save
/// leaves any earlier file as it was.
std::optional<QString> savePaletteRow(QWidget *parent, forms::Dialogs &dialogs, const std::vector<ColorValue> &colors);
std::optional<QString> savePaletteRow(
    QWidget *parent, forms::Dialogs &dialogs, const std::vector<ColorValue> &colors, PaletteFileQuestions &questions);

/// The Open and Save dialogs' filters ("description|patterns|...").
QString paletteOpenFilter();
QString paletteSaveFilter();

} // namespace workbench
