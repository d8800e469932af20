// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "workbench/PaletteFileCommands.h"

#include "../customcolors/TempFolder.h"
#include "FakeDialogs.h"
#include "TestSupport.h"
#include "palette/SnesLevels.h"
#include "savestate/StateFile.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using palette::PaletteFileKind;
using workbench::openPaletteRow;
using workbench::savePaletteRow;

namespace {

const QString Palettes = QStringLiteral(QUILLO_TEST_DATA "/palettes/");

// Answers the questions from queues (empty: cancel) and records what was asked.
class FakeQuestions final : public workbench::PaletteFileQuestions {
public:
    std::optional<std::size_t> chooseRow(QWidget *, const QString &file, const std::vector<ColorValue> &colors) override
    {
        rowFiles << file;
        rowColorCounts.push_back(colors.size());
        return row;
    }
    std::optional<PaletteFileKind> chooseKind(
        QWidget *, const QString &file, const std::vector<PaletteFileKind> &kinds) override
    {
        kindFiles << file;
        offeredKinds = kinds;
        return kind;
    }

    std::optional<std::size_t> row;
    std::optional<PaletteFileKind> kind;
    QStringList rowFiles;
    std::vector<std::size_t> rowColorCounts;
    QStringList kindFiles;
    std::vector<PaletteFileKind> offeredKinds;
};

QString qPath(const std::filesystem::path &path)
{
    return QString::fromStdString(path.string());
}

std::vector<ColorValue> colorsOf(const QString &file)
{
    return palette::readPaletteFile(file.toStdString()).colors;
}

// What an opened row shows with bit replication (as the file's colours are read), and whether
// it holds words: nothing for no row.
struct Opened {
    std::vector<ColorValue> colors;
    bool words = false;
    bool operator==(const Opened &) const = default;
};
std::optional<Opened> opened(const std::optional<palette::RowEntries> &row)
{
    if (!row)
        return std::nullopt;
    Opened o { palette::colorsUnder(*row, palette::builtInCurve(palette::BuiltInCurve::BitReplication)),
        !row->empty() && row->front().isWord() };
    for (const palette::RowEntry &e : *row)
        EXPECT_EQ(e.isWord(), o.words) << "a row of mixed kinds from one file";
    return o;
}

struct OpenCase {
    const char *name;
    QString file; // in tests/data/palettes, or a bare name of `bytes` written to a temporary folder
    std::string bytes;
    std::optional<std::size_t> row; // the chooser's answer
    std::optional<Opened> expected;
    bool rowOffered;
    QString message; // a part of the message box's text; empty: no message box
};

void PrintTo(const OpenCase &c, std::ostream *os)
{
    *os << c.name;
}

class OpenCases : public ::testing::TestWithParam<OpenCase> { };

TEST_P(OpenCases, GiveTheRowOrTellWhyNotNamingTheFile)
{
    const OpenCase &c = GetParam();
    TempFolder dir;
    QString path = Palettes + c.file;
    if (!c.bytes.empty()) {
        writeBytes(dir / c.file.toStdString(), c.bytes);
        path = qPath(dir / c.file.toStdString());
    }
    FakeDialogs dialogs;
    dialogs.openAnswers.push_back(path);
    FakeQuestions questions;
    questions.row = c.row;

    EXPECT_EQ(opened(openPaletteRow(nullptr, dialogs, questions)), c.expected);
    EXPECT_EQ(dialogs.openTitles, QStringList { QStringLiteral("Open Palette") });
    EXPECT_EQ(questions.rowFiles, c.rowOffered ? QStringList { path } : QStringList());
    if (c.message.isEmpty()) {
        EXPECT_TRUE(dialogs.messages.empty());
        return;
    }
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("Open Palette"));
    EXPECT_EQ(dialogs.messages[0].icon, forms::Dialogs::Icon::Warning);
    EXPECT_TRUE(dialogs.messages[0].prompt.startsWith(QStringLiteral("Quillo cannot open the palette file \"")
        + QDir::toNativeSeparators(path) + QStringLiteral("\".\n\n")))
        << dialogs.messages[0].prompt.toStdString();
    EXPECT_TRUE(dialogs.messages[0].prompt.contains(c.message)) << dialogs.messages[0].prompt.toStdString();
}

