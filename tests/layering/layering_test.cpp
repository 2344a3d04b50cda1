// The layers' rules, checked on CMake's record of the layers and on the include lines of their
// sources: every dependency points to a layer of a lower rank, a layer without Qt depends on no
// Qt layer and links no Qt, the dependencies form no cycle, every declared dependency is used by
// some include, and every include names a layer the including layer reaches. The folders follow
// one rule: a layer without Qt lies in engine/<subsystem>, a Qt layer in gui/<subsystem>, and the
// layer's name is its folder with "/" as "_". The document window's class is seen only by the
// window's own folder and the program's entry: every other layer talks to the window through the
// narrow interfaces its folder declares.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Layer {
    std::string folder; // below src/, e.g. "gui/platform"
    int rank = -1;      // its place in the list of layers, lowest first
    bool qt = false;
    std::set<std::string> deps;     // our own layers, without the zl_ prefix
    std::set<std::string> external; // everything else it links
};

using Graph = std::map<std::string, Layer>;

// Lines of "name|folder|rank|qt|dep dep ..." as cmake/ZlLayer.cmake records them.
Graph parseGraph(std::istream& in)
{
    Graph graph;
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> fields;
        std::istringstream parts(line);
        for (std::string field; std::getline(parts, field, '|');)
            fields.push_back(field);
        if (fields.size() < 4)
            continue;
        Layer layer;
        layer.folder = fields[1];
        layer.rank = std::stoi(fields[2]);
        layer.qt = fields[3] == "1";
        std::istringstream deps(fields.size() > 4 ? fields[4] : std::string());
        for (std::string dep; deps >> dep;) {
            if (dep.rfind("zl_", 0) == 0)
                layer.deps.insert(dep.substr(3));
            else
                layer.external.insert(dep);
        }
        graph[fields[0]] = layer;
    }
    return graph;
}

std::set<std::string> reachable(const Graph& graph, const std::string& from)
{
    std::set<std::string> seen{from};
    std::vector<std::string> todo{from};
    while (!todo.empty()) {
        const std::string name = todo.back();
        todo.pop_back();
        const auto it = graph.find(name);
        if (it == graph.end())
            continue;
        for (const std::string& dep : it->second.deps)
            if (seen.insert(dep).second)
                todo.push_back(dep);
    }
    return seen;
}

// One line per cycle closed by a dependency back to a layer still on the walk.
void findCycles(const Graph& graph, const std::string& name, std::vector<std::string>& path,
                std::map<std::string, int>& state, std::vector<std::string>& found)
{
    state[name] = 1;
    path.push_back(name);
    for (const std::string& dep : graph.at(name).deps) {
        if (!graph.count(dep))
            continue;
        if (state[dep] == 1) {
            std::string cycle;
            for (auto at = std::find(path.begin(), path.end(), dep); at != path.end(); ++at)
                cycle += *at + " -> ";
            found.push_back("the dependencies form a cycle: " + cycle + dep);
        } else if (state[dep] == 0) {
            findCycles(graph, dep, path, state, found);
        }
    }
    path.pop_back();
    state[name] = 2;
}

// What the record of the layers alone breaks: ranks, Qt and cycles.
std::vector<std::string> graphBreaches(const Graph& graph)
{
    std::vector<std::string> found;
    for (const auto& [name, layer] : graph) {
        for (const std::string& dep : layer.deps) {
            const auto it = graph.find(dep);
            if (it == graph.end()) {
                found.push_back("layer " + name + " depends on " + dep + ", which is no layer");
                continue;
            }
            if (it->second.rank >= layer.rank)
                found.push_back("layer " + name + " (rank " + std::to_string(layer.rank) + ") depends on " + dep +
                                " (rank " + std::to_string(it->second.rank) + "), which is not below it");
            if (!layer.qt && it->second.qt)
                found.push_back("layer " + name + " has no Qt but depends on the Qt layer " + dep);
        }
        if (!layer.qt)
            for (const std::string& ext : layer.external)
                if (ext.rfind("Qt6::", 0) == 0)
                    found.push_back("layer " + name + " has no Qt but links " + ext);
    }
    std::map<std::string, int> state;
    std::vector<std::string> path;
    for (const auto& entry : graph)
        if (state[entry.first] == 0)
            findCycles(graph, entry.first, path, state, found);
    return found;
}

