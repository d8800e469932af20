// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include "forms/PanelLook.h"

#include <QTextLayout>
#include <QWidget>

namespace forms {

// A few lines of plain text wrapped at the widget's width, for a line that changes often (the
// colour under a picking eyedropper): a new text repaints this widget alone, and asks the
// window's layout again only when it takes more lines than it has. At its width it keeps the
// room of the most lines it has shown there, so that what stands below it does not jump up and
// down from one colour to the next. A label asks the layout at every change, which lays out its
// rich text several times over. It is opaque (a BoxBackdrop): a repaint of it paints none of
// the widgets it stands in.
class WrappedText final : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)
public:
    explicit WrappedText(QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // The text laid out at `width`; its number of lines.
    int layOut(int width) const;

    QString m_text;
    mutable QTextLayout m_layout;
    mutable int m_laidOutAt = -1;
    mutable int m_lines = 0;
    // The most lines shown at the width the widget has.
    int m_keptLines = 0;
    BoxBackdrop m_backdrop;
};

} // namespace forms
