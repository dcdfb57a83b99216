// The demo game world. Every name, text and number in it is invented here.
#include "tests/support/builders/DemoWorld.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <random>
#include <set>

#include "atelier/art/core/ArtFile.h"
#include "atelier/objects/core/ArmorImage.h"
#include "atelier/objects/core/ItemRecord.h"
#include "atelier/objects/core/ProtoRecord.h"
#include "atelier/objects/core/ProtoTemplates.h"
#include "atelier/objects/core/Schematics.h"
#include "atelier/objects/core/WeaponTemplates.h"
#include "atelier/shell/core/InstallPatch.h"
#include "atelier/shell/core/InstallTables.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "runeslate/core/IniFile.h"
#include "runeslate/core/ObjectNames.h"
#include "runeslate/core/ScriptFile.h"
#include "runeslate/core/Settings.h"
#include "vorlane-edit/core/Companions.h"
#include "vorlane-edit/core/SaveImage.h"

namespace testsupport {

namespace {

// "Generic BronzePlate.pro" -> "Bronze Plate".
std::string nameFromTemplateFile(const fs::path& file)
{
    std::string stem = file.stem().string();
    if (stem.rfind("Generic ", 0) == 0) stem = stem.substr(8);
    std::string out;
    for (std::size_t i = 0; i < stem.size(); ++i) {
        char c = stem[i];
        if (i > 0 && std::isupper(static_cast<unsigned char>(c)) && std::islower(static_cast<unsigned char>(stem[i - 1])))
            out += ' ';
        out += c;
    }
    return out;
}

// The numbers the shipped templates refer to, with a name for each.
struct TemplateNumbers {
    std::map<std::uint32_t, std::string> descriptions;  // description and unidentified numbers
    std::map<std::uint32_t, std::string> onames;
    std::map<std::uint32_t, std::string> effects;
    // The first template of each kind (armor, weapon, item) as bytes, with its name.
    std::vector<std::pair<platform::Bytes, std::string>> firstOfKind;
};

const TemplateNumbers& templateNumbers()
{
    static const TemplateNumbers numbers = [] {
        TemplateNumbers t;
        fs::path scratch = fs::temp_directory_path() / ("vorlane-demo-templates-" + std::to_string(std::random_device{}()));
        fs::remove_all(scratch);
        using Writer = std::vector<fs::path> (*)(const fs::path&);
        for (Writer w : {Writer(&atelier::writeArmorTemplates), Writer(&atelier::writeWeaponTemplates),
                         Writer(&atelier::writeItemTemplates)}) {
            bool first = true;
            for (const fs::path& file : w(scratch)) {
                platform::Bytes b = platform::readFile(file);
                std::string name = nameFromTemplateFile(file);
                try {
                    atelier::ItemProtoRecord r = atelier::readItemProto(b);
                    auto desc = static_cast<std::uint32_t>(r.commonInt(0x143));
                    t.descriptions.emplace(desc, name);
                    t.descriptions.emplace(static_cast<std::uint32_t>(r.itemInt(0x33)), "Unknown " + name);
                    t.onames.emplace(static_cast<std::uint32_t>(r.commonInt(0x13F)), name);
                    t.effects.emplace(static_cast<std::uint32_t>(r.itemInt(0x37)), "No special effect.");
                } catch (const std::exception&) {
                    continue;  // a template the reader refuses gets no names
                }
                if (first) t.firstOfKind.emplace_back(b, name);
                first = false;
            }
        }
        fs::remove_all(scratch);
        // The schematic template names its internal name.
        t.onames.emplace(5200, "schematic");
        return t;
    }();
    return numbers;
}

std::string pad6(std::uint32_t n)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.6u", n);
    return buf;
}

// The figures the demo game's item arts show.
enum class Figure {
    Robe, Coat, Chain, Plate, Shield, Helmet, Gauntlets, Amulet, Boots, Ring,
    Staff, Spear, Sword, Dagger, Axe, Mace, Bow, Pistol, Shotgun, FlameThrower, Pipe,
    Flask, Lamp, Scroll, Scrap,
};

// An art of the demo game with its number in the art-name lists: the inventory art is base
// "_inv.art", the ground art base "_gnd.art" (".ART" in the item ranges, as the game's item
// ground arts are named), the paper-doll art, when the art has one, base "_pd.art".
struct DemoGameArt {
    int number;
    const char* base;
    Figure figure;
    QRgb colour;
    bool paperDoll = false;
};

// The arts that the shipped templates and the demo's prototypes show in their inventory and
// ground views, each a picture of its own kind: armor 2000 and up, weapons below 1000, items
// 4000 and up.
const DemoGameArt kDemoGameArts[] = {
    {2021, "coat_quilted", Figure::Coat, 0xFFB08850},     {2042, "chain_elven", Figure::Chain, 0xFFB8C0C8},
    {2063, "jerkin_leather", Figure::Coat, 0xFF8A5A30},   {2084, "plate_bronze", Figure::Plate, 0xFFC8903C},
    {2105, "plate_tech", Figure::Plate, 0xFF6E8CA8},      {2126, "hide_barbarian", Figure::Coat, 0xFF9C7A58},
    {2147, "shield_kite", Figure::Shield, 0xFF4C6EA8},    {2168, "helm_iron", Figure::Helmet, 0xFF9098A0},
    {2189, "gauntlets_iron", Figure::Gauntlets, 0xFF8C949C}, {2200, "robe_magick", Figure::Robe, 0xFF6A4C9C},
    {2210, "amulet_silver", Figure::Amulet, 0xFFC8CCD4},  {2231, "boots_iron", Figure::Boots, 0xFF7C8088},
    {2252, "ring_silver", Figure::Ring, 0xFFD0D4DC},
    {0, "staff_oak", Figure::Staff, 0xFF8C6438},          {20, "sword_short", Figure::Sword, 0xFFC8CCD4},
    {40, "bow_hunting", Figure::Bow, 0xFF9C6C3C},         {60, "dagger_plain", Figure::Dagger, 0xFFB8BCC4},
    {80, "axe_hand", Figure::Axe, 0xFFA0A4AC},            {100, "mace_iron", Figure::Mace, 0xFF8C9098},
    {120, "bow_long", Figure::Bow, 0xFF6C4C2C},           {140, "pistol_flint", Figure::Pistol, 0xFF70747C},
    {160, "shotgun_brass", Figure::Shotgun, 0xFFC09848},  {180, "flamer_tank", Figure::FlameThrower, 0xFFB04030},
    {200, "dagger_throwing", Figure::Dagger, 0xFF98A8B8}, {220, "axe_handle", Figure::Pipe, 0xFF8C6438},
    {240, "pipe_metal", Figure::Pipe, 0xFF8C949C},
    {4010, "potion_cure", Figure::Flask, 0xFF48A850},     {5000, "scroll_fire", Figure::Scroll, 0xFFE0CC98},
    {9000, "junk_scrap", Figure::Scrap, 0xFF888078},      {9100, "lamp_electric", Figure::Lamp, 0xFFF0D848},
    // The game's own prototypes: the ranger's jerkin, the marsh spear, the lamp oil flask.
    {2040, "jerkin_ranger", Figure::Coat, 0xFF5C7040, true}, {260, "spear_marsh", Figure::Spear, 0xFF9CA4AC, true},
    {4020, "flask_oil", Figure::Flask, 0xFFD8A040},
};

// The art-id words of the demo game's prototypes, in the order of demoPrototypes(): inventory,
// world, worn and ground pairs, then the fifth pair. The armor and the weapon name their art as
// the shipped skins do (the view in bits 4 and 5 of the first word); the item as the item
// atelier sets one (inventory 0x1004, ground and fifth 4, the second word 0x6000 + 2 x (art - 4000)),
// with no worn art.
constexpr std::uint16_t kPrototypeArtWords[3][10] = {
    {0x2082, 0x6000, 0x2092, 0x6000, 0x20A2, 0x6000, 0x20B2, 0x6000, 0, 0},           // 2040
    {0x1340, 0x6000, 0x1350, 0x6000, 0x1360, 0x6000, 0x1370, 0x6000, 0, 0},           // 260
    {0x1004, 0x6028, 0x1004, 0x6028, 0, 0, 0x0004, 0x6028, 0x0004, 0x6028},           // 4020
};

std::string inventoryArtName(const DemoGameArt& a)
{
    return std::string(a.base) + "_inv.art";
}

std::string paperDollArtName(const DemoGameArt& a)
{
    return std::string(a.base) + "_pd.art";
}

std::string groundArtName(const DemoGameArt& a)
{
    return std::string(a.base) + (a.number >= 4000 && a.number < 10000 ? "_gnd.ART" : "_gnd.art");
}

// Draws a figure into `box` in flat colours (no smoothing, so a picture keeps few colours).
void drawFigure(QPainter& p, Figure figure, QColor c, const QRectF& box)
{
    auto r = [&](double x, double y, double w, double h) {
        return QRectF(box.x() + x * box.width(), box.y() + y * box.height(), w * box.width(), h * box.height());
    };
    auto pt = [&](double x, double y) { return QPointF(box.x() + x * box.width(), box.y() + y * box.height()); };
    auto poly = [&](std::initializer_list<std::pair<double, double>> points) {
        QPolygonF g;
        for (auto [x, y] : points) g << pt(x, y);
        return g;
    };
    const QColor dark = c.darker(150), light = c.lighter(130);
    const QColor wood(120, 80, 44), steel(190, 196, 204), brass(200, 160, 70);
    p.setPen(Qt::NoPen);
    auto fill = [&](const QColor& colour) { p.setBrush(colour); };
    auto body = [&](double hem) {  // a tunic with sleeves, shoulders to hem
        fill(c);
        p.drawPolygon(poly({{0.3, 0.12}, {0.7, 0.12}, {0.92, 0.3}, {0.84, 0.5}, {0.74, 0.42}, {0.74, hem},
                            {0.26, hem}, {0.26, 0.42}, {0.16, 0.5}, {0.08, 0.3}}));
        fill(dark);
        p.drawPolygon(poly({{0.42, 0.12}, {0.58, 0.12}, {0.5, 0.24}}));
    };
    switch (figure) {
    case Figure::Robe:
        fill(c);
        p.drawPolygon(poly({{0.32, 0.08}, {0.68, 0.08}, {0.9, 0.3}, {0.8, 0.42}, {0.72, 0.36}, {0.86, 0.94},
                            {0.14, 0.94}, {0.28, 0.36}, {0.2, 0.42}, {0.1, 0.3}}));
        fill(dark);
        p.drawRect(r(0.3, 0.46, 0.4, 0.06));
        fill(light);
        p.drawPolygon(poly({{0.42, 0.08}, {0.58, 0.08}, {0.5, 0.22}}));
        break;
    case Figure::Coat:
        body(0.9);
        fill(dark);
        p.drawRect(r(0.26, 0.56, 0.48, 0.05));
        p.drawRect(r(0.48, 0.24, 0.04, 0.66));
        break;
    case Figure::Chain:
        body(0.88);
        fill(dark);
        for (double y = 0.3; y < 0.86; y += 0.1)
            for (double x = 0.3; x < 0.72; x += 0.1) p.drawRect(r(x, y, 0.04, 0.04));
        break;
    case Figure::Plate:
        body(0.86);
        fill(light);
        p.drawEllipse(r(0.34, 0.24, 0.32, 0.3));
        fill(dark);
        p.drawRect(r(0.26, 0.62, 0.48, 0.06));
        break;
    case Figure::Shield:
        fill(dark);
        p.drawPolygon(poly({{0.14, 0.08}, {0.86, 0.08}, {0.86, 0.5}, {0.5, 0.94}, {0.14, 0.5}}));
        fill(c);
        p.drawPolygon(poly({{0.2, 0.14}, {0.8, 0.14}, {0.8, 0.48}, {0.5, 0.86}, {0.2, 0.48}}));
        fill(steel);
        p.drawEllipse(r(0.4, 0.3, 0.2, 0.2));
        break;
    case Figure::Helmet:
        fill(c);
        p.drawChord(r(0.16, 0.14, 0.68, 0.8), 0, 180 * 16);
        fill(dark);
        p.drawRect(r(0.12, 0.52, 0.76, 0.1));
        p.drawRect(r(0.46, 0.52, 0.08, 0.3));
        fill(light);
        p.drawRect(r(0.3, 0.26, 0.1, 0.14));
        break;
    case Figure::Gauntlets:
        fill(c);
        p.drawRect(r(0.28, 0.36, 0.4, 0.36));
        for (int f = 0; f < 4; ++f) p.drawRect(r(0.28 + 0.1 * f, 0.12 + (f == 0 || f == 3 ? 0.06 : 0.0), 0.08, 0.26));
        p.drawPolygon(poly({{0.68, 0.5}, {0.84, 0.36}, {0.9, 0.42}, {0.68, 0.64}}));
        fill(dark);
        p.drawRect(r(0.24, 0.72, 0.48, 0.16));
        break;
    case Figure::Amulet:
        p.setPen(QPen(dark, std::max(1.0, box.width() / 16)));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(r(0.24, 0.06, 0.52, 0.56));
        p.setPen(Qt::NoPen);
        fill(c);
        p.drawEllipse(r(0.32, 0.5, 0.36, 0.4));
        fill(QColor(60, 150, 200));
        p.drawEllipse(r(0.42, 0.6, 0.16, 0.18));
        break;
    case Figure::Boots:
        fill(c);
        p.drawPolygon(poly({{0.3, 0.1}, {0.58, 0.1}, {0.58, 0.64}, {0.9, 0.7}, {0.9, 0.84}, {0.3, 0.84}}));
        fill(dark);
        p.drawRect(r(0.28, 0.84, 0.64, 0.08));
        p.drawRect(r(0.3, 0.1, 0.28, 0.08));
        break;
    case Figure::Ring:
        p.setPen(QPen(c, std::max(2.0, box.width() / 8)));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(r(0.22, 0.34, 0.56, 0.5));
        p.setPen(Qt::NoPen);
        fill(QColor(200, 40, 60));
        p.drawRect(r(0.4, 0.16, 0.2, 0.16));
        break;
    case Figure::Staff:
        fill(c);
        p.drawRect(r(0.46, 0.14, 0.08, 0.82));
        fill(QColor(120, 200, 230));
        p.drawEllipse(r(0.38, 0.04, 0.24, 0.18));
        break;
    case Figure::Spear:
        fill(wood);
        p.drawRect(r(0.47, 0.24, 0.06, 0.72));
        fill(c);
        p.drawPolygon(poly({{0.5, 0.02}, {0.58, 0.16}, {0.5, 0.28}, {0.42, 0.16}}));
        fill(dark);
        p.drawRect(r(0.44, 0.26, 0.12, 0.04));
        break;
    case Figure::Sword:
    case Figure::Dagger: {
        const double tip = figure == Figure::Sword ? 0.04 : 0.3;
        fill(c);
        p.drawPolygon(poly({{0.46, tip + 0.04}, {0.5, tip}, {0.54, tip + 0.04}, {0.54, 0.7}, {0.46, 0.7}}));
        fill(brass);
        p.drawRect(r(0.32, 0.7, 0.36, 0.06));
        fill(wood);
        p.drawRect(r(0.46, 0.76, 0.08, 0.14));
        fill(brass);
        p.drawEllipse(r(0.44, 0.88, 0.12, 0.1));
        break;
    }
    case Figure::Axe:
        fill(wood);
        p.drawRect(r(0.46, 0.1, 0.08, 0.86));
        fill(c);
        p.drawPolygon(poly({{0.54, 0.14}, {0.86, 0.06}, {0.9, 0.46}, {0.54, 0.36}}));
        break;
    case Figure::Mace:
        fill(wood);
        p.drawRect(r(0.46, 0.34, 0.08, 0.62));
        fill(c);
        p.drawEllipse(r(0.3, 0.08, 0.4, 0.36));
        fill(dark);
        for (auto [x, y] : {std::pair{0.46, 0.02}, {0.24, 0.22}, {0.68, 0.22}}) p.drawRect(r(x, y, 0.08, 0.08));
        break;
    case Figure::Bow:
        p.setPen(QPen(c, std::max(2.0, box.width() / 10)));
        p.setBrush(Qt::NoBrush);
        p.drawArc(r(0.2, 0.06, 0.5, 0.88), -90 * 16, 180 * 16);
        p.setPen(QPen(QColor(230, 226, 210), 1));
        p.drawLine(pt(0.45, 0.08), pt(0.45, 0.92));
        p.setPen(Qt::NoPen);
        break;
    case Figure::Pistol:
        fill(c);
        p.drawRect(r(0.14, 0.34, 0.66, 0.14));
        fill(wood);
        p.drawPolygon(poly({{0.56, 0.46}, {0.8, 0.46}, {0.88, 0.82}, {0.68, 0.84}}));
        break;
    case Figure::Shotgun:
        fill(dark);
        p.drawRect(r(0.04, 0.38, 0.62, 0.08));
        fill(c);
        p.drawRect(r(0.3, 0.44, 0.36, 0.08));
        fill(wood);
        p.drawPolygon(poly({{0.64, 0.38}, {0.96, 0.46}, {0.96, 0.66}, {0.64, 0.52}}));
        break;
    case Figure::FlameThrower:
        fill(c);
        p.drawRoundedRect(r(0.52, 0.14, 0.3, 0.72), 4, 4);
        fill(QColor(90, 94, 100));
        p.drawRect(r(0.1, 0.44, 0.44, 0.1));
        fill(QColor(250, 170, 40));
        p.drawEllipse(r(0.02, 0.4, 0.1, 0.18));
        break;
    case Figure::Pipe:
        fill(c);
        p.drawRect(r(0.42, 0.08, 0.16, 0.86));
        fill(dark);
        p.drawRect(r(0.38, 0.08, 0.24, 0.08));
        p.drawRect(r(0.38, 0.86, 0.24, 0.08));
        break;
    case Figure::Flask:
        fill(QColor(220, 226, 230));
        p.drawRect(r(0.42, 0.1, 0.16, 0.3));
        fill(c);
        p.drawEllipse(r(0.22, 0.36, 0.56, 0.56));
        fill(wood);
        p.drawRect(r(0.4, 0.04, 0.2, 0.1));
        fill(light);
        p.drawEllipse(r(0.34, 0.5, 0.1, 0.12));
        break;
    case Figure::Lamp:
        fill(c);
        p.drawEllipse(r(0.26, 0.06, 0.48, 0.52));
        fill(light);
        p.drawEllipse(r(0.4, 0.18, 0.12, 0.14));
        fill(QColor(110, 114, 120));
        p.drawRect(r(0.36, 0.56, 0.28, 0.3));
        fill(QColor(70, 72, 78));
        p.drawRect(r(0.36, 0.64, 0.28, 0.04));
        p.drawRect(r(0.36, 0.74, 0.28, 0.04));
        break;
    case Figure::Scroll:
        fill(c);
        p.drawRect(r(0.2, 0.2, 0.6, 0.6));
        fill(dark);
        p.drawEllipse(r(0.14, 0.12, 0.72, 0.14));
        p.drawEllipse(r(0.14, 0.74, 0.72, 0.14));
        fill(QColor(190, 40, 30));
        p.drawEllipse(r(0.42, 0.44, 0.16, 0.16));
        break;
    case Figure::Scrap:
        fill(c);
        p.drawPolygon(poly({{0.12, 0.6}, {0.3, 0.3}, {0.58, 0.36}, {0.86, 0.22}, {0.9, 0.66}, {0.6, 0.88}, {0.22, 0.84}}));
        fill(dark);
        p.drawEllipse(r(0.4, 0.5, 0.2, 0.2));
        fill(QColor(150, 90, 50));
        p.drawRect(r(0.64, 0.46, 0.12, 0.1));
        break;
    }
}

// The art's figure centred on a square picture of `size` pixels, `scale` of its side: on a
// plain opaque `ground` (a preview picture), or on a transparent one (the art's own frame).
QImage figurePicture(const DemoGameArt& a, int size, double scale, QColor ground)
{
    QImage picture(size, size, ground.alpha() == 255 ? QImage::Format_RGB32 : QImage::Format_ARGB32);
    picture.fill(ground);
    {
        QPainter p(&picture);
        const double side = size * scale;
        drawFigure(p, a.figure, QColor::fromRgb(a.colour), QRectF((size - side) / 2, (size - side) / 2, side, side));
    }
    return picture;
}

// The art as the game holds it: one frame of `size` x `size` pixels, the figure on index 0
// (transparent), its colours in one palette.
platform::Bytes artOfFigure(const DemoGameArt& a, std::uint32_t size, double scale)
{
    const QImage picture = figurePicture(a, static_cast<int>(size), scale, Qt::transparent);
    art::ArtPalette palette{};
    std::map<QRgb, std::uint8_t> indexOf;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size) * size, 0);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            QRgb c = picture.pixel(x, y);
            if (qAlpha(c) < 128) continue;
            c = qRgb(qRed(c), qGreen(c), qBlue(c));
            auto it = indexOf.find(c);
            if (it == indexOf.end()) {
                auto i = static_cast<std::uint8_t>(std::min<std::size_t>(indexOf.size() + 1, 255));
                it = indexOf.emplace(c, i).first;
                palette[4u * i] = static_cast<std::uint8_t>(qBlue(c));
                palette[4u * i + 1] = static_cast<std::uint8_t>(qGreen(c));
                palette[4u * i + 2] = static_cast<std::uint8_t>(qRed(c));
            }
            pixels[static_cast<std::size_t>(y) * size + static_cast<std::size_t>(x)] = it->second;
        }
    art::ArtHeader header;
    header.flags = 1;  // one direction
    header.palettes = {0xF8F91200u, 0, 0, 0};
    header.frame_count = 1;
    art::ARTBmpHeader record = art::ARTBmpHeader::forNewFrame(size, size);
    return art::encodeArt(header, {palette}, {record}, {{size, size, pixels.data()}});
}

