// datpack: the Atelier's own packer (see ModulePacker.h), run in the folder it packs or
// extracts into. Exit code 0 when done, 1 when it failed, 2 on a usage error.
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "atelier/shell/tools/ModulePacker.h"

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    std::error_code ec;
    std::filesystem::path here = std::filesystem::current_path(ec);
    if (ec) {
        std::cout << "datpack: the working folder cannot be read: " << ec.message() << std::endl;
        return 1;
    }
    return modulepacker::Run(args, here, [](const std::string& line) { std::cout << line << std::endl; });
}
