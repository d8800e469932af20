// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "forms/ScrolledPage.h"

#include "TestSupport.h"

#include <QLayout>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <algorithm>
#include <gtest/gtest.h>

using forms::ScrolledPage;

namespace {

// Lines of swatches that wrap: the narrower, the taller, as the row's strip.
class Lines final : public QWidget {
public:
    Lines()
    {
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return std::max(100, 60000 / std::max(width, 1)); }
    QSize sizeHint() const override { return { 400, 100 }; }
    QSize minimumSizeHint() const override { return { 200, 200 }; }
};

// A page of the lines with ten buttons below them, as the row's page stands.
struct Page {
    QWidget *widget = new QWidget;
    Lines *lines = new Lines;
    std::vector<QPushButton *> buttons;
    Page()
    {
        auto *layout = new QVBoxLayout(widget);
        layout->addWidget(lines);
        for (int k = 0; k < 10; ++k) {
            buttons.push_back(new QPushButton(QStringLiteral("Button %1").arg(k)));
            layout->addWidget(buttons.back());
        }
        layout->addStretch();
    }
    // The lines have the height their width needs, and the first button stands below them.
    void expectLaidOut() const
    {
        EXPECT_EQ(lines->height(), lines->heightForWidth(lines->width())) << lines->width();
        EXPECT_GE(buttons.front()->y(), lines->geometry().bottom());
        EXPECT_EQ(widget->layout()->geometry(), widget->rect());
    }
};

} // namespace

// Smaller than the page asks, the view scrolls it, the page laid out at the height its width
// needs; at the size the view asks for it shows the page whole, and at its least size it needs
// a few lines of it but the page's whole width.
TEST(ScrolledPage, GivesThePageTheHeightForItsWidthAndAsksForThePageWhole)
{
    Page page;
    ScrolledPage view(page.widget);
    view.resize(250, 120);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    processEventsFor(20);
    EXPECT_TRUE(view.verticalScrollBar()->isVisible());
    page.expectLaidOut();
    EXPECT_EQ(page.lines->height(), 60000 / page.lines->width());

    view.resize(view.sizeHint());
    processEventsFor(20);
    EXPECT_FALSE(view.verticalScrollBar()->isVisible());
    EXPECT_FALSE(view.horizontalScrollBar()->isVisible());
    page.expectLaidOut();

    view.resize(view.minimumSizeHint());
    processEventsFor(20);
    EXPECT_LT(view.height(), page.widget->minimumSizeHint().height());
    EXPECT_TRUE(view.verticalScrollBar()->isVisible());
    EXPECT_FALSE(view.horizontalScrollBar()->isVisible());
    page.expectLaidOut();
}