// An 8-bit BMP picture of `picture`, as the Atelier's preview pictures and the portraits are.
platform::Bytes bmpOf(const QImage& picture)
{
    QImage indexed = picture.convertToFormat(QImage::Format_Indexed8);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    indexed.save(&buffer, "BMP");
    return platform::Bytes(bytes.begin(), bytes.end());
}

// The scale of the figure in the inventory and the ground views: an object lies smaller on the
// ground than it shows in the inventory.
constexpr double kInventoryScale = 0.9, kGroundScale = 0.6;

// Items of the demo world that the containers, backgrounds and formulas name (description numbers).
// All of them below the project's number ranges, so their names come from the game's list.
constexpr std::uint32_t kKnife = 1, kSword = 980, kCap = 1500, kBread = 1030, kRope = 1010, kOil = 1020;

} // namespace

const std::vector<DemoPrototype>& demoPrototypes()
{
    static const std::vector<DemoPrototype> protos = [] {
        std::vector<DemoPrototype> out;
        // Game numbers outside the project's ranges (armor 8313.., weapons 6199.., items 10165..).
        const std::uint32_t numbers[] = {8020, 6020, 10020};
        const char* names[] = {"Ranger's Jerkin", "Marsh Spear", "Lamp Oil Flask"};
        const auto& kinds = templateNumbers().firstOfKind;
        for (std::size_t i = 0; i < kinds.size() && i < 3; ++i) {
            DemoPrototype p;
            p.protoNumber = numbers[i];
            p.description = numbers[i] - 20;
            p.name = names[i];
            p.file = "proto\\" + pad6(p.protoNumber) + " - " + p.name + ".pro";
            out.push_back(p);
        }
        return out;
    }();
    return protos;
}

