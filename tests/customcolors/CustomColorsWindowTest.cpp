// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
// The window's custom colours with a colour dialog the tests answer: start-up, the button, the
// swatch, and the save when the window closes.
#include "FakeColorChooser.h"
#include "FakeDialogs.h"
#include "TempFolder.h"
#include "TestSupport.h"
#include "app/frmColorRef.h"
#include "customcolors/CustomColors.h"
#include "forms/Controls.h"
#include "forms/TextBox.h"

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

#ifndef _WIN32
#include "../support/SystemFixtures.h"

#include <sys/stat.h>
#endif

using modINI::CustomColorBuffer;
using modINI::CustomColorText;
namespace fs = std::filesystem;

namespace {

// Drives a real main window against a temporary settings folder, with fakes in place of the colour
// dialog and the message boxes. A test puts its settings file, or a broken folder, in place first,
// then calls start(), which reads it into the shared CustomColorText and CustomColorBuffer.
// Clicking the button hands the colours to the fake chooser, whose queued answer decides between
// OK and Cancel. Closing the window writes the text back, so the tests compare the file's bytes,
// the recorded messages and the unload count afterwards.
constexpr auto StartColor = static_cast<ColorValue>(0x80000010);

class CustomColorsWindow : public ::testing::Test {
protected:
    // The two modINI variables are global and outlive a window, so a previous test's colours would
    // otherwise show up here. The services must be filled in before start(), which builds the
    // window from them.
    void SetUp() override
    {
        CustomColorBuffer.clear();
        CustomColorText.clear();
        services.dialogs = &dialogs;
        services.colorChooser = &chooser;
    }
    // Destroys the window while the fakes, the environment variable and the folder it works with
    // are still there.
    void TearDown() override { window.reset(); }

    // Starts the program as main() does, on the settings folder of this test.
    void start()
    {
        // On a second call in one test the new window is built before the old one is destroyed.
        // Neither the modINI globals nor unloads are reset in between.
        window = std::make_unique<frmColorRef>(services);
        QObject::connect(window.get(), &frmColorRef::unloaded, [this] { ++unloads; });
        window->Load();
        window->showCentred();
        // A failed ASSERT here leaves only start(), not the test that called it.
        ASSERT_TRUE(waitUntil([this] { return window->isVisible(); }));
    }
    // The fake chooser answers without waiting for a user, so tests can check the outcome as soon
    // as the click returns.
    void clickChange() { QTest::mouseClick(window->cmdChange, Qt::LeftButton); }

    fs::path settingsFile() const { return settingsFolderUnder(config.path()) / "kolri.ini"; }
    void store(const std::string &contents)
    {
        fs::create_directories(settingsFile().parent_path());
        writeBytes(settingsFile(), contents);
    }

    // Must stay above xdg, whose initialiser reads this path. Destruction runs the other way
    // round, so the variable is restored before the folder is removed.
    TempFolder config;
    ScopedEnv xdg { SettingsBaseVariable, config.path().string().c_str() };
    FakeDialogs dialogs;
    FakeColorChooser chooser;
    Services services;
    std::unique_ptr<frmColorRef> window;
    int unloads = 0;
};

// Builds 64 bytes, four to a colour with the fourth zero, and encodes them at four hex digits a
// byte, 256 characters in all. The formulas stay within a byte and make the sixteen colours
// differ: the first is 1, 255, 100 and the last 241, 150, 145.
std::string sixteenColoursText()
{
    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < 16; ++i)
        for (int b : { 16 * i + 1, 255 - 7 * i, 3 * i + 100, 0 })
            bytes.push_back(static_cast<std::uint8_t>(b));
    return modINI::EncodeCustomColors(bytes);
}

TEST_F(CustomColorsWindow, StartUpReadsAndDecodesTheStoredColoursBeforeTheDialogColourIsSet)
{
    const std::string stored = sixteenColoursText();
    store("[Settings]\nCustomColors=\"" + stored + "\"\n");
    start();
    // The file holds 256 characters but a read yields at most 254, so the last two digits are
    // lost. They belong to byte 63, an unused zero.
    EXPECT_EQ(CustomColorText, stored.substr(0, 254));
    ASSERT_EQ(CustomColorBuffer.size(), 65U);
    EXPECT_EQ(CustomColorBuffer[0], 1);
    // Byte 62 is the third byte of the sixteenth colour: 4 * 15 + 2 = 62, and 3 * 15 + 100 = 145.
    // Its digits are characters 248 to 251, just before the cut.
    EXPECT_EQ(CustomColorBuffer[62], 145);
    EXPECT_EQ(window->DialogColor, StartColor);

    clickChange();
    ASSERT_EQ(chooser.openings.size(), 1U);
    // The buffer has 65 bytes here, while the chooser takes exactly 64; the extra one must not
    // shift the others.
    EXPECT_EQ(chooser.openings[0].customColors,
        std::vector<std::uint8_t>(CustomColorBuffer.begin(), CustomColorBuffer.begin() + 64));
}

