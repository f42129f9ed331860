/*
 * Expands log templates, hands each finished line to the live captures, then prints it to stderr
 * if printing is on and the level is high enough. Captures add themselves to a shared list when
 * built and leave it when destroyed. That list and the print settings are shared by the whole
 * process and have no locking.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {
// Built on the first call, so a capture created during static initialization still finds a
// constructed list.
std::vector<Log::Capture*>& captures() {
    static std::vector<Log::Capture*> list;
    return list;
}
LogLevel g_printLevel = LogLevel::Info;
bool g_printing = true;
}  // namespace

// Copies the format through and replaces {n} with args[n]. A doubled brace gives one literal
// brace. A placeholder that is not a number, or has no matching argument, stays in the output as
// written.
std::string Log::FormatList(std::string_view format, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(format.size() + 16);
    for (std::size_t i = 0; i < format.size(); ++i) {
        char ch = format[i];
        if (ch == '{' && i + 1 < format.size() && format[i + 1] == '{') {
            out += '{';
            ++i;
            continue;
        }
        if (ch == '}' && i + 1 < format.size() && format[i + 1] == '}') {
            out += '}';
            ++i;
            continue;
        }
        if (ch != '{') {
            out += ch;
            continue;
        }
        auto close = format.find('}', i);
        // No closing brace follows, so the rest of the text is kept unchanged.
        if (close == std::string_view::npos) {
            out.append(format.substr(i));
            break;
        }
        std::string_view inner = format.substr(i + 1, close - i - 1);
        std::string_view padding;
        if (auto colon = inner.find(':'); colon != std::string_view::npos) {
            padding = inner.substr(colon + 1);
            inner = inner.substr(0, colon);
        }
        std::size_t index = 0;
        bool numeric = !inner.empty() && std::all_of(inner.begin(), inner.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (numeric) index = std::strtoul(std::string(inner).c_str(), nullptr, 10);
        if (!numeric || index >= args.size()) {
            out.append(format.substr(i, close - i + 1));
        } else {
            std::string value = args[index];
            // "00": zero-pad the integer part to the number of zeros.
            if (!padding.empty() && std::all_of(padding.begin(), padding.end(), [](char c) { return c == '0'; })) {
                // Sign and fraction are set aside so that zeros go only before the whole part:
                // with "00", 7 becomes 07 and -3.5 becomes -03.5.
                bool negative = !value.empty() && value[0] == '-';
                std::string digits = negative ? value.substr(1) : value;
                auto dot = digits.find('.');
                std::string whole = digits.substr(0, dot);
                while (whole.size() < padding.size()) whole.insert(whole.begin(), '0');
                value = (negative ? "-" : "") + whole + (dot == std::string::npos ? "" : digits.substr(dot));
            }
            out += value;
        }
        i = close;
    }
    return out;
}

void Log::SetPrintLevel(LogLevel level) { g_printLevel = level; }
void Log::SetPrinting(bool enabled) { g_printing = enabled; }

void Log::write(LogLevel level, std::string text) {
    // Captures get the line before the print filter, so they also see lines that are not printed.
    for (Capture* c : captures()) c->m_lines.push_back({level, text});
    if (!g_printing || level < g_printLevel) return;
    const char* tag = level == LogLevel::Info ? "info" : level == LogLevel::Warning ? "warning" : "error";
    std::fprintf(stderr, "[%s] %s\n", tag, text.c_str());
}

Log::Capture::Capture() { captures().push_back(this); }
Log::Capture::~Capture() { std::erase(captures(), this); }

// Matches the whole text and the exact level, not a substring or a higher level.
bool Log::Capture::Contains(std::string_view text, LogLevel level) const {
    return std::any_of(m_lines.begin(), m_lines.end(), [&](const LogLine& l) { return l.level == level && l.text == text; });
}

std::size_t Log::Capture::Count(LogLevel level) const {
    return static_cast<std::size_t>(std::count_if(m_lines.begin(), m_lines.end(), [&](const LogLine& l) { return l.level == level; }));
}

}  // namespace engine
