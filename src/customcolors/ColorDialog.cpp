// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "customcolors/ColorDialog.h"

#include "customcolors/CustomColors.h"
#include "forms/OnScreen.h"
#include "forms/Placement.h"
#include "forms/QtDialogState.h"
#include "forms/SystemColors.h"

#include <QApplication>
#include <QColorDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <array>
#include <exception>

namespace modColorDialog {

using forms::CentredOver;
using forms::KeptWithin;
using forms::WindowPos;
using forms::WindowRect;

namespace {

// The default custom colour bytes of a run that has none stored.
constexpr std::uint8_t DefaultCustomByte = 0xFE;
// Red, green and blue of a QRgb, without its alpha.
constexpr QRgb RgbMask = 0x00FFFFFF;

WindowRect rectOf(const QWidget *window)
{
    // Window rectangles as the design measures them: the frame included, right and bottom
    // just past the last pixel.
    const QRect r = window->frameGeometry();
    return { r.x(), r.y(), r.x() + r.width(), r.y() + r.height() };
}

class CenterOnOwnerHook final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// The module's state, kept for the whole run.
QPointer<QWidget> OwnerWindow;
QPointer<CenterOnOwnerHook> HookHandle;

void removeHook()
{
    if (!HookHandle)
        return;
    if (QCoreApplication *app = QCoreApplication::instance())
        app->removeEventFilter(HookHandle);
    HookHandle->deleteLater();
    HookHandle = nullptr;
}

bool CenterOnOwnerHook::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::WindowActivate || !watched->isWidgetType())
        return false;
    auto *window = static_cast<QWidget *>(watched);
    if (!window->isWindow())
        return false;
    // An owner that is gone leaves nothing to centre over.
    if (OwnerWindow) {
        try {
            const WindowRect d = rectOf(window);
            const WindowPos p = CentredOver(rectOf(OwnerWindow), d);
            // Centred so, the dialog may stand partly off the screen it is centred on (an owner
            // near the screen's edge): it is moved only as far as it takes to lie within that
            // screen's available area, so that every button can be reached.
            const QPoint centre(p.x + (d.right - d.left) / 2, p.y + (d.bottom - d.top) / 2);
            const QScreen *screen = QGuiApplication::screenAt(centre);
            if (!screen)
                screen = OwnerWindow->screen();
            const QRect a = screen->availableGeometry();
            const WindowPos kept = KeptWithin({ p.x, p.y, p.x + (d.right - d.left), p.y + (d.bottom - d.top) },
                { a.x(), a.y(), a.x() + a.width(), a.y() + a.height() });
            // For a window, move() places the frame's top-left corner; the size is kept.
            window->move(kept.x, kept.y);
            // A dialog shown again may be activated before the window manager has framed it
            // anew, so the frame it was kept in by may still grow: checked again shortly.
            forms::keepWithin(window, a);
        } catch (const std::exception &) {
            // A position beyond the 32-bit range: the window stays where it is.
        }
    }
    removeHook();
    // Every activation proceeds.
    return false;
}

} // namespace

void InstallCenterOnOwnerHook(QWidget *owner)
{
    OwnerWindow = owner;
    removeHook();
    if (QCoreApplication *app = QCoreApplication::instance()) {
        HookHandle = new CenterOnOwnerHook(app);
        app->installEventFilter(HookHandle);
    }
}

void ColorChooser::installCentringHook(QWidget *owner)
{
    InstallCenterOnOwnerHook(owner);
}

bool CenterOnOwnerHookInstalled()
{
    return !HookHandle.isNull();
}

ColorDialogResult ShowColorDialog(QWidget *owner, ColorValue initial, ColorChooser &chooser)
{
    std::vector<std::uint8_t> &buffer = modINI::CustomColorBuffer;
    if (buffer.empty())
        buffer.assign(64, DefaultCustomByte);
    // The buffer is never shorter once filled; a shorter one would give the dialog too little.
    if (buffer.size() < 64)
        buffer.resize(64, 0);
    chooser.installCentringHook(owner);

    const std::optional<ColorValue> chosen
        = chooser.chooseColor(owner, initial, std::span<std::uint8_t, 64>(buffer.data(), 64));
    if (!chosen)
        return { 0, true };
    modINI::CustomColorText = modINI::EncodeCustomColors(buffer);
    return { *chosen, false };
}

std::optional<ColorValue> QtColorChooser::chooseColor(
    QWidget *owner, ColorValue initial, std::span<std::uint8_t, 64> customColors)
{
    // Qt keeps its custom colours program-wide and in a file of its own; the buffer is what
    // counts, so it goes in before every dialog, and Qt's file is neither read nor written
    // (the first custom colour set reads it, the dialog's end writes it).
    const forms::QtDialogStateNotStored notStored;
    std::array<QRgb, 16> given {};
    for (std::size_t i = 0; i < 16; ++i) {
        given[i] = qRgb(customColors[4 * i], customColors[4 * i + 1], customColors[4 * i + 2]) & RgbMask;
        QColorDialog::setCustomColor(static_cast<int>(i), QColor::fromRgb(given[i]));
    }

    QColorDialog dialog(owner);
    // Only Qt's own dialog takes the custom colours from QColorDialog::setCustomColor.
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    const QPalette palette = owner ? owner->palette() : QApplication::palette();
    dialog.setCurrentColor(forms::toQColor(initial, palette));
    const bool accepted = dialog.exec() == QDialog::Accepted;

    // A colour the user left alone keeps all four bytes, its fourth one included.
    for (std::size_t i = 0; i < 16; ++i) {
        const QRgb now = QColorDialog::customColor(static_cast<int>(i)).rgb() & RgbMask;
        if (now == given[i])
            continue;
        customColors[4 * i] = static_cast<std::uint8_t>(qRed(now));
        customColors[4 * i + 1] = static_cast<std::uint8_t>(qGreen(now));
        customColors[4 * i + 2] = static_cast<std::uint8_t>(qBlue(now));
        customColors[4 * i + 3] = 0;
    }
    if (!accepted)
        return std::nullopt;
    return forms::fromQColor(dialog.selectedColor());
}

} // namespace modColorDialog
