// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "workbench/GraphicsSection.h"

#include "color/WordText.h"
#include "viewer/PictureExport.h"
#include "workbench/ZoomedImage.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace workbench {

namespace {

// The cells past the ROM's end.
constexpr std::uint32_t EmptyCell = 0xFF404040u;

QString text(const std::string &s)
{
    return QString::fromStdString(s);
}

} // namespace

// `current` and `curve` must be callable already: the redraw that ends the constructor asks them
// for the bytes and the curve. `row` is asked only while the row's colours draw the tiles.
GraphicsSection::GraphicsSection(CurrentBytes current, RowColors row, CurveOf curve, QWidget *parent)
    : QWidget(parent), m_current(std::move(current)), m_row(std::move(row)), m_curve(std::move(curve))
{
    auto *layout = new QVBoxLayout(this);
    // Four short lines, so that the section fits the workbench's width beside the main window.
    auto *options = new QGridLayout;
    // Each captioned box takes two grid columns, so `column` 1 means grid columns 2 and 3. The
    // buddy lets the caption's Alt key reach its box.
    const auto labelled = [&](int line, int column, const QString &caption, QWidget *box) {
        auto *label = new QLabel(caption, this);
        label->setBuddy(box);
        options->addWidget(label, line, 2 * column);
        options->addWidget(box, line, 2 * column + 1);
    };
    m_formatBox = new QComboBox(this);
    for (const gfx::TileFormat f : gfx::TileFormats)
        m_formatBox->addItem(text(std::string(gfx::tileFormatTitle(f))), static_cast<int>(f));
    // The format's number serves as the box's index here and in setFormat(), so gfx::TileFormats
    // must list the formats in the order of their values, from 0.
    m_formatBox->setCurrentIndex(static_cast<int>(m_format));
    labelled(0, 0, QStringLiteral("&Format:"), m_formatBox);
    m_columnsBox = new QSpinBox(this);
    m_columnsBox->setRange(8, 32);
    m_columnsBox->setValue(16);
    m_columnsBox->setToolTip(QStringLiteral("Tiles a row"));
    labelled(0, 1, QStringLiteral("Colu&mns:"), m_columnsBox);
    m_zoomBox = new QComboBox(this);
    // Zoom z sits at index z - 1, which setZoom() counts on.
    for (int z = 1; z <= 8; ++z)
        m_zoomBox->addItem(QStringLiteral("%1x").arg(z), z);
    labelled(1, 1, QStringLiteral("&Zoom:"), m_zoomBox);
    m_colorsBox = new QComboBox(this);
    m_colorsBox->addItem(QStringLiteral("Palette"), static_cast<int>(Colors::Palette));
    m_colorsBox->addItem(QStringLiteral("Row"), static_cast<int>(Colors::Row));
    m_colorsBox->addItem(QStringLiteral("Greys"), static_cast<int>(Colors::Greys));
    m_colorsBox->setToolTip(QStringLiteral(
        "Draw the tiles with the chosen hit's palette as the ROM holds it now, the row's colors or greys"));
    labelled(1, 0, QStringLiteral("&Colors:"), m_colorsBox);

    m_offsetBox = new QLineEdit(this);
    m_offsetBox->setObjectName(QStringLiteral("graphicsOffset"));
    m_offsetBox->setToolTip(
        QStringLiteral("The ROM offset of the first tile: 0x hex, $ hex or decimal; Return goes there"));
    connect(m_offsetBox, &QLineEdit::returnPressed, this, &GraphicsSection::goToOffset);
    labelled(2, 0, QStringLiteral("&Offset:"), m_offsetBox);
    auto *goButton = new QPushButton(QStringLiteral("Go"), this);
    connect(goButton, &QPushButton::clicked, this, &GraphicsSection::goToOffset);
    options->addWidget(goButton, 2, 2);
    // No box stands in grid column 4; it takes the spare width, so the boxes stay together at the
    // left.
    options->setColumnStretch(4, 1);
    layout->addLayout(options);
    m_goTo = new QAction(QStringLiteral("&Go to Offset"), this);
    m_goTo->setObjectName(QStringLiteral("actionGraphicsGoToOffset"));
    m_goTo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    connect(m_goTo, &QAction::triggered, this, &GraphicsSection::focusOffsetBox);
    // A shortcut works only once its action belongs to a widget; there is no menu here that would
    // take it.
    addAction(m_goTo);

    auto *moves = new QHBoxLayout;
    struct Move {
        const char *caption;
        const char *tip;
        void (GraphicsSection::*move)(long long);
        long long by;
    };
    const Move buttons[] = {
        { "-Page", "Back a page of 1024 tiles (Page Up)", &GraphicsSection::movePages, -1 },
        { "-Row", "Back a row of tiles (Up)", &GraphicsSection::moveRows, -1 },
        { "-Tile", "Back a tile (Left)", &GraphicsSection::moveTiles, -1 },
        { "-1", "Back a byte (Ctrl+Left)", &GraphicsSection::moveBytes, -1 },
        { "+1", "Forward a byte (Ctrl+Right)", &GraphicsSection::moveBytes, 1 },
        { "+Tile", "Forward a tile (Right)", &GraphicsSection::moveTiles, 1 },
        { "+Row", "Forward a row of tiles (Down)", &GraphicsSection::moveRows, 1 },
        { "+Page", "Forward a page of 1024 tiles (Page Down)", &GraphicsSection::movePages, 1 },
    };
    for (const Move &m : buttons) {
        auto *button = new QToolButton(this);
        button->setText(QString::fromLatin1(m.caption));
        button->setToolTip(QString::fromLatin1(m.tip));
        // `m` is captured by value, as the array of moves is gone when the constructor returns.
        connect(button, &QToolButton::clicked, this, [this, m] { (this->*m.move)(m.by); });
        moves->addWidget(button);
    }
    moves->addStretch();
    layout->addLayout(moves);

    m_readout = new QLabel(this);
    m_readout->setObjectName(QStringLiteral("graphicsReadout"));
    m_readout->setMinimumWidth(0);
    layout->addWidget(m_readout);

    m_view = new ZoomedImage(this);
    m_view->setObjectName(QStringLiteral("graphicsTiles"));
    m_view->setToolTip(QStringLiteral("Left and Right move a tile, Up and Down a row, Page Up and Page Down a page, "
                                      "Ctrl+Left and Ctrl+Right a byte"));
    // The keys pressed in the view come to eventFilter() before the view sees them.
    m_view->installEventFilter(this);
    connect(m_view, &ZoomedImage::pointerOver, this,
        [this](std::optional<QPoint> pixel) { m_readout->setText(pixel ? readoutFor(*pixel) : QString()); });
    m_scroll = new QScrollArea(this);
    m_scroll->setWidget(m_view);
    m_scroll->setWidgetResizable(true);
    layout->addWidget(m_scroll, 1);

    // Connected only now, after the boxes got their first values and the view exists: a redraw set
    // off while they were being filled would use a null m_view.
    connect(m_formatBox, &QComboBox::currentIndexChanged, this,
        [this] { setFormat(static_cast<gfx::TileFormat>(m_formatBox->currentData().toInt())); });
    connect(m_columnsBox, &QSpinBox::valueChanged, this, [this] { redraw(); });
    connect(m_zoomBox, &QComboBox::currentIndexChanged, this,
        [this] { m_view->setZoom(m_zoomBox->currentData().toInt()); });
    connect(m_colorsBox, &QComboBox::currentIndexChanged, this, [this] { redraw(); });
    setZoom(2);
    showOffset();
    redraw();
}

