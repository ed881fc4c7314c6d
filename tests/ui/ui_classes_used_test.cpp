// Every class that a header of ui/ declares is used by the program, not by its tests alone: each is
// named in the code of app/, screens/, shell/ or tools/, or in the code of another class of ui/ that
// is itself used. What does not count as a use: comments, texts in quotes, a forward declaration,
// the class's own body and member definitions, and kelmor-shots (a picture of a control alone is
// no place where the program shows it). The check runs on the tree and on a small fixture in which
// it must name the classes that only tests, pictures or unused classes reach.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The code with its comments, preprocessor lines and string and character literals blanked out.
std::string CodeOnly(const std::string& text) {
    std::string out = text;
    std::size_t i = 0;
    auto blank = [&](std::size_t from, std::size_t to) {
        for (std::size_t k = from; k < to && k < out.size(); ++k)
            if (out[k] != '\n') out[k] = ' ';
    };
    auto atLineStart = [&](std::size_t k) {
        while (k > 0 && (text[k - 1] == ' ' || text[k - 1] == '\t')) --k;
        return k == 0 || text[k - 1] == '\n';
    };
    while (i < text.size()) {
        const char c = text[i];
        if (c == '#' && atLineStart(i)) {
            std::size_t end = i;
            do end = text.find('\n', end + 1);
            while (end != std::string::npos && text[end - 1] == '\\');
            const std::size_t stop = end == std::string::npos ? text.size() : end;
            blank(i, stop);
            i = stop;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            const std::size_t end = text.find('\n', i);
            const std::size_t stop = end == std::string::npos ? text.size() : end;
            blank(i, stop);
            i = stop;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            const std::size_t end = text.find("*/", i + 2);
            const std::size_t stop = end == std::string::npos ? text.size() : end + 2;
            blank(i, stop);
            i = stop;
        } else if (c == 'R' && i + 1 < text.size() && text[i + 1] == '"' && (i == 0 || !IsWordChar(text[i - 1]))) {
            // A raw string: R"delimiter( ... )delimiter"
            const std::size_t open = text.find('(', i + 2);
            if (open == std::string::npos) break;
            const std::string close = ")" + text.substr(i + 2, open - i - 2) + "\"";
            const std::size_t end = text.find(close, open);
            const std::size_t stop = end == std::string::npos ? text.size() : end + close.size();
            blank(i, stop);
            i = stop;
        } else if (c == '"' || (c == '\'' && (i == 0 || !std::isxdigit(static_cast<unsigned char>(text[i - 1]))))) {
            std::size_t k = i + 1;
            while (k < text.size() && text[k] != c && text[k] != '\n') k += text[k] == '\\' ? 2 : 1;
            blank(i, k + 1);
            i = k + 1;
        } else {
            ++i;
        }
    }
    return out;
}

// Identifiers (with their "::" qualifications), braces, semicolons and opening parentheses.
std::vector<std::string> Tokens(const std::string& code) {
    std::vector<std::string> tokens;
    std::size_t i = 0;
    auto skipSpace = [&](std::size_t k) {
        while (k < code.size() && std::isspace(static_cast<unsigned char>(code[k]))) ++k;
        return k;
    };
    auto identifierEnd = [&](std::size_t k) {
        if (k < code.size() && code[k] == '~') ++k;
        if (k >= code.size() || !(std::isalpha(static_cast<unsigned char>(code[k])) || code[k] == '_')) return std::string::npos;
        while (k < code.size() && IsWordChar(code[k])) ++k;
        return k;
    };
    while (i < code.size()) {
        const char c = code[i];
        if (c == '{' || c == '}' || c == ';' || c == '(') {
            tokens.emplace_back(1, c);
            ++i;
            continue;
        }
        const bool startsWord = (std::isalpha(static_cast<unsigned char>(c)) || c == '_' || c == '~') &&
                                (i == 0 || !IsWordChar(code[i - 1]));
        std::size_t end = startsWord ? identifierEnd(i) : std::string::npos;
        if (end == std::string::npos) {
            ++i;
            continue;
        }
        std::string token = code.substr(i, end - i);
        // Qualifications: A :: B :: C
        for (;;) {
            const std::size_t colons = skipSpace(end);
            if (code.compare(colons, 2, "::") != 0) break;
            const std::size_t next = skipSpace(colons + 2);
            const std::size_t nextEnd = identifierEnd(next);
            if (nextEnd == std::string::npos) break;
            token += "::" + code.substr(next, nextEnd - next);
            end = nextEnd;
        }
        tokens.push_back(token);
        i = end;
    }
    return tokens;
}

std::vector<std::string> Parts(const std::string& qualified) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t at; (at = qualified.find("::", from)) != std::string::npos; from = at + 2)
        parts.push_back(qualified.substr(from, at - from));
    parts.push_back(qualified.substr(from));
    return parts;
}

std::vector<fs::path> SourcesUnder(const fs::path& folder) {
    std::vector<fs::path> files;
    if (!fs::is_directory(folder)) return files;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(folder)) {
        const fs::path ext = e.path().extension();
        if (e.is_regular_file() && (ext == ".h" || ext == ".cpp")) files.push_back(e.path());
    }
    return files;
}

