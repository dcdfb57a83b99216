// The grid preview window.
#include "atelier/art/forms/TFormGridPreview.h"

#include <QPainter>

namespace {
// Shows a picture centred over a 32-pixel grid in a window that stays on top. setPicture() clears
// the key colour and sizes the window, and render() composes the image that paintEvent() draws.
// This pointer names the newest window, or null.
TFormGridPreview* currentInstance = nullptr;
} // namespace

TFormGridPreview* TFormGridPreview::current()
{
    return currentInstance;
}

TFormGridPreview::~TFormGridPreview()
{
    // Closing down an older preview must not clear the pointer to a newer one.
    if (currentInstance == this) currentInstance = nullptr;
}

TFormGridPreview::TFormGridPreview(QWidget* parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint)
{
    currentInstance = this;
    setWindowTitle("Grid Preview");
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setFixedSize(32, 32);
}

QSize TFormGridPreview::areaFor(const QSize& picture)
{
    // Rounds up to whole cells of 32, at least one: 0 gives 32, 33 gives 64.
    const auto up = [](int v) { return std::max(32, (v + 31) / 32 * 32); };
    return {up(picture.width()), up(picture.height())};
}

QPoint TFormGridPreview::pictureOrigin(const QSize& area, const QSize& picture)
{
    // An odd remainder leaves the extra pixel right or below: 33 in 64 starts at 15.
    return {(area.width() - picture.width()) / 2, (area.height() - picture.height()) / 2};
}

const QImage& TFormGridPreview::gridPicture()
{
    static const QImage grid = [] {
        QImage g(256, 256, QImage::Format_RGB32);
        g.fill(qRgb(8, 8, 12));
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x)
                if (x % 32 == 0 || y % 32 == 0) g.setPixel(x, y, qRgb(70, 84, 104));
        return g;
    }();
    return grid;
}

void TFormGridPreview::setPicture(const QImage& picture, QRgb transparent)
{
    QImage clear = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < clear.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(clear.scanLine(y));
        // Alpha is left out of the comparison; a match becomes 0, fully transparent, so the grid
        // shows through.
        for (int x = 0; x < clear.width(); ++x)
            if ((line[x] & 0xFFFFFF) == (transparent & 0xFFFFFF)) line[x] = 0;
    }
    picture_ = clear;
    setFixedSize(areaFor(picture.size()));
    update();
}

QImage TFormGridPreview::render() const
{
    const QSize area = areaFor(picture_.size());
    QImage out(area, QImage::Format_RGB32);
    // White remains visible where the area exceeds the 256 x 256 grid picture.
    out.fill(Qt::white);
    QPainter p(&out);
    // The grid is drawn unscaled, clipped to the area.
    p.drawImage(QPoint(0, 0), gridPicture(), QRect(QPoint(0, 0), area));
    if (!picture_.isNull()) p.drawImage(pictureOrigin(area, picture_.size()), picture_);
    return out;
}

void TFormGridPreview::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(0, 0, render());
}