// Where a layer's folder breaks the naming rule.
std::vector<std::string> folderBreaches(const Graph& graph)
{
    std::vector<std::string> found;
    for (const auto& [name, layer] : graph) {
        const std::string side = layer.qt ? "gui/" : "engine/";
        const std::size_t slash = layer.folder.find('/');
        if (layer.folder.rfind(side, 0) != 0 || layer.folder.find('/', slash + 1) != std::string::npos ||
            layer.folder.size() == side.size())
            found.push_back("layer " + name + " lies in " + layer.folder + ", not in " + side + "<subsystem>");
        std::string expected = layer.folder;
        std::replace(expected.begin(), expected.end(), '/', '_');
        if (name != expected)
            found.push_back("layer " + name + " is not named for its folder " + layer.folder);
    }
    return found;
}

// The layer whose folder holds `dir` (the longest matching folder); empty when none does.
std::string layerOfFolder(const Graph& graph, const std::string& dir)
{
    std::string best, bestFolder;
    for (const auto& [name, layer] : graph) {
        const std::string& f = layer.folder;
        const bool inside =
            dir == f || (dir.size() > f.size() && dir.compare(0, f.size(), f) == 0 && dir[f.size()] == '/');
        if (inside && f.size() > bestFolder.size()) {
            best = name;
            bestFolder = f;
        }
    }
    return best;
}

// One include line's file as written, and whether it stands in angle brackets.
struct Include {
    std::string name;
    bool angled = false;

    std::string asWritten() const { return angled ? "<" + name + ">" : "\"" + name + "\""; }
};

std::optional<Include> includeOf(const std::string& line)
{
    static const std::regex includeLine(R"re(^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>))re");
    std::smatch m;
    if (!std::regex_search(line, m, includeLine))
        return std::nullopt;
    if (m[1].matched)
        return Include{m[1], false};
    return Include{m[2], true};
}

// What the include lines break: an include of a layer the including layer doesn't reach, or of
// no layer at all; and a declared dependency that no include of the layer uses. An include in
// angle brackets that names no layer is a system header.
std::vector<std::string> includeBreaches(const Graph& graph, const fs::path& srcRoot)
{
    std::vector<std::string> found;
    std::map<std::string, std::set<std::string>> used, reach;
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(srcRoot))
        if (entry.is_regular_file() && (entry.path().extension() == ".h" || entry.path().extension() == ".cpp"))
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        const std::string rel = fs::relative(file, srcRoot).generic_string();
        const std::string own = layerOfFolder(graph, fs::path(rel).parent_path().generic_string());
        if (own.empty())
            continue; // the program's entry, which links everything
        if (!reach.count(own))
            reach[own] = reachable(graph, own);
        const std::set<std::string>& allowed = reach[own];
        std::ifstream in(file);
        int lineNo = 0;
        for (std::string line; std::getline(in, line);) {
            ++lineNo;
            const std::optional<Include> included = includeOf(line);
            if (!included)
                continue;
            const std::string dir = fs::path(included->name).parent_path().generic_string();
            if (dir.empty())
                continue; // generated files (forms, moc) beside the source, or a system header
            const std::string target = layerOfFolder(graph, dir);
            if (target.empty() && included->angled)
                continue;
            used[own].insert(target);
            if (target.empty())
                found.push_back(rel + ":" + std::to_string(lineNo) + ": " + included->asWritten() + " is in no layer");
            else if (!allowed.count(target))
                found.push_back(rel + ":" + std::to_string(lineNo) + ": layer " + own + " includes " +
                                included->asWritten() + " of layer " + target + ", which it does not depend on");
        }
    }
    for (const auto& [name, layer] : graph)
        for (const std::string& dep : layer.deps)
            if (!used[name].count(dep))
                found.push_back("layer " + name + " declares a dependency on " + dep +
                                " but includes none of its headers");
    return found;
}

std::vector<std::string> breaches(const Graph& graph, const fs::path& srcRoot)
{
    std::vector<std::string> found = graphBreaches(graph);
    const std::vector<std::string> includes = includeBreaches(graph, srcRoot);
    found.insert(found.end(), includes.begin(), includes.end());
    std::sort(found.begin(), found.end());
    return found;
}

// The file an include line of `rel` (below srcRoot) names, below srcRoot: a quoted name is looked
// for beside the including file first, as the compiler does, then below srcRoot.
std::string resolveInclude(const fs::path& srcRoot, const std::string& rel, const Include& included)
{
    if (!included.angled) {
        const fs::path beside = (fs::path(rel).parent_path() / included.name).lexically_normal();
        if (fs::exists(srcRoot / beside))
            return beside.generic_string();
    }
    return fs::path(included.name).lexically_normal().generic_string();
}

