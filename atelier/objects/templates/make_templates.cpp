// Writes the template prototypes (armor, weapons, items, the schematic) into the folder given on the
// command line.
#include <cstdio>
#include <exception>

#include "atelier/objects/core/ItemRecord.h"
#include "atelier/objects/core/ProtoTemplates.h"
#include "atelier/objects/core/Schematics.h"
#include "atelier/objects/core/WeaponTemplates.h"
#include "platform/Files.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_templates FOLDER\n");
        return 2;
    }
    try {
        atelier::writeArmorTemplates(argv[1]);
        atelier::writeItemTemplates(argv[1]);
        atelier::writeWeaponTemplates(argv[1]);
        platform::writeFileAtomic(platform::join(argv[1], "Generic Schematic.pro"),
                                  atelier::MakeSchematicTemplate());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_templates: %s\n", e.what());
        return 1;
    }
    return 0;
}