const std::vector<ColorValue> Cgram = colorsOf(Palettes + QStringLiteral("cgram.bin"));

// Row `row` of a state's colour memory, read by the core's reader (words, shown here by bit
// replication).
std::vector<ColorValue> stateRow(const char *state, std::size_t row)
{
    const savestate::ColorMemoryRead read
        = savestate::readColorMemoryFile(std::string(QUILLO_TEST_DATA "/savestates/") + state, {});
    std::vector<ColorValue> out;
    for (std::size_t i = 16 * row; read && i < 16 * row + 16; ++i)
        out.push_back(palette::colorOf((*read.words)[i]));
    return out;
}

INSTANTIATE_TEST_SUITE_P(PaletteFileCommands, OpenCases,
    ::testing::Values(OpenCase { "ARowOfEightOpensWithoutAQuestion", QStringLiteral("row.gpl"), {}, std::nullopt,
                          Opened { colorsOf(Palettes + QStringLiteral("row.gpl")) }, false, {} },
        // The console's words stay words in the row.
        OpenCase { "AColorMemoryOffersItsRowsOfWords", QStringLiteral("cgram.bin"), {}, 15,
            Opened { std::vector<ColorValue>(Cgram.begin() + 240, Cgram.end()), true }, true, {} },
        OpenCase { "BinaryJunkAfterAGimpSignature", QStringLiteral("junk.gpl"),
            "GIMP Palette\n" + std::string(17 * 6, '\0'), std::nullopt, std::nullopt, false,
            QStringLiteral("NUL byte") },
        OpenCase { "CancellingTheRowChoiceOpensNothing", QStringLiteral("gradient.pal"), {}, std::nullopt, std::nullopt,
            true, {} },
        OpenCase { "ABrokenFileIsToldWhatIsWrong", QStringLiteral("cut.pal"), "JASC-PAL\r\n0100\r\n16\r\n1 2 3\r\n",
            std::nullopt, std::nullopt, false, QStringLiteral("says it holds 16 colors, but it ends after 1") },
        OpenCase { "AMissingFile", QStringLiteral("missing.gpl"), {}, std::nullopt, std::nullopt, false,
            QStringLiteral("does not exist") },
        OpenCase { "AnEmulatorsStateOffersTheRowsOfItsColorMemory", QStringLiteral("../savestates/mednafen-faust.mc0"),
            {}, 3, Opened { stateRow("mednafen-faust.mc0", 3), true }, true, {} },
        OpenCase { "AStateWhoseLayoutNeedsItsRomIsToldSo", QStringLiteral("../savestates/retroarch-mercury-sram.state"),
            {}, 3, std::nullopt, false, QStringLiteral("read it together with its ROM") },
        OpenCase { "ADamagedStateIsToldWhatIsWrong", QStringLiteral("cut.mc0"), std::string("MDFNSVST", 8) + "12345678",
            std::nullopt, std::nullopt, false, QStringLiteral("cut short inside its header") }),
    [](const auto &param) { return std::string(param.param.name); });

TEST(PaletteFileCommands, OpenOffersEveryRowOfALongPaletteAndTakesThePartialLastOne)
{
    TempFolder dir;
    std::string gimp = "GIMP Palette\n";
    for (int i = 0; i < 17; ++i)
        gimp += std::to_string(i) + " 0 0\n";
    writeBytes(dir / "17.gpl", gimp);
    FakeDialogs dialogs;
    dialogs.openAnswers.push_back(qPath(dir / "17.gpl"));
    FakeQuestions questions;
    questions.row = 1;
    EXPECT_EQ(opened(openPaletteRow(nullptr, dialogs, questions)), Opened { { 16 } });
    EXPECT_EQ(questions.rowColorCounts, std::vector<std::size_t> { 17 });
}

TEST(PaletteFileCommands, ACancelledOpenDialogAsksAndTellsNothing)
{
    FakeDialogs dialogs;
    FakeQuestions questions;
    EXPECT_EQ(openPaletteRow(nullptr, dialogs, questions), std::nullopt);
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_TRUE(questions.rowFiles.isEmpty());
    EXPECT_TRUE(dialogs.openFilters.constFirst().contains(QStringLiteral("*.gpl;*.pal;*.act;*.bin")));
}