// The files (below srcRoot) that include the document window's class, directly or through a
// header of the window's folder that brings it in, although they lie outside the window's own
// folder and are not the program's entry, less those in `allowed`; and each file of `allowed`
// that no longer includes it, so the allowance only ever shrinks.
std::vector<std::string> windowIncludeBreaches(const fs::path& srcRoot, const std::set<std::string>& allowed)
{
    const std::string windowFolder = "gui/docwindow";
    const std::string window = windowFolder + "/sfdocwindow.h";
    struct Line {
        int number;
        Include included;
        std::string file; // below srcRoot
    };
    std::map<std::string, std::vector<Line>> includes; // by file below srcRoot
    for (const auto& entry : fs::recursive_directory_iterator(srcRoot)) {
        if (!entry.is_regular_file())
            continue;
        const std::string rel = fs::relative(entry.path(), srcRoot).generic_string();
        std::vector<Line>& lines = includes[rel];
        std::ifstream in(entry.path());
        int lineNo = 0;
        for (std::string line; std::getline(in, line);) {
            ++lineNo;
            if (const std::optional<Include> included = includeOf(line))
                lines.push_back({lineNo, *included, resolveInclude(srcRoot, rel, *included)});
        }
    }
    const auto inWindowFolder = [&](const std::string& rel) { return fs::path(rel).parent_path() == windowFolder; };

    // The window's folder's own files that bring the class in, whichever of them they pass through.
    std::set<std::string> bringing{window};
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& [rel, lines] : includes)
            if (inWindowFolder(rel) && !bringing.count(rel))
                for (const Line& line : lines)
                    if (bringing.count(line.file)) {
                        bringing.insert(rel);
                        grew = true;
                        break;
                    }
    }

    std::vector<std::string> found;
    std::set<std::string> including;
    for (const auto& [rel, lines] : includes) {
        if (rel == "main.cpp" || inWindowFolder(rel))
            continue;
        for (const Line& line : lines) {
            if (!bringing.count(line.file))
                continue;
            including.insert(rel);
            if (allowed.count(rel))
                continue;
            const std::string at = rel + ":" + std::to_string(line.number) + ": includes ";
            if (line.file == window)
                found.push_back(at + "the document window's class; use a narrow interface of gui/docwindow");
            else
                found.push_back(at + "\"" + line.file +
                                "\", which brings in the document window's class; use a narrow interface of "
                                "gui/docwindow");
        }
    }
    for (const std::string& rel : allowed)
        if (!including.count(rel))
            found.push_back(rel + " no longer includes the document window's class; take it off the allowance");
    std::sort(found.begin(), found.end());
    return found;
}

void write(const fs::path& file, const std::string& text)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// A fresh tree under the temporary folder named `name`: the clean files with a case's files over
// them. The caller removes it.
fs::path writeTree(const std::string& name, std::map<std::string, std::string> files,
                   const std::map<std::string, std::string>& changed)
{
    const fs::path root = fs::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
    fs::remove_all(root);
    for (const auto& [path, text] : changed)
        files[path] = text;
    for (const auto& [path, text] : files)
        write(root / path, text);
    return root;
}

