// Whole-process timing of the armor atelier's prototype work, on the same code the program runs:
//   proto-bench resave IN.pro OUT.pro        copy IN to OUT, read it and write it back (Load, Save)
//   proto-bench open-atelier PROJECT_FOLDER  create the armor atelier offscreen, first activation, Load
//   proto-bench make-project PROJECT_FOLDER  write a synthetic project of realistic size
#include <chrono>
#include <cstdio>
#include <exception>
#include <string>

#include <QApplication>
#include <QComboBox>
#include <QImage>

#include "atelier/art/core/GraphicScheme.h"
#include "atelier/objects/core/ArmorImage.h"
#include "atelier/objects/core/ProtoTemplates.h"
#include "atelier/objects/forms/ArmorAtelierForm.h"
#include "atelier/shell/core/State.h"
#include "platform/Files.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// Reads the steady clock anew on each call, so one start point can serve several readings, and a
// change of the system time does not distort them.
double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

int usage()
{
    std::fprintf(stderr,
                 "usage: proto-bench resave IN.pro OUT.pro\n"
                 "       proto-bench open-atelier PROJECT_FOLDER\n"
                 "       proto-bench make-project PROJECT_FOLDER\n");
    // 2 stands for a wrong command line, which keeps it apart from the 1 returned when the work
    // itself fails.
    return 2;
}

// The timed span covers the copy, the load, the flag step and the save. IN is used by the copy
// alone; the later steps read and write OUT, so a run that fails after the copy can leave a file
// there.
int resave(const fs::path& in, const fs::path& out)
{
    auto start = Clock::now();
    if (!platform::copyFile(in, out, true)) {
        std::fprintf(stderr, "proto-bench: cannot copy %s to %s\n", in.string().c_str(), out.string().c_str());
        return 1;
    }
    atelier::ArmorRecordImage image = atelier::loadArmorImage(out);
    // The flags are read from the image and applied to the same image, so both directions of that
    // conversion count in the time.
    atelier::applyArmorFlags(image, atelier::readArmorFlags(image));
    atelier::saveArmorImage(out, image);
    std::printf("resave: %.3f ms\n", msSince(start));
    return 0;
}

void writeText(const fs::path& file, const std::string& text)
{
    platform::ensureFolder(file.parent_path());
    platform::writeFileAtomic(file, text);
}

int makeProject(const fs::path& root)
{
    platform::ensureFolder(root);
    atelier::writeArmorTemplates(root / "Template");
    std::string description, oname, effects, inven, ground;
    for (int n = 0; n < 20000; ++n)
        description += "{" + std::to_string(n) + "}{Description of object number " + std::to_string(n) + "}\r\n";
    for (int n = 0; n < 12000; ++n) oname += "{" + std::to_string(n) + "}{object_" + std::to_string(n) + "}\r\n";
    for (int n = 0; n < 600; ++n) effects += "{" + std::to_string(n) + "}{Effect " + std::to_string(n) + "}\r\n";
    for (int n = 0; n < 5000; ++n) {
        inven += "{" + std::to_string(n) + "}{art_inv_" + std::to_string(n) + ".art}\r\n";
        ground += "{" + std::to_string(n) + "}{art_gr_" + std::to_string(n) + ".art}\r\n";
    }
    writeText(root / "Conf" / "description.mes", description);
    writeText(root / "Conf" / "oname.mes", oname);
    writeText(root / "Conf" / "item_effect.mes", effects);
    writeText(root / "Conf" / "item_inven.mes", inven);
    writeText(root / "Conf" / "item_ground.mes", ground);
    std::string language;
    for (int i = 0; i < 501; ++i) language += "Hint text " + std::to_string(i) + "\r\n";
    writeText(root / "Conf" / "LanguageUS.lang", language);

    // 1,500 schemes: skins 8000.. and sets in the armor slots.
    fs::path schemes = root / "Conf" / "GraphicSchemes";
    platform::ensureFolder(schemes);
    int written = 0;
    // The limit on `written` ends this loop before the range does: 700 files take it from 8000 to
    // 8699, and 8700 to 8793 are not reached.
    for (int d = 8000; d <= 8793 && written < 700; ++d, ++written) {
        art::GraphicScheme s{"Skin " + std::to_string(d), static_cast<std::uint16_t>(d % 14), {}};
        art::writeGraphicScheme(schemes / (std::to_string(d) + " - Skin.gart"), s);
    }
    // Here the range ends first: 2180 to 2900 gives 721 files, which brings `written` from 700 to
    // 1421.
    for (int d = 2180; d <= 2900 && written < 1500; ++d, ++written) {
        art::GraphicScheme s{"Set " + std::to_string(d), static_cast<std::uint16_t>(d % 14), {}};
        art::writeGraphicScheme(schemes / (std::to_string(d) + "- Set.gart"), s);
    }
    // Fills up to 1,500 with 79 more files, `extra` running from 0 to 78. They share the number
    // 8100, which the skin loop has used as well; the counter in the name keeps them from
    // overwriting one another.
    for (int extra = 0; written < 1500; ++extra, ++written) {
        art::GraphicScheme s{"Old", 3, {}};
        art::writeGraphicScheme(schemes / ("8100 - Old " + std::to_string(extra) + ".gart"), s);
    }
    QImage pic(64, 64, QImage::Format_RGB32);
    pic.fill(Qt::gray);
    // QImage::save does not create folders, so both must exist before the loop below.
    platform::ensureFolder(root / "Conf" / "Pics" / "Inventory");
    platform::ensureFolder(root / "Conf" / "Pics" / "Ground");
    // Numbers 2000 to 2399 lie inside the 0 to 4999 of the two item lists, and the file names
    // repeat the art names from there with "_0_0_0.bmp" in place of ".art".
    for (int n = 2000; n < 2400; ++n) {
        pic.save(QString::fromStdString((root / "Conf/Pics/Inventory" / ("art_inv_" + std::to_string(n) + "_0_0_0.bmp")).string()), "BMP");
        pic.save(QString::fromStdString((root / "Conf/Pics/Ground" / ("art_gr_" + std::to_string(n) + "_0_0_0.bmp")).string()), "BMP");
    }
    platform::ensureFolder(root / "Armors");
    std::printf("project written to %s\n", root.string().c_str());
    return 0;
}

