// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include "app/Services.h"
#include "app/clsOnTop.h"
#include "color/ColorCodes.h"
#include "forms/CommonDialog.h"

#include <QMainWindow>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QDropEvent;
class QImage;
class QMenu;
class QPainter;
class QTimer;
class QWidget;

class MainColorHost;
namespace workbench {
class WorkbenchWindow;
}
namespace pickers {
class Eyedropper;
class EyedropperFeed;
} // namespace pickers

namespace viewer {
struct ZoomView;
}

namespace forms {
class ImageControl;
class Label;
class MultiLineTextBox;
class PictureBox;
class ScrollBar;
class TextBox;
} // namespace forms

// The program's one window: its controls, its fields and every event handler.
// Its handlers are defined in app/, a file for each subsystem, and call that subsystem's pieces.
class frmColorRef final : public QMainWindow {
    Q_OBJECT
public:
    explicit frmColorRef(const Services &services, QWidget *parent = nullptr);
    ~frmColorRef() override;

    // The start-up steps, run before the window is first shown. With a file (the command
    // line's), the Open dialog is not shown and the file is opened as if chosen in it.
    void Load(const std::optional<QString> &startFile = std::nullopt);
    // Shows the window centred on its screen.
    void showCentred();

    // Controls, from the top of the z-order down.
    QWidget *Frame1 = nullptr;
    forms::MultiLineTextBox *Text2 = nullptr;
    forms::TextBox *Text1 = nullptr;
    forms::PictureBox *Picture1 = nullptr;
    forms::ScrollBar *HScroll1 = nullptr;
    forms::ScrollBar *VScroll1 = nullptr;
    forms::PictureBox *picColor = nullptr;
    forms::ImageControl *Image1 = nullptr;
    std::array<forms::PictureBox *, 2> picAnchor {};
    QTimer *tmrPick = nullptr;
    QWidget *cmdPick = nullptr;
    forms::TextBox *txtVB = nullptr;
    forms::TextBox *txtG = nullptr;
    forms::TextBox *txtB = nullptr;
    forms::TextBox *txtR = nullptr;
    QWidget *cmdChange = nullptr;
    forms::Label *Label1 = nullptr;
    forms::ImageControl *Image2 = nullptr;
    std::array<forms::Label *, 15> lblBlend {};
    forms::Label *lblVB = nullptr;
    forms::Label *lblG = nullptr;
    forms::Label *lblB = nullptr;
    forms::Label *lblR = nullptr;

    QMenu *mnufile = nullptr;
    QAction *mnu_picture = nullptr;
    QAction *mnuTop = nullptr;
    QAction *mnuNotTop = nullptr;
    QAction *mnu_spacer = nullptr;
    QAction *mnu_exit = nullptr;
    QMenu *mnuTools = nullptr;
    QAction *mnuWorkbench = nullptr;
    QAction *mnuAddToRow = nullptr;
    QAction *mnuSetRomColor = nullptr;
    QAction *mnuPasteImage = nullptr;
    QMenu *mnuHelp = nullptr;
    QAction *mnuQuilloHelp = nullptr;
    QAction *mnuAbout = nullptr;

    // The area below the menu bar that the design's places are relative to.
    QWidget *clientArea() const { return m_client; }

    // Fields of the window.
    std::int32_t TwipsX = 0;
    std::int32_t TwipsY = 0;
    std::int32_t ZoomLevel = 0;
    ColorValue DialogColor = 0;
    bool Refreshing = false;

    // Window commands: stacking, the help panel and the About box.
    // OnTop stays empty until its first use, which creates it; it is never emptied.
    std::unique_ptr<clsOnTop> OnTop;
    // The window's native handle as the stacking calls take it, creating the native window if
    // need be. Qt re-creates the native window when it is shown again after a change of the
    // stays-on-top hint and QWidget::winId() then keeps the old id, so this asks the QWindow.
    WId hWnd();
    void mnuTop_Click();
    void mnuNotTop_Click();
    void mnuQuilloHelp_Click();
    void mnuAbout_Click();
    void Text2_DblClick();
    void wireWindowCommands();

    // The blend bar and its anchors.
    void Fill_BlendBar();
    void picAnchor_Click(int Index);
    void lblBlend_Click(int Index);
    // Paint of the window: the bump frames, drawn on the client area over its background.
    void Form_Paint(QPainter &painter);
    void wireBlendBar();