// Each case changes a small clean tree of three layers (base, gui over it with Qt, top over gui)
// by a few lines of the record or a few files, and names every breach the check must find.
TEST(Layering, TheCheckFindsEachKindOfBreach)
{
    const std::string cleanGraph = "base|base|0|0|pugixml::pugixml\n"
                                   "gui|gui|1|1|zl_base Qt6::Widgets\n"
                                   "top|top|2|1|zl_gui\n";
    const std::map<std::string, std::string> cleanFiles = {
        {"base/a.h", "#pragma once\n"},
        {"base/a.cpp", "#include \"base/a.h\"\n#include <vector>\n"},
        {"gui/w.cpp", "#include \"base/a.h\"\n#include \"ui_w.h\"\n"},
        {"top/t.cpp", "#include \"gui/w.h\"\n  # include \"base/a.h\"\n"},
        {"main.cpp", "#include \"top/t.h\"\n"},
    };
    struct Case {
        const char* what;
        std::string graph; // appended to the clean record; a later line of a layer replaces it
        std::map<std::string, std::string> files;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"nothing broken", "", {}, {}},
        {"a dependency on a layer listed later",
         "gui|gui|1|1|zl_base zl_late Qt6::Widgets\nlate|late|3|0|zl_base\n",
         {{"gui/v.cpp", "#include \"late/l.h\"\n"}, {"late/l.cpp", "#include \"base/a.h\"\n"}},
         {"layer gui (rank 1) depends on late (rank 3), which is not below it"}},
        {"a layer without Qt over a Qt layer",
         "engine|engine|3|0|zl_gui\n",
         {{"engine/e.cpp", "#include \"gui/w.h\"\n"}},
         {"layer engine has no Qt but depends on the Qt layer gui"}},
        {"a layer without Qt linking Qt",
         "base|base|0|0|pugixml::pugixml Qt6::Core\n",
         {},
         {"layer base has no Qt but links Qt6::Core"}},
        {"two layers over each other",
         "gui|gui|1|1|zl_base zl_top\n",
         {{"gui/v.cpp", "#include \"top/t.h\"\n"}},
         {"layer gui (rank 1) depends on top (rank 2), which is not below it",
          "the dependencies form a cycle: gui -> top -> gui"}},
        {"a declared dependency no include uses",
         "top|top|2|1|zl_gui zl_base\nspare|spare|3|0|zl_base\n",
         {{"top/t.cpp", "#include \"gui/w.h\"\n"}, {"spare/s.cpp", "#include <string>\n"}},
         {"layer spare declares a dependency on base but includes none of its headers",
          "layer top declares a dependency on base but includes none of its headers"}},
        {"an include of a layer not depended on, and of no layer",
         "",
         {{"base/a.cpp", "#include \"base/a.h\"\n#include \"gui/w.h\"\n#include \"nowhere/x.h\"\n"}},
         {"base/a.cpp:2: layer base includes \"gui/w.h\" of layer gui, which it does not depend on",
          "base/a.cpp:3: \"nowhere/x.h\" is in no layer"}},
        {"a dependency on no layer",
         "top|top|2|1|zl_gui zl_ghost\n",
         {},
         {"layer top declares a dependency on ghost but includes none of its headers",
          "layer top depends on ghost, which is no layer"}},
        {"an include in angle brackets of a layer not depended on; system headers are in no layer",
         "",
         {{"base/a.cpp", "#include <gui/w.h>\n#include <QtWidgets/QWidget>\n#include <sys/stat.h>\n"}},
         {"base/a.cpp:1: layer base includes <gui/w.h> of layer gui, which it does not depend on"}},
        {"a dependency used only in angle brackets is used",
         "",
         {{"top/t.cpp", "#include <gui/w.h>\n#include <base/a.h>\n"}},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path root = writeTree("zl-layering", cleanFiles, c.files);
        std::istringstream graphText(cleanGraph + c.graph);
        const std::vector<std::string> found = breaches(parseGraph(graphText), root);
        fs::remove_all(root);
        EXPECT_EQ(found, c.expected);
    }
}