ArchiveMembers demoMessageFiles()
{
    const TemplateNumbers& t = templateNumbers();
    ArchiveMembers files;
    auto put = [&](const char* name, std::string text) { files.emplace_back(name, std::move(text)); };

    // Names: the game's own items, every template number and every demo prototype.
    std::map<std::uint32_t, std::string> desc{{kKnife, "Small Knife"},      {20, "Traveller's Cloak"},
                                              {kSword, "Short Sword"},      {kRope, "Coil of Rope"},
                                              {kOil, "Flask of Lamp Oil"},  {kCap, "Leather Cap"},
                                              {6180, "Hunting Bow"},        {8293, "Padded Jerkin"},
                                              {kBread, "Bread Loaf"},
                                              // The schematic template's name and unidentified name.
                                              {0, "Blank Schematic"}};
    std::map<std::uint32_t, std::string> oname{{kKnife, "knife_small"}, {kSword, "sword_short"},
                                               {kCap, "cap_leather"},   {8293, "jerkin_padded"}};
    std::map<std::uint32_t, std::string> effect{{kKnife, "A plain blade for cutting rope."},
                                                {kSword, "Well balanced, favoured by guards."}};
    for (const auto& [n, name] : t.descriptions) desc.emplace(n, name);
    for (const auto& [n, name] : t.onames) {
        std::string lower;
        for (char c : name) lower += c == ' ' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        oname.emplace(n, lower);
    }
    for (const auto& [n, text] : t.effects) effect.emplace(n, text);
    for (const DemoPrototype& p : demoPrototypes()) desc[p.description] = p.name;
    auto entries = [](const std::map<std::uint32_t, std::string>& m) {
        MesEntries e;
        for (const auto& [n, text] : m) e.emplace_back(static_cast<int>(n), text);
        return e;
    };
    put("mes\\description.mes", mesText(entries(desc)));
    put("oemes\\oname.mes", mesText(entries(oname)));
    put("mes\\item_effect.mes", mesText(entries(effect)));

    put("rules\\InvenSource.mes", mesText({{1, "Merchant Chest: 100,250 50,980 25,1500"},
                                           {2, "Guard Locker: 80,40 75,980 25,1500"},
                                           {3, "Pantry Shelf: 0,0 100,1030 60,1010"}}));

    // Spells: the spell list holds 223 spells, so the row after them is "NONE".
    {
        const char* schools[] = {"Conveyance", "Divination", "Air",    "Earth",   "Fire",      "Water",
                                 "Force",      "Mental",     "Meta",   "Morph",   "Nature",    "Shadow",
                                 "Bone",       "Phantasm",   "Summoning", "Time"};
        const char* verbs[] = {"Whisper", "Ward", "Bolt", "Veil", "Call", "Bind", "Mend", "Echo",
                               "Spark", "Shroud", "Lure", "Break", "Gift", "Knot"};
        std::string spells;
        for (int i = 0; i < 223; ++i) {
            const char* school = schools[i / 14 % 16];
            spells += "// " + std::to_string(i) + " -- " + verbs[i % 14] + " of " + school + " [" + school + "]\r\n";
        }
        put("mes\\SpellList.mes", spells);
    }

    // Global effects: {N}{change, change} //comment, from 50 on, with 86 as "no effect".
    {
        const char* stats[] = {"st", "dx", "cn", "in", "wp", "pe", "be", "ch"};
        std::string e = "// effects: number, changes, then a comment naming the effect\r\n";
        for (int n = 50; n <= 120; ++n) {
            if (n == 86) {
                e += "{86}{ } //No effect\r\n";
                continue;
            }
            const char* stat = stats[(n - 50) % 8];
            int amount = (n - 50) / 8 + 1;
            e += "{" + std::to_string(n) + "}{" + stat + " +" + std::to_string(amount) + "} //Blessing of " + stat +
                 " " + std::to_string(amount) + "\r\n";
        }
        put("rules\\effect.mes", e);
    }

    // Schematic formulas: two game formulas and every project slot 7000..7900 (seven entries
    // each), with their titles and descriptions; drawings 850 and 851 name interface arts.
    {
        std::string formulas, texts;
        auto slot = [&](int n, int title, const std::string& name, const std::string& about, const std::string& a,
                        const std::string& b, const std::string& result, int drawing) {
            formulas += "{" + std::to_string(n) + "}{" + std::to_string(title) + "} //title\r\n";
            formulas += "{" + std::to_string(n + 1) + "}{" + std::to_string(title + 1) + "} //description\r\n";
            formulas += "{" + std::to_string(n + 2) + "}{" + std::to_string(drawing) + "} //Drawing\r\n";
            formulas += "{" + std::to_string(n + 3) + "}{" + a + "} //component 1\r\n";
            formulas += "{" + std::to_string(n + 4) + "}{" + b + "} //component 2\r\n";
            formulas += "{" + std::to_string(n + 5) + "}{" + result + "} //result\r\n";
            formulas += "{" + std::to_string(n + 6) + "}{1} //amount\r\n";
            texts += "{" + std::to_string(title) + "}{" + name + "}\r\n";
            texts += "{" + std::to_string(title + 1) + "}{" + about + "}\r\n";
        };
        slot(2000, 1000, "Oiled Rope", "Rope soaked in lamp oil burns slowly and long.", std::to_string(kRope),
             std::to_string(kOil), std::to_string(kRope), 850);
        slot(2010, 1002, "Sharpened Blade", "A knife honed on a guard's sword.", std::to_string(kKnife),
             std::to_string(kSword), std::to_string(kKnife), 851);
        for (int n = 7000; n <= 7900; n += 10) {
            int title = 3000 + (n - 7000) / 10 * 2;
            slot(n, title, "Free formula " + std::to_string(n), "A formula of your own.", std::to_string(kRope),
                 std::to_string(kOil), std::to_string(kSword), 850);
        }
        put("rules\\schematic.mes", formulas);
        put("mes\\schematic_text.mes", texts);
    }

    // Art-name lists: a few game arts (the shipped skin schemes and previews name them) and a
    // placeholder line for every art-set slot, since saving a set only replaces existing lines.
    MesEntries interfaceArts{{1, "blank_scheme.art"}};
    MesEntries inven{{1, "knife_inv.art"}, {2, "sword_inv.art"}};
    MesEntries ground{{1, "knife_gnd.art"}, {2, "sword_gnd.art"}};
    MesEntries paper{{1, "knife_pd.art"}};
    for (auto [n, base] : {std::pair{20, "sword_short"}, {40, "bow_hunting"}, {2021, "coat_quilted"},
                           {2084, "plate_bronze"}, {2300, "shield_round"}, {2400, "helm_open"},
                           {2500, "gloves_work"}, {2600, "boots_soft"}, {2700, "ring_copper"},
                           {2800, "medallion_bone"}}) {
        inven.emplace_back(n, std::string(base) + "_inv.art");
        ground.emplace_back(n, std::string(base) + "_gnd.art");
        paper.emplace_back(n, std::string(base) + "_pd.art");
    }
    for (auto [first, last] : {std::pair{300, 499}, {2180, 2279}, {2320, 2399}, {2420, 2499}, {2520, 2599},
                               {2620, 2699}, {2720, 2799}, {2830, 2899}})
        for (int n = first; n <= last; ++n)
            for (MesEntries* list : {&inven, &ground, &paper}) list->emplace_back(n, "needart.art");
    for (auto [n, base] : {std::pair{4000, "potion_red"}, {4001, "bread_loaf"}}) {
        inven.emplace_back(n, std::string(base) + "_inv.art");
        ground.emplace_back(n, std::string(base) + "_gnd.ART");
    }
    for (int n = 4100; n <= 4199; ++n)
        for (MesEntries* list : {&inven, &ground}) list->emplace_back(n, "needart.art");
    // The arts the templates and the prototypes show, each in place of any line of its number.
    auto setArt = [](MesEntries& list, int n, std::string name) {
        auto at = std::find_if(list.begin(), list.end(), [n](const auto& e) { return e.first == n; });
        if (at != list.end()) at->second = std::move(name);
        else list.emplace_back(n, std::move(name));
    };
    for (const DemoGameArt& a : kDemoGameArts) {
        setArt(inven, a.number, inventoryArtName(a));
        setArt(ground, a.number, groundArtName(a));
        if (a.paperDoll) setArt(paper, a.number, paperDollArtName(a));
    }
    interfaceArts.emplace_back(850, "schem_rope.art");
    interfaceArts.emplace_back(851, "schem_blade.art");
    for (int n = 852; n <= 949; ++n) interfaceArts.emplace_back(n, "blank_scheme.art");
    put("art\\interface\\interface.mes", mesText(interfaceArts));
    put("art\\item\\item_inven.mes", mesText(inven));
    put("art\\item\\item_ground.mes", mesText(ground));
    put("art\\item\\item_paper.mes", mesText(paper));

    // Backgrounds: three game backgrounds (slots 0 to 20); every other game slot (30 to 780)
    // names a gameback entry of its own (1200 on), since a game slot takes its text entry from
    // its first entry; the project's slots (790 on) use gameback entries 1077..1176. Each of
    // these text entries stands ready for its texts, so every slot the list offers saves.
    {
        std::string back = "{1000}{Farmhand\r\n\r\nRaised on a farm, used to long days and heavy loads.}\r\n"
                           "{1001}{Hedge Scholar\r\n\r\nTaught letters by a travelling priest.}\r\n"
                           "{1002}{Ferry Child\r\n\r\nGrew up on the river barges,\r\nand swims like an eel.}\r\n";
        auto freeText = [](int g) {
            return "{" + std::to_string(g) + "}{Free background\r\n\r\nA background of your own.}\r\n";
        };
        for (int g = 1077; g <= 1176; ++g) back += freeText(g);
        const int firstFreeGameSlot = 30, lastGameSlot = 780, firstFreeGameBack = 1200;
        auto gameBackOf = [&](int slot) { return firstFreeGameBack + (slot - firstFreeGameSlot) / 10; };
        for (int s = firstFreeGameSlot; s <= lastGameSlot; s += 10) back += freeText(gameBackOf(s));
        put("mes\\gameback.mes", back);
        MesEntries slotEntries;
        std::map<int, std::vector<std::string>> game{{0, {"1000", "50", "HUM HUF", "250", "980"}},
                                                     {10, {"1001", "86", "ANY", "400", ""}},
                                                     {20, {"1002", "52", "HAM HAF GNM GNF", "120", "1010 1020"}}};
        for (int s = 0; s <= 1780; s += 10) {
            auto it = game.find(s);
            std::vector<std::string> v = it != game.end() ? it->second : std::vector<std::string>{"", "", "", "400", ""};
            if (it == game.end() && s <= lastGameSlot) v[0] = std::to_string(gameBackOf(s));
            for (int k = 0; k < 5; ++k) slotEntries.emplace_back(s + k, v[static_cast<std::size_t>(k)]);
        }
        put("rules\\backgrnd.mes", mesText(slotEntries));
    }
    return files;
}

