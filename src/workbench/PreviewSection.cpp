// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "workbench/PreviewSection.h"

#include "forms/Dialogs.h"
#include "viewer/PictureExport.h"
#include "viewer/PicturePixels.h"
#include "workbench/Teller.h"
#include "workbench/ZoomedImage.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace workbench {

namespace {

// Keeps a scanned picture in two copies, one untouched and one redrawn from the ROM's present
// words, and shows either. A new scan or a changed tick rebuilds the link between pixels and ROM
// places and draws the whole picture; an edit of the ROM reuses that link and repaints only the
// box that differs. List row, hit and stored words share one index, so they are filled and cleared
// together. Ticks set by code are marked with m_filling, so that they do not count as the user's.
const QString ExportTitle = QStringLiteral("Export Preview");

// The box's right and bottom lie one past its last pixel, so plain differences give the size: left
// 8 and right 12 make a width of 4.
QRect rectOf(const gfx::PixelBox &box)
{
    if (box.empty())
        return {};
    return QRect(static_cast<int>(box.left), static_cast<int>(box.top), static_cast<int>(box.right - box.left),
        static_cast<int>(box.bottom - box.top));
}

} // namespace

PreviewSection::PreviewSection(forms::Dialogs &dialogs, CurrentBytes current, QWidget *parent)
    : QWidget(parent), m_dialogs(dialogs), m_current(std::move(current))
{
    m_beforeAfter = new QAction(QStringLiteral("&Before/After"), this);
    m_beforeAfter->setObjectName(QStringLiteral("actionPreviewBeforeAfter"));
    m_beforeAfter->setShortcut(QKeySequence(Qt::Key_F6));
    m_beforeAfter->setToolTip(QStringLiteral("Show the picture as it was, or as the ROM's words draw it now (F6)"));
    connect(m_beforeAfter, &QAction::triggered, this, [this] { setShowingBefore(!m_showingBefore); });
    addAction(m_beforeAfter);
    m_export = new QAction(QStringLiteral("Export Pre&view..."), this);
    m_export->setObjectName(QStringLiteral("actionExportPreview"));
    connect(m_export, &QAction::triggered, this, &PreviewSection::exportPreview);

    auto *layout = new QVBoxLayout(this);
    auto *controls = new QHBoxLayout;
    m_beforeAfterButton = new QPushButton(QStringLiteral("Before"), this);
    m_beforeAfterButton->setCheckable(true);
    m_beforeAfterButton->setToolTip(m_beforeAfter->toolTip());
    // The button passes its new checked state while the action flips the stored one. Both end in
    // setShowingBefore, whose setChecked does not emit clicked, so neither calls back into the
    // other.
    connect(m_beforeAfterButton, &QPushButton::clicked, this, [this](bool on) { setShowingBefore(on); });
    controls->addWidget(m_beforeAfterButton);
    auto *zoomLabel = new QLabel(QStringLiteral("&Zoom:"), this);
    m_zoomBox = new QComboBox(this);
    m_zoomBox->addItem(QStringLiteral("Fit"), 0);
    for (int z = 1; z <= 4; ++z)
        m_zoomBox->addItem(QStringLiteral("%1x").arg(z), z);
    zoomLabel->setBuddy(m_zoomBox);
    // Connected only after the items are in: adding the first one changes the current index, and
    // setZoom would then use m_view before it is built.
    connect(m_zoomBox, &QComboBox::currentIndexChanged, this, [this] { setZoom(m_zoomBox->currentData().toInt()); });
    controls->addWidget(zoomLabel);
    controls->addWidget(m_zoomBox);
    auto *exportButton = new QPushButton(QStringLiteral("Export..."), this);
    connect(exportButton, &QPushButton::clicked, m_export, &QAction::trigger);
    controls->addWidget(exportButton);
    controls->addStretch();
    layout->addLayout(controls);

    m_summary = new QLabel(QStringLiteral("Find the palettes of a picture (ROM > Find Palettes of Picture) to see the "
                                          "ROM's colors on it."),
        this);
    m_summary->setWordWrap(true);
    layout->addWidget(m_summary);

    m_hitList = new QListWidget(this);
    m_hitList->setObjectName(QStringLiteral("previewHits"));
    m_hitList->setToolTip(QStringLiteral("The palettes whose colors are drawn from the ROM's words"));
    m_hitList->setMaximumHeight(110);
    // itemChanged comes for ticks set by code as well. One that arrives outside m_filling counts
    // as the user's and stops chooseHit from moving the ticks until the next scan.
    connect(m_hitList, &QListWidget::itemChanged, this, [this] {
        if (m_filling)
            return;
        m_ticksByHand = true;
        retie();
    });
    layout->addWidget(m_hitList);

    m_view = new ZoomedImage(this);
    m_view->setObjectName(QStringLiteral("previewPicture"));
    m_scroll = new QScrollArea(this);
    m_scroll->setWidget(m_view);
    m_scroll->setWidgetResizable(true);
    layout->addWidget(m_scroll, 1);
    setZoom(0);
}

