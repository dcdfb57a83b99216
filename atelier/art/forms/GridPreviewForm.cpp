// The grid preview window.
#include "atelier/art/forms/GridPreviewForm.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <algorithm>

namespace {
TFormGridPreview* currentInstance = nullptr;
} // namespace

TFormGridPreview* TFormGridPreview::current()
{
    return currentInstance;
}

TFormGridPreview::~TFormGridPreview()
{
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
    setFixedSize(area());
}

QSize TFormGridPreview::areaFor(const QSize& picture, int minWidth)
{
    const auto up = [](int v) { return std::max(32, (v + 31) / 32 * 32); };
    return {up(std::max(picture.width(), minWidth)), up(picture.height())};
}

int TFormGridPreview::captionWidth() const
{
    // The caption's text and room for the title bar's icon and buttons, so a window manager
    // shows the caption rather than shrinking the title bar to its buttons.
    constexpr int titleBarButtons = 112;
    const int width = fontMetrics().horizontalAdvance(windowTitle()) + titleBarButtons;
    return (width + 31) / 32 * 32;
}

QSize TFormGridPreview::area() const
{
    return areaFor(picture_.size(), captionWidth());
}

QPoint TFormGridPreview::pictureOrigin(const QSize& area, const QSize& picture)
{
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
        for (int x = 0; x < clear.width(); ++x)
            if ((line[x] & 0xFFFFFF) == (transparent & 0xFFFFFF)) line[x] = 0;
    }
    picture_ = clear;
    setFixedSize(area());
    update();
}

QPoint TFormGridPreview::placeFor(const QRect& owner, const QSize& window, const QRect& screen)
{
    // Beside the owner on the right, else on its left, else as near its right side as the
    // screen allows; never past the screen's edges, so the title bar stays reachable.
    constexpr int gap = 8;
    const auto fits = [&](int x) { return x >= screen.left() && x + window.width() <= screen.right() + 1; };
    const auto within = [](int v, int low, int high) { return std::max(low, std::min(v, high)); };
    const int right = owner.right() + 1 + gap;
    const int left = owner.left() - gap - window.width();
    const int x = fits(right) ? right : fits(left) ? left : within(right, screen.left(), screen.right() + 1 - window.width());
    const int y = within(owner.top(), screen.top(), screen.bottom() + 1 - window.height());
    return {x, y};
}

void TFormGridPreview::placeBeside(const QWidget* owner)
{
    QScreen* screen = owner && owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    // The window's frame around the client area: known once shown, else a title bar's worth.
    const QSize decoration = isVisible() ? frameGeometry().size() - geometry().size() : QSize(0, 0);
    const QSize frame = size() + (decoration.isEmpty() ? QSize(16, 40) : decoration);
    const QRect ownerFrame = owner ? owner->frameGeometry() : QRect(screen->availableGeometry().topLeft(), QSize(0, 0));
    const QPoint at = placeFor(ownerFrame, frame, screen->availableGeometry());
    move(at);
}

QImage TFormGridPreview::render() const
{
    const QSize area = this->area();
    QImage out(area, QImage::Format_RGB32);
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