ArchiveMembers demoWordingFiles()
{
    const std::vector<std::string> actions = {
        "do nothing",                                  // 0
        "set (num) to (num)",                          // 1
        "add (num) to (num)",                          // 2
        "float line (num) over (obj)",                 // 3
        "give (obj) a reward of (num) experience",     // 4
        "open the gate nearest (obj)",                 // 5
        "start the talk of (obj) at line (num)",       // 6
        "end the script",                              // 7
        "return and skip default",                     // 8
        "send (obj) to map (num)",                     // 9
        "create item (num) beside (obj)",              // 10
        "destroy (obj)",                               // 11
        "make (obj) follow (obj)",                     // 12
        "ring the ferry bell",                         // 13
        "wait (num) turns",                            // 14
    };
    MesEntries action, condition, focus, value;
    for (std::size_t i = 0; i < actions.size(); ++i) action.emplace_back(static_cast<int>(i), actions[i]);
    // A flag test reads "(num) is on": the compiler keeps the words "Global Flag" of a line
    // "Global Flag 12 is set" as they stand, so "(num) is set" would never compile back.
    const std::vector<std::string> conditions = {
        "(num) equals (num)",        "(num) is below (num)",   "(obj) is dead",
        "(obj) is in the party",     "(obj) carries item (num)", "(num) is on",
        "(obj) can see (obj)",       "a roll is below (num)",  "the river is high",
    };
    // The other conditions are signs named by lower-case roman numerals: a number in a wording
    // would be read as a value and never compile back.
    auto roman = [](int n) {
        static const std::pair<int, const char*> kNumerals[] = {{50, "l"}, {40, "xl"}, {10, "x"}, {9, "ix"},
                                                                {5, "v"},  {4, "iv"},  {1, "i"}};
        std::string r;
        for (const auto& [value, letters] : kNumerals)
            for (; n >= value; n -= value) r += letters;
        return r;
    };
    for (int n = 1; n <= 52; ++n)
        condition.emplace_back(n, n <= static_cast<int>(conditions.size()) ? conditions[static_cast<std::size_t>(n - 1)]
                                                                            : "world sign " + roman(n) + " shows");
    for (std::size_t i = 0; i < runeslate::kObjectNames.size(); ++i)
        focus.emplace_back(static_cast<int>(i), runeslate::kObjectNames[i]);
    const char* kinds[] = {"Counter", "Global Variable", "Local", "Number", "Global Flag", "PC Variable", "PC Flag"};
    for (int i = 0; i < 7; ++i) value.emplace_back(i, kinds[i]);
    return {{"semes\\action.mes", mesText(action)},
            {"semes\\condition.mes", mesText(condition)},
            {"semes\\focus.mes", mesText(focus)},
            {"semes\\value.mes", mesText(value)}};
}

