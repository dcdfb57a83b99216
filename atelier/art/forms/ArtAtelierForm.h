// The art editor ("Art Atelier"): loads a sprite art, shows any frame in any palette, exports
// frames and animations, carries anim infos between arts, makes new art from a picture or from
// GIFs and saves art again. The work is done by the core's ArtDocument.
#pragma once

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include <filesystem>
#include <memory>
#include <vector>

#include "atelier/art/core/ArtDocument.h"

class TFormArtPalettes;
class TFormGifMaker;
class TFormGridPreview;

class TFormConvertPictures : public QMainWindow {
    Q_OBJECT
public:
    explicit TFormConvertPictures(QWidget* parent = nullptr);
    ~TFormConvertPictures() override;

    // Menus "Art", "Export" and "Tool".
    QAction* Art1 = nullptr;            // "[ Art ]"
    QMenu* NewArt1 = nullptr;           // "New Art"
    QAction* FromImage1 = nullptr;      // "From Image ... (1 frame/1 palette)"
    QAction* FromGif1 = nullptr;        // "From Gif ...  (x frame/x palette)"
    QAction* LoadArt1 = nullptr;
    QAction* SaveArt1 = nullptr;
    QAction* Quit1 = nullptr;
    QAction* Export1 = nullptr;         // "[ Export ]"
    QAction* ExtractToFolder1 = nullptr;
    QAction* ExportOneGif1 = nullptr;   // check item
    QAction* ExportAnimInfos1 = nullptr;  // check item
    QAction* Tool1 = nullptr;           // "[ Tool ]"
    QAction* GifMaker1 = nullptr;

    QGroupBox* GroupBox1 = nullptr;  // "  Art Name  "
    QLineEdit* Edit1 = nullptr;
    QGroupBox* GroupBox2 = nullptr;  // "  Palettes  "
    QComboBox* ComboBox1 = nullptr;  // palettes
    QToolButton* SpeedButton1 = nullptr;  // "A": pick the transparent colour
    QFrame* Shape1 = nullptr;             // the transparent colour swatch
    QPushButton* Button1 = nullptr;       // "Grid Preview"
    QGroupBox* GroupBox3 = nullptr;  // "  Fames  "
    QComboBox* ComboBox2 = nullptr;  // frames
    QToolButton* SpeedButton2 = nullptr;  // "E": export this frame
    QLineEdit* Edit2 = nullptr;  // frame width
    QLineEdit* Edit3 = nullptr;  // frame height
    QGroupBox* GroupBox4 = nullptr;  // "  Anim Infos  "
    QLineEdit* Edit4 = nullptr;  // "Speed :"
    QLineEdit* Edit5 = nullptr;  // "HitFrame :"
    QLineEdit* Edit6 = nullptr;  // Center X
    QLineEdit* Edit7 = nullptr;  // Center Y
    QLineEdit* Edit8 = nullptr;  // Move X
    QLineEdit* Edit9 = nullptr;  // Move Y
    QToolButton* SpeedButton3 = nullptr;  // "I": import anim infos
    QToolButton* SpeedButton4 = nullptr;  // "E": export anim infos
    QGroupBox* GroupBox5 = nullptr;  // "  Bmp/Png Options  "
    QFrame* Panel1 = nullptr;        // preview panel
    QLabel* Image1 = nullptr;        // the preview, centred

    // The loaded art (also what tests inspect).
    const art::ArtDocument& document() const { return doc_; }
    bool hasArt() const { return !doc_.PaletteImages.empty(); }
    std::filesystem::path CurrentArtPath;
    // When set, the next Load Art takes CurrentArtPath without asking (and clears the flag).
    bool PresetArtPath = false;
    QRgb transparentColor() const { return transparent_; }
    bool pickingColor() const { return picking_; }

    // New art from GIFs, as the New Art form's "Create Art" asks for it.
    void CreateArtFromGifs(const QString& mainGif, const QStringList& extraGifs);

    TFormArtPalettes* artPalettesForm();
    TFormGifMaker* gifMakerForm();
    TFormGridPreview* gridPreviewForm();

public slots:
    void FormActivate();
    void LoadArt1Click();
    void SaveArt1Click();
    void FromImage1Click();
    void FromGif1Click();
    void Quit1Click();
    void ExtractToFolder1Click();
    void GifMaker1Click();
    void ComboBox1Change();  // palette
    void ComboBox2Change();  // frame
    void SpeedButton1Click();
    void Image1MouseDown(int x, int y);  // in picture pixels
    void FormClick();                    // also a click on a group box
    void Button1Click();                 // grid preview
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void NumberBoxChange(QLineEdit* box);
    // A typed edit of an "  Anim Infos  " box: the value goes into the art.
    void AnimBoxEdited(QLineEdit* box);

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    void buildControls();
    // Loads the art at the path into the editor; false (and the editor unchanged) on failure.
    bool loadArt(const std::filesystem::path& path);
    // Saves each palette image as "Conf\Temp\FramesPal%d.gif"; the message for the modder when
    // they could not be written, else empty.
    QString writePaletteImages(const art::ArtDocument& doc);
    void showPreview();
    // `takenFrom`: the palette entry the colour was taken from, -1 when not known.
    void setSwatch(QRgb color, const char* hintFormat, int takenFrom);
    void fillFrameBoxes();
    void fillAnimBoxes();
    std::filesystem::path projectFile(const char* relative) const;

    // The "  Anim Infos  " boxes with the value each shows, in the order of the group.
    struct AnimBox {
        QLineEdit* box;
        art::AnimValue value;
        const char* name;
    };
    std::vector<AnimBox> animBoxes_;
    art::ArtDocument doc_;
    QImage previewPicture_;  // the shown frame, unmasked
    QRgb transparent_ = qRgb(0, 0, 0);
    int transparentTakenFrom_ = -1;  // the entry of the shown palette the swatch colour came from
    bool picking_ = false;
    bool firstActivation_ = true;
    std::unique_ptr<TFormArtPalettes> ownArtPalettes_;
    std::unique_ptr<TFormGifMaker> ownGifMaker_;
    std::unique_ptr<TFormGridPreview> ownGridPreview_;
};