TEST(Layering, TheFolderRuleFindsEachKindOfBreach)
{
    const struct {
        const char* line;
        std::vector<std::string> expected;
    } cases[] = {
        {"engine_core|engine/core|0|0|", {}},
        {"gui_app|gui/app|1|1|", {}},
        {"gui_core|gui/core|0|0|", {"layer gui_core lies in gui/core, not in engine/<subsystem>"}},
        {"engine_app|engine/app|1|1|", {"layer engine_app lies in engine/app, not in gui/<subsystem>"}},
        {"core|core|0|0|", {"layer core lies in core, not in engine/<subsystem>"}},
        {"engine_a_b|engine/a/b|0|0|", {"layer engine_a_b lies in engine/a/b, not in engine/<subsystem>"}},
        {"files|engine/library|0|0|", {"layer files is not named for its folder engine/library"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        std::istringstream text(std::string(c.line) + "\n");
        EXPECT_EQ(folderBreaches(parseGraph(text)), c.expected);
    }
}

TEST(Layering, OnlyTheWindowsFolderAndTheEntrySeeTheWindowsClass)
{
    const std::map<std::string, std::string> cleanFiles = {
        {"gui/docwindow/sfdocwindow.h", "#pragma once\n"},
        {"gui/docwindow/sfdocwindow.cpp", "#include \"gui/docwindow/sfdocwindow.h\"\n"},
        {"gui/docwindow/samplelisthost.h", "#pragma once\n"},
        {"gui/samplelist/controller.cpp", "#include \"gui/docwindow/samplelisthost.h\"\n"},
        {"main.cpp", "#include \"gui/docwindow/sfdocwindow.h\"\n"},
    };
    const struct {
        const char* what;
        std::map<std::string, std::string> files;
        std::set<std::string> allowed;
        std::vector<std::string> expected;
    } cases[] = {
        {"nothing broken", {}, {}, {}},
        {"a controller including the window",
         {{"gui/samplelist/controller.cpp", "#include <QObject>\n  #  include \"gui/docwindow/sfdocwindow.h\"\n"}},
         {},
         {"gui/samplelist/controller.cpp:2: includes the document window's class; use a narrow interface of "
          "gui/docwindow"}},
        {"a file below the window's folder is not the window's folder",
         {{"gui/docwindow/sub/x.h", "#include \"gui/docwindow/sfdocwindow.h\"\n"}},
         {},
         {"gui/docwindow/sub/x.h:1: includes the document window's class; use a narrow interface of "
          "gui/docwindow"}},
        {"an include on the allowance",
         {{"gui/build/b.cpp", "#include \"gui/docwindow/sfdocwindow.h\"\n"}},
         {"gui/build/b.cpp"},
         {}},
        {"an allowance no longer needed",
         {},
         {"gui/samplelist/controller.cpp"},
         {"gui/samplelist/controller.cpp no longer includes the document window's class; take it off the "
          "allowance"}},
        {"a comment naming the header is no include",
         {{"gui/reports/r.cpp", "// see gui/docwindow/sfdocwindow.h\n"}},
         {},
         {}},
        {"the window included in angle brackets",
         {{"gui/samplelist/controller.cpp", "#include <gui/docwindow/sfdocwindow.h>\n"}},
         {},
         {"gui/samplelist/controller.cpp:1: includes the document window's class; use a narrow interface of "
          "gui/docwindow"}},
        {"the window included by a path relative to the including file",
         {{"gui/samplelist/controller.cpp", "#include \"../docwindow/sfdocwindow.h\"\n"}},
         {},
         {"gui/samplelist/controller.cpp:1: includes the document window's class; use a narrow interface of "
          "gui/docwindow"}},
        {"a header of the window's folder that brings the class in",
         {{"gui/docwindow/samplelisthost.h", "#pragma once\n#include \"sfdocwindow.h\"\n"}},
         {},
         {"gui/samplelist/controller.cpp:1: includes \"gui/docwindow/samplelisthost.h\", which brings in the "
          "document window's class; use a narrow interface of gui/docwindow"}},
        {"the class brought in through two headers of the window's folder that include each other",
         {{"gui/docwindow/samplelisthost.h", "#pragma once\n#include <gui/docwindow/hostparts.h>\n"},
          {"gui/docwindow/hostparts.h",
           "#pragma once\n#include \"gui/docwindow/samplelisthost.h\"\n#include \"sfdocwindow.h\"\n"}},
         {},
         {"gui/samplelist/controller.cpp:1: includes \"gui/docwindow/samplelisthost.h\", which brings in the "
          "document window's class; use a narrow interface of gui/docwindow"}},
        {"an allowance kept by a header that brings the class in",
         {{"gui/docwindow/samplelisthost.h", "#pragma once\n#include \"gui/docwindow/sfdocwindow.h\"\n"}},
         {"gui/samplelist/controller.cpp"},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path root = writeTree("zl-window-include", cleanFiles, c.files);
        const std::vector<std::string> found = windowIncludeBreaches(root, c.allowed);
        fs::remove_all(root);
        EXPECT_EQ(found, c.expected);
    }
}

TEST(Layering, TheProgramsLayersKeepTheRules)
{
    std::ifstream in(ZL_LAYER_GRAPH_FILE);
    ASSERT_TRUE(in) << ZL_LAYER_GRAPH_FILE;
    const Graph graph = parseGraph(in);
    ASSERT_TRUE(graph.count("engine_core") && graph.count("engine_platform") && graph.count("gui_platform") &&
                graph.count("gui_app"));
    // The record itself: the ground lowest, and Qt where the layer says so.
    EXPECT_EQ(graph.at("engine_platform").rank, 0);
    EXPECT_FALSE(graph.at("engine_core").qt);
    EXPECT_TRUE(graph.at("gui_platform").qt);
    EXPECT_TRUE(graph.at("gui_app").qt);
    EXPECT_TRUE(folderBreaches(graph).empty()) << ::testing::PrintToString(folderBreaches(graph));
    const char* source = std::getenv("ZL_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const std::vector<std::string> found = breaches(graph, fs::path(source) / "src");
    EXPECT_TRUE(found.empty()) << ::testing::PrintToString(found);

    // Controllers reach their window through the narrow host the window's folder gives each of
    // them, never through the window's class.
    const std::vector<std::string> windowIncludes = windowIncludeBreaches(fs::path(source) / "src", {});
    EXPECT_TRUE(windowIncludes.empty()) << ::testing::PrintToString(windowIncludes);
}

}