namespace {

// The object index of a name in the wording's focus list.
std::uint8_t focusOf(const char* name)
{
    for (std::size_t i = 0; i < runeslate::kObjectNames.size(); ++i)
        if (std::string(runeslate::kObjectNames[i]) == name) return static_cast<std::uint8_t>(i);
    return 0;
}

runeslate::ScriptStatement statement(std::int32_t opcode, std::vector<std::pair<std::uint8_t, std::int32_t>> args = {})
{
    runeslate::ScriptStatement st;
    st.opcode = opcode;
    for (std::size_t i = 0; i < args.size(); ++i) {
        st.types[i] = args[i].first;
        st.values[i] = args[i].second;
    }
    return st;
}

// A compiled script of the demo game: the ferryman's talk and the gate that opens once paid.
std::string demoScript(int which)
{
    runeslate::scriptrec s;
    std::uint8_t triggerer = focusOf("Triggerer"), attachee = focusOf("Attachee");
    if (which == 0) {
        s.setDescription("Ferryman at the Ashfen crossing");
        s.lines[0].condition = statement(4, {{triggerer, 0}});                      // triggerer in the party
        s.lines[0].thenAction = statement(6, {{attachee, 0}, {runeslate::kNumber, 1}});
        s.lines[0].elseAction = statement(3, {{runeslate::kNumber, 2}, {attachee, 0}});
        s.lines[1].thenAction = statement(7);
        s.lineCount = 2;
    } else {
        s.setDescription("Ferry gate");
        s.lines[0].condition = statement(6, {{runeslate::kGlobalFlag, 12}});
        s.lines[0].thenAction = statement(5, {{attachee, 0}});
        s.lines[0].elseAction = statement(13);
        s.lines[1].thenAction = statement(2, {{runeslate::kNumber, 1}, {runeslate::kGlobalVariable, 30}});
        s.lines[2].thenAction = statement(7);
        s.lineCount = 3;
    }
    s.maxLinesAllocated = s.lineCount;
    platform::Bytes b = runeslate::ScriptFileBytes(s);
    return std::string(b.begin(), b.end());
}

// The ferryman's conversation: speaker lines and player lines (intelligence at least 1) whose
// responses lead on.
const char* kFerrymanDialog =
    "// The ferryman greets whoever comes down to the landing\r\n"
    "{1}{Mind the planks, traveller. The river runs high today.}{Mind the planks, traveller. The river runs high today.}{}{}{}{}\r\n"
    "{2}{How much for the crossing?}{}{1}{}{10}{}\r\n"
    "{3}{I will wait for the water to fall.}{}{1}{}{0}{}\r\n"
    "{10}{Five coins, paid before we cast off.}{Five coins, paid before we cast off.}{}{}{}{}\r\n"
    "{11}{Here, take them.}{}{1}{gf12 0}{20}{gf12 1, mm3}\r\n"
    "{12}{Too dear for me.}{}{1}{}{0}{}\r\n"
    "{20}{Hold on to the rail, then.}{Hold on to the rail, then.}{}{}{}{}\r\n"
    "{21}{[leave]}{}{1}{}{0}{}\r\n";

const char* kHerbalistDialog =
    "{1}{Fresh moss, dried reed, all the marsh can give.}{Fresh moss, dried reed, all the marsh can give.}{}{}{}{}\r\n"
    "{2}{What grows out there?}{}{1}{}{10}{}\r\n"
    "{3}{Farewell.}{}{1}{}{0}{}\r\n"
    "{10}{Bitterwort by the old weir. Mind the eels.}{Bitterwort by the old weir. Mind the eels.}{}{}{}{}\r\n"
    "{11}{Thank you.}{}{1}{}{0}{}\r\n";

} // namespace

