// The spreadsheet export: the scratch folder, the exporter run with its three arguments in the working
// folder, and the removal of the scratch folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/fake_host.hpp"
#include "tool_files.hpp"
#include "tools/export.hpp"

using namespace gamelayer;
using namespace gamelayer::testing;
using namespace gamelayer::tools;
namespace fs = std::filesystem;

namespace {

// A working folder whose name a shell would split, with a stub exporter that records how it was run
// and leaves one CSV file per sheet.
struct ToolsFolder {
    TempContent root;
    fs::path work = root.dir / "tools folder; $(x)";
    ToolsFolder() {
        fs::create_directories(work);
        const fs::path stub = work / "stub.sh";
        std::ofstream(stub) << "#!/bin/sh\n"
                               "pwd > \"$2pwd.txt\"\n"
                               "printf '%s\\n' \"$@\" > \"$2args.txt\"\n"
                               "i=1\n"
                               "while [ $i -le \"$3\" ]; do echo \"a,b\" > \"$2Sheet$i.csv\"; i=$((i+1)); done\n";
        fs::permissions(stub, fs::perms::owner_all);
    }
};

}  // namespace

TEST(Export, RunsTheExporterAndClears) {
    ToolsFolder tools;
    export_csv("my book;echo x.xlsx", Value(2), tools.work, "./stub.sh");
    const fs::path tmp = tools.work / "tmp";
    const std::string full = tools.work.string();
    EXPECT_EQ(read_file(tmp / "_cwd.txt"), full + "\n");
    EXPECT_EQ(read_file(tmp / "args.txt"), full + "/my book;echo x.xlsx\n" + full + "/tmp/\n2\n");
    EXPECT_EQ(read_file(tmp / "pwd.txt"), full + "\n");
    EXPECT_EQ(read_file(tmp / "Sheet1.csv"), "a,b\n");
    EXPECT_EQ(read_file(tmp / "Sheet2.csv"), "a,b\n");
    EXPECT_FALSE(fs::exists(tmp / "Sheet3.csv"));

    clear_csv(tools.work);
    EXPECT_FALSE(fs::exists(tmp));
    EXPECT_TRUE(fs::exists(tools.work / "stub.sh"));
    clear_csv(tools.work);  // nothing left to remove
    EXPECT_TRUE(fs::exists(tools.work / "stub.sh"));
}

TEST(Export, ExistingScratchFolderAndMissingExporter) {
    ToolsFolder tools;
    fs::create_directories(tools.work / "tmp");
    std::ofstream(tools.work / "tmp" / "old.csv") << "x\n";
    export_csv("book.xlsx", Value("3"), tools.work, "./stub.sh");
    EXPECT_TRUE(fs::exists(tools.work / "tmp" / "old.csv"));
    EXPECT_TRUE(fs::exists(tools.work / "tmp" / "Sheet3.csv"));

    // An exporter that is not there reports nothing and changes nothing else.
    export_csv("book.xlsx", Value(1), tools.work, "./no-such-exporter");
    EXPECT_TRUE(fs::exists(tools.work / "tmp" / "_cwd.txt"));
    clear_csv(tools.work);
    EXPECT_FALSE(fs::exists(tools.work / "tmp"));
}

TEST(Export, ClearingRemovesALinkNotWhatItPointsAt) {
    ToolsFolder tools;
    const fs::path elsewhere = tools.root.dir / "elsewhere";
    fs::create_directories(elsewhere);
    std::ofstream(elsewhere / "keep.txt") << "keep\n";
    fs::create_directory_symlink(elsewhere, tools.work / "tmp");
    clear_csv(tools.work);
    EXPECT_FALSE(fs::exists(tools.work / "tmp"));
    EXPECT_TRUE(fs::exists(elsewhere / "keep.txt"));
}

TEST(Export, ExporterSetting) {
    const char* before = std::getenv(kExporterSetting);
    const std::string saved = before ? before : "";
    unsetenv(kExporterSetting);
    EXPECT_EQ(csv_exporter(), "./export.sh");
    setenv(kExporterSetting, "/opt/office/to-csv", 1);
    EXPECT_EQ(csv_exporter(), "/opt/office/to-csv");
    setenv(kExporterSetting, "", 1);
    EXPECT_EQ(csv_exporter(), "./export.sh");
    if (before)
        setenv(kExporterSetting, saved.c_str(), 1);
    else
        unsetenv(kExporterSetting);
}