PreviewSection::~PreviewSection() = default;

void PreviewSection::setScan(const QImage &picture, const palette::ScreenCurve &curve,
    const std::vector<rom::ScanHit> &hits, const QStringList &labels, rom::ByteView scanned)
{
    m_curve = curve;
    m_before = viewer::corePixels(picture).convertToFormat(QImage::Format_ARGB32);
    // A deep copy, because the redraw writes into m_after's pixels and m_before has to keep the
    // picture as scanned.
    m_after = m_before.copy();
    m_hits = hits;
    m_hitWords.clear();
    // The words are read from the bytes of the scan, not through m_current: they tell which pixels
    // belong to a place, and must stay the same when that place is edited.
    for (const rom::ScanHit &hit : m_hits) {
        const gfx::PaletteRange range = gfx::rangeOf(hit);
        m_hitWords.push_back(gfx::paletteWords(scanned, { &range, 1 }));
    }
    m_ticksByHand = false;
    // Setting flags and ticks emits itemChanged for the rows; with m_filling on, the picture is
    // tied once at the end and not again for each row.
    m_filling = true;
    m_hitList->clear();
    for (std::size_t i = 0; i < m_hits.size(); ++i) {
        auto *item = new QListWidgetItem(
            i < static_cast<std::size_t>(labels.size()) ? labels[static_cast<int>(i)] : QString(), m_hitList);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(i == 0 ? Qt::Checked : Qt::Unchecked);
    }
    m_filling = false;
    retie();
}

void PreviewSection::clearScan()
{
    m_filling = true;
    m_hitList->clear();
    m_filling = false;
    m_hits.clear();
    m_hitWords.clear();
    // Without m_recolor, romChanged returns at once, so edits made before the next scan draw
    // nothing.
    m_recolor.reset();
    m_before = QImage();
    m_after = QImage();
    m_curve.reset();
    showImage();
    showSummary();
}

void PreviewSection::chooseHit(int index)
{
    // The user's own ticks win over the scan's list. An index of -1 (no hit chosen) also leaves
    // the ticks as they are.
    if (m_ticksByHand || index < 0 || index >= m_hitList->count())
        return;
    m_filling = true;
    // Exactly one hit stays ticked: index 2 of 5 clears rows 0, 1, 3 and 4, with a single redraw
    // after the loop.
    for (int i = 0; i < m_hitList->count(); ++i)
        m_hitList->item(i)->setCheckState(i == index ? Qt::Checked : Qt::Unchecked);
    m_filling = false;
    retie();
}