const std::vector<ColorValue> Row = { 0xFFFFFF, 0x636363, 0x123456 };

struct SaveCase {
    const char *name;
    const char *file;
    std::optional<PaletteFileKind> answer; // to the .pal question
    std::optional<PaletteFileKind> written; // nothing: no file written
    bool kindAsked;
};

void PrintTo(const SaveCase &c, std::ostream *os)
{
    *os << c.name;
}

class SaveCases : public ::testing::TestWithParam<SaveCase> { };

TEST_P(SaveCases, WriteTheKindTheNameSays)
{
    const SaveCase &c = GetParam();
    TempFolder dir;
    const QString path = qPath(dir / c.file);
    FakeDialogs dialogs;
    dialogs.saveAnswers.push_back(path);
    FakeQuestions questions;
    questions.kind = c.answer;

    const std::optional<QString> saved = savePaletteRow(nullptr, dialogs, Row, questions);
    EXPECT_EQ(dialogs.saveTitles, QStringList { QStringLiteral("Save Palette As") });
    EXPECT_EQ(questions.kindFiles, c.kindAsked ? QStringList { path } : QStringList());
    if (c.kindAsked) {
        EXPECT_EQ(questions.offeredKinds, (std::vector { PaletteFileKind::Jasc, PaletteFileKind::RawRgb }));
    }
    if (!c.written) {
        EXPECT_EQ(saved, std::nullopt);
        EXPECT_FALSE(std::filesystem::exists(dir / c.file));
        return;
    }
    EXPECT_EQ(saved, path);
    EXPECT_TRUE(dialogs.messages.empty());
    const std::string base = std::filesystem::path(c.file).stem().string();
    EXPECT_EQ(readBytes(dir / c.file), palette::paletteFileBytes(*c.written, Row, base));
    // Nothing but the file itself is left in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

INSTANTIATE_TEST_SUITE_P(PaletteFileCommands, SaveCases,
    ::testing::Values(SaveCase { "Gimp", "hero.gpl", std::nullopt, PaletteFileKind::Gimp, false },
        SaveCase { "AdobeColorTable", "hero.ACT", std::nullopt, PaletteFileKind::AdobeColorTable, false },
        SaveCase { "SnesWords", "hero.bin", std::nullopt, PaletteFileKind::SnesWords, false },
        SaveCase { "PalAsJasc", "hero.pal", PaletteFileKind::Jasc, PaletteFileKind::Jasc, true },
        SaveCase { "PalAsRawRgb", "hero.pal", PaletteFileKind::RawRgb, PaletteFileKind::RawRgb, true },
        SaveCase { "PalQuestionCancelled", "hero.pal", std::nullopt, std::nullopt, true }),
    [](const auto &param) { return std::string(param.param.name); });

TEST(PaletteFileCommands, SaveReplacesAnEarlierFileWhole)
{
    TempFolder dir;
    writeBytes(dir / "hero.bin", std::string(512, 'x'));
    FakeDialogs dialogs;
    dialogs.saveAnswers.push_back(qPath(dir / "hero.bin"));
    FakeQuestions questions;
    ASSERT_TRUE(savePaletteRow(nullptr, dialogs, Row, questions));
    EXPECT_EQ(readBytes(dir / "hero.bin"), palette::paletteFileBytes(PaletteFileKind::SnesWords, Row, ""));
}

struct RefusedSave {
    const char *name;
    std::vector<ColorValue> colors;
    std::string file; // under the temporary folder; empty: the Save dialog is cancelled
    bool dialogShown;
    QString message; // a part of the message; empty: none
};

TEST(PaletteFileCommands, SavesThatCannotBeAreToldNamingTheFileAndLeaveWhatWasThere)
{
    TempFolder dir;
    std::filesystem::create_directory(dir / "folder.gpl");
    const std::vector<RefusedSave> cases = {
        { "EmptyRow", {}, "x.gpl", false, QStringLiteral("The row holds no colors to save.") },
        { "Cancelled", Row, "", true, {} },
        { "NoKnownSuffix", Row, "hero", true,
            QStringLiteral("\".\n\nIts name should end in .gpl (GIMP palette), .pal (JASC or raw RGB palette)") },
        { "MissingFolder", Row, "missing/hero.gpl", true, QStringLiteral("\".\n\n") },
        { "ADirectoryOfThatName", Row, "folder.gpl", true, QStringLiteral("\".\n\n") },
    };
    for (const RefusedSave &c : cases) {
        SCOPED_TRACE(c.name);
        FakeDialogs dialogs;
        const QString path = qPath(dir / c.file);
        if (!c.file.empty())
            dialogs.saveAnswers.push_back(path);
        FakeQuestions questions;
        EXPECT_EQ(savePaletteRow(nullptr, dialogs, c.colors, questions), std::nullopt);
        EXPECT_EQ(dialogs.saveTitles.size(), c.dialogShown ? 1 : 0);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(dialogs.messages.empty());
            continue;
        }
        ASSERT_EQ(dialogs.messages.size(), 1u);
        const FakeDialogs::Message &m = dialogs.messages[0];
        EXPECT_EQ(m.title, QStringLiteral("Save Palette As"));
        EXPECT_TRUE(m.prompt.contains(c.message)) << m.prompt.toStdString();
        if (c.dialogShown) {
            // The file as the system names it (backslashes on Windows).
            EXPECT_TRUE(m.prompt.startsWith(
                QStringLiteral("Quillo could not save the palette file \"") + QDir::toNativeSeparators(path)))
                << m.prompt.toStdString();
        }
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir / "folder.gpl"));
    EXPECT_TRUE(std::filesystem::is_empty(dir / "folder.gpl"));
    // Neither the file nor a temporary one beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

