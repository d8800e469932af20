// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "workbench/ScreenColors.h"

#include "forms/Dialogs.h"
#include "viewer/PicturePixels.h"
#include "workbench/LocalPath.h"
#include "workbench/Teller.h"

#include <QAction>
#include <QActionGroup>
#include <QFileInfo>
#include <QImage>
#include <QMenu>
#include <QThread>
#include <algorithm>
#include <memory>

namespace workbench {

namespace {

QString titleOf(palette::BuiltInCurve which)
{
    return QString::fromLatin1(
        palette::builtInCurveTitle(which).data(), static_cast<qsizetype>(palette::builtInCurveTitle(which).size()));
}

} // namespace

ScreenColors::ScreenColors(forms::Dialogs &dialogs, QWidget *parent)
    : QObject(parent), m_dialogs(dialogs), m_parent(parent)
{
    m_menu = new QMenu(QStringLiteral("Screen &Colors"), parent);
    m_group = new QActionGroup(this);
    m_autoAction = m_menu->addAction(QStringLiteral("&Auto"));
    m_autoAction->setCheckable(true);
    m_group->addAction(m_autoAction);
    connect(m_autoAction, &QAction::triggered, this, &ScreenColors::chooseAuto);
    m_menu->addSeparator();
    for (const palette::BuiltInCurve which : palette::BuiltInCurves) {
        QAction *action = m_menu->addAction(titleOf(which));
        action->setCheckable(true);
        m_group->addAction(action);
        connect(action, &QAction::triggered, this, [this, which] { chooseBuiltIn(which); });
        m_builtInActions.push_back(action);
    }
    m_menu->addSeparator();
    m_customAction = m_menu->addAction(QStringLiteral("Custom &File..."));
    m_customAction->setCheckable(true);
    m_group->addAction(m_customAction);
    connect(m_customAction, &QAction::triggered, this, &ScreenColors::chooseCustomFile);
    showChoice();
}

palette::BuiltInCurve ScreenColors::autoCurve() const
{
    return m_guess ? m_guess->curve : m_rowGuess.curve;
}

const palette::ScreenCurve &ScreenColors::curve() const
{
    if (m_auto)
        return palette::builtInCurve(autoCurve());
    if (m_custom)
        return *m_custom;
    return palette::builtInCurve(m_builtIn);
}

QString ScreenColors::curveTitle() const
{
    if (!m_auto && m_custom)
        return QString::fromStdString(m_custom->name());
    return titleOf(m_auto ? autoCurve() : m_builtIn);
}

QString ScreenColors::choiceText() const
{
    if (!m_auto)
        return QStringLiteral("Screen colors: %1, as chosen.").arg(curveTitle());
    if (!m_guess)
        return QStringLiteral("Screen colors: Auto, %1: no picture is open; %2 of the row's %3 %4 exact under it.")
            .arg(curveTitle())
            .arg(m_rowGuess.exact)
            .arg(counted(m_rowGuess.colors, "color", "colors"))
            .arg(m_rowGuess.exact == 1 ? QStringLiteral("is") : QStringLiteral("are"));
    return QStringLiteral("Screen colors: Auto, %1: %2 of the picture's %3 %4 exact under it (%5%).")
        .arg(curveTitle())
        .arg(m_guess->exact)
        .arg(counted(m_guess->colors, "color", "colors"))
        .arg(m_guess->exact == 1 ? QStringLiteral("is") : QStringLiteral("are"))
        .arg(100.0 * m_guess->share(), 0, 'f', 1);
}

void ScreenColors::chooseAuto()
{
    m_auto = true;
    m_custom.reset();
    showChoice();
    emit changed();
    emit chosen();
}

void ScreenColors::chooseBuiltIn(palette::BuiltInCurve which)
{
    m_auto = false;
    m_custom.reset();
    m_builtIn = which;
    showChoice();
    emit changed();
    emit chosen();
}

void ScreenColors::chooseCustom(const palette::ScreenCurve &curve)
{
    m_auto = false;
    m_custom = curve;
    showChoice();
    emit changed();
    emit chosen();
}

void ScreenColors::chooseCustomFile()
{
    const std::optional<QString> path = m_dialogs.showOpen(
        m_parent, QStringLiteral("Open Screen Curve"), QStringLiteral("Curve files (*.txt);;All files (*)"));
    if (!path) {
        showChoice(); // the menu's check goes back to the choice that stands
        return;
    }
    const palette::CurveParse parsed = palette::readCurveFile(localPath(*path));
    if (!parsed.curve) {
        Teller(m_dialogs, m_parent, QStringLiteral("Screen Colors"))
            .warning(
                QStringLiteral("Cannot use the curve file %1: %2").arg(*path, QString::fromStdString(parsed.message)));
        showChoice();
        return;
    }
    chooseCustom(*parsed.curve);
}

ScreenColors::~ScreenColors()
{
    // A count still running holds its own copy of the picture; the program may end first.
    for (QThread *thread : findChildren<QThread *>())
        thread->wait();
}

void ScreenColors::followPicture(const QImage &picture)
{
    const qint64 key = picture.isNull() ? 0 : picture.cacheKey();
    if (key == m_pictureKey && (key == 0 || m_guess || m_counting != 0))
        return;
    m_pictureKey = key;
    if (key == 0) {
        m_counting = 0;
        m_guess.reset();
        if (m_auto)
            emit changed();
        return;
    }
    // The colours surveyed in bounded memory, whatever their number, on a thread of their own.
    const quint64 count = ++m_counts;
    m_counting = count;
    auto guess = std::make_shared<palette::CurveGuess>();
    QThread *thread = QThread::create([picture, guess] {
        *guess = palette::guessCurve(palette::PictureSurvey(viewer::pixelView(viewer::corePixels(picture))));
    });
    thread->setParent(this);
    connect(thread, &QThread::finished, this, [this, thread, count, guess] {
        thread->deleteLater();
        if (count == m_counting)
            takeGuess(*guess);
    });
    thread->start();
}

void ScreenColors::takePictureGuess(const QImage &picture, const palette::CurveGuess &guess)
{
    const qint64 key = picture.isNull() ? 0 : picture.cacheKey();
    if (key == 0 || key != m_pictureKey)
        return;
    takeGuess(guess);
}

void ScreenColors::takeGuess(const palette::CurveGuess &guess)
{
    m_counting = 0;
    const bool same
        = m_guess && m_guess->curve == guess.curve && m_guess->exact == guess.exact && m_guess->colors == guess.colors;
    m_guess = guess;
    if (m_auto && !same)
        emit changed();
}

void ScreenColors::followRow(const std::vector<ColorValue> &colors)
{
    std::vector<ColorValue> distinct(colors);
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    m_rowGuess = palette::guessCurve(distinct);
}

std::optional<ScreenColors::Better> ScreenColors::betterFor(const std::vector<ColorValue> &colors) const
{
    if (colors.empty())
        return std::nullopt;
    std::vector<ColorValue> distinct(colors);
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    const palette::CurveGuess guess = palette::guessCurve(distinct);
    std::size_t now = 0;
    for (const ColorValue c : distinct)
        now += curve().isExact(c) ? 1 : 0;
    if (guess.exact <= now)
        return std::nullopt;
    return Better { guess.curve, guess.exact, now, distinct.size() };
}

void ScreenColors::showChoice()
{
    m_autoAction->setChecked(m_auto);
    for (std::size_t k = 0; k < m_builtInActions.size(); ++k)
        m_builtInActions[k]->setChecked(!m_auto && !m_custom && palette::BuiltInCurves[k] == m_builtIn);
    m_customAction->setChecked(!m_auto && m_custom.has_value());
    m_customAction->setText(!m_auto && m_custom
            ? QStringLiteral("Custom &File (%1)...").arg(QString::fromStdString(m_custom->name()))
            : QStringLiteral("Custom &File..."));
}

} // namespace workbench