GraphicsSection::~GraphicsSection() = default;

// An offset past the end becomes that of the last byte: in 0x8000 bytes, 0x9000 becomes 0x7FFF.
// Without bytes it becomes 0.
void GraphicsSection::setOffset(std::size_t offset)
{
    const std::size_t size = m_current().size();
    const std::size_t kept = size == 0 ? 0 : std::min(offset, size - 1);
    const bool moved = kept != m_offset;
    m_offset = kept;
    // Written even when the offset did not move, so that the text typed in the box gives way to
    // the offset in its usual form.
    showOffset();
    redraw();
    if (moved)
        emit placeChanged();
}

void GraphicsSection::focusOffsetBox()
{
    m_offsetBox->setFocus();
    m_offsetBox->selectAll();
}

// Neither limited to the ROM's size nor told by placeChanged(). romChanged() brings it within the
// ROM once there are bytes.
void GraphicsSection::keepOffset(std::size_t offset)
{
    m_offset = offset;
    showOffset();
    redraw();
}

void GraphicsSection::setFormat(gfx::TileFormat format)
{
    const bool changed = format != m_format;
    m_format = format;
    // When the index changes, the box's signal calls setFormat() again. m_format is already set by
    // then, so the inner call sees no change, and placeChanged() goes out once, from the outer
    // call.
    m_formatBox->setCurrentIndex(static_cast<int>(format));
    redraw();
    if (changed)
        emit placeChanged();
}