// The real questions, answered as a user would.
TEST(PaletteFileQuestions, TheRowChooserListsEachRowAndGivesTheOneChosen)
{
    std::vector<ColorValue> colors(40, 0x0000FF);
    workbench::QtPaletteFileQuestions questions;
    QStringList seen;
    whenModalOpens(QStringLiteral("paletteRowChooser"), [&](QWidget *dialog) {
        auto *rows = dialog->findChild<QListWidget *>(QStringLiteral("rows"));
        for (int i = 0; i < rows->count(); ++i)
            seen << rows->item(i)->text();
        rows->setCurrentRow(2);
        QTest::mouseClick(dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Open), Qt::LeftButton);
    });
    EXPECT_EQ(questions.chooseRow(nullptr, QStringLiteral("/tmp/long.gpl"), colors), 2u);
    EXPECT_EQ(seen,
        (QStringList { QStringLiteral("Row 0: colors 0 to 15"), QStringLiteral("Row 1: colors 16 to 31"),
            QStringLiteral("Row 2: colors 32 to 39") }));

    whenModalOpens(
        QStringLiteral("paletteRowChooser"), [](QWidget *dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
    EXPECT_EQ(questions.chooseRow(nullptr, QStringLiteral("/tmp/long.gpl"), colors), std::nullopt);
}

TEST(PaletteFileQuestions, TheKindQuestionOffersAButtonAKindAndCancel)
{
    workbench::QtPaletteFileQuestions questions;
    const std::vector kinds = { PaletteFileKind::Jasc, PaletteFileKind::RawRgb };
    for (const auto &[caption, expected] : std::vector<std::pair<QString, std::optional<PaletteFileKind>>> {
             { QStringLiteral("JASC Palette (Text)"), PaletteFileKind::Jasc },
             { QStringLiteral("Raw RGB (768 Bytes)"), PaletteFileKind::RawRgb },
             { QStringLiteral("Cancel"), std::nullopt } }) {
        QString text;
        whenModalOpens(QStringLiteral("paletteKindQuestion"), [&, caption = caption](QWidget *widget) {
            auto *box = qobject_cast<QMessageBox *>(widget);
            text = box->text();
            for (QAbstractButton *button : box->buttons())
                if (button->text() == caption)
                    button->click();
        });
        EXPECT_EQ(questions.chooseKind(nullptr, QStringLiteral("/tmp/hero.pal"), kinds), expected)
            << caption.toStdString();
        EXPECT_EQ(text, QStringLiteral("Which kind of palette should \"hero.pal\" be?"));
    }
}

} // namespace