TEST_F(CustomColorsWindow, AHandEditedFileNeverBreaksStartUp)
{
    // The value has an opening quote but no closing one, and holds non-hex letters, control and
    // non-ASCII bytes and text that looks like a section header. Decoding must still give 64
    // bytes.
    store("[Settings]\nCustomColors=\"zz]\x01\xFF=[Settings]&H\n");
    start();
    EXPECT_EQ(CustomColorBuffer.size(), 64U);
    EXPECT_TRUE(window->isVisible());
}

TEST_F(CustomColorsWindow, TheFirstDialogOpensForTheWindowOnTheStartValueWithDefaultColours)
{
    start();
    EXPECT_TRUE(CustomColorText.empty());
    // With nothing stored the buffer stays empty after start-up; the 0xFE bytes checked below
    // appear only when the dialog is opened.
    EXPECT_TRUE(CustomColorBuffer.empty());
    clickChange();
    ASSERT_EQ(chooser.openings.size(), 1U);
    EXPECT_EQ(chooser.openings[0].owner, window.get());
    EXPECT_EQ(chooser.openings[0].initial, StartColor);
    EXPECT_EQ(chooser.openings[0].customColors, std::vector<std::uint8_t>(64, 0xFE));
}

TEST_F(CustomColorsWindow, OkShowsTheColourInTheSwatchAndRefreshesTheUnchangedReadouts)
{
    start();
    window->txtR->setText(QStringLiteral("17"));
    // Taken after the edit, so that the comparisons below would notice the picked colour leaking
    // into the window's own colour. OK changes the swatch and DialogColor only, yet still causes
    // one refresh.
    const ColorValue current = window->currentColor();
    const QString hex = window->txtVB->Text();
    const int refreshes = window->refreshCount();
    chooser.answers.push_back(0x00ABCDEF);
    clickChange();
    EXPECT_EQ(window->Picture1->BackColor(), 0x00ABCDEF);
    EXPECT_EQ(window->DialogColor, 0x00ABCDEF);
    EXPECT_FALSE(window->DialogCancelled);
    EXPECT_EQ(window->currentColor(), current);
    EXPECT_EQ(window->txtVB->Text(), hex);
    EXPECT_EQ(window->refreshCount(), refreshes + 1);
}

TEST_F(CustomColorsWindow, CancelKeepsTheSwatchAndTheNextDialogOpensOnBlack)
{
    start();
    chooser.answers.push_back(0x00000123);
    clickChange();
    const int refreshes = window->refreshCount();
    const std::string text = CustomColorText;
    // The edit is made and the dialog then cancelled: the buffer keeps the edit, but the text to
    // be saved changes only on OK.
    chooser.userEdits = [](std::span<std::uint8_t, 64> custom) { custom[4] = 9; };
    chooser.answers.push_back(std::nullopt);
    clickChange();
    EXPECT_EQ(window->Picture1->BackColor(), 0x00000123);
    EXPECT_EQ(window->DialogColor, 0);
    EXPECT_TRUE(window->DialogCancelled);
    EXPECT_EQ(window->refreshCount(), refreshes);
    EXPECT_EQ(CustomColorText, text);
    clickChange();
    ASSERT_EQ(chooser.openings.size(), 3U);
    EXPECT_EQ(chooser.openings[2].initial, 0);
    // The fake records the colours before it applies userEdits, so this 9 was left by the
    // cancelled second dialog and not set by the third.
    EXPECT_EQ(chooser.openings[2].customColors[4], 9);
}