void PreviewSection::setTicked(int index, bool ticked)
{
    // m_filling stays off here, so a changed tick goes through itemChanged like a click: it counts
    // as set by hand and redraws the picture.
    if (index >= 0 && index < m_hitList->count())
        m_hitList->item(index)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

std::vector<int> PreviewSection::tickedHits() const
{
    std::vector<int> ticked;
    for (int i = 0; i < m_hitList->count(); ++i)
        if (m_hitList->item(i)->checkState() == Qt::Checked)
            ticked.push_back(i);
    return ticked;
}

void PreviewSection::retie()
{
    if (m_before.isNull() || !m_curve) {
        m_recolor.reset();
        showImage();
        showSummary();
        return;
    }
    // The ticked hits in the scan's order, best first: a word two of them hold is the better's.
    std::vector<gfx::PlacedWord> places;
    // tickedHits gives ascending rows, which is what keeps the places in the scan's order.
    for (const int i : tickedHits()) {
        const std::vector<gfx::PlacedWord> &words = m_hitWords[static_cast<std::size_t>(i)];
        places.insert(places.end(), words.begin(), words.end());
    }
    m_recolor = std::make_unique<gfx::PictureRecolor>(viewer::pixelView(m_before), *m_curve, places);
    // Kept as the colours drawn last; romChanged compares the next ones with these.
    m_colours = m_recolor->placeColours(m_current());
    m_recolor->draw(m_colours, m_recolor->whole(), viewer::pixelsOf(m_after), viewer::strideOf(m_after));
    showImage();
    showSummary();
}

void PreviewSection::romChanged()
{
    if (!m_recolor)
        return;
    gfx::PictureRecolor::PlaceColours colours = m_recolor->placeColours(m_current());
    // An edit that touches none of the ticked places gives equal colours and ends here without a
    // repaint.
    if (colours == m_colours)
        return;
    // The box needs both the old and the new colours, so m_colours is replaced only after the
    // drawing.
    const gfx::PixelBox box = m_recolor->changedBox(m_colours, colours);
    m_recolor->draw(colours, box, viewer::pixelsOf(m_after), viewer::strideOf(m_after));
    m_colours = std::move(colours);
    // The After image is brought up to date even while Before is on screen, so switching back
    // needs no redraw. The summary is left alone: which pixels are explained depends on the ticks,
    // not on the edited words.
    if (!m_showingBefore)
        m_view->changed(rectOf(box));
}

void PreviewSection::setShowingBefore(bool before)
{
    m_showingBefore = before;
    m_beforeAfterButton->setChecked(before);
    showImage();
}

void PreviewSection::setZoom(int zoom)
{
    // Out of range values are drawn in: 7 becomes 4, -1 becomes 0 (Fit).
    const int z = std::clamp(zoom, 0, 4);
    m_view->setZoom(z);
    // A changed index calls setZoom once more through the box's signal; that second call finds the
    // index already set, and it ends there.
    m_zoomBox->setCurrentIndex(m_zoomBox->findData(z));
}

int PreviewSection::zoom() const
{
    return m_view->zoom();
}

void PreviewSection::showImage()
{
    // The view is given a pointer to the member image, not a copy, and null when there is no
    // picture.
    m_view->setImage(m_before.isNull() ? nullptr : (m_showingBefore ? &m_before : &m_after));
}

void PreviewSection::showSummary()
{
    if (m_before.isNull()) {
        m_summary->setText(QStringLiteral(
            "Find the palettes of a picture (ROM > Find Palettes of Picture) to see the ROM's colors on it."));
        return;
    }
    // The width is made a double before multiplying, so a large picture cannot overflow an int.
    // For 256 x 224 pixels with 12800 explained, 12800 / 57344 gives 22.3%.
    const auto all = static_cast<double>(m_before.width()) * m_before.height();
    m_summary->setText(QStringLiteral("%1% of the picture's pixels are drawn from the ROM's words, from %2 of %3.")
                           .arg(all > 0 ? 100.0 * static_cast<double>(explainedPixels()) / all : 0.0, 0, 'f', 1)
                           .arg(tickedHits().size())
                           .arg(counted(m_hits.size(), "palette", "palettes")));
}

bool PreviewSection::exportPreview()
{
    // It is the After image that is exported, whichever of the two is on screen.
    if (m_after.isNull()) {
        m_dialogs.beep();
        const QString why = QStringLiteral("Find the palettes of a picture first (ROM > Find Palettes of Picture).");
        emit told(why);
        return false;
    }
    const std::optional<QString> path
        = m_dialogs.showSave(this, ExportTitle, QStringLiteral("PNG pictures (*.png)"), QStringLiteral("preview.png"));
    // A cancelled dialog is not a failure: nothing is told, and the result is only false.
    if (!path)
        return false;
    const viewer::PngSave saved = viewer::savePng(path->toStdString(), m_after);
    if (!saved.saved) {
        m_dialogs.messageBox(this,
            QStringLiteral("Quillo could not export the preview.\n\n") + QString::fromStdString(saved.message),
            ExportTitle, forms::Dialogs::Icon::Warning);
        emit told(QStringLiteral("The preview was not exported."));
        return false;
    }
    // A save can succeed and still carry a message; it is shown as a warning, and the export
    // counts as done.
    if (!saved.message.empty())
        m_dialogs.messageBox(this, QString::fromStdString(saved.message), ExportTitle, forms::Dialogs::Icon::Warning);
    emit told(QStringLiteral("The preview was exported to %1.").arg(*path));
    return true;
}

} // namespace workbench
