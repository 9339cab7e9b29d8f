// The recipes of docs/architecture.md quote real files: every recipe has
// at least one block marked "<!-- quote: path -->", and each such block is
// found in that file as written (a line "..." skips lines of the file). The
// files are sources and tests of the build, so a recipe's example compiles
// and runs; when the file changes, the quote must follow.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "TestPaths.h"

namespace {

std::string RecipeFileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string RecipeTrim(const std::string& line) {
    const size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    return line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
}

struct SRecipeQuote {
    int docLine = 0;
    std::string section;
    std::string path;
    std::vector<std::string> chunks;  // runs of lines, split at "..."
};

std::vector<SRecipeQuote> RecipeQuotes(const std::string& doc, std::vector<std::string>& recipes) {
    std::vector<SRecipeQuote> quotes;
    std::istringstream in(doc);
    std::string line, section;
    int number = 0;
    const std::string marker = "<!-- quote: ";
    while (std::getline(in, line)) {
        ++number;
        if (line.rfind("## ", 0) == 0) {
            section = line.substr(3);
            if (section.rfind("Recipe", 0) == 0 || section.rfind("Add ", 0) == 0) recipes.push_back(section);
            continue;
        }
        if (line.rfind(marker, 0) != 0) continue;
        SRecipeQuote quote{number, section, RecipeTrim(line.substr(marker.size(), line.find("-->") - marker.size())), {""}};
        std::string fence;
        if (!std::getline(in, fence) || fence.rfind("```", 0) != 0) {
            quote.chunks.clear();  // a marker without its block
            quotes.push_back(quote);
            continue;
        }
        ++number;
        while (std::getline(in, line) && line.rfind("```", 0) != 0) {
            ++number;
            if (RecipeTrim(line) == "...") {
                quote.chunks.emplace_back();
                continue;
            }
            quote.chunks.back() += line + "\n";
        }
        ++number;
        quotes.push_back(quote);
    }
    return quotes;
}

TEST(RecipeQuotesTest, EveryRecipeQuotesFilesOfTheTreeAsTheyAre) {
    const std::filesystem::path root = KorvansSourceDir();
    const std::string doc = RecipeFileText(root / "docs" / "architecture.md");
    ASSERT_FALSE(doc.empty());
    std::vector<std::string> recipes;
    const std::vector<SRecipeQuote> quotes = RecipeQuotes(doc, recipes);
    ASSERT_FALSE(recipes.empty());
    for (const std::string& recipe : recipes) {
        bool quoted = false;
        for (const SRecipeQuote& q : quotes) quoted = quoted || q.section == recipe;
        EXPECT_TRUE(quoted) << "\"" << recipe << "\" quotes no file of the tree (<!-- quote: path --> before a block)";
    }
    for (const SRecipeQuote& q : quotes) {
        const std::string where = "docs/architecture.md:" + std::to_string(q.docLine) + " (" + q.path + "): ";
        ASSERT_FALSE(q.chunks.empty()) << where << "the marker has no code block after it";
        const std::string file = RecipeFileText(root / q.path);
        ASSERT_FALSE(file.empty()) << where << "no such file";
        size_t at = 0;
        for (const std::string& chunk : q.chunks) {
            const size_t found = file.find(chunk, at);
            EXPECT_NE(found, std::string::npos) << where << "the quote is not in the file as written:\n" << chunk;
            if (found == std::string::npos) break;
            at = found + chunk.size();
        }
    }
}

}  // namespace