class UsageScan {
public:
    explicit UsageScan(const fs::path& root) : root_(root) {
        static const std::regex declared(R"(^(class|struct)\s+(\w+)\s*(final\s*)?[:{])");
        for (const fs::path& header : SourcesUnder(root / "ui")) {
            if (header.extension() != ".h") continue;
            std::istringstream lines(CodeOnly(ReadText(header)));
            for (std::string line; std::getline(lines, line);) {
                std::smatch m;
                if (std::regex_search(line, m, declared)) classes_[m[2]] = fs::relative(header, root).generic_string();
            }
        }
    }

    // The classes of ui/ that the program does not use, each with the header that declares it.
    std::map<std::string, std::string> Unused() {
        std::set<std::string> used;
        for (const char* folder : {"app", "screens", "shell", "tools"})
            for (const fs::path& file : SourcesUnder(root_ / folder)) {
                if (fs::relative(file, root_).generic_string().rfind("tools/shots/", 0) == 0) continue;
                Scan(file, kProgram);
            }
        for (const fs::path& file : SourcesUnder(root_ / "ui")) Scan(file, kFreeCode);
        // Code outside any class of ui/ and the program itself use what they name; a class uses
        // what it names once it is used itself.
        for (bool grew = true; grew;) {
            grew = false;
            for (const auto& [user, names] : uses_) {
                if (user != kProgram && user != kFreeCode && !used.count(user)) continue;
                for (const std::string& name : names) grew |= used.insert(name).second;
            }
        }
        std::map<std::string, std::string> unused;
        for (const auto& [name, header] : classes_)
            if (!used.count(name)) unused[name] = header;
        return unused;
    }

private:
    static constexpr const char* kProgram = "(program)";
    static constexpr const char* kFreeCode = "(free code)";

    bool IsUiClass(const std::string& name) const { return classes_.count(name) != 0; }

    // The owner of the scope a head opens (or of the statement it ends): the class a class head
    // names, the class of a member definition (X::name followed by "("), else the enclosing owner.
    std::string OwnerOfHead(const std::vector<std::string>& head, const std::string& enclosing) const {
        for (std::size_t k = head.size(); k-- > 0;) {
            if ((head[k] == "class" || head[k] == "struct") && k + 1 < head.size() && (k == 0 || head[k - 1] != "enum")) {
                if (IsUiClass(head[k + 1])) return head[k + 1];
                break;
            }
        }
        for (std::size_t k = 0; k + 1 < head.size(); ++k) {
            const std::vector<std::string> parts = Parts(head[k]);
            if (parts.size() >= 2 && head[k + 1] == "(" && IsUiClass(parts[parts.size() - 2])) return parts[parts.size() - 2];
        }
        return enclosing;
    }

    void Record(const std::vector<std::string>& head, const std::string& owner) {
        // A forward declaration names a class without using it.
        if (head.size() == 2 && (head[0] == "class" || head[0] == "struct")) return;
        for (const std::string& token : head)
            for (const std::string& part : Parts(token)) {
                const std::string name = part.empty() || part[0] != '~' ? part : part.substr(1);
                if (IsUiClass(name) && name != owner) uses_[owner].insert(name);
            }
    }

    void Scan(const fs::path& file, const std::string& outermost) {
        std::vector<std::string> owners{outermost};
        std::vector<std::string> head;
        for (const std::string& token : Tokens(CodeOnly(ReadText(file)))) {
            if (token == "{" || token == ";") {
                const std::string owner = outermost == kProgram ? kProgram : OwnerOfHead(head, owners.back());
                Record(head, owner);
                head.clear();
                if (token == "{") owners.push_back(owner);
            } else if (token == "}") {
                Record(head, owners.back());
                head.clear();
                if (owners.size() > 1) owners.pop_back();
            } else {
                head.push_back(token);
            }
        }
        Record(head, owners.back());
    }

    fs::path root_;
    std::map<std::string, std::string> classes_;
    std::map<std::string, std::set<std::string>> uses_;
};

std::string Listed(const std::map<std::string, std::string>& unused) {
    std::string text;
    for (const auto& [name, header] : unused) text += "\n  " + header + ": " + name;
    return text;
}

TEST(UiClassesUsed, EveryClassOfUiIsUsedByTheProgram) {
    UsageScan scan(KELMOR_SOURCE_DIR);
    const std::map<std::string, std::string> unused = scan.Unused();
    EXPECT_TRUE(unused.empty()) << "classes of ui/ that only tests use:" << Listed(unused);
}

TEST(UiClassesUsed, NamesTheClassesOnlyTestsPicturesOrUnusedClassesReach) {
    UsageScan scan(fs::path(KELMOR_SOURCE_DIR) / "tests" / "fixtures" / "ui_classes" / "refused");
    std::vector<std::string> names;
    for (const auto& [name, header] : scan.Unused()) {
        names.push_back(name);
        EXPECT_EQ(header, "ui/boxes.h");
    }
    EXPECT_EQ(names, (std::vector<std::string>{"CForwardOnly", "CInnerOfUnused", "CNamedInText", "CSelfChained",
                                               "CShotOnly", "CTestOnly"}));
}

}  // namespace
