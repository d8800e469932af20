// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include <QWidget>
#include <array>
#include <cstdint>
#include <optional>

namespace palette {
class ScreenCurve;
}

class QLineEdit;
class QSpinBox;

namespace workbench {

// One SNES colour word to edit: the word itself ($7FFF), its three 5-bit channels (0 to 31)
// and the screen colour it shows as (#RRGGBB). Each follows the others as one is changed; every
// change is reported at once, and the end of an edit (Return, or the focus leaving a box)
// separately, so that the edits of one box make one step. Bit 15, no part of the colour, stays
// as it was unless the word itself is typed.
class WordEditor final : public QWidget {
    Q_OBJECT
public:
    explicit WordEditor(QWidget *parent = nullptr);

    // Shows `word` without reporting a change; nothing disables the editor.
    void setWord(std::optional<std::uint16_t> word);
    // The screen curve that turns words into the screen's colours and typed colours into words;
    // bit replication until one is set.
    void setCurve(const palette::ScreenCurve &curve);
    std::optional<std::uint16_t> word() const { return m_word; }

    QLineEdit *wordBox = nullptr;
    std::array<QSpinBox *, 3> channels {}; // red, green, blue
    QLineEdit *colorBox = nullptr;

signals:
    void edited(std::uint16_t word);
    void finished();

private:
    // A box for hex digits that `pattern` allows, as wide as `widest`.
    QLineEdit *hexBox(const QString &name, const QString &pattern, const QString &widest);
    void show(std::uint16_t word, const QWidget *except);
    void take(std::uint16_t word, const QWidget *from);

    const palette::ScreenCurve *m_curve;
    std::optional<std::uint16_t> m_word;
    bool m_showing = false;
};

} // namespace workbench
