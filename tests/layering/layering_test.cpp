// Every source file of a layer includes only its own layer and the layers it declares as
// dependencies in CMake (directly or through them).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Layer {
    std::string folder; // below src/, e.g. "platform/qt"
    std::set<std::string> deps;
};

using Graph = std::map<std::string, Layer>;

// Lines of "name|folder|dep dep ..." as CMake records them; only our own layers (zl_*) count.
Graph parseGraph(std::istream& in)
{
    Graph graph;
    for (std::string line; std::getline(in, line);) {
        const auto a = line.find('|');
        const auto b = line.find('|', a + 1);
        if (a == std::string::npos || b == std::string::npos)
            continue;
        Layer layer{line.substr(a + 1, b - a - 1), {}};
        std::istringstream deps(line.substr(b + 1));
        for (std::string dep; deps >> dep;)
            if (dep.rfind("zl_", 0) == 0)
                layer.deps.insert(dep.substr(3));
        graph[line.substr(0, a)] = layer;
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

// One line per include of a layer that the including layer may not reach.
std::vector<std::string> violations(const Graph& graph, const fs::path& srcRoot)
{
    static const std::regex includeLine(R"(^\s*#\s*include\s*"([^"]+)\")");
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(srcRoot)) {
        const fs::path& file = entry.path();
        if (!entry.is_regular_file() || (file.extension() != ".h" && file.extension() != ".cpp"))
            continue;
        const std::string rel = fs::relative(file, srcRoot).generic_string();
        const std::string own = layerOfFolder(graph, fs::path(rel).parent_path().generic_string());
        if (own.empty())
            continue; // the program's entry, which links everything
        const std::set<std::string> allowed = reachable(graph, own);
        std::ifstream in(file);
        int lineNo = 0;
        for (std::string line; std::getline(in, line);) {
            ++lineNo;
            std::smatch m;
            if (!std::regex_search(line, m, includeLine))
                continue;
            const std::string included = m[1];
            const std::string dir = fs::path(included).parent_path().generic_string();
            if (dir.empty())
                continue; // generated files (forms, moc) beside the source
            const std::string target = layerOfFolder(graph, dir);
            if (target.empty())
                found.push_back(rel + ":" + std::to_string(lineNo) + ": \"" + included + "\" is in no layer");
            else if (!allowed.count(target))
                found.push_back(rel + ":" + std::to_string(lineNo) + ": layer " + own + " includes \"" + included +
                                "\" of layer " + target + ", which it does not depend on");
        }
    }
    return found;
}

void write(const fs::path& file, const std::string& text)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

TEST(Layering, TheCheckFindsIncludesOutsideTheDeclaredLayers)
{
    const fs::path root = fs::temp_directory_path() / ("zl-layering-" + std::to_string(::getpid()));
    fs::remove_all(root);
    write(root / "base" / "a.h", "#pragma once\n");
    write(root / "base" / "qt" / "b.h", "#include \"base/a.h\"\n");
    write(root / "mid" / "c.cpp", "#include \"base/qt/b.h\"\n#include \"ui_c.h\"\n#include <vector>\n");
    write(root / "top" / "d.cpp", "#include \"mid/c.h\"\n#include \"base/a.h\"\n  # include \"base/qt/b.h\"\n");
    write(root / "base" / "e.cpp", "#include \"mid/c.h\"\n#include \"nowhere/x.h\"\n");
    write(root / "main.cpp", "#include \"top/d.h\"\n");
    std::istringstream graphText("base|base|pugixml::pugixml\n"
                                 "base_qt|base/qt|zl_base\n"
                                 "mid|mid|zl_base_qt Qt6::Widgets\n"
                                 "top|top|zl_mid\n");
    const Graph graph = parseGraph(graphText);
    const std::vector<std::string> found = violations(graph, root);
    fs::remove_all(root);

    // top reaches base and base/qt through mid; base reaches nothing above it.
    ASSERT_EQ(found.size(), 2u) << ::testing::PrintToString(found);
    const std::string all = found[0] + "\n" + found[1];
    EXPECT_NE(all.find("base/e.cpp:1: layer base includes \"mid/c.h\" of layer mid"), std::string::npos) << all;
    EXPECT_NE(all.find("base/e.cpp:2: \"nowhere/x.h\" is in no layer"), std::string::npos) << all;
}

TEST(Layering, EveryLayerIncludesOnlyWhatItDependsOn)
{
    std::ifstream in(ZL_LAYER_GRAPH_FILE);
    ASSERT_TRUE(in) << ZL_LAYER_GRAPH_FILE;
    const Graph graph = parseGraph(in);
    ASSERT_TRUE(graph.count("core") && graph.count("platform") && graph.count("app"));
    // The ground stays the ground, and widgets never reach the application.
    EXPECT_EQ(reachable(graph, "platform"), std::set<std::string>{"platform"});
    EXPECT_EQ(reachable(graph, "platform_qt"), (std::set<std::string>{"platform_qt", "platform"}));
    EXPECT_FALSE(reachable(graph, "controls").count("app"));
    const char* source = std::getenv("ZL_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const std::vector<std::string> found = violations(graph, fs::path(source) / "src");
    EXPECT_TRUE(found.empty()) << ::testing::PrintToString(found);
}

}
