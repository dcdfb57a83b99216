// The stub packer: writes a module file that lists its inputs.
#include "tests/support/StubPacker.h"

#include <algorithm>

#include "platform/Files.h"

namespace testsupport {

namespace fs = std::filesystem;

std::string stubModuleText(const fs::path& folder, const std::vector<std::string>& masks)
{
    std::vector<std::string> lines;
    for (const fs::path& file : platform::listRecursive(folder, "*")) {
        // Masks are tested against the bare file name, so "*.mes" also takes files in subfolders.
        // A match gives a line such as "mes/a.mes 12", with the path relative to the folder.
        std::string name = file.filename().string();
        bool packed = std::any_of(masks.begin(), masks.end(),
                                  [&](const std::string& m) { return platform::wildcardMatch(m, name); });
        if (packed)
            lines.push_back(fs::relative(file, folder).generic_string() + " " +
                            std::to_string(fs::file_size(file)));
    }
    // With no match the text is the header line alone.
    std::string out = "STUBPACK\n";
    for (const auto& l : lines) out += l + "\n";
    return out;
}

StubRunner::Behaviour stubPacker(StubPackerOptions options)
{
    // The options are captured by value because the returned function outlives this call.
    return [options](const RunCall& call) -> StubRunner::Outcome {
        if (!platform::equalsIgnoringCase(call.program.filename().string(), "Kegmaker.exe")) return {};
        // In "-r demo.dat *.mes *.art" the module name is args[1] and the masks start at args[2].
        if (call.args.size() < 2 || call.args[0] != "-r") return {2, "usage: Kegmaker -r module masks"};
        if (options.writeModule) {
            std::vector<std::string> masks(call.args.begin() + 2, call.args.end());
            // The listing is complete before the module is written, so a newly made module does
            // not list itself.
            platform::writeFileAtomic(call.workDir / call.args[1], stubModuleText(call.workDir, masks));
        }
        return {options.exitCode, options.exitCode == 0 ? "packed\n" : "packing failed\n"};
    };
}

} // namespace testsupport
