// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
// Qt's real Open dialog under a real X server and window manager, driven with real keys: a
// typed name that names no file comes back to the program, which tells it in its failure box.
#include "TestSupport.h"
#include "app/frmColorRef.h"
#include "forms/Dialogs.h"
#include "forms/ImageControl.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QFileDialog>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

template <typename Dialog> Dialog *activeDialog()
{
    auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
    return dialog && dialog->isActiveWindow() ? dialog : nullptr;
}

// Acts on the modal dialogs as they come, one step after another, from a timer: each step
// runs on every tick until it returns true. Nothing here waits inside a tick, so a dialog's
// exec() can return between two steps. Once the time is up, every dialog still open is
// rejected, so that a test whose dialogs do not come as expected ends all the same.
class DialogSteps final {
public:
    DialogSteps(std::vector<std::function<bool()>> steps, int timeoutMs = 15000)
        : m_steps(std::move(steps)), m_deadline(stretchedMs(timeoutMs))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
        m_timer.start(20);
    }
    bool finished() const { return m_next == m_steps.size(); }

private:
    void tick()
    {
        if (finished())
            return;
        if (m_steps[m_next]())
            ++m_next;
        else if (m_deadline.hasExpired())
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                dialog->reject();
    }

    std::vector<std::function<bool()>> m_steps;
    std::size_t m_next = 0;
    QDeadlineTimer m_deadline;
    QTimer m_timer;
};

struct Box {
    bool shown = false;
    QString prompt;
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// Types `name` into the Open dialog and presses Return.
std::function<bool()> typeIntoTheOpenDialog(const QString &name)
{
    return [name] {
        if (!activeDialog<QFileDialog>())
            return false;
        typeText(name);
        pressKeys({ QStringLiteral("Return") });
        return true;
    };
}

// Records the program's failure box and answers it with Return.
std::function<bool()> answerTheFailureBox(Box &box)
{
    return [&box] {
        auto *b = activeDialog<QMessageBox>();
        if (!b || !b->windowTitle().startsWith(QStringLiteral("Err number")))
            return false;
        box = { true, b->text(), b->windowTitle(), b->icon() };
        pressKeys({ QStringLiteral("Return") });
        return true;
    };
}

class OpenDialog : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        services.dialogs = &dialogs;
        window = std::make_unique<frmColorRef>(services);
    }
    void TearDown() override { window.reset(); }

    QTemporaryDir folder;
    forms::QtDialogs dialogs;
    Services services;
    std::unique_ptr<frmColorRef> window;
};

TEST_P(OpenDialog, ATypedNameOfAMissingFileGivesTheFailureBox)
{
    const bool atStartUp = GetParam();
    const QString missing = folder.path() + QStringLiteral("/no such picture.png");
    Box box;
    if (atStartUp) {
        DialogSteps steps({ typeIntoTheOpenDialog(missing), answerTheFailureBox(box) });
        window->Load();
        waitUntil([&] { return QApplication::activeModalWidget() == nullptr; });
    } else {
        DialogSteps cancel({ [] {
            if (!activeDialog<QFileDialog>())
                return false;
            pressKeys({ QStringLiteral("Escape") });
            return true;
        } });
        window->Load();
        window->showCentred();
        ASSERT_TRUE(waitUntil([this] { return window->isActiveWindow(); }));
        DialogSteps steps({ typeIntoTheOpenDialog(missing), answerTheFailureBox(box) });
        // The menu command, from the event loop as a menu click runs it.
        QTimer::singleShot(0, window->mnu_picture, &QAction::trigger);
        waitUntil([&] { return steps.finished(); }, 20000);
        waitUntil([&] { return QApplication::activeModalWidget() == nullptr; });
    }
    ASSERT_TRUE(box.shown) << "no failure box after the typed name";
    EXPECT_EQ(box.prompt, QStringLiteral("Cannot use the image file ") + missing);
    EXPECT_EQ(box.title, QStringLiteral("Err number 53"));
    EXPECT_EQ(box.icon, QMessageBox::Information);
    EXPECT_EQ(window->CommonDialog1.FileName, missing);
    EXPECT_FALSE(window->Image1->Enabled());
}

INSTANTIATE_TEST_SUITE_P(From, OpenDialog, ::testing::Values(true, false),
    [](const auto &p) { return p.param ? std::string("TheStartUp") : std::string("TheMenu"); });

} // namespace