platform::Bytes demoSaveImage(const std::string& mainCharacter, int level)
{
    platform::ByteWriter out;
    auto zeros = [&](std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) out.u8(0);
    };
    // A character record: the statistics header, the sheet's places filled, 407 bytes in all.
    auto record = [&](std::array<int, voredit::kStatCount> stats, int lvl, int race, int gender, int age) {
        platform::Bytes r(voredit::kRecordSpan, 0);
        std::copy(voredit::kStatsHeader.begin(), voredit::kStatsHeader.end(), r.begin());
        for (int k = 0; k < voredit::kStatCount; ++k) r[voredit::place::stat[static_cast<std::size_t>(k)]] = static_cast<std::uint8_t>(stats[static_cast<std::size_t>(k)]);
        r[voredit::place::level] = static_cast<std::uint8_t>(lvl);
        r[voredit::place::characterPoints] = 2;
        r[voredit::place::age] = static_cast<std::uint8_t>(age);
        r[voredit::place::gender] = static_cast<std::uint8_t>(gender);
        r[voredit::place::race] = static_cast<std::uint8_t>(race);
        for (int row = 1; row <= 4; ++row) r[voredit::place::skill(row)] = static_cast<std::uint8_t>(row);
        r[voredit::place::college(1)] = 1;
        r[voredit::place::backgroundMale] = 0x56;
        r[voredit::place::backgroundFemale] = 0x56;
        out.bytes(r);
    };
    auto healthMarker = [&](int adjustment) {
        out.bytes(platform::Bytes(voredit::kHealthMarker.begin(), voredit::kHealthMarker.end()));
        zeros(voredit::kHealthAdjustmentOffset - voredit::kHealthMarker.size());
        out.u8(static_cast<std::uint8_t>(adjustment));
        zeros(3);
    };
    zeros(64);  // the save's own header, of no interest to the editor
    // The main character: the array of learned schematics, the health marker, the record, the name.
    out.bytes(platform::Bytes(voredit::kArrayBlock.begin(), voredit::kArrayBlock.end()));
    out.u8(0);
    out.u8(2);  // two schematics
    zeros(7);
    for (int id : {1, 3}) {
        out.u8(static_cast<std::uint8_t>(id));
        zeros(3);
    }
    zeros(8);
    healthMarker(5);
    zeros(4);
    record({12, 11, 10, 9, 13, 10, 11, 9}, level, 0, 0, 22);  // a human woman (gender 0), as the README says
    zeros(16);
    out.bytes(mainCharacter);
    zeros(16);
    // Two companions: each one's pattern, then its record within reach after it.
    for (int c = 0; c < 2; ++c) {
        zeros(8);
        healthMarker(0);
        zeros(4);
        platform::Bytes pattern = voredit::patternBytes(voredit::companions()[static_cast<std::size_t>(c)].pattern);
        out.bytes(pattern);
        zeros(pattern.size() < 20 ? 20 - pattern.size() : 0);
        record({9 + c, 10, 11, 8, 9, 12, 10, 10}, 3 + c, 1 + c, c % 2, 30);
        zeros(16);
    }
    return out.take();
}

