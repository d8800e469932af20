// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
// The custom colours as a user meets them, under a real X server and window manager: Qt's
// colour dialog over the window, the settings file across two starts, and the two ways out.
#include "ColorDialogDriver.h"
#include "FakeDialogs.h"
#include "TempFolder.h"
#include "TestSupport.h"
#include "app/frmColorRef.h"
#include "customcolors/ColorDialog.h"
#include "customcolors/CustomColors.h"
#include "forms/Controls.h"
#include "forms/Placement.h"

#include <QAction>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

forms::WindowRect rectOf(const QWidget *w)
{
    const QRect r = w->frameGeometry();
    return { r.x(), r.y(), r.x() + r.width(), r.y() + r.height() };
}

struct FileState {
    std::optional<std::string> bytes;
    timespec mtime {};
};

FileState stateOf(const fs::path &file)
{
    FileState s;
    s.bytes = readBytes(file);
    struct stat st { };
    if (::stat(file.c_str(), &st) == 0)
        s.mtime = st.st_mtim;
    return s;
}

class CustomColorsAsAUser : public ::testing::Test {
protected:
    void SetUp() override
    {
        services.dialogs = &dialogs;
        services.colorChooser = &chooser;
    }
    void TearDown() override { window.reset(); }

    // A start of the program as main() makes it: a new window, nothing kept from before but
    // the settings file (Qt's own custom colours are spoilt to show they do not count).
    void startProgram()
    {
        window.reset();
        modINI::CustomColorBuffer.clear();
        modINI::CustomColorText.clear();
        for (int i = 0; i < 16; ++i)
            QColorDialog::setCustomColor(i, Qt::white);
        unloads = 0;
        window = std::make_unique<frmColorRef>(services);
        QObject::connect(window.get(), &frmColorRef::unloaded, [this] {
            ++unloads;
            QCoreApplication::exit(0);
        });
        window->Load();
        window->showCentred();
        ASSERT_TRUE(waitUntil([this] { return window->isActiveWindow(); }));
        processEventsFor(200);
    }
    void clickChange() { QTest::mouseClick(window->cmdChange, Qt::LeftButton); }
    fs::path settingsFile() const { return config.path() / "quillo" / "kolri.ini"; }

    TempFolder config;
    ScopedEnv xdg { "XDG_CONFIG_HOME", config.path().c_str() };
    FakeDialogs dialogs;
    modColorDialog::QtColorChooser chooser;
    Services services;
    std::unique_ptr<frmColorRef> window;
    int unloads = 0;
};

TEST_F(CustomColorsAsAUser, SixteenColoursSurviveARestartAndExitLeavesTheFileAlone)
{
    ASSERT_FALSE(fs::exists(settingsFile()));
    startProgram();
    const std::array<QColor, 16> colours = sixteenColors();
    whenColorDialogOpens([&](QColorDialog *dialog) {
        for (const QColor &c : colours)
            addCustomColor(dialog, c);
        dialog->setCurrentColor(QColor(0x12, 0x34, 0x56));
        clickButton(dialog, QDialogButtonBox::Ok);
    });
    clickChange();
    EXPECT_EQ(window->Picture1->BackColor(), 0x00563412);

    // Closed through the window manager, as the close box or Alt+F4 does it.
    QTimer::singleShot(0, [] { pressKeys({ QStringLiteral("alt+F4") }); });
    ASSERT_TRUE(runEventLoop(10000));
    ASSERT_EQ(unloads, 1);
    std::string text;
    for (const QColor &c : colours)
        text += modINI::HexPad(c.red(), 4) + modINI::HexPad(c.green(), 4) + modINI::HexPad(c.blue(), 4) + "0000";
    ASSERT_EQ(text.size(), 256U);
    EXPECT_EQ(readBytes(settingsFile()), "[Settings]\nCustomColors=\"" + text + "\"\n");

    // Started again, the dialog shows the same sixteen colours.
    startProgram();
    std::array<QColor, 16> shown {};
    whenColorDialogOpens([&](QColorDialog *dialog) {
        for (int i = 0; i < 16; ++i)
            shown[static_cast<std::size_t>(i)] = QColorDialog::customColor(i);
        clickButton(dialog, QDialogButtonBox::Ok);
    });
    clickChange();
    for (std::size_t i = 0; i < 16; ++i)
        EXPECT_EQ(shown[i].rgb(), colours[i].rgb()) << "custom colour " << i;

    // File > Exit after an OK: nothing is written, not even the same bytes again.
    const FileState before = stateOf(settingsFile());
    processEventsFor(20);
    QTimer::singleShot(0, [] { pressKeys({ QStringLiteral("alt+f"), QStringLiteral("x") }); });
    ASSERT_TRUE(runEventLoop(10000));
    window.reset();
    EXPECT_EQ(unloads, 0);
    const FileState after = stateOf(settingsFile());
    EXPECT_EQ(after.bytes, before.bytes);
    EXPECT_EQ(after.mtime.tv_sec, before.mtime.tv_sec);
    EXPECT_EQ(after.mtime.tv_nsec, before.mtime.tv_nsec);
}

TEST_F(CustomColorsAsAUser, TheDialogsFrameIsCentredOverTheWindowsFrameAndKeptOnTheScreen)
{
    startProgram();
    const QRect area = window->screen()->availableGeometry();
    // Away from the screen's centre, where a window manager might put a dialog by itself; then
    // near the right edge, where the centred dialog would stand partly off the screen and is
    // moved back only as far as needed.
    for (const QPoint at : { QPoint(60, 80), QPoint(area.right() - window->frameGeometry().width() - 10, 100) }) {
        SCOPED_TRACE(at.x());
        window->move(at);
        ASSERT_TRUE(waitUntil([&] { return window->frameGeometry().topLeft() == at; }));
        QRect dialogFrame;
        forms::WindowPos expected;
        bool hookGone = false;
        whenColorDialogOpens([&](QColorDialog *dialog) {
            hookGone = !modColorDialog::CenterOnOwnerHookInstalled();
            const forms::WindowRect d = rectOf(dialog);
            const forms::WindowPos centred = forms::CentredOver(rectOf(window.get()), d);
            expected = forms::KeptWithin(
                { centred.x, centred.y, centred.x + d.right - d.left, centred.y + d.bottom - d.top },
                { area.x(), area.y(), area.x() + area.width(), area.y() + area.height() });
            // The frame may grow once the window manager has framed the dialog again.
            waitUntil([&] { return dialog->frameGeometry().topLeft() == QPoint(expected.x, expected.y); }, 3000);
            processEventsFor(400);
            dialogFrame = dialog->frameGeometry();
            clickButton(dialog, QDialogButtonBox::Cancel);
        });
        clickChange();
        EXPECT_TRUE(hookGone);
        EXPECT_TRUE(area.contains(dialogFrame)) << dialogFrame.x() << "," << dialogFrame.y();
        // Centred in height, to half a pixel of each frame's odd size; across, against the
        // screen's edge that it would have passed.
        const QRect owner = window->frameGeometry();
        EXPECT_LE(std::abs(2 * dialogFrame.y() + dialogFrame.height() - 2 * owner.y() - owner.height()), 1);
        EXPECT_EQ(at.x() == 60 ? dialogFrame.left() : dialogFrame.right(), at.x() == 60 ? area.left() : area.right());
        EXPECT_TRUE(window->DialogCancelled);
    }
}

} // namespace
