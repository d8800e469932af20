// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
// The workbench's files where the disk is full or the row file is no regular file: a small disk
// of the test's own (tmpfs in a private mount namespace), folders, named pipes and links to
// devices. Windows has the folders; the rest stands on POSIX alone.
#include "WorkbenchFixture.h"

#include "../customcolors/TempFolder.h"
#include "palette/PaletteFiles.h"
#include "workbench/PaletteFileCommands.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <thread>

#ifndef _WIN32
#include "../support/SystemFixtures.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

using Colors = std::vector<ColorValue>;

class Workbench : public WorkbenchFixture { };

// What is no regular file where the row file should be is not read at all (a folder cannot be,
// a named pipe would wait for a writer, a link to /dev/zero fill the memory): it is set aside
// and told.
TEST_F(Workbench, ARowFileThatIsNoRegularFileIsSetAsideUnread)
{
#ifdef _WIN32
    const auto kinds = { "folder" };
#else
    const auto kinds = { "folder", "pipe", "zero" };
#endif
    for (const char *kind : kinds) {
        SCOPED_TRACE(kind);
        window.reset();
        dialogs.messages.clear();
        QFile::remove(rowPath());
        QDir(rowPath() + QStringLiteral(".damaged")).removeRecursively();
        QFile::remove(rowPath() + QStringLiteral(".damaged"));
        QDir().mkpath(QFileInfo(rowPath()).absolutePath());
        std::atomic<bool> opened { false };
        std::thread writer;
        if (std::string_view(kind) == "folder") {
            ASSERT_TRUE(QDir().mkpath(rowPath()));
        }
#ifndef _WIN32
        const QByteArray native = QFile::encodeName(rowPath());
        if (std::string_view(kind) == "pipe") {
            ASSERT_EQ(::mkfifo(native.constData(), 0600), 0);
        } else if (std::string_view(kind) == "zero") {
            ASSERT_EQ(::symlink("/dev/zero", native.constData()), 0);
        }
        // Should the window wait for a writer, one comes after a while, so that the test ends.
        writer = std::thread([&] {
            for (int i = 0; i < 50 && !opened; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (!opened) {
                const int fd = ::open(native.constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0)
                    ::close(fd);
            }
        });
#endif
        const auto started = std::chrono::steady_clock::now();
        open();
        opened = true;
        if (writer.joinable())
            writer.join();
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(4)) << "the window waited";
        EXPECT_TRUE(row().empty());
        window->tellLoadProblem(nullptr);
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_TRUE(dialogs.messages[0].prompt.contains(QStringLiteral("It is not a regular file.")))
            << dialogs.messages[0].prompt.toStdString();
        add({ rgb(4, 4, 4) });
        EXPECT_EQ(fileText(rowPath()), QByteArray("Quillo palette row 1\n040404\n"));
    }
}

#ifndef _WIN32
// A full disk: the saved row stays whole (it became an empty file, and the next start lost it)
// and the user is told.
TEST_F(Workbench, AFullDiskLeavesTheSavedRowWholeAndIsTold)
{
    const QString disk = folder.filePath(QStringLiteral("disk"));
    const systemfixtures::SmallDisk small(disk.toStdString(), "8k");
    if (!small.why().empty())
        GTEST_SKIP() << small.why();
    const QString path = disk + QStringLiteral("/palette-row.txt");
    window = std::make_unique<workbench::WorkbenchWindow>(host, dialogs, workbench::RowStore(path));
    add({ rgb(1, 1, 1) });
    const QByteArray saved = fileText(path);
    ASSERT_EQ(saved, QByteArray("Quillo palette row 1\n010101\n"));
    writeFile(disk + QStringLiteral("/filler"), QByteArray(8 * 1024, 'f'));
    add({ rgb(2, 2, 2) });
    EXPECT_EQ(fileText(path), saved);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].prompt.contains(QStringLiteral("The disk is full")))
        << dialogs.messages[0].prompt.toStdString();
    // The next start.
    window = std::make_unique<workbench::WorkbenchWindow>(host, dialogs, workbench::RowStore(path));
    EXPECT_EQ(row(), (Colors { rgb(1, 1, 1) }));
}

// A full disk: the earlier palette stays whole (it became an empty file when the failed write
// went unseen), and the user is told why.
TEST(PaletteFileOnDisk, AFullDiskLeavesTheEarlierFileWholeAndIsTold)
{
    TempFolder dir;
    const auto disk = dir / "disk";
    const systemfixtures::SmallDisk small(disk, "16k");
    if (!small.why().empty())
        GTEST_SKIP() << small.why();
    const std::vector<ColorValue> three { 1, 2, 3 };
    const std::string earlier = *palette::paletteFileBytes(palette::PaletteFileKind::Gimp, three, "hero");
    writeBytes(disk / "hero.gpl", earlier);
    writeBytes(disk / "filler", std::string(16 * 1024, 'f'));
    const std::vector<ColorValue> many(256, 0x123456);
    FakeDialogs dialogs;
    dialogs.saveAnswers.push_back(QString::fromStdString((disk / "hero.gpl").string()));
    EXPECT_EQ(workbench::savePaletteRow(nullptr, dialogs, many), std::nullopt);
    EXPECT_EQ(readBytes(disk / "hero.gpl"), earlier);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].prompt.contains(QStringLiteral("The disk is full")))
        << dialogs.messages[0].prompt.toStdString();
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(disk), {}), 2) << "a temporary was left";
}
#else
TEST(WorkbenchFilesOnPosix, AreNotRunOnWindows)
{
    GTEST_SKIP() << "these cases stand on POSIX alone (tmpfs in a private mount namespace, named pipes, links to "
                    "devices): a full disk under the row and under a palette file, a pipe and /dev/zero as the row";
}
#endif

} // namespace