platform::Bytes demoArt(int shape, std::uint32_t size)
{
    // One palette: index 0 transparent black, then a ramp of warm colours.
    art::ArtPalette palette{};
    for (int i = 1; i < 256; ++i) {
        palette[static_cast<std::size_t>(4 * i)] = static_cast<std::uint8_t>(40 + i / 4);       // blue
        palette[static_cast<std::size_t>(4 * i + 1)] = static_cast<std::uint8_t>(60 + i / 2);   // green
        palette[static_cast<std::size_t>(4 * i + 2)] = static_cast<std::uint8_t>(100 + i / 2);  // red
    }
    art::ArtHeader header;
    header.flags = 1;  // one direction
    header.palettes = {1, 0, 0, 0};
    header.frame_count = 1;
    // A filled figure: a disc, a diamond or a bar, shaded from the top.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size) * size, 0);
    const int c = static_cast<int>(size) / 2;
    for (int y = 0; y < static_cast<int>(size); ++y)
        for (int x = 0; x < static_cast<int>(size); ++x) {
            int dx = x - c, dy = y - c;
            bool in = shape % 3 == 0 ? dx * dx + dy * dy < c * c * 3 / 4
                    : shape % 3 == 1 ? std::abs(dx) + std::abs(dy) < c - 1
                                     : std::abs(dx) < c / 3 && std::abs(dy) < c - 2;
            if (in) pixels[static_cast<std::size_t>(y) * size + static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(40 + 200 * y / static_cast<int>(size));
        }
    art::ARTBmpHeader record = art::ARTBmpHeader::forNewFrame(size, size);
    return art::encodeArt(header, {palette}, {record}, {{size, size, pixels.data()}});
}

platform::Bytes demoPortrait(int size, int hue)
{
    // A head and shoulders in flat colours on a plain ground, as an 8-bit BMP picture.
    QImage picture(size, size, QImage::Format_RGB32);
    picture.fill(QColor::fromHsv(hue, 60, 90));
    {
        QPainter p(&picture);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromHsv((hue + 180) % 360, 120, 140));
        p.drawEllipse(QRectF(size * 0.15, size * 0.62, size * 0.7, size * 0.6));
        p.setBrush(QColor(224, 188, 150));
        p.drawEllipse(QRectF(size * 0.3, size * 0.18, size * 0.4, size * 0.48));
        p.setBrush(QColor::fromHsv((hue + 40) % 360, 150, 70));
        p.drawChord(QRectF(size * 0.28, size * 0.12, size * 0.44, size * 0.34), 0, 180 * 16);
    }
    return bmpOf(picture);
}

std::vector<std::pair<std::string, platform::Bytes>> demoArtPreviews()
{
    std::vector<std::pair<std::string, platform::Bytes>> out;
    for (const DemoGameArt& a : kDemoGameArts) {
        struct View {
            std::string file;
            QColor ground;
            double scale;
        };
        // The paper-doll preview lies in the inventory folder too.
        std::vector<View> views{{"Inventory\\" + std::string(a.base) + "_inv_0_0_0.bmp", QColor(40, 38, 46), kInventoryScale},
                                {"Ground\\" + std::string(a.base) + "_gnd_0_0_0.bmp", QColor(74, 102, 52), kGroundScale}};
        if (a.paperDoll) views.push_back({"Inventory\\" + std::string(a.base) + "_pd_0_0_0.bmp", QColor(40, 38, 46), kInventoryScale});
        for (const View& v : views) {
            out.emplace_back(v.file, bmpOf(figurePicture(a, 64, v.scale, v.ground)));
        }
    }
    return out;
}

std::vector<std::string> pointSettingsAtDemoWorld(const fs::path& demoRoot, const fs::path& dist)
{
    std::vector<std::string> done;
    // Restore copies the game's clean prototypes back from the project's "Conf\CleanBackup\":
    // the demo world's own, when the Atelier works on the demo world and has none there yet.
    std::error_code ec;
    const fs::path config = platform::join(dist, "Atelier\\Conf\\Config.conf");
    std::vector<std::string> configLines = fs::exists(config, ec) ? platform::readLines(config) : std::vector<std::string>{};
    const fs::path backup = platform::join(dist, "Atelier\\Conf\\CleanBackup");
    if (!configLines.empty() && platform::equalsIgnoringCase(configLines[0], (demoRoot / "Vorlane.exe").string()) &&
        platform::listFolder(backup, "*.pro").empty()) {
        for (const fs::path& p : platform::listFolder(demoRoot / "data" / "proto", "*.pro"))
            writeFile(backup / p.filename(), platform::readFile(p));
        done.push_back("VorlaneAtelier: the demo world's clean prototypes in Conf/CleanBackup");
    }
    fs::path runeslateFolder = platform::join(dist, "Atelier\\Utilities\\runeslate_beta_26");
    fs::path ini = runeslateFolder / runeslate::kSettingsFileName;
    runeslate::IniFile settings;
    if (fs::exists(ini, ec)) settings = runeslate::IniFile::load(ini);
    if (settings.readString("General", "DATPath").empty()) {
        settings.writeString("General", "DATPath", demoRoot.string());
        if (!settings.value("Files", "LastModuleDir")) settings.writeString("Files", "LastModuleDir", kDemoModule);
        settings.save(ini);
        done.push_back("Runeslate: data path " + demoRoot.string());
    }
    // Runeslate reads the game's script list from its own copy of the archive cache.
    fs::path cache = runeslateFolder / "vorlane2.inf";
    if (platform::equalsIgnoringCase(settings.readString("General", "DATPath"), demoRoot.string()) &&
        !fs::exists(cache, ec) && fs::exists(demoRoot / "vorlane2.inf", ec)) {
        writeFile(cache, platform::readFile(demoRoot / "vorlane2.inf"));
        done.push_back("Runeslate: script cache vorlane2.inf");
    }
    return done;
}

