/*
 * Collects content problems in the order they are found and turns them into text. Add logs each
 * one unless logging is off, while Merge copies silently; Describe gives the log and ToText the
 * same wording.
 */
#include "engine/content/ContentReport.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

void ContentReport::Add(std::string file, std::string jsonPath, std::string message) {
    m_problems.push_back({std::move(file), std::move(jsonPath), std::move(message)});
    if (m_logging) Log::Error("{0}", Describe(m_problems.back()));
}

void ContentReport::Merge(const ContentReport& other, bool unique) {
    for (auto& p : other.m_problems) {
        // Compares against what this report holds so far, including problems just merged, so
        // duplicates inside the other report collapse too.
        bool seen = unique && std::any_of(m_problems.begin(), m_problems.end(), [&](const ContentProblem& q) {
                        return q.file == p.file && q.jsonPath == p.jsonPath && q.message == p.message;
                    });
        if (!seen) m_problems.push_back(p);
    }
}

bool ContentReport::Has(std::string_view file, std::string_view jsonPath, std::string_view fragment) const {
    for (auto& p : m_problems) {
        // Empty file or path filters match everything, as does an empty fragment.
        if (!file.empty() && p.file != file) continue;
        if (!jsonPath.empty() && p.jsonPath != jsonPath) continue;
        if (p.message.find(fragment) != std::string::npos) return true;
    }
    return false;
}

std::string ContentReport::ToText() const {
    std::string out;
    for (auto& p : m_problems) {
        out += Describe(p);
        out += '\n';
    }
    return out;
}

std::string ContentReport::Describe(const ContentProblem& p) {
    // An empty path means the whole file and is shown as "/".
    return Log::Format("Content problem in {0} at {1}: {2}", p.file, p.jsonPath.empty() ? std::string("/") : p.jsonPath,
                       p.message);
}

}  // namespace engine
