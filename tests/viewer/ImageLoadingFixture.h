// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include "FakeDialogs.h"
#include "LoaderTestFiles.h"
#include "TestSupport.h"
#include "app/frmColorRef.h"
#include "forms/Controls.h"
#include "forms/ImageControl.h"

#include <QAction>
#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

// The window as main() makes it, with fake dialogs, a folder for picture files, and a look at
// everything of the viewer that a load changes.

inline QByteArray pngOf(int w, int h, QRgb colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    // A few distinct pixels, so that two pictures of one size still differ.
    image.setPixel(0, 0, qRgb(1, 2, 3));
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
}

// Everything of the viewer that a failed load must leave alone.
struct Viewer {
    QImage picture;
    qint64 pictureKey;
    float width, height, left, top;
    bool stretch, enabled;
    int hValue, hMin, hMax;
    bool hEnabled;
    int vValue, vMin, vMax;
    bool vEnabled;
    int zoomLevel;

    bool operator==(const Viewer &) const = default;
};

inline std::ostream &operator<<(std::ostream &os, const Viewer &v)
{
    return os << "picture " << v.picture.width() << " x " << v.picture.height() << " key " << v.pictureKey << ", shown "
              << v.width << " x " << v.height << " at " << v.left << ", " << v.top << (v.stretch ? " stretched" : "")
              << (v.enabled ? " enabled" : " disabled") << "; H " << v.hValue << " in " << v.hMin << ".." << v.hMax
              << (v.hEnabled ? " on" : " off") << "; V " << v.vValue << " in " << v.vMin << ".." << v.vMax
              << (v.vEnabled ? " on" : " off") << "; zoom " << v.zoomLevel;
}

// The viewer as a load from a file leaves it: `size` at its natural size, both Values 1.
inline void expectFreshlyLoaded(const Viewer &v, QSize size)
{
    EXPECT_EQ(v.picture.size(), size);
    EXPECT_EQ(v.width, static_cast<float>(size.width()));
    EXPECT_EQ(v.height, static_cast<float>(size.height()));
    EXPECT_TRUE(v.stretch);
    EXPECT_TRUE(v.enabled);
    EXPECT_EQ(v.hValue, 1);
    EXPECT_EQ(v.vValue, 1);
    EXPECT_EQ(v.zoomLevel, 0);
}

class ImageLoading : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        setMode(dir.path(), 0755);
        services.dialogs = &dialogs;
        window = std::make_unique<frmColorRef>(services);
    }
    void TearDown() override { window.reset(); }

public:
    QString file(const QString &name, const QByteArray &data)
    {
        const QString path = dir.path() + QLatin1Char('/') + name;
        EXPECT_TRUE(writeFile(path, data));
        return path;
    }

protected:
    // Starts the program as main() does, answering the start-up Open dialog.
    void start(std::optional<QString> answer)
    {
        dialogs.openAnswers.push_back(answer);
        window->Load();
        window->showCentred();
    }

    // Started as `quillo path` starts it: the file stands for the start-up dialog's choice.
    void startWithFile(const QString &path)
    {
        window->Load(path);
        window->showCentred();
    }

    // File > Open Image File, answered.
    void openFromMenu(std::optional<QString> answer)
    {
        dialogs.openAnswers.push_back(answer);
        window->mnu_picture->trigger();
    }

    // A 400 x 350 picture, opened, zoomed in twice and scrolled, as a user leaves it.
    void openZoomedAndScrolled()
    {
        start(file(QStringLiteral("earlier.png"), pngOf(400, 350, qRgb(200, 100, 50))));
        ASSERT_TRUE(window->Image1->Enabled());
        window->Image1_MouseDown(forms::LeftButton, 0, 120, 90);
        window->Image1_MouseDown(forms::LeftButton, 0, 60, 30);
        window->HScroll1->setValue16(17);
        window->VScroll1->setValue16(23);
        ASSERT_EQ(window->ZoomLevel, 2);
        dialogs.messages.clear();
    }

    Viewer viewer() const
    {
        const frmColorRef &f = *window;
        return { f.Image1->Picture(), f.Image1->Picture().cacheKey(), f.Image1->Width(), f.Image1->Height(),
            f.Image1->Left(), f.Image1->Top(), f.Image1->Stretch(), f.Image1->Enabled(), f.HScroll1->Value(),
            f.HScroll1->Min(), f.HScroll1->Max(), f.HScroll1->isEnabled(), f.VScroll1->Value(), f.VScroll1->Min(),
            f.VScroll1->Max(), f.VScroll1->isEnabled(), f.ZoomLevel };
    }

    // The failure box for the file at `path`.
    void expectOneMessage(const QString &path, int number)
    {
        expectOneBox(QStringLiteral("Cannot use the image file ") + path, number);
    }
    void expectOneBox(const QString &prompt, int number)
    {
        ASSERT_EQ(dialogs.messages.size(), 1u) << prompt;
        EXPECT_EQ(dialogs.messages[0].prompt, prompt);
        EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("Err number ") + QString::number(number));
        EXPECT_EQ(dialogs.messages[0].icon, forms::Dialogs::Icon::Information);
    }

    TestFolder dir;
    FakeDialogs dialogs;
    Services services;
    std::unique_ptr<frmColorRef> window;
};
