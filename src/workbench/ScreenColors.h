// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include "color/ColorCodes.h"
#include "palette/ScreenCurve.h"

#include <QObject>
#include <QString>
#include <optional>
#include <vector>

class QAction;
class QActionGroup;
class QImage;
class QMenu;
class QWidget;

namespace forms {
class Dialogs;
}

namespace workbench {

// The workbench's "Screen Colors": the curve its words are read through (the row's words, the
// exactness lines, Find and Paste). Auto follows the picture open in the main window (the
// built-in curve under which most of its colours are exact, bit replication on a tie); with no
// picture open, the row's colours the same way (picked live from an emulator's window). The
// user may choose a built-in curve or a curve file instead.
class ScreenColors final : public QObject {
    Q_OBJECT
public:
    ScreenColors(forms::Dialogs &dialogs, QWidget *parent);
    ~ScreenColors() override;

    const palette::ScreenCurve &curve() const;
    // "Bit replication", "Gamma ramp", or a curve file's name.
    QString curveTitle() const;
    bool isAuto() const { return m_auto; }
    // What the choice is and, on Auto, why: for the row's section.
    QString choiceText() const;

    void chooseAuto();
    void chooseBuiltIn(palette::BuiltInCurve which);
    void chooseCustom(const palette::ScreenCurve &curve);
    // Asks for a curve file and takes it; a file that is no curve is told and changes nothing.
    void chooseCustomFile();

    // On Auto, the curve of this picture; counted again only for another picture, off the
    // window's thread (a picture of millions of colours takes a while): the curve changes, and
    // `changed` is emitted, when the count is done. Until then the curve stands as it was.
    void followPicture(const QImage &picture);
    // True while the curve of the picture last followed is still being counted.
    bool followingPicture() const { return m_counting != 0; }
    // The curve of `picture` as another count of its colours found it (a scan of the picture
    // guesses the curve itself): taken on Auto when it is the picture last followed, the count
    // still running dropped.
    void takePictureGuess(const QImage &picture, const palette::CurveGuess &guess);
    // On Auto with no picture, the curve of the row's colours. Emits nothing: the row's
    // change shows everything anew anyway.
    void followRow(const std::vector<ColorValue> &colors);

    // The built-in curve under which more of `colors` are exact than under the chosen one, with
    // how many are; nothing when the chosen one does as well.
    struct Better {
        palette::BuiltInCurve curve;
        std::size_t exact;
        std::size_t exactNow;
        std::size_t colors;
    };
    std::optional<Better> betterFor(const std::vector<ColorValue> &colors) const;

private:
    palette::BuiltInCurve autoCurve() const;

public:
    // The "Screen Colors" menu: Auto, each built-in curve, Custom File...
    QMenu *menu() const { return m_menu; }

signals:
    void changed();
    // After changed(), when the change was the user's choice (not Auto following a picture).
    void chosen();

private:
    void showChoice();

    forms::Dialogs &m_dialogs;
    QWidget *m_parent;
    bool m_auto = true;
    palette::BuiltInCurve m_builtIn = palette::BuiltInCurve::BitReplication;
    std::optional<palette::ScreenCurve> m_custom;
    void takeGuess(const palette::CurveGuess &guess);

    // Auto's guess and the picture it was made for.
    std::optional<palette::CurveGuess> m_guess;
    qint64 m_pictureKey = 0;
    // The number of the count running (0: none); a count whose number is no longer this one
    // is dropped.
    quint64 m_counting = 0;
    quint64 m_counts = 0;
    palette::CurveGuess m_rowGuess;
    QMenu *m_menu = nullptr;
    QActionGroup *m_group = nullptr;
    QAction *m_autoAction = nullptr;
    std::vector<QAction *> m_builtInActions;
    QAction *m_customAction = nullptr;
};

} // namespace workbench
