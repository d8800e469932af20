// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include <QScrollArea>

namespace forms {

// A page of controls in a view that scrolls where its window is smaller than the page asks (a
// small screen, a large scale factor). The page always has the room its layout asks for, the
// height for its width included, so that no control is squeezed over another; the view asks
// its own layout for the page's whole size, and needs no more than a few lines of it, so that
// a page that grows (a longer text, a list filled) scrolls rather than grows the window.
class ScrolledPage final : public QScrollArea {
    Q_OBJECT
public:
    // Takes `page` as its own.
    explicit ScrolledPage(QWidget *page, QWidget *parent = nullptr);

    QWidget *page() const { return widget(); }

    // The page's size as its layout asks, as tall as the page needs at any width it may be
    // given: the page without scroll bars.
    QSize sizeHint() const override;
    // As wide as the page's least width beside a vertical scroll bar; a few lines high.
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace forms