TEST_F(CustomColorsWindow, ClosingWritesTheColoursOfTheLastOkInQuotes)
{
    // The same key in another section, the comment and the neighbouring key check that the save
    // replaces one value and leaves the rest alone.
    store("; kept\n[Other]\nCustomColors=mine\n\n[Settings]\nCustomColors=\"old\"\nMore=1\n");
    start();
    chooser.userEdits = [](std::span<std::uint8_t, 64> custom) {
        custom[0] = 0xFF;
        custom[1] = 0x80;
        custom[2] = 0;
        custom[3] = 0;
    };
    // An answer is needed even though the colour itself doesn't matter: an empty queue would
    // cancel, and the edited colours would not reach the text.
    chooser.answers.push_back(0);
    clickChange();
    ASSERT_TRUE(window->close());
    EXPECT_EQ(unloads, 1);
    // "old" decodes to sixteen black colours; the first one was changed.
    const std::string text = "00FF008000000000" + std::string(60 * 4, '0');
    EXPECT_EQ(readBytes(settingsFile()),
        "; kept\n[Other]\nCustomColors=mine\n\n[Settings]\nCustomColors=\"" + text + "\"\nMore=1\n");
}

TEST_F(CustomColorsWindow, ClosingWithoutAnyDialogWritesTheTextThatWasRead)
{
    start();
    ASSERT_TRUE(window->close());
    EXPECT_EQ(readBytes(settingsFile()), "[Settings]\nCustomColors=\"\"\n");

    // Longer than a read can return: of the 300 digits 254 are read, and closing writes back those
    // 254, so the file is shortened even though no dialog was opened.
    store("[Settings]\nCustomColors=\"" + std::string(300, '1') + "\"\n");
    start();
    ASSERT_TRUE(window->close());
    EXPECT_EQ(readBytes(settingsFile()), "[Settings]\nCustomColors=\"" + std::string(254, '1') + "\"\n");
}

TEST_F(CustomColorsWindow, ExitFromTheMenuWritesNothingEvenAfterAnOk)
{
    start();
    chooser.answers.push_back(0x00FF0000);
    clickChange();
    // The timer fires once exec() is running, so the menu's exit has an event loop to end. The
    // second timer ends a loop that is still running after five seconds with code 1, making a hang
    // a failed check.
    QTimer::singleShot(0, [this] { window->mnu_exit->trigger(); });
    QTimer::singleShot(5000, [] { QCoreApplication::exit(1); });
    EXPECT_EQ(QApplication::exec(), 0);
    window.reset();
    EXPECT_EQ(unloads, 0);
    EXPECT_FALSE(fs::exists(settingsFile()));
}

TEST_F(CustomColorsWindow, AFailedSaveIsToldWithTheFileAndTheReasonAndTheWindowStillCloses)
{
    // The configuration folder is a plain file: no folder can be made in it.
    writeBytes(config.path() / "plain", "x");
    // Overrides the fixture's value of the same variable and has to precede start(). Leaving the
    // test body puts the fixture's value back, before TearDown.
    ScopedEnv broken(SettingsBaseVariable, (config.path() / "plain").string().c_str());
    start();
    ASSERT_TRUE(window->close());
    EXPECT_EQ(unloads, 1);
    EXPECT_FALSE(window->isVisible());
    ASSERT_EQ(dialogs.messages.size(), 1U);
    const QString path = QString::fromStdString((settingsFolderUnder(config.path() / "plain") / "kolri.ini").string());
    EXPECT_TRUE(dialogs.messages[0].prompt.contains(QLatin1Char('"') + path + QLatin1Char('"')))
        << dialogs.messages[0].prompt.toStdString();
    // The system's own words for the reason (Windows words it differently).
    if (SettingsBaseVariable == std::string_view("XDG_CONFIG_HOME")) {
        EXPECT_TRUE(dialogs.messages[0].prompt.contains(QStringLiteral("Not a directory")))
            << dialogs.messages[0].prompt.toStdString();
    }
    EXPECT_EQ(dialogs.messages[0].icon, forms::Dialogs::Icon::Critical);
}

