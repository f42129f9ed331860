#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One authoring problem: which file, where inside it (a JSON pointer such as
// "/children/2/components/0/m_Speed", empty for the whole file) and what was wrong.
struct ContentProblem {
    std::string file;
    std::string jsonPath;
    std::string message;
};

// Collects the problems found while loading or checking content. Every problem is also logged
// as one error line: "Content problem in {file} at {path}: {message}".
class ContentReport {
public:
    void Add(std::string file, std::string jsonPath, std::string message);
    // A quiet report only collects (the content checker prints its own summary).
    void SetLogging(bool enabled) { m_logging = enabled; }
    // Where Problem() reports; the content checker sets it before each authoring check.
    void SetLocation(std::string file, std::string jsonPath) {
        m_file = std::move(file);
        m_jsonPath = std::move(jsonPath);
    }
    // Adds a problem at the current location (what CheckContent hooks call).
    void Problem(std::string message) { Add(m_file, m_jsonPath, std::move(message)); }
    const std::vector<ContentProblem>& Problems() const { return m_problems; }
    std::size_t Count() const { return m_problems.size(); }
    bool Empty() const { return m_problems.empty(); }
    void Clear() { m_problems.clear(); }
    // Appends another report's problems without logging them a second time; with `unique`,
    // problems already present (same file, path and message) are skipped.
    void Merge(const ContentReport& other, bool unique = false);
    // True when some problem of `file` (any file if empty) has a message containing `fragment`
    // and, when `jsonPath` is given, exactly that path.
    bool Has(std::string_view file, std::string_view jsonPath, std::string_view fragment) const;
    // One line per problem, in the logged form.
    std::string ToText() const;
    static std::string Describe(const ContentProblem& problem);

private:
    std::vector<ContentProblem> m_problems;
    std::string m_file;
    std::string m_jsonPath;
    bool m_logging = true;
};

}  // namespace engine
