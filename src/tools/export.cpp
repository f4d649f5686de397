// The spreadsheet export: the scratch folder and the exporter, run as a program with an argument list.
#include "tools/export.hpp"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <system_error>

#include "tools/process.hpp"

namespace gamelayer::tools {

// Hands a workbook to an outside exporter program and later removes what it left. export_csv
// writes the folder note before it starts the program and then waits for it; clear_csv deletes the
// same scratch folder. A setting that is present but empty counts as not set.
std::string csv_exporter() {
    const char* named = std::getenv(kExporterSetting);
    return named && *named ? std::string(named) : std::string(kDefaultExporter);
}

void export_csv(const std::string& workbook, const Value& sheets, const std::filesystem::path& workdir,
                const std::string& exporter) {
    std::error_code ec;
    const std::filesystem::path scratch = workdir / "tmp";
    std::filesystem::create_directory(scratch, ec);
    // The exporter runs inside the working folder, so a relative path would be resolved there a
    // second time.
    const std::filesystem::path cwd = std::filesystem::absolute(workdir, ec).lexically_normal();
    std::string full = cwd.string();
    // For "." in /srv/a the normal form is "/srv/a/"; without its last slash, adding "/tmp/" gives
    // "/srv/a/tmp/".
    if (!full.empty() && full.back() == '/') full.pop_back();
    {
        std::ofstream note(scratch / "_cwd.txt", std::ios::binary | std::ios::trunc);
        note << full << '\n';
    }
    ProgramOptions options;
    options.workdir = workdir;
    const ProgramResult run =
        run_program({exporter, (std::filesystem::path(full) / workbook).string(), full + "/tmp/", plain_text(sheets)},
                    options);
    if (!run.started) std::cerr << "export_csv: cannot run the exporter " << run.error << '\n';
}

void clear_csv(const std::filesystem::path& workdir) {
    std::error_code ec;
    std::filesystem::remove_all(workdir / "tmp", ec);
}

}  // namespace gamelayer::tools