int GraphicsSection::columns() const
{
    return m_columnsBox->value();
}

void GraphicsSection::setColumns(int columns)
{
    // The spin box limits the value to its range, and its signal redraws when the value differs.
    m_columnsBox->setValue(columns);
}

int GraphicsSection::zoom() const
{
    return m_view->zoom();
}

void GraphicsSection::setZoom(int zoom)
{
    const int z = std::clamp(zoom, 1, 8);
    m_zoomBox->setCurrentIndex(z - 1);
    // Set directly too, because the box sends no signal when its index stays the same.
    m_view->setZoom(z);
}

GraphicsSection::Colors GraphicsSection::colors() const
{
    return static_cast<Colors>(m_colorsBox->currentData().toInt());
}

void GraphicsSection::setColors(Colors colors)
{
    m_colorsBox->setCurrentIndex(m_colorsBox->findData(static_cast<int>(colors)));
}

void GraphicsSection::setPaletteOffset(std::optional<std::size_t> offset)
{
    m_paletteOffset = offset;
    redraw();
}

void GraphicsSection::moveBytes(long long bytes)
{
    // Reckoned with a sign, so that a step back past the start stops at 0 and does not wrap round:
    // from offset 3, -32 gives -29, hence 0. The upper end is setOffset()'s to keep.
    const auto at = static_cast<long long>(m_offset) + bytes;
    setOffset(at < 0 ? 0 : static_cast<std::size_t>(at));
}

void GraphicsSection::moveTiles(long long tiles)
{
    moveBytes(tiles * static_cast<long long>(gfx::tileBytes(m_format)));
}

void GraphicsSection::moveRows(long long rows)
{
    // Follows the columns shown: at 4 bits a pixel a tile has 32 bytes, so a row of 16 tiles moves
    // by 512.
    moveTiles(rows * columns());
}

void GraphicsSection::movePages(long long pages)
{
    // A page has the same number of tiles whatever the columns, so it moves by exactly what the
    // sheet shows.
    moveTiles(pages * static_cast<long long>(PageTiles));
}

void GraphicsSection::goToOffset()
{
    const std::optional<std::size_t> at = rom::parseOffset(m_offsetBox->text().trimmed().toStdString());
    const std::size_t size = m_current().size();
    // Unlike the moves, a typed offset past the end is refused, not brought back to the last byte.
    // Without bytes any offset that parses gets through, and setOffset() makes it 0.
    if (!at || (size != 0 && *at >= size)) {
        emit told(!at ? QStringLiteral("\"%1\" is not an offset (0x hex, $ hex or decimal).").arg(m_offsetBox->text())
                      : QStringLiteral("%1 lies past the end of the ROM (%2 bytes).")
                            .arg(text(rom::offsetText(*at)))
                            .arg(size));
        // After the message, which quotes the typed text: the box then shows the unmoved offset
        // again.
        showOffset();
        return;
    }
    setOffset(*at);
}

void GraphicsSection::romChanged()
{
    // Another ROM may be smaller: the offset stays within it.
    const std::size_t size = m_current().size();
    // With no bytes the offset is left alone, so it is still there when a ROM comes. Otherwise
    // setOffset() does the redraw and tells of the move.
    if (size != 0 && m_offset >= size)
        setOffset(size - 1);
    else
        redraw();
}

void GraphicsSection::colorsChanged()
{
    redraw();
}

// `words` receives the words behind the table's colours, by colour index, for readoutFor(). It
// stays empty for the greys, and also for the palette when no offset is set, which then gives the
// same table as the greys.
gfx::ColorTable GraphicsSection::colorTable(std::vector<std::uint16_t> *words) const
{
    const palette::ScreenCurve &curve = m_curve();
    const std::size_t count = gfx::tileColors(m_format);
    words->clear();
    switch (colors()) {
    case Colors::Palette: {
        const rom::ByteView bytes = m_current();
        if (m_paletteOffset)
            for (std::size_t k = 0; k < count; ++k) {
                const std::size_t at = *m_paletteOffset + 2 * k;
                // Both bytes of a word must lie in the ROM. With 0x100 bytes and a palette at
                // 0xFC, the words at 0xFC and 0xFE are read and the loop ends at 0x100.
                if (at + 1 >= bytes.size())
                    break;
                // Low byte first: the bytes 1F 00 make 0x001F.
                words->push_back(static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8)));
            }
        return gfx::tileColorTable(*words, curve, count);
    }
    case Colors::Row: {
        // Starts as the table the greys use, so the indices beyond a short row keep its colours.
        gfx::ColorTable table = gfx::tileColorTable({}, curve, count);
        const std::vector<ColorValue> row = m_row();
        for (std::size_t k = 0; k < row.size() && k < table.size(); ++k) {
            table[k] = gfx::argbOf(row[k]);
            // The row gives colours only; the curve finds the word for each, pushed in step with
            // the table so that one index serves both.
            words->push_back(curve.wordOf(row[k]));
        }
        return table;
    }
    case Colors::Greys:
        break;
    }
    return gfx::tileColorTable({}, curve, count);
}

