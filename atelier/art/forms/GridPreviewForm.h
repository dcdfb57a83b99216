// The grid preview ("Grid Preview"): the frame picture, transparent, centred over a fixed
// 256 x 256 grid of 32-pixel cells; the client area is the picture's size rounded up to
// multiples of 32, and at least as wide as the caption needs. Stays on top, white background.
#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <QWidget>

class TFormGridPreview : public QWidget {
    Q_OBJECT
public:
    explicit TFormGridPreview(QWidget* parent = nullptr);
    ~TFormGridPreview() override;
    // The instance made last (the program makes one at start-up); nullptr when none lives.
    static TFormGridPreview* current();

    // The frame to show and its transparent colour; resizes the window to fit.
    void setPicture(const QImage& picture, QRgb transparent);
    const QImage& picture() const { return picture_; }

    // The client area for a picture: each side rounded up to a multiple of 32, the width to at
    // least `minWidth`.
    static QSize areaFor(const QSize& picture, int minWidth = 32);
    // The narrowest client area, a multiple of 32, at which the caption can be read.
    int captionWidth() const;
    // The client area for the picture shown.
    QSize area() const;
    // Where the picture's top-left corner lies in the area.
    static QPoint pictureOrigin(const QSize& area, const QSize& picture);
    // Where a window of `window` (frame included) opens beside `owner` on `screen`: right of it
    // when it fits, else left of it, always within the screen.
    static QPoint placeFor(const QRect& owner, const QSize& window, const QRect& screen);
    // Moves the window beside the owner's window on the owner's screen.
    void placeBeside(const QWidget* owner);
    // The fixed grid: near-black with thin blue-grey lines every 32 pixels.
    static const QImage& gridPicture();
    // What the window shows, as one picture.
    QImage render() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;  // with the transparent colour made clear
};