DemoWorld makeDemoWorld(const fs::path& root)
{
    // The world is made anew, but only over an earlier demo world: any other folder with files
    // in it is refused rather than emptied.
    const fs::path marker = root / kDemoWorldMarker;
    std::error_code ec;
    if (fs::exists(root, ec) && !fs::is_empty(root, ec) && !fs::exists(marker, ec))
        throw platform::IoError("the folder " + root.string() + " is not empty and holds no demo world: nothing was written");
    fs::remove_all(root);
    DemoWorld w;
    w.game = makeGameFolder(root);
    // The executables as a clean game holds them: the default number limits and the byte that
    // restore writes, and the effect count the Atelier raises, so install then restore gives
    // them back as they were.
    std::vector<atelier::ExePatch> effectCounts;
    for (const atelier::ExePatch& p : atelier::gameInstallPatches())
        if (std::find(atelier::kEffectCountOffsets.begin(), atelier::kEffectCountOffsets.end(), p.offset) !=
            atelier::kEffectCountOffsets.end())
            effectCounts.push_back(p);
    atelier::applyPatches(w.game.exe, atelier::gameRestorePatches());
    atelier::applyPatches(w.game.exe, effectCounts);
    atelier::applyPatches(w.game.worldEditor, atelier::editorRestorePatches());
    writeFile(marker, std::string("Made by vorlane-demo-game; the whole folder is made anew on request.\n"));

    // The game's first archive holds the message files and the prototypes; the second one
    // holds newer copies of some of them, as a patch would.
    ArchiveMembers base = demoMessageFiles();
    const auto& kinds = templateNumbers().firstOfKind;
    for (std::size_t i = 0; i < demoPrototypes().size(); ++i) {
        const DemoPrototype& p = demoPrototypes()[i];
        platform::Bytes b = kinds[i].first;
        platform::putU32(b, atelier::kProtoNumberOffset, p.protoNumber, "proto number");
        platform::putU32(b, 0x143, p.description, "description number");
        // Its own art (the template is laid out canonically: its item block at kItemOffset).
        const std::uint16_t* words = kPrototypeArtWords[i];
        const std::size_t pairs[] = {atelier::kItemOffset + atelier::item_r::ArtInv1, atelier::kItemOffset + atelier::item_r::ArtWld1,
                                     atelier::kItemOffset + atelier::item_r::ArtEq1, atelier::common_at::ArtGr1,
                                     atelier::common_at::ArtFifth1};
        for (std::size_t k = 0; k < 5; ++k) {
            platform::putU16(b, pairs[k], words[2 * k], "art id");
            platform::putU16(b, pairs[k] + 2, words[2 * k + 1], "art id");
        }
        std::string bytes(b.begin(), b.end());
        base.emplace_back(p.file, bytes);
        // Loose copies too, so the ateliers' Load can open them from the game's data folder.
        writeFile(platform::join(root / "data", p.file), bytes);
        w.prototypes.push_back(p);
    }
    // Sprite arts named by the art lists, in the archive, with copies to open in the art editor
    // below "Samples\" (Restore empties the game's art folders).
    int shape = 0;
    for (const char* art : {"art\\item\\knife_inv.art", "art\\item\\sword_inv.art", "art\\item\\knife_gnd.art",
                            "art\\item\\sword_gnd.art", "art\\item\\potion_red_inv.art",
                            "art\\item\\bread_loaf_inv.art", "art\\interface\\schem_rope.art",
                            "art\\interface\\schem_blade.art"}) {
        platform::Bytes b = demoArt(shape++, std::string(art).find("interface") != std::string::npos ? 64 : 32);
        std::string bytes(b.begin(), b.end());
        base.emplace_back(art, bytes);
        writeFile(platform::join(root / kDemoSamples, art), bytes);
        w.arts.push_back(platform::join(root / kDemoSamples, art));
    }
    // The arts the templates and the prototypes show, inventory and ground, likewise.
    for (const DemoGameArt& a : kDemoGameArts)
        for (auto [name, scale] : {std::pair{inventoryArtName(a), kInventoryScale}, {groundArtName(a), kGroundScale},
                                   {paperDollArtName(a), kInventoryScale}}) {
            if (!a.paperDoll && name == paperDollArtName(a)) continue;
            platform::Bytes b = artOfFigure(a, 32, scale);
            const std::string member = "art\\item\\" + name;
            base.emplace_back(member, std::string(b.begin(), b.end()));
            w.arts.push_back(platform::join(root / kDemoSamples, member));
            writeFile(w.arts.back(), b);
        }
    // Portraits: a small and a big picture of two characters, in the archive and to look at and
    // to import below "Samples\" (Restore empties the game's portrait folder).
    for (auto [name, hue] : {std::pair{"HUM_Oren", 30}, {"ELF_Tamsin", 140}})
        for (auto [suffix, size] : {std::pair{"_s.bmp", 64}, {"_b.bmp", 128}}) {
            platform::Bytes picture = demoPortrait(size, hue);
            base.emplace_back("portrait\\" + std::string(name) + suffix, std::string(picture.begin(), picture.end()));
            w.portraits.push_back(root / kDemoSamples / "portrait" / (std::string(name) + suffix));
            writeFile(w.portraits.back(), picture);
        }
    w.archives.push_back(root / "vorlane1.dat");
    writeArchive(w.archives.back(), base);

    // The game's scripts (with the cache Runeslate lists them from) and the script wording.
    ArchiveMembers scripts{{"scr\\00100Ferryman.scr", demoScript(0)}, {"scr\\00101Ferry Gate.scr", demoScript(1)}};
    for (const auto& [name, bytes] : scripts) w.gameScripts.push_back(name);
    w.archives.push_back(root / "vorlane2.dat");
    writeArchive(w.archives.back(), scripts);
    w.scriptCache = root / "vorlane2.inf";
    writeArchiveCache(w.archives.back(), w.scriptCache);
    w.archives.push_back(root / "vorlane3.dat");
    writeArchive(w.archives.back(), demoWordingFiles());

    // The module: its dialog files and scripts, loose, as a module folder holds them.
    w.module = root / "modules" / kDemoModule;
    for (auto [name, text] : {std::pair{"00100Ferryman.dlg", kFerrymanDialog}, {"00102Herbalist.dlg", kHerbalistDialog}}) {
        w.dialogs.push_back(w.module / "dlg" / name);
        writeFile(w.dialogs.back(), std::string(text));
    }
    for (const auto& [name, bytes] : scripts) writeFile(platform::join(w.module, name), bytes);
    // The module's names that Parleyer's line descriptions look up.
    for (const auto& [name, entries] :
         std::vector<std::pair<const char*, MesEntries>>{
             {"mes\\gamearea.mes", {{1, "Reedmarsh Village"}, {3, "Ashfen Crossing"}, {4, "The Old Weir"}}},
             {"oemes\\oname.mes", {{1, "ferryman_oren"}, {2, "herbalist_tamsin"}}},
             {"mes\\game_rd_npc_m2m.mes", {{1, "They say the ferryman once rowed for a king."}}},
             {"mes\\gamequestlog.mes", {{5, "The Drowned Bell: find the bell that rang under the river."}}},
             {"mes\\gamereplog.mes", {{1, "Helped the ferryman mend his rope."}}},
             {"mes\\StoryState.mes", {{0, "Arrived in the marsh"}, {1, "Crossed the river"}}},
             {"semes\\globalflags.mes", {{12, "Ferry fare paid"}, {13, "Bell found"}}},
             {"semes\\globalvars.mes", {{30, "Crossings made"}}},
             {"semes\\pcvars.mes", {{2, "Coins owed to the ferryman"}}}})
        writeMesFile(platform::join(w.module, name), entries);

    // A saved game where Vorlane Edit's open dialog starts (the main campaign's Save folder).
    w.mainCharacter = "Ysolde Marrow";
    for (int c = 0; c < 2; ++c) w.companions.emplace_back(voredit::companions()[static_cast<std::size_t>(c)].name);
    w.save = root / "modules" / "Vorlane" / "Save" / "Slot0001.tfaf";
    writeFile(w.save, demoSaveImage(w.mainCharacter, 7));

    // The main campaign's archive: a map of two sectors and a placed object, for the world
    // editor's working module.
    w.campaign = root / "modules" / "Vorlane.dat";
    w.campaignMembers = {{"maps\\Reedmarsh\\map.prp", "Reedmarsh Village\r\n"},
                         {"maps\\Reedmarsh\\00000001.sec", std::string(512, '\1')},
                         {"maps\\Reedmarsh\\00000002.sec", std::string(512, '\2')},
                         {"maps\\Reedmarsh\\mobile\\G_ferry_rope.mob", std::string("rope on the landing")}};
    writeArchive(w.campaign, w.campaignMembers);
    w.archives.push_back(w.campaign);
    return w;
}

} // namespace testsupport
