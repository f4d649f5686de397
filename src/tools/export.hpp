// The spreadsheet export of the tools' module `engine`: a workbook's sheets as CSV files in the scratch
// folder "tmp" of the working folder, and the removal of that folder.
#pragma once

#include <filesystem>
#include <string>

#include "gamelayer/value.hpp"

namespace gamelayer::tools {

// The setting that names the exporter program, and the program used when it is not set: "export.sh" in
// the working folder. The exporter is run in the working folder with three arguments, the workbook's
// full path, the output folder (ending in "/") and the sheet count, and leaves the sheets as CSV files
// in the output folder.
inline constexpr const char* kExporterSetting = "GAMELAYER_CSV_EXPORTER";
inline constexpr const char* kDefaultExporter = "./export.sh";

// The exporter named by the setting, or the default.
std::string csv_exporter();

// Makes the scratch folder "tmp" in `workdir` (an existing one is kept), writes the working folder's full
// path on the first line of "tmp/_cwd.txt", and runs the exporter with the workbook `workbook` (relative
// to the working folder), the folder "tmp/" and `sheets` as given. Failures are not reported on standard
// output: an exporter that cannot be run is named on standard error.
void export_csv(const std::string& workbook, const Value& sheets, const std::filesystem::path& workdir = ".",
                const std::string& exporter = csv_exporter());

// Removes the scratch folder "tmp" of `workdir` with all it holds.
void clear_csv(const std::filesystem::path& workdir = ".");

}  // namespace gamelayer::tools