TEST_F(CustomColorsWindow, AReadOnlySettingsFileIsToldAndKeptAsItWas)
{
    store("[Settings]\nCustomColors=\"old\"\n");
    // Read-only for everyone (on Windows the read-only attribute).
    fs::permissions(settingsFile(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    start();
    // After this OK the text to save is no longer "old", so finding "old" in the file at the end
    // shows that the save did not touch it.
    chooser.answers.push_back(0);
    clickChange();
    ASSERT_TRUE(window->close());
    ASSERT_EQ(dialogs.messages.size(), 1U);
    EXPECT_TRUE(dialogs.messages[0].prompt.contains(QString::fromStdString(settingsFile().string())));
    EXPECT_TRUE(dialogs.messages[0].prompt.contains(QStringLiteral("read-only")));
    EXPECT_EQ(readBytes(settingsFile()), "[Settings]\nCustomColors=\"old\"\n");
}

#ifndef _WIN32
// A settings file that is no file (a named pipe, a link to /dev/zero) is told at start-up, when
// the user can still act, not only as the window closes, when the run's colours are lost; the
// start goes on with the default colours and the thing is left as it is.
TEST_F(CustomColorsWindow, ASettingsFileThatIsNoFileIsToldAtStartUp)
{
    for (const char *kind : { "pipe", "device" }) {
        SCOPED_TRACE(kind);
        dialogs.messages.clear();
        fs::create_directories(settingsFile().parent_path());
        // Clears the pipe of the first pass, since neither mkfifo nor create_symlink replaces an
        // existing name.
        fs::remove(settingsFile());
        if (std::string_view(kind) == "pipe")
            ASSERT_EQ(::mkfifo(settingsFile().c_str(), 0600), 0);
        else
            fs::create_symlink("/dev/zero", settingsFile());
        // Opening a pipe without a writer would block, and /dev/zero never ends, so start-up has
        // to notice the kind of file before reading it as text.
        start();
        ASSERT_EQ(dialogs.messages.size(), 1U);
        const std::string told = dialogs.messages[0].prompt.toStdString();
        EXPECT_NE(told.find(settingsFile().string()), std::string::npos) << told;
        EXPECT_NE(told.find("not a regular file"), std::string::npos) << told;
        EXPECT_NE(told.find("custom colors of this session"), std::string::npos) << told;
        EXPECT_EQ(dialogs.messages[0].icon, forms::Dialogs::Icon::Warning);
        EXPECT_TRUE(CustomColorText.empty());
        // Destroyed without close(), so no save is tried. symlink_status below looks at the link
        // itself rather than at the device it points to.
        window.reset();
        EXPECT_EQ(fs::symlink_status(settingsFile()).type(),
            std::string_view(kind) == "pipe" ? fs::file_type::fifo : fs::file_type::symlink);
    }
}

// Another user's settings file, which this user may write: saved as the window closes, and the
// owner that could not be kept is told where a failed save would be (root only: the test acts as
// the other users).
TEST_F(CustomColorsWindow, AnOwnerThatCannotBeKeptIsToldAsTheWindowCloses)
{
    constexpr uid_t Owner = 1234;
    constexpr uid_t Saver = 4321;
    store("[Settings]\nCustomColors=\"old\"\n");
    // The saver needs write access to the folder as well as the file, because putting a new file
    // in the old one's place is a change to the folder.
    for (const fs::path &folder : { config.path(), settingsFile().parent_path() })
        ::chmod(folder.c_str(), 0777);
    if (::chown(settingsFile().c_str(), Owner, Owner) != 0)
        GTEST_SKIP() << "not root: no other user's file can be made";
    ::chmod(settingsFile().c_str(), 0666);
    start();
    {
        // Only the close runs as the other user; the settings were read before, and the block ends
        // ahead of the checks.
        const systemfixtures::ActingAs saver(Saver, Saver);
        if (!saver.why().empty())
            GTEST_SKIP() << saver.why();
        ASSERT_TRUE(window->close());
    }
    EXPECT_EQ(unloads, 1);
    ASSERT_EQ(dialogs.messages.size(), 1U);
    EXPECT_EQ(dialogs.messages[0].prompt.toStdString(),
        "The owner and group of " + settingsFile().string() + " could not be kept: the saved file is now yours.");
    EXPECT_EQ(dialogs.messages[0].icon, forms::Dialogs::Icon::Warning);
    EXPECT_EQ(readBytes(settingsFile()), "[Settings]\nCustomColors=\"old\"\n");
    struct stat st { };
    ASSERT_EQ(::stat(settingsFile().c_str(), &st), 0);
    // Writing into the existing file would have left its owner at 1234. The saver's id shows that
    // a new file took its place, as the message says.
    EXPECT_EQ(st.st_uid, Saver);
}
#endif

} // namespace