    // The readout panel.
    void Update_Readouts();
    void txtR_Change();
    void txtG_Change();
    void txtB_Change();
    void txtVB_Change();
    void txtR_GotFocus();
    void txtG_GotFocus();
    void txtB_GotFocus();
    void txtVB_GotFocus();

    // The current colour: the viewport's background.
    ColorValue currentColor() const;
    void setCurrentColor(ColorValue color);

    // Custom colours: the colour dialog, its swatch and the stored colours.
    bool DialogCancelled = false;
    void cmdChange_Click();
    void wireCustomColors();
    // Start-up steps 2 and 3: the stored custom colours read and decoded.
    void loadCustomColors();
    // Unload's write; a failed save is told to the user.
    void saveCustomColors();

    // The screen eyedropper (app/EyedropperHandlers.cpp, over pickers::Eyedropper).
    void cmdPick_Click();
    void tmrPick_Timer();
    void picColor_MouseDown(Int16 Button, Int16 Shift, float X, float Y);
    // The last sampled pointer position, in the screen's device pixels; kept from one picking
    // to the next.
    std::int32_t LastPickX = 0;
    std::int32_t LastPickY = 0;
    // Tells the views that follow the eyedropper (a magnifier) when it picks and where it
    // sampled; takes the arrow keys while picking.
    pickers::EyedropperFeed *eyedropperFeed() const { return m_eyedropperFeed; }

private:
    void wireEyedropper();
    pickers::EyedropperFeed *m_eyedropperFeed = nullptr;
    std::unique_ptr<pickers::Eyedropper> m_eyedropper;
    void takePickedColor(ColorValue color);
    void pickThroughDesktop();
    void tellNoColorPicker();
    bool m_toldNoColorPicker = false;

public:
    // How many times Update_Readouts ran; the tests count refreshes with it.
    int refreshCount() const { return m_refreshCount; }

    // Zoom and scrolling of the viewer (app/ZoomScrollHandlers.cpp, over viewer/ZoomScroll).
    void Set_Scrolls();
    void HScroll1_Change();
    void HScroll1_Scroll();
    void VScroll1_Change();
    void VScroll1_Scroll();
    void Image1_MouseDown(Int16 Button, Int16 Shift, float X, float Y);

private:
    void wireZoomScroll();
    viewer::ZoomView zoomView() const;

public:
    // Picture loading (app/ImageLoadingHandlers.cpp, over viewer/PictureLoader and ImageLoading).
    forms::CommonDialog CommonDialog1;
    void Open_Image_File(bool AtStartUp);
    void mnu_picture_Click();
    // Opens the picture file at `path` (a full path) as if it had been chosen in the Open
    // dialog: every step after the dialog, the failure box included.
    void openImageFile(const QString &path, bool AtStartUp);
    // Tools > Paste Image: the clipboard's image, shown as a picture loaded from a file is;
    // a beep when the clipboard holds none.
    void mnuPasteImage_Click();
    // For tests: runs between the trial load and the second load, where a test changes the
    // file to reach the second load's failure.
    std::function<void()> afterTrialLoad;

private:
    void wireImageLoading();
    std::optional<int> loadChosenPicture(const QString &path, bool AtStartUp);
    std::optional<int> showLoadedPicture(const QImage &picture);
    // Handles a drag or drop event meant for the window or for one of its controls; false
    // when the event does not carry a file, so that a control takes it as its own.
    bool fileDragEvent(QEvent *event);
    // The mouse wheel over the viewport (app/ZoomScrollHandlers.cpp); false for other events.
    bool viewportWheel(QEvent *event);

public:
    // The Palette Workbench (app/WorkbenchWiring.cpp), made hidden with the window.
    workbench::WorkbenchWindow *workbench() const { return m_workbench.get(); }
    // Asked first by a close of the window and by Exit: whether the program may end (work of
    // the windows beyond this one may be unsaved). False leaves everything as it was.
    bool confirmLeave();

private:
    void wireWorkbench();
    std::unique_ptr<MainColorHost> m_colorHost;
    std::unique_ptr<workbench::WorkbenchWindow> m_workbench;

signals:
    // After Unload has run, as the window closes.
    void unloaded();
    // Each time the current colour is assigned, whether or not it changed.
    void currentColorSet(ColorValue color);
    // Each time the viewer takes another picture.
    void pictureShown();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void createControls();
    void createMenus();
    void channelChange(forms::TextBox *own);
    void Unload();
    void centreFrameOnScreen(int triesLeft);

    const Services m_services;
    QWidget *m_client = nullptr;
    int m_refreshCount = 0;
    bool m_centrePending = false;
};
