// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "forms/ScrolledPage.h"

#include <QCoreApplication>
#include <QResizeEvent>
#include <QScrollBar>
#include <algorithm>

namespace forms {

namespace {

// The lines of text a page keeps in sight, at least, before the window stops shrinking.
constexpr int LeastLines = 8;

// The least size a layout gives `w`: its own minimum where it has one, else its hint.
// (QLayout::closestAcceptableSize is no help here: for a page of heights for widths its answer
// follows the page's current size.)
QSize leastSizeOf(const QWidget *w)
{
    QSize least = w->minimumSizeHint();
    if (w->minimumWidth() > 0)
        least.setWidth(w->minimumWidth());
    if (w->minimumHeight() > 0)
        least.setHeight(w->minimumHeight());
    return least.expandedTo(QSize(0, 0));
}

} // namespace

ScrolledPage::ScrolledPage(QWidget *page, QWidget *parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    // No stop of the Tab key's own: the page's controls take the focus, and the view scrolls
    // to the one that has it.
    setFocusPolicy(Qt::NoFocus);
    setWidgetResizable(true);
    setWidget(page);
    // The page's own background, not the view's.
    viewport()->setBackgroundRole(page->backgroundRole());
}

QSize ScrolledPage::sizeHint() const
{
    const QWidget *p = page();
    if (!p)
        return QScrollArea::sizeHint();
    const QSize least = leastSizeOf(p);
    QSize size = p->sizeHint().expandedTo(least);
    // The window may give the page less width than it asks (the room beside another window)
    // and none of its layouts asks for heights for widths: the height is the one the page
    // needs at its least width, the most it needs at any.
    if (p->hasHeightForWidth())
        size.setHeight(std::max({ size.height(), p->heightForWidth(size.width()), p->heightForWidth(least.width()) }));
    const int frame = 2 * frameWidth();
    return size + QSize(frame, frame);
}

QSize ScrolledPage::minimumSizeHint() const
{
    const QWidget *p = page();
    if (!p)
        return QScrollArea::minimumSizeHint();
    const QSize least = leastSizeOf(p);
    const int frame = 2 * frameWidth();
    const int bar = verticalScrollBar()->sizeHint().width();
    const int lines = LeastLines * fontMetrics().lineSpacing();
    return { least.width() + bar + frame,
        std::max(QScrollArea::minimumSizeHint().height(), std::min(least.height(), lines) + frame) };
}

bool ScrolledPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != widget() || event->type() != QEvent::Resize)
        return QScrollArea::eventFilter(watched, event);
    // The view answers the page's resize (its scroll bars come or go), which may size the page
    // again within it. Where this resize was one kept for the page's showing, Qt drops the
    // one made meanwhile, and the page's layout would keep the size before: it is sent again.
    const QSize size = static_cast<QResizeEvent *>(event)->size();
    const bool filtered = QScrollArea::eventFilter(watched, event);
    if (widget()->size() != size) {
        QResizeEvent again(widget()->size(), size);
        QCoreApplication::sendEvent(widget(), &again);
    }
    return filtered;
}

} // namespace forms