void GraphicsSection::redraw()
{
    m_sheet = gfx::decodeTiles(m_current(), m_offset, m_format, PageTiles, static_cast<std::size_t>(columns()));
    const gfx::ColorTable table = colorTable(&m_words);
    const QSize size(static_cast<int>(m_sheet.width()), static_cast<int>(m_sheet.height()));
    // m_next is the buffer drawn into, kept between redraws and made anew only when the sheet's
    // size changes.
    if (m_next.size() != size)
        m_next = QImage(size, QImage::Format_ARGB32);
    gfx::drawSheet(m_sheet, table, EmptyCell, viewer::pixelsOf(m_next), viewer::strideOf(m_next));
    // Pictures of different sizes cannot be compared pixel by pixel, so the view takes the whole
    // new one. It is given the address of m_image, which later swaps leave as it is, since they
    // exchange only the contents.
    if (m_image.size() != size) {
        m_image.swap(m_next);
        m_view->setImage(&m_image);
        return;
    }
    // Compared before the swap, while m_image still holds what is shown. Size and format are
    // equal, so one stride serves both.
    const gfx::PixelBox box = gfx::differingBox(viewer::pixelsOf(m_image), viewer::pixelsOf(m_next), m_sheet.width(),
        m_sheet.height(), viewer::strideOf(m_image));
    m_image.swap(m_next);
    // The box's right and bottom are exclusive: left 8 and right 16 make a width of 8. With no
    // pixel changed, nothing is repainted.
    if (!box.empty())
        m_view->changed(QRect(static_cast<int>(box.left), static_cast<int>(box.top),
            static_cast<int>(box.right - box.left), static_cast<int>(box.bottom - box.top)));
}

QString GraphicsSection::readoutFor(QPoint pixel) const
{
    // Tested before the casts, which would turn a negative coordinate into a huge one.
    if (pixel.x() < 0 || pixel.y() < 0)
        return {};
    const auto x = static_cast<std::size_t>(pixel.x());
    const auto y = static_cast<std::size_t>(pixel.y());
    const std::optional<std::size_t> tile = m_sheet.tileAt(x, y);
    if (!tile)
        return QStringLiteral("Past the end of the ROM");
    // The indices run line by line: in a sheet of 16 columns, 128 pixels wide, the pixel (3, 2) is
    // at 2 * 128 + 3 = 259.
    const std::uint8_t index = m_sheet.indices[y * m_sheet.width() + x];
    // There is no word for the greys, nor for an index beyond a short row or a palette cut off by
    // the ROM's end.
    const QString word = index < m_words.size() ? text(rom::wordText(m_words[index])) : QStringLiteral("no word");
    return QStringLiteral("Tile at %1, color %2, %3")
        .arg(text(rom::offsetText(m_sheet.tileOffset(*tile))))
        .arg(index)
        .arg(word);
}

void GraphicsSection::showOffset()
{
    m_offsetBox->setText(text(rom::offsetText(m_offset)));
}

bool GraphicsSection::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true ends the key's way here; otherwise the scroll area around the view could take
    // the arrows and page keys for scrolling. Ctrl matters only for Left and Right, and other keys
    // go on as usual.
    if (watched == m_view && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool ctrl = key->modifiers() & Qt::ControlModifier;
        switch (key->key()) {
        case Qt::Key_Left:
            ctrl ? moveBytes(-1) : moveTiles(-1);
            return true;
        case Qt::Key_Right:
            ctrl ? moveBytes(1) : moveTiles(1);
            return true;
        case Qt::Key_Up:
            moveRows(-1);
            return true;
        case Qt::Key_Down:
            moveRows(1);
            return true;
        case Qt::Key_PageUp:
            movePages(-1);
            return true;
        case Qt::Key_PageDown:
            movePages(1);
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace workbench