int openAtelier(const fs::path& root)
{
    atelier::AtelierFolder = root;
    // "NONE" stays in force when Config.conf is absent or has no lines; otherwise its first line
    // replaces it.
    atelier::GameExePath = "NONE";
    fs::path config = atelier::projectPath("Conf\\Config.conf");
    if (fs::exists(config)) {
        auto lines = platform::readLines(config);
        if (!lines.empty()) atelier::GameExePath = lines[0];
    }
    fs::path language = atelier::projectPath("Conf\\LanguageUS.lang");
    if (fs::exists(language)) {
        auto lines = platform::readLines(language);
        // Both bounds are needed: a short file leaves the remaining entries as they were, and a
        // long one must not write past the table.
        for (std::size_t i = 0; i < lines.size() && i < atelier::kLanguageEntries; ++i) atelier::LanguageTable[i] = lines[i];
    }

    // Started after the configuration and language files are read, so their cost is not part of
    // the figures.
    auto start = Clock::now();
    TForm1 form;
    form.show();  // the first activation loads the bronze plate template
    // main never enters the event loop, so this reading holds just what the constructor and show()
    // do before they return.
    double activation = msSince(start);
    auto load = Clock::now();
    form.TemplateClick(3);  // a second Load, of the leather template
    double second = msSince(load);
    std::printf("open-atelier: creation and first activation %.1f ms, Load %.1f ms, total %.1f ms "
                "(%d names, %d art schemes)\n",
                activation, second, msSince(start), form.ComboBox2->count(), form.ComboBox5->count());
    // The exit code follows the form's state after the second load, so a script can notice a run
    // whose times mean nothing.
    return form.ArmorLoaded ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) return usage();
    std::string command = argv[1];
    try {
        // Handled before QApplication is created, which keeps the application's start-up out of
        // the process time of a resave.
        if (command == "resave" && argc == 4) return resave(argv[2], argv[3]);
        // Qt picks its platform plugin while QApplication is constructed, so the variable has to
        // be set before that. A value the caller has already set wins.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        // QApplication takes argc by reference and removes the Qt options it recognises, so the
        // counts tested below are those of the arguments left over.
        QApplication app(argc, argv);
        if (command == "open-atelier" && argc == 3) return openAtelier(argv[2]);
        if (command == "make-project" && argc == 3) return makeProject(argv[2]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "proto-bench: %s\n", e.what());
        return 1;
    }
    return usage();
}
