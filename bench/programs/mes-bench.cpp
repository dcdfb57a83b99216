// Timing of the message-file helpers on a synthetic project, at two sizes, so that the growth
// with the file size shows:
//   mes-bench [FOLDER]   builds the projects below FOLDER (a temporary folder by default)
// Full size: a 2,000-entry "effect.mes", a 20,000-line "description.mes" and 1,000 prototype
// files; half size: 1,000 entries, 10,000 lines and 500 prototypes. Each load is timed cold
// (the files parsed anew) and warm (the parsed files kept because they did not change).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "atelier/shell/core/Helpers.h"
#include "atelier/shell/core/MesCache.h"
#include "atelier/shell/core/MesFiles.h"
#include "atelier/shell/core/State.h"
#include "tests/support/builders/GameBuilder.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

struct Size {
    const char* name;
    int effects;
    int descriptionLines;
    int prototypes;
};

void makeProject(const fs::path& root, const Size& size)
{
    atelier::AtelierFolder = root / "Atelier";
    auto game = testsupport::makeGameFolder(root / "Game");
    atelier::GameExePath = game.exe.string();
    atelier::EffectCount = 49 + size.effects;
    std::string effects = "// effects\r\n";
    for (int k = 50; k < 50 + size.effects; ++k)
        effects += "{" + std::to_string(k) + "}{\t" + std::to_string(k % 7) + " 1 0 0 0 0} // Effect number " +
                   std::to_string(k) + "\r\n";
    testsupport::writeFile(atelier::AtelierFolder / "Conf" / "effect.mes", effects);
    std::string desc;
    for (int d = 1; d <= size.descriptionLines; ++d)
        desc += "{" + std::to_string(d) + "}{Description of object " + std::to_string(d) + "}\r\n";
    testsupport::writeFile(atelier::AtelierFolder / "Conf" / "description.mes", desc);
    // Prototypes spread over the four ranges in the order the lists read them.
    const atelier::ProtoRange* ranges[] = {&atelier::ProtoRanges.armor, &atelier::ProtoRanges.schematics,
                                           &atelier::ProtoRanges.weapons, &atelier::ProtoRanges.items};
    int left = size.prototypes;
    for (const atelier::ProtoRange* r : ranges) {
        for (int n = r->first; n <= r->last && left > 0; ++n, --left) {
            char name[64];
            std::snprintf(name, sizeof name, "%.6d - Object.pro", n);
            testsupport::writePrototype(atelier::projectPath(r->folder) / name, static_cast<std::uint32_t>(n - 20));
        }
    }
}

template <typename F>
double bestOf(int runs, bool cold, F f)
{
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        if (cold) {
            atelier::forgetMesFile(atelier::projectPath("Conf\\effect.mes"));
            atelier::forgetMesFile(atelier::projectPath("Conf\\description.mes"));
        }
        auto start = Clock::now();
        f();
        best = std::min(best, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir tmp;
    fs::path base = argc > 1 ? fs::path(argv[1]) : fs::path(tmp.path().toStdString());
    const Size sizes[] = {{"half", 1000, 10000, 500}, {"full", 2000, 20000, 1000}};
    std::printf("%-5s %8s %8s %6s | %14s %14s | %14s %14s\n", "size", "effects", "lines", "protos",
                "effects cold", "effects warm", "protos cold", "protos warm");
    for (const Size& s : sizes) {
        makeProject(base / s.name, s);
        std::vector<std::string> list, a, b;
        double effectsCold = bestOf(5, true, [&] { atelier::LoadEffectList(list); });
        double effectsWarm = bestOf(5, false, [&] { atelier::LoadEffectList(list); });
        std::size_t effectRows = list.size();
        double protosCold = bestOf(5, true, [&] { atelier::LoadCustomProtoLists(a, b); });
        double protosWarm = bestOf(5, false, [&] { atelier::LoadCustomProtoLists(a, b); });
        std::printf("%-5s %8d %8d %6d | %11.1f ms %11.1f ms | %11.1f ms %11.1f ms   (%zu effect rows, %zu + %zu "
                    "proto rows)\n",
                    s.name, s.effects, s.descriptionLines, s.prototypes, effectsCold, effectsWarm, protosCold,
                    protosWarm, effectRows, a.size(), b.size());
    }
    return 0;
}
