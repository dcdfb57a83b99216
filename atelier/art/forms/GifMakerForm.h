// The GIF maker ("Gif Maker"): a list of BMP and PNG pictures, reordered by dragging, saved as
// one looping animated GIF of 300 ms frames. Stays on top; closing only hides it.
#pragma once

#include <QLabel>
#include <QListWidget>
#include <QPoint>
#include <QPushButton>
#include <QWidget>

class TFormGifMaker;

// The list box: a drag starts from the list itself and only its own drags are accepted; the
// drop is handed to the form, which moves the entry.
class GifMakerList : public QListWidget {
    Q_OBJECT
public:
    GifMakerList(TFormGifMaker* form, QWidget* parent);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    TFormGifMaker* form_;
};

class TFormGifMaker : public QWidget {
    Q_OBJECT
public:
    explicit TFormGifMaker(QWidget* parent = nullptr);
    ~TFormGifMaker() override;
    // The instance made last (the program makes one at start-up); nullptr when none lives.
    static TFormGifMaker* current();

    QLabel* Label1 = nullptr;
    GifMakerList* ListBox1 = nullptr;
    QPushButton* Button1 = nullptr;  // "Add Images"
    QPushButton* Button2 = nullptr;  // "Remove Selected"
    QPushButton* Button3 = nullptr;  // "Clear All"
    QPushButton* Button4 = nullptr;  // "Save Gif"

    // The list's paths in frame order.
    QStringList entries() const;

public slots:
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void ListBox1Click();
    // Mouse press on the list at a point of its viewport: the drag origin.
    void ListBox1MouseDown(const QPoint& point);
    // Accepts only drags that come from the list itself.
    bool ListBox1DragOver(const QObject* source) const;
    // Drop at a point of the viewport: the entry under the drag origin moves to the position of
    // the entry under the drop point; nothing moves when either lies on no entry.
    void ListBox1DragDrop(const QPoint& point);

private:
    QPoint dragOrigin_;
};
